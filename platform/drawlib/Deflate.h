// A zlib stream (RFC 1950 around RFC 1951 deflate) of image rows, for PNG.
// Made for pictures of symbols: a row equal to the one before, or to one
// further back (the bars of a symbol turned a quarter round are its rows),
// starts a run of rows matched there in matches of the longest length, and
// the checksum of a repeated row is carried forward arithmetically instead
// of byte by byte; other rows are matched against the row above, against
// runs of one byte, and through hash chains of four-byte strings (their last
// copy, for a repeated row). Blocks use their own Huffman codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace drawlib {

class CRowDeflater {
public:
    // Appends the stream to out; rows must all be `rowBytes` long. `rows`,
    // when known, sizes the buffers once.
    CRowDeflater(std::vector<uint8_t>& out, size_t rowBytes, size_t rows = 0);
    // `sameAsLast`: the caller knows the row to be the one added before,
    // which spares comparing them. May throw std::bad_alloc.
    void AddRow(const uint8_t* row, bool sameAsLast = false);
    void Finish();                    // the last block and the checksum

private:
    struct Code {
        uint16_t bits;
        uint8_t length;
    };
    void Put(uint32_t value, int count);
    void PutCode(const Code& c) { Put(c.bits, c.length); }
    void Literal(uint8_t b);
    void Match(size_t length, size_t distance);
    void LongMatch(size_t length, size_t distance, size_t before = 0);
    void EndRepeat();
    void EndRepeat(size_t distance, size_t before);
    size_t Tokenize(size_t from, size_t to, size_t end);  // where it stopped, at or past to
    void Insert(size_t p);
    uint32_t Key(size_t p) const;
    std::pair<size_t, size_t> Longest(size_t p, size_t limit) const;
    void WriteBlock(bool last);

    std::vector<uint8_t>& m_out;
    size_t m_nRow;
    uint64_t m_bitBuf = 0;
    int m_nBits = 0;
    // The last 32 KiB and more of the data, and where it starts in the stream.
    std::vector<uint8_t> m_window;
    uint64_t m_nWindowStart = 0;
    bool m_bHavePrev = false;
    size_t m_nRepeat = 0;  // bytes of repeated rows not yet written as matches
    std::vector<size_t> m_runCandidates;  // how far back they may repeat, nearest first
    // The last row seen with each hash of a row's bytes, by its number, and
    // for each row the one seen before it with the same hash.
    std::vector<int64_t> m_rowTable, m_rowLinks;
    uint64_t m_nRows = 0;
    uint64_t m_nLastHash = 0;
    size_t m_nPendingFrom = 0, m_nPendingTo = 0;  // the last new row's bytes still to match (window)
    int m_nHashBits = 14;
    std::vector<uint32_t> m_hash;   // four-byte strings: their last position
    // By position: the one before with its hash. Not cleared: a chain is
    // only followed from positions that were hashed, whose links were set.
    std::unique_ptr<uint32_t[]> m_chain;
    size_t m_nChainMask = 0;
    std::vector<uint32_t> m_tokens;
    uint32_t m_litFreq[286] = {};
    uint32_t m_distFreq[30] = {};
    // Adler-32 and the sums of the last row that was not a repeat.
    uint32_t m_a = 1, m_b = 0;
    uint32_t m_rowSum = 0, m_rowWeighted = 0;
};

}  // namespace drawlib
