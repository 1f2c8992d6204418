// QR Code and Micro QR Code encoder (ISO/IEC 18004): segmentation with a
// look-ahead mode choice, bit stream, padding, Reed-Solomon blocks and
// interleaving. The final codewords go to the record's pattern buffer.
#include "twod/qrcode.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/bitstream.h"
#include "core/hibc.h"
#include "rslib/RSLib.h"

namespace {

// Settings of Part "data input" read here by value; the enumerations live
// with the data module.
constexpr int kEncModeCodePage = 0;
constexpr int kCodePageCustom = 0;
constexpr int kCodePageDefault = 1;
// Selects Shift JIS pairing in _GetMBCompaction, as does the custom code page with number 932.
constexpr int kCodePageCP932 = 8;

// Counts bit items, not characters: three digits or two alphanumeric characters share one item,
// while a byte, a double-byte character and each header field take one of their own.
constexpr int kMaxItems = 10240;

}  // namespace

// ISO/IEC 18004 Table 9, levels L, M, Q, H: data codewords, error-correction
// codewords, blocks of group 1 and 2, data codewords per group-1 block.
const tag_ECInfo s_arrnQRECInfo[41][4] = {
    {{-1, -1, 0, 0, -1}, {-1, -1, 0, 0, -1}, {-1, -1, 0, 0, -1}, {-1, -1, 0, 0, -1}},
    {{19, 7, 1, 0, 19}, {16, 10, 1, 0, 16}, {13, 13, 1, 0, 13}, {9, 17, 1, 0, 9}},  // 1
    {{34, 10, 1, 0, 34}, {28, 16, 1, 0, 28}, {22, 22, 1, 0, 22}, {16, 28, 1, 0, 16}},  // 2
    {{55, 15, 1, 0, 55}, {44, 26, 1, 0, 44}, {34, 36, 2, 0, 17}, {26, 44, 2, 0, 13}},  // 3
    {{80, 20, 1, 0, 80}, {64, 36, 2, 0, 32}, {48, 52, 2, 0, 24}, {36, 64, 4, 0, 9}},  // 4
    {{108, 26, 1, 0, 108}, {86, 48, 2, 0, 43}, {62, 72, 2, 2, 15}, {46, 88, 2, 2, 11}},  // 5
    {{136, 36, 2, 0, 68}, {108, 64, 4, 0, 27}, {76, 96, 4, 0, 19}, {60, 112, 4, 0, 15}},  // 6
    {{156, 40, 2, 0, 78}, {124, 72, 4, 0, 31}, {88, 108, 2, 4, 14}, {66, 130, 4, 1, 13}},  // 7
    {{194, 48, 2, 0, 97}, {154, 88, 2, 2, 38}, {110, 132, 4, 2, 18}, {86, 156, 4, 2, 14}},  // 8
    {{232, 60, 2, 0, 116}, {182, 110, 3, 2, 36}, {132, 160, 4, 4, 16}, {100, 192, 4, 4, 12}},  // 9
    {{274, 72, 2, 2, 68}, {216, 130, 4, 1, 43}, {154, 192, 6, 2, 19}, {122, 224, 6, 2, 15}},  // 10
    {{324, 80, 4, 0, 81}, {254, 150, 1, 4, 50}, {180, 224, 4, 4, 22}, {140, 264, 3, 8, 12}},  // 11
    {{370, 96, 2, 2, 92}, {290, 176, 6, 2, 36}, {206, 260, 4, 6, 20}, {158, 308, 7, 4, 14}},  // 12
    {{428, 104, 4, 0, 107}, {334, 198, 8, 1, 37}, {244, 288, 8, 4, 20}, {180, 352, 12, 4, 11}},  // 13
    {{461, 120, 3, 1, 115}, {365, 216, 4, 5, 40}, {261, 320, 11, 5, 16}, {197, 384, 11, 5, 12}},  // 14
    {{523, 132, 5, 1, 87}, {415, 240, 5, 5, 41}, {295, 360, 5, 7, 24}, {223, 432, 11, 7, 12}},  // 15
    {{589, 144, 5, 1, 98}, {453, 280, 7, 3, 45}, {325, 408, 15, 2, 19}, {253, 480, 3, 13, 15}},  // 16
    {{647, 168, 1, 5, 107}, {507, 308, 10, 1, 46}, {367, 448, 1, 15, 22}, {283, 532, 2, 17, 14}},  // 17
    {{721, 180, 5, 1, 120}, {563, 338, 9, 4, 43}, {397, 504, 17, 1, 22}, {313, 588, 2, 19, 14}},  // 18
    {{795, 196, 3, 4, 113}, {627, 364, 3, 11, 44}, {445, 546, 17, 4, 21}, {341, 650, 9, 16, 13}},  // 19
    {{861, 224, 3, 5, 107}, {669, 416, 3, 13, 41}, {485, 600, 15, 5, 24}, {385, 700, 15, 10, 15}},  // 20
    {{932, 224, 4, 4, 116}, {714, 442, 17, 0, 42}, {512, 644, 17, 6, 22}, {406, 750, 19, 6, 16}},  // 21
    {{1006, 252, 2, 7, 111}, {782, 476, 17, 0, 46}, {568, 690, 7, 16, 24}, {442, 816, 34, 0, 13}},  // 22
    {{1094, 270, 4, 5, 121}, {860, 504, 4, 14, 47}, {614, 750, 11, 14, 24}, {464, 900, 16, 14, 15}},  // 23
    {{1174, 300, 6, 4, 117}, {914, 560, 6, 14, 45}, {664, 810, 11, 16, 24}, {514, 960, 30, 2, 16}},  // 24
    {{1276, 312, 8, 4, 106}, {1000, 588, 8, 13, 47}, {718, 870, 7, 22, 24}, {538, 1050, 22, 13, 15}},  // 25
    {{1370, 336, 10, 2, 114}, {1062, 644, 19, 4, 46}, {754, 952, 28, 6, 22}, {596, 1110, 33, 4, 16}},  // 26
    {{1468, 360, 8, 4, 122}, {1128, 700, 22, 3, 45}, {808, 1020, 8, 26, 23}, {628, 1200, 12, 28, 15}},  // 27
    {{1531, 390, 3, 10, 117}, {1193, 728, 3, 23, 45}, {871, 1050, 4, 31, 24}, {661, 1260, 11, 31, 15}},  // 28
    {{1631, 420, 7, 7, 116}, {1267, 784, 21, 7, 45}, {911, 1140, 1, 37, 23}, {701, 1350, 19, 26, 15}},  // 29
    {{1735, 450, 5, 10, 115}, {1373, 812, 19, 10, 47}, {985, 1200, 15, 25, 24}, {745, 1440, 23, 25, 15}},  // 30
    {{1843, 480, 13, 3, 115}, {1455, 868, 2, 29, 46}, {1033, 1290, 42, 1, 24}, {793, 1530, 23, 28, 15}},  // 31
    {{1955, 510, 17, 0, 115}, {1541, 924, 10, 23, 46}, {1115, 1350, 10, 35, 24}, {845, 1620, 19, 35, 15}},  // 32
    {{2071, 540, 17, 1, 115}, {1631, 980, 14, 21, 46}, {1171, 1440, 29, 19, 24}, {901, 1710, 11, 46, 15}},  // 33
    {{2191, 570, 13, 6, 115}, {1725, 1036, 14, 23, 46}, {1231, 1530, 44, 7, 24}, {961, 1800, 59, 1, 16}},  // 34
    {{2306, 570, 12, 7, 121}, {1812, 1064, 12, 26, 47}, {1286, 1590, 39, 14, 24}, {986, 1890, 22, 41, 15}},  // 35
    {{2434, 600, 6, 14, 121}, {1914, 1120, 6, 34, 47}, {1354, 1680, 46, 10, 24}, {1054, 1980, 2, 64, 15}},  // 36
    {{2566, 630, 17, 4, 122}, {1992, 1204, 29, 14, 46}, {1426, 1770, 49, 10, 24}, {1096, 2100, 24, 46, 15}},  // 37
    {{2702, 660, 4, 18, 122}, {2102, 1260, 13, 32, 46}, {1502, 1860, 48, 14, 24}, {1142, 2220, 42, 32, 15}},  // 38
    {{2812, 720, 20, 4, 117}, {2216, 1316, 40, 7, 47}, {1582, 1950, 43, 22, 24}, {1222, 2310, 10, 67, 15}},  // 39
    {{2956, 750, 19, 6, 118}, {2334, 1372, 18, 31, 47}, {1666, 2040, 34, 34, 24}, {1276, 2430, 20, 61, 15}},  // 40
};

namespace {

// Micro QR rows M1..M4 (ISO/IEC 18004 Table 9); one block each. M1 has a
// single level, which every requested level maps to.
const tag_ECInfo s_arrnMQRECInfo[5][4] = {
    {{-1, -1, 0, 0, -1}, {-1, -1, 0, 0, -1}, {-1, -1, 0, 0, -1}, {-1, -1, 0, 0, -1}},
    {{3, 2, 1, 0, 3}, {3, 2, 1, 0, 3}, {3, 2, 1, 0, 3}, {3, 2, 1, 0, 3}},
    {{5, 5, 1, 0, 5}, {4, 6, 1, 0, 4}, {-1, -1, 0, 0, -1}, {-1, -1, 0, 0, -1}},
    {{11, 6, 1, 0, 11}, {9, 8, 1, 0, 9}, {-1, -1, 0, 0, -1}, {-1, -1, 0, 0, -1}},
    {{16, 8, 1, 0, 16}, {14, 10, 1, 0, 14}, {10, 14, 1, 0, 10}, {-1, -1, 0, 0, -1}},
};

// ISO/IEC 18004 Tables 2 and 3: mode indicators and count-indicator lengths
// per group (1-9, 10-26, 27-40, M1..M4); 255 = none.
const CQRModeInfo s_modeInfo[5] = {
    {{1, 1, 1, 255, 0, 0, 0}, 10, {10, 12, 14, 3, 4, 5, 6}},
    {{2, 2, 2, 255, 1, 1, 1}, 11, {9, 11, 13, 255, 3, 4, 5}},
    {{4, 4, 4, 255, 255, 2, 2}, 8, {8, 16, 16, 255, 255, 4, 5}},
    {{8, 8, 8, 255, 255, 3, 3}, 13, {8, 10, 12, 255, 255, 3, 4}},
    {{13, 13, 13, 255, 255, 255, 255}, 13, {8, 10, 12, 255, 255, 3, 4}},
};

// Thresholds of the mode choice per group; 9999 = never.
const int s_arrBits[QR_GROUP_COUNT][10] = {
    {14, 7, 7, 3, 6, 10, 6, 7, 3, 6},
    {15, 8, 8, 4, 8, 14, 6, 8, 4, 6},
    {17, 9, 9, 4, 9, 15, 7, 9, 4, 7},
    {1, 1, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999},
    {3, 5, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999},
    {4, 7, 4, 2, 3, 5, 3, 4, 2, 3},
    {5, 9, 5, 2, 4, 7, 4, 5, 2, 4},
};

// Free modules of a QR version: all, less finders with separators and format
// areas, timing, alignment patterns and version areas.
constexpr int DataModules(int v)
{
    // Version 1 gives 16 + 128 + 64 = 208 modules, which is 26 codewords with no bits left over.
    int n = (16 * v + 128) * v + 64;
    if (v >= 2) {
        const int a = v / 7 + 2;
        // Removes the alignment patterns, counting modules shared with the timing patterns only
        // once. Version 7 has a = 3 and loses 140: six patterns of 25 modules, less the 10 that
        // lie on timing lines.
        n -= (25 * a - 10) * a - 55;
    }
    if (v >= 7)
        n -= 36;
    return n;
}

// Alignment centres (ISO/IEC 18004 Annex E): 6, then evenly spaced even
// steps back from size - 7; version 32 is the one exception to the rounding.
constexpr void AlignPositions(int v, int* pos, int* count)
{
    // Entries beyond the count stay at -1, so a reader of the array can tell them from real
    // coordinates.
    for (int i = 0; i < 7; ++i)
        pos[i] = -1;
    if (v < 2) {
        *count = 0;
        return;
    }
    const int n = v / 7 + 2;
    const int last = 4 * v + 10;
    // For version 7, n is 3 and last is 38; the integer division 35 / 4 = 8 gives a step of 16,
    // hence centres 6, 22 and 38. Halving before the division and doubling after it keeps the step
    // even.
    const int step = (v == 32) ? 26 : ((4 * v + 2 * n + 1) / (2 * n - 2)) * 2;
    pos[0] = 6;
    // Filling runs from the far edge back, so any uneven gap falls between the fixed 6 and the
    // second centre. Version 32 gets 138, 112, 86, 60 and 34, which leaves a gap of 28 to 6.
    for (int i = n - 1, c = last; i >= 1; --i, c -= step)
        pos[i] = c;
    *count = n;
}

// Writes text and then the decimal number n into out at *at (n >= 0).
constexpr void Append(char* out, int& at, const char* text, int n = -1)
{
    while (*text)
        out[at++] = *text++;
    if (n < 0)
        return;
    // Digits come out lowest first and are copied in reverse below. The do loop runs at least
    // once, so n = 0 still writes "0".
    char digits[12] = {};
    int k = 0;
    do {
        digits[k++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (k > 0)
        out[at++] = digits[--k];
}

// "(prefix v) rows x rows", or "Default" for version 0.
constexpr void VersionName(char* out, const char* prefix, int v, int rows)
{
    // Version 7 of QR Code becomes "(7) 45 x 45" and M2 becomes "(M2) 13 x 13". Nothing here
    // checks the size of out; the longest name, "(40) 177 x 177", needs 15 characters with its
    // final zero.
    int at = 0;
    if (v == 0) {
        Append(out, at, "Default");
    } else {
        Append(out, at, prefix, v);
        Append(out, at, ") ", rows);
        Append(out, at, " x ", rows);
    }
    out[at] = 0;
}

// Worked out at compile time, so that no process pays for them at start.
struct VersionTables {
    CQRVersionInfo qr[41] = {};
    CQRVersionInfo mqr[5] = {};
    constexpr VersionTables()
    {
        for (int v = 0; v <= 40; ++v) {
            CQRVersionInfo& e = qr[v];
            // Points at the four levels of this version, so the getters can index pECInfo directly
            // by level.
            e.pECInfo = s_arrnQRECInfo[v];
            VersionName(e.pszName, "(", v, 17 + 4 * v);
            // Version 0 stands for automatic choice. It has a name but no dimensions, hence -1
            // throughout.
            if (v == 0) {
                e.nRows = e.nRemainderBits = e.nAlignPatterns = e.nAlignDim = e.nTermLength = -1;
                e.nModeIndLength = -1;
                for (int& p : e.arrnAlignPos)
                    p = -1;
                continue;
            }
            e.nRows = 17 + 4 * v;
            // Modules that do not fill a codeword. Version 2 has 359 free modules: 44 codewords
            // and 7 remainder bits.
            e.nRemainderBits = DataModules(v) % 8;
            AlignPositions(v, e.arrnAlignPos, &e.nAlignDim);
            // Centres form a square grid, but three of its corners are taken by finder patterns.
            // Version 7 has 3 * 3 - 3 = 6 patterns.
            e.nAlignPatterns = e.nAlignDim == 0 ? 0 : e.nAlignDim * e.nAlignDim - 3;
            e.nModeIndLength = 4;
            e.nTermLength = 4;
        }
        for (int v = 0; v <= 4; ++v) {
            CQRVersionInfo& e = mqr[v];
            e.pECInfo = s_arrnMQRECInfo[v];
            VersionName(e.pszName, "(M", v, 9 + 2 * v);
            for (int& p : e.arrnAlignPos)
                p = -1;
            if (v == 0) {
                e.nRows = e.nRemainderBits = e.nAlignPatterns = e.nAlignDim = e.nTermLength = -1;
                e.nModeIndLength = -1;
                continue;
            }
            // Remainder bits and alignment counts are not assigned for M1 to M4 and keep the 0
            // from the member initialisers.
            e.nRows = 9 + 2 * v;
            // M1 has no mode indicator at all, and each further version adds one bit, up to 3 for
            // M4. ModeIndLength derives the same lengths from the group.
            e.nModeIndLength = static_cast<int16_t>(v - 1);
            // Gives terminators of 3, 5, 7 and 9 bits for M1 to M4.
            e.nTermLength = 2 * v + 1;
        }
    }
};

// constexpr forces evaluation by the compiler, so an index outside one of the arrays would stop
// the build instead of corrupting memory.
constexpr VersionTables s_versionTables;

const VersionTables& Tables() { return s_versionTables; }

}  // namespace

// ---------------------------------------------------------------------------
// Tables

const CQRModeInfo* CQRModeInfo::GetModeInfo(int mode)
{
    // Returns null for QRMODE_ECI and QRMODE_NONE too, since neither has a row in s_modeInfo.
    // _OpenMode uses the result unchecked and must therefore be called only with one of the five
    // data modes.
    return (mode >= 0 && mode <= QRMODE_CHINESE) ? &s_modeInfo[mode] : nullptr;
}

// _GenPatterns asks this for each chosen mode before it writes anything in it. A refusal during
// the trial runs makes _CalculateGroup move on to the next group.
bool CQRModeInfo::IsValidForGroup(int mode, int group)
{
    switch (group) {
    case QRGROUP_1_9:
    case QRGROUP_10_26:
    case QRGROUP_27_40:
        return mode >= QRMODE_NUMERIC && mode <= QRMODE_ECI;
    case QRGROUP_M1:
        return mode == QRMODE_NUMERIC;
    case QRGROUP_M2:
        return mode == QRMODE_NUMERIC || mode == QRMODE_ALNUM;
    case QRGROUP_M3:
    case QRGROUP_M4:
        // Micro QR has no mode indicator for the Chinese mode: a symbol
        // written so could not be read.
        return mode >= QRMODE_NUMERIC && mode <= QRMODE_KANJI;
    default:
        return false;
    }
}

bool _IsMicroQR(int type) { return type == BCT_MICROQR; }

// Version 0 is accepted and yields the "Default" entry, whose sizes are -1; only versions outside
// the table return null.
const CQRVersionInfo* CQRVersionInfo::GetQRVersionInfo(int version, int type)
{
    if (_IsMicroQR(type))
        return (version >= 0 && version <= 4) ? &Tables().mqr[version] : nullptr;
    return (version >= 0 && version <= 40) ? &Tables().qr[version] : nullptr;
}

int CQRVersionInfo::GetCount(int type) { return _IsMicroQR(type) ? 5 : 41; }

int CQRVersionInfo::GetVersionGroup(int version, int type)
{
    // M1 to M4 follow the three QR Code groups, so version 1 becomes group 3. GetMaxBitsForGroup
    // reverses this with group - 2, and the two must change together.
    if (_IsMicroQR(type))
        return version + 2;
    if (version <= 9)
        return QRGROUP_1_9;
    return version <= 26 ? QRGROUP_10_26 : QRGROUP_27_40;
}

// Returns -1 both for a level outside 0 to 3 and for a level that the version lacks, such as level
// 2 in M3, where the table itself holds -1.
int CQRVersionInfo::GetDataWords(int level) const
{
    return (level >= 0 && level <= 3) ? pECInfo[level].nDataWords : -1;
}

int CQRVersionInfo::GetECWords(int level) const
{
    return (level >= 0 && level <= 3) ? pECInfo[level].nECWords : -1;
}

// group counts from 0 here: 0 selects the shorter blocks, any other value the blocks with one more
// data codeword.
int CQRVersionInfo::GetECBlocks(int level, int group) const
{
    if (level < 0 || level > 3)
        return -1;
    return group == 0 ? pECInfo[level].nBlocks1 : pECInfo[level].nBlocks2;
}

int CQRVersionInfo::GetDataPerBlock1(int level) const
{
    return (level >= 0 && level <= 3) ? pECInfo[level].nDataPerBlock1 : -1;
}

// Takes the largest version of the group, as a group is usable as soon as its largest symbol can
// hold the data. The figure is in whole codewords; CapacityBits takes off the four bits that a
// halved last codeword lacks.
int CQRVersionInfo::GetMaxBitsForGroup(int group, int level, int type)
{
    int version;
    switch (group) {
    case QRGROUP_1_9: version = 9; break;
    case QRGROUP_10_26: version = 26; break;
    case QRGROUP_27_40: version = 40; break;
    default: version = group - 2; break;
    }
    const CQRVersionInfo* info = GetQRVersionInfo(version, type);
    if (!info)
        return -1;
    const int words = info->GetDataWords(level);
    return words < 0 ? -1 : 8 * words;
}

bool CQRVersionInfo::IsLastCodewordHalved(int group) { return group == QRGROUP_M1 || group == QRGROUP_M3; }

// Returns the index of the 4-bit data codeword, or -1 if there is none. It is the last data
// codeword: M1 has 3, so index 2; M3 has 11 at level 0 and 9 at level 1, so 10 and 8.
int CQRVersionInfo::GetPositionOfHalfword(int version, int level, int type)
{
    if (!_IsMicroQR(type))
        return -1;
    if (version == 1)
        return 2;
    if (version == 3)
        return level == 0 ? 10 : (level == 1 ? 8 : -1);
    return -1;
}

// ---------------------------------------------------------------------------
// Encoder

namespace {

// One field of the bit stream. A positive nBits is its width; zero or a negative value marks a
// character count of mode -nBits, whose width depends on the version and is settled only in
// _PatternToBit.
struct tagQRBitItem {
    uint16_t wValue;
    int16_t nBits;
};

// Working state of one encoding run, shared by the trial runs that pick a version group and the
// final run that stores the items.
struct tagQRCode {
    tag_BarCode* pBC;
    tagQRBitItem* pItems;
    // Borrowed from a vector in _CreateQRCode, so it is not freed through this structure.
    uint8_t* pData;
    uint8_t* pEC;
    int nItems;
    int nCurCodeWord;
    int nECWords;
    // Bits of the message so far, one total per version group, because the same segments need
    // count fields of different lengths in each group.
    int arrnBits[QR_GROUP_COUNT];
    int eMode;
    int nSegStart;
    // Index of the open segment's count item, which _CloseMode fills in; -1 during a trial run,
    // when no items are stored.
    int nSegItem;
    int bOpenGroup;
    // Width already counted for a digit or character group that may still grow; _AddCodeWord
    // subtracts it when the group is replaced by a wider one.
    int nOpenBits;
    int eGroup;
    // Working state of the segmentation.
    int nLevel;
    // 0 leaves double-byte characters alone, 1 looks for Shift JIS Kanji and 2 for Chinese
    // characters.
    int nCompaction;
    int nDoubled;     // '%' written twice since the segment began
    int nGroupItem;   // item of the open numeric/alphanumeric group
    int nGroupValue;
    // Set once the FNC1 header has been dealt with, so that it is written only ahead of the first
    // data segment.
    bool bFormatDone;
    // True while only the size is being measured: bits are counted and checked against the
    // capacity, but pItems is left untouched.
    bool bDryRun;

    // Returns the counters and the segment state to the start of a message. The record, the
    // buffers, the group, the level and the compaction are kept, so a new pass can follow
    // directly.
    void Reset()
    {
        nItems = 0;
        nCurCodeWord = -1;
        nECWords = 0;
        for (int& b : arrnBits)
            b = 0;
        eMode = QRMODE_NONE;
        nSegStart = 0;
        nSegItem = -1;
        bOpenGroup = 0;
        nOpenBits = 0;
        nDoubled = 0;
        nGroupItem = -1;
        nGroupValue = 0;
        bFormatDone = false;
    }
};

bool IsMicro(const tagQRCode& code) { return _IsMicroQR(code.pBC->eBCType); }

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

bool IsEciMarker(int c) { return c == QR_FC_ECI || c == QR_FC_MODE14 || c == QR_FC_MODE15; }

int _GetEncAlpha(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    switch (c) {
    case ' ': return 36;
    case '$': return 37;
    case '%': return 38;
    case '*': return 39;
    case '+': return 40;
    case '-': return 41;
    case '.': return 42;
    case '/': return 43;
    case ':': return 44;
    // FNC1 shares value 38 with '%'. That is why _ComputeAlphaNum doubles a '%' from the data when
    // an FNC1 format is active.
    case QR_FC_FNC1: return 38;
    default: return -1;
    }
}

// Tests only the two value ranges, not the trail byte; IsShiftJisPair adds that check before two
// bytes are joined.
bool IsKanjiValue(int v) { return (v >= 0x8140 && v <= 0x9FFC) || (v >= 0xE040 && v <= 0xEAA4); }

bool IsChineseValue(int v)
{
    const int hi = v >> 8, lo = v & 0xFF;
    return ((hi >= 0xA1 && hi <= 0xA9) || (hi >= 0xB0 && hi <= 0xF7)) && lo >= 0xA1 && lo <= 0xFE;
}

// A Shift JIS double-byte character: lead byte 0x81..0x9F or 0xE0..0xEA,
// trail byte 0x40..0xFC without 0x7F. Only such pairs may become Kanji: any
// other pair in the numeric range would decode to different bytes.
bool IsShiftJisPair(int first, int second)
{
    if (first > 0xFF || second > 0xFF)
        return false;
    // Without the trail byte test, a pair such as 0x81 0x20 inside a longer range of values could
    // be folded into a Kanji number that decodes to other bytes.
    if (second < 0x40 || second > 0xFC || second == 0x7F)
        return false;
    return IsKanjiValue(first * 256 + second);
}

// The order of the tests matters. Double-byte values come before the single-byte classes, and
// digits before the alphanumeric set, which contains the digits as well.
int _CheckMode(const tagQRCode& code, int c)
{
    if (IsEciMarker(c))
        return QRMODE_ECI;
    if (code.nCompaction == 1 && IsKanjiValue(c))
        return QRMODE_KANJI;
    if (code.nCompaction == 2 && IsChineseValue(c))
        return QRMODE_CHINESE;
    if (IsDigit(c))
        return QRMODE_NUMERIC;
    if (_GetEncAlpha(c) >= 0)
        return QRMODE_ALNUM;
    return QRMODE_BYTE;
}

// Tallies of the look-ahead, indexed by the QRMODE values of the five data modes.
struct ModeCount {
    int n[5] = {0, 0, 0, 0, 0};
};

void _EvalModeCount(const tagQRCode& code, int c, ModeCount& cnt)
{
    if (code.nCompaction == 1 && IsKanjiValue(c))
        ++cnt.n[QRMODE_KANJI];
    else if (code.nCompaction == 2 && IsChineseValue(c))
        ++cnt.n[QRMODE_CHINESE];
    else if (IsDigit(c))
        ++cnt.n[QRMODE_NUMERIC];
    else if (_GetEncAlpha(c) >= 0)
        ++cnt.n[QRMODE_ALNUM];
    else
        ++cnt.n[QRMODE_BYTE];
}

// Chooses the mode for v[0] from the current mode and the elements that follow. Thresholds come
// from the row of the version group, since a switch costs a new mode indicator and count field,
// whose lengths differ between groups. n is the number of elements left and must be at least 1.
int _GetNextMode(const tagQRCode& code, const uint16_t* v, int n)
{
    const int* T = s_arrBits[code.eGroup];
    const int M = code.eMode;
    ModeCount cnt;
    const int first = _CheckMode(code, v[0]);
    // These classes leave no choice: no narrower mode can hold the element, so no look-ahead is
    // needed.
    if (first == QRMODE_ECI || first == QRMODE_KANJI || first == QRMODE_CHINESE || first == QRMODE_BYTE)
        return first;

    if (M == QRMODE_ALNUM) {
        if (!IsDigit(v[0]))
            return QRMODE_ALNUM;
        // Leaves alphanumeric mode only for a long enough run of digits. In versions 1 to 9, 14
        // digits always switch and 6 never do; 8 digits switch at the end of the data but not when
        // an 'A' follows, as the segment would soon have to change back.
        const int lim = T[0] < n ? T[0] : n;
        for (int i = 0; i < lim; ++i) {
            _EvalModeCount(code, v[i], cnt);
            if (!IsDigit(v[i]))
                break;
        }
        if (cnt.n[QRMODE_NUMERIC] >= T[0])
            return QRMODE_NUMERIC;
        if (cnt.n[QRMODE_NUMERIC] < T[1])
            return QRMODE_ALNUM;
        if (cnt.n[QRMODE_ALNUM] > 0)
            return QRMODE_ALNUM;
        return QRMODE_NUMERIC;
    }

    // Leaving byte mode must pay for a new header, so it uses stricter thresholds than the start
    // of a message or a change from another mode, where B and E are just 1.
    int A, B, C, D, E;
    if (M == QRMODE_BYTE) {
        A = T[2]; B = T[3]; C = T[4]; D = T[5]; E = T[6];
    } else {
        A = T[7]; B = 1; C = T[8]; D = T[9]; E = 1;
    }
    if (IsDigit(v[0])) {
        if (M == QRMODE_NUMERIC)
            return QRMODE_NUMERIC;
        const int lim = A < n ? A : n;
        int i = 0, stopClass = QRMODE_NONE;
        // Counts the digits ahead and remembers what ends them. In versions 1 to 9, "123" at the
        // end of the data leaves byte mode because 3 reaches B, while "12" stays in bytes.
        for (; i < lim; ++i) {
            if (!IsDigit(v[i])) {
                stopClass = _CheckMode(code, v[i]);
                break;
            }
            _EvalModeCount(code, v[i], cnt);
        }
        if (stopClass != QRMODE_ALNUM && stopClass != QRMODE_BYTE && cnt.n[QRMODE_NUMERIC] >= B)
            return QRMODE_NUMERIC;
        for (int k = 0; k < A - 1 && i < n; ++k, ++i) {
            _EvalModeCount(code, v[i], cnt);
            if (_CheckMode(code, v[i]) != QRMODE_ALNUM)
                break;
        }
        if (cnt.n[QRMODE_BYTE] > 0 && cnt.n[QRMODE_NUMERIC] >= C)
            return cnt.n[QRMODE_ALNUM] < cnt.n[QRMODE_NUMERIC] - 1 ? QRMODE_NUMERIC : QRMODE_ALNUM;
    }
    // Weighs alphanumeric against byte mode over at most D elements and stops at the first one
    // that alphanumeric mode cannot hold. With no mode open, "A1" gives alphanumeric, but "A1b"
    // gives byte mode.
    const int lim = D < n ? D : n;
    for (int i = 0; i < lim; ++i) {
        _EvalModeCount(code, v[i], cnt);
        if (cnt.n[QRMODE_KANJI] > 0 || cnt.n[QRMODE_BYTE] > 0 || cnt.n[QRMODE_CHINESE] > 0)
            break;
    }
    if ((cnt.n[QRMODE_KANJI] == 0 && cnt.n[QRMODE_CHINESE] == 0 && cnt.n[QRMODE_BYTE] > 0) ||
        cnt.n[QRMODE_ALNUM] < E)
        return QRMODE_BYTE;
    return QRMODE_ALNUM;
}

int CapacityBits(const tagQRCode& code)
{
    int bits = CQRVersionInfo::GetMaxBitsForGroup(code.eGroup, code.nLevel, code.pBC->eBCType);
    // The last data codeword of M1 and M3 has only four bits, so M1 holds 3 * 8 - 4 = 20 bits.
    if (bits >= 0 && CQRVersionInfo::IsLastCodewordHalved(code.eGroup))
        bits -= 4;
    return bits;
}

// Stores (or replaces, index >= 0) an item and keeps the bit totals of the
// message per group. bits <= 0: count placeholder of mode -bits.
BCRESULT _AddCodeWord(tagQRCode& code, int index, int value, int bits, bool open)
{
    BCRESULT status = BCE_OK;
    if (!code.bDryRun) {
        int at = index >= 0 ? index : code.nItems;
        // Refused before the write, so an overlong message cannot run past the end of pItems.
        if (at >= kMaxItems)
            return BCE_INPUT_TOO_LONG;
        code.pItems[at].wValue = static_cast<uint16_t>(value);
        code.pItems[at].nBits = static_cast<int16_t>(bits);
        if (index < 0)
            ++code.nItems;
    }
    if (bits > 0) {
        // Only the growth is added when an open group is replaced. Three digits count 4, then 7 -
        // 4 = 3, then 10 - 7 = 3 bits, together 10.
        for (int& b : code.arrnBits)
            b += bits - code.nOpenBits;
        // A group left open records its width, so the next call can replace it; a finished one
        // records 0, so the next item is counted in full.
        code.nOpenBits = open ? bits : 0;
    } else {
        const CQRModeInfo* mi = CQRModeInfo::GetModeInfo(-bits);
        // Each group adds its own count length. A mode that a group lacks adds 255, which is far
        // above the 20 bits of M1 and so keeps _ComputeSize from choosing M1 for data with
        // letters.
        for (int g = 0; g < QR_GROUP_COUNT; ++g)
            code.arrnBits[g] += mi ? mi->arrbCountInd[g] : 0;
        code.nOpenBits = 0;
    }
    if (code.bDryRun) {
        // Only a trial run tests the capacity here, and it stops at the first item that does not
        // fit. The final run leaves that test to _ComputeSize.
        const int cap = CapacityBits(code);
        if (cap < 0 || code.arrnBits[code.eGroup] > cap)
            status = BCE_INPUT_TOO_LONG;
    }
    return status;
}

int ModeIndLength(const tagQRCode& code)
{
    // M1 to M4 use 0 to 3 bits, the QR Code groups 4.
    return code.eGroup >= QRGROUP_M1 ? code.eGroup - QRGROUP_M1 : 4;
}

BCRESULT _AddStructAppend(tagQRCode& code)
{
    const tagBCQR& q = code.pBC->qr;
    // Twenty bits at the very start of the message: indicator 3, position and total as two nibbles
    // counted from 0, and the parity byte. Symbol 2 of 4 gives 1 * 16 + 3 = 19.
    int s = _AddCodeWord(code, -1, 3, ModeIndLength(code), false);
    if (s == 0)
        s = _AddCodeWord(code, -1, ((q.nAppendIndex - 1) * 16 + (q.nAppendSum - 1)) & 0xFF, 8, false);
    if (s == 0)
        s = _AddCodeWord(code, -1, q.nAppendParity, 8, false);
    return s;
}

// Writes the FNC1 indicator, 5 for the first position and 9 for the second, the latter followed by
// the application indicator. Micro QR has no such mode, so nothing is added there.
BCRESULT _AddFormat(tagQRCode& code)
{
    if (IsMicro(code))
        return 0;
    const tagBCQR& q = code.pBC->qr;
    if (q.eFormat == 1)
        return _AddCodeWord(code, -1, 5, 4, false);
    if (q.eFormat == 2) {
        int s = _AddCodeWord(code, -1, 9, 4, false);
        if (s == 0)
            s = _AddCodeWord(code, -1, q.nAppIndicator, 8, false);
        return s;
    }
    return 0;
}

bool FormatFNC1(const tagQRCode& code)
{
    return !IsMicro(code) && (code.pBC->qr.eFormat == 1 || code.pBC->qr.eFormat == 2);
}

// Ends a segment by storing its character count in the item that _OpenMode reserved. Clearing
// nOpenBits matters when an odd digit or character is left over: the next item would otherwise be
// counted as its continuation.
BCRESULT _CloseMode(tagQRCode& code, int count)
{
    code.nGroupItem = -1;
    code.nOpenBits = 0;
    if (!code.bDryRun && code.nSegItem >= 0)
        code.pItems[code.nSegItem].wValue = static_cast<uint16_t>(count);
    return 0;
}

BCRESULT _OpenMode(tagQRCode& code, int mode, int p)
{
    int s = 0;
    // Waiting for the first data segment puts the FNC1 header after a leading ECI designator,
    // which does not pass through here.
    if (!code.bFormatDone) {
        code.bFormatDone = true;
        s = _AddFormat(code);
    }
    code.eMode = mode;
    const int indLen = ModeIndLength(code);
    const CQRModeInfo* mi = CQRModeInfo::GetModeInfo(mode);
    // The mask fits the indicator to the bits that the group has; M1 has none, so the item is left
    // out.
    if (s == 0 && indLen > 0)
        s = _AddCodeWord(code, -1, mi->arrbModeInd[code.eGroup] & ((1 << indLen) - 1), indLen, false);
    // Chinese mode carries a 4-bit character set number between the mode indicator and the count.
    if (s == 0 && mode == QRMODE_CHINESE)
        s = _AddCodeWord(code, -1, 1, 4, false);
    // Must be read before the count item is added, while nItems is still the index that item will
    // get.
    code.nSegItem = code.bDryRun ? -1 : code.nItems;
    if (s == 0)
        s = _AddCodeWord(code, -1, 0, -mode, false);
    code.nSegStart = p;
    code.nDoubled = 0;
    code.nGroupItem = -1;
    return s;
}

// Packs three digits into 10 bits and rewrites the same item as each one arrives: "123" is stored
// as 1 in 4 bits, then 12 in 7, then 123 in 10. If the data ends early, the item already has the
// right short form.
BCRESULT _ComputeNumeric(tagQRCode& code, int p, int c)
{
    const int i = p - code.nSegStart;
    const int digit = c - '0';
    switch (i % 3) {
    case 0:
        code.nGroupValue = digit;
        code.nGroupItem = code.bDryRun ? 0 : code.nItems;
        return _AddCodeWord(code, -1, digit, 4, true);
    case 1:
        code.nGroupValue = code.nGroupValue * 10 + digit;
        return _AddCodeWord(code, code.bDryRun ? 0 : code.nGroupItem, code.nGroupValue, 7, true);
    default:
        code.nGroupValue = code.nGroupValue * 10 + digit;
        {
            const int s = _AddCodeWord(code, code.bDryRun ? 0 : code.nGroupItem, code.nGroupValue, 10, false);
            code.nGroupItem = -1;
            return s;
        }
    }
}

// One alphanumeric character at character index k of the segment.
BCRESULT AddAlnumChar(tagQRCode& code, int k, int value)
{
    // An even position opens a 6-bit item, an odd one turns it into an 11-bit pair. "AB" is first
    // 10, then 10 * 45 + 11 = 461.
    if (k % 2 == 0) {
        code.nGroupValue = value;
        code.nGroupItem = code.bDryRun ? 0 : code.nItems;
        return _AddCodeWord(code, -1, value, 6, true);
    }
    code.nGroupValue = code.nGroupValue * 45 + value;
    const int s = _AddCodeWord(code, code.bDryRun ? 0 : code.nGroupItem, code.nGroupValue, 11, false);
    code.nGroupItem = -1;
    return s;
}

BCRESULT _ComputeAlphaNum(tagQRCode& code, int p, int c)
{
    const int value = _GetEncAlpha(c);
    if (value < 0)
        return BCE_UNEXPECTED;
    // The position counts written characters, not input elements; each doubled '%' so far has
    // shifted the pairing by one.
    const int k = p - code.nSegStart + code.nDoubled;
    int s = AddAlnumChar(code, k, value);
    // ISO/IEC 18004 7.4.8: in either FNC1 mode a data '%' is written as "%%",
    // since a single '%' stands for FNC1.
    if (s == 0 && c == '%' && FormatFNC1(code)) {
        // The extra character also has to enter the segment's count, which _GenPatterns works out
        // from nDoubled.
        ++code.nDoubled;
        s = AddAlnumChar(code, k + 1, value);
    }
    return s;
}

BCRESULT _Compute8Bit(tagQRCode& code, int p, int c)
{
    // Tested before the range check, so the marker is written as byte 29, the GS control
    // character, whatever its own code value is.
    if (c == QR_FC_FNC1)
        return _AddCodeWord(code, -1, 29, 8, false);
    if (c >= 256) {
        code.pBC->nInvalidDataPos = p;
        return BCE_WRONG_CHARACTER;
    }
    return _AddCodeWord(code, -1, c, 8, false);
}

// Closes the gap between the two Shift JIS ranges and packs lead and trail byte into 13 bits.
// 0x935F less 0x8140 is 0x121F, and 0x12 * 0xC0 + 0x1F gives 3487.
BCRESULT _ComputeKanji(tagQRCode& code, int p, int c)
{
    int v;
    if (c >= 0x8140 && c <= 0x9FFC)
        v = c - 0x8140;
    else if (c >= 0xE040 && c <= 0xEAA4)
        v = c - 0xC140;
    else {
        code.pBC->nInvalidDataPos = p;
        return BCE_WRONG_CHARACTER;
    }
    return _AddCodeWord(code, -1, (v >> 8) * 0xC0 + (v & 0xFF), 13, false);
}

// Numbers the rows without the gap between the two lead byte ranges. 0xB0A1 becomes 10 * 96 = 960,
// just past 957, the highest value of the first range; the largest possible value, 8157, still
// fits in 13 bits.
BCRESULT _ComputeChinese(tagQRCode& code, int c)
{
    const int hi = c >> 8, lo = c & 0xFF;
    if (lo <= 0xA0 || lo == 0xFF)
        return BCE_UNEXPECTED;
    int v;
    if (hi >= 0xA1 && hi <= 0xAA)
        v = (hi - 0xA1) * 0x60 + (lo - 0xA1);
    else if (hi >= 0xB0 && hi <= 0xFA)
        v = (hi - 0xA6) * 0x60 + (lo - 0xA1);
    else
        return BCE_UNEXPECTED;
    return _AddCodeWord(code, -1, v, 13, false);
}

// ECI designator; returns the number of elements consumed.
BCRESULT _AddECI(tagQRCode& code, const uint16_t* v, int n, int p, int* consumed)
{
    const int marker = v[p];
    const int ind = marker == QR_FC_ECI ? 7 : (marker == QR_FC_MODE14 ? 14 : 15);
    int number = 0, k = 1;
    // Reads at most six digits after the marker, so further digits remain ordinary data. At least
    // the marker itself is reported as consumed, which keeps the loop in _GenPatterns moving.
    while (k <= 6 && p + k < n && IsDigit(v[p + k])) {
        number = number * 10 + (v[p + k] - '0');
        ++k;
    }
    *consumed = k;
    int s = _AddCodeWord(code, -1, ind, ModeIndLength(code), false);
    if (s)
        return s;
    // The leading bits of the first byte tell the reader the length: numbers up to 127 take one
    // byte, up to 16383 two and larger ones three. ECI 1000 is written as 128 + 3 = 131 and 232.
    if (number <= 127)
        return _AddCodeWord(code, -1, number, 8, false);
    if (number <= 16383) {
        s = _AddCodeWord(code, -1, 128 + number / 256, 8, false);
        return s ? s : _AddCodeWord(code, -1, number & 0xFF, 8, false);
    }
    s = _AddCodeWord(code, -1, 192 + number / 65536, 8, false);
    if (s == 0)
        s = _AddCodeWord(code, -1, (number >> 8) & 0xFF, 8, false);
    return s ? s : _AddCodeWord(code, -1, number & 0xFF, 8, false);
}

// Walks the message once, choosing a mode for each element and opening or closing segments as it
// changes. A trial run and the final run take the same path, so both split the data alike for the
// same group. It expects a freshly reset state with eGroup and nLevel set.
BCRESULT _GenPatterns(tagQRCode& code, bool dryRun)
{
    tag_BarCode* bc = code.pBC;
    code.bDryRun = dryRun;
    const uint16_t* v = static_cast<const uint16_t*>(bc->pIntData);
    const int n = v ? bc->nIntDataLen : 0;
    int s = 0;
    // The header is written only if both the index and the total are given; -1 means not set.
    if (!IsMicro(code) && bc->qr.nAppendIndex != -1 && bc->qr.nAppendSum != -1)
        s = _AddStructAppend(code);
    int p = 0;
    while (s == 0 && p < n) {
        const int m = _GetNextMode(code, v + p, n - p);
        if (!CQRModeInfo::IsValidForGroup(m, code.eGroup))
            return BCE_INVALID_PARAMETER;
        if (m != code.eMode) {
            // The count has to be taken before nDoubled is cleared, or the doubled '%' characters
            // would be missing from it.
            if (code.eMode != QRMODE_NONE)
                s = _CloseMode(code, p + code.nDoubled - code.nSegStart);
            code.nDoubled = 0;
            // An ECI designator belongs to no segment. With no mode open, the next data element
            // starts a new segment even if its mode is the same as before.
            if (m == QRMODE_ECI)
                code.eMode = QRMODE_NONE;
            else if (s == 0)
                s = _OpenMode(code, m, p);
            if (s)
                break;
        }
        const int c = v[p];
        switch (m) {
        case QRMODE_NUMERIC:
            s = IsDigit(c) ? _ComputeNumeric(code, p, c) : BCE_UNEXPECTED;
            break;
        case QRMODE_ALNUM: s = _ComputeAlphaNum(code, p, c); break;
        case QRMODE_BYTE: s = _Compute8Bit(code, p, c); break;
        case QRMODE_KANJI: s = _ComputeKanji(code, p, c); break;
        case QRMODE_CHINESE: s = _ComputeChinese(code, c); break;
        case QRMODE_ECI: {
            int consumed = 1;
            s = _AddECI(code, v, n, p, &consumed);
            p += consumed;
            // p has already moved past the marker and its digits, so the common increment below
            // must be skipped.
            continue;
        }
        default: s = BCE_UNEXPECTED; break;
        }
        ++p;
    }
    if (s == 0 && code.eMode != QRMODE_NONE)
        s = _CloseMode(code, p + code.nDoubled - code.nSegStart);
    return s;
}

// Lowers the requested level to the highest one that the Micro QR version offers: 0 for M1, 1 for
// M2 and M3, 2 for M4. It depends on eGroup and has to run again whenever the group changes.
void _CheckErrorCorrectionLevel(tagQRCode& code)
{
    tag_BarCode* bc = code.pBC;
    int level = bc->qr.eECLevel;
    if (IsMicro(code)) {
        switch (code.eGroup) {
        case QRGROUP_M1: level = 0; break;
        case QRGROUP_M2:
        case QRGROUP_M3:
            if (level > 1)
                level = 1;
            break;
        case QRGROUP_M4:
            if (level > 2)
                level = 2;
            break;
        default: break;
        }
    }
    bc->qr.nECLevelUsed = level;
    code.nLevel = level;
}

// Version 0 asks for automatic choice. Micro QR keeps its setting in another part of the record.
int RequestedVersion(const tag_BarCode* bc) { return _IsMicroQR(bc->eBCType) ? bc->mqr.eVersion : bc->qr.eVersion; }

// Settles the version group before the real encoding, because thresholds, indicator lengths and
// allowed modes depend on it. Without a requested version it tries the groups from small to large
// and stops at the first that takes the whole message.
BCRESULT _CalculateGroup(tagQRCode& code)
{
    tag_BarCode* bc = code.pBC;
    const int requested = RequestedVersion(bc);
    const int maxVersion = IsMicro(code) ? 4 : 40;
    if (requested != 0) {
        if (requested < 0 || requested > maxVersion)
            return BCE_INVALID_PARAMETER;
        code.eGroup = CQRVersionInfo::GetVersionGroup(requested, bc->eBCType);
        return 0;
    }
    const int firstGroup = IsMicro(code) ? QRGROUP_M1 : QRGROUP_1_9;
    const int lastGroup = IsMicro(code) ? QRGROUP_M4 : QRGROUP_27_40;
    int s = BCE_INPUT_TOO_LONG;
    for (int g = firstGroup; g <= lastGroup; ++g) {
        code.eGroup = g;
        _CheckErrorCorrectionLevel(code);
        s = _GenPatterns(code, true);
        // Clears the totals of the trial run; otherwise the next group, or the final run, would
        // start with bits already counted.
        code.Reset();
        // Only "too long" and "mode not available" can be cured by a larger group. Success and
        // errors such as a wrong character end the search.
        if (s != BCE_INPUT_TOO_LONG && s != BCE_INVALID_PARAMETER)
            return s;
    }
    return s;
}

// Only M1 and M2 restrict the characters. Checking them ahead of _GenPatterns lets the caller
// learn the position of the bad element, which the mode check there does not report.
BCRESULT _CheckInputData(tagQRCode& code)
{
    tag_BarCode* bc = code.pBC;
    const uint16_t* v = static_cast<const uint16_t*>(bc->pIntData);
    for (int i = 0; v && i < bc->nIntDataLen; ++i) {
        const bool ok = code.eGroup == QRGROUP_M1 ? IsDigit(v[i])
                                                  : (code.eGroup == QRGROUP_M2 ? _GetEncAlpha(v[i]) >= 0 : true);
        if (!ok) {
            bc->nInvalidDataPos = i;
            return BCE_WRONG_CHARACTER;
        }
    }
    return 0;
}

int VersionCapacityBits(const tagQRCode& code, int version)
{
    const CQRVersionInfo* info = CQRVersionInfo::GetQRVersionInfo(version, code.pBC->eBCType);
    if (!info)
        return -1;
    const int words = info->GetDataWords(code.nLevel);
    if (words < 0)
        return -1;
    const int group = CQRVersionInfo::GetVersionGroup(version, code.pBC->eBCType);
    return 8 * words - (CQRVersionInfo::IsLastCodewordHalved(group) ? 4 : 0);
}

// Finds the exact version once the bit totals are final. At level 3, "HELLO WORLD" needs 4 + 9 +
// 61 = 74 bits; version 1 offers 72, so version 2 with 128 is taken.
BCRESULT _ComputeSize(tagQRCode& code)
{
    tag_BarCode* bc = code.pBC;
    const int requested = RequestedVersion(bc);
    const int maxVersion = IsMicro(code) ? 4 : 40;
    int version = -1;
    if (requested != 0) {
        if (requested < 0 || requested > maxVersion)
            return BCE_INVALID_PARAMETER;
        const int cap = VersionCapacityBits(code, requested);
        if (cap < 0)
            return BCE_INVALID_PARAMETER;
        const int group = CQRVersionInfo::GetVersionGroup(requested, bc->eBCType);
        if (code.arrnBits[group] > cap)
            return BCE_INPUT_TOO_LONG;
        version = requested;
    } else {
        for (int v = 1; v <= maxVersion; ++v) {
            const int cap = VersionCapacityBits(code, v);
            const int group = CQRVersionInfo::GetVersionGroup(v, bc->eBCType);
            // Each version is compared with the total of its own group, as the count fields
            // differ. A level that the version lacks gives a capacity of -1 and is passed over.
            if (cap >= 0 && cap >= code.arrnBits[group]) {
                version = v;
                break;
            }
        }
        if (version < 0)
            return BCE_INPUT_TOO_LONG;
    }
    if (IsMicro(code))
        bc->mqr.nVersionUsed = version;
    else
        bc->qr.nVersionUsed = version;
    return 0;
}

int UsedVersion(const tag_BarCode* bc) { return _IsMicroQR(bc->eBCType) ? bc->mqr.nVersionUsed : bc->qr.nVersionUsed; }

// Items -> data codewords: bits MSB first, terminator, zero fill, pads.
BCRESULT _PatternToBit(tagQRCode& code, int nDataWords)
{
    tag_BarCode* bc = code.pBC;
    const int version = UsedVersion(bc);
    const int group = CQRVersionInfo::GetVersionGroup(version, bc->eBCType);
    const int half = CQRVersionInfo::GetPositionOfHalfword(version, code.nLevel, bc->eBCType);
    // half is the index of the 4-bit codeword, or -1 when all codewords are whole.
    const int capBits = 8 * nDataWords - (half >= 0 ? 4 : 0);
    BitStream bits;
    if (!bits.Reserve(static_cast<size_t>(capBits)))
        return BCE_OUT_OF_MEMORY;
    for (int i = 0; i < code.nItems; ++i) {
        const tagQRBitItem& it = code.pItems[i];
        int len = it.nBits;
        if (len <= 0) {
            const CQRModeInfo* mi = CQRModeInfo::GetModeInfo(-len);
            if (!mi)
                return BCE_UNEXPECTED;
            len = mi->arrbCountInd[group];
            // Rejects the 255 that marks a missing mode before it is used as a shift, and a count
            // too large for its field: 10 bits take no more than 1023 digits.
            if (len > 16 || it.wValue >= (1u << len))
                return BCE_INPUT_TOO_LONG;
        }
        if (!bits.Append(it.wValue, len))
            return BCE_OUT_OF_MEMORY;
    }
    if (static_cast<int>(bits.Length()) > capBits)
        return BCE_INPUT_TOO_LONG;
    // ISO/IEC 18004 7.4.9: the terminator is abbreviated to the capacity left
    // when it does not fit whole.
    const CQRVersionInfo* info = CQRVersionInfo::GetQRVersionInfo(version, bc->eBCType);
    if (!info)
        return BCE_UNEXPECTED;
    int term = info->GetTermLength();
    const int left = capBits - static_cast<int>(bits.Length());
    if (term > left)
        term = left;
    bits.Append(0, term);
    const size_t total = bits.Length();
    size_t pos = 0;
    bool padToggle = false;
    // Seventy-four data bits and a 4-bit terminator in 13 codewords fill nine of them; the tenth
    // takes the last 6 bits shifted left by 2, and 236, 17, 236 follow as padding.
    for (int w = 0; w < nDataWords; ++w) {
        const int len = (w == half) ? 4 : 8;
        if (pos >= total) {
            // whole pad codewords 11101100 / 00010001; a 4-bit one is 0000
            code.pData[w] = (len == 4) ? 0 : (padToggle ? 17 : 236);
            padToggle = !padToggle;
            continue;
        }
        // A codeword the data ends in is filled with 0.
        const int take = total - pos < static_cast<size_t>(len) ? static_cast<int>(total - pos) : len;
        // In the 4-bit codeword the value ends up in the low nibble, which is what
        // _AddErrorCorrection expects.
        const int value = static_cast<int>(bits.Read(pos, take)) << (len - take);
        pos += static_cast<size_t>(take);
        code.pData[w] = static_cast<uint8_t>(value);
    }
    return 0;
}

BCRESULT _AddErrorCorrection(tagQRCode& code, int nDataWords, std::vector<uint8_t>& out)
{
    tag_BarCode* bc = code.pBC;
    const int version = UsedVersion(bc);
    const CQRVersionInfo* info = CQRVersionInfo::GetQRVersionInfo(version, bc->eBCType);
    if (!info)
        return BCE_UNEXPECTED;
    // Division by the number of blocks relies on a version and level that exist; _CreateQRCode
    // makes sure of that through the data codeword count.
    const int b1 = info->GetECBlocks(code.nLevel, 0), b2 = info->GetECBlocks(code.nLevel, 1);
    const int blocks = b1 + b2;
    const int e = info->GetECWords(code.nLevel) / blocks;
    // Rounds down to the length of the shorter blocks. Version 5 at level 2 has 62 data codewords
    // in 4 blocks: k is 15, and the two blocks of the second group hold 16.
    const int k = nDataWords / blocks;
    const int half = CQRVersionInfo::GetPositionOfHalfword(version, code.nLevel, bc->eBCType);
    code.nECWords = e * blocks;
    std::vector<uint8_t> ec(static_cast<size_t>(code.nECWords));
    std::vector<int> powers(256), logs(256), gen(static_cast<size_t>(e) + 1);
    // Coefficients from the constant term upwards of x^8 + x^4 + x^3 + x^2 + 1, the field
    // polynomial of QR Code. Another polynomial would give check codewords that no reader accepts.
    static const int poly[9] = {1, 0, 1, 1, 1, 0, 0, 0, 1};
    int s = _GenGalois(powers.data(), logs.data(), poly, 8);
    if (s == 0)
        s = _GenGenPolynom(gen.data(), powers.data(), logs.data(), 8, e, 1);
    if (s)
        return s;
    // The four bits count as the high half of a byte in the Reed-Solomon arithmetic. They are
    // moved back afterwards, so that the output again has them in the low nibble.
    if (half >= 0)
        code.pData[half] = static_cast<uint8_t>(code.pData[half] << 4);
    int offset = 0;
    for (int b = 0; b < blocks; ++b) {
        const int len = b < b1 ? k : k + 1;
        s = _ComputeRS(ec.data() + b * e, e, code.pData + offset, len, powers.data(), logs.data(), gen.data(), 8,
                       1, 1);
        offset += len;
    }
    if (half >= 0)
        code.pData[half] = static_cast<uint8_t>(code.pData[half] >> 4);
    if (s)
        return s;
    out.clear();
    // Takes the first codeword of each block, then the second of each, and so on, so that local
    // damage is spread over the blocks. In version 5 at level 2, the output starts with data
    // codewords 0, 15, 30 and 46.
    for (int i = 0; i < k; ++i) {
        for (int b = 0, off = 0; b < blocks; off += (b < b1 ? k : k + 1), ++b)
            out.push_back(code.pData[off + i]);
    }
    // The longer blocks still have one codeword each, which follows after all the common
    // positions: 45 and 61 in the same example.
    for (int b = b1, off = b1 * k; b < blocks; off += k + 1, ++b)
        out.push_back(code.pData[off + k]);
    for (int i = 0; i < e; ++i)
        for (int b = 0; b < blocks; ++b)
            out.push_back(ec[static_cast<size_t>(b * e + i)]);
    return 0;
}

// An explicit setting wins; -1 means automatic. Kanji is then assumed only for code page encoding
// with the default page or 932, as pairs of bytes from another page would be read as the wrong
// characters.
int _GetMBCompaction(const tag_BarCode* bc)
{
    if (bc->qr.eMBCompaction != -1)
        return bc->qr.eMBCompaction;
    if (bc->eEncodingMode == kEncModeCodePage &&
        (bc->eCodePage == kCodePageDefault || bc->eCodePage == kCodePageCP932 ||
         (bc->eCodePage == kCodePageCustom && bc->nCodePageCustom == 932)))
        return 1;
    return 0;
}

// Pairs two elements into one double-byte character where they form one.
BCRESULT _FormatMulitByte(tag_BarCode* bc, int compaction)
{
    uint16_t* v = static_cast<uint16_t*>(bc->pIntData);
    if (!v || (compaction != 1 && compaction != 2))
        return 0;
    const int n = bc->nIntDataLen;
    int out = 0;
    // Works in place from left to right; the write position never passes the read position, so no
    // unread element is overwritten. The bytes 0x93 0x5F become the single element 0x935F, and a
    // byte without a partner stays as it is.
    for (int i = 0; i < n; ++i) {
        if (i + 1 < n) {
            const int a = v[i], b = v[i + 1];
            const bool pair = compaction == 1 ? IsShiftJisPair(a, b)
                                              : (a < 256 && b < 256 && IsChineseValue(a * 256 + b));
            if (pair) {
                v[out++] = static_cast<uint16_t>(a * 256 + b);
                ++i;
                continue;
            }
        }
        v[out++] = v[i];
    }
    // With no pairs found, this writes at the old length, so the buffer needs room for one element
    // beyond nIntDataLen.
    v[out] = 0;
    bc->nIntDataLen = out;
    return 0;
}

}  // namespace

// Runs the whole encoding: pair the double-byte characters, check HIBC data, choose the group,
// build the items, fix the version, pack the codewords and add the error correction. Each step
// needs the results of those before it and runs only while s is 0. Later error positions count in
// paired elements, since pairing shortens the data in the record.
BCRESULT _CreateQRCode(tag_BarCode* bc)
{
    if (!bc)
        return BCE_INVALID_PARAMETER;
    _QRFreeModules(bc);
    tagQRCode code;
    // Zeroes the pointers as well, so the free near the end is valid even if a step fails before
    // pItems is allocated.
    memset(&code, 0, sizeof code);
    code.pBC = bc;
    code.Reset();
    code.nCompaction = _GetMBCompaction(bc);
    // Micro QR has no Chinese mode indicator: its pairs stay bytes.
    if (_IsMicroQR(bc->eBCType) && code.nCompaction == 2)
        code.nCompaction = 0;

    int s = _FormatMulitByte(bc, code.nCompaction);
    if (s == 0 && bc->eBCType == BCT_HIBC_LIC_QRCODE)
        s = _CheckHibcLic_W(bc);
    if (s == 0 && bc->eBCType == BCT_HIBC_PAS_QRCODE)
        s = _CheckHibcPas_W(bc);
    if (s == 0) {
        code.pItems = static_cast<tagQRBitItem*>(calloc(kMaxItems, sizeof(tagQRBitItem)));
        if (!code.pItems)
            s = BCE_OUT_OF_MEMORY;
    }
    if (s == 0)
        s = _CalculateGroup(code);
    if (s == 0 && _IsMicroQR(bc->eBCType))
        s = _CheckInputData(code);
    if (s == 0) {
        // Needed here too: with a requested version, _CalculateGroup returns without setting the
        // level.
        _CheckErrorCorrectionLevel(code);
        s = _GenPatterns(code, false);
    }
    if (s == 0)
        s = _ComputeSize(code);
    std::vector<uint8_t> data, out;
    int nDataWords = 0;
    if (s == 0) {
        const CQRVersionInfo* info = CQRVersionInfo::GetQRVersionInfo(UsedVersion(bc), bc->eBCType);
        nDataWords = info ? info->GetDataWords(code.nLevel) : -1;
        // A level that the version lacks has -1 data codewords and no blocks. Stopping here
        // prevents a bad buffer size and a division by zero in _AddErrorCorrection.
        if (nDataWords <= 0)
            s = BCE_INVALID_PARAMETER;
    }
    if (s == 0) {
        data.resize(static_cast<size_t>(nDataWords));
        code.pData = data.data();
        s = _PatternToBit(code, nDataWords);
    }
    if (s == 0)
        s = _AddErrorCorrection(code, nDataWords, out);
    if (s == 0) {
        // The pattern buffer has to be in place already and large enough for data and check
        // codewords together; it is not allocated or enlarged here.
        if (!bc->pPattern || bc->nPatternSize < static_cast<int>(out.size()))
            s = BCE_UNEXPECTED;
        else {
            memcpy(bc->pPattern, out.data(), out.size());
            bc->nPatternLen = static_cast<int>(out.size());
        }
    }
    free(code.pItems);
    // The symbol is finished here, mask choice included: drawing and the
    // size queries only read the modules.
    if (s == 0)
        s = _QRStoreModules(bc);
    return s;
}

// XORs all bytes of the message. A paired element contributes both halves, so 0x935F gives 0x93 ^
// 0x5F = 0xCC, the same as its two bytes one by one. Null data or a length of 0 gives 0.
int _CalcSAParity(const uint16_t* data, int len)
{
    int parity = 0;
    for (int i = 0; data && i < len; ++i) {
        const int v = data[i];
        if (v >= 256)
            parity ^= (v >> 8) & 0xFF;
        parity ^= v & 0xFF;
    }
    return parity;
}
