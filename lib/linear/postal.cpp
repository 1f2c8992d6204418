// PostNet, Planet, RM4SCC, KIX, DAFT and the Korean postal authority code.
#include "linear/postal.h"

#include "bccatalog/BCCatalog.h"
#include "linear/linear.h"
#include "linear/linpriv.h"

using namespace zvlin;

namespace {

// '0' full bar, '1' short bar.
const char* const kPostNet[10] = {"00111", "11100", "11010", "11001", "10110",
                                  "10101", "10011", "01110", "01101", "01011"};
const char* const kPlanet[10] = {"11000", "00011", "00101", "00110", "01001",
                                 "01010", "01100", "10001", "10010", "10100"};

// '0' full, '1' ascender, '2' descender, '3' tracker.
const char* const kRM4SCCDigits[10] = {"3300", "3210", "3201", "2310", "2301",
                                       "2211", "3120", "3030", "3021", "2130"};
const char* const kRM4SCCLetters[26] = {"2121", "2031", "3102", "3012", "3003", "2112", "2103", "2013", "1320",
                                        "1230", "1221", "0330", "0321", "0231", "1302", "1212", "1203", "0312",
                                        "0303", "0213", "1122", "1032", "1023", "0132", "0123", "0033"};

// Widths with the default ratio: A 1 module, a 3, b 4.
const char* const kKorean[10] = {"aAaAaAbbaA", "bbaAaAaAaA", "baAbaAaAaA", "aAbbaAaAaA", "baAaAbaAaA",
                                 "aAbaAbaAaA", "aAaAbbaAaA", "baAaAaAbaA", "aAbaAaAbaA", "aAaAbaAbaA"};

int Upper(int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

int DaftBar(int c)
{
    switch (Upper(c)) {
    case 'F': return '0';
    case 'A': return '1';
    case 'D': return '2';
    case 'T': return '3';
    default: return -1;
    }
}

BCRESULT CheckFixedDigits(tag_BarCode* bc, int lenient, int count)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (!lenient && bc->nIntDataLen != count) return BCE_WRONG_LENGTH;
    return _CheckNumeric(bc, 0);
}

// Start, five height digits per digit, stop.
BCRESULT CreateFiveBar(tag_BarCode* bc, const char* const table[10])
{
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    if (hr == BCE_OK) hr = _CheckPostNet_Planet(bc, 0);
    if (hr == BCE_OK) hr = Cat(bc, "0", &off);
    for (int i = 0; hr == BCE_OK && i < bc->nIntDataLen; ++i) hr = Cat(bc, table[El(bc, i) - '0'], &off);
    if (hr == BCE_OK) hr = Cat(bc, "0", &off);
    return hr;
}

}  // namespace

BCRESULT _CheckPostNet_Planet(tag_BarCode* bc, int lenient)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    return CheckFixedDigits(bc, lenient, BCGetBCInfoByType(bc->eBCType)->nMaxLen);
}

BCRESULT _CreatePostNet(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    return CreateFiveBar(bc, kPostNet);
}

BCRESULT _CreatePlanet(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    return CreateFiveBar(bc, kPlanet);
}

BCRESULT _CreateRM4SCC(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    const bool kix = bc->eBCType == BCT_KIX;
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    if (hr == BCE_OK) hr = kix ? _CheckAlnum(bc) : _CheckAlnumUpper(bc);
    if (hr == BCE_OK && !kix) hr = Cat(bc, "1", &off);
    for (int i = 0; hr == BCE_OK && i < bc->nIntDataLen; ++i) {
        const int c = Upper(El(bc, i));
        hr = Cat(bc, IsDigit(c) ? kRM4SCCDigits[c - '0'] : kRM4SCCLetters[c - 'A'], &off);
    }
    if (hr == BCE_OK && !kix) hr = Cat(bc, "0", &off);
    return hr;
}

BCRESULT _CheckDAFT(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    for (int i = 0; i < bc->nIntDataLen; ++i)
        if (DaftBar(El(bc, i)) < 0) return Refuse(bc, i);
    return BCE_OK;
}

BCRESULT _CreateDAFT(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    if (hr == BCE_OK) hr = _CheckDAFT(bc);
    for (int i = 0; hr == BCE_OK && i < bc->nIntDataLen; ++i) {
        const char bar = static_cast<char>(DaftBar(El(bc, i)));
        hr = Cat(bc, &bar, 1, &off);
    }
    return hr;
}

BCRESULT _CheckKoreanPostalAuth(tag_BarCode* bc, int lenient) { return CheckFixedDigits(bc, lenient, 7); }

BCRESULT _CreateKoreanPostalAuth(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    if (hr == BCE_OK) hr = _CheckKoreanPostalAuth(bc, 0);
    // The six data digits from right to left, then the check digit.
    static const int kOrder[7] = {5, 4, 3, 2, 1, 0, 6};
    for (int i = 0; hr == BCE_OK && i < 7; ++i) hr = Cat(bc, kKorean[El(bc, kOrder[i]) - '0'], &off);
    return hr;
}

namespace {

constexpr BCRatioClasses kKoreanClasses = {"Aab", {1}, {3, 4}};

// POSTNET and PLANET: full bars and short bars (5/13 of the full height,
// standing on the baseline).
constexpr double kShortBar = 5.0 / 13.0;
constexpr BCHeightClasses kPostalHeights = {{1.0, kShortBar, 0.0, 0.0}, {0.0, 1.0 - kShortBar, 0.0, 0.0}};
constexpr BCHeightClasses kRoyalMailHeights = {{1.0, 0.625, 0.625, 0.25}, {0.0, 0.0, 0.375, 0.375}};

// The check-digit methods a host may choose (CDM_* values).
constexpr int kPostNetFreeMethods[5] = {1, 9, -1, -1, -1};
constexpr int kPostNetFixedMethods[5] = {0, 1, 9, -1, -1};
constexpr int kPlanetMethods[5] = {0, 1, 24, -1, -1};
constexpr int kKoreanMethods[5] = {1, 23, -1, -1, -1};

}  // namespace

extern const BCRatioClasses g_SingleModuleClasses = {"Aa", {1}, {1}};
extern const BCHeightClasses g_FourStateHeights = {{1.0, 0.667, 0.667, 0.333}, {0.0, 0.0, 1.0 - 0.667, 1.0 - 0.667}};

extern const BCTypeDescriptor g_PostNetType = {.create = _CreatePostNet,
                                               .check = LenientCheck<_CheckPostNet_Planet>,
                                               .ratio = &g_SingleModuleClasses,
                                               .heights = &kPostalHeights,
                                               .checkDigitMethods = kPostNetFreeMethods};
extern const BCTypeDescriptor g_PostNetFixedType = {.create = _CreatePostNet,
                                                    .check = LenientCheck<_CheckPostNet_Planet>,
                                                    .ratio = &g_SingleModuleClasses,
                                                    .flags = BCF_CD_VERIFIED,
                                                    .heights = &kPostalHeights,
                                                    .checkDigitMethods = kPostNetFixedMethods};
extern const BCTypeDescriptor g_PlanetType = {.create = _CreatePlanet,
                                              .check = LenientCheck<_CheckPostNet_Planet>,
                                              .ratio = &g_SingleModuleClasses,
                                              .flags = BCF_CD_VERIFIED,
                                              .heights = &kPostalHeights,
                                              .checkDigitMethods = kPlanetMethods};
extern const BCTypeDescriptor g_RM4SCCType = {
    .create = _CreateRM4SCC, .check = _CheckAlnumUpper, .ratio = &g_SingleModuleClasses, .heights = &kRoyalMailHeights};
extern const BCTypeDescriptor g_KIXType = {
    .create = _CreateRM4SCC, .check = _CheckAlnum, .ratio = &g_SingleModuleClasses, .heights = &kRoyalMailHeights};
extern const BCTypeDescriptor g_DAFTType = {
    .create = _CreateDAFT, .check = _CheckDAFT, .ratio = &g_SingleModuleClasses, .heights = &g_FourStateHeights};
extern const BCTypeDescriptor g_KoreanPostalType = {.create = _CreateKoreanPostalAuth,
                                                    .check = LenientCheck<_CheckKoreanPostalAuth>,
                                                    .ratio = &kKoreanClasses,
                                                    .flags = BCF_CD_VERIFIED,
                                                    .checkDigitMethods = kKoreanMethods};
