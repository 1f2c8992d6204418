#include "drawlib/FaxG4.h"

#include <bit>
#include <cstring>

namespace drawlib {

namespace {

struct FaxCode {
    uint16_t code;
    uint8_t length;
};

// ITU-T T.4 tables 2 and 3: terminating codes of runs 0 to 63, then make-up
// codes of 64 to 1728 and the extended ones of 1792 to 2560 (shared by both
// colours), indexed 63 + run / 64.
constexpr FaxCode c_white[104] = {
    {0x35, 8}, {0x07, 6}, {0x07, 4}, {0x08, 4}, {0x0B, 4}, {0x0C, 4}, {0x0E, 4}, {0x0F, 4}, {0x13, 5},
    {0x14, 5}, {0x07, 5}, {0x08, 5}, {0x08, 6}, {0x03, 6}, {0x34, 6}, {0x35, 6}, {0x2A, 6}, {0x2B, 6},
    {0x27, 7}, {0x0C, 7}, {0x08, 7}, {0x17, 7}, {0x03, 7}, {0x04, 7}, {0x28, 7}, {0x2B, 7}, {0x13, 7},
    {0x24, 7}, {0x18, 7}, {0x02, 8}, {0x03, 8}, {0x1A, 8}, {0x1B, 8}, {0x12, 8}, {0x13, 8}, {0x14, 8},
    {0x15, 8}, {0x16, 8}, {0x17, 8}, {0x28, 8}, {0x29, 8}, {0x2A, 8}, {0x2B, 8}, {0x2C, 8}, {0x2D, 8},
    {0x04, 8}, {0x05, 8}, {0x0A, 8}, {0x0B, 8}, {0x52, 8}, {0x53, 8}, {0x54, 8}, {0x55, 8}, {0x24, 8},
    {0x25, 8}, {0x58, 8}, {0x59, 8}, {0x5A, 8}, {0x5B, 8}, {0x4A, 8}, {0x4B, 8}, {0x32, 8}, {0x33, 8},
    {0x34, 8},
    // 64 to 1728
    {0x1B, 5}, {0x12, 5}, {0x17, 6}, {0x37, 7}, {0x36, 8}, {0x37, 8}, {0x64, 8}, {0x65, 8}, {0x68, 8},
    {0x67, 8}, {0xCC, 9}, {0xCD, 9}, {0xD2, 9}, {0xD3, 9}, {0xD4, 9}, {0xD5, 9}, {0xD6, 9}, {0xD7, 9},
    {0xD8, 9}, {0xD9, 9}, {0xDA, 9}, {0xDB, 9}, {0x98, 9}, {0x99, 9}, {0x9A, 9}, {0x18, 6}, {0x9B, 9},
    // 1792 to 2560
    {0x08, 11}, {0x0C, 11}, {0x0D, 11}, {0x12, 12}, {0x13, 12}, {0x14, 12}, {0x15, 12}, {0x16, 12},
    {0x17, 12}, {0x1C, 12}, {0x1D, 12}, {0x1E, 12}, {0x1F, 12}};

constexpr FaxCode c_black[104] = {
    {0x37, 10}, {0x02, 3},  {0x03, 2},  {0x02, 2},  {0x03, 3},  {0x03, 4},  {0x02, 4},  {0x03, 5},
    {0x05, 6},  {0x04, 6},  {0x04, 7},  {0x05, 7},  {0x07, 7},  {0x04, 8},  {0x07, 8},  {0x18, 9},
    {0x17, 10}, {0x18, 10}, {0x08, 10}, {0x67, 11}, {0x68, 11}, {0x6C, 11}, {0x37, 11}, {0x28, 11},
    {0x17, 11}, {0x18, 11}, {0xCA, 12}, {0xCB, 12}, {0xCC, 12}, {0xCD, 12}, {0x68, 12}, {0x69, 12},
    {0x6A, 12}, {0x6B, 12}, {0xD2, 12}, {0xD3, 12}, {0xD4, 12}, {0xD5, 12}, {0xD6, 12}, {0xD7, 12},
    {0x6C, 12}, {0x6D, 12}, {0xDA, 12}, {0xDB, 12}, {0x54, 12}, {0x55, 12}, {0x56, 12}, {0x57, 12},
    {0x64, 12}, {0x65, 12}, {0x52, 12}, {0x53, 12}, {0x24, 12}, {0x37, 12}, {0x38, 12}, {0x27, 12},
    {0x28, 12}, {0x58, 12}, {0x59, 12}, {0x2B, 12}, {0x2C, 12}, {0x5A, 12}, {0x66, 12}, {0x67, 12},
    // 64 to 1728
    {0x0F, 10}, {0xC8, 12}, {0xC9, 12}, {0x5B, 12}, {0x33, 12}, {0x34, 12}, {0x35, 12}, {0x6C, 13},
    {0x6D, 13}, {0x4A, 13}, {0x4B, 13}, {0x4C, 13}, {0x4D, 13}, {0x72, 13}, {0x73, 13}, {0x74, 13},
    {0x75, 13}, {0x76, 13}, {0x77, 13}, {0x52, 13}, {0x53, 13}, {0x54, 13}, {0x55, 13}, {0x5A, 13},
    {0x5B, 13}, {0x64, 13}, {0x65, 13},
    // 1792 to 2560
    {0x08, 11}, {0x0C, 11}, {0x0D, 11}, {0x12, 12}, {0x13, 12}, {0x14, 12}, {0x15, 12}, {0x16, 12},
    {0x17, 12}, {0x1C, 12}, {0x1D, 12}, {0x1E, 12}, {0x1F, 12}};

// T.4 4.2.1.3 modes: pass, horizontal, vertical indexed by b1 - a1 + 3
// (VR3 first, VL3 last).
constexpr FaxCode c_pass = {0x1, 4};
constexpr FaxCode c_horizontal = {0x1, 3};
constexpr FaxCode c_vertical[7] = {{0x03, 7}, {0x03, 6}, {0x03, 3}, {0x1, 1}, {0x02, 3}, {0x02, 6}, {0x02, 7}};
constexpr FaxCode c_eol = {0x001, 12};

// Eight bytes of a row as one number, its first pixel the highest bit.
inline uint64_t Word(const uint8_t* p)
{
    uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    return w;
}

inline bool Pixel(const uint8_t* row, uint32_t x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }

// The first pixel at or after `from` (below `end`) that is not `black`; end
// when there is none. Rows are padded to whole 8-byte words.
uint32_t FindDiff(const uint8_t* row, uint32_t from, uint32_t end, bool black)
{
    if (from >= end) return end;
    const uint64_t flip = black ? ~uint64_t(0) : 0;
    uint32_t word = from >> 6;
    uint64_t w = (Word(row + word * 8) ^ flip) & (~uint64_t(0) >> (from & 63));
    while (!w) {
        if ((++word << 6) >= end) return end;
        w = Word(row + word * 8) ^ flip;
    }
    const uint32_t x = (word << 6) + static_cast<uint32_t>(std::countl_zero(w));
    return x < end ? x : end;
}

}  // namespace

CFaxG4::CFaxG4(std::vector<uint8_t>& out, uint32_t width)
    : m_out(out), m_nWidth(width), m_nBytes((static_cast<size_t>(width) + 63) / 64 * 8)
{
    // The reference line of the first row is all white.
    m_ref.assign(m_nBytes + 8, 0);
    m_cur.assign(m_nBytes + 8, 0);
    m_refChanges.assign(2, width);
}

void CFaxG4::Put(uint32_t code, int length)
{
    m_bits = m_bits << length | code;
    m_nBits += length;
    while (m_nBits >= 8) {
        m_nBits -= 8;
        m_out.push_back(static_cast<uint8_t>(m_bits >> m_nBits));
    }
}

void CFaxG4::PutSpan(uint32_t span, bool black)
{
    const FaxCode* table = black ? c_black : c_white;
    while (span >= 2624) {
        Put(table[63 + (2560 >> 6)].code, table[63 + (2560 >> 6)].length);
        span -= 2560;
    }
    if (span >= 64) {
        const FaxCode& c = table[63 + (span >> 6)];
        Put(c.code, c.length);
        span -= span >> 6 << 6;
    }
    Put(table[span].code, table[span].length);
}

void CFaxG4::AddRow(const uint8_t* row, bool sameAsLast)
{
    const uint32_t bits = m_nWidth;
    const size_t rowBytes = (static_cast<size_t>(bits) + 7) / 8;
    if (!sameAsLast) {
        std::memcpy(m_cur.data(), row, rowBytes);
        // The pad bits of the last byte are white whatever the caller left there.
        if (bits & 7) m_cur[rowBytes - 1] &= static_cast<uint8_t>(0xFF << (8 - (bits & 7)));
        sameAsLast = std::memcmp(m_cur.data(), m_ref.data(), rowBytes) == 0;
    }
    if (sameAsLast) {
        // A row like the one above is vertical mode with no offset at each
        // of its changing elements and at its end: one bit each.
        for (uint32_t n = static_cast<uint32_t>(m_refChanges.size() - 1); n > 0;) {
            const int k = n > 32 ? 32 : static_cast<int>(n);
            Put(k == 32 ? 0xFFFFFFFFu : (1u << k) - 1, k);
            n -= static_cast<uint32_t>(k);
        }
        return;
    }
    // The coding walks the changing elements of both rows (T.4 4.2.1.3.1),
    // in the order the T.6 coder looks at them.
    Changes(m_cur.data(), m_curChanges);
    const uint32_t* C = m_curChanges.data();
    const uint32_t* R = m_refChanges.data();
    size_t ck = 0, rk = 0;  // the first changes past a0 in each row
    uint32_t a0 = 0, a1 = C[0];
    size_t b1i = 0;
    uint32_t b1 = R[0];
    bool black = false;  // the colour of a0
    for (;;) {
        const uint32_t b2 = b1 < bits ? R[b1i + 1] : bits;
        if (b2 >= a1) {
            const int64_t d = static_cast<int64_t>(b1) - static_cast<int64_t>(a1);
            if (d < -3 || d > 3) {
                const uint32_t a2 = a1 < bits ? C[ck + 1] : bits;
                Put(c_horizontal.code, c_horizontal.length);
                const bool white = a0 + a1 == 0 || !black;
                PutSpan(a1 - a0, !white);
                PutSpan(a2 - a1, white);
                a0 = a2;
            } else {
                Put(c_vertical[d + 3].code, c_vertical[d + 3].length);
                a0 = a1;
            }
        } else {
            Put(c_pass.code, c_pass.length);
            a0 = b2;
        }
        if (a0 >= bits) break;
        while (C[ck] <= a0 && C[ck] < bits) ++ck;
        black = ck & 1;
        a1 = C[ck];
        while (R[rk] <= a0 && R[rk] < bits) ++rk;
        b1i = static_cast<bool>(rk & 1) == black ? rk : rk + 1;
        b1 = R[b1i];
    }
    m_ref.swap(m_cur);
    m_refChanges.swap(m_curChanges);
}

// The changing elements of a row: where a pixel differs from the one
// before it (white before the first), then the row's end twice.
void CFaxG4::Changes(const uint8_t* row, std::vector<uint32_t>& out) const
{
    const uint32_t bits = m_nWidth;
    out.clear();
    for (uint32_t x = Pixel(row, 0) ? 0 : FindDiff(row, 0, bits, false); x < bits; x = FindDiff(row, x, bits, Pixel(row, x)))
        out.push_back(x);
    out.push_back(bits);
    out.push_back(bits);
}

void CFaxG4::Finish()
{
    // EOFB: two EOLs, then zero bits to the byte's end.
    Put(c_eol.code, c_eol.length);
    Put(c_eol.code, c_eol.length);
    if (m_nBits) Put(0, 8 - m_nBits);
}

}  // namespace drawlib
