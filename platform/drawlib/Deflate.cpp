#include "drawlib/Deflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace drawlib {

namespace {

constexpr size_t c_nMaxDistance = 32768;
constexpr size_t c_nMaxMatch = 258;
constexpr uint32_t c_nAdlerBase = 65521;
constexpr size_t c_nBlockTokens = size_t(1) << 15;
constexpr int c_nHashBits = 14;  // at most
// Search effort, as deflate's default level spends it: a chain is followed
// no further once a match is this long, and a match this long is taken
// without looking one byte on.
constexpr size_t c_nNiceMatch = 128;
constexpr size_t c_nLazyMatch = 32;

// RFC 1951 3.2.5: lengths 3..258 as codes 257..285, distances 1..32768 as
// codes 0..29, each with extra bits over a base.
constexpr uint16_t c_lengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t c_lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t c_distBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                     193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t c_distExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the code-length code's lengths are sent.
constexpr uint8_t c_lengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Slots by table: lengths directly, distances above 256 by their 128s (a
// slot above 256 spans a multiple of 128). Made by the compiler: a program
// that writes one small image must not spend its time building them.
constexpr int SlotOf(const uint16_t* bases, int n, size_t value)
{
    int slot = 0;
    while (slot + 1 < n && bases[slot + 1] <= value) ++slot;
    return slot;
}
struct Slots {
    uint8_t length[259] = {};
    uint8_t dist[512] = {};
    constexpr Slots()
    {
        for (size_t l = 3; l <= 258; ++l) length[l] = static_cast<uint8_t>(SlotOf(c_lengthBase, 29, l));
        for (size_t i = 0; i < 512; ++i)
            dist[i] = static_cast<uint8_t>(SlotOf(c_distBase, 30, i < 256 ? i + 1 : ((i - 256) << 7) + 1));
    }
};
constexpr Slots c_slots;
const Slots& SlotTable() { return c_slots; }
int LengthSlot(size_t length) { return SlotTable().length[length]; }
int DistSlot(size_t distance) { return SlotTable().dist[distance <= 256 ? distance - 1 : 256 + ((distance - 1) >> 7)]; }

// Huffman code lengths of at most `limit` bits. Every alphabet gets at least
// two codes, so that each code is complete, which every inflater accepts;
// frequencies are flattened until the longest code fits the limit. The tree
// is built from two queues, the leaves sorted and the joined nodes in the
// order they are made (which is their order of weight), taking the lighter
// front each time, ties to the lower number: no allocation, and the same
// tree as a heap of (weight, number) pairs gives.
void CodeLengths(const uint32_t* freq, int n, int limit, uint8_t* lengths)
{
    constexpr int c_nMax = 286;
    struct Node {
        uint64_t weight;
        int id;
    };
    // The symbols in use, by number; the alphabet is read once.
    Node used[c_nMax];
    int nUsed = 0;
    for (int i = 0; i < n; ++i)
        if (freq[i]) used[nUsed++] = Node{freq[i], i};
    // A code needs two symbols: the lowest unused numbers join (the leaves
    // are sorted below, so where they stand here does not matter).
    for (int i = 0; nUsed < 2 && i < n; ++i)
        if (!freq[i]) used[nUsed++] = Node{1, i};
    Node leaves[c_nMax], joined[c_nMax];
    int parent[2 * c_nMax], depth[2 * c_nMax];
    for (;;) {
        const int nLeaves = nUsed;
        std::copy(used, used + nUsed, leaves);
        std::sort(leaves, leaves + nLeaves,
                  [](const Node& a, const Node& b) { return a.weight != b.weight ? a.weight < b.weight : a.id < b.id; });
        int li = 0, ji = 0, nJoined = 0, next = n;
        auto take = [&]() {
            const bool leaf = li < nLeaves && (ji == nJoined || leaves[li].weight < joined[ji].weight ||
                                               (leaves[li].weight == joined[ji].weight && leaves[li].id < joined[ji].id));
            return leaf ? leaves[li++] : joined[ji++];
        };
        for (int left = nLeaves; left > 1; --left) {
            const Node a = take();
            const Node b = take();
            parent[a.id] = parent[b.id] = next;
            joined[nJoined++] = Node{a.weight + b.weight, next++};
        }
        const int root = next - 1;
        depth[root] = 0;
        for (int k = root - 1; k >= n; --k) depth[k] = depth[parent[k]] + 1;
        std::memset(lengths, 0, static_cast<size_t>(n));
        int longest = 0;
        for (int k = 0; k < nUsed; ++k) {
            const int d = depth[parent[used[k].id]] + 1;
            lengths[used[k].id] = static_cast<uint8_t>(d);
            longest = std::max(longest, d);
        }
        if (longest <= limit) return;
        for (int k = 0; k < nUsed; ++k) used[k].weight = (used[k].weight >> 1) | 1;
    }
}

// Canonical codes (RFC 1951 3.2.2), bit-reversed: deflate sends a Huffman
// code from its highest bit, into a stream filled from the lowest.
template <typename CodeT>
void CanonicalCodes(const uint8_t* lengths, int n, CodeT* codes)
{
    uint16_t count[16] = {}, next[16] = {};
    // Most symbols go unused: counting them all would queue every increment
    // of count[0] behind the last.
    for (int i = 0; i < n; ++i)
        if (lengths[i]) ++count[lengths[i]];
    uint16_t code = 0;
    for (int bits = 1; bits < 16; ++bits) {
        code = static_cast<uint16_t>((code + count[bits - 1]) << 1);
        next[bits] = code;
    }
    for (int i = 0; i < n; ++i) {
        const int len = lengths[i];
        if (!len) {
            codes[i] = CodeT{0, 0};
            continue;
        }
        // The code's 16 bits reversed by swapping halves of ever smaller
        // width, then its own len bits taken from the top.
        uint32_t r = next[len]++;
        r = ((r >> 1) & 0x5555u) | ((r & 0x5555u) << 1);
        r = ((r >> 2) & 0x3333u) | ((r & 0x3333u) << 2);
        r = ((r >> 4) & 0x0F0Fu) | ((r & 0x0F0Fu) << 4);
        r = ((r >> 8) & 0x00FFu) | ((r & 0x00FFu) << 8);
        codes[i] = CodeT{static_cast<uint16_t>(r >> (16 - len)), static_cast<uint8_t>(len)};
    }
}

inline uint32_t Token(size_t length, size_t distance)
{
    return 0x80000000u | static_cast<uint32_t>(length - 3) << 16 | static_cast<uint32_t>(distance - 1);
}

}  // namespace

CRowDeflater::CRowDeflater(std::vector<uint8_t>& out, size_t rowBytes, size_t rows)
    : m_out(out), m_nRow(rowBytes)
{
    // The tables no larger than the image needs, when its size is known: a
    // small image must not pay for clearing tables of a large one.
    const uint64_t total = rows ? static_cast<uint64_t>(rows) * rowBytes : UINT64_MAX;
    const size_t span = static_cast<size_t>(std::min<uint64_t>(total, c_nMaxDistance));
    // Rows found again further back than the row above: worth looking for
    // while 32 KiB hold several rows.
    if (rowBytes && rowBytes * 4 <= c_nMaxDistance) {
        const size_t reach = std::min(c_nMaxDistance / rowBytes + 2, rows ? rows + 1 : SIZE_MAX);
        m_rowTable.assign(std::min<size_t>(size_t(1) << 12, std::bit_ceil(reach)), -1);
        m_rowLinks.assign(std::bit_ceil(reach), -1);
    }
    m_runCandidates.reserve(8);
    m_out.push_back(0x78);  // deflate, 32 KiB window
    m_out.push_back(0xDA);  // check bits; no dictionary
    m_nHashBits = std::clamp(static_cast<int>(std::bit_width(span)), 8, c_nHashBits);
    m_hash.assign(size_t(1) << m_nHashBits, 0);
    // Positions never wrap round a ring as long as the image.
    const size_t chain = std::bit_ceil(std::max<size_t>(span, 2));
    m_chain.reset(new uint32_t[chain]);
    m_nChainMask = chain - 1;
    m_tokens.reserve(4096);
    // The window never holds more than it keeps, the slack before it drops
    // the oldest bytes, and a row.
    if (rows) m_window.reserve(std::min(rows, (c_nMaxDistance + 65536) / std::max<size_t>(rowBytes, 1) + 4) * rowBytes);
}

// Bits go out four bytes at a time (a field is at most 32 bits), the rest
// at the end of the stream.
inline void CRowDeflater::Put(uint32_t value, int count)
{
    m_bitBuf |= static_cast<uint64_t>(value) << m_nBits;
    m_nBits += count;
    if (m_nBits >= 32) {
        const auto w = static_cast<uint32_t>(m_bitBuf);
        const uint8_t bytes[4] = {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w >> 16),
                                  static_cast<uint8_t>(w >> 24)};
        m_out.insert(m_out.end(), bytes, bytes + 4);
        m_bitBuf >>= 32;
        m_nBits -= 32;
    }
}

void CRowDeflater::Literal(uint8_t b)
{
    m_tokens.push_back(b);
    ++m_litFreq[b];
}

void CRowDeflater::Match(size_t length, size_t distance)
{
    // A match that goes on where the last one, at the same distance, ended
    // is one longer match while it fits (a repeated row and the start of
    // the next row that is like it, say).
    if (!m_tokens.empty() && (m_tokens.back() & 0x80000000u) && (m_tokens.back() & 0xFFFF) + 1 == distance) {
        const size_t before = ((m_tokens.back() >> 16) & 0x1FF) + 3;
        if (before + length <= c_nMaxMatch) {
            --m_litFreq[257 + LengthSlot(before)];
            --m_distFreq[DistSlot(distance)];
            m_tokens.pop_back();
            length += before;
        }
    }
    m_tokens.push_back(Token(length, distance));
    ++m_litFreq[257 + LengthSlot(length)];
    ++m_distFreq[DistSlot(distance)];
}

// A match of any length, as matches of at most 258 (none shorter than 3),
// ending `before` bytes ahead of the window's end.
void CRowDeflater::LongMatch(size_t length, size_t distance, size_t before)
{
    while (length >= 3) {
        size_t part = std::min(length, c_nMaxMatch);
        if (length > part && length - part < 3) part = length - 3;
        Match(part, distance);
        length -= part;
    }
    const size_t end = m_window.size() - before;
    for (size_t i = length; i > 0; --i) Literal(m_window[end - i]);
}

void CRowDeflater::EndRepeat() { EndRepeat(m_nRepeat ? m_runCandidates.front() : 0, 0); }

// The run's bytes, ending `before` bytes ahead of the window's end.
void CRowDeflater::EndRepeat(size_t distance, size_t before)
{
    if (!m_nRepeat) return;
    LongMatch(m_nRepeat, distance, before);
    m_nRepeat = 0;
    // The last copy of the row is hashed, so that the rows to come find
    // their matches in it rather than in its first copy, rows further back.
    const size_t end = m_window.size();
    for (size_t p = end - std::min(end, m_nRow); p + 3 <= end; ++p) Insert(p);
}

namespace {

uint64_t RowHash(const uint8_t* row, size_t n)
{
    uint64_t h = n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, row + i, 8);
        h = (h ^ w) * 0x9E3779B97F4A7C15u;
    }
    for (; i < n; ++i) h = (h ^ row[i]) * 0x100000001B3u;
    return h ^ (h >> 29);
}

}  // namespace

void CRowDeflater::AddRow(const uint8_t* row, bool sameAsLast)
{
    const size_t n = m_nRow;
    // The window keeps 32 KiB behind the row still to be matched, and it.
    const size_t keep = c_nMaxDistance + 2 * n;
    if (m_window.size() > keep + 65536) {
        const size_t drop = m_window.size() - keep;
        m_window.erase(m_window.begin(), m_window.begin() + static_cast<long>(drop));
        m_nWindowStart += drop;
        m_nPendingFrom -= std::min(m_nPendingFrom, drop);
        m_nPendingTo -= std::min(m_nPendingTo, drop);
    }
    const size_t at = m_window.size();
    const uint8_t* w = m_window.data();
    const bool repeat = m_bHavePrev && n <= c_nMaxDistance && (sameAsLast || std::memcmp(row, w + at - n, n) == 0);
    // A row like one before it goes into one long match with the rows after
    // it that are like the ones after that: a run of rows repeated from the
    // row above, or from further back (the same bars again, in a symbol
    // drawn a quarter turn round, whose rows are its bars).
    // Every earlier row it is like is a candidate; the run goes on while one
    // of them goes on being like it, and is written at the nearest that
    // lasted (a rotated linear symbol's rows are a handful of rows over and
    // over, and the run that lasts is the one that saves the most).
    uint64_t hash = m_nLastHash;
    size_t distance = 0;
    size_t ended = 0, endedAt = 0;  // a run that stopped here: its bytes and distance
    if (m_nRepeat) {
        size_t kept = 0;
        for (size_t d : m_runCandidates)
            if (d == n ? repeat : std::memcmp(row, w + at - d, n) == 0) m_runCandidates[kept++] = d;
        if (kept) {
            m_runCandidates.resize(kept);
            distance = m_runCandidates.front();
        } else {
            ended = m_nRepeat;
            endedAt = m_runCandidates.front();
            m_nRepeat = 0;
        }
    }
    if (!distance) {
        m_runCandidates.clear();
        if (repeat) m_runCandidates.push_back(n);
        if (!m_rowLinks.empty()) {
            if (!repeat) hash = RowHash(row, n);
            const uint64_t here = m_nRows * n;
            int64_t j = m_rowTable[hash & (m_rowTable.size() - 1)];
            for (int tries = 0; j >= 0 && tries < 16 && m_runCandidates.size() < 8; ++tries) {
                const uint64_t from = static_cast<uint64_t>(j) * n;
                if (from < m_nWindowStart || here - from > c_nMaxDistance) break;
                if (here - from != n && std::memcmp(row, w + (from - m_nWindowStart), n) == 0)
                    m_runCandidates.push_back(static_cast<size_t>(here - from));
                j = m_rowLinks[static_cast<size_t>(j) & (m_rowLinks.size() - 1)];
            }
        }
        if (!m_runCandidates.empty()) distance = m_runCandidates.front();
        if (ended) {
            // The run that stopped is written in whole matches of the
            // longest length where it can: its last bytes, less than one
            // such match, go to the run that starts if they are also like
            // the bytes at its distance (they cost a match of their own
            // otherwise).
            size_t shift = 0;
            if (distance) {
                shift = ended % c_nMaxMatch;
                size_t kept = 0;
                for (size_t d : m_runCandidates) {
                    if (at >= d + shift && std::memcmp(w + at - shift, w + at - shift - d, shift) == 0)
                        m_runCandidates[kept++] = d;
                }
                if (kept) {
                    m_runCandidates.resize(kept);
                    distance = m_runCandidates.front();
                } else {
                    shift = 0;
                }
            }
            m_nRepeat = ended - shift;
            EndRepeat(endedAt, shift);
            m_nRepeat = shift;
        }
    }
    if (!m_rowLinks.empty()) {
        if (!repeat && hash == m_nLastHash) hash = RowHash(row, n);
        int64_t& head = m_rowTable[hash & (m_rowTable.size() - 1)];
        m_rowLinks[m_nRows & (m_rowLinks.size() - 1)] = head;
        head = static_cast<int64_t>(m_nRows);
        m_nLastHash = hash;
    }
    ++m_nRows;
    m_window.insert(m_window.end(), row, row + n);
    if (!repeat) {
        // Adler-32 of a row from two sums: each byte adds to a, and a after
        // each byte adds to b, so the i-th of n bytes adds n - i times.
        uint64_t s = 0, t = 0;
        for (size_t i = 0; i < n; ++i) {
            s += row[i];
            t += static_cast<uint64_t>(n - i) * row[i];
        }
        m_rowSum = static_cast<uint32_t>(s % c_nAdlerBase);
        m_rowWeighted = static_cast<uint32_t>(t % c_nAdlerBase);
    }
    const uint64_t na = static_cast<uint64_t>(n % c_nAdlerBase) * m_a;
    m_b = static_cast<uint32_t>((m_b + na + m_rowWeighted) % c_nAdlerBase);
    m_a = static_cast<uint32_t>((m_a + m_rowSum) % c_nAdlerBase);
    m_bHavePrev = true;
    // A row is matched once the next one is there, so that its last match
    // may run on into a next row that is new; what it took of it is not
    // matched again. A repeated row is left whole to the long match.
    size_t taken = 0;
    if (m_nPendingTo > m_nPendingFrom)
        taken = Tokenize(m_nPendingFrom, m_nPendingTo, distance ? m_nPendingTo : m_window.size()) - m_nPendingTo;
    m_nPendingFrom = m_nPendingTo = 0;
    if (distance) {
        m_nRepeat += n - taken;
    } else {
        m_nPendingFrom = at + taken;
        m_nPendingTo = at + n;
    }
    if (m_tokens.size() >= c_nBlockTokens) WriteBlock(false);
}

// Four bytes where there are four: runs of a few byte values (1-bit rows)
// would make three-byte strings meet far too often.
uint32_t CRowDeflater::Key(size_t p) const
{
    const uint8_t* w = m_window.data();
    uint32_t v;
    if (p + 3 < m_window.size()) {
        // The four bytes in one load, the first the highest.
        std::memcpy(&v, w + p, 4);
        if constexpr (std::endian::native == std::endian::little)
            v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
        v |= 0x80000000u;
    } else {
        v = uint32_t(w[p]) << 16 | uint32_t(w[p + 1]) << 8 | w[p + 2];
    }
    return v * 0x9E3779B1u;
}

// Chains as zlib keeps them: the last position of each hash, and for each
// position of the last 32 KiB the one before it with its hash, positions
// counted from 1 in the stream (0: none). Only rows that are not repeats are
// hashed, always in the order of the stream, so a chain runs back in it; a
// link that runs forward was overwritten by a newer position and ends it.
void CRowDeflater::Insert(size_t p)
{
    const uint64_t pos = m_nWindowStart + p + 1;
    if (pos >= 0xFFFFFFFFu) return;  // beyond any image; matched without the chains
    uint32_t& head = m_hash[Key(p) >> (32 - m_nHashBits)];
    m_chain[pos & m_nChainMask] = head;
    head = static_cast<uint32_t>(pos);
}

// The best match for position p of the window: a run of the byte before it,
// the row above, or one of the last places its next bytes were seen
// (nearest first, so that a tie takes the shorter distance).
std::pair<size_t, size_t> CRowDeflater::Longest(size_t p, size_t limit) const
{
    const uint8_t* w = m_window.data();
    // Eight bytes at a time: the first differing byte is the lowest set
    // byte of their difference (little-endian loads).
    auto common = [&](size_t q) {
        size_t l = 0;
        for (; l + 8 <= limit; l += 8) {
            uint64_t a, b;
            std::memcpy(&a, w + p + l, 8);
            std::memcpy(&b, w + q + l, 8);
            if (a != b) {
                if constexpr (std::endian::native == std::endian::little) return l + static_cast<size_t>(std::countr_zero(a ^ b) / 8);
                break;
            }
        }
        while (l < limit && w[p + l] == w[q + l]) ++l;
        return l;
    };
    size_t best = 0, dist = 0;
    // A match further back must be longer by half a byte for each extra bit
    // its distance costs.
    long bestScore = 0;
    auto consider = [&](size_t q) {
        const size_t l = common(q);
        const long score = 2 * static_cast<long>(l) - c_distExtra[DistSlot(p - q)];
        if (l >= 3 && (best == 0 || score > bestScore)) {
            best = l;
            bestScore = score;
            dist = p - q;
        }
    };
    if (p >= 1) consider(p - 1);
    if (m_nRow <= c_nMaxDistance && p >= m_nRow && best < limit) consider(p - m_nRow);
    const uint32_t key = Key(p);
    const uint64_t here = m_nWindowStart + p;
    uint64_t last = here + 1;
    for (uint32_t i = m_hash[key >> (32 - m_nHashBits)], tries = 0; i && tries < 32 && best < std::min(limit, c_nNiceMatch); ++tries) {
        const uint64_t pos = i - uint64_t(1);
        if (pos >= last || pos >= here || pos < m_nWindowStart || here - pos > c_nMaxDistance) break;
        const auto q = static_cast<size_t>(pos - m_nWindowStart);
        // A candidate no nearer than the best so far costs no fewer extra
        // bits, so it must be longer: it must match at the best's end, which
        // one byte tells for most of them (best < limit here).
        if ((best == 0 || p - q >= dist) ? w[q + best] == w[p + best] : true) consider(q);
        last = pos;
        i = m_chain[i & m_nChainMask];
    }
    return {best, dist};
}

// Matching of the bytes [from, to), matches reaching up to end; one step
// lazy: a match is put off by a byte when the next position has a longer one.
size_t CRowDeflater::Tokenize(size_t from, size_t to, size_t end)
{
    auto limitAt = [&](size_t p) { return std::min(c_nMaxMatch, end - p); };
    size_t p = from;
    std::pair<size_t, size_t> here{0, 0};
    bool known = false;
    while (p < to) {
        if (!known) here = limitAt(p) >= 3 ? Longest(p, limitAt(p)) : std::pair<size_t, size_t>{0, 0};
        known = false;
        if (here.first < 3) {
            if (limitAt(p) >= 3) Insert(p);
            Literal(m_window[p]);
            ++p;
            continue;
        }
        if (limitAt(p) >= 3) Insert(p);
        if (here.first < c_nLazyMatch && p + 1 < to && limitAt(p + 1) >= 3) {
            const std::pair<size_t, size_t> next = Longest(p + 1, limitAt(p + 1));
            if (next.first > here.first) {
                Literal(m_window[p]);
                ++p;
                here = next;
                known = true;
                continue;
            }
        }
        Match(here.first, here.second);
        for (size_t k = 1; k < here.first; ++k)
            if (limitAt(p + k) >= 3) Insert(p + k);
        p += here.first;
    }
    return p;
}

// One block with codes of its own (RFC 1951 3.2.7).
void CRowDeflater::WriteBlock(bool last)
{
    ++m_litFreq[256];
    uint8_t litLen[286], distLen[30];
    CodeLengths(m_litFreq, 286, 15, litLen);
    CodeLengths(m_distFreq, 30, 15, distLen);
    Code lit[286], dist[30];
    CanonicalCodes(litLen, 286, lit);
    CanonicalCodes(distLen, 30, dist);
    int hlit = 286, hdist = 30;
    while (hlit > 257 && !litLen[hlit - 1]) --hlit;
    while (hdist > 1 && !distLen[hdist - 1]) --hdist;

    // The code lengths as one sequence, runs written with codes 16 to 18.
    uint8_t all[316];
    std::memcpy(all, litLen, static_cast<size_t>(hlit));
    std::memcpy(all + hlit, distLen, static_cast<size_t>(hdist));
    const int total = hlit + hdist;
    struct Rle {
        uint8_t symbol, extra, extraBits;
    };
    Rle rle[316];  // at most one a length
    size_t nRle = 0;
    uint32_t clFreq[19] = {};
    for (int i = 0; i < total;) {
        const uint8_t v = all[i];
        int run = 1;
        while (i + run < total && all[i + run] == v) ++run;
        i += run;
        if (v == 0) {
            while (run >= 11) {
                const int k = std::min(run, 138);
                rle[nRle++] = Rle{18, static_cast<uint8_t>(k - 11), 7};
                run -= k;
            }
            if (run >= 3) {
                rle[nRle++] = Rle{17, static_cast<uint8_t>(run - 3), 3};
                run = 0;
            }
        } else {
            rle[nRle++] = Rle{v, 0, 0};
            --run;
            while (run >= 3) {
                const int k = std::min(run, 6);
                rle[nRle++] = Rle{16, static_cast<uint8_t>(k - 3), 2};
                run -= k;
            }
        }
        for (; run > 0; --run) rle[nRle++] = Rle{v, 0, 0};
    }
    for (size_t i = 0; i < nRle; ++i) ++clFreq[rle[i].symbol];
    uint8_t clLen[19];
    CodeLengths(clFreq, 19, 7, clLen);
    Code cl[19];
    CanonicalCodes(clLen, 19, cl);
    int hclen = 19;
    while (hclen > 4 && !clLen[c_lengthOrder[hclen - 1]]) --hclen;

    Put(last ? 1 : 0, 1);
    Put(2, 2);  // dynamic Huffman codes
    Put(static_cast<uint32_t>(hlit - 257), 5);
    Put(static_cast<uint32_t>(hdist - 1), 5);
    Put(static_cast<uint32_t>(hclen - 4), 4);
    for (int i = 0; i < hclen; ++i) Put(clLen[c_lengthOrder[i]], 3);
    for (size_t i = 0; i < nRle; ++i) {
        const Rle& r = rle[i];
        PutCode(cl[r.symbol]);
        if (r.extraBits) Put(r.extra, r.extraBits);
    }
    for (uint32_t t : m_tokens) {
        if (!(t & 0x80000000u)) {
            PutCode(lit[t]);
            continue;
        }
        const size_t length = ((t >> 16) & 0x1FF) + 3, distance = (t & 0xFFFF) + 1;
        const int ls = LengthSlot(length), ds = DistSlot(distance);
        // A code and its extra bits as one field.
        const Code& lc = lit[257 + ls];
        Put(lc.bits | static_cast<uint32_t>(length - c_lengthBase[ls]) << lc.length, lc.length + c_lengthExtra[ls]);
        const Code& dc = dist[ds];
        Put(dc.bits | static_cast<uint32_t>(distance - c_distBase[ds]) << dc.length, dc.length + c_distExtra[ds]);
    }
    PutCode(lit[256]);
    m_tokens.clear();
    std::memset(m_litFreq, 0, sizeof m_litFreq);
    std::memset(m_distFreq, 0, sizeof m_distFreq);
}

void CRowDeflater::Finish()
{
    if (m_nPendingTo > m_nPendingFrom) Tokenize(m_nPendingFrom, m_nPendingTo, m_nPendingTo);
    EndRepeat();
    WriteBlock(true);
    for (; m_nBits > 0; m_nBits -= 8, m_bitBuf >>= 8) m_out.push_back(static_cast<uint8_t>(m_bitBuf));
    m_nBits = 0;
    const uint32_t adler = m_b << 16 | m_a;
    for (int shift = 24; shift >= 0; shift -= 8) m_out.push_back(static_cast<uint8_t>(adler >> shift));
}

}  // namespace drawlib
