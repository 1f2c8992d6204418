// EAN-13, EAN-8, UPC-A, UPC-E and the 2- and 5-digit add-ons (ISO/IEC 15420).
#include <algorithm>

#include "linear/linear.h"
#include "linear/linpriv.h"
#include "render/textformat.h"

#include "zorvanta.h"

using namespace zvlin;

namespace {

// ISO/IEC 15420 Table 1: number sets A (odd parity, left), B (even parity,
// left) and C (right), as width classes.
const char* const kSetA[10] = {"cBaA", "bBbA", "bAbB", "aDaA", "aAcB",
                               "aBcA", "aAaD", "aCaB", "aBaC", "cAaB"};
const char* const kSetB[10] = {"aAbC", "aBbB", "bBaB", "aAdA", "bCaA",
                               "aCbA", "dAaA", "bAcA", "cAbA", "bAaC"};
const char* const kSetC[10] = {"CbAa", "BbBa", "BaBb", "AdAa", "AaCb",
                               "AbCa", "AaAd", "AcAb", "AbAc", "CaAb"};

// EAN-13: sets of digits 2..7 by the leading digit.
const char* const kEan13Parity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                      "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
// UPC-E: sets of the six digits by number system 0/1 and check digit.
const char* const kUpceParity[2][10] = {
    {"BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA", "BAABBA", "BAAABB", "BABABA", "BABAAB",
     "BAABAB"},
    {"AAABBB", "AABABB", "AABBAB", "AABBBA", "ABAABB", "ABBAAB", "ABBBAA", "ABABAB", "ABABBA",
     "ABBABA"}};
const char* const kP2Parity[4] = {"AA", "AB", "BA", "BB"};
const char* const kP5Parity[10] = {"BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA",
                                   "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB"};

const char kGuardOn = '\xFE';
const char kGuardOff = '\xFF';
const char kAddonStart = '\xFD';

// Element count of each type, main digits (check digit included) plus
// add-on digits; the catalogue holds the same numbers.
int RequiredCount(int type)
{
    switch (type) {
    case BCT_EAN13: return 13;
    case BCT_EAN13_P2: return 15;
    case BCT_EAN13_P5: case BCT_ISBN: return 18;
    case BCT_EAN8: return 8;
    case BCT_EAN8_P2: return 10;
    case BCT_EAN8_P5: return 13;
    case BCT_UPCA_NOCC: case BCT_UPCA: return 12;
    case BCT_UPCA_P2: return 14;
    case BCT_UPCA_P5: return 17;
    case BCT_UPCE: return 8;
    case BCT_UPCE_P2: return 10;
    case BCT_UPCE_P5: return 13;
    default: return -1;
    }
}

// Add-on digits of a type: 0, 2 or 5.
int AddonDigits(int type)
{
    switch (type) {
    case BCT_EAN8_P2: case BCT_EAN13_P2: case BCT_UPCA_P2: case BCT_UPCE_P2: return 2;
    case BCT_EAN8_P5: case BCT_EAN13_P5: case BCT_ISBN: case BCT_UPCA_P5: case BCT_UPCE_P5: return 5;
    default: return 0;
    }
}

BCRESULT Digit(tag_BarCode* bc, int pos, char set, int* off)
{
    const int d = El(bc, pos) - '0';
    const char* p = set == 'A' ? kSetA[d] : set == 'B' ? kSetB[d] : kSetC[d];
    return Cat(bc, p, 4, off);
}

BCRESULT Quiet(tag_BarCode* bc, int n, int* off)
{
    static constexpr char c_light[] = "aaaaaaaaaaaa";
    constexpr int c_chunk = static_cast<int>(sizeof c_light) - 1;
    BCRESULT hr = BCE_OK;
    for (int left = n; hr == BCE_OK && left > 0; left -= c_chunk) hr = Cat(bc, c_light, std::min(left, c_chunk), off);
    return hr;
}

BCRESULT Guard(tag_BarCode* bc, const char* bars, int* off)
{
    BCRESULT hr = Cat(bc, &kGuardOn, 1, off);
    if (hr == BCE_OK) hr = Cat(bc, bars, off);
    if (hr == BCE_OK) hr = Cat(bc, &kGuardOff, 1, off);
    return hr;
}

BCRESULT Centre(tag_BarCode* bc, int* off)
{
    BCRESULT hr = Cat(bc, "a", 1, off);
    if (hr == BCE_OK) hr = Guard(bc, "AaA", off);
    if (hr == BCE_OK) hr = Cat(bc, "a", 1, off);
    return hr;
}

// The check of the create: the catalogue length, then the length this
// encoder reads, so that it never reads beyond the data.
BCRESULT CheckMain(tag_BarCode* bc)
{
    BCRESULT hr = _CheckLenNumeric(bc, 0);
    if (hr == BCE_OK && bc->nIntDataLen != RequiredCount(bc->eBCType)) hr = BCE_WRONG_LENGTH;
    return hr;
}

BCRESULT Addon(tag_BarCode* bc, int pos)
{
    switch (AddonDigits(bc->eBCType)) {
    case 2: return _CreateP2(bc, pos);
    case 5: return _CreateP5(bc, pos);
    default: return BCE_OK;
    }
}

int PatternEnd(const tag_BarCode* bc)
{
    const void* end = memchr(bc->pPattern, 0, static_cast<size_t>(bc->nPatternSize));
    return end ? static_cast<int>(static_cast<const char*>(end) - bc->pPattern) : bc->nPatternSize;
}

BCRESULT AddonDigitsOk(tag_BarCode* bc, int pos, int n)
{
    if (pos < 0 || pos + n > bc->nIntDataLen) return BCE_WRONG_LENGTH;
    for (int i = pos; i < pos + n; ++i)
        if (!IsDigit(El(bc, i))) return Refuse(bc, i);
    return BCE_OK;
}

}  // namespace

BCRESULT _CreateEAN13(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    if (hr == BCE_OK) hr = CheckMain(bc);
    if (hr == BCE_OK) hr = Quiet(bc, 11, &off);
    if (hr == BCE_OK) hr = Guard(bc, "AaA", &off);
    const char* parity = hr == BCE_OK ? kEan13Parity[El(bc, 0) - '0'] : "";
    for (int i = 1; hr == BCE_OK && i <= 6; ++i) hr = Digit(bc, i, parity[i - 1], &off);
    if (hr == BCE_OK) hr = Centre(bc, &off);
    for (int i = 7; hr == BCE_OK && i <= 12; ++i) hr = Digit(bc, i, 'C', &off);
    if (hr == BCE_OK) hr = Guard(bc, "AaA", &off);
    if (hr == BCE_OK) hr = Quiet(bc, 7, &off);
    if (hr == BCE_OK) hr = Addon(bc, 13);
    return hr;
}

BCRESULT _CreateEAN8(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    if (hr == BCE_OK) hr = CheckMain(bc);
    if (hr == BCE_OK) hr = Quiet(bc, 7, &off);
    if (hr == BCE_OK) hr = Guard(bc, "AaA", &off);
    for (int i = 0; hr == BCE_OK && i <= 3; ++i) hr = Digit(bc, i, 'A', &off);
    if (hr == BCE_OK) hr = Centre(bc, &off);
    for (int i = 4; hr == BCE_OK && i <= 7; ++i) hr = Digit(bc, i, 'C', &off);
    if (hr == BCE_OK) hr = Guard(bc, "AaA", &off);
    if (hr == BCE_OK) hr = Quiet(bc, 7, &off);
    if (hr == BCE_OK) hr = Addon(bc, 8);
    return hr;
}

BCRESULT _CreateUPCA(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    if (hr == BCE_OK) hr = CheckMain(bc);
    // The first and the last digit are drawn as long bars with the guards.
    if (hr == BCE_OK) hr = Quiet(bc, 9, &off);
    if (hr == BCE_OK) hr = Cat(bc, &kGuardOn, 1, &off);
    if (hr == BCE_OK) hr = Cat(bc, "AaA", &off);
    if (hr == BCE_OK) hr = Digit(bc, 0, 'A', &off);
    if (hr == BCE_OK) hr = Cat(bc, &kGuardOff, 1, &off);
    for (int i = 1; hr == BCE_OK && i <= 5; ++i) hr = Digit(bc, i, 'A', &off);
    if (hr == BCE_OK) hr = Centre(bc, &off);
    for (int i = 6; hr == BCE_OK && i <= 10; ++i) hr = Digit(bc, i, 'C', &off);
    if (hr == BCE_OK) hr = Cat(bc, &kGuardOn, 1, &off);
    if (hr == BCE_OK) hr = Digit(bc, 11, 'C', &off);
    if (hr == BCE_OK) hr = Cat(bc, "AaA", &off);
    if (hr == BCE_OK) hr = Cat(bc, &kGuardOff, 1, &off);
    if (hr == BCE_OK) hr = Quiet(bc, 9, &off);
    if (hr == BCE_OK) hr = Addon(bc, 12);
    return hr;
}

BCRESULT _CheckUPCE(tag_BarCode* bc, int lenient)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (!lenient) {
        // The catalogue fixes the count; a catalogue without one falls back
        // to the count of the type.
        int need = BCGetMaxLenOfData(bc->eBCType);
        if (need <= 0) need = RequiredCount(bc->eBCType);
        if (bc->nIntDataLen != need) return BCE_WRONG_LENGTH;
    }
    if (bc->nIntDataLen > 0 && El(bc, 0) != '0' && El(bc, 0) != '1') return Refuse(bc, 0);
    return _CheckNumeric(bc, 0);
}

BCRESULT _CreateUPCE(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    if (hr == BCE_OK) hr = _CheckUPCE(bc, 0);
    if (hr == BCE_OK && bc->nIntDataLen != RequiredCount(bc->eBCType)) hr = BCE_WRONG_LENGTH;
    if (hr == BCE_OK) hr = Quiet(bc, 9, &off);
    if (hr == BCE_OK) hr = Guard(bc, "AaA", &off);
    const char* parity = hr == BCE_OK ? kUpceParity[El(bc, 0) - '0'][El(bc, 7) - '0'] : "";
    for (int i = 1; hr == BCE_OK && i <= 6; ++i) hr = Digit(bc, i, parity[i - 1], &off);
    if (hr == BCE_OK) hr = Cat(bc, "a", 1, &off);
    if (hr == BCE_OK) hr = Guard(bc, "AaAaA", &off);
    if (hr == BCE_OK) hr = Quiet(bc, 9, &off);
    if (hr == BCE_OK) hr = Addon(bc, 8);
    return hr;
}

BCRESULT _CreateP2(tag_BarCode* bc, int pos)
{
    if (!bc || !bc->pPattern) return BCE_INVALID_PARAMETER;
    BCRESULT hr = AddonDigitsOk(bc, pos, 2);
    if (hr != BCE_OK) return hr;
    int value = 0;
    for (int i = pos; i < bc->nIntDataLen; ++i) value = (value * 10 + (El(bc, i) - '0')) % 100;
    const char* parity = kP2Parity[value % 4];
    int off = PatternEnd(bc);
    hr = Cat(bc, &kAddonStart, 1, &off);
    if (hr == BCE_OK) hr = Cat(bc, "AaB", &off);
    if (hr == BCE_OK) hr = Digit(bc, pos, parity[0], &off);
    if (hr == BCE_OK) hr = Cat(bc, "aA", &off);
    if (hr == BCE_OK) hr = Digit(bc, pos + 1, parity[1], &off);
    if (hr == BCE_OK) hr = Quiet(bc, 5, &off);
    return hr;
}

BCRESULT _CreateP5(tag_BarCode* bc, int pos)
{
    if (!bc || !bc->pPattern) return BCE_INVALID_PARAMETER;
    BCRESULT hr = AddonDigitsOk(bc, pos, 5);
    if (hr != BCE_OK) return hr;
    int d[5];
    for (int k = 0; k < 5; ++k) d[k] = El(bc, pos + k) - '0';
    const int check = (3 * (d[0] + d[2] + d[4]) + 9 * (d[1] + d[3])) % 10;
    const char* parity = kP5Parity[check];
    int off = PatternEnd(bc);
    hr = Cat(bc, &kAddonStart, 1, &off);
    if (hr == BCE_OK) hr = Cat(bc, "AaB", &off);
    if (hr == BCE_OK) hr = Digit(bc, pos, parity[0], &off);
    for (int k = 1; hr == BCE_OK && k < 5; ++k) {
        hr = Cat(bc, "aA", &off);
        if (hr == BCE_OK) hr = Digit(bc, pos + k, parity[k], &off);
    }
    if (hr == BCE_OK) hr = Quiet(bc, 5, &off);
    return hr;
}

namespace {

constexpr int kEAN8Checks[5] = {0, 1, 13, -1, -1};
constexpr int kEAN13Checks[5] = {0, 1, 14, -1, -1};
constexpr int kUPCAChecks[5] = {0, 1, 15, -1, -1};
constexpr int kUPCEChecks[5] = {0, 1, 16, -1, -1};

// The check digit goes before an add-on of 2 or 5 digits.
template <int Main>
int BeforeAddOn(const char*, int len)
{
    return len < Main ? len : Main;
}

constexpr BCTypeDescriptor kEAN8 = {.create = _CreateEAN8,
                                    .check = BCCheckWith<_CheckLenNumeric, 1>,
                                    .formatText = FormatEanUpcText<true, true>,
                                    .ratio = &g_FourModuleClasses,
                                    .flags = BCF_EANUPC | BCF_CD_VERIFIED,
                                    .checkDigitMethods = kEAN8Checks};
constexpr BCTypeDescriptor kEAN13 = {.create = _CreateEAN13,
                                     .check = BCCheckWith<_CheckLenNumeric, 1>,
                                     .formatText = FormatEanUpcText<false, true>,
                                     .ratio = &g_FourModuleClasses,
                                     .flags = BCF_EANUPC | BCF_CD_VERIFIED,
                                     .checkDigitMethods = kEAN13Checks};
constexpr BCTypeDescriptor kUPCA = {.create = _CreateUPCA,
                                    .check = BCCheckWith<_CheckLenNumeric, 1>,
                                    .formatText = FormatEanUpcText<false, false>,
                                    .ratio = &g_FourModuleClasses,
                                    .flags = BCF_EANUPC | BCF_CD_VERIFIED,
                                    .checkDigitMethods = kUPCAChecks};
constexpr BCTypeDescriptor kUPCE = {.create = _CreateUPCE,
                                    .check = BCCheckWith<_CheckUPCE, 1>,
                                    .formatText = FormatEanUpcText<false, false>,
                                    .ratio = &g_FourModuleClasses,
                                    .flags = BCF_EANUPC | BCF_CD_VERIFIED,
                                    .checkDigitMethods = kUPCEChecks};

}  // namespace

extern const BCTypeDescriptor g_EAN8Type = kEAN8;
extern const BCTypeDescriptor g_EAN8AddOnType =
    BCLike(kEAN8, [](BCTypeDescriptor& d) { d.checkDigitPos = BeforeAddOn<7>; });
extern const BCTypeDescriptor g_EAN13Type = kEAN13;
extern const BCTypeDescriptor g_EAN13AddOnType =
    BCLike(kEAN13, [](BCTypeDescriptor& d) { d.checkDigitPos = BeforeAddOn<12>; });
extern const BCTypeDescriptor g_UPCAType = kUPCA;
extern const BCTypeDescriptor g_UPCAAddOnType = BCLike(kUPCA, [](BCTypeDescriptor& d) {
    d.formatText = FormatEanUpcText<false, true>;
    d.checkDigitPos = BeforeAddOn<11>;
});
extern const BCTypeDescriptor g_UPCEType = kUPCE;
extern const BCTypeDescriptor g_UPCEAddOnType = BCLike(kUPCE, [](BCTypeDescriptor& d) {
    d.formatText = FormatEanUpcText<false, true>;
    d.checkDigitPos = BeforeAddOn<7>;
});
