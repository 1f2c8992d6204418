// The UTF-8 string: characters counted by lead bytes, the walking functions,
// conversions from wide and narrow text, and what it shares with the narrow
// string (storage, copies from its own text, escapes).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "AStr.h"
#include "Utf8Str.h"
#include "WStr.h"

namespace {

using qcl::CUtf8Str;

// Takes the length from the string and not from the first NUL, so embedded NULs show up in
// comparisons.
std::string Bytes(const CUtf8Str& s) { return std::string(s.Str(), s.Length()); }

// a, e-acute (C3 A9), b
const char c_text[] = "a\xC3\xA9" "b";

TEST(Utf8Str, CharactersAndBytes)
{
    const CUtf8Str s(c_text);
    EXPECT_EQ(s.Length(), 4u);
    EXPECT_EQ(s.CharLength(), 3u);
    EXPECT_EQ(s.GetUnicodeCharAt(0), 'a');
    EXPECT_EQ(s.GetUnicodeCharAt(1), 0xE9);
    // The text has characters 0 to 2. Index 3 and a negative index both answer 0 instead of
    // reading outside it.
    EXPECT_EQ(s.GetUnicodeCharAt(3), 0);
    EXPECT_EQ(s.GetUnicodeCharAt(-1), 0);
    EXPECT_EQ(Bytes(s.Left(2)), "a\xC3\xA9");
    EXPECT_EQ(Bytes(s.Right(1)), "b");
    // Asking for more characters than there are gives the whole text.
    EXPECT_EQ(Bytes(s.Right(5)), c_text);
    EXPECT_EQ(Bytes(s.Mid(1, 1)), "\xC3\xA9");
    // A negative start is moved to 0 and the count stays as it is, so two characters come back,
    // not one.
    EXPECT_EQ(Bytes(s.Mid(-1, 2)), "a\xC3\xA9");
    EXPECT_EQ(Bytes(s.Mid(2)), "b");
    EXPECT_EQ(Bytes(s.Mid(4, 1)), "");
    EXPECT_EQ(s.FindOneOf("x\xC3\xA9"), 1) << "a character index, not a byte index";
    EXPECT_EQ(s.FindOneOf("\xC3"), -1) << "only whole sequences match";
    // The result is a pointer into the text. The b is the third character but lies at byte 3,
    // since the one before it takes two bytes.
    EXPECT_EQ(s.Find("b", 1), s.Ptr() + 3);
    EXPECT_EQ(s.Find("a", 3), nullptr);
    EXPECT_TRUE(CUtf8Str("a\xC3\xA9").EndsWith("\xC3\xA9"));
    EXPECT_TRUE(s.EndsWith(""));
    EXPECT_FALSE(CUtf8Str().EndsWith("a"));
    EXPECT_EQ(CUtf8Str("\x80x").CharLength(), 2u) << "a lone continuation byte is one character";
    EXPECT_LT(CUtf8Str("abc").Compare(CUtf8Str("abcdef")), 0) << "whole texts compare";
    EXPECT_EQ(CUtf8Str("abc").CompareNoCase(CUtf8Str("ABC")), 0);
    // The count limits the comparison to the first three characters, which are equal.
    EXPECT_EQ(CUtf8Str("abc").Compare("abcdef", 3), 0);
}

TEST(Utf8Str, WalkingFunctions)
{
    struct Case {
        const char* text;
        unsigned int code;
        long length;  // bytes to the next character
    };
    // Each lead byte gives the length and the top bits, and each further byte adds six: C3 A9 is 3
    // * 64 + 0x29 = 0xE9. The walk also takes five-byte and six-byte forms, which lie outside
    // Unicode, so it is looser than the checked conversions.
    const Case cases[] = {
        {"A", 'A', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xF8\x88\x80\x80\x80", 0x200000, 5},
        {"\xFC\x84\x80\x80\x80\x80", 0x4000000, 6},
        {"\xC0\x80", 0, 2},          // overlong forms decode without a check
        {"\x80", 0x80, 1},           // a stray continuation byte stands alone
        {"\xE2\x82", 0xFFFD, 2},     // cut short by the terminator
    };
    for (const Case& c : cases) {
        // The start value 1 is not among the expected codes, so a function that stores nothing is
        // noticed.
        unsigned int code = 1;
        const char* next = qcl::utf8_to_utf32_next_char(c.text, &code);
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(next, c.text + c.length) << c.text;
        EXPECT_EQ(qcl::utf8_inc_char(c.text), c.text + c.length) << c.text;
    }
    unsigned int code = 1;
    EXPECT_EQ(qcl::utf8_to_utf32_next_char("", &code), nullptr);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(qcl::utf8_inc_char(nullptr), nullptr);
    EXPECT_EQ(qcl::utf8_inc_char(""), nullptr);

    EXPECT_EQ(qcl::utf8_inc_char_count(c_text, 0), c_text);
    // Two characters are one byte and two bytes, which leads to offset 3.
    EXPECT_EQ(qcl::utf8_inc_char_count(c_text, 2), c_text + 3);
    EXPECT_EQ(qcl::utf8_inc_char_count(c_text, 3), nullptr) << "reaching the end gives null";
    EXPECT_EQ(qcl::utf8_inc_char_count("\xC3\xA9", 3), nullptr) << "fewer bytes than characters asked";
}

TEST(Utf8Str, ConversionsFromWideAndNarrowText)
{
    CUtf8Str s(L"\u00E9");
    EXPECT_EQ(Bytes(s), "\xC3\xA9");
    s = qcl::CWStr(L"\u00E9\U0001F600");
    EXPECT_EQ(Bytes(s), "\xC3\xA9\xF0\x9F\x98\x80");
    s = qcl::CAStr("\xE2\x82\xAC");  // narrow text in the tests' UTF-8 locale
    EXPECT_EQ(Bytes(s), "\xE2\x82\xAC");
    EXPECT_EQ(std::wstring(qcl::CWStr(s).Str()), L"\u20AC");
    s = L"\xD800";
    EXPECT_TRUE(s.IsEmpty()) << "a lone surrogate has no UTF-8 form";
    // A wide null pointer is accepted as empty text.
    s = static_cast<const wchar_t*>(nullptr);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(Utf8Str, StorageAndOwnText)
{
    CUtf8Str s("abcdef");
    EXPECT_EQ(s.Size(), 7u) << "the block holds the terminator";
    // The source lies inside the string's own block and overlaps the target, so the bytes must be
    // moved before anything overwrites them. The block keeps its 7 bytes although the text is
    // shorter.
    s.Copy(s.Str() + 2, 3);
    EXPECT_EQ(Bytes(s), "cde");
    EXPECT_EQ(s.Size(), 7u);
    s.Add(s.Str(), 2);
    EXPECT_EQ(Bytes(s), "cdecd");
    const std::string withNul("x\0y", 3);
    s.Copy(withNul.data(), 3);
    // The count is given, so the copy must not stop at the NUL in the middle. Six bytes and the
    // terminator need seven.
    s.Add(s.Str(), 3);
    EXPECT_EQ(Bytes(s), withNul + withNul) << "a NUL in the own text survives";
    // The text is cut to two bytes, x and the NUL after it, which still counts as content.
    EXPECT_TRUE(s.Resize(2, true));
    EXPECT_EQ(Bytes(s), withNul.substr(0, 2));

    CUtf8Str fromCount("abc", 2);
    EXPECT_EQ(Bytes(fromCount), "ab");
    // A null source gives no block at all, whatever the count says.
    EXPECT_EQ(CUtf8Str(nullptr, 3).Ptr(), nullptr);

    s.Format("%s=%d", "n", 5);
    EXPECT_EQ(Bytes(s), "n=5");
    s.FromLong(-12);
    EXPECT_EQ(Bytes(s), "-12");

    // Detach hands the block to the caller, who must release it with free; the string is left with
    // a null pointer.
    char* detached = s.Detach();
    EXPECT_STREQ(detached, "-12");
    std::free(detached);
    EXPECT_EQ(s.Ptr(), nullptr);
}

TEST(Utf8Str, EditingWorksOnBytes)
{
    // The doubled backslashes leave the escapes for the string to translate: hex 41 and octal 101
    // both give the letter A.
    CUtf8Str s("\\xE9\\x41\\101\\n");
    s.TranslateEscapeSequences();
    EXPECT_EQ(Bytes(s), "\xE9" "AA\n") << "an escape above 127 is one byte";

    s = "  \xC3\xA9t\xC3\xA9  ";
    // Trim returns the string itself, so the calls can be chained.
    s.Trim().MakeUpper();
    EXPECT_EQ(Bytes(s), "\xC3\xA9T\xC3\xA9") << "only ASCII letters change case";
    s.Replace("T", "--");
    EXPECT_EQ(Bytes(s), "\xC3\xA9--\xC3\xA9");
    // The two hyphens put in by Replace shrink to one, which is all that remains once the accented
    // letters are removed.
    s.RemoveRepeatingChar('-');
    s.Remove("\xC3\xA9");
    EXPECT_EQ(Bytes(s), "-");
    s = "a1b2";
    s.KeepAnyOf("ab");
    EXPECT_EQ(Bytes(s), "ab");
    std::ostringstream os;
    // The stream operator puts the text in double quotes.
    os << CUtf8Str(c_text);
    EXPECT_EQ(os.str(), std::string("\"") + c_text + "\"");
}

}  // namespace
