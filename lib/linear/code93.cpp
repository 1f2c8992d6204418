// Code 93 (ANSI/AIM BC5) and its Full ASCII form.
#include "linear/linear.h"
#include "core/checkdigit.h"
#include "linear/linpriv.h"

using namespace zvlin;

namespace {

// ANSI/AIM BC5-1995 Table 2 in value order, 43..46 the shifts ($) (%) (/) (+).
const char* const kCode93[47] = {
    "AcAaAb", // 0 0
    "AaAbAc", // 1 1
    "AaAcAb", // 2 2
    "AaAdAa", // 3 3
    "AbAaAc", // 4 4
    "AbAbAb", // 5 5
    "AbAcAa", // 6 6
    "AaAaAd", // 7 7
    "AcAbAa", // 8 8
    "AdAaAa", // 9 9
    "BaAaAc", // 10 A
    "BaAbAb", // 11 B
    "BaAcAa", // 12 C
    "BbAaAb", // 13 D
    "BbAbAa", // 14 E
    "BcAaAa", // 15 F
    "AaBaAc", // 16 G
    "AaBbAb", // 17 H
    "AaBcAa", // 18 I
    "AbBaAb", // 19 J
    "AcBaAa", // 20 K
    "AaAaBc", // 21 L
    "AaAbBb", // 22 M
    "AaAcBa", // 23 N
    "AbAaBb", // 24 O
    "AcAaBa", // 25 P
    "BaBaAb", // 26 Q
    "BaBbAa", // 27 R
    "BaAaBb", // 28 S
    "BaAbBa", // 29 T
    "BbAaBa", // 30 U
    "BbBaAa", // 31 V
    "AaBaBb", // 32 W
    "AaBbBa", // 33 X
    "AbBaBa", // 34 Y
    "AbCaAa", // 35 Z
    "AbAaCa", // 36 -
    "CaAaAb", // 37 .
    "CaAbAa", // 38 SP
    "CbAaAa", // 39 $
    "AaBaCa", // 40 /
    "AaCaBa", // 41 +
    "BaAaCa", // 42 %
    "AbAbBa", // 43 ($)
    "CaBaAa", // 44 (%)
    "CaAaBa", // 45 (/)
    "AbBbAa", // 46 (+)
};

// Nine modules: 1+1+1+1+4+1. It ends in a space, so the first data character can follow without a
// gap.
const char kStart[] = "AaAaDa";
// The start pattern plus one closing bar, without which the last space would have no edge.
const char kStop[] = "AaAaDaA";

// The full ASCII table of BC5: the Code 93 values of each character 0..127.
const signed char kCode93Ext[128][2] = {
    {44, 30}, {43, 10}, {43, 11}, {43, 12}, {43, 13}, {43, 14}, {43, 15}, {43, 16},  // 0-7
    {43, 17}, {43, 18}, {43, 19}, {43, 20}, {43, 21}, {43, 22}, {43, 23}, {43, 24},  // 8-15
    {43, 25}, {43, 26}, {43, 27}, {43, 28}, {43, 29}, {43, 30}, {43, 31}, {43, 32},  // 16-23
    {43, 33}, {43, 34}, {43, 35}, {44, 10}, {44, 11}, {44, 12}, {44, 13}, {44, 14},  // 24-31
    {38, -1}, {45, 10}, {45, 11}, {45, 12}, {39, -1}, {42, -1}, {45, 15}, {45, 16},  // 32-39
    {45, 17}, {45, 18}, {45, 19}, {41, -1}, {45, 21}, {36, -1}, {37, -1}, {40, -1},  // 40-47
    {0, -1}, {1, -1}, {2, -1}, {3, -1}, {4, -1}, {5, -1}, {6, -1}, {7, -1},  // 48-55
    {8, -1}, {9, -1}, {45, 35}, {44, 15}, {44, 16}, {44, 17}, {44, 18}, {44, 19},  // 56-63
    {44, 31}, {10, -1}, {11, -1}, {12, -1}, {13, -1}, {14, -1}, {15, -1}, {16, -1},  // 64-71
    {17, -1}, {18, -1}, {19, -1}, {20, -1}, {21, -1}, {22, -1}, {23, -1}, {24, -1},  // 72-79
    {25, -1}, {26, -1}, {27, -1}, {28, -1}, {29, -1}, {30, -1}, {31, -1}, {32, -1},  // 80-87
    {33, -1}, {34, -1}, {35, -1}, {44, 20}, {44, 21}, {44, 22}, {44, 23}, {44, 24},  // 88-95
    {44, 32}, {46, 10}, {46, 11}, {46, 12}, {46, 13}, {46, 14}, {46, 15}, {46, 16},  // 96-103
    {46, 17}, {46, 18}, {46, 19}, {46, 20}, {46, 21}, {46, 22}, {46, 23}, {46, 24},  // 104-111
    {46, 25}, {46, 26}, {46, 27}, {46, 28}, {46, 29}, {46, 30}, {46, 31}, {46, 32},  // 112-119
    {46, 33}, {46, 34}, {46, 35}, {44, 25}, {44, 26}, {44, 27}, {44, 28}, {44, 29},  // 120-127
};

// Check characters C (weights 1..20) and K (weights 1..15, C included),
// over the symbol character values, from the right.
void CheckValues(const int* values, int n, int* c, int* k)
{
    long sumC = 0;
    long sumK = 0;
    // pos counts from the right, so the last value gets the lowest weight. For the values 10, 11
    // the C sum is 11*1 + 10*2 = 31, and the K sum is 11*2 + 10*3 = 52 before C is added.
    for (int i = n - 1, pos = 0; i >= 0; --i, ++pos) {
        sumC += static_cast<long>(values[i]) * (pos % 20 + 1);
        // The weights start at 2 because C will stand to the right of the data and takes weight 1.
        sumK += static_cast<long>(values[i]) * ((pos + 1) % 15 + 1);
    }
    *c = static_cast<int>(sumC % 47);
    // C must be reduced modulo 47 before it enters the K sum. In the example above c is 31, the K
    // sum becomes 52 + 31 = 83, and k is 83 % 47 = 36.
    sumK += *c;
    *k = static_cast<int>(sumK % 47);
}

// Writes start, data, C, K and stop, with nothing between them since the patterns end in a space.
// The values must be 0..46, as they index kCode93 untested. With n 0 both sums are 0, so C and K
// are both the character of value 0.
BCRESULT Emit(tag_BarCode* bc, const int* values, int n)
{
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    if (hr == BCE_OK) hr = Cat(bc, kStart, &off);
    for (int i = 0; hr == BCE_OK && i < n; ++i) hr = Cat(bc, kCode93[values[i]], &off);
    int c = 0;
    int k = 0;
    CheckValues(values, n, &c, &k);
    if (hr == BCE_OK) hr = Cat(bc, kCode93[c], &off);
    if (hr == BCE_OK) hr = Cat(bc, kCode93[k], &off);
    if (hr == BCE_OK) hr = Cat(bc, kStop, &off);
    return hr;
}

// The extra element keeps the request above zero bytes for n 0, where malloc may answer a null
// pointer that would look like a lack of memory. The caller frees the array.
int* NewValues(int n)
{
    return static_cast<int*>(malloc(sizeof(int) * (static_cast<size_t>(n) + 1)));
}

}  // namespace

int Code93Value(int c) { return _AsciiToCode93(c); }

// Answers nullptr outside 0..46, the four shift characters 43..46 included in the valid range.
const char* Code93Pattern(int value)
{
    return value >= 0 && value < 47 ? kCode93[value] : nullptr;
}

// One or two values for c after folding: '1' gives 1 and -1, 'a' gives 46 and 10. A negative
// return means that there is no encoding, and both entries are -1.
int Code93FullAsciiPair(int c, int pair[2])
{
    c = FoldLatin1(c);
    pair[0] = pair[1] = -1;
    // Codes 200..203 name the shift characters themselves, so 202 gives value 45 alone. This must
    // come before the range test, which would refuse them.
    if (c >= 200 && c <= 203) {
        pair[0] = 43 + (c - 200);
        return pair[0];
    }
    if (c < 0 || c > 127) return -1;
    pair[0] = kCode93Ext[c][0];
    pair[1] = kCode93Ext[c][1];
    return pair[0];
}

BCRESULT _CheckCode93(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    for (int i = 0; i < bc->nIntDataLen; ++i)
        if (Code93Value(El(bc, i)) < 0) return Refuse(bc, i);
    return BCE_OK;
}

// Asks the same lookup that _CreateCode93Ext uses, so data that passes here has a valid first
// value for every character there.
BCRESULT _CheckCode93Ext(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    for (int i = 0; i < bc->nIntDataLen; ++i) {
        int pair[2];
        if (Code93FullAsciiPair(El(bc, i), pair) < 0) return Refuse(bc, i);
    }
    return BCE_OK;
}

BCRESULT _CreateCode93(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (!bc->pPattern || bc->nPatternSize <= 0) return BCE_INVALID_PARAMETER;
    // Empties the pattern before the check, so that refused data leaves no earlier symbol in the
    // buffer.
    bc->pPattern[0] = 0;
    BCRESULT hr = _CheckCode93(bc);
    if (hr != BCE_OK) return hr;
    const int n = bc->nIntDataLen;
    int* values = NewValues(n);
    if (!values) return BCE_OUT_OF_MEMORY;
    for (int i = 0; i < n; ++i) values[i] = Code93Value(El(bc, i));
    hr = Emit(bc, values, n);
    // Emit's result is kept in hr so that the array is released after success and failure alike.
    free(values);
    return hr;
}

BCRESULT _CreateCode93Ext(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (!bc->pPattern || bc->nPatternSize <= 0) return BCE_INVALID_PARAMETER;
    bc->pPattern[0] = 0;
    BCRESULT hr = _CheckCode93Ext(bc);
    if (hr != BCE_OK) return hr;
    const int len = bc->nIntDataLen;
    // A character yields at most two values, so twice the length is enough. "a1" fills three of
    // four places with 46, 10, 1.
    int* values = NewValues(2 * len);
    if (!values) return BCE_OUT_OF_MEMORY;
    int n = 0;
    for (int i = 0; i < len; ++i) {
        int pair[2];
        Code93FullAsciiPair(El(bc, i), pair);
        values[n++] = pair[0];
        if (pair[1] >= 0) values[n++] = pair[1];
    }
    // n counts symbol values here, not input characters; the check characters have to cover the
    // shifts too.
    hr = Emit(bc, values, n);
    free(values);
    return hr;
}

namespace {

constexpr int kCode93Checks[5] = {0, 1, 4, -1, -1};

constexpr BCTypeDescriptor kCode93Desc = {.create = _CreateCode93,
                                      .check = _CheckCode93,
                                      .ratio = &g_FourModuleClasses,
                                      .flags = BCF_CD_OWN_MOD47,
                                      .checkDigitMethods = kCode93Checks};

}  // namespace

extern const BCTypeDescriptor g_Code93Type = kCode93Desc;
extern const BCTypeDescriptor g_Code93FullAsciiType = BCLike(kCode93Desc, [](BCTypeDescriptor& d) {
    d.create = _CreateCode93Ext;
    d.check = _CheckCode93Ext;
});
