// Character-set conversions of the common library. UTF-8 is coded here so
// that its rules (RFC 3629) do not depend on the locale; the locale's own
// multibyte encoding goes through the C library's restartable conversions.
#include "Conversion.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace qcl {

namespace {

constexpr long c_nFailed = -1;

// Continuation byte: 10xxxxxx.
bool IsTrail(unsigned char c) { return (c & 0xC0) == 0x80; }

// The z-forms share their framing: a terminated source, a terminated output
// and a count that fits the int result.
template <class Dst, class Src, class Conv>
int ConvertZ(Dst* dst, const Src* src, unsigned int size, Conv convert, size_t srcLen)
{
    // A null pointer or zero size returns before dst is touched, since there is no room even for a
    // terminator.
    if (!dst || !src || size == 0) return -1;
    // Capping the limit at INT_MAX keeps every successful count within range of the cast to int
    // below.
    const size_t limit = size > INT_MAX ? static_cast<size_t>(INT_MAX) : size;
    // The extra unit is the source's NUL, so the converter writes the terminator itself and counts
    // it: "ab" passes n = 3 and needs size 3.
    const long r = convert(dst, limit, src, srcLen + 1);
    // As n is at least 1, success yields at least 1. A failed conversion may have written part of
    // its output, so dst is cut back to an empty string.
    if (r <= 0) {
        dst[0] = 0;
        return -1;
    }
    return static_cast<int>(r);
}

}  // namespace

// Treats both blocks as half-open ranges, so blocks that merely touch do not overlap: with a at
// 100 for 4 bytes and b at 104, the test 104 < 104 fails.
bool IsBufferOverlaping(const void* a, unsigned long aLen, const void* b, unsigned long bLen)
{
    if (!a || !b || aLen == 0 || bLen == 0) return false;
    // Compared as integers because ordering pointers into unrelated objects is not defined by the
    // language.
    const auto pa = reinterpret_cast<uintptr_t>(a);
    const auto pb = reinterpret_cast<uintptr_t>(b);
    return pa < pb + bLen && pb < pa + aLen;
}

long WideToMultiByteN(char* dst, size_t size, const wchar_t* src, size_t n)
{
    // One state serves the whole loop, because a locale encoding may carry shift state from one
    // character to the next.
    mbstate_t state{};
    size_t used = 0;
    char one[MB_LEN_MAX];
    for (size_t i = 0; i < n; ++i) {
        // wcrtomb takes no output limit, so each character goes to a scratch buffer and is copied
        // only once its length is known to fit.
        const size_t r = wcrtomb(one, src[i], &state);
        if (r == static_cast<size_t>(-1) || r > size - used) return c_nFailed;
        std::memcpy(dst + used, one, r);
        used += r;
    }
    return static_cast<long>(used);
}

long MultiByteToWideN(wchar_t* dst, size_t size, const char* src, size_t n)
{
    mbstate_t state{};
    size_t used = 0;
    size_t i = 0;
    while (i < n) {
        // Checked before decoding, so a source with units left over fails instead of being cut
        // short.
        if (used == size) return c_nFailed;
        wchar_t wc = 0;
        const size_t r = mbrtowc(&wc, src + i, n - i, &state);
        // -1 is an invalid sequence, -2 a character cut off by the end of the source; both fail
        // the whole conversion.
        if (r == static_cast<size_t>(-1) || r == static_cast<size_t>(-2)) return c_nFailed;
        dst[used++] = wc;
        i += r == 0 ? 1 : r;  // 0: the NUL character, one byte in every locale encoding
    }
    return static_cast<long>(used);
}

long WideToUtf8N(char* dst, size_t size, const wchar_t* src, size_t n)
{
    size_t used = 0;
    for (size_t i = 0; i < n; ++i) {
        // Unsigned, so that a negative wchar_t becomes a huge value and ends in the refusing
        // branch.
        const auto c = static_cast<uint32_t>(src[i]);
        unsigned char seq[4];
        size_t len;
        if (c < 0x80) {
            seq[0] = static_cast<unsigned char>(c);
            len = 1;
        } else if (c < 0x800) {
            // U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
            seq[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
            seq[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            len = 2;
        } else if (c < 0x10000) {
            // Surrogates are not characters of their own and have no UTF-8 form.
            if (c >= 0xD800 && c <= 0xDFFF) return c_nFailed;
            seq[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
            seq[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            seq[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            len = 3;
        } else if (c <= 0x10FFFF) {
            seq[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
            seq[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            seq[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            seq[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            len = 4;
        } else {
            return c_nFailed;
        }
        // used never exceeds size, so the subtraction cannot wrap; a sequence is written whole or
        // not at all.
        if (len > size - used) return c_nFailed;
        std::memcpy(dst + used, seq, len);
        used += len;
    }
    return static_cast<long>(used);
}

long Utf8ToWideN(wchar_t* dst, size_t size, const char* src, size_t n)
{
    const auto* s = reinterpret_cast<const unsigned char*>(src);
    size_t used = 0;
    size_t i = 0;
    while (i < n) {
        if (used == size) return c_nFailed;
        const unsigned char lead = s[i];
        size_t len;
        uint32_t c;
        // The second byte's range excludes overlong forms, surrogates and
        // values above U+10FFFF (RFC 3629, section 4).
        unsigned char lo = 0x80, hi = 0xBF;
        if (lead < 0x80) {
            len = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            len = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            len = 3;
            c = lead & 0x0F;
            // After E0 a second byte below A0 would encode a value under 0x800; after ED one above
            // 9F would encode a surrogate.
            if (lead == 0xE0) lo = 0xA0;
            if (lead == 0xED) hi = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            len = 4;
            c = lead & 0x07;
            if (lead == 0xF0) lo = 0x90;
            if (lead == 0xF4) hi = 0x8F;
        } else {
            return c_nFailed;
        }
        // Must come before the reads of s[i + 1] and beyond, which would otherwise pass the end of
        // the source.
        if (len > n - i) return c_nFailed;
        if (len > 1 && (s[i + 1] < lo || s[i + 1] > hi)) return c_nFailed;
        for (size_t k = 1; k < len; ++k) {
            if (!IsTrail(s[i + k])) return c_nFailed;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            c = (c << 6) | (s[i + k] & 0x3F);
        }
        dst[used++] = static_cast<wchar_t>(c);
        i += len;
    }
    return static_cast<long>(used);
}

int _wcstombsz(char* dst, const wchar_t* src, unsigned int size)
{
    // The length is computed before ConvertZ tests for null, hence the guard here.
    return ConvertZ(dst, src, size, WideToMultiByteN, src ? wcslen(src) : 0);
}

int _wcstoutf8(char* dst, const wchar_t* src, unsigned int size)
{
    return ConvertZ(dst, src, size, WideToUtf8N, src ? wcslen(src) : 0);
}

int _mbstowcsz(wchar_t* dst, const char* src, unsigned int size)
{
    return ConvertZ(dst, src, size, MultiByteToWideN, src ? strlen(src) : 0);
}

int _utf8towcsz(wchar_t* dst, const char* src, unsigned int size)
{
    return ConvertZ(dst, src, size, Utf8ToWideN, src ? strlen(src) : 0);
}

}  // namespace qcl
