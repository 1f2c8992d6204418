// Small text functions of the program: value-to-text conversion for logs and
// dumps, case conversion, the zero and validity tests of number options, the
// location of the running executable and the PostScript string codecs.
#ifndef ZORVANTA_APP_UTIL_H
#define ZORVANTA_APP_UTIL_H

#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

namespace Utilities {

// Tolerance of the numeric zero test.
constexpr double c_dEpsilon = 1e-6;

// Largest magnitude a length, position or other real option may have. Real
// values end up as thousandths of a millimetre in 32-bit integers, so
// anything beyond a kilometre is refused before it can overflow there.
constexpr double c_dMaxMagnitude = 1e6;

// Longest installation path looked for in /proc/<pid>/exe.
constexpr size_t c_nMaxPathLength = 1u << 16;

// A value as an output stream writes it by default (numbers in decimal,
// reals as %g with six digits, bool as 1 or 0, characters and texts as they
// are), without a stream: the streams bring the C++ locale machinery into
// the program, thousands of relocations that every start would pay for.
template <typename T>
std::string ToString(const T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "1" : "0";
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_floating_point_v<T>) {
        char text[64];
        const int n = std::is_same_v<T, long double> ? std::snprintf(text, sizeof text, "%Lg", static_cast<long double>(value))
                                                     : std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return std::string(text, n > 0 ? static_cast<size_t>(n) : 0);
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(+value);
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else {
        static_assert(std::is_convertible_v<const T&, std::string_view>, "a number, a character or a text");
        return std::string(std::string_view(value));
    }
}

// Leading decimal digits; no sign, no blanks; saturates at INT_MAX.
int ToInt(std::string text);

// As the C library's atoi and atol read numbers (leading blanks, sign,
// digits, the rest ignored, 0 without digits), but saturating at the
// limits of the result type instead of overflowing.
int AtoI(const std::string& text);
long long AtoLL(const std::string& text);
// As atof.
double AtoF(const std::string& text);

std::string ToHexString(long value);
std::string ToOctString(long value);

std::string ToUpper(std::string& text);

bool IsNull(const std::string& text);
bool IsNull(double number);
// A finite number of at most c_dMaxMagnitude.
bool IsReasonable(double number);
bool IsValid(double number, std::string text);

void ReplaceStrings(std::string& text, const std::string& find, const std::string& put);
bool CheckStringBegin(const char* text, const char* prefix);

// Outside text (option names and values, paths, data) for a log line:
// control bytes (0-31 and 127) are written as \xNN so that they cannot
// forge or break log lines.
std::string Printable(const std::string& text);

std::string PSLiteralToAscii(const std::string& s);
std::string HexToAscii(const std::string& s);
std::string Base85ToAscii(const std::string& s);
// The same decoders into a text the caller keeps, so that a reader of many
// strings reuses one buffer.
void PSLiteralToAscii(const std::string& s, std::string& out);
void HexToAscii(const std::string& s, std::string& out);
void Base85ToAscii(const std::string& s, std::string& out);
std::string AsciiToPSLiteral(const std::string& t);
std::string AsciiToHex(const std::string& t);
std::string AsciiToBase85(const std::string& t);

std::string GetApplicationName();
std::string GetApplicationPath();
// The directory part of a path, the final '/' (or '\') kept.
std::string PathOfName(const std::string& name);

}  // namespace Utilities

#endif
