// Shared fixtures of the Data Matrix tests: a record set up as the create
// road leaves it, its module matrix, zxing-cpp reading it and zint's
// modules for the same data and size.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "support/IntDataRecord.h"
#include "support/SymbolHarness.h"
#include "twod/datamatrix.h"
#include "twod/packedmatrix.h"

namespace dmtest {

struct Record : zvtest::IntDataRecord {
    explicit Record(int type = BCT_DATAMATRIX) : IntDataRecord(type, true) {}

    int Create(const std::string& s)
    {
        SetText(s);
        return _CreateDataMatrix(bc);
    }

    zvtest::ModuleMatrix Modules() const
    {
        zvtest::ModuleMatrix m;
        const int rows = DM_GetSymbolRows(bc), cols = DM_GetSymbolCols(bc);
        for (int y = 0; y < rows; ++y) {
            m.emplace_back(static_cast<size_t>(cols));
            for (int x = 0; x < cols; ++x) m.back()[x] = static_cast<uint8_t>(PackedModule(bc->dm.modules, x, y));
        }
        return m;
    }
};

inline zvtest::Decoded Read(const zvtest::ModuleMatrix& m)
{
    zvtest::PaintOptions o;
    o.pixelsPerModule = 4;
    o.quietModules = 4;
    return zvtest::Decode(zvtest::PaintMatrix(m, o), "DataMatrix");
}

inline std::string Bytes(const zvtest::Decoded& d) { return std::string(d.bytes.begin(), d.bytes.end()); }

// zint 2.11 with the size pinned (its size numbers are this library's).
inline zvtest::ModuleMatrix Zint(const std::string& data, int size, int inputMode = 0, int eci = -1)
{
    zvtest::ZintOptions o;
    o.option2 = size;
    o.inputMode = inputMode;
    (void)eci;
    const zvtest::ZintResult r = zvtest::ZintEncode(71, data, o);
    EXPECT_LT(r.error, 5) << r.message;
    return r.rows;
}

inline std::string Show(const zvtest::ModuleMatrix& m)
{
    std::string s;
    for (const auto& row : m) {
        for (int v : row) s += v ? '#' : '.';
        if (s.size() > 4000) return s + "...\n";
        s += '\n';
    }
    return s;
}

}  // namespace dmtest
