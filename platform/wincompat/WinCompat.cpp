/*
 * Supplies Windows run-time functions on top of the standard library. The number conversions share
 * one digit writer, FormatNumber, and differ only in how they widen their argument and whether
 * they pass a sign. The string functions work in place and return their argument, null included.
 * Text buffers belong to the caller, and their size is not checked.
 */
#include "wincompat/WinCompat.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <cwctype>
#include <limits>

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator)
{
    if (denominator == 0) return -1;
    // Computed in 64 bits, rounded half away from zero; -1 when it does not fit.
    int64_t product = static_cast<int64_t>(number) * numerator;
    const int64_t den = denominator;
    const bool negative = (product < 0) != (den < 0);
    // A product of two 32-bit values is at most 2^62 in size, so the negation cannot overflow.
    const uint64_t absProduct = product < 0 ? static_cast<uint64_t>(-product) : static_cast<uint64_t>(product);
    const uint64_t absDen = den < 0 ? static_cast<uint64_t>(-den) : static_cast<uint64_t>(den);
    // Adding half the divisor before dividing rounds to nearest: 5 / 2 becomes (5 + 1) / 2 = 3,
    // and -5 / 2 gives -3 because the sign is applied afterwards.
    const uint64_t q = (absProduct + absDen / 2) / absDen;
    // A negative result may reach 2^31, one more than a positive one. As -1 is also a proper
    // quotient, callers can't tell it from a failure by the value alone.
    if (q > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) + (negative ? 1u : 0u)) return -1;
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(q)) : static_cast<int32_t>(q);
}

// Library calls in between may change errno, so read it straight after the call of interest.
uint32_t GetLastError() { return static_cast<uint32_t>(errno); }

void SetLastError(uint32_t code) { errno = static_cast<int>(code); }

namespace {

// Writes the digits of |magnitude| in radix 2..36, with a leading '-' when
// negative; an invalid radix gives an empty text, as the originals do.
template <typename Char>
Char* FormatNumber(uint64_t magnitude, bool negative, Char* buf, int radix)
{
    if (!buf) return buf;
    if (radix < 2 || radix > 36) {
        buf[0] = 0;
        return buf;
    }
    // The longest case is 64 binary digits; the sign and the terminator go straight to buf.
    Char tmp[66];
    int n = 0;
    // Digits come out lowest first and are copied back in reverse: 26 in base 16 yields 'a', then
    // '1', giving "1a". Testing at the end lets 0 produce one digit.
    do {
        const int d = static_cast<int>(magnitude % static_cast<unsigned>(radix));
        tmp[n++] = static_cast<Char>(d < 10 ? '0' + d : 'a' + d - 10);
        magnitude /= static_cast<unsigned>(radix);
    } while (magnitude);
    Char* p = buf;
    if (negative) *p++ = '-';
    while (n) *p++ = tmp[--n];
    *p = 0;
    return buf;
}

// Subtracting in unsigned arithmetic also works for the smallest int64_t, whose positive
// counterpart does not fit the signed type.
uint64_t Magnitude(int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }

}  // namespace

// Windows prints negative numbers with a sign only in base 10; in other bases
// the value is taken as unsigned of its own width.
char* _itoa(int value, char* buf, int radix)
{
    if (radix == 10) return FormatNumber(Magnitude(value), value < 0, buf, radix);
    // The cast to unsigned must come before the widening to 64 bits: -1 in base 16 is then
    // "ffffffff" and not sixteen digits.
    return FormatNumber(static_cast<unsigned>(value), false, buf, radix);
}
char* _ltoa(long value, char* buf, int radix)
{
    if (radix == 10) return FormatNumber(Magnitude(value), value < 0, buf, radix);
    // The digit count follows the platform's long: where it has 64 bits, -1 in base 16 takes
    // sixteen digits and base 2 needs a 65-character buffer.
    return FormatNumber(static_cast<unsigned long>(value), false, buf, radix);
}
char* _ultoa(unsigned long value, char* buf, int radix) { return FormatNumber(value, false, buf, radix); }
char* _i64toa(int64_t value, char* buf, int radix)
{
    if (radix == 10) return FormatNumber(Magnitude(value), value < 0, buf, radix);
    return FormatNumber(static_cast<uint64_t>(value), false, buf, radix);
}
char* _ui64toa(uint64_t value, char* buf, int radix) { return FormatNumber(value, false, buf, radix); }

wchar_t* _itow(int value, wchar_t* buf, int radix)
{
    if (radix == 10) return FormatNumber(Magnitude(value), value < 0, buf, radix);
    return FormatNumber(static_cast<unsigned>(value), false, buf, radix);
}
wchar_t* _ltow(long value, wchar_t* buf, int radix)
{
    if (radix == 10) return FormatNumber(Magnitude(value), value < 0, buf, radix);
    return FormatNumber(static_cast<unsigned long>(value), false, buf, radix);
}
wchar_t* _ultow(unsigned long value, wchar_t* buf, int radix) { return FormatNumber(value, false, buf, radix); }
wchar_t* _i64tow(int64_t value, wchar_t* buf, int radix)
{
    if (radix == 10) return FormatNumber(Magnitude(value), value < 0, buf, radix);
    return FormatNumber(static_cast<uint64_t>(value), false, buf, radix);
}
wchar_t* _ui64tow(uint64_t value, wchar_t* buf, int radix) { return FormatNumber(value, false, buf, radix); }

char* strupr(char* s)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF. Which letters change depends on the current C locale.
    if (s)
        for (char* p = s; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return s;
}

char* strlwr(char* s)
{
    if (s)
        for (char* p = s; *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return s;
}

wchar_t* wcsupr(wchar_t* s)
{
    if (s)
        for (wchar_t* p = s; *p; ++p) *p = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(*p)));
    return s;
}

wchar_t* wcslwr(wchar_t* s)
{
    if (s)
        for (wchar_t* p = s; *p; ++p) *p = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(*p)));
    return s;
}

// Swaps from both ends towards the middle, so an odd-length text keeps its centre character. It
// reverses bytes, which breaks up multi-byte characters.
char* strrev(char* s)
{
    if (!s) return s;
    size_t n = std::strlen(s);
    for (size_t i = 0; i < n / 2; ++i) {
        const char t = s[i];
        s[i] = s[n - 1 - i];
        s[n - 1 - i] = t;
    }
    return s;
}

char* strnset(char* s, int c, size_t n)
{
    if (!s) return s;
    // Stops at the terminator, so the text never grows: "abc" with 'x' and n = 2 becomes "xxc".
    for (size_t i = 0; i < n && s[i]; ++i) s[i] = static_cast<char>(c);
    return s;
}
