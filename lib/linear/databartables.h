// GS1 DataBar tables (ISO/IEC 24724): character groups, finder patterns,
// Expanded finder sequences and checksum weight slots, Limited check
// characters.
#pragma once

namespace zvrss {

enum tag_eRSSLocation : int { RSSLOC_OUTSIDE = 0, RSSLOC_INSIDE = 1, RSSLOC_LIMITED = 2, RSSLOC_EXPANDED = 3 };
enum tag_eRSSSubset : int { RSSSUB_EVEN = 0, RSSSUB_ODD = 1 };

// One subset (odd or even elements) of a character group.
class CRSSInfoSubset {
public:
    constexpr CRSSInfoSubset() = default;
    constexpr CRSSInfoSubset(long modules, long maxWidth, long total)
        : m_nModules(modules), m_nMaxWidth(maxWidth), m_nTotal(total)
    {
    }
    long m_nModules = -1;
    long m_nMaxWidth = -1;
    long m_nTotal = -1;
};

// One character group: its values run from m_nGroupSum to m_nMaxValue.
class CRSSInfo {
public:
    constexpr CRSSInfo() = default;
    constexpr CRSSInfo(long maxValue, long groupSum, const CRSSInfoSubset& even, const CRSSInfoSubset& odd)
        : m_nMaxValue(maxValue), m_nGroupSum(groupSum), m_tSubset{even, odd}
    {
    }
    long GetTotal(tag_eRSSSubset s) const { return m_tSubset[s].m_nTotal; }
    long GetGroupSum() const { return m_nGroupSum; }
    long GetMaxWidth(tag_eRSSSubset s) const { return m_tSubset[s].m_nMaxWidth; }
    long GetModules(tag_eRSSSubset s) const { return m_tSubset[s].m_nModules; }

    // The first group of the location's table that holds the value; null
    // when none does.
    static const CRSSInfo* GetInfo(tag_eRSSLocation location, long value);
    static const unsigned char* GetRSS14FinderPattern(int index);
    static int GetRSSLtdFinderSequence(int checksum);
    // The 5 widths of finder d (1-based) of a symbol of n characters; null
    // when there is none.
    static const unsigned char* GetRSSExpFinderPattern(int n, int d);
    // The 1-based data character that takes weight slot `slot` in a symbol
    // of n characters, 0 for none; -1 past the last slot.
    static int GetRSSExpSymCharRelFinder(int n, int slot);

    static constexpr long long RSS14_LINKAGE = 10000000000000LL;
    static constexpr long long RSSLTD_LINKAGE = 2015133531096LL;
    static constexpr short RSSEXP_LINKAGE = 0x800;
    static constexpr long INSIDE = 1597;
    static constexpr long OUTSIDE = 2841;
    static constexpr long PAIR = 4537077;
    static constexpr long RSSLTD_SPLIT = 2013571;

    long m_nMaxValue = -1;
    long m_nGroupSum = -1;
    CRSSInfoSubset m_tSubset[2];

    static const CRSSInfo s_aInfo[4][7];
    static const unsigned char s_abRSS14Finder[9][5];
    static const unsigned char s_abRSSExpFinder[6][5];
    static const unsigned char s_abRSSExpFindSeq[10][11];
    static const unsigned char s_abRSSExpCheckSeq[19][23];
    static const unsigned short s_awRSSLtdFinderSeq[89];
};

}  // namespace zvrss
