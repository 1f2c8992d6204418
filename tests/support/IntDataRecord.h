// A record set up as the create road leaves it for the two-byte (stacked
// and matrix) symbologies: its type, internal data of 16-bit elements and,
// for encoders that write their codewords there, a pattern buffer. The
// symbology fixtures derive from it and add their own readers.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/Record.h"

namespace zvtest {

struct IntDataRecord : Record {
    explicit IntDataRecord(int type, bool patternBuffer = false)
    {
        bc->eBCType = type;
        if (patternBuffer) AllocPattern();
    }

    void SetData(const std::vector<uint16_t>& elems)
    {
        free(bc->pIntData);
        uint16_t* p = static_cast<uint16_t*>(calloc(elems.size() + 1, sizeof(uint16_t)));
        if (!elems.empty()) memcpy(p, elems.data(), elems.size() * sizeof(uint16_t));
        bc->pIntData = p;
        bc->nIntDataLen = static_cast<int>(elems.size());
    }
    void SetText(const std::string& s) { SetData(Elems(s)); }

    static std::vector<uint16_t> Elems(const std::string& s)
    {
        std::vector<uint16_t> v;
        for (unsigned char c : s) v.push_back(c);
        return v;
    }

    // The codewords an encoder left in the pattern buffer.
    std::vector<int> Codewords() const
    {
        std::vector<int> v;
        for (int i = 0; i < bc->nPatternLen; ++i) v.push_back(static_cast<unsigned char>(bc->pPattern[i]));
        return v;
    }
};

}  // namespace zvtest
