// ITU-T T.6 (Group 4) coding of bilevel rows, bits of a row from the highest
// bit of its first byte, 0 white and 1 black, with the fill order and end
// of the TIFF files libtiff writes (MSB first, no alignment of rows, EOFB at
// the end, zero bits to the last byte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace drawlib {

class CFaxG4 {
public:
    CFaxG4(std::vector<uint8_t>& out, uint32_t width);
    // `sameAsLast`: the row is the one added before (spares comparing them).
    void AddRow(const uint8_t* row, bool sameAsLast = false);
    void Finish();

private:
    void Put(uint32_t code, int length);
    void PutSpan(uint32_t span, bool black);
    void Changes(const uint8_t* row, std::vector<uint32_t>& out) const;

    std::vector<uint8_t>& m_out;
    uint32_t m_nWidth;
    size_t m_nBytes;
    std::vector<uint8_t> m_ref;  // the row above, as padded rows of 8-byte words
    std::vector<uint8_t> m_cur;
    uint64_t m_bits = 0;  // pending bits, the oldest highest
    int m_nBits = 0;
    // Changing elements of the row above and of this one, each list ending
    // in the width twice.
    std::vector<uint32_t> m_refChanges, m_curChanges;
};

}  // namespace drawlib
