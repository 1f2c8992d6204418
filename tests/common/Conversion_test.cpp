// The character-set conversions against iconv, the machine's reference:
// valid text, invalid sequences and the bounds of the output buffer.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <optional>
#include <string>

#include "Conversion.h"

namespace {

// iconv's verdict: the converted bytes, or nothing when it refuses the input.
std::optional<std::string> Iconv(const char* to, const char* from, const void* src, size_t n)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // Four output bytes for each input byte cover the widest growth here: one ASCII byte becomes a
    // four-byte wchar_t. With 16 spare bytes for short input, a full buffer cannot pass for a
    // refusal.
    std::string out(4 * n + 16, '\0');
    char* in = const_cast<char*>(static_cast<const char*>(src));
    char* o = out.data();
    size_t inLeft = n, outLeft = out.size();
    const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    // A sequence cut short at the end of the input also returns -1, so it counts as refused just
    // like an invalid one.
    if (r == static_cast<size_t>(-1)) return std::nullopt;
    // iconv lowers outLeft by the bytes it wrote, so the difference is the length of the result.
    out.resize(out.size() - outLeft);
    return out;
}

std::optional<std::string> IconvFromWide(const char* to, const std::wstring& w)
{
    // iconv counts in bytes and gets no terminator: three wide characters of four bytes go in as
    // 12 bytes.
    return Iconv(to, "WCHAR_T", w.data(), w.size() * sizeof(wchar_t));
}

std::optional<std::wstring> IconvToWide(const char* from, const std::string& s)
{
    const auto r = Iconv("WCHAR_T", from, s.data(), s.size());
    if (!r) return std::nullopt;
    return std::wstring(reinterpret_cast<const wchar_t*>(r->data()), r->size() / sizeof(wchar_t));
}

// Converts with a z-form into a generous buffer; nothing on failure.
template <class Dst, class Src>
std::optional<std::basic_string<Dst>> Convert(int (*f)(Dst*, const Src*, unsigned int), const std::basic_string<Src>& s)
{
    Dst buf[256];
    const int r = f(buf, s.c_str(), 256);
    // A successful count includes the terminator, so even empty text gives 1. That keeps an empty
    // result apart from a failure, which is 0 or less.
    if (r <= 0) return std::nullopt;
    EXPECT_EQ(buf[r - 1], Dst(0)) << "the count includes the terminator";
    return std::basic_string<Dst>(buf, static_cast<size_t>(r - 1));
}

// Switches the character type locale for one scope and puts the former one back at its end, also
// when an ASSERT leaves the test early. The name is copied into a string because a later setlocale
// call may overwrite the text it returned.
class LocaleGuard {
public:
    explicit LocaleGuard(const char* name) : m_old(setlocale(LC_CTYPE, nullptr)) { setlocale(LC_CTYPE, name); }
    ~LocaleGuard() { setlocale(LC_CTYPE, m_old.c_str()); }

private:
    std::string m_old;
};

// The last text sits on the edges where the UTF-8 length changes: U+007F takes one byte and U+0080
// two, U+07FF two and U+0800 three, and U+10FFFF is the highest code point.
const std::wstring c_validWide[] = {
    L"", L"ABC xyz 0123", L"\u00E9t\u00E9", L"\u20AC 12", L"\u7F16\u7801", L"\U0001F600!", L"\u007F\u0080\u07FF\u0800\uFFFD\U0010FFFF",
};

TEST(Conversion, ValidTextMatchesIconvBothWays)
{
    for (const std::wstring& w : c_validWide) {
        const auto utf8 = IconvFromWide("UTF-8", w);
        ASSERT_TRUE(utf8);
        EXPECT_EQ(Convert(qcl::_wcstoutf8, w), utf8);
        EXPECT_EQ(Convert(qcl::_utf8towcsz, *utf8), w);
    }
}

TEST(Conversion, LocaleEncodingMatchesIconvForTheSameCodeset)
{
    for (const char* name : {"C.UTF-8", "C"}) {
        LocaleGuard locale(name);
        // The codeset name follows the current locale, so it must be asked for after the guard has
        // switched it.
        const char* codeset = nl_langinfo(CODESET);
        for (const std::wstring& w : c_validWide) {
            const auto mb = IconvFromWide(codeset, w);
            // Where iconv cannot express the text in this codeset, mb is empty and the conversion
            // must fail as well; the way back is then skipped.
            EXPECT_EQ(Convert(qcl::_wcstombsz, w), mb) << name << " " << w.size();
            if (mb) {
                EXPECT_EQ(Convert(qcl::_mbstowcsz, *mb), w) << name;
            }
        }
    }
}

TEST(Conversion, InvalidUtf8IsRefusedAsIconvRefusesIt)
{
    const std::string invalid[] = {
        "\xC0\x80",          // overlong NUL
        "a\xE0\x80\x80",     // overlong three-byte form
        "\xF0\x80\x80\x80",  // overlong four-byte form
        "\xED\xA0\x80",      // surrogate U+D800
        "\xE2\x82",          // cut short
        "\x80",              // stray continuation byte
        "\xE2\x28\xA1",      // continuation expected
        "\xFE",
        "\xFF",
        "ok\xC3",
    };
    // The narrow conversion can be held to the same list only while the locale's encoding is
    // UTF-8.
    LocaleGuard locale("C.UTF-8");
    for (const std::string& s : invalid) {
        EXPECT_FALSE(IconvToWide("UTF-8", s)) << "the reference accepts " << s;
        EXPECT_FALSE(Convert(qcl::_utf8towcsz, s)) << s;
        EXPECT_FALSE(Convert(qcl::_mbstowcsz, s)) << s;
    }
    // Above U+10FFFF: RFC 3629 ends UTF-8 there, while this machine's iconv
    // still decodes the four-byte form.
    for (const char* beyond : {"\xF4\x90\x80\x80", "\xF5\x80\x80\x80"})
        EXPECT_FALSE(Convert(qcl::_utf8towcsz, std::string(beyond))) << beyond;
}

TEST(Conversion, WideValuesOutsideUnicodeAreRefused)
{
    const std::wstring surrogate(1, static_cast<wchar_t>(0xDC00));
    EXPECT_FALSE(IconvFromWide("UTF-8", surrogate));
    EXPECT_FALSE(Convert(qcl::_wcstoutf8, surrogate));
    // The leading letter makes the conversion meet the bad value after one good character, so a
    // partial result must be refused too.
    for (const wchar_t c : {static_cast<wchar_t>(0x110000), static_cast<wchar_t>(-1)})
        EXPECT_FALSE(Convert(qcl::_wcstoutf8, std::wstring(L"a") + c));
}

TEST(Conversion, OutputStopsAtItsSize)
{
    // "\u00E9a" is three UTF-8 bytes and a terminator.
    struct Case {
        unsigned int size;
        int result;
    };
    // Size 3 would hold C3 A9 61 but not the terminator, so it fails just as the smaller sizes do;
    // only 4 fits.
    for (const Case c : {Case{4, 4}, Case{3, -1}, Case{2, -1}, Case{1, -1}, Case{0, -1}}) {
        char buf[8];
        // The filler makes a write past the given size visible.
        std::memset(buf, 'X', sizeof buf);
        EXPECT_EQ(qcl::_wcstoutf8(buf, L"\u00E9a", c.size), c.result) << c.size;
        for (unsigned i = c.size; i < sizeof buf; ++i) EXPECT_EQ(buf[i], 'X') << "written at " << i;
        if (c.size) {
            // A failed conversion leaves an empty string, and a successful one ends in the last
            // slot. With size 0 nothing may be written, so there is nothing to look at.
            EXPECT_EQ(c.result < 0 ? buf[0] : buf[c.size - 1], '\0');
        }

        wchar_t wbuf[8];
        std::wmemset(wbuf, L'X', 8);
        // The literal is split because a hex escape would otherwise take in the letters a and b.
        // Three characters and a terminator need four slots, so the same sizes serve this
        // direction.
        const int wide = qcl::_utf8towcsz(wbuf, "\xC3\xA9" "ab", c.size);
        EXPECT_EQ(wide, c.size == 4 ? 4 : -1) << c.size;
        for (unsigned i = c.size; i < 8; ++i) EXPECT_EQ(wbuf[i], L'X') << "written at " << i;
    }
    EXPECT_EQ(qcl::_wcstombsz(nullptr, L"a", 4), -1);
    EXPECT_EQ(qcl::_mbstowcsz(nullptr, "a", 4), -1);
}

TEST(Conversion, LengthCountedFormsKeepEmbeddedNuls)
{
    const wchar_t wide[] = {L'a', 0, 0xE9, 0};
    char out[8];
    // The four wide characters take 1 + 1 + 2 + 1 = 5 bytes. The NULs are ordinary characters
    // here, and no terminator is added to the count.
    ASSERT_EQ(qcl::WideToUtf8N(out, sizeof out, wide, 4), 5);
    EXPECT_EQ(std::string(out, 5), std::string("a\0\xC3\xA9\0", 5));
    wchar_t back[8];
    ASSERT_EQ(qcl::Utf8ToWideN(back, 8, out, 5), 4);
    EXPECT_EQ(std::wstring(back, 4), std::wstring(wide, 4));
}

TEST(Conversion, OverlapOfByteRanges)
{
    char buf[16];
    struct Case {
        const void* a;
        unsigned long aLen;
        const void* b;
        unsigned long bLen;
        bool overlap;
    };
    // Ranges end before their last offset: bytes 0 to 3 and 3 to 6 share byte 3, while 0 to 3 and
    // 4 to 7 only touch. An empty range or a null one overlaps nothing.
    const Case cases[] = {
        {buf, 4, buf + 3, 4, true},  {buf, 4, buf + 4, 4, false}, {buf + 4, 4, buf, 4, false},
        {buf + 2, 1, buf, 16, true}, {buf, 16, buf + 15, 1, true}, {buf, 0, buf, 4, false},
        {nullptr, 4, buf, 4, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qcl::IsBufferOverlaping(c.a, c.aLen, c.b, c.bLen), c.overlap)
            << static_cast<const char*>(c.a) - buf << "+" << c.aLen;
}

}  // namespace
