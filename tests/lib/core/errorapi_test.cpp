#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <set>
#include <string>

#include "core/barcstruct.h"
#include "support/Record.h"

namespace {

std::string Text(long code, int size = 200)
{
    std::string buf(static_cast<size_t>(size), '\x7f');
    BCGetErrorTextA(code, buf.data(), size);
    return buf.c_str();
}

// Every code the header defines, and whether it has a text of its own.
struct Code {
    BCRESULT code;
    bool ownText;
};
constexpr Code c_codes[] = {
    {BCE_OK, true},
    {BCE_NOT_IMPLEMENTED, true},
    {BCE_UNEXPECTED, true},
    {BCE_DOES_NOT_FIT, true},
    {BCE_ACCESS_DENIED, false},
    {BCE_INVALID_HANDLE, false},
    {BCE_INVALID_FORMAT, true},
    {BCE_WRONG_CHARACTER, true},
    {BCE_OUT_OF_MEMORY, true},
    {BCE_WRITE_FAULT, false},
    {BCE_NOT_SUPPORTED, true},
    {BCE_INVALID_PARAMETER, true},
    {BCE_INPUT_TOO_LONG, true},
    {BCE_LIBRARY_MISSING, true},
    {BCE_PLUGIN_MISSING, false},
    {BCE_NOT_FOUND, false},
    {BCE_INTERNAL, false},
    {BCE_NOT_CREATED, true},
    {BCE_CANNOT_OPEN_FILE, false},
    {BCE_NO_INPUT, true},
    {BCE_INVALID_CODEPAGE, true},
    {BCE_WRONG_LENGTH, true},
    {BCE_COMPOSITE_LENGTH, true},
    {BCE_WRONG_CHECK_DIGIT, true},
};

std::string UnknownText(uint32_t code)
{
    char hex[16];
    snprintf(hex, sizeof hex, "%08X", code);
    return std::string("Unknown Error Code: ") + hex;
}

std::wstring Widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// A text of its own for each code that has one, no two alike (a row copied
// onto another code shows here); every other code, system errors and values
// that are no code at all name the code in eight upper-case hexadecimal
// digits.
TEST(ErrorText, EveryCodeHasItsText)
{
    std::set<std::string> seen;
    for (const Code& c : c_codes) {
        const std::string text = Text(c.code);
        SCOPED_TRACE(text);
        if (c.ownText) {
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(text.find("Unknown"), std::string::npos);
            EXPECT_TRUE(seen.insert(text).second) << "text shared with another code";
        } else {
            EXPECT_EQ(text, UnknownText(static_cast<uint32_t>(c.code)));
        }
    }
    EXPECT_EQ(seen.size(), 17u);
    for (const uint32_t code : {0x80070002u, 0x80070000u | 84u, 0x00001234u, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x80070058u})
        EXPECT_EQ(Text(static_cast<BCRESULT>(code)), UnknownText(code));
    // The texts are the start of longer messages: callers append details
    // after the trailing blank.
    EXPECT_EQ(Text(BCE_INVALID_PARAMETER), "Invalid parameter / unsupported value ");
}

// Codes travel as long: the sign-extended code, the same code as an
// unsigned 32-bit value and one with bits above the low 32 all read alike.
TEST(ErrorText, OnlyTheLow32BitsAreTheCode)
{
    for (const Code& c : c_codes) {
        const std::string text = Text(c.code);
        EXPECT_EQ(Text(static_cast<long>(static_cast<uint32_t>(c.code))), text);
        if (sizeof(long) > 4) {
            EXPECT_EQ(Text(static_cast<long>(static_cast<uint32_t>(c.code)) | (1L << 40)), text);
        }
    }
}

// Every size from 1 to past the text: the first size - 1 characters, a
// terminating NUL at buf[size - 1] and nothing written after it; the wide
// form the same characters at every size.
TEST(ErrorText, CutToTheBufferAndTerminatedAtEverySize)
{
    for (const Code& c : c_codes) {
        const std::string full = Text(c.code);
        SCOPED_TRACE(full);
        for (int size = 1; size <= static_cast<int>(full.size()) + 2; ++size) {
            std::string buf(static_cast<size_t>(size) + 4, '\x7f');
            BCGetErrorTextA(c.code, buf.data(), size);
            const size_t kept = std::min(full.size(), static_cast<size_t>(size) - 1);
            EXPECT_EQ(buf.compare(0, kept, full, 0, kept), 0) << size;
            EXPECT_EQ(buf[kept], 0) << size;
            for (size_t i = static_cast<size_t>(size); i < buf.size(); ++i) EXPECT_EQ(buf[i], '\x7f') << size;

            std::wstring wide(static_cast<size_t>(size) + 4, L'#');
            BCGetErrorTextW(c.code, wide.data(), size);
            EXPECT_EQ(wide.c_str(), Widen(full.substr(0, kept))) << size;
            for (size_t i = static_cast<size_t>(size); i < wide.size(); ++i) EXPECT_EQ(wide[i], L'#') << size;
        }
    }
}

TEST(ErrorText, NeverWritesOutsideTheBuffer)
{
    EXPECT_EQ(Text(BCE_INVALID_PARAMETER, 8), "Invalid");
    char guard[4] = {'x', 'x', 'x', 'x'};
    BCGetErrorTextA(BCE_INVALID_PARAMETER, guard, 0);
    BCGetErrorTextA(BCE_INVALID_PARAMETER, nullptr, 10);
    EXPECT_EQ(guard[0], 'x');
    BCGetErrorTextA(BCE_INVALID_PARAMETER, guard, 1);
    EXPECT_EQ(guard[0], 0);
    EXPECT_EQ(guard[1], 'x');

    wchar_t wide[8];
    wmemset(wide, L'x', 8);
    BCGetErrorTextW(BCE_INVALID_PARAMETER, wide, 5);
    EXPECT_STREQ(wide, L"Inva");
    EXPECT_EQ(wide[5], L'x');
    BCGetErrorTextW(BCE_OK, wide, 8);
    EXPECT_STREQ(wide, L"No erro");
}

// A caller that states the largest size (a buffer it knows to be big
// enough for any text) gets the whole text: the size is not incremented
// past INT_MAX, nor allocated.
TEST(ErrorText, WideFormsTakeTheLargestSize)
{
    wchar_t wide[300];
    BCGetErrorTextW(BCE_WRONG_CHARACTER, wide, INT_MAX);
    EXPECT_STREQ(wide, L"Wrong character ");
    zvtest::Record r;
    const int n = BCGetErrorTextExtW(r.bc, BCE_OUT_OF_MEMORY, wide, INT_MAX);
    EXPECT_EQ(n, static_cast<int>(wcslen(wide)));
    EXPECT_STREQ(wide, L"Error: Out of memory!");
}

struct Record : zvtest::Record {
    void SetData(const char* s)
    {
        free(bc->pData);
        bc->pData = strdup(s);
        bc->nDataLen = static_cast<int>(strlen(s));
    }
};

std::string Ext(tag_BarCode* bc, long code)
{
    char buf[300];
    const int n = BCGetErrorTextExtA(bc, code, buf, sizeof buf);
    EXPECT_EQ(n, static_cast<int>(strlen(buf)));
    return buf;
}

TEST(ErrorTextExt, WrongCharacterNamesPositionAndCode)
{
    Record r;
    r.SetData("ABxD");
    r.bc->nInvalidDataPos = 2;
    EXPECT_EQ(Ext(r.bc, BCE_WRONG_CHARACTER), "Error: Wrong character  'x' at position 3!");
    r.SetData("AB\tD");
    EXPECT_EQ(Ext(r.bc, BCE_WRONG_CHARACTER), "Error: Wrong character  '\t' at position 3 (ASCII Code 0x9)!");
    EXPECT_EQ(Ext(r.bc, BCE_WRONG_CHECK_DIGIT), "Error: Wrong check digit '\t' at position 3 (ASCII Code 0x9)!");
    // A position outside the data gives no detail.
    r.bc->nInvalidDataPos = 4;
    EXPECT_EQ(Ext(r.bc, BCE_WRONG_CHARACTER), "Error: Wrong character !");
    // Trimmed leading characters count when trimming is on.
    r.SetData("  AB?");
    r.bc->nInvalidDataPos = 2;
    r.bc->nTrimMode = 1;
    r.bc->nTrimmedLeading = 2;
    EXPECT_EQ(BCGetInvalidDataPos(r.bc), 4);
    EXPECT_EQ(Ext(r.bc, BCE_WRONG_CHARACTER), "Error: Wrong character  '?' at position 5!");
}

// The character and its position, one-based, substituted at either end of
// the data; a character that does not print is also given by its code.
TEST(ErrorTextExt, WrongCharacterSubstitution)
{
    struct Case {
        const char* data;
        int pos;
        const char* detail;
    } cases[] = {
        {"x123", 0, " 'x' at position 1"},
        {"123x", 3, " 'x' at position 4"},
        {"12~3", 2, " '~' at position 3"},
        {"12 3", 2, " ' ' at position 3 (ASCII Code 0x20)"},
        {"12\x7f", 2, " '\x7f' at position 3 (ASCII Code 0x7F)"},
        {"12\x01", 2, " '\x01' at position 3 (ASCII Code 0x1)"},
        {"12\xe9", 2, " '\xe9' at position 3 (ASCII Code 0xE9)"},
        {"0123456789012345678901234567890123456789x", 40, " 'x' at position 41"},
    };
    for (const Case& c : cases) {
        Record r;
        r.SetData(c.data);
        r.bc->nInvalidDataPos = c.pos;
        EXPECT_EQ(Ext(r.bc, BCE_WRONG_CHARACTER), std::string("Error: Wrong character ") + c.detail + "!") << c.data;
        EXPECT_EQ(Ext(r.bc, BCE_WRONG_CHECK_DIGIT), std::string("Error: Wrong check digit") + c.detail + "!") << c.data;
    }
    // No position (-1) gives no detail; other codes never take one.
    Record r;
    r.SetData("ABxD");
    r.bc->nInvalidDataPos = -1;
    EXPECT_EQ(Ext(r.bc, BCE_WRONG_CHARACTER), "Error: Wrong character !");
    r.bc->nInvalidDataPos = 2;
    EXPECT_EQ(Ext(r.bc, BCE_INVALID_PARAMETER), "Error: Invalid parameter / unsupported value !");
}

// Without a component or a detail the message is every code's own text in
// the frame, and the count is what was written.
TEST(ErrorTextExt, FrameAroundEveryText)
{
    Record r;
    ASSERT_EQ(BCSetBCType(r.bc, BCT_CODE128), BCE_OK);
    for (const Code& c : c_codes) {
        if (c.code == BCE_OK) continue;
        EXPECT_EQ(Ext(r.bc, c.code), "Error: " + Text(c.code) + "!");
    }
}

// At every size the count stays that of the whole message, the buffer
// holds its first size - 1 characters and a NUL and nothing past it is
// written; the wide form gives the same characters and the same count.
TEST(ErrorTextExt, CutToTheBufferAtEverySizeInBothForms)
{
    Record r;
    r.SetData("AB\tD");
    r.bc->nInvalidDataPos = 2;
    r.bc->compSym.eComponent = 1;
    const std::string full = Ext(r.bc, BCE_WRONG_CHARACTER);
    const int n = static_cast<int>(full.size());
    ASSERT_GT(n, 40);
    EXPECT_EQ(BCGetErrorTextExtA(r.bc, BCE_WRONG_CHARACTER, nullptr, 0), n);
    EXPECT_EQ(BCGetErrorTextExtW(r.bc, BCE_WRONG_CHARACTER, nullptr, 0), n);
    char untouched = 'x';
    EXPECT_EQ(BCGetErrorTextExtA(r.bc, BCE_WRONG_CHARACTER, &untouched, 0), n);
    EXPECT_EQ(untouched, 'x');
    for (int size = 1; size <= n + 2; ++size) {
        const size_t kept = std::min(full.size(), static_cast<size_t>(size) - 1);
        std::string buf(static_cast<size_t>(size) + 4, '\x7f');
        EXPECT_EQ(BCGetErrorTextExtA(r.bc, BCE_WRONG_CHARACTER, buf.data(), size), n) << size;
        EXPECT_EQ(buf.compare(0, kept, full, 0, kept), 0) << size;
        EXPECT_EQ(buf[kept], 0) << size;
        for (size_t i = static_cast<size_t>(size); i < buf.size(); ++i) EXPECT_EQ(buf[i], '\x7f') << size;

        std::wstring wide(static_cast<size_t>(size) + 4, L'#');
        EXPECT_EQ(BCGetErrorTextExtW(r.bc, BCE_WRONG_CHARACTER, wide.data(), size), n) << size;
        EXPECT_EQ(wide.c_str(), Widen(full.substr(0, kept))) << size;
        for (size_t i = static_cast<size_t>(size); i < wide.size(); ++i) EXPECT_EQ(wide[i], L'#') << size;
    }
}

// The wide message of a refused byte that is no character of the locale's
// multibyte encoding: that byte stands for the code point of its value and
// the rest of the message follows; the count is the 8-bit message's.
struct WideCase {
    bool utf8;  // under a UTF-8 locale, else "C"
    const char* data;
    int size;
    const wchar_t* expected;
};
void PrintTo(const WideCase& c, std::ostream* os)
{
    *os << (c.utf8 ? "UTF-8 " : "C ") << testing::PrintToString(c.data) << " size " << c.size;
}

class ErrorTextExtWide : public testing::TestWithParam<WideCase> {};

class LocaleGuard {
public:
    LocaleGuard() : m_old(setlocale(LC_CTYPE, nullptr)) {}
    ~LocaleGuard() { setlocale(LC_CTYPE, m_old.c_str()); }
    bool Set(bool utf8)
    {
        if (!utf8) return setlocale(LC_CTYPE, "C") != nullptr;
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
            if (setlocale(LC_CTYPE, name)) return true;
        return false;
    }

private:
    std::string m_old;
};

TEST_P(ErrorTextExtWide, EveryByteSurvives)
{
    const WideCase& c = GetParam();
    LocaleGuard locale;
    if (!locale.Set(c.utf8)) GTEST_SKIP() << "no UTF-8 locale";
    Record r;
    r.SetData(c.data);
    r.bc->nInvalidDataPos = 2;
    const int needed = BCGetErrorTextExtA(r.bc, BCE_WRONG_CHARACTER, nullptr, 0);
    std::wstring wide(static_cast<size_t>(c.size) + 4, L'#');
    EXPECT_EQ(BCGetErrorTextExtW(r.bc, BCE_WRONG_CHARACTER, wide.data(), c.size), needed);
    EXPECT_EQ(wide.c_str(), std::wstring(c.expected));
    for (size_t i = static_cast<size_t>(c.size); i < wide.size(); ++i) EXPECT_EQ(wide[i], L'#') << i;
}

constexpr WideCase c_wideCases[] = {
    {false, "12\xe9", 100, L"Error: Wrong character  '\u00e9' at position 3 (ASCII Code 0xE9)!"},
    {true, "12\xe9", 100, L"Error: Wrong character  '\u00e9' at position 3 (ASCII Code 0xE9)!"},
    // Cut right after the byte, before it and near the start.
    {true, "12\xe9", 27, L"Error: Wrong character  '\u00e9"},
    {false, "12\xe9", 26, L"Error: Wrong character  '"},
    {false, "12\xe9", 3, L"Er"},
    {true, "12\xe9", 1, L""},
    // A message the locale reads throughout is its conversion.
    {false, "12x", 100, L"Error: Wrong character  'x' at position 3!"},
    {true, "12x", 100, L"Error: Wrong character  'x' at position 3!"},
};
INSTANTIATE_TEST_SUITE_P(Cases, ErrorTextExtWide, testing::ValuesIn(c_wideCases));

TEST(ErrorTextExt, TextAsSetWhenNoPreparedData)
{
    Record r;
    r.bc->pText = strdup("12a");
    r.bc->nTextLen = r.bc->nTextSize = 3;
    r.bc->nInvalidDataPos = 2;
    EXPECT_EQ(Ext(r.bc, BCE_WRONG_CHARACTER), "Error: Wrong character  'a' at position 3!");
}

TEST(ErrorTextExt, WrongLengthNamesTheNeededCount)
{
    Record r;
    ASSERT_EQ(BCSetBCType(r.bc, BCT_EAN13), BCE_OK);
    const int fixed = BCGetMaxLenOfData(BCT_EAN13);
    ASSERT_GT(fixed, 0);
    r.bc->nCheckDigits = 1;
    r.bc->arrnCheckDigits[0] = '1';
    EXPECT_EQ(Ext(r.bc, BCE_WRONG_LENGTH),
              "Error: Wrong number of input characters  (" + std::to_string(fixed - 1) + " chars needed)!");
    ASSERT_EQ(BCSetBCType(r.bc, 87), BCE_OK);
    EXPECT_EQ(Ext(r.bc, BCE_WRONG_LENGTH), "Error: Wrong number of input characters  (an even number of chars needed)!");
    ASSERT_EQ(BCSetBCType(r.bc, BCT_CODE128), BCE_OK);
    EXPECT_EQ(Ext(r.bc, BCE_WRONG_LENGTH), "Error: Wrong number of input characters !");
}

TEST(ErrorTextExt, CompositeComponents)
{
    Record r;
    r.SetData("AB+");
    r.bc->nInvalidDataPos = 2;
    r.bc->compSym.eComponent = 2;
    r.bc->compSym.bErrorInCC = 1;
    EXPECT_EQ(Ext(r.bc, BCE_WRONG_CHARACTER), "Error in 2D Composite Component: Wrong character  '+' at position 3!");
    EXPECT_EQ(Ext(r.bc, BCE_NOT_SUPPORTED),
              "Error in Composite Symbology: Composite Component not supported for the selected bar code type!");
    r.bc->compSym.bErrorInCC = 0;
    EXPECT_EQ(Ext(r.bc, BCE_NOT_SUPPORTED), "Error in linear component: Not supported !");
}

TEST(ErrorTextExt, SuccessAndCutting)
{
    Record r;
    EXPECT_EQ(Ext(r.bc, BCE_OK), "No error");
    char small[6];
    const int n = BCGetErrorTextExtA(r.bc, BCE_OUT_OF_MEMORY, small, sizeof small);
    EXPECT_EQ(n, static_cast<int>(strlen("Error: Out of memory!")));
    EXPECT_STREQ(small, "Error");
    EXPECT_EQ(BCGetErrorTextExtA(r.bc, BCE_OUT_OF_MEMORY, nullptr, 0), n);
    wchar_t wide[64];
    EXPECT_EQ(BCGetErrorTextExtW(r.bc, BCE_OUT_OF_MEMORY, wide, 64), n);
    EXPECT_STREQ(wide, L"Error: Out of memory!");
    // Without a record the message has no context.
    EXPECT_EQ(Ext(nullptr, BCE_NO_INPUT), "Error: No input characters !");
    EXPECT_EQ(BCGetInvalidDataPos(nullptr), -1);
}

}  // namespace
