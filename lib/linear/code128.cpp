// Code 128 family (ISO/IEC 15417) and the HIBC data-structure checks.
#include "linear/code128.h"

#include "core/checkdigit.h"
#include "core/data.h"
#include "core/typeregistry.h"
#include "linear/linear.h"
#include "linear/linearcheck.h"
#include "render/textformat.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Internal-data codes the encoder understands besides ASCII.
constexpr int kForceSetA = 200;  // FC_SET_A; FC_SET_B and FC_SET_C follow
constexpr int kForceSetC = 202;
constexpr int kFnc1 = 210;  // FC_FNC1_BYTE; FNC2 to FNC4 follow
constexpr int kFnc2 = 211;
constexpr int kFnc3 = 212;
constexpr int kFnc4 = 213;

constexpr int kCCTypeC = 4;  // compSym.nCCTypeUsed of a CC-C component

// Code set character that goes from the current state (row) to a set.
constexpr int kSwitch[4][3] = {
    {0, 100, 99},     // A: stay, Code B, Code C
    {101, 0, 99},     // B: Code A, stay, Code C
    {101, 100, 0},    // C: Code A, Code B, stay
    {103, 104, 105},  // none: Start A, Start B, Start C
};

inline bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Characters that only code set B holds.
inline bool IsLowerOnly(int c) { return (c >= 96 && c <= 127) || c == 223 || c == 228 || c == 246 || c == 252; }

// The Latin-1 letters that are written as the ISO 646 German characters in
// the same ASCII positions.
constexpr int ToIso646(int c)
{
    switch (c) {
    case 167: return '@';
    case 196: return '[';
    case 214: return '\\';
    case 220: return ']';
    case 228: return '{';
    case 246: return '|';
    case 252: return '}';
    case 223: return '~';
    default: return c;
    }
}

bool IsAcceptedElement(int c)
{
    if (c < 128) return true;
    switch (c) {
    case 200: case 201: case 202:
    case 210: case 211: case 212: case 213:
    case 167: case 196: case 214: case 220: case 223: case 228: case 246: case 252:
        return true;
    default:
        return false;
    }
}

bool HasFnc1AfterStart(int type) { return BCTypeHas(type, BCF_GS1) && BCTypeHas(type, BCF_CODE128); }

// Value of a character in code set A or B (also after SHIFT).
constexpr int ValueAB(int c, int cur)
{
    c = ToIso646(c);
    switch (c) {
    case kFnc1: return 102;
    case kFnc2: return 97;
    case kFnc3: return 96;
    case kFnc4: return cur == C128_SET_A ? 101 : 100;
    default: return c < 32 ? c + 64 : c - 32;
    }
}

// ValueAB of every byte, in code set A ([0]) and in the others ([1]): one
// load a character instead of two chains of comparisons.
constexpr auto kValueAB = [] {
    std::array<std::array<uint8_t, 256>, 2> t{};
    for (int c = 0; c < 256; ++c) {
        t[0][static_cast<size_t>(c)] = static_cast<uint8_t>(ValueAB(c, C128_SET_A));
        t[1][static_cast<size_t>(c)] = static_cast<uint8_t>(ValueAB(c, C128_SET_B));
    }
    return t;
}();

// What a character of the data stands for, in the terms of the symbol table.
int MeaningOf(int c)
{
    switch (c) {
    case kFnc1: return C128_FNC1;
    case kFnc2: return C128_FNC2;
    case kFnc3: return C128_FNC3;
    case kFnc4: return C128_FNC4;
    default: return c;
    }
}

inline unsigned char* Bytes(tag_BarCode* bc) { return static_cast<unsigned char*>(bc->pIntData); }

// Auto-correction: leading and trailing FNC1 elements go; the encoder writes
// the FNC1 of GS1 data itself.
BCRESULT TrimFnc1(tag_BarCode* bc)
{
    if (!bc->pIntData || bc->nIntDataLen <= 0) return BCE_OK;
    return _TrimLeadingTrailing(bc, kFnc1, nullptr, nullptr);
}

}  // namespace

// ISO/IEC 15417 Table 1.
constexpr Code128Symbol g_Code128Symbols[C128_SYMBOLS] = {
    {"BaBbBb", 32, 32},  // 0
    {"BbBaBb", 33, 33},  // 1
    {"BbBbBa", 34, 34},  // 2
    {"AbAbBc", 35, 35},  // 3
    {"AbAcBb", 36, 36},  // 4
    {"AcAbBb", 37, 37},  // 5
    {"AbBbAc", 38, 38},  // 6
    {"AbBcAb", 39, 39},  // 7
    {"AcBbAb", 40, 40},  // 8
    {"BbAbAc", 41, 41},  // 9
    {"BbAcAb", 42, 42},  // 10
    {"BcAbAb", 43, 43},  // 11
    {"AaBbCb", 44, 44},  // 12
    {"AbBaCb", 45, 45},  // 13
    {"AbBbCa", 46, 46},  // 14
    {"AaCbBb", 47, 47},  // 15
    {"AbCaBb", 48, 48},  // 16
    {"AbCbBa", 49, 49},  // 17
    {"BbCbAa", 50, 50},  // 18
    {"BbAaCb", 51, 51},  // 19
    {"BbAbCa", 52, 52},  // 20
    {"BaCbAb", 53, 53},  // 21
    {"BbCaAb", 54, 54},  // 22
    {"CaBaCa", 55, 55},  // 23
    {"CaAbBb", 56, 56},  // 24
    {"CbAaBb", 57, 57},  // 25
    {"CbAbBa", 58, 58},  // 26
    {"CaBbAb", 59, 59},  // 27
    {"CbBaAb", 60, 60},  // 28
    {"CbBbAa", 61, 61},  // 29
    {"BaBaBc", 62, 62},  // 30
    {"BaBcBa", 63, 63},  // 31
    {"BcBaBa", 64, 64},  // 32
    {"AaAcBc", 65, 65},  // 33
    {"AcAaBc", 66, 66},  // 34
    {"AcAcBa", 67, 67},  // 35
    {"AaBcAc", 68, 68},  // 36
    {"AcBaAc", 69, 69},  // 37
    {"AcBcAa", 70, 70},  // 38
    {"BaAcAc", 71, 71},  // 39
    {"BcAaAc", 72, 72},  // 40
    {"BcAcAa", 73, 73},  // 41
    {"AaBaCc", 74, 74},  // 42
    {"AaBcCa", 75, 75},  // 43
    {"AcBaCa", 76, 76},  // 44
    {"AaCaBc", 77, 77},  // 45
    {"AaCcBa", 78, 78},  // 46
    {"AcCaBa", 79, 79},  // 47
    {"CaCaBa", 80, 80},  // 48
    {"BaAcCa", 81, 81},  // 49
    {"BcAaCa", 82, 82},  // 50
    {"BaCaAc", 83, 83},  // 51
    {"BaCcAa", 84, 84},  // 52
    {"BaCaCa", 85, 85},  // 53
    {"CaAaBc", 86, 86},  // 54
    {"CaAcBa", 87, 87},  // 55
    {"CcAaBa", 88, 88},  // 56
    {"CaBaAc", 89, 89},  // 57
    {"CaBcAa", 90, 90},  // 58
    {"CcBaAa", 91, 91},  // 59
    {"CaDaAa", 92, 92},  // 60
    {"BbAdAa", 93, 93},  // 61
    {"DcAaAa", 94, 94},  // 62
    {"AaAbBd", 95, 95},  // 63
    {"AaAdBb", 0, 96},  // 64
    {"AbAaBd", 1, 97},  // 65
    {"AbAdBa", 2, 98},  // 66
    {"AdAaBb", 3, 99},  // 67
    {"AdAbBa", 4, 100},  // 68
    {"AaBbAd", 5, 101},  // 69
    {"AaBdAb", 6, 102},  // 70
    {"AbBaAd", 7, 103},  // 71
    {"AbBdAa", 8, 104},  // 72
    {"AdBaAb", 9, 105},  // 73
    {"AdBbAa", 10, 106},  // 74
    {"BdAbAa", 11, 107},  // 75
    {"BbAaAd", 12, 108},  // 76
    {"DaCaAa", 13, 109},  // 77
    {"BdAaAb", 14, 110},  // 78
    {"AcDaAa", 15, 111},  // 79
    {"AaAbDb", 16, 112},  // 80
    {"AbAaDb", 17, 113},  // 81
    {"AbAbDa", 18, 114},  // 82
    {"AaDbAb", 19, 115},  // 83
    {"AbDaAb", 20, 116},  // 84
    {"AbDbAa", 21, 117},  // 85
    {"DaAbAb", 22, 118},  // 86
    {"DbAaAb", 23, 119},  // 87
    {"DbAbAa", 24, 120},  // 88
    {"BaBaDa", 25, 121},  // 89
    {"BaDaBa", 26, 122},  // 90
    {"DaBaBa", 27, 123},  // 91
    {"AaAaDc", 28, 124},  // 92
    {"AaAcDa", 29, 125},  // 93
    {"AcAaDa", 30, 126},  // 94
    {"AaDaAc", 31, 127},  // 95
    {"AaDcAa", C128_FNC3, C128_FNC3},  // 96
    {"DaAaAc", C128_FNC2, C128_FNC2},  // 97
    {"DaAcAa", C128_SHIFT, C128_SHIFT},  // 98
    {"AaCaDa", C128_CODE_C, C128_CODE_C},  // 99
    {"AaDaCa", C128_CODE_B, C128_FNC4},  // 100
    {"CaAaDa", C128_FNC4, C128_CODE_A},  // 101
    {"DaAaCa", C128_FNC1, C128_FNC1},  // 102
    {"BaAdAb", C128_START_A, C128_START_A},  // 103
    {"BaAbAd", C128_START_B, C128_START_B},  // 104
    {"BaAbCb", C128_START_C, C128_START_C},  // 105
    {"BcCaAaB", C128_STOP, C128_STOP},  // 106
};

namespace {

// Letters of each symbol character's pattern, counted once.
// Each symbol character's pattern in 8 bytes (6 letters, the stop's 7, then
// zeros) with its length: a fixed-size copy instead of a call per character.
struct PaddedPattern {
    char bytes[8];
    int length;
};

// Worked out at compile time from the symbol table above, so that neither
// the library's load nor a use pays for it.
constexpr std::array<PaddedPattern, C128_SYMBOLS> c_padded = [] {
    std::array<PaddedPattern, C128_SYMBOLS> t{};
    for (int i = 0; i < C128_SYMBOLS; ++i) {
        const char* pattern = g_Code128Symbols[i].pattern;
        const size_t n = std::char_traits<char>::length(pattern);
        for (size_t j = 0; j < n && j < 8; ++j) t[static_cast<size_t>(i)].bytes[j] = pattern[j];
        t[static_cast<size_t>(i)].length = static_cast<int>(n);
    }
    return t;
}();

const PaddedPattern& Padded(int v) { return c_padded[static_cast<size_t>(v)]; }

// What the set choice reads ahead of a position: the run of digits, the run
// of characters from space up (no control character), and whether that run
// holds a character that only code set B has. Worked out once per symbol
// from the end, so that choosing every character's set stays linear.
// No member initialisers: the table on the stack is written before it is read.
struct Lookahead {
    int digits;
    int printable;
    bool lower;
};

Lookahead LookaheadAt(const unsigned char* s, int len)
{
    Lookahead a{0, 0, false};
    while (a.digits < len && IsDigit(s[a.digits])) ++a.digits;
    while (a.printable < len && s[a.printable] >= 32) ++a.printable;
    for (int i = 0; i < a.printable && !a.lower; ++i) a.lower = IsLowerOnly(s[i]);
    return a;
}

// Fills table[0..len] from the end. The runs are carried in locals: read
// back from the entry just stored, every character waited on that store.
void LookaheadTable(const unsigned char* s, int len, Lookahead* table)
{
    Lookahead a{0, 0, false};
    table[len] = a;
    for (int i = len - 1; i >= 0; --i) {
        a.digits = IsDigit(s[i]) ? a.digits + 1 : 0;
        if (s[i] >= 32) {
            ++a.printable;
            a.lower = a.lower || IsLowerOnly(s[i]);
        } else {
            a.printable = 0;
            a.lower = false;
        }
        table[i] = a;
    }
}

int ChooseSubSet(const unsigned char* s, int len, int cur, tag_BarCType type, const Lookahead& ahead)
{
    if (len <= 0) return C128_SET_B;
    const int n = ahead.digits;
    const int k = ahead.printable;
    const int aOrB = (k < len && !ahead.lower && type != BCT_DPD) ? C128_SET_A : C128_SET_B;
    const bool evenRunToC = n > 0 && n % 2 == 0 && (n > 3 || n == len);

    switch (cur) {
    case C128_SET_A:
        if (evenRunToC) return C128_SET_C;
        if (IsLowerOnly(s[0])) return (len > 1 && s[1] < 32) ? C128_SUBSET_SHIFT : C128_SET_B;
        return C128_SET_A;
    case C128_SET_B:
        if (evenRunToC) return C128_SET_C;
        if (s[0] < 32) return (len > 1 && IsLowerOnly(s[1])) ? C128_SUBSET_SHIFT : C128_SET_A;
        return C128_SET_B;
    case C128_SET_C:
        if (n == 1) return (len > 1 && s[1] < 32) ? C128_SET_A : C128_SET_B;
        if (IsDigit(s[0]) || s[0] == kFnc1) return C128_SET_C;
        return aOrB;
    default:
        if (n > 3 || (n > 0 && n % 2 == 0 && n == len)) return C128_SET_C;
        return aOrB;
    }
}

inline const unsigned char* Unsigned(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

// The forced-set question of _CheckSubSet, with the lookahead at hand.
int CheckForcedSubSet(const unsigned char* s, int len, int cur, tag_BarCType type, const Lookahead& ahead)
{
    if (len <= 0) return ChooseSubSet(s, len, C128_SET_NONE, type, ahead);
    if (cur == C128_SET_C) {
        if (len > 1 && IsDigit(s[0]) && IsDigit(s[1])) return C128_SET_C;
    } else if (cur == C128_SET_A || cur == C128_SET_B) {
        const int ch = ToIso646(s[0]);
        int v = 0;
        if (ch < 32) v = ch + 64;
        else if (ch <= 95) v = ch - 32;
        else if (ch == kFnc2) v = 97;
        else if (ch == kFnc1) v = 102;
        else if (ch == kFnc3) v = 96;
        else if (ch == kFnc4) v = cur == C128_SET_A ? 101 : 100;
        const Code128Symbol& sym = g_Code128Symbols[v];
        if ((cur == C128_SET_A ? sym.setA : sym.setB) == MeaningOf(ch)) return cur;
    }
    return ChooseSubSet(s, len, C128_SET_NONE, type, ahead);
}

}  // namespace

int _DetermineSubSet(const char* s, int len, int cur, tag_BarCType type)
{
    return ChooseSubSet(Unsigned(s), len, cur, type, LookaheadAt(Unsigned(s), len));
}

int _CheckSubSet(const char* s, int len, int cur, tag_BarCType type)
{
    return CheckForcedSubSet(Unsigned(s), len, cur, type, LookaheadAt(Unsigned(s), len));
}

BCRESULT _CheckCode128(tag_BarCode* bc, int lenient)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    const unsigned char* d = Bytes(bc);
    const int len = d ? bc->nIntDataLen : 0;
    const int type = bc->eBCType;

    if (type == BCT_EAN14) {
        if (!lenient && len != 16) return BCE_WRONG_LENGTH;
        for (int i = 0; i < len && i < 16; ++i)
            if (!IsDigit(d[i])) {
                // On the create road "01" stands in front of the caller's data.
                bc->nInvalidDataPos = lenient ? i : i - 2;
                return BCE_WRONG_CHARACTER;
            }
        return BCE_OK;
    }
    if (type == BCT_DPD && !lenient && len != 28) return BCE_WRONG_LENGTH;
    for (int i = 0; i < len; ++i) {
        const int c = d[i];
        bool ok = IsAcceptedElement(c);
        if (ok && type == BCT_DPD) ok = i < 12 ? c >= 32 : IsDigit(c);
        if (!ok) {
            bc->nInvalidDataPos = i;
            return BCE_WRONG_CHARACTER;
        }
    }
    return BCE_OK;
}

BCRESULT _CheckSSCC18(tag_BarCode* bc, int lenient)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    const unsigned char* d = Bytes(bc);
    const int len = d ? bc->nIntDataLen : 0;
    if (!lenient && len != 20) return BCE_WRONG_LENGTH;
    for (int i = 0; i < len; ++i)
        if (!IsDigit(d[i])) {
            bc->nInvalidDataPos = i;
            return BCE_WRONG_CHARACTER;
        }
    return BCE_OK;
}

BCRESULT _PrepareEAN14(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    const int len = bc->pIntData ? bc->nIntDataLen : 0;
    const BCRESULT r = _ResizeIntData(bc, len + 2);
    if (r != BCE_OK) return r;
    unsigned char* d = Bytes(bc);
    std::memmove(d + 2, d, static_cast<size_t>(len));
    d[0] = '0';
    d[1] = '1';
    return BCE_OK;
}

BCRESULT _CreateCode128(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (!bc->pPattern || bc->nPatternSize <= 0) return BCE_INVALID_PARAMETER;
    bc->pPattern[0] = 0;

    BCRESULT r = BCE_OK;
    if (bc->bAutoCorrect) r = TrimFnc1(bc);
    const int type = bc->eBCType;
    if (r == BCE_OK && (type == BCT_SSCC18 || type == BCT_NVE18)) r = _CheckSSCC18(bc, 0);
    if (r == BCE_OK && type == BCT_HIBC_LIC_128) r = _CheckHibcLic(bc, 0);
    if (r == BCE_OK && type == BCT_HIBC_PAS_128) r = _CheckHibcPas(bc, 0);
    if (r == BCE_OK) r = _CheckCode128(bc, 0);
    if (r != BCE_OK) return r;

    const unsigned char* d = Bytes(bc);
    const int len = d ? bc->nIntDataLen : 0;
    const auto bcType = static_cast<tag_BarCType>(type);
    // Most data fits the buffer on the stack; longer data gets one on the heap.
    constexpr int c_nStackAhead = 128;
    Lookahead stackAhead[c_nStackAhead + 1];
    std::vector<Lookahead> heapAhead;
    Lookahead* ahead = stackAhead;
    if (len > c_nStackAhead) {
        heapAhead.resize(static_cast<size_t>(len) + 1);
        ahead = heapAhead.data();
    }
    LookaheadTable(d, len, ahead);

    int cur = C128_SET_NONE;
    int chosen = C128_SET_A;
    bool forced = false;
    long sum = 0;
    long weight = 0;
    int offset = 0;
    int written = 0;  // symbol characters so far

    // Held in locals: every byte stored into the pattern could otherwise
    // have changed the record, and both were read again after each.
    char* const pattern = bc->pPattern;
    const int capacity = bc->nPatternSize;
    auto put = [&](int v) {
        ++written;
        const PaddedPattern& p = Padded(v);
        // All 8 bytes fit before the buffer's end: copy them whole (the
        // bytes past the terminator are free); else the checked append.
        if (p.length < 8 && offset + 8 < capacity) {
            std::memcpy(pattern + offset, p.bytes, 8);
            offset += p.length;
            pattern[offset] = 0;
            return BCE_OK;
        }
        return _CatPattern(bc, g_Code128Symbols[v].pattern, p.length, &offset);
    };
    auto putWeighted = [&](int v) {
        ++weight;
        sum += weight * v;
        return put(v);
    };

    for (int i = 0; i < len && r == BCE_OK; ++i) {
        const int c = d[i];
        if (c >= kForceSetA && c <= kForceSetC) {
            chosen = c - kForceSetA;
            forced = true;
            continue;
        }
        const Lookahead& here = ahead[i];
        const int set = forced ? CheckForcedSubSet(d + i, len - i, chosen, bcType, here)
                               : ChooseSubSet(d + i, len - i, cur, bcType, here);
        if (set == C128_SUBSET_SHIFT) {
            r = putWeighted(C128_VALUE_SHIFT);
        } else {
            chosen = set;
            if (set != cur) {
                const int v = kSwitch[cur][set];
                if (cur == C128_SET_NONE) {
                    sum = v;
                    r = put(v);
                    if (r == BCE_OK && HasFnc1AfterStart(type)) r = putWeighted(C128_VALUE_FNC1);
                } else {
                    r = putWeighted(v);
                }
                cur = set;
            }
        }
        if (r != BCE_OK) break;

        int v;
        if (cur == C128_SET_C) {
            if (c == kFnc1) {
                v = C128_VALUE_FNC1;
            } else if (IsDigit(c) && i + 1 < len && IsDigit(d[i + 1])) {
                v = 10 * (c - '0') + (d[i + 1] - '0');
                ++i;
            } else {
                return BCE_UNEXPECTED;  // the set choice never puts this in C
            }
        } else {
            v = kValueAB[cur == C128_SET_A ? 0 : 1][static_cast<size_t>(c)];
        }
        r = putWeighted(v);
    }
    if (r != BCE_OK) return r;
    // Data of nothing but code set selections has no start character: no
    // symbol to write.
    if (cur == C128_SET_NONE) return BCE_NO_INPUT;

    if (bc->compSym.bCCPresent) {
        // ISO/IEC 24723 linkage flag: one more code set character.
        const int target = (cur + (bc->compSym.nCCTypeUsed == kCCTypeC ? 2 : 1)) % 3;
        r = putWeighted(kSwitch[cur][target]);
        if (r != BCE_OK) return r;
    }
    r = put(static_cast<int>(sum % 103));
    if (r != BCE_OK) return r;
    const int beforeStop = written;
    r = put(C128_VALUE_STOP);
    if (r != BCE_OK) return r;
    if (bc->compSym.bCCPresent && beforeStop < 8) return BCE_COMPOSITE_LENGTH;
    return BCE_OK;
}

namespace {

constexpr int kCode128Checks[5] = {0, 1, 18, 2, -1};
constexpr int kGS1_128Checks[5] = {0, 1, 17, 2, -1};
constexpr int kParcelChecks[5] = {0, 1, 18, -1, -1};

BCRESULT CreateEAN14(tag_BarCode* bc)
{
    const BCRESULT hr = _PrepareEAN14(bc);
    return hr == BCE_OK ? _CreateCode128(bc) : hr;
}

constexpr BCTypeDescriptor kCode128 = {.create = _CreateCode128,
                                       .check = BCCheckWith<_CheckCode128, 1>,
                                       .ratio = &g_FourModuleClasses,
                                       .flags = BCF_CODE128 | BCF_CD_CODE128,
                                       .checkDigitMethods = kCode128Checks};
constexpr BCTypeDescriptor kGS1_128 = {.create = _CreateCode128,
                                       .check = BCCheckWith<_CheckCode128, 1>,
                                       .formatText = FormatGS1Text,
                                       .ratio = &g_FourModuleClasses,
                                       .flags = BCF_CODE128 | BCF_GS1 | BCF_CD_GS1_128,
                                       .checkDigitMethods = kGS1_128Checks};
constexpr BCTypeDescriptor kHibcLic128 = BCLike(kCode128, [](BCTypeDescriptor& d) {
    d.check = BCCheckWith<_CheckHibcLic, 1>;
    d.flags = BCF_CODE128;
    d.formatText = FormatHIBCText;
    d.checkDigitMethods = g_CheckListHIBC;
});

}  // namespace

extern const BCTypeDescriptor g_Code128Type = kCode128;
extern const BCTypeDescriptor g_Code128AType = BCLike(kCode128, [](BCTypeDescriptor& d) { d.formatCodeSet = 'A'; });
extern const BCTypeDescriptor g_Code128BType = BCLike(kCode128, [](BCTypeDescriptor& d) { d.formatCodeSet = 'B'; });
extern const BCTypeDescriptor g_Code128CType = BCLike(kCode128, [](BCTypeDescriptor& d) { d.formatCodeSet = 'C'; });
extern const BCTypeDescriptor g_GS1_128Type = kGS1_128;
extern const BCTypeDescriptor g_GS1_128NoCCType =
    BCLike(kGS1_128, [](BCTypeDescriptor& d) { d.flags = BCF_CODE128 | BCF_GS1; });
// SSCC-18: AI 00, the data, its check digit.
extern const BCTypeDescriptor g_SSCC18Type = BCLike(kGS1_128, [](BCTypeDescriptor& d) {
    d.check = BCCheckWith<_CheckSSCC18, 1>;
    d.flags = BCF_CODE128 | BCF_GS1 | BCF_CD_VERIFIED;
    d.checkDigitMethods = g_CheckListMod10;
    d.fixedFormat = "00&^";
});
extern const BCTypeDescriptor g_EAN14Type = BCLike(kGS1_128, [](BCTypeDescriptor& d) {
    d.create = CreateEAN14;
    d.flags = BCF_CODE128 | BCF_GS1 | BCF_CD_VERIFIED;
    d.checkDigitMethods = g_CheckListEAN14;
});
extern const BCTypeDescriptor g_DPDType = BCLike(kCode128, [](BCTypeDescriptor& d) {
    d.formatText = FormatDPDText;
    d.checkDigitMethods = kParcelChecks;
});
extern const BCTypeDescriptor g_HibcLic128Type = kHibcLic128;
extern const BCTypeDescriptor g_HibcPas128Type =
    BCLike(kHibcLic128, [](BCTypeDescriptor& d) { d.check = BCCheckWith<_CheckHibcPas, 1>; });
