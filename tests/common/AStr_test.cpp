// The narrow string: storage and growth, copies from its own text, embedded
// NULs, formatting against the C library, comparison, editing, escapes and
// hexadecimal text.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <sstream>
#include <string>

#include "AStr.h"
#include "StrFormat.h"
#include "Utf8Str.h"
#include "WStr.h"

namespace {

using qcl::CAStr;

// Builds the result from the length and not from the terminator, so zero bytes inside the text
// take part in the comparisons.
std::string Bytes(const CAStr& s) { return std::string(s.Str(), s.Length()); }

// Separates the length of the text from Size, the room in the buffer without the terminator, and
// follows the buffer pointer to see when storage is kept, replaced, given back or handed over.
TEST(AStr, StorageGrowsExactlyAndKeepsItsBuffer)
{
    CAStr s;
    EXPECT_EQ(s.Ptr(), nullptr);
    EXPECT_STREQ(s.Str(), "") << "an empty string has a text, never null";
    s = "hello";
    EXPECT_EQ(s.Size(), 5u);
    s.Add(" world");
    EXPECT_EQ(s.Size(), 11u) << "no growth reserve";
    // Taken after the last growth; the shorter texts that follow must leave this pointer valid.
    char* buffer = s.Ptr();
    s = "hi";
    EXPECT_EQ(s.Ptr(), buffer) << "shrinking keeps the buffer";
    EXPECT_EQ(s.Size(), 11u);
    EXPECT_EQ(s.Ptr()[2], '\0');
    // The argument decides about the storage: false drops the text and keeps the buffer, true
    // frees the buffer as well.
    s.Empty(false);
    EXPECT_EQ(s.Ptr(), buffer);
    s.Empty(true);
    EXPECT_EQ(s.Ptr(), nullptr);
    EXPECT_EQ(s.Size(), 0u);

    s = "abcdef";
    EXPECT_TRUE(s.Resize(3, true));
    EXPECT_EQ(Bytes(s), "abc");
    EXPECT_TRUE(s.Resize(20, true));
    EXPECT_EQ(Bytes(s), "abc") << "growing keeps the text";
    // With false as second argument the text is dropped, even though its three characters would
    // fit into four.
    EXPECT_TRUE(s.Resize(4, false));
    EXPECT_TRUE(s.IsEmpty());

    // GetBuffer(8) gives room for 8 characters and the terminator, hence the 9 passed to snprintf.
    // After direct writing, ReleaseBuffer has to bring the length up to date: without an argument
    // from the terminator, with 3 by cutting there.
    char* p = s.GetBuffer(8);
    std::snprintf(p, 9, "%s", "written");
    s.ReleaseBuffer();
    EXPECT_EQ(Bytes(s), "written");
    s.ReleaseBuffer(3);
    EXPECT_EQ(Bytes(s), "wri");

    // Detach passes ownership to the caller, who releases the memory with std::free; the string is
    // left without a buffer.
    char* detached = s.Detach();
    EXPECT_STREQ(detached, "wri");
    std::free(detached);
    EXPECT_EQ(s.Ptr(), nullptr);
    EXPECT_TRUE(s.IsEmpty());
}

// The source lies in the string being changed. Moving text within the buffer, or growing it to a
// new address, must not spoil characters still to be read.
TEST(AStr, CopyAndAddFromItsOwnText)
{
    CAStr s("abcdef");
    s.Copy(s.Str() + 1, CAStr::npos);
    EXPECT_EQ(Bytes(s), "bcdef");
    s.Add(s.Str(), 3);
    EXPECT_EQ(Bytes(s), "bcdefbcd");
    s += s;
    EXPECT_EQ(Bytes(s), "bcdefbcdbcdefbcd");
    // The text has 16 characters, so offset 13 leaves the last three.
    s = s.Str() + 13;
    EXPECT_EQ(Bytes(s), "bcd");
}

TEST(AStr, EmbeddedNulsSurviveEveryLengthCountedRoad)
{
    // The explicit length is needed; without it the constructor would stop at the zero byte.
    const std::string text("a\0b", 3);
    CAStr s(text.data(), 3);
    EXPECT_EQ(s.Length(), 3u);
    CAStr copy(s);
    EXPECT_EQ(Bytes(copy), text);
    copy.Copy(copy.Str(), copy.Length());  // from its own buffer
    EXPECT_EQ(Bytes(copy), text);
    copy.Add(copy.Str(), copy.Length());
    EXPECT_EQ(Bytes(copy), text + text);
    EXPECT_EQ(Bytes(s + s), text + text);
    // A zero character makes a text of length 1, not an empty string.
    EXPECT_EQ(Bytes(CAStr('\0')), std::string(1, '\0'));
    EXPECT_EQ(Bytes(s.Mid(1, 2)), text.substr(1));
    CAStr replaced(s);
    // Replacing one character by two moves the tail, and the move has to go by length to take
    // along the zero byte and the b.
    replaced.Replace("a", "xy");
    EXPECT_EQ(Bytes(replaced), std::string("xy\0b", 4)) << "the tail behind the NUL stays";
    EXPECT_EQ(Bytes(CAStr(qcl::CWStr(s))), text) << "through wide text and back";
}

// Format is checked against the C library's own printf on the same arguments.
#define EXPECT_FORMATS_AS_PRINTF(fmt, ...)                                   \
    do {                                                                     \
        char ref[8192];                                                      \
        std::snprintf(ref, sizeof ref, fmt, __VA_ARGS__);                    \
        CAStr s("old text");                                                 \
        s.Format(fmt, __VA_ARGS__);                                          \
        EXPECT_EQ(Bytes(s), std::string(ref)) << fmt;                        \
        qcl::CUtf8Str u;                                                     \
        u.Format(fmt, __VA_ARGS__);                                          \
        EXPECT_EQ(std::string(u.Str(), u.Length()), std::string(ref)) << fmt; \
    } while (0)

// The macro formats each row with snprintf, CAStr and CUtf8Str and compares the three. The CAStr
// starts with old text, so a Format that appended would fail. A new row must fit the macro's
// reference buffer of 8192 bytes.
TEST(AStr, FormatMatchesTheCLibrary)
{
    const std::string longText(3000, 'q');
    EXPECT_FORMATS_AS_PRINTF("%d|%5d|%-5d|%05d|%+d|% d", 42, 42, 42, 42, 42, 42);
    EXPECT_FORMATS_AS_PRINTF("%i %u %x %X %o %#x", -7, 4000000000u, 255, 255, 8, 255);
    EXPECT_FORMATS_AS_PRINTF("%ld %lu %lld %zu", LONG_MIN, ULONG_MAX, LLONG_MIN, static_cast<size_t>(12));
    EXPECT_FORMATS_AS_PRINTF("%f %f %f", 3.14159, -1e7, 0.0);
    // DBL_MAX in %f takes 309 digits, a point and 6 decimals, 316 characters, far more than a
    // typical number.
    EXPECT_FORMATS_AS_PRINTF("%f", DBL_MAX);
    EXPECT_FORMATS_AS_PRINTF("%f", -DBL_MAX);
    EXPECT_FORMATS_AS_PRINTF("%5.2f|%.10f|%.1f", 2.5, 999999.123456789, -999999.9);
    EXPECT_FORMATS_AS_PRINTF("%20.2f|%-30.3f|", 1.5, -2.25);
    EXPECT_FORMATS_AS_PRINTF("%e %E %g %G", -1e-300, 1e300, 123456789.0, 1e-10);
    EXPECT_FORMATS_AS_PRINTF("%.20e %30g", 1.0 / 3, 2.0);
    // The string behind the double shows that the double was taken from the argument list with its
    // own type; otherwise %s would read a wrong argument.
    EXPECT_FORMATS_AS_PRINTF("%a|%s", 1.0, "after a double");
    EXPECT_FORMATS_AS_PRINTF("%s|%.3s|%10s|%-10s|%.0s|", "text", "abcdef", "right", "left", "none");
    EXPECT_FORMATS_AS_PRINTF("%s", longText.c_str());
    EXPECT_FORMATS_AS_PRINTF("%c%c%5c|%%|%p", 'a', 'b', 'c', static_cast<void*>(nullptr));
    // Each star takes an int of its own from the list: 6 is the width for 1, 12 and 3 are width
    // and precision for 2.0, and 2 is the precision for the string.
    EXPECT_FORMATS_AS_PRINTF("%*d|%-*.*f|%.*s", 6, 1, 12, 3, 2.0, 2, "xyz");
    // A negative width from a star means left alignment with width 6.
    EXPECT_FORMATS_AS_PRINTF("%*d|", -6, 1);
    EXPECT_FORMATS_AS_PRINTF("plain %s", "text");
    EXPECT_FORMATS_AS_PRINTF("%ls|%hd|%hhu", L"wide", static_cast<short>(-3), static_cast<unsigned char>(200));
}

TEST(AStr, FormatEdges)
{
    CAStr s("keep");
    // A null format empties the string instead of leaving the old text.
    s.Format(nullptr);
    EXPECT_TRUE(s.IsEmpty());

    s = "%s-%s";
    // The result must be complete before the buffer is overwritten, because the format is still
    // being read from it.
    s.Format(s.Str(), "a", "b");  // the format lies in the string's own buffer
    EXPECT_EQ(Bytes(s), "a-b");

    struct Case {
        void (*make)(CAStr&);
        const char* text;
    };
    // The long rows expect a 64-bit long. FromDouble gives six decimals, as %f does.
    const Case numbers[] = {
        {[](CAStr& t) { t.FromInt(INT_MIN); }, "-2147483648"},
        {[](CAStr& t) { t.FromUInt(UINT_MAX); }, "4294967295"},
        {[](CAStr& t) { t.FromLong(LONG_MIN); }, "-9223372036854775808"},
        {[](CAStr& t) { t.FromULong(ULONG_MAX); }, "18446744073709551615"},
        {[](CAStr& t) { t.FromDouble(-0.5); }, "-0.500000"},
    };
    for (const Case& c : numbers) {
        CAStr t("previous");
        c.make(t);
        EXPECT_EQ(Bytes(t), c.text);
    }
}

// A va_list can be made only inside a variadic function, so this wrapper passes literal arguments
// on to the estimate. The result is a buffer size with the terminator counted.
unsigned long Estimate(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const unsigned long e = qcl::_StrVFLen<char>(fmt, args, strlen, strtol);
    va_end(args);
    return e;
}

// The same kind of wrapper for the bounded print; size is the whole buffer with the terminator.
long PrintInto(char* buf, unsigned long size, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const long r = qcl::_StrPrintVF(buf, size, fmt, args, vsnprintf);
    va_end(args);
    return r;
}

TEST(AStr, SizeEstimateAndBoundedPrint)
{
    // Ten characters and the terminator.
    EXPECT_EQ(Estimate("%s", "0123456789"), 11u);
    EXPECT_EQ(Estimate("%5.2f", 1.0), 12u);
    EXPECT_EQ(Estimate("%d", 1), 24u);
    EXPECT_EQ(Estimate("ab%%"), 4u);
    // A null string is measured as 6 characters and the terminator, the length of the text (null).
    EXPECT_EQ(Estimate("%s", static_cast<const char*>(nullptr)), 7u);
    // 318 is room for the longest %f result, -DBL_MAX with 317 characters, and the terminator.
    EXPECT_EQ(Estimate("%f", 2e6), 318u);
    EXPECT_EQ(Estimate(nullptr), 0u);
    // A double is consumed as a double, so the text after it is the one measured.
    EXPECT_EQ(Estimate("%a%s", 1.0, "0123456789"), 34u);
    EXPECT_EQ(Estimate("%lld%s", 1LL, "0123456789"), 34u);

    char buf[8] = "XXXXXXX";
    // Of the 5 bytes one goes to the terminator, so abcd is kept and -1 reports the cut. The X at
    // index 5 shows that nothing was written past the given size.
    EXPECT_EQ(PrintInto(buf, 5, "%s", "abcdefgh"), -1);
    EXPECT_STREQ(buf, "abcd");
    EXPECT_EQ(buf[5], 'X');
    // An exact fit: four digits and the terminator fill the 5 bytes, and the return value counts
    // the digits.
    EXPECT_EQ(PrintInto(buf, 5, "%d", 1234), 4);
    EXPECT_EQ(PrintInto(buf, 0, "%d", 1), -1);
    EXPECT_EQ(PrintInto(nullptr, 5, "%d", 1), -1);
}

// Compare and the operators differ on purpose here: Compare finds abc and abcdef equal, while ==
// and < also take the length into account. Null is treated like an empty text, so it equals an
// empty string and sorts before a filled one.
TEST(AStr, Comparison)
{
    const CAStr abc("abc"), abcdef("abcdef"), empty;
    EXPECT_EQ(abc.Compare(abcdef), 0) << "only the shorter length is compared";
    EXPECT_FALSE(abc == abcdef);
    EXPECT_LT(abc.Compare("abd"), 0);
    EXPECT_GT(abc.Compare("abb"), 0);
    EXPECT_EQ(abc.Compare(abc.Str()), 0);
    EXPECT_EQ(abc.Compare(nullptr), 1);
    EXPECT_EQ(empty.Compare(nullptr), 0);
    EXPECT_EQ(empty.Compare("x"), -1);
    EXPECT_EQ(abc.Compare("abx", 2), 0);
    EXPECT_EQ(abc.Compare("", 0), 1);
    EXPECT_EQ(empty.Compare("a", 1), -1);
    EXPECT_EQ(abc.CompareNoCase("ABC"), 0);
    EXPECT_EQ(abc.CompareNoCase("ABCDEF", 3), 0);
    EXPECT_TRUE(empty == nullptr);
    EXPECT_FALSE(abc == nullptr);
    EXPECT_TRUE(abc == "abc");
    EXPECT_TRUE(abc != "abcd");
    EXPECT_TRUE(abc < abcdef);
    EXPECT_TRUE(abc > nullptr);
    EXPECT_TRUE(abc > "");
    EXPECT_FALSE(empty > nullptr);
    EXPECT_FALSE(abc < nullptr);
    EXPECT_FALSE(empty < "");

    EXPECT_FALSE(CAStr("ab").StartsWith("abc"));
    EXPECT_TRUE(abcdef.StartsWith(abc));
    EXPECT_TRUE(abc.StartsWith(nullptr));
    EXPECT_TRUE(empty.EndsWith(""));
    EXPECT_TRUE(abc.EndsWith("bc"));
    EXPECT_FALSE(abc.EndsWith("xabc"));
    EXPECT_FALSE(empty.EndsWith("a"));

    // The result is the first position in the text that holds a character of the set; the order
    // within the set does not matter, so c at 2 wins over d at 3.
    EXPECT_EQ(abcdef.FindOneOf("xdc"), 2);
    EXPECT_EQ(abcdef.FindOneOf("xyz"), -1);
    EXPECT_EQ(abcdef.FindOneOf(nullptr), -1);
    EXPECT_EQ(abcdef.Find('c', 0), abcdef.Ptr() + 2);
    EXPECT_EQ(abcdef.Find('a', 1), nullptr);
    EXPECT_EQ(abcdef.Find('a', 6), nullptr);
    EXPECT_EQ(abcdef.Find("de", 1), abcdef.Ptr() + 3);
    // An empty search text is not found, although it counts as a suffix in EndsWith above.
    EXPECT_EQ(abcdef.Find("", 0), nullptr);
    EXPECT_EQ(empty.Find("a", 0), nullptr);
}

TEST(AStr, EditingInPlace)
{
    struct Case {
        const char* in;
        CAStr& (*edit)(CAStr&);
        const char* out;
    };
    // Matches are taken from the left without overlap: in aaa the pair aa is used once and one a
    // remains. A count beyond the end is clipped, a start beyond it changes nothing, and a zero
    // character as replacement in ReplaceAnyOf removes the matches.
    const Case cases[] = {
        {"   ", [](CAStr& s) -> CAStr& { return s.TrimRight(); }, ""},
        {"   ", [](CAStr& s) -> CAStr& { return s.TrimLeft(); }, ""},
        {" \t a b \n", [](CAStr& s) -> CAStr& { return s.Trim(); }, "a b"},
        {"xxaxx", [](CAStr& s) -> CAStr& { return s.Trim('x'); }, "a"},
        {"-+a+-", [](CAStr& s) -> CAStr& { return s.Trim("+-"); }, "a"},
        {"-+a+-", [](CAStr& s) -> CAStr& { return s.TrimLeft("+-"); }, "a+-"},
        {"aaaa", [](CAStr& s) -> CAStr& { return s.Remove("aa"); }, ""},
        {"aaa", [](CAStr& s) -> CAStr& { return s.Remove("aa"); }, "a"},
        {"abcabc", [](CAStr& s) -> CAStr& { return s.Remove('b'); }, "acac"},
        {"abcdef", [](CAStr& s) -> CAStr& { return s.Remove(1, 2); }, "adef"},
        {"abcdef", [](CAStr& s) -> CAStr& { return s.Remove(4, 10); }, "abcd"},
        {"abcdef", [](CAStr& s) -> CAStr& { return s.Remove(7, 1); }, "abcdef"},
        {"aXa", [](CAStr& s) -> CAStr& { return s.Replace("a", "bb"); }, "bbXbb"},
        {"abab", [](CAStr& s) -> CAStr& { return s.Replace("ab", "c"); }, "cc"},
        {"aaa", [](CAStr& s) -> CAStr& { return s.Replace("aa", "b"); }, "ba"},
        {"abc", [](CAStr& s) -> CAStr& { return s.Replace("b", ""); }, "ac"},
        {"abc", [](CAStr& s) -> CAStr& { return s.Replace("x", "yyy"); }, "abc"},
        {"a.b", [](CAStr& s) -> CAStr& { return s.Replace('.', '/'); }, "a/b"},
        {"a//b///c", [](CAStr& s) -> CAStr& { return s.RemoveRepeatingChar('/'); }, "a/b/c"},
        {"a1b2c3", [](CAStr& s) -> CAStr& { return s.RemoveAnyOf("123"); }, "abc"},
        {"a1b2c3", [](CAStr& s) -> CAStr& { return s.KeepAnyOf("123"); }, "123"},
        {"a1b2c3", [](CAStr& s) -> CAStr& { return s.ReplaceAnyOf("123", '-'); }, "a-b-c-"},
        {"a1b2c3", [](CAStr& s) -> CAStr& { return s.ReplaceAnyOf("123", '\0'); }, "abc"},
        {"MiXeD", [](CAStr& s) -> CAStr& { return s.MakeUpper(); }, "MIXED"},
        {"MiXeD", [](CAStr& s) -> CAStr& { return s.MakeLower(); }, "mixed"},
    };
    for (const Case& c : cases) {
        CAStr s(c.in);
        c.edit(s);
        EXPECT_EQ(Bytes(s), c.out) << c.in;
        // Edits that change the length must also set the terminator anew.
        EXPECT_EQ(s.Str()[s.Length()], '\0') << c.in;
    }

    CAStr self("xayay");
    // Both matches in x-ay-ay become y, giving xyy. Pattern and replacement must keep their old
    // values while the first match is already being overwritten.
    self.Replace(self.Str() + 3, self.Str() + 4);  // "ay" by "y", both inside the string
    EXPECT_EQ(Bytes(self), "xyy");
}

TEST(AStr, Substrings)
{
    const CAStr s("abcdef");
    // A negative start is moved to 0 without shortening the count, so three characters come back.
    EXPECT_EQ(Bytes(s.Mid(-2, 3)), "abc");
    EXPECT_EQ(Bytes(s.Mid(4, 10)), "ef");
    EXPECT_EQ(Bytes(s.Mid(7, 1)), "");
    EXPECT_EQ(Bytes(s.Mid(2)), "cdef");
    EXPECT_EQ(Bytes(s.Left(-1)), "");
    EXPECT_EQ(Bytes(s.Left(2)), "ab");
    EXPECT_EQ(Bytes(s.Right(10)), "abcdef");
    EXPECT_EQ(Bytes(s.Right(2)), "ef");
    EXPECT_EQ(Bytes(s.SpanIncluding("cba")), "abc");
    EXPECT_EQ(Bytes(s.SpanExcluding("dx")), "abc");
    EXPECT_EQ(Bytes(s + 'g' + "hi"), "abcdefghi");
    std::ostringstream os;
    os << s;
    // The stream operator puts the text in quotes.
    EXPECT_EQ(os.str(), "\"abcdef\"");
}

TEST(AStr, EscapeSequences)
{
    struct Case {
        std::string in, out;
    };
    // A backslash that starts no valid sequence is dropped and the rest stays. \x needs two hex
    // digits, so \x4g gives x4g. Octal takes up to three digits: \1234 is \123, which is 83 or S,
    // followed by 4. \400 would be 256, too large for a byte, and so stays as 400.
    const Case cases[] = {
        {"\\x41", "A"},
        {"\\x4g", "x4g"},
        {"\\x4", "x4"},
        {"\\xe9", "\xE9"},
        {"\\101", "A"},
        {"\\400", "400"},
        {"\\1234", "S4"},
        {"\\7", "\x07"},
        {"\\q", "q"},
        {"\\\\n", "\\n"},
        {"\\\"", "\""},
        {"\\a\\8", "a8"},
        {"end\\", "end"},
        {"\\0", std::string(1, '\0')},
        {"\\0x\\x42", std::string("\0xB", 3)},
        {"\\b\\f\\n\\r\\t\\v", "\b\f\n\r\t\v"},
        {"no escapes", "no escapes"},
    };
    for (const Case& c : cases) {
        CAStr s(c.in.data(), c.in.size());
        s.TranslateEscapeSequences();
        EXPECT_EQ(Bytes(s), c.out) << c.in;
    }
}

TEST(AStr, HexText)
{
    CAStr s(std::string("\0\xAB", 2).data(), 2);
    s.HexEncode();
    EXPECT_EQ(Bytes(s), "00AB");
    s.HexDecode();
    EXPECT_EQ(Bytes(s), std::string("\0\xAB", 2));

    // White space between digits is skipped. A single last digit is the high half of its byte, so
    // 4 gives 0x40.
    s = "41 4";
    s.HexDecode();
    EXPECT_EQ(Bytes(s), "\x41\x40");
    s = " 4\t1\n6a ";
    s.HexDecode();
    EXPECT_EQ(Bytes(s), "Aj");

    s = "4G";
    const char* error = nullptr;
    s.HexDecode(&error);
    EXPECT_EQ(Bytes(s), "4G") << "an error leaves the text";
    // The error pointer marks the first wrong character inside the string's own text, here the G
    // at index 1.
    EXPECT_EQ(error, s.Ptr() + 1);
}

TEST(AStr, ConversionsThroughWideText)
{
    // Tests run in a UTF-8 locale: narrow text is UTF-8 here.
    const CAStr narrow("\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(narrow.GetUnicodeCharAt(0), 0xE9);
    // The index counts characters, not bytes: the text has five bytes but three characters, so
    // index 3 lies behind the end and gives 0.
    EXPECT_EQ(narrow.GetUnicodeCharAt(3), 0);
    const qcl::CWStr wide(narrow);
    EXPECT_EQ(std::wstring(wide.Str()), L"\u00E9t\u00E9");
    EXPECT_EQ(Bytes(CAStr(wide)), Bytes(narrow));
    EXPECT_EQ(Bytes(CAStr(L"\u20AC")), "\xE2\x82\xAC");
    EXPECT_EQ(Bytes(CAStr(qcl::CUtf8Str("\xE2\x82\xAC"))), "\xE2\x82\xAC");

    CAStr s("kept");
    // The cast selects the overload for wide text, which a plain null pointer would leave open.
    s = static_cast<const wchar_t*>(nullptr);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_NE(s.Ptr(), nullptr) << "an empty source keeps the buffer";
    // A failed conversion gives an empty string and does not keep the old text.
    s = L"\xDC00";  // no encoding has a lone surrogate
    EXPECT_TRUE(s.IsEmpty());
}

}  // namespace
