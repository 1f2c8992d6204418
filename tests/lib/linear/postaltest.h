// Test helpers for the height-coded postal symbologies: a pattern as a module
// matrix in zint's rows, the full create road, and the drawn bars.
#pragma once

#include <string>
#include <vector>

#include "lintest.h"
#include "linear/postal.h"
#include "support/SymbolHarness.h"

namespace postaltest {

using zvtest::ModuleMatrix;
using zvtest::ModuleRow;

// Which of zint's rows (top first) a height digit darkens.
struct Heights {
    int rows;
    const char* states[4];
};
// Full, ascender, descender, tracker.
inline const Heights kFourState{3, {"111", "110", "011", "010"}};
// PostNet and Planet: full and short.
inline const Heights kShortBar{2, {"11", "01", nullptr, nullptr}};
// Two-track Pharmacode: full, lower half, upper half.
inline const Heights kHalves{2, {"11", "01", "10", nullptr}};
// Width-coded symbols: one row.
inline const Heights kOneRow{1, {nullptr, nullptr, nullptr, nullptr}};

// The pattern in h's rows: a digit is a one-module bar and, unless it is the
// last element, a one-module space; letters take the widths of w.
inline ModuleMatrix Matrix(const std::string& pattern, const Heights& h,
                           const lintest::Widths& w = lintest::W({1}, {1}))
{
    ModuleMatrix m(static_cast<size_t>(h.rows));
    for (size_t i = 0; i < pattern.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(pattern[i]);
        if (c >= '0' && c <= '3') {
            const char* s = h.states[c - '0'];
            EXPECT_NE(s, nullptr) << "height digit " << c << " has no rows here";
            for (int r = 0; r < h.rows; ++r) {
                m[static_cast<size_t>(r)].push_back(s && s[r] == '1');
                if (i + 1 < pattern.size()) m[static_cast<size_t>(r)].push_back(0);
            }
        } else if (c < 0x80) {
            const std::string mods = lintest::Modules(std::string(1, static_cast<char>(c)), w);
            for (auto& row : m)
                for (char b : mods) row.push_back(b == '1');
        }
    }
    return m;
}

// Drops the columns that are light in every row at both ends.
inline ModuleMatrix TrimColumns(ModuleMatrix m)
{
    if (m.empty()) return m;
    auto dark = [&](size_t x) {
        for (const auto& row : m)
            if (x < row.size() && row[x]) return true;
        return false;
    };
    const size_t width = m[0].size();
    size_t a = 0, b = width;
    while (a < b && !dark(a)) ++a;
    while (b > a && !dark(b - 1)) --b;
    for (auto& row : m) row = ModuleRow(row.begin() + static_cast<long>(a), row.begin() + static_cast<long>(b));
    return m;
}

// zint's symbol, trimmed.
inline ModuleMatrix Zint(int symbology, const std::string& data, const zvtest::ZintOptions& o = {})
{
    const zvtest::ZintResult z = zvtest::ZintEncode(symbology, data, o);
    EXPECT_LT(z.error, 5) << data << ": " << z.message;
    return TrimColumns(z.rows);
}

inline std::string Show(const ModuleMatrix& m)
{
    std::string s;
    for (const auto& row : m) {
        for (uint8_t b : row) s += b ? '#' : '.';
        s += '\n';
    }
    return s;
}

// A record taken through the create road with the library's own check
// digits and print ratio.
class Created : public zvtest::Record {
public:
    Created(int type, const std::string& data) : Record(type)
    {
        SetTextA(data);
        result_ = Create();
    }

    BCRESULT Result() const { return result_; }
    std::string Data() const { return IntData(); }

private:
    BCRESULT result_ = BCE_UNEXPECTED;
};

}  // namespace postaltest
