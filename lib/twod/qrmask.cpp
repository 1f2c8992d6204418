// QR Code and Micro QR Code data masks (ISO/IEC 18004 7.8) and the choice
// among them. A mask is one XOR of its pattern rows with the data area, so
// every mask is scored on packed rows of its own, 64 modules at a time, by
// shifts and population counts; nothing is placed again. QR scores each mask
// by the system's penalty rules, Micro QR by the dark modules of its two
// outer edges (ISO/IEC 18004 7.8.3.2).
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "twod/qrcode.h"

namespace {

constexpr int c_N2 = 3;
constexpr int c_N3 = 40;
constexpr int c_N4 = 10;

constexpr int W = QR_MAX_ROW_WORDS;

// ISO/IEC 18004 Table 10, x the column and y the row: true where the mask
// inverts the module.
bool MaskCondition(int mask, int x, int y)
{
    switch (mask) {
    case 0: return (x + y) % 2 == 0;
    case 1: return y % 2 == 0;
    case 2: return x % 3 == 0;
    case 3: return (x + y) % 3 == 0;
    case 4: return (y / 2 + x / 3) % 2 == 0;
    case 5: return (x * y) % 2 + (x * y) % 3 == 0;
    case 6: return ((x * y) % 2 + (x * y) % 3) % 2 == 0;
    default: return ((x + y) + (x * y) % 3) % 2 == 0;
    }
}

// Every condition repeats after 12 rows (the least common multiple of the
// periods 2, 3, 4 and 6), so 12 rows a mask hold them all.
constexpr int c_RowPeriod = 12;

struct MaskRows {
    uint64_t rows[8][c_RowPeriod][W] = {};
    MaskRows()
    {
        for (int k = 0; k < 8; ++k)
            for (int y = 0; y < c_RowPeriod; ++y)
                for (int x = 0; x < QR_MAX_SIZE; ++x)
                    if (MaskCondition(k, x, y))
                        rows[k][y][x >> 6] |= uint64_t{1} << (x & 63);
    }
};

// The rules below work on one mask's rows of N words (N = 1..3 by the
// version), N fixed at compile time so that every row operation unrolls.
template <int N>
struct Plane {
    int size;
    const uint64_t* rows;  // size rows of N words
    const uint64_t* Row(int y) const { return rows + static_cast<size_t>(y) * N; }
};

template <int N>
int PopRow(const uint64_t* row)
{
    int n = 0;
    for (int w = 0; w < N; ++w)
        n += PopCount64(row[w]);
    return n;
}

// Bit-sliced counters of like neighbours: four bit planes per word, so a
// module's count of up to 8 lives across b[0..3] at its column.
template <int N>
struct Counter {
    uint64_t b[4][N] = {};
    void Add(const uint64_t* s)
    {
        for (int w = 0; w < N; ++w) {
            uint64_t carry = s[w];
            for (int i = 0; i < 4; ++i) {
                const uint64_t next = b[i][w] & carry;
                b[i][w] ^= carry;
                carry = next;
            }
        }
    }
};

// Adds to `c` the neighbours in row `other`, shifted by dx = -1, 0 or +1
// columns, of the same colour as the modules of `row`.
template <int N>
void AddLike(Counter<N>& c, const uint64_t* row, const uint64_t* other, const uint64_t* valid, int dx)
{
    uint64_t shifted[N], like[N];
    if (dx > 0)
        ShiftRowLow(other, N, 1, shifted);
    else if (dx < 0)
        ShiftRowHigh(other, N, 1, shifted);
    else
        for (int w = 0; w < N; ++w)
            shifted[w] = other[w];
    for (int w = 0; w < N; ++w)
        like[w] = ~(row[w] ^ shifted[w]) & valid[w];
    c.Add(like);
}

// A module with more than five of its (up to eight) neighbours in its own
// colour scores that number less two.
template <int N>
int AdjacentScore(const Plane<N>& p)
{
    const int size = p.size;
    uint64_t all[N], notFirst[N], notLast[N];
    for (int w = 0; w < N; ++w) {
        all[w] = SpanWord(w, 0, size);
        notFirst[w] = SpanWord(w, 1, size);
        notLast[w] = SpanWord(w, 0, size - 1);
    }
    int total = 0;
    for (int y = 0; y < size; ++y) {
        Counter<N> c;
        const uint64_t* row = p.Row(y);
        AddLike(c, row, row, notFirst, -1);
        AddLike(c, row, row, notLast, +1);
        for (const int dy : {-1, 1}) {
            if (y + dy < 0 || y + dy >= size)
                continue;
            const uint64_t* other = p.Row(y + dy);
            AddLike(c, row, other, notFirst, -1);
            AddLike(c, row, other, all, 0);
            AddLike(c, row, other, notLast, +1);
        }
        for (int w = 0; w < N; ++w) {
            // 6 (0110) and 7 (0111) score 4 and 5, 8 (1000) scores 6
            const uint64_t six = c.b[2][w] & c.b[1][w];
            const uint64_t eight = c.b[3][w];
            total += 4 * PopCount64(six | eight) + PopCount64(six & c.b[0][w]) + 2 * PopCount64(eight);
        }
    }
    return total;
}

// Dark, light, dark, dark, dark, light, dark along a row or a column; no
// light margin is asked for.
template <int N>
int FinderScore(const Plane<N>& p)
{
    const int size = p.size;
    int found = 0;
    for (int y = 0; y < size; ++y) {
        const uint64_t* r = p.Row(y);
        uint64_t s[7][N];
        for (int w = 0; w < N; ++w)
            s[0][w] = r[w];
        for (int k = 1; k < 7; ++k)
            ShiftRowLow(r, N, k, s[k]);
        uint64_t m[N];
        for (int w = 0; w < N; ++w)
            m[w] = s[0][w] & ~s[1][w] & s[2][w] & s[3][w] & s[4][w] & ~s[5][w] & s[6][w];
        found += PopRow<N>(m);
    }
    for (int y = 0; y + 6 < size; ++y) {
        uint64_t m[N];
        for (int w = 0; w < N; ++w)
            m[w] = p.Row(y)[w] & ~p.Row(y + 1)[w] & p.Row(y + 2)[w] & p.Row(y + 3)[w] & p.Row(y + 4)[w] &
                   ~p.Row(y + 5)[w] & p.Row(y + 6)[w];
        found += PopRow<N>(m);
    }
    return c_N3 * found;
}

// Blocks of one colour, found greedily in reading order. A start at an
// unmarked module (x, y) takes the run of columns from x on in which both
// (x', y) and (x', y + 1) have its colour, marks them, and when the run is
// two or more wide grows downwards over whole rows of the run's width; the
// row that stops it loses its marks up to and including its first module
// of the other colour. A block w wide and h high scores 3 (w - 1) (h - 1).
//
// Within a row only the first unmarked module of each run can start (the
// start marks the rest of its run), and the marks a row's starts leave in
// the rows below never overlap, so a row's runs are taken one by one with
// word operations, and rows in order.
template <int N>
int BlockScore(const Plane<N>& p, uint64_t* marks)
{
    const int size = p.size;
    memset(marks, 0, static_cast<size_t>(size) * N * sizeof(uint64_t));
    uint64_t all[N], startable[N];
    for (int w = 0; w < N; ++w) {
        all[w] = SpanWord(w, 0, size);
        startable[w] = SpanWord(w, 0, size - 1);
    }
    int total = 0;
    for (int y = 0; y + 1 < size; ++y) {
        const uint64_t* top = p.Row(y);
        const uint64_t* below = p.Row(y + 1);
        uint64_t pair[N], run[N], open[N], pairBefore[N], topBefore[N];
        for (int w = 0; w < N; ++w)
            pair[w] = ~(top[w] ^ below[w]) & all[w];  // (x, y) and (x, y + 1) alike
        ShiftRowHigh(pair, N, 1, pairBefore);
        ShiftRowHigh(top, N, 1, topBefore);
        const uint64_t* rowMarks = marks + static_cast<size_t>(y) * N;
        for (int w = 0; w < N; ++w) {
            // column x carries on the run of column x - 1
            run[w] = pair[w] & pairBefore[w] & ~(top[w] ^ topBefore[w]);
            open[w] = pair[w] & startable[w] & ~rowMarks[w];
        }
        uint64_t* next = marks + static_cast<size_t>(y + 1) * N;
        // Runs one column wide start where they stand and only mark the
        // module below: all at once.
        uint64_t runAfter[N];
        ShiftRowLow(run, N, 1, runAfter);
        for (int w = 0; w < N; ++w) {
            const uint64_t single = open[w] & ~run[w] & ~runAfter[w];
            next[w] |= single;
            open[w] &= ~single;
        }
        for (int x = FirstSetFrom(open, N, 0); x >= 0;) {
            const int end = FirstClearFrom(run, N, x + 1);
            const int width = end - x;
            for (int w = 0; w < N; ++w)
                next[w] |= SpanWord(w, x, end);
            if (width >= 2) {
                const uint64_t colour = ((top[x >> 6] >> (x & 63)) & 1u) ? ~uint64_t{0} : 0;
                int h = 2;
                for (int r = y + 2; r < size; ++r) {
                    const uint64_t* row = p.Row(r);
                    uint64_t* below2 = marks + static_cast<size_t>(r) * N;
                    int stop = -1;
                    for (int w = x >> 6; w < N && stop < 0; ++w) {
                        const uint64_t other = (row[w] ^ colour) & SpanWord(w, x, end);
                        if (other)
                            stop = 64 * w + std::countr_zero(other);
                    }
                    if (stop >= 0) {
                        for (int w = 0; w < N; ++w)
                            below2[w] &= ~SpanWord(w, x, stop + 1);
                        break;
                    }
                    for (int w = 0; w < N; ++w)
                        below2[w] |= SpanWord(w, x, end);
                    ++h;
                }
                total += c_N2 * (h - 1) * (width - 1);
            }
            x = end < size ? FirstSetFrom(open, N, end) : -1;
        }
    }
    return total;
}

// The eight scores; rows and marks hold size x N words each.
template <int N>
void ScoreAll(const CQRMatrix& m, uint64_t* rows, uint64_t* marks, int* scores)
{
    const int size = m.GetSize();
    for (int k = 0; k < 8; ++k) {
        int dark = 0;
        for (int y = 0; y < size; ++y) {
            uint64_t* row = rows + static_cast<size_t>(y) * N;
            m.GetMaskedRow(y, k, row);
            dark += PopRow<N>(row);
        }
        const Plane<N> p{size, rows};
        tagQRMaskResult r{};
        r.nDark = dark;
        r.nLight = size * size - dark;
        r.nAdjacent = AdjacentScore(p);
        r.nFinder = FinderScore(p);
        r.nBlocks = BlockScore(p, marks);
        const double share = 100.0 * r.nDark / (r.nDark + r.nLight);
        const int dev = static_cast<int>((share - 50.0) / 5.0);
        scores[k] = r.nFinder + r.nAdjacent + r.nBlocks + abs(c_N4 * dev);
    }
}

}  // namespace

const uint64_t* QRMaskPatternRow(int mask, int y)
{
    static const MaskRows s_rows;
    return s_rows.rows[mask & 7][y % c_RowPeriod];
}

int MaskMQRToQR(int mask)
{
    static const int map[4] = {1, 4, 6, 7};
    return (mask >= 0 && mask < 4) ? map[mask] : -1;
}

BCRESULT _ScoreMasksQR(const CQRMatrix& m, int* scores)
{
    const int size = m.GetSize();
    const int n = m.GetPlaced().Words();
    if (size <= 0 || n > W)
        return BCE_UNEXPECTED;
    const size_t words = static_cast<size_t>(size) * static_cast<size_t>(n);
    uint64_t* rows = static_cast<uint64_t*>(malloc(2 * words * sizeof(uint64_t)));
    if (!rows)
        return BCE_OUT_OF_MEMORY;
    switch (n) {
    case 1: ScoreAll<1>(m, rows, rows + words, scores); break;
    case 2: ScoreAll<2>(m, rows, rows + words, scores); break;
    default: ScoreAll<3>(m, rows, rows + words, scores); break;
    }
    free(rows);
    return 0;
}

BCRESULT CheckMasksQR(CQRMatrix& m)
{
    const int mask = m.GetMask();
    if (mask >= 0 && mask <= 7)
        return 0;
    if (mask != -1)
        return BCE_INVALID_PARAMETER;
    int scores[8];
    const int s = _ScoreMasksQR(m, scores);
    if (s)
        return s;
    int best = 0;
    for (int k = 1; k < 8; ++k)
        if (scores[k] < scores[best])
            best = k;
    m.SetMask(best);
    return 0;
}

BCRESULT CheckMasksMQR(CQRMatrix& m)
{
    const int mask = m.GetMask();
    if (mask >= 0 && mask <= 3)
        return 0;
    if (mask != -1)
        return BCE_INVALID_PARAMETER;
    const int size = m.GetSize();
    if (size <= 0)
        return BCE_UNEXPECTED;
    int best = 0, bestScore = -1;
    for (int k = 0; k < 4; ++k) {
        uint64_t row[QR_MAX_ROW_WORDS];
        int right = 0;
        for (int y = 0; y < size; ++y) {
            m.GetMaskedRow(y, MaskMQRToQR(k), row);
            right += static_cast<int>((row[(size - 1) >> 6] >> ((size - 1) & 63)) & 1u);
        }
        const int bottom = PopCount64(row[0]);  // Micro QR rows fit one word
        const int score = right < bottom ? 16 * right + bottom : 16 * bottom + right;
        if (score > bestScore) {
            bestScore = score;
            best = k;
        }
    }
    m.SetMask(best);
    return 0;
}
