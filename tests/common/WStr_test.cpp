// The wide string: conversions from narrow and UTF-8 text, its block in
// characters, wide formatting against swprintf, and the operations it shares
// with the narrow string.
#include <gtest/gtest.h>

#include <climits>
#include <cwchar>
#include <sstream>
#include <string>

#include "AStr.h"
#include "Utf8Str.h"
#include "WStr.h"

namespace {

using qcl::CWStr;

// Uses the stored length, so a NUL inside the text does not end the comparison early.
std::wstring Chars(const CWStr& s) { return std::wstring(s.Str(), s.Length()); }

TEST(WStr, ConversionsReserveOneCharacterPerByte)
{
    CWStr s;
    s = "abc";
    EXPECT_EQ(s.Size(), 5u) << "Resize(4) gives a block of 20 bytes";
    EXPECT_EQ(s.Length(), 3u);
    s = qcl::CUtf8Str("\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(Chars(s), L"\u00E9\U0001F600");
    s = qcl::CAStr("\xE2\x82\xAC");
    EXPECT_EQ(Chars(s), L"\u20AC");
    // C3 announces a two-byte character, but 28 is not a continuation byte.
    s = qcl::CUtf8Str("\xC3\x28");
    EXPECT_TRUE(s.IsEmpty()) << "invalid UTF-8 converts to nothing";
    s = static_cast<const char*>(nullptr);
    EXPECT_TRUE(s.IsEmpty());
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(Chars(CWStr(qcl::CAStr(withNul.data(), 3))), std::wstring(L"a\0b", 3));
}

TEST(WStr, StorageInCharacters)
{
    CWStr s(L"abcdef");
    EXPECT_EQ(s.Size(), 7u);
    // npos takes the text up to its terminator. Source and target overlap by all but one
    // character.
    s.Copy(s.Str() + 1, CWStr::npos);
    EXPECT_EQ(Chars(s), L"bcdef");
    // Five characters, two more and the terminator need 8 places, but the block has 7. It has to
    // grow while the source still points into it, so the source must not be lost when the block
    // moves.
    s.Add(s.Str(), 2);
    EXPECT_EQ(Chars(s), L"bcdefbc");
    EXPECT_EQ(Chars(CWStr(std::wstring(L"\0x", 2).data(), 2)), std::wstring(L"\0x", 2))
        << "a counted text that starts with NUL is kept";
    EXPECT_TRUE(CWStr(L"abc", 0).IsEmpty());
    s = L'z';
    EXPECT_EQ(Chars(s), L"z");
    EXPECT_EQ(CWStr().GetUnicodeCharAt(0), 0);
    const CWStr abc(L"ABC");
    EXPECT_EQ(abc.GetUnicodeCharAt(3), 0);
    EXPECT_EQ(abc.GetUnicodeCharAt(1), 0x42);
    // The size of LONG_MIN does not fit in a long, so a conversion that simply negated the number
    // would overflow.
    s.FromLong(LONG_MIN);
    EXPECT_EQ(Chars(s), L"-9223372036854775808");
    s.FromDouble(1.5);
    EXPECT_EQ(Chars(s), L"1.500000");
}

TEST(WStr, FormatTakesWideTextForPercentS)
{
    struct Case {
        const wchar_t* fmt;
        const wchar_t* expected;
    };
    CWStr s;
    // The standard wide functions read a plain %s as narrow text, so Format has to treat it
    // differently from swprintf.
    s.Format(L"%s|%d", L"wide", 7);
    EXPECT_EQ(Chars(s), L"wide|7");
    // The two percent signs belong together. Taking the second one with the s would read an
    // argument that was not passed.
    s.Format(L"%%s");
    EXPECT_EQ(Chars(s), L"%s");
    s.Format(L"%5s|%ls", "narrow", L"\u00E9");  // %5s is passed on as it stands: a narrow text
    EXPECT_EQ(Chars(s), L"narrow|\u00E9");

    wchar_t ref[512];
    std::swprintf(ref, 512, L"%10.3f|%-8d|%x|%e|%c", 3.14159, -5, 255, -1e-300, L'q');
    s.Format(L"%10.3f|%-8d|%x|%e|%c", 3.14159, -5, 255, -1e-300, L'q');
    EXPECT_EQ(Chars(s), ref);
    // With the brackets the result has 2002 characters, so the block has to follow the length of
    // the argument.
    const std::wstring longText(2000, L'w');
    s.Format(L"[%s]", longText.c_str());
    EXPECT_EQ(Chars(s), L"[" + longText + L"]");
    // The number alone takes four characters, and the field width pads it to 30.
    s.Format(L"%30.2f", 1.0);
    std::swprintf(ref, 512, L"%30.2f", 1.0);
    EXPECT_EQ(Chars(s), ref) << "output beyond the estimate is not cut";
    s.Format(nullptr);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(WStr, SharedOperationsOnWideCharacters)
{
    // An unknown escape loses its backslash and keeps its letter, and a single backslash at the
    // end is dropped.
    CWStr s(L"\\xE9\\101\\q\\");
    s.TranslateEscapeSequences();
    EXPECT_EQ(Chars(s), L"\u00E9Aq");
    EXPECT_TRUE(CWStr(L"abc").EndsWith(L""));
    EXPECT_TRUE(CWStr(L"abc").EndsWith(L"bc"));
    // The suffix is longer than the text, so the comparison must not start before the first
    // character.
    EXPECT_FALSE(CWStr(L"abc").EndsWith(L"xabc"));
    EXPECT_TRUE(CWStr(L"abc").StartsWith(L"ab"));
    EXPECT_LT(CWStr(L"abc").Compare(CWStr(L"abcdef")), 0);
    EXPECT_EQ(CWStr(L"abC").CompareNoCase(L"ABc"), 0);
    // The answer is the first position in the text, not the first match in the set: d at 3 comes
    // before f at 5.
    EXPECT_EQ(CWStr(L"abcdef").FindOneOf(L"fd"), 3);
    const CWStr abc(L"abcabc");
    EXPECT_EQ(abc.Find(L"ca", 1), abc.Str() + 2);

    s = L"  a//b  ";
    s.Trim().RemoveRepeatingChar(L'/');
    EXPECT_EQ(Chars(s), L"a/b");
    s.Replace(L"/", L"<->");
    EXPECT_EQ(Chars(s), L"a<->b");
    s.Remove(L"<-");
    EXPECT_EQ(Chars(s), L"a>b");
    s.MakeUpper();
    EXPECT_EQ(Chars(s), L"A>B");
    // The start moves up to 0 without shortening the count of 3.
    EXPECT_EQ(Chars(CWStr(L"abcdef").Mid(-2, 3)), L"abc");
    EXPECT_EQ(Chars(CWStr(L"abcdef").Right(2)), L"ef");

    std::ostringstream os;
    // The stream is narrow, so the wide text is written as UTF-8, within quotes.
    os << CWStr(L"\u00E9x");
    EXPECT_EQ(os.str(), "\"\xC3\xA9x\"");
}

}  // namespace
