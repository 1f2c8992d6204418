// Telepen (ASCII and numeric).
#include "linear/linear.h"
#include "linear/linpriv.h"

using namespace zvlin;

namespace {

// '_' is 95, so its bits are 11111010 and the start comes out as five narrow pairs and then a wide
// one, AaAaAaAaAaBb. 'z' gives 01011111 and BbAaAaAaAaAa, the wide pair first, so the two ends of
// the symbol differ.
const unsigned kStartChar = '_';
const unsigned kStopChar = 'z';

// The library's pattern append works on int offsets; the Telepen pieces
// carry long ones.
BCRESULT CatLong(tag_BarCode* bc, const char* text, long* offset)
{
    // The range test also makes the cast below exact, since an offset within nPatternSize fits an
    // int.
    if (!offset || *offset < 0 || *offset > bc->nPatternSize) return BCE_INVALID_PARAMETER;
    int off = static_cast<int>(*offset);
    const BCRESULT hr = Cat(bc, text, &off);
    *offset = off;
    return hr;
}

// Writes start, data, check codeword and stop, and ends at the first error. The check codeword is
// 127 minus the data sum modulo 127; start and stop stay out of the sum. For the codewords 65 and
// 66 the sum is 131 % 127 = 4 and the check codeword 123. bc must not be null here; both create
// functions test it first.
BCRESULT Encode(tag_BarCode* bc, const unsigned* codewords, int n)
{
    if (!bc->pPattern || bc->nPatternSize <= 0) return BCE_INVALID_PARAMETER;
    bc->pPattern[0] = 0;
    long off = 0;
    BCRESULT hr = _Telepen_AppendStartPattern(bc, &off);
    unsigned sum = 0;
    for (int i = 0; hr == BCE_OK && i < n; ++i) {
        sum = (sum + codewords[i]) % 127;
        hr = _Telepen_CodewordToPattern(bc, codewords[i], &off);
    }
    if (hr == BCE_OK) hr = _Telepen_CodewordToPattern(bc, 127 - sum, &off);
    if (hr == BCE_OK) hr = _Telepen_AppendStopPattern(bc, &off);
    return hr;
}

}  // namespace

// Puts the least significant bit first and the parity bit last, so dst needs 9 bytes. 65 is binary
// 1000001 with two ones and gives 10000010. Bits of value above the seventh are dropped.
void _Telepen_GenBitString(char* dst, unsigned value)
{
    int ones = 0;
    for (int k = 0; k < 7; ++k) {
        const bool one = (value >> k) & 1;
        ones += one;
        dst[k] = one ? '1' : '0';
    }
    dst[7] = (ones % 2) ? '1' : '0';  // even parity
    dst[8] = 0;
}

// Cuts the bits into groups and writes a bar and a space for each: 1 is Aa, 00 is Ba, 010 is Bb. A
// 01 opens a run of ones that a 10 closes, both written as Ab, so 01101111 gives AbAbAaAaAaAa.
// With a wide element of three narrow ones, each bit takes two narrow widths. Even parity leaves
// an even number of zeros in the eight bits, so an opening 01 finds its 10 within the same
// character.
BCRESULT _Telepen_BitsToPattern(tag_BarCode* bc, const char* bits, long* offset)
{
    if (!bc || !bits) return BCE_INVALID_PARAMETER;
    bool second = false;
    size_t i = 0;
    const size_t n = strlen(bits);
    BCRESULT hr = BCE_OK;
    while (hr == BCE_OK && i < n) {
        const char* rest = bits + i;
        if (!second) {
            // 010 has to be tried before 01; otherwise it would open a run, and the zero that
            // follows would end in BCE_UNEXPECTED.
            if (strncmp(rest, "010", 3) == 0) {
                hr = CatLong(bc, "Bb", offset);
                i += 3;
            } else if (strncmp(rest, "00", 2) == 0) {
                hr = CatLong(bc, "Ba", offset);
                i += 2;
            } else if (strncmp(rest, "01", 2) == 0) {
                hr = CatLong(bc, "Ab", offset);
                i += 2;
                second = true;
            } else if (rest[0] == '1') {
                hr = CatLong(bc, "Aa", offset);
                i += 1;
            } else {
                return BCE_UNEXPECTED;
            }
        } else {
            if (strncmp(rest, "10", 2) == 0) {
                hr = CatLong(bc, "Ab", offset);
                i += 2;
                second = false;
            } else if (rest[0] == '1') {
                hr = CatLong(bc, "Aa", offset);
                i += 1;
            } else {
                return BCE_UNEXPECTED;
            }
        }
    }
    return hr;
}

BCRESULT _Telepen_CodewordToPattern(tag_BarCode* bc, unsigned value, long* offset)
{
    char bits[9];
    _Telepen_GenBitString(bits, value);
    return _Telepen_BitsToPattern(bc, bits, offset);
}

BCRESULT _Telepen_AppendStartPattern(tag_BarCode* bc, long* offset)
{
    return _Telepen_CodewordToPattern(bc, kStartChar, offset);
}

BCRESULT _Telepen_AppendStopPattern(tag_BarCode* bc, long* offset)
{
    return _Telepen_CodewordToPattern(bc, kStopChar, offset);
}

// A control value up to 15 counts as two places, which keeps the count even between codewords. It
// is accepted between pairs, an X inside one: 1X passes, X1 is refused at its first element. Empty
// data passes.
BCRESULT _CheckTelepen(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    // count: the number of digit places so far; pairs must not be split.
    int count = 0;
    BCRESULT hr = BCE_OK;
    for (int i = 0; i < bc->nIntDataLen; ++i) {
        const int c = El(bc, i);
        const bool pairOpen = (count % 2) != 0;
        if (IsDigit(c)) {
            ++count;
        } else if ((c == 'X' || c == 'x') && pairOpen) {
            ++count;  // the 'X' completes a digit
        } else if (c <= 15 && !pairOpen) {
            count += 2;  // a control codeword of its own
        } else {
            hr = Refuse(bc, i);
            break;
        }
    }
    if (count % 2) return BCE_WRONG_LENGTH;
    return hr;
}

// Maps the data to codeword ranges that do not overlap: 0 to 15 for a control value, 17 to 26 for
// a digit with X, 27 to 126 for a digit pair. 4X gives 21, 42 gives 69 and 99 gives 126.
BCRESULT _CreateTelepen(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    // Emptied before the check, so that refused data does not leave an earlier pattern behind.
    if (bc->pPattern && bc->nPatternSize > 0) bc->pPattern[0] = 0;
    BCRESULT hr = _CheckTelepen(bc);
    if (hr != BCE_OK) return hr;
    const int len = bc->nIntDataLen;
    // An element yields at most one codeword, so len slots are enough; the extra one keeps the
    // size above zero for empty data.
    unsigned* cw = static_cast<unsigned*>(malloc(sizeof(unsigned) * (static_cast<size_t>(len) + 1)));
    if (!cw) return BCE_OUT_OF_MEMORY;
    int n = 0;
    for (int i = 0; i < len; ++i) {
        const int a = El(bc, i);
        if (a <= 15) {
            cw[n++] = static_cast<unsigned>(a);
            continue;
        }
        const int b = i + 1 < len ? El(bc, i + 1) : -1;
        if (IsDigit(a) && IsDigit(b)) {
            cw[n++] = static_cast<unsigned>(27 + 10 * (a - '0') + (b - '0'));
        } else if (IsDigit(a) && (b == 'X' || b == 'x')) {
            cw[n++] = static_cast<unsigned>(17 + (a - '0'));
        } else {
            free(cw);
            return BCE_UNEXPECTED;
        }
        // The codeword used two elements.
        ++i;
    }
    hr = Encode(bc, cw, n);
    free(cw);
    return hr;
}

// Takes each character code as its own codeword, without pairing digits: 42 becomes the two
// codewords 52 and 50 here, where _CreateTelepen makes one.
BCRESULT _CreateTelepenAlpha(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (bc->pPattern && bc->nPatternSize > 0) bc->pPattern[0] = 0;
    BCRESULT hr = _CheckASCII(bc);
    if (hr != BCE_OK) return hr;
    const int len = bc->nIntDataLen;
    unsigned* cw = static_cast<unsigned*>(malloc(sizeof(unsigned) * (static_cast<size_t>(len) + 1)));
    if (!cw) return BCE_OUT_OF_MEMORY;
    for (int i = 0; i < len; ++i) cw[i] = static_cast<unsigned>(El(bc, i));
    hr = Encode(bc, cw, len);
    free(cw);
    return hr;
}

// A const object at namespace scope has internal linkage by default; extern makes the descriptor
// visible to other sources.
extern const BCTypeDescriptor g_TelepenType = {
    .create = _CreateTelepenAlpha, .check = _CheckASCII, .ratio = &g_TwoWidthClasses};
extern const BCTypeDescriptor g_TelepenNumericType = {
    .create = _CreateTelepen, .check = _CheckTelepen, .ratio = &g_TwoWidthClasses, .flags = BCF_DIGIT_PAIRS};
