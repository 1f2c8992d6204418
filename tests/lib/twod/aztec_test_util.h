// Shared fixtures of the Aztec tests: a record set up as the create road
// does, the module matrix the create kept, and a grey image for zxing-cpp.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "support/IntDataRecord.h"
#include "support/SymbolHarness.h"
#include "twod/aztec.h"

namespace aztest {

// zint's size numbers: full-range sizes 5..33 here are zint's 8..36, the
// reader sizes 34..36 here are zint's full-range 1..3 layers (5..7).
inline int ZintSize(int size) { return size <= 4 ? size : size <= 33 ? size + 3 : size - 29; }

struct Record : zvtest::IntDataRecord {
    Record() : IntDataRecord(BCT_AZTEC) {}

    int Create(const std::string& s)
    {
        SetText(s);
        return _CreateAztec(bc);
    }

    zvtest::ModuleMatrix Modules() const
    {
        const int n = Aztec_GetSymbolModules(bc);
        zvtest::ModuleMatrix m(static_cast<size_t>(n), zvtest::ModuleRow(static_cast<size_t>(n)));
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) m[y][x] = static_cast<uint8_t>(Aztec_Module(bc, x, y));
        return m;
    }

    zvtest::Decoded Decode(int pixels = 3) const
    {
        zvtest::PaintOptions o;
        o.pixelsPerModule = pixels;
        o.quietModules = 4;
        return zvtest::Decode(zvtest::PaintMatrix(Modules(), o), "Aztec", false, true);
    }
};

inline std::string Bytes(const zvtest::Decoded& d) { return std::string(d.bytes.begin(), d.bytes.end()); }

}  // namespace aztest
