// A test-side reader of MicroPDF417 rows written from ISO/IEC 24728 and the
// standards' tables as committed under tests/data (not from the library's
// tables): it finds each row's address patterns and codewords, names the
// version, checks the row address sequence, the clusters and the
// Reed-Solomon check over GF(929), and decodes text, byte and numeric
// compaction. The composite components (ISO/IEC 24723) use the same rows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/StandardTable.h"
#include "support/SymbolHarness.h"
#include "twod/pdf417.h"

namespace mpdfread {

// The module rows of a created symbol as the library builds them.
inline zvtest::ModuleMatrix BuiltRows(const tag_BarCode* bc)
{
    zvtest::ModuleMatrix m;
    std::vector<char> row(static_cast<size_t>(PDF417_RowBufferSize(bc, 0, 0)));
    for (int r = 0; r < bc->pdf417.nRowsUsed; ++r) {
        EXPECT_GT(PDF417_BuildRow(bc, r, row.data(), static_cast<int>(row.size()), 0, 0), 0);
        m.push_back(zvtest::PatternModules(row.data()));
    }
    return m;
}

struct Version {
    int number, columns, rows, left, right, centre, ec;
};

struct Tables {
    std::map<std::string, std::pair<int, int>> codeword;  // widths -> (cluster block, value)
    std::map<std::string, int> side, centre;              // widths -> RAP index 0..51
    std::vector<Version> versions;
    std::vector<std::vector<int>> text;                    // [sub-mode][value] -> code
    Tables()
    {
        for (const auto& r : zvtest::ReadStandardTable("pdf417-codewords.tsv"))
            codeword[r[4]] = {std::stoi(r[1]), std::stoi(r[3])};
        for (const auto& r : zvtest::ReadStandardTable("micropdf417-rap.tsv"))
            (r[1] == "side" ? side : centre)[r[3]] = std::stoi(r[2]) - 1;
        for (const auto& r : zvtest::ReadStandardTable("micropdf417-versions.tsv"))
            versions.push_back({std::stoi(r[0]), std::stoi(r[2]), std::stoi(r[3]), std::stoi(r[4]), std::stoi(r[5]),
                                std::stoi(r[6]), std::stoi(r[7])});
        text.assign(4, std::vector<int>(30, -1));
        for (const auto& r : zvtest::ReadStandardTable("pdf417-text-compaction.tsv"))
            for (int s = 0; s < 4; ++s) text[static_cast<size_t>(s)][static_cast<size_t>(std::stoi(r[0]))] = std::stoi(r[1 + static_cast<size_t>(s)]);
    }
};

inline const Tables& T()
{
    static const Tables t;
    return t;
}

struct Symbol {
    bool ok = false;
    std::string error;
    int version = 0;  // 1..34
    std::vector<int> codewords;  // data and EC, row after row
    std::string data;            // decoded bytes
};

// Widths of `count` elements from modules[at], bar first.
inline std::string Widths(const zvtest::ModuleRow& m, size_t& at, int count)
{
    std::string w;
    for (int e = 0; e < count; ++e) {
        if (at >= m.size()) return "";
        const uint8_t v = m[at];
        int n = 0;
        while (at < m.size() && m[at] == v) {
            ++at;
            ++n;
        }
        if ((e % 2 == 0) != (v == 1)) return "";  // elements alternate, bar first
        w.push_back(static_cast<char>('0' + n));
    }
    return w;
}

inline int ModPow(int b, int e)
{
    int r = 1;
    for (int i = 0; i < e; ++i) r = r * b % 929;
    return r;
}

// Text, byte and numeric compaction of the data codewords (ISO/IEC 15438
// 5.4); MicroPDF417 data starts with a latch.
inline bool DecodeData(const std::vector<int>& cw, std::string* out)
{
    int mode = 900;
    size_t i = 0;
    int sub = 0;
    while (i < cw.size()) {
        const int c = cw[i];
        if (c >= 900 && c != 900 && c != 901 && c != 902 && c != 924 && c != 913) return false;
        if (c == 913 && mode != 900) return false;
        if (c == 900 || c == 901 || c == 902 || c == 924) {
            mode = c;
            sub = 0;
            ++i;
            continue;
        }
        if (mode == 900) {
            // one run of text codewords
            std::vector<int> halves;
            while (i < cw.size() && cw[i] < 900) {
                halves.push_back(cw[i] / 30);
                halves.push_back(cw[i] % 30);
                ++i;
            }
            int shiftTo = -1;
            for (int h : halves) {
                const int s = shiftTo >= 0 ? shiftTo : sub;
                const int code = T().text[static_cast<size_t>(s)][static_cast<size_t>(h)];
                shiftTo = -1;
                switch (code) {
                case 128: sub = 1; break;
                case 129: shiftTo = 3; break;
                case 130: sub = 2; break;
                case 131: shiftTo = 0; break;
                case 132: sub = 0; break;
                case 133: sub = 3; break;
                default: out->push_back(static_cast<char>(code)); break;
                }
            }
            if (i < cw.size() && cw[i] == 913) {
                out->push_back(static_cast<char>(cw[i + 1]));
                i += 2;
            }
        } else if (mode == 901 || mode == 924) {
            std::vector<int> run;
            while (i < cw.size() && cw[i] < 900) run.push_back(cw[i++]);
            // Five codewords make six bytes; after 901 a last group of five
            // or fewer are single bytes.
            size_t j = 0;
            for (; run.size() - j >= 5 && (mode == 924 || run.size() - j > 5); j += 5) {
                uint64_t v = 0;
                for (int k = 0; k < 5; ++k) v = v * 900 + static_cast<uint64_t>(run[j + static_cast<size_t>(k)]);
                for (int k = 5; k >= 0; --k) out->push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
            }
            for (; j < run.size(); ++j) out->push_back(static_cast<char>(run[j]));
        } else if (mode == 902) {
            while (i < cw.size() && cw[i] < 900) {
                std::vector<int> group;
                while (i < cw.size() && cw[i] < 900 && group.size() < 15) group.push_back(cw[i++]);
                // base 900 to decimal, least significant digit first
                std::string dec(1, '\0');
                for (int g : group) {
                    int carry = g;
                    for (char& digit : dec) {
                        const int v = digit * 900 + carry;
                        digit = static_cast<char>(v % 10);
                        carry = v / 10;
                    }
                    while (carry) {
                        dec.push_back(static_cast<char>(carry % 10));
                        carry /= 10;
                    }
                }
                dec.assign(dec.rbegin(), dec.rend());
                size_t k = 0;
                while (k < dec.size() && dec[k] == 0) ++k;
                if (k >= dec.size() || dec[k] != 1) return false;  // the leading 1
                for (++k; k < dec.size(); ++k) out->push_back(static_cast<char>('0' + dec[k]));
            }
        } else {
            return false;
        }
    }
    return true;
}

// Reads the module rows of one MicroPDF417 symbol (one entry a row).
inline Symbol Read(const zvtest::ModuleMatrix& rows)
{
    Symbol s;
    if (rows.empty()) {
        s.error = "no rows";
        return s;
    }
    const size_t width = rows[0].size();
    const int columns = width == 38 ? 1 : width == 55 ? 2 : width == 82 ? 3 : width == 99 ? 4 : 0;
    const Version* v = nullptr;
    for (const Version& x : T().versions)
        if (x.columns == columns && x.rows == static_cast<int>(rows.size())) v = &x;
    if (!v) {
        s.error = "no version of " + std::to_string(width) + " modules and " + std::to_string(rows.size()) + " rows";
        return s;
    }
    s.version = v->number;
    for (int r = 0; r < v->rows; ++r) {
        const zvtest::ModuleRow& m = rows[static_cast<size_t>(r)];
        if (m.size() != width) {
            s.error = "ragged rows";
            return s;
        }
        size_t at = 0;
        auto rap = [&](const std::map<std::string, int>& table, int start, const char* what) {
            const std::string w = Widths(m, at, 6);
            const auto it = table.find(w);
            if (it == table.end() || it->second != (start + r) % 52) {
                s.error = std::string(what) + " RAP of row " + std::to_string(r);
                return false;
            }
            return true;
        };
        if (!rap(T().side, v->left, "left")) return s;
        // The row's cluster follows its left RAP (ISO/IEC 24728 5.3).
        const int cluster = ((v->left + r) % 52) % 3;
        for (int c = 0; c < columns; ++c) {
            if (v->centre >= 0 && c == (columns == 3 ? 1 : 2) && !rap(T().centre, v->centre, "centre")) return s;
            const std::string w = Widths(m, at, 8);
            const auto it = T().codeword.find(w);
            if (it == T().codeword.end() || it->second.first != cluster) {
                s.error = "codeword " + std::to_string(c) + " of row " + std::to_string(r);
                return s;
            }
            s.codewords.push_back(it->second.second);
        }
        if (!rap(T().side, v->right, "right")) return s;
        if (at + 1 != m.size() || m[at] != 1) {
            s.error = "stop bar of row " + std::to_string(r);
            return s;
        }
    }
    // The codeword polynomial has the roots 3^1 .. 3^k.
    const int n = static_cast<int>(s.codewords.size());
    for (int j = 1; j <= v->ec; ++j) {
        const int a = ModPow(3, j);
        int acc = 0;
        for (int i = 0; i < n; ++i) acc = (acc * a + s.codewords[static_cast<size_t>(i)]) % 929;
        if (acc != 0) {
            s.error = "Reed-Solomon check";
            return s;
        }
    }
    std::vector<int> data(s.codewords.begin(), s.codewords.end() - v->ec);
    while (!data.empty() && data.back() == 900) data.pop_back();
    if (!DecodeData(data, &s.data)) {
        s.error = "data";
        return s;
    }
    s.ok = true;
    return s;
}

}  // namespace mpdfread
