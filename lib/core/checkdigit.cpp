// Check-digit methods of the linear and postal symbologies.
#include "core/checkdigit.h"

#include <cstdint>

#include "bccatalog/BCCatalog.h"
#include "core/typeregistry.h"

namespace {

// Inclusive limit: 10000 bytes pass, 10001 are refused. BCCalcCDExtA stops measuring its text at
// 10001 for that reason, so raising this value means raising that one too.
constexpr int kMaxCDData = 10000;

// Characters of the Code 39 check value 0-42 (and of Code 93 0-42).
constexpr char kMod43Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
constexpr char kAlnum36[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char kHex[] = "0123456789ABCDEF";

// Code 39 Full ASCII (ISO/IEC 16388 Annex): the one or two Code 39
// characters of each byte 0-127; DEL as %T.
constexpr const char* kCode39Ext[128] = {
    "%U", "$A", "$B", "$C", "$D", "$E", "$F", "$G", "$H", "$I", "$J", "$K", "$L", "$M", "$N", "$O",
    "$P", "$Q", "$R", "$S", "$T", "$U", "$V", "$W", "$X", "$Y", "$Z", "%A", "%B", "%C", "%D", "%E",
    " ",  "/A", "/B", "/C", "/D", "/E", "/F", "/G", "/H", "/I", "/J", "/K", "/L", "-",  ".",  "/O",
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "/Z", "%F", "%G", "%H", "%I", "%J",
    "%V", "A",  "B",  "C",  "D",  "E",  "F",  "G",  "H",  "I",  "J",  "K",  "L",  "M",  "N",  "O",
    "P",  "Q",  "R",  "S",  "T",  "U",  "V",  "W",  "X",  "Y",  "Z",  "%K", "%L", "%M", "%N", "%O",
    "%W", "+A", "+B", "+C", "+D", "+E", "+F", "+G", "+H", "+I", "+J", "+K", "+L", "+M", "+N", "+O",
    "+P", "+Q", "+R", "+S", "+T", "+U", "+V", "+W", "+X", "+Y", "+Z", "%P", "%Q", "%R", "%S", "%T",
};

// Remainder in 0..m-1 for positive m. C++ gives the remainder the sign of the dividend, and sums
// go negative when data holds bytes below '0': PosMod(-3, 10) is 7, not -3.
int PosMod(int a, int m)
{
    const int r = a % m;
    return r < 0 ? r + m : r;
}

// The digit that lifts sum to the next multiple of ten. The outer PosMod turns 10 into 0: sum 57
// gives '3', sum 60 gives '0'.
char Mod10Char(int sum) { return static_cast<char>('0' + PosMod(10 - PosMod(sum, 10), 10)); }

// No range check: a space counts as -16 and 'A' as 17. The callers' sums stay defined, but the
// result means something only for digits.
int Digit(const char* data, int i) { return static_cast<unsigned char>(data[i]) - '0'; }

// The value of a character in the Code 39 check sum: '$' '/' '+' '%' follow
// the space directly, '*' is no data character.
int Mod43Value(int code39)
{
    // Unknown characters (-1) and '*' add nothing to the sum instead of failing.
    if (code39 < 0 || code39 == 39) return 0;
    // Closes the gap that '*' leaves at 39: '$' goes from 40 to 39, '%' from 43 to 42, which makes
    // the values indexes into kMod43Chars.
    return code39 > 39 ? code39 - 1 : code39;
}

// Weighted sum of Code 11 values, weights 1..maxWeight from the right;
// tail, when >= 0, is one more character after the data.
int Code11Char(const char* data, int k, int tail, int kind)
{
    int maxWeight;
    // Kind 1 (C) repeats its weights after 10, kind 2 (K) after 9. Any other kind returns '0'
    // without reading the data.
    if (kind == 1)
        maxWeight = 10;
    else if (kind == 2)
        maxWeight = 9;
    else
        return '0';
    auto value = [](int c) { return c == '-' ? 10 : c - '0'; };
    int sum = 0;
    int weight = 1;
    auto add = [&](int c) {
        sum += weight * value(c);
        weight = weight == maxWeight ? 1 : weight + 1;
    };
    // The tail must go in first: it takes weight 1 and moves each data character one weight up, as
    // if it had been appended to the data.
    if (tail >= 0) add(tail);
    for (int i = k - 1; i >= 0; --i) add(static_cast<unsigned char>(data[i]));
    // For "123" and kind 1: 3*1 + 2*2 + 1*3 = 10, so C is '-'. With that '-' as tail and kind 2:
    // 10*1 + 3*2 + 2*3 + 1*4 = 26, remainder 4, so K is '4'.
    const int r = PosMod(sum, 11);
    return r == 10 ? '-' : '0' + r;
}

// Luhn sum over the data and an optional tail character.
int MsiChar(const char* data, int k, int tail)
{
    // More than 100 characters, the tail included, give '0' without a calculation.
    if (k + (tail >= 0 ? 1 : 0) > 100) return '0';
    int sum = 0;
    bool doubled = true;  // the rightmost digit is doubled
    auto add = [&](int d) {
        if (doubled) {
            // A doubled digit counts by its own digit sum: 7 becomes 14 and adds 1 + 4 = 5.
            const int p = 2 * d;
            sum += p / 10 + p % 10;
        } else {
            sum += d;
        }
        doubled = !doubled;
    };
    // As the new rightmost digit the tail is doubled, which flips the doubling of all the data
    // digits. "1234" sums to 8+3+4+1 = 16 and gives '4'; with '4' as tail the sum is 8+4+6+2+2 =
    // 22 and gives '8'.
    if (tail >= 0) add(tail - '0');
    for (int i = k - 1; i >= 0; --i) add(Digit(data, i));
    return Mod10Char(sum);
}

// Values 43-46 are the shift characters and have no printable form, so they travel as bytes 17-20,
// or 200-203 with ext. Full ASCII needs the second range because there 17-20 are control
// characters with pairs of their own.
int Mod47Char(int sum, bool ext)
{
    const int v = PosMod(sum, 47);
    if (v < 43) return static_cast<unsigned char>(kMod43Chars[v]);
    return (ext ? 200 : 17) + (v - 43);
}

// Values of one data character in Code 93 Full ASCII, in symbol order.
int Code93ExtValues(int c, int out[2])
{
    int pair[2];
    // The return value is no use here: a byte without a pair comes back unchanged, so only the
    // entries of pair tell how many values there are (0 to 2).
    _AsciiToCode93Ext(c, pair);
    int n = 0;
    for (int v : pair)
        if (v >= 0) out[n++] = v;
    return n;
}

// Digits past BC_MAX_CHECKDIGITS are dropped silently. The mask keeps each entry in 0-255, which
// the comparison in _BCCalcCD relies on.
void AddCD(tag_BarCode* bc, int c)
{
    if (bc->nCheckDigits < BC_MAX_CHECKDIGITS) bc->arrnCheckDigits[bc->nCheckDigits++] = c & 0xFF;
}

int Min(int a, int b) { return a < b ? a : b; }

}  // namespace

// Example: 0xC4 becomes 0x5B, the code of '[', which the Full ASCII table then writes as %K.
int FoldLatin1(int c)
{
    switch (c) {
    case 0xA7: return 0x40;
    case 0xC4: return 0x5B;
    case 0xD6: return 0x5C;
    case 0xDC: return 0x5D;
    case 0xDF: return 0x7E;
    case 0xE4: return 0x7B;
    case 0xF6: return 0x7C;
    case 0xFC: return 0x7D;
    default: return c;
    }
}

// Lower-case letters are not folded and give -1. '*' holds 39 here, so the four characters after
// it lie one above their check-sum values; Mod43Value corrects that.
int _AsciiToCode39(int c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    switch (c) {
    case '-': return 36;
    case '.': return 37;
    case ' ': return 38;
    case '*': return 39;
    case '$': return 40;
    case '/': return 41;
    case '+': return 42;
    case '%': return 43;
    default: return -1;
    }
}

int _AsciiToCode39Ext(int c, int pair[2])
{
    // Folding has to come before the range test, which would otherwise reject the German letters
    // as bytes above 127.
    c = FoldLatin1(c);
    pair[0] = pair[1] = -1;
    if (c < 0 || c > 127) return -1;
    const char* p = kCode39Ext[c];
    // Example: 'a' is "+A" in the table and gives the pair 42, 10.
    pair[0] = _AsciiToCode39(static_cast<unsigned char>(p[0]));
    if (p[1]) pair[1] = _AsciiToCode39(static_cast<unsigned char>(p[1]));
    return pair[0];
}

int _AsciiToCode93(int c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // Both byte ranges that Mod47Char can return are read back here, so a C character that is a
    // shift can be fed into the sum for K.
    if (c >= 17 && c <= 20) return 43 + (c - 17);
    if (c >= 200 && c <= 203) return 43 + (c - 200);
    switch (c) {
    case '-': return 36;
    case '.': return 37;
    case ' ': return 38;
    case '$': return 39;
    case '/': return 40;
    case '+': return 41;
    case '%': return 42;
    default: return -1;
    }
}

int _AsciiToCode93Ext(int c, int pair[2])
{
    pair[0] = pair[1] = -1;
    // Tested before the range check below, which would turn these bytes away as having no pair.
    if (c >= 200 && c <= 203) {
        pair[0] = 43 + (c - 200);
        return pair[0];
    }
    c = FoldLatin1(c);
    if (c < 0 || c > 127) return c;
    // Code 93 has '$', '%', '/' and '+' as characters of its own; the Full
    // ASCII pairs use the four shift characters in their place.
    if (c == '$' || c == '%' || c == '/' || c == '+') {
        // Taken before the table lookup, since the table would give "/D" for '$' and so two symbol
        // characters instead of the single value 39.
        pair[0] = _AsciiToCode93(c);
        return pair[0];
    }
    const char* p = kCode39Ext[c];
    if (!p[1]) {
        pair[0] = _AsciiToCode93(static_cast<unsigned char>(p[0]));
        return pair[0];
    }
    // The first character of a pair stands for a shift, so it gets 43-46 and not the 39-42 of the
    // plain character: 'a', "+A" in the table, becomes 46, 10.
    switch (p[0]) {
    case '$': pair[0] = 43; break;
    case '%': pair[0] = 44; break;
    case '/': pair[0] = 45; break;
    default: pair[0] = 46; break;  // '+'
    }
    pair[1] = _AsciiToCode93(static_cast<unsigned char>(p[1]));
    return pair[0];
}

int _CDMod10(const char* data, int k)
{
    int sum = 0;
    // 4 - w switches the weight between 3 and 1. "1234567" sums to 21+6+15+4+9+2+3 = 60 and gives
    // '0'. Starting at the right keeps weight 3 next to the check digit for every length.
    for (int i = k - 1, w = 3; i >= 0; --i, w = 4 - w) sum += w * Digit(data, i);
    return Mod10Char(sum);
}

int _CDEAN(const char* data, int k) { return _CDMod10(data, k); }

int _CDUPCE(const char* data, int k)
{
    char p[7];
    for (int i = 0; i < 7; ++i) p[i] = i < k ? data[i] : '0';
    // The layout for a seventh digit of 5 to 9, which becomes the last digit after four zeros:
    // "0123456" expands to 01234500006, whose check digit is '5'. The cases below replace the
    // whole array, as the seventh digit decides where the zeros go.
    char a[11] = {p[0], p[1], p[2], p[3], p[4], p[5], '0', '0', '0', '0', p[6]};
    switch (p[6]) {
    case '0':
    case '1':
    case '2': {
        // The seventh digit moves to fourth place: "0123450" expands to 01200000345.
        const char e[11] = {p[0], p[1], p[2], p[6], '0', '0', '0', '0', p[3], p[4], p[5]};
        for (int i = 0; i < 11; ++i) a[i] = e[i];
        break;
    }
    case '3': {
        const char e[11] = {p[0], p[1], p[2], p[3], '0', '0', '0', '0', '0', p[4], p[5]};
        for (int i = 0; i < 11; ++i) a[i] = e[i];
        break;
    }
    case '4': {
        const char e[11] = {p[0], p[1], p[2], p[3], p[4], '0', '0', '0', '0', '0', p[5]};
        for (int i = 0; i < 11; ++i) a[i] = e[i];
        break;
    }
    default: break;
    }
    return _CDMod10(a, 11);
}

int _CDMod10Std(const char* data, int k)
{
    int sum = 0;
    for (int i = 0; i < k; ++i) sum += Digit(data, i);
    return Mod10Char(sum);
}

int _CDPostNet(const char* data, int k) { return _CDMod10Std(data, k); }

int _CDMod10ItlPost25(const char* data, int k)
{
    int s0 = 0;
    int s1 = 0;
    // s0 collects the rightmost digit and every second one from there, s1 the digits between them.
    for (int i = k - 1, dist = 0; i >= 0; --i, ++dist) (dist % 2 ? s1 : s0) += Digit(data, i);
    int v = 11 * s1 + s0;
    int digits = 0;
    // The result is the digit sum of v itself, not its complement to ten. "1234" has s0 = 6 and s1
    // = 4, so v = 50 and the result is '5'. The sign is removed first because the loop would skip
    // a negative v.
    for (v = v < 0 ? -v : v; v > 0; v /= 10) digits += v % 10;
    return '0' + digits % 10;
}

int _CDDeutschePost(const char* data, int k)
{
    int sum = 0;
    // Weights 4, 9, 4 ... run from the left, unlike _CDMod10: "123" gives 4+18+12 = 34 and so '6'.
    for (int i = 0; i < k; ++i) sum += (i % 2 ? 9 : 4) * Digit(data, i);
    return Mod10Char(sum);
}

int _CDMod11_Cd11(const char* data, int k, int kind) { return Code11Char(data, k, -1, kind); }

int _CDMod11(const char* data, int k, int maxWeight)
{
    int sum = 0;
    int weight = 2;
    for (int i = k - 1; i >= 0; --i) {
        const int c = static_cast<unsigned char>(data[i]);
        // A character that is no digit adds nothing but still uses up its weight, so separators
        // shift the weights of the digits to their left.
        if (c >= '0' && c <= '9') sum += weight * (c - '0');
        weight = weight >= maxWeight ? 2 : weight + 1;
    }
    const int r = sum % 11;
    if (r == 0) return '0';
    // Remainder 1 would need the check value 10, written as 'X'. Example with weights up to 7:
    // "123" gives 6+6+4 = 16, remainder 5, result '6'.
    if (r == 1) return 'X';
    return '0' + (11 - r);
}

int _CDMod11_PZN(const char* data, int k)
{
    int sum = 0;
    // Weights rise from 2 at the left and the remainder itself is the digit: "123456" gives
    // 2+6+12+20+30+42 = 112, remainder 2, result '2'.
    for (int i = 0; i < k; ++i) sum += (i + 2) * Digit(data, i);
    const int r = PosMod(sum, 11);
    return r == 10 ? '-' : '0' + r;
}

int _CDMSI(const char* data, int k) { return MsiChar(data, k, -1); }

int _CDMod43(const char* data, int k)
{
    int sum = 0;
    for (int i = 0; i < k; ++i) sum += Mod43Value(_AsciiToCode39(static_cast<unsigned char>(data[i])));
    return static_cast<unsigned char>(kMod43Chars[sum % 43]);
}

int _CDMod43Ext(const char* data, int k)
{
    int sum = 0;
    for (int i = 0; i < k; ++i) {
        int pair[2];
        _AsciiToCode39Ext(static_cast<unsigned char>(data[i]), pair);
        // Both characters of a pair count, and an absent second one (-1) counts 0: 'a' is '+' and
        // 'A', 41 + 10 = 51, remainder 8, result '8'.
        for (int v : pair) sum += Mod43Value(v);
    }
    return static_cast<unsigned char>(kMod43Chars[sum % 43]);
}

int _CDMod47(const char* data, int k, int which, int c)
{
    const int cycle = which == 1 ? 20 : 15;
    int sum = 0;
    int weight = 1;
    auto add = [&](int v) {
        // A character without a value adds nothing yet takes a weight; _CDMod47Ext differs, where
        // such a byte takes none.
        if (v > 0) sum += weight * v;
        weight = weight == cycle ? 1 : weight + 1;
    };
    // For K the C character comes first, at weight 1. "AB" gives C = 11*1 + 10*2 = 31, 'V', then K
    // = 31*1 + 11*2 + 10*3 = 83, remainder 36, '-'.
    if (which != 1) add(_AsciiToCode93(c & 0xFF));
    for (int i = k - 1; i >= 0; --i) add(_AsciiToCode93(static_cast<unsigned char>(data[i])));
    return Mod47Char(sum, false);
}

int _CDMod47Ext(const char* data, int k, int which, int c)
{
    const int cycle = which == 1 ? 20 : 15;
    int sum = 0;
    int weight = 1;
    auto add = [&](int ch) {
        int v[2];
        // The second character of a pair stands nearer the right end.
        for (int j = Code93ExtValues(ch, v) - 1; j >= 0; --j) {
            // Weights count symbol characters, not data bytes: 'a' uses two, 10*1 + 46*2 = 102,
            // remainder 8, so C is '8'.
            sum += weight * v[j];
            weight = weight == cycle ? 1 : weight + 1;
        }
    };
    if (which != 1) add(c & 0xFF);
    for (int i = k - 1; i >= 0; --i) add(static_cast<unsigned char>(data[i]));
    return Mod47Char(sum, true);
}

int _CDMod16(const char* data, int k)
{
    static constexpr char kValues[] = "0123456789-$:/.+ABCD";
    int sum = 0;
    for (int i = 0; i < k; ++i) {
        const char c = data[i];
        // A to D count 16-19, and characters outside the table add nothing. "A123B" sums to
        // 16+1+2+3+17 = 39, remainder 7, result '9'.
        for (int v = 0; c && kValues[v]; ++v)
            if (kValues[v] == c) {
                sum += v;
                break;
            }
    }
    // The index stays in 0-15, so the result is never one of the letters A to D; the outer % 16
    // turns 16 into 0.
    return static_cast<unsigned char>(kValues[(16 - sum % 16) % 16]);
}

int _CDMod36(const char* data, int k)
{
    int p = 36;
    for (int i = 0; i < k; ++i) {
        const int v = _AsciiToCode39(static_cast<unsigned char>(data[i]));
        // Characters other than digits and capital letters are passed over without a step of the
        // recurrence.
        if (v < 0 || v > 35) continue;
        p += v;
        if (p > 36) p -= 36;
        p *= 2;
        // p is back in 1..36 after each round, which keeps the index below in 0..35.
        if (p > 36) p -= 37;
    }
    // Picks the value that makes p plus value leave 1 modulo 36. For "1": 36+1 = 37, reduced to 1,
    // doubled to 2, so the value is 35 and the result 'Z'.
    return static_cast<unsigned char>(kAlnum36[p == 1 ? 0 : 37 - p]);
}

int _CDRM4SCC(const char* data, int k)
{
    int top = 0;
    int bottom = 0;
    for (int i = 0; i < k; ++i) {
        const int c = static_cast<unsigned char>(data[i]);
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'A' && c <= 'Z')
            v = c - 'A' + 10;
        else
            continue;
        // Each character has a row and a column in a table six wide, counted from 1 with the sixth
        // as 0.
        top += (v / 6 + 1) % 6;
        bottom += (v + 1) % 6;
    }
    // Undoes that count, a sum of 0 meaning the sixth row or column. "A1" gives top 2+1 = 3 and
    // bottom 5+2 = 7, so row 2, column 0, value 12, 'C'.
    return static_cast<unsigned char>(kAlnum36[6 * PosMod(top - 1, 6) + PosMod(bottom - 1, 6)]);
}

void _CDPlessey(const char* data, int k, int out[2])
{
    // Generator x^8 + x^7 + x^6 + x^5 + x^3 + 1.
    constexpr unsigned kPoly = 0x1E9;
    unsigned rem = 0;
    auto shiftIn = [&](unsigned bit) {
        // The generator has bit 8 set, so the XOR clears the bit just shifted out and rem stays
        // within eight bits.
        rem = (rem << 1) | bit;
        if (rem & 0x100) rem ^= kPoly;
    };
    for (int i = 0; i < k; ++i) {
        const int c = static_cast<unsigned char>(data[i]);
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else {
            // Any character that is not 0-9 or A-F, lower case included, yields two zero bytes,
            // not the character '0'.
            out[0] = out[1] = 0;
            return;
        }
        for (int b = 0; b < 4; ++b) shiftIn((v >> b) & 1);  // least significant bit first
    }
    // Eight zero bits push the whole data through the register; without them the last bits would
    // not be divided.
    for (int b = 0; b < 8; ++b) shiftIn(0);
    auto r = [&](int i) { return static_cast<int>((rem >> i) & 1); };
    // Bit 7 of the remainder comes first, and each check character has its lowest bit first, like
    // the data. For "1" the remainder is 0xEC, giving '7' and '3'.
    out[0] = kHex[8 * r(4) + 4 * r(5) + 2 * r(6) + r(7)];
    out[1] = kHex[8 * r(0) + 4 * r(1) + 2 * r(2) + r(3)];
}

BCRESULT _BCCalcCD(tag_BarCode* bc, int method, const char* data, int len)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (len > kMaxCDData) return BCE_INPUT_TOO_LONG;
    if (len < 0 || (!data && len > 0)) return BCE_INVALID_PARAMETER;
    if (!data) data = "";
    // The refusals above leave the previous result in the record; any failure from here on has
    // already cleared it.
    bc->nCheckDigits = 0;
    for (int& d : bc->arrnCheckDigits) d = 0;

    const int type = bc->eBCType;
    bool verify = false;
    int n = len;
    const BCTypeDescriptor& desc = BCTypeOf(type);
    if (method == CDM_STANDARD) {
        if (type == BCT_NONE) {
            method = CDM_NONE;
        } else if (type > 0 && type < BCT_COUNT) {
            const tag_BCInfo* info = BCGetBCInfoByType(type);
            method = info->eCDMethod;
            // Only data of the full length counts as already holding its check digit; any other
            // length takes the calculating path. An explicitly chosen method never verifies.
            if ((desc.flags & BCF_CD_VERIFIED) && len > 0 && len == info->nMaxLen) {
                verify = true;
                // The position must lie within the data, as data[n] is read below.
                n = desc.checkDigitPos ? desc.checkDigitPos(data, len - 1) : len - 1;
            }
        } else {
            return BCE_INVALID_PARAMETER;
        }
    }
    // Under verification the plain methods cover only the digits before the
    // check digit; the others are limited by their own length anyway.
    const int cover = verify ? n : len;

    switch (method) {
    case CDM_NONE: break;
    case CDM_MOD10: AddCD(bc, _CDMod10(data, cover)); break;
    case CDM_MOD43: AddCD(bc, (desc.flags & BCF_CD_MOD43_FULLASCII) ? _CDMod43Ext(data, len) : _CDMod43(data, len)); break;
    case CDM_MOD47:
        // The Code 93 encoders add C and K themselves.
        if (!(desc.flags & BCF_CD_OWN_MOD47)) {
            // C has to be known first because K covers it too; the order of the two AddCD calls is
            // the order in which the digits are read out.
            const int c = _CDMod47(data, len, 1, 0);
            AddCD(bc, c);
            AddCD(bc, _CDMod47(data, len, 2, c));
        }
        break;
    case CDM_DP_LEITCODE:
    case CDM_DP_IDENTCODE: AddCD(bc, _CDDeutschePost(data, len)); break;
    case CDM_CODE11_C: AddCD(bc, _CDMod11_Cd11(data, len, 1)); break;
    case CDM_CODE11_CK: {
        const int c = Code11Char(data, len, -1, 1);
        AddCD(bc, c);
        AddCD(bc, Code11Char(data, len, c, 2));
        break;
    }
    case CDM_POSTNET: AddCD(bc, _CDPostNet(data, cover)); break;
    case CDM_MSI_MOD10: AddCD(bc, _CDMSI(data, len)); break;
    case CDM_MSI_MOD10_MOD10: {
        // The second digit is calculated over the data plus the first: "1234" gives '4', then '8'.
        const int first = MsiChar(data, len, -1);
        AddCD(bc, first);
        AddCD(bc, MsiChar(data, len, first));
        break;
    }
    case CDM_PLESSEY_CRC: {
        int crc[2];
        _CDPlessey(data, len, crc);
        AddCD(bc, crc[0]);
        AddCD(bc, crc[1]);
        break;
    }
    // The cap leaves out a check digit that is already there: "1234567" and "12345670" both give
    // '0'. The other fixed-length cases below work the same way.
    case CDM_EAN8: AddCD(bc, _CDEAN(data, Min(len, 7))); break;
    case CDM_EAN13: AddCD(bc, _CDEAN(data, Min(len, 12))); break;
    case CDM_UPCA: AddCD(bc, _CDMod10(data, Min(len, 11))); break;
    case CDM_UPCE: AddCD(bc, _CDUPCE(data, Min(len, 7))); break;
    case CDM_GS1_128:
        // No digit is stored for this method or for CDM_CODE128; the call only confirms that the
        // type accepts the method.
        if (!(desc.flags & BCF_CD_GS1_128)) return BCE_INVALID_PARAMETER;
        break;
    case CDM_CODE128:
        if (!(desc.flags & BCF_CD_CODE128)) return BCE_INVALID_PARAMETER;
        break;
    case CDM_RM4SCC: AddCD(bc, _CDRM4SCC(data, len)); break;
    case CDM_PZN: AddCD(bc, _CDMod11_PZN(data, Min(len, 6))); break;
    case CDM_MOD11_W7: AddCD(bc, _CDMod11(data, len, 7)); break;
    case CDM_EAN14: AddCD(bc, _CDEAN(data, Min(len, 13))); break;
    case CDM_KOREAN_POSTAL: AddCD(bc, _CDMod10Std(data, Min(len, 6))); break;
    case CDM_PLANET: AddCD(bc, _CDMod10Std(data, cover)); break;
    case CDM_ITLPOST25: AddCD(bc, _CDMod10ItlPost25(data, Min(len, 11))); break;
    case CDM_MOD36: AddCD(bc, _CDMod36(data, len)); break;
    case CDM_MOD16: AddCD(bc, _CDMod16(data, len)); break;
    default:
        // CDM_STANDARD left over (a catalogue entry naming the standard
        // method itself) or no such method.
        return BCE_UNEXPECTED;
    }

    if (verify) {
        // -1 stands for no digit calculated and equals no byte, so verification then fails.
        const int computed = bc->nCheckDigits > 0 ? bc->arrnCheckDigits[0] : -1;
        // The digit served only for the comparison. The data already contains it, so the count
        // goes back to 0 whether or not it matches.
        bc->nCheckDigits = 0;
        // The cast keeps bytes above 127 from turning negative, as the stored digits are 0-255.
        if (static_cast<unsigned char>(data[n]) != computed) {
            bc->nInvalidDataPos = n;
            return BCE_WRONG_CHECK_DIGIT;
        }
    }
    return BCE_OK;
}
