/*
 * Converts text to numbers and back, escapes text for log lines, and encodes and decodes the three
 * PostScript string notations: literal, hex and base 85. Each decoder has a form returning a new
 * string, which only calls the form that fills a caller's buffer. That form replaces the buffer's
 * content, so source and buffer must be two different strings. Nothing here reports malformed
 * input: readers stop, saturate or skip instead. The validity tests therefore take the number
 * together with its text, to tell a written zero from text that holds no number.
 */
#include "Util.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Trace.h"

namespace Utilities {

// The limit is tested after each digit, so value never grows past about ten times INT_MAX and the
// long long can't overflow. "12ab" gives 12; "-5" and an empty text give 0.
int ToInt(std::string text)
{
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

long long AtoLL(const std::string& text)
{
    errno = 0;
    // strtoll saturates at LLONG_MIN/LLONG_MAX and reads as atol does.
    return std::strtoll(text.c_str(), nullptr, 10);
}

int AtoI(const std::string& text)
{
    // Reading into the wider type first lets the two limits below be tested before the cast
    // narrows the value.
    const long long value = AtoLL(text);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double AtoF(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

namespace {

std::string ToBase(long value, unsigned base)
{
    // Only the low 32 bits are kept, so a negative value prints in two's complement: -1 in base 16
    // gives "ffffffff".
    uint32_t v = static_cast<uint32_t>(static_cast<unsigned long>(value));
    if (v == 0) return "0";
    static const char digits[] = "0123456789abcdef";
    char buf[40];
    size_t n = 0;
    // Digits come out lowest first and are then copied backwards. For 10 in base 8 the buffer
    // holds '2', '1' and the result is "12". Zero would never enter this loop, hence the early
    // return above.
    while (v) {
        buf[n++] = digits[v % base];
        v /= base;
    }
    std::string out;
    while (n) out += buf[--n];
    return out;
}

}  // namespace

std::string ToHexString(long value) { return ToBase(value, 16); }

std::string ToOctString(long value) { return ToBase(value, 8); }

// Changes the caller's string in place and also returns a copy of it. Only a to z are touched,
// whatever the locale.
std::string ToUpper(std::string& text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// True when nothing but '0' and '.' occurs, so "0.00" passes, as does an empty text, while "-0"
// does not.
bool IsNull(const std::string& text)
{
    for (char c : text)
        if (c != '0' && c != '.') return false;
    return true;
}

bool IsNull(double number) { return number >= -c_dEpsilon && number <= c_dEpsilon; }

bool IsReasonable(double number) { return std::isfinite(number) && std::fabs(number) <= c_dMaxMagnitude; }

bool IsValid(double number, std::string text)
{
    // "nan", "inf" and "1e300" convert to numbers that no range check
    // catches and that later overflow the integers handed to the library.
    if (!IsReasonable(number)) return false;
    // A number near zero may come from text without digits. "abc" converts to 0 and is refused
    // because the text is not written as zero; "0.0" is accepted.
    if (!IsNull(number)) return true;
    return IsNull(text);
}

void ReplaceStrings(std::string& text, const std::string& find, const std::string& put)
{
    // An empty search text would match at every position without moving the search forward.
    if (find.empty()) return;
    std::string out;
    size_t from = 0;
    // The search runs over the original text while the result grows separately, so inserted text
    // is not searched again: replacing "a" by "aa" in "aa" ends with "aaaa".
    for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
        out.append(text, from, at - from);
        out += put;
        from = at + find.size();
    }
    // As find is not empty, a match always moves from past 0. Still 0 means no match, and text
    // stays as it is.
    if (from == 0) return;
    out.append(text, from, std::string::npos);
    text.swap(out);
}

bool CheckStringBegin(const char* text, const char* prefix)
{
    if (!prefix) return true;
    if (!text) return *prefix == '\0';
    // A text shorter than the prefix ends the loop at its terminating zero, which differs from the
    // prefix character, so nothing is read beyond it.
    for (; *prefix; ++prefix, ++text)
        if (*text != *prefix) return false;
    return true;
}

std::string Printable(const std::string& text)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Without the cast, bytes above 127 would be negative where char is signed and would count
        // as control bytes.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 32 || c == 127) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string PSLiteralToAscii(const std::string& s)
{
    std::string out;
    PSLiteralToAscii(s, out);
    return out;
}

void PSLiteralToAscii(const std::string& s, std::string& out)
{
    size_t end = s.size();
    // The outer parentheses are optional, and each is dropped on its own if present.
    if (end > 0 && s[end - 1] == ')') --end;
    size_t i = (!s.empty() && s[0] == '(') ? 1 : 0;
    out.clear();
    out.reserve(end > i ? end - i : 0);
    while (i < end) {
        // The bytes up to the next backslash stand for themselves.
        const void* found = std::memchr(s.data() + i, '\\', end - i);
        const size_t stop = found ? static_cast<size_t>(static_cast<const char*>(found) - s.data()) : end;
        out.append(s, i, stop - i);
        i = stop;
        if (i >= end) break;
        ++i;
        if (i >= end) break;  // a backslash at the end gives nothing
        const char e = s[i];
        switch (e) {
        case 'n': out += '\n'; ++i; break;
        case 'r': out += '\r'; ++i; break;
        case 't': out += '\t'; ++i; break;
        case 'b': out += '\b'; ++i; break;
        case 'f': out += '\f'; ++i; break;
        case '\\':
        case '(':
        case ')': out += e; ++i; break;
        case '\n': ++i; break;  // line continuation
        default:
            if (e >= '0' && e <= '7') {
                unsigned value = 0;
                // Takes one to three octal digits and stops at the first other byte: \101 gives
                // 65, 'A'. Three digits can reach 511, so only the low eight bits are stored.
                for (int n = 0; n < 3 && i < end && s[i] >= '0' && s[i] <= '7'; ++n, ++i)
                    value = value * 8 + static_cast<unsigned>(s[i] - '0');
                out += static_cast<char>(value & 0xFF);
            }
            // any other byte stays and is read as an ordinary byte
            break;
        }
    }
}

namespace {

// The value of every hex digit, -1 for every other byte.
const std::array<int8_t, 256> c_hexValues = [] {
    std::array<int8_t, 256> t{};
    t.fill(-1);
    for (int c = '0'; c <= '9'; ++c) t[static_cast<size_t>(c)] = static_cast<int8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) t[static_cast<size_t>(c)] = static_cast<int8_t>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c) t[static_cast<size_t>(c)] = static_cast<int8_t>(c - 'A' + 10);
    return t;
}();

// The cast keeps the index within 0 to 255 where char is signed.
int HexValue(char c) { return c_hexValues[static_cast<unsigned char>(c)]; }

}  // namespace

std::string HexToAscii(const std::string& s)
{
    std::string out;
    HexToAscii(s, out);
    return out;
}

void HexToAscii(const std::string& s, std::string& out)
{
    // One byte for each pair plus one for an odd digit is the most the loop can write, so p needs
    // no bounds check. The last resize cuts the unused rest.
    out.resize(s.size() / 2 + 1);
    char* p = out.data();
    int high = -1;
    for (char c : s) {
        const int v = HexValue(c);
        // Brackets, blanks and other non-hex bytes are passed over, even between the two digits of
        // a pair.
        if (v < 0) continue;
        if (high < 0) {
            high = v;
        } else {
            *p++ = static_cast<char>((high << 4) | v);
            high = -1;
        }
    }
    // A digit left alone counts as the high half with a low half of 0: "<414>" gives the bytes 41
    // and 40 in hex.
    if (high >= 0) *p++ = static_cast<char>(high << 4);
    out.resize(static_cast<size_t>(p - out.data()));
}

std::string Base85ToAscii(const std::string& s)
{
    std::string out;
    Base85ToAscii(s, out);
    return out;
}

void Base85ToAscii(const std::string& s, std::string& out)
{
    size_t i = (s.size() >= 2 && s[1] == '~') ? 2 : 0;
    out.clear();
    out.reserve(s.size() * 4 / 5 + 4);
    uint32_t value = 0;
    int count = 0;
    auto emit = [&out](uint32_t v, int bytes) {
        for (int b = 0; b < bytes; ++b) out += static_cast<char>((v >> (24 - 8 * b)) & 0xFF);
    };
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '~') break;
        // z stands for four zero bytes, but only between groups; inside a group it falls to the
        // range test below and is skipped.
        if (count == 0 && c == 'z') {
            emit(0, 4);
            continue;
        }
        if (c < '!' || c > 'u') continue;
        value = value * 85u + static_cast<uint32_t>(c - '!');
        if (++count == 5) {
            emit(value, 4);
            value = 0;
            count = 0;
        }
    }
    if (count > 0) {
        uint32_t power = 1;
        for (int k = 0; k < 5 - count; ++k) power *= 85u;
        // Adding power makes up for the digits cut off by the encoder. For "5l" value is 20 * 85 +
        // 75 = 1775; times 614125 the top byte would be 64, and with one more 614125 it is 65, the
        // 'A' that was encoded.
        const uint32_t v = value * power + power;
        emit(v, count > 1 ? count - 1 : 1);
    }
}

std::string AsciiToPSLiteral(const std::string& t)
{
    std::string out;
    out.reserve(t.size() + t.size() / 4 + 2);
    out += '(';
    for (char ch : t) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '(': out += "\\("; break;
        case ')': out += "\\)"; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c >= 32 && c <= 126) {
                out += ch;
            } else {
                // Always three digits, so that a digit following in the data is not read as part
                // of the escape: byte 1 before '2' becomes \0012.
                out += '\\';
                out += static_cast<char>('0' + ((c >> 6) & 7));
                out += static_cast<char>('0' + ((c >> 3) & 7));
                out += static_cast<char>('0' + (c & 7));
            }
            break;
        }
    }
    out += ')';
    return out;
}

std::string AsciiToHex(const std::string& t)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * t.size() + 2);
    out += '<';
    for (char ch : t) {
        const unsigned char c = static_cast<unsigned char>(ch);
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    out += '>';
    return out;
}

std::string AsciiToBase85(const std::string& t)
{
    std::string out;
    out.reserve(t.size() * 5 / 4 + t.size() / 64 + 8);
    out += "<~";
    auto put = [&out](char c) {
        out += c;
        // The size counts the opening mark and earlier line breaks too. Base85ToAscii skips the
        // breaks, since a newline lies below '!'.
        if (out.size() % 80 == 0) out += '\n';
    };
    auto digits = [](uint32_t v, char d[5]) {
        for (int k = 4; k >= 0; --k) {
            d[k] = static_cast<char>('!' + v % 85u);
            v /= 85u;
        }
    };
    const size_t full = t.size() / 4 * 4;
    char d[5];
    for (size_t i = 0; i < full; i += 4) {
        const uint32_t v = (static_cast<uint32_t>(static_cast<unsigned char>(t[i])) << 24) |
                           (static_cast<uint32_t>(static_cast<unsigned char>(t[i + 1])) << 16) |
                           (static_cast<uint32_t>(static_cast<unsigned char>(t[i + 2])) << 8) |
                           static_cast<uint32_t>(static_cast<unsigned char>(t[i + 3]));
        if (v == 0) {
            put('z');
            continue;
        }
        digits(v, d);
        for (char c : d) put(c);
    }
    const size_t rest = t.size() - full;
    if (rest > 0) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            v <<= 8;
            if (k < rest) v |= static_cast<unsigned char>(t[full + k]);
        }
        digits(v, d);
        // A short group is padded with zero bytes and written with one digit more than it has
        // bytes. The z form is not used here, as it would decode to four bytes; a single zero byte
        // becomes "!!".
        for (size_t k = 0; k < rest + 1; ++k) put(d[k]);
    }
    // Added without put, so that no line break can split the end mark.
    out += "~>";
    return out;
}

std::string GetApplicationName()
{
    const std::string link = "/proc/" + std::to_string(static_cast<long>(getpid())) + "/exe";
    std::string path;
    bool failed = false;
    for (size_t size = 256; size <= c_nMaxPathLength; size *= 2) {
        std::vector<char> buf(size, '\0');
        const ssize_t n = readlink(link.c_str(), buf.data(), size - 1);
        if (n < 0) {
            failed = true;
            break;
        }
        // readlink cuts a long path without an error, so a result that fills the buffer may be
        // incomplete and is read again with twice the size. If even the largest buffer is filled,
        // path stays empty and the default below is returned.
        if (static_cast<size_t>(n) < size - 1) {
            path.assign(buf.data(), static_cast<size_t>(n));
            break;
        }
    }
    if (failed) {
        Trace::g_trace().WriteLnExt("readlink() failed.", Trace::c_eTraceLevelVerbose);
        Trace::g_trace().WriteLnExt("Couldn't get path of application!", Trace::c_eTraceLevelInfo);
    }
    if (!path.empty()) return path;
    Trace::g_trace().WriteLnExt("Now using default installation path!", Trace::c_eTraceLevelInfo);
    return "/usr/local/share/zorvanta9/zorvanta";
}

std::string PathOfName(const std::string& name)
{
    size_t at = name.rfind('/');
    // A backslash counts only when there is no '/'. "a/b" gives "a/", and a name with neither
    // comes back whole.
    if (at == std::string::npos) at = name.rfind('\\');
    if (at == std::string::npos) return name;
    return name.substr(0, at + 1);
}

std::string GetApplicationPath() { return PathOfName(GetApplicationName()); }

}  // namespace Utilities
