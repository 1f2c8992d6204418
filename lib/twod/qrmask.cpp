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

#include "twod/qrcode.h"

namespace {

constexpr int c_N2 = 3;
constexpr int c_N3 = 40;
constexpr int c_N4 = 10;

constexpr int W = QR_MAX_ROW_WORDS;

// ISO/IEC 18004 Table 10, x the column and y the row: true where the mask
// inverts the module.
constexpr bool MaskCondition(int mask, int x, int y)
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
// periods 2, 3, 4 and 6), so 12 rows a mask hold them all. Worked out at
// compile time: at run time they would cost every process that writes a
// symbol more than the symbol itself.
constexpr int c_RowPeriod = 12;

struct MaskRows {
    uint64_t rows[8][c_RowPeriod][W] = {};
    constexpr MaskRows()
    {
        for (int k = 0; k < 8; ++k)
            for (int y = 0; y < c_RowPeriod; ++y)
                for (int x = 0; x < QR_MAX_SIZE; ++x)
                    if (MaskCondition(k, x, y))
                        rows[k][y][x >> 6] |= uint64_t{1} << (x & 63);
    }
};

constexpr MaskRows s_maskRows;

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

// Each module of row r with its left and right neighbour: how many of the
// three are dark, as two bit planes (lo, hi).
template <int N>
void DarkAcross(const uint64_t* row, uint64_t* lo, uint64_t* hi)
{
    uint64_t left[N], right[N];
    ShiftRowHigh(row, N, 1, left);
    ShiftRowLow(row, N, 1, right);
    for (int w = 0; w < N; ++w) {
        lo[w] = left[w] ^ row[w] ^ right[w];
        hi[w] = (left[w] & row[w]) | (left[w] & right[w]) | (row[w] & right[w]);
    }
}

// A module with more than five of its neighbours in its own colour scores
// that number less two. Only a module off the edge has more than five
// neighbours, so only inner modules count, and for them the dark modules of
// the 3 x 3 window around them (0..9) say it all: a dark module scores
// from a window of 7, 8, 9 (4, 5, 6), a light one from 2, 1, 0 (4, 5, 6).
// The windows come from the row sums of three rows, added bit-sliced.
template <int N>
int AdjacentScore(const Plane<N>& p)
{
    const int size = p.size;
    if (size < 3)
        return 0;
    uint64_t inner[N];
    for (int w = 0; w < N; ++w)
        inner[w] = SpanWord(w, 1, size - 1);
    uint64_t lo[3][N], hi[3][N];  // row sums of rows y - 1, y, y + 1 by row % 3
    DarkAcross<N>(p.Row(0), lo[0], hi[0]);
    DarkAcross<N>(p.Row(1), lo[1], hi[1]);
    int total = 0;
    for (int y = 1; y + 1 < size; ++y) {
        const int ia = (y - 1) % 3, ib = y % 3, ic = (y + 1) % 3;
        DarkAcross<N>(p.Row(y + 1), lo[ic], hi[ic]);
        const uint64_t* centre = p.Row(y);
        for (int w = 0; w < N; ++w) {
            // a + b (0..6), then + c (0..9): t3 t2 t1 t0
            const uint64_t a0 = lo[ia][w], a1 = hi[ia][w], b0 = lo[ib][w], b1 = hi[ib][w];
            const uint64_t c0 = lo[ic][w], c1 = hi[ic][w];
            const uint64_t s0 = a0 ^ b0, k = a0 & b0;
            const uint64_t s1 = a1 ^ b1 ^ k, s2 = (a1 & b1) | (k & (a1 ^ b1));
            const uint64_t t0 = s0 ^ c0, k0 = s0 & c0;
            const uint64_t t1 = s1 ^ c1 ^ k0, k1 = (s1 & c1) | (k0 & (s1 ^ c1));
            const uint64_t t2 = s2 ^ k1, t3 = s2 & k1;
            const uint64_t dark = centre[w] & inner[w], light = ~centre[w] & inner[w];
            const uint64_t upTo1 = ~t3 & ~t2 & ~t1;
            const uint64_t four = (dark & (t3 | (t2 & t1 & t0))) | (light & ~t3 & ~t2 & ~(t1 & t0));
            const uint64_t five = (dark & t3) | (light & upTo1);
            const uint64_t six = (dark & t3 & t0) | (light & upTo1 & ~t0);
            total += 4 * PopCount64(four) + PopCount64(five) + PopCount64(six);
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
    return s_maskRows.rows[mask & 7][y % c_RowPeriod];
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
