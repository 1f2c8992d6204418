// GS1 DataBar tables of ISO/IEC 24724:2011.
#include "linear/databartables.h"

namespace zvrss {
// Tables 1, 2, 6 and 8: per location, the groups in order of value.
const CRSSInfo CRSSInfo::s_aInfo[4][7] = {
    {
        CRSSInfo(160, 0, CRSSInfoSubset(4, 1, 1), CRSSInfoSubset(12, 8, 161)),
        CRSSInfo(960, 161, CRSSInfoSubset(6, 3, 10), CRSSInfoSubset(10, 6, 80)),
        CRSSInfo(2014, 961, CRSSInfoSubset(8, 5, 34), CRSSInfoSubset(8, 4, 31)),
        CRSSInfo(2714, 2015, CRSSInfoSubset(10, 6, 70), CRSSInfoSubset(6, 3, 10)),
        CRSSInfo(2840, 2715, CRSSInfoSubset(12, 8, 126), CRSSInfoSubset(4, 1, 1)),
        CRSSInfo(),
        CRSSInfo(),
    },
    {
        CRSSInfo(335, 0, CRSSInfoSubset(10, 7, 84), CRSSInfoSubset(5, 2, 4)),
        CRSSInfo(1035, 336, CRSSInfoSubset(8, 5, 35), CRSSInfoSubset(7, 4, 20)),
        CRSSInfo(1515, 1036, CRSSInfoSubset(6, 3, 10), CRSSInfoSubset(9, 6, 48)),
        CRSSInfo(1596, 1516, CRSSInfoSubset(4, 1, 1), CRSSInfoSubset(11, 8, 81)),
        CRSSInfo(),
        CRSSInfo(),
        CRSSInfo(),
    },
    {
        CRSSInfo(183063, 0, CRSSInfoSubset(9, 3, 28), CRSSInfoSubset(17, 6, 6538)),
        CRSSInfo(820063, 183064, CRSSInfoSubset(13, 4, 728), CRSSInfoSubset(13, 5, 875)),
        CRSSInfo(1000775, 820064, CRSSInfoSubset(17, 6, 6454), CRSSInfoSubset(9, 3, 28)),
        CRSSInfo(1491020, 1000776, CRSSInfoSubset(11, 4, 203), CRSSInfoSubset(15, 5, 2415)),
        CRSSInfo(1979844, 1491021, CRSSInfoSubset(15, 5, 2408), CRSSInfoSubset(11, 4, 203)),
        CRSSInfo(1996938, 1979845, CRSSInfoSubset(7, 1, 1), CRSSInfoSubset(19, 8, 17094)),
        CRSSInfo(2013570, 1996939, CRSSInfoSubset(19, 8, 16632), CRSSInfoSubset(7, 1, 1)),
    },
    {
        CRSSInfo(347, 0, CRSSInfoSubset(5, 2, 4), CRSSInfoSubset(12, 7, 87)),
        CRSSInfo(1387, 348, CRSSInfoSubset(7, 4, 20), CRSSInfoSubset(10, 5, 52)),
        CRSSInfo(2947, 1388, CRSSInfoSubset(9, 5, 52), CRSSInfoSubset(8, 4, 30)),
        CRSSInfo(3987, 2948, CRSSInfoSubset(11, 6, 104), CRSSInfoSubset(6, 3, 10)),
        CRSSInfo(4191, 3988, CRSSInfoSubset(13, 8, 204), CRSSInfoSubset(4, 1, 1)),
        CRSSInfo(),
        CRSSInfo(),
    },
};

// Table 4: the omnidirectional finder patterns, values 0 to 8.
const unsigned char CRSSInfo::s_abRSS14Finder[9][5] = {
    {3, 8, 2, 1, 1},
    {3, 5, 5, 1, 1},
    {3, 3, 7, 1, 1},
    {3, 1, 9, 1, 1},
    {2, 7, 4, 1, 1},
    {2, 5, 6, 1, 1},
    {2, 3, 8, 1, 1},
    {1, 5, 7, 1, 1},
    {1, 3, 9, 1, 1},
};

// Table 15: the Expanded finder patterns A to F.
const unsigned char CRSSInfo::s_abRSSExpFinder[6][5] = {
    {1, 8, 4, 1, 1},
    {3, 6, 4, 1, 1},
    {3, 4, 6, 1, 1},
    {3, 2, 8, 1, 1},
    {2, 6, 5, 1, 1},
    {2, 2, 9, 1, 1},
};

// Table 14: the finder sequences for 3-4, 5-6, ..., 21-22 symbol characters
// (0 to 5 for A to F; 6 where the sequence has ended).
const unsigned char CRSSInfo::s_abRSSExpFindSeq[10][11] = {
    {0, 0, 6, 6, 6, 6, 6, 6, 6, 6, 6},
    {0, 1, 1, 6, 6, 6, 6, 6, 6, 6, 6},
    {0, 2, 1, 3, 6, 6, 6, 6, 6, 6, 6},
    {0, 4, 1, 3, 2, 6, 6, 6, 6, 6, 6},
    {0, 4, 1, 3, 3, 5, 6, 6, 6, 6, 6},
    {0, 4, 1, 3, 4, 5, 5, 6, 6, 6, 6},
    {0, 0, 1, 1, 2, 2, 3, 3, 6, 6, 6},
    {0, 0, 1, 1, 2, 2, 3, 4, 4, 6, 6},
    {0, 0, 1, 1, 2, 2, 3, 4, 5, 5, 6},
    {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5},
};

// For 4 to 22 symbol characters: the 1-based data character that takes each
// weight slot (0: none), 0x80 after the last slot.
const unsigned char CRSSInfo::s_abRSSExpCheckSeq[19][23] = {
    {1, 2, 3, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
    {1, 0, 0, 4, 0, 2, 3, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
    {1, 0, 0, 4, 5, 2, 3, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
    {1, 0, 0, 4, 5, 0, 0, 0, 0, 2, 3, 0, 0, 6, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
    {1, 0, 0, 4, 5, 0, 0, 0, 0, 2, 3, 0, 0, 6, 7, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
    {1, 0, 0, 4, 5, 0, 0, 8, 0, 0, 0, 0, 0, 6, 7, 0, 0, 2, 3, 0x80, 0x80, 0x80, 0x80},
    {1, 0, 0, 4, 5, 0, 0, 8, 9, 0, 0, 0, 0, 6, 7, 0, 0, 2, 3, 0x80, 0x80, 0x80, 0x80},
    {1, 0, 0, 4, 5, 0, 0, 0, 0, 0, 0, 8, 9, 6, 7, 0, 0, 2, 3, 0, 0, 10, 0x80},
    {1, 0, 0, 4, 5, 0, 0, 0, 0, 0, 0, 8, 9, 6, 7, 0, 0, 2, 3, 0, 0, 10, 11},
    {1, 0, 0, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 6, 7, 8, 9, 2, 3, 12, 0, 10, 11},
    {1, 0, 0, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 6, 7, 8, 9, 2, 3, 12, 13, 10, 11},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 0, 16, 0, 14, 15, 0x80, 0x80, 0x80, 0x80},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 0, 16, 17, 14, 15, 0x80, 0x80, 0x80, 0x80},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 0, 0, 0, 14, 15, 16, 17, 18, 0x80},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 0, 0, 0, 14, 15, 16, 17, 18, 19},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 12, 13, 10, 11, 16, 17, 14, 15, 20, 0, 18, 19},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 12, 13, 10, 11, 16, 17, 14, 15, 20, 21, 18, 19},
};

// Annex C: the Limited check characters as indices of their odd/even
// width pairs (odd index x 21 + even index).
const unsigned short CRSSInfo::s_awRSSLtdFinderSeq[89] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
    15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
    30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 45,
    52, 57, 63, 64, 65, 66, 73, 74, 75, 76, 77, 78, 79, 82, 126,
    127, 128, 129, 130, 132, 141, 142, 143, 144, 145, 146, 210, 211, 212, 213,
    214, 215, 216, 217, 220, 316, 317, 318, 319, 320, 322, 323, 326, 337,
};

}  // namespace zvrss

namespace zvrss {

const CRSSInfo* CRSSInfo::GetInfo(tag_eRSSLocation location, long value)
{
    if (location < RSSLOC_OUTSIDE || location > RSSLOC_EXPANDED) return nullptr;
    for (const CRSSInfo& g : s_aInfo[location])
        if (g.m_nMaxValue >= value) return &g;
    return nullptr;
}

const unsigned char* CRSSInfo::GetRSS14FinderPattern(int index)
{
    return index >= 0 && index < 9 ? s_abRSS14Finder[index] : nullptr;
}

int CRSSInfo::GetRSSLtdFinderSequence(int checksum)
{
    return checksum >= 0 && checksum < 89 ? s_awRSSLtdFinderSeq[checksum] : -1;
}

const unsigned char* CRSSInfo::GetRSSExpFinderPattern(int n, int d)
{
    const int row = (n - 3) / 2;
    if (n < 3 || row > 9 || d < 1 || d > 11) return nullptr;
    const int e = s_abRSSExpFindSeq[row][d - 1];
    return e < 6 ? s_abRSSExpFinder[e] : nullptr;
}

int CRSSInfo::GetRSSExpSymCharRelFinder(int n, int slot)
{
    if (n < 4 || n > 22 || slot < 0 || slot > 22) return -1;
    const int e = s_abRSSExpCheckSeq[n - 4][slot];
    return e == 0x80 ? -1 : e;
}

}  // namespace zvrss
