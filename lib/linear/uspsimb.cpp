// USPS Intelligent Mail barcode (USPS-B-3200): tracking and routing code to
// 65 four-state bars.
#include "linear/uspsimb.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "linear/linpriv.h"
#include "linear/postal.h"
#include "render/textformat.h"

namespace zvimb {

namespace {

// 13 bytes are 104 bits, enough for the 102 bits of the payload.
constexpr int kBytes = 13;
constexpr int kTrackingLen = 20;
constexpr int kRoutingMax = 11;

std::once_flag g_tablesOnce;
// There are 1287 ways to set 5 of 13 bits and 78 ways to set 2. Together that is 1365, the base of
// the middle codewords in Encode, so each codeword value has its own character.
int g_table5[1287];
int g_table2[78];

// Stops at the first character that is not a digit and stores its index; bad stays untouched on
// success.
bool AllDigits(const char* s, int n, int* bad)
{
    for (int i = 0; i < n; ++i)
        if (!zvlin::IsDigit(static_cast<unsigned char>(s[i]))) {
            *bad = i;
            return false;
        }
    return true;
}

}  // namespace

// Works from the last byte, the least significant, and carries upwards: {0x01, 0x80} times 10
// gives {0x0F, 0x00}, 384 to 3840. A carry out of the first byte is dropped and the result is
// still 1, so the caller must provide enough bytes.
int MultiplyBytesByShort(unsigned char* buf, int len, unsigned short factor)
{
    if (!buf || len < 1) return 0;
    unsigned carry = 0;
    for (int i = len - 1; i >= 0; --i) {
        const unsigned v = buf[i] * static_cast<unsigned>(factor) + carry;
        buf[i] = static_cast<unsigned char>(v & 0xFF);
        carry = v >> 8;
    }
    return 1;
}

// The whole value starts as the carry, so a value above 255 spreads over several bytes, and the
// loop ends as soon as nothing is left to carry. {0x00, 0xFF} plus 1 gives {0x01, 0x00}.
int AddShortToBytes(unsigned char* buf, int len, unsigned short value)
{
    if (!buf || len < 1) return 0;
    unsigned carry = value;
    for (int i = len - 1; i >= 0 && carry; --i) {
        const unsigned v = buf[i] + carry;
        buf[i] = static_cast<unsigned char>(v & 0xFF);
        carry = v >> 8;
    }
    return 1;
}

// Long division from the most significant byte, with the quotient left in buf. r stays below the
// divisor, so each partial quotient fits a byte. {0x01, 0x00} divided by 10 leaves 25 and the
// remainder 6. remainder may be null.
int DivideBytesByShort(unsigned char* buf, int len, unsigned short divisor, unsigned short* remainder)
{
    if (!buf || len < 1 || divisor == 0) return 0;
    unsigned r = 0;
    for (int i = 0; i < len; ++i) {
        const unsigned v = (r << 8) | buf[i];
        buf[i] = static_cast<unsigned char>(v / divisor);
        r = v % divisor;
    }
    if (remainder) *remainder = static_cast<unsigned short>(r);
    return 1;
}

// Multiplies by each base and adds its digit, starting from zero: the pairs (10, 4), (5, 2), (10,
// 7) give (4 * 5 + 2) * 10 + 7 = 227. The first base has no effect, because it multiplies zero.
int ConvertFromMultiBaseToBytes(const BaseDigit* pairs, int count, unsigned char* buf, int len)
{
    if (!pairs || !buf || len < 1 || count < 0) return 0;
    memset(buf, 0, static_cast<size_t>(len));
    for (int i = 0; i < count; ++i)
        if (!MultiplyBytesByShort(buf, len, pairs[i].base) || !AddShortToBytes(buf, len, pairs[i].digit)) return 0;
    return 1;
}

// The inverse: 227 with the bases 10, 5, 10 yields 7, then 2, then 4. Whatever exceeds the first
// pair remains in buf as a quotient, and Encode relies on that to get its first codeword. A base
// of 0 makes it fail with the division partly done.
int ConvertFromBytesToMultiBase(unsigned char* buf, int len, BaseDigit* pairs, int count)
{
    if (!pairs || !buf || len < 1 || count < 0) return 0;
    for (int i = count - 1; i >= 0; --i)
        if (!DivideBytesByShort(buf, len, pairs[i].base, &pairs[i].digit)) return 0;
    return 1;
}

unsigned short ReverseShort(unsigned short v)
{
    unsigned short r = 0;
    for (int i = 0; i < 16; ++i) {
        r = static_cast<unsigned short>((r << 1) | (v & 1));
        v = static_cast<unsigned short>(v >> 1);
    }
    return r;
}

// Walks the 13-bit values upwards and keeps those with n bits set. A value and its mirror image go
// side by side at the front, values equal to their mirror image fill the table from the back. For
// n = 2 the value 3 is the first hit, so the table begins with 3 and 6144, while 160 (bits 5 and
// 7) lands in the last entry.
void InitializeNof13Table(int* table, int n, int size)
{
    int front = 0, back = size - 1;
    for (int j = 0; j < 8192 && front <= back; ++j) {
        int bits = 0;
        for (int b = 0; b < 13; ++b) bits += (j >> b) & 1;
        if (bits != n) continue;
        // Reversing 16 bits puts the 13 used ones at the top; the shift by 3 brings them down
        // again.
        const int r = ReverseShort(static_cast<unsigned short>(j)) >> 3;
        if (r < j) continue;  // the pair is in already
        if (r == j) {
            table[back--] = j;
        } else {
            if (front + 1 > back) break;
            table[front++] = j;
            table[front++] = r;
        }
    }
}

// call_once lets several threads ask at the same time without seeing a half-built table. The
// caller gets a pointer to static storage and must not free it. For another n the outputs are left
// as they were.
int GetNof13Table(int n, const int** table, int* size)
{
    std::call_once(g_tablesOnce, [] {
        InitializeNof13Table(g_table5, 5, 1287);
        InitializeNof13Table(g_table2, 2, 78);
    });
    switch (n) {
    case 5: *table = g_table5; *size = 1287; return 1;
    case 2: *table = g_table2; *size = 78; return 1;
    default: return 0;
    }
}

// Shifts the data through an 11-bit register, top bit first. feed compares bit 10 of data and
// register, so the shifts by 5 and by 3 bring the first bit of a 6-bit or 8-bit group to that
// position. The mask removes bit 11, which the shift and the generator can set.
unsigned GenerateCRC11FrameCheckSequence(const unsigned char* bytes13)
{
    constexpr unsigned kGenerator = 0x0F35;
    unsigned fcs = 0x07FF;
    auto feed = [&](unsigned data, int bits) {
        for (int b = 0; b < bits; ++b) {
            fcs = ((fcs ^ data) & 0x400) ? (fcs << 1) ^ kGenerator : fcs << 1;
            fcs &= 0x7FF;
            data <<= 1;
        }
    };
    feed(static_cast<unsigned>(bytes13[0]) << 5, 6);  // the two top bits are not part of the number
    for (int i = 1; i < kBytes; ++i) feed(static_cast<unsigned>(bytes13[i]) << 3, 8);
    return fcs;
}

// 25 elements split into 20 and 5; fewer than 20 all go to tracking and leave routing empty. A
// null data pointer gives two empty strings.
void InitTrackRouteStrings(const tag_BarCode* bc, std::string* tracking, std::string* routing)
{
    const char* d = static_cast<const char*>(bc->pIntData);
    const int n = d ? bc->nIntDataLen : 0;
    const int t = n < kTrackingLen ? n : kTrackingLen;
    tracking->assign(d ? d : "", static_cast<size_t>(t));
    routing->assign(n > t ? d + t : "", static_cast<size_t>(n - t));
}

// A strict check wants 20 tracking digits, a second digit from 0 to 4 and a routing length that
// Encode knows. A lenient one lets the code be incomplete but still refuses wrong characters and
// too many digits. The position counts over both strings, so routing[2] after a full tracking code
// is 22; for a length error it stays -1.
BCRESULT Check(const char* tracking, const char* routing, int* invalidPos, int lenient)
{
    int dummy = -1;
    int* pos = invalidPos ? invalidPos : &dummy;
    *pos = -1;
    if (!tracking || !routing) return BCE_INVALID_PARAMETER;
    const int t = static_cast<int>(strnlen(tracking, kTrackingLen));
    if (!lenient) {
        if (t != kTrackingLen) return BCE_WRONG_LENGTH;
        // The second digit of the barcode identifier.
        if (tracking[1] < '0' || tracking[1] > '4') {
            *pos = 1;
            return BCE_WRONG_CHARACTER;
        }
    }
    int bad = 0;
    if (!AllDigits(tracking, t, &bad)) {
        *pos = bad;
        return BCE_WRONG_CHARACTER;
    }
    const int r = static_cast<int>(strlen(routing));
    const int rn = r < kRoutingMax ? r : kRoutingMax;
    if (!AllDigits(routing, rn, &bad)) {
        *pos = t + bad;
        return BCE_WRONG_CHARACTER;
    }
    // Digits beyond the longest routing code would not be encoded.
    if (r > kRoutingMax) return BCE_WRONG_LENGTH;
    if (!lenient && r != 0 && r != 5 && r != 9 && r != 11) return BCE_WRONG_LENGTH;
    return BCE_OK;
}

// Packs both codes into one number, takes the CRC, splits the number into ten codewords and turns
// these into 13-bit characters, whose bits decide the ascenders and descenders. It tests lengths
// but not characters, so Check has to run first.
BCRESULT Encode(const char* tracking, const char* routing, char* out)
{
    if (!tracking || !routing || !out) return BCE_INVALID_PARAMETER;
    out[0] = 0;
    if (strlen(tracking) != kTrackingLen) return BCE_WRONG_LENGTH;
    const size_t r = strlen(routing);
    unsigned long long offset;
    // The offsets keep routing codes of different length apart: no code is 0, 00000 to 99999
    // become 1 to 100000, nine digits start at 100001 and eleven at 100001 + 1000000000. Thus
    // leading zeros are not lost.
    switch (r) {
    case 0: offset = 0; break;
    case 5: offset = 1; break;
    case 9: offset = 100001ULL; break;
    case 11: offset = 1000100001ULL; break;
    default: return BCE_WRONG_LENGTH;
    }
    unsigned long long routingValue = 0;
    for (size_t i = 0; i < r; ++i) routingValue = routingValue * 10 + static_cast<unsigned>(routing[i] - '0');
    if (r) routingValue += offset;

    unsigned char value[kBytes] = {};
    for (int i = kBytes - 1; i >= 0; --i, routingValue >>= 8) value[i] = static_cast<unsigned char>(routingValue);
    // The second tracking digit is packed with base 5, which is why Check limits it to 0 to 4; the
    // other digits use base 10.
    bool ok = MultiplyBytesByShort(value, kBytes, 10) && AddShortToBytes(value, kBytes, static_cast<unsigned short>(tracking[0] - '0')) &&
              MultiplyBytesByShort(value, kBytes, 5) && AddShortToBytes(value, kBytes, static_cast<unsigned short>(tracking[1] - '0'));
    for (int i = 2; ok && i < kTrackingLen; ++i)
        ok = MultiplyBytesByShort(value, kBytes, 10) &&
             AddShortToBytes(value, kBytes, static_cast<unsigned short>(tracking[i] - '0'));
    if (!ok) return BCE_UNEXPECTED;

    // Has to come before the conversion, which uses up value.
    const unsigned fcs = GenerateCRC11FrameCheckSequence(value);

    BaseDigit cw[10];
    cw[0].base = 659;  // A takes what the division leaves
    for (int i = 1; i < 9; ++i) cw[i].base = 1365;
    cw[9].base = 636;
    if (!ConvertFromBytesToMultiBase(value, kBytes, cw + 1, 9)) return BCE_UNEXPECTED;
    unsigned short a = 0;
    if (!DivideBytesByShort(value, kBytes, 659, &a)) return BCE_UNEXPECTED;
    for (unsigned char b : value)
        if (b) return BCE_UNEXPECTED;  // more than A can hold
    cw[0].digit = a;
    if (cw[9].digit >= 636) return BCE_UNEXPECTED;
    // Doubling makes the last codeword even; its largest value, 2 * 635 = 1270, still lies within
    // the tables.
    cw[9].digit = static_cast<unsigned short>(cw[9].digit * 2);
    // The CRC has 11 bits but there are ten characters. The top bit goes into the first codeword
    // instead, which then lies in 659 to 1317 rather than 0 to 658.
    if (fcs & 0x400) cw[0].digit = static_cast<unsigned short>(cw[0].digit + 659);

    const int *t5 = nullptr, *t2 = nullptr;
    int n5 = 0, n2 = 0;
    if (!GetNof13Table(5, &t5, &n5) || !GetNof13Table(2, &t2, &n2)) return BCE_UNEXPECTED;
    int chars[10];
    // Values below 1287 select a 5-of-13 character, the rest a 2-of-13 one: 1300 is t2[13]. A set
    // CRC bit inverts all 13 bits, giving 8 or 11 ones, so an inverted character cannot be
    // mistaken for a plain one.
    for (int i = 0; i < 10; ++i) {
        const int c = cw[i].digit;
        if (c < n5)
            chars[i] = t5[c];
        else if (c < n5 + n2)
            chars[i] = t2[c - n5];
        else
            return BCE_UNEXPECTED;
        if (fcs & (1u << i)) chars[i] ^= 0x1FFF;
    }
    for (int i = 0; i < 65; ++i) {
        // Each bar draws two bits from the characters: both set is 0, ascender alone 1, descender
        // alone 2, neither 3.
        const bool up = (chars[BarTopCharacterIndexArray[i]] >> BarTopCharacterShiftArray[i]) & 1;
        const bool down = (chars[BarBottomCharacterIndexArray[i]] >> BarBottomCharacterShiftArray[i]) & 1;
        out[i] = up ? (down ? '0' : '1') : (down ? '2' : '3');
    }
    out[65] = 0;
    return BCE_OK;
}

}  // namespace zvimb

// Stores the position even on success, so that -1 replaces one left by an earlier check.
BCRESULT _CheckUSPSOneCode4CB(tag_BarCode* bc, int lenient)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    std::string tracking, routing;
    zvimb::InitTrackRouteStrings(bc, &tracking, &routing);
    int pos = -1;
    const BCRESULT hr = zvimb::Check(tracking.c_str(), routing.c_str(), &pos, lenient);
    bc->nInvalidDataPos = pos;
    return hr;
}

// Uses the strict check (lenient 0), since Encode can handle complete codes only.
BCRESULT _CreateUSPSOneCode4CB(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    int off = 0;
    BCRESULT hr = zvlin::BeginPattern(bc, &off);
    if (hr == BCE_OK) hr = _CheckUSPSOneCode4CB(bc, 0);
    if (hr != BCE_OK) return hr;
    std::string tracking, routing;
    zvimb::InitTrackRouteStrings(bc, &tracking, &routing);
    char bars[66];
    hr = zvimb::Encode(tracking.c_str(), routing.c_str(), bars);
    if (hr == BCE_OK) hr = zvlin::Cat(bc, bars, 65, &off);
    return hr;
}

extern const BCTypeDescriptor g_OneCodeType = {
    .create = _CreateUSPSOneCode4CB,
    .check = LenientCheck<_CheckUSPSOneCode4CB>,
    .formatText = FormatOneCodeText,
    .ratio = &g_SingleModuleClasses,
    .heights = &g_FourStateHeights};
