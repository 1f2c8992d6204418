// Small text functions of the program: value-to-text conversion for logs and
// dumps, case conversion, the zero and validity tests of number options, the
// location of the running executable and the PostScript string codecs.
#ifndef ZORVANTA_APP_UTIL_H
#define ZORVANTA_APP_UTIL_H

#include <sstream>
#include <string>

namespace Utilities {

// Tolerance of the numeric zero test.
constexpr double c_dEpsilon = 1e-6;

// Largest magnitude a length, position or other real option may have. Real
// values end up as thousandths of a millimetre in 32-bit integers, so
// anything beyond a kilometre is refused before it can overflow there.
constexpr double c_dMaxMagnitude = 1e6;

// Longest installation path looked for in /proc/<pid>/exe.
constexpr size_t c_nMaxPathLength = 1u << 16;

template <typename T>
std::string ToString(const T& value)
{
    std::ostringstream out;
    out << value;
    return out.str();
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
