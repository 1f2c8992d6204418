// Helpers for the GS1 DataBar tests: records created through the create
// road, their module rows as zint lists them, GS1 element strings in the
// forms the oracles take.
#pragma once

#include <string>
#include <vector>

#include "lintest.h"
#include "linear/databar.h"
#include "support/SymbolHarness.h"

namespace dbtest {

// A record created through the create road.
struct Sym : zvtest::Record {
    BCRESULT hr = BCE_UNEXPECTED;
    Sym(int type, const std::string& data, int segs = 0, bool esc = false)
    {
        BCSetBCType(bc, type);
        if (segs) bc->rss.nSegmPerRow = segs;
        if (esc) BCSetTranslateEsc(bc, 1);
        SetTextA(data);
        hr = Create();
    }
};

inline zvtest::ModuleRow Mods(const char* pattern, long len = -1)
{
    const std::string s = len < 0 ? std::string(pattern) : std::string(pattern, static_cast<size_t>(len));
    return zvtest::PatternModules(s.c_str());
}

// The module rows of a created DataBar symbol, one per distinct row (each
// row and separator row once), as zint's dump lists them.
inline zvtest::ModuleMatrix SymbolRows(tag_BarCode* bc)
{
    zvtest::ModuleMatrix m;
    const int w = bc->rss.nWidth;
    std::vector<char> work(static_cast<size_t>(w) + 1);
    const char* p = bc->pPattern;
    const int len = static_cast<int>(strlen(p));
    switch (bc->eBCType) {
    case BCT_RSS14_STACKED:
    case BCT_RSS14_STACKED_OMNI: {
        const int h = len / 2;
        m.push_back(Mods(p, h));
        if (bc->eBCType == BCT_RSS14_STACKED) {
            EXPECT_EQ(_GetRSSSeparator(0, p, p + h, h, len - h, w, work.data(), 0), BCE_OK);
            m.push_back(Mods(work.data()));
        } else {
            EXPECT_EQ(_GetRSSSeparator(1, p, nullptr, h, 0, w, work.data(), 0), BCE_OK);
            m.push_back(Mods(work.data()));
            EXPECT_EQ(_GetRSSSeparator(2, nullptr, nullptr, 0, 0, w, work.data(), 0), BCE_OK);
            m.push_back(Mods(work.data()));
            EXPECT_EQ(_GetRSSSeparator(1, p + h, nullptr, len - h, 0, w, work.data(), 0), BCE_OK);
            m.push_back(Mods(work.data()));
        }
        m.push_back(Mods(p + h));
        break;
    }
    case BCT_RSS_EXPANDED_STACKED: {
        const int rows = bc->rss.nRows, L = len / rows;
        m.push_back(Mods(p, L));
        EXPECT_EQ(_GetRSSSeparator(2, nullptr, nullptr, 0, 0, w, work.data(), 0), BCE_OK);
        for (int r = 1; r < rows; ++r) {
            m.push_back(Mods(bc->rss.pszSeparators + (r - 1) * w));
            m.push_back(Mods(work.data()));
            m.push_back(Mods(bc->rss.pszSeparators + r * w));
            m.push_back(Mods(p + r * L, L));
        }
        break;
    }
    default: m.push_back(Mods(p)); break;
    }
    return m;
}

inline std::string Plain(const std::string& bracketed, bool escaped)
{
    // The fixed-length AIs' predefined lengths (GS1, 5.4.8.2 of its
    // general rules): no FNC1 after them.
    static const char* const kFixed[] = {"00", "01", "02", "03", "04", "11", "12", "13", "14", "15", "16", "17",
                                         "18", "19", "20", "31", "32", "33", "34", "35", "36", "41"};
    std::string out;
    size_t i = 0;
    while (i < bracketed.size()) {
        const size_t close = bracketed.find(']', i);
        const std::string ai = bracketed.substr(i + 1, close - i - 1);
        size_t next = bracketed.find('[', close);
        if (next == std::string::npos) next = bracketed.size();
        out += ai + bracketed.substr(close + 1, next - close - 1);
        bool fixed = false;
        for (const char* f : kFixed) fixed = fixed || ai.compare(0, 2, f) == 0;
        if (!fixed && next < bracketed.size()) out += escaped ? "\\F" : "\xD2";
        i = next;
    }
    return out;
}

inline std::string Parenthesised(std::string s)
{
    for (char& c : s) c = c == '[' ? '(' : c == ']' ? ')' : c;
    return s;
}

}  // namespace dbtest
