// The module matrix of the matrix symbologies, 64 modules to a word: bit
// x % 64 of word x / 64 of row y is module (x, y), 1 dark. Bits past the
// last column are always 0, so a row's population count is its dark
// modules and whole-row operations need no edge mask of their own.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/barcstruct.h"

// Reading a record's packed matrix (tagPackedModules).
inline const uint64_t* PackedRow(const tagPackedModules& m, int y)
{
    return m.pWords + static_cast<size_t>(y) * static_cast<size_t>(PackedRowWords(m.nCols));
}

inline int PackedModule(const tagPackedModules& m, int x, int y)
{
    return static_cast<int>((PackedRow(m, y)[x >> 6] >> (x & 63)) & 1u);
}

// Row y of the tagPackedModules at `modules` as the row drawer takes it:
// nCols letters 'A' (dark) or 'a' (light) and a terminating NUL. A
// MatrixRowFill (twod/matrixrows.h); always BCE_OK.
BCRESULT FillPackedRow(const void* modules, int y, char* row);

// A packed matrix being built. It owns its words until Release() hands
// them to a record.
class CPackedMatrix {
public:
    CPackedMatrix() = default;
    // All light; Empty() when rows or cols is not positive or memory ran out.
    CPackedMatrix(int rows, int cols) { Reset(rows, cols); }
    ~CPackedMatrix();
    CPackedMatrix(const CPackedMatrix&) = delete;
    CPackedMatrix& operator=(const CPackedMatrix&) = delete;

    // Makes the matrix rows x cols and all light; false (and Empty()) when
    // the size is not positive or memory ran out.
    bool Reset(int rows, int cols);
    bool Empty() const { return m.pWords == nullptr; }
    int Rows() const { return m.nRows; }
    int Cols() const { return m.nCols; }
    // Words of one row.
    int Words() const { return PackedRowWords(m.nCols); }

    uint64_t* Row(int y) { return const_cast<uint64_t*>(PackedRow(m, y)); }
    const uint64_t* Row(int y) const { return PackedRow(m, y); }

    int Get(int x, int y) const { return PackedModule(m, x, y); }
    void Set(int x, int y, int dark)
    {
        uint64_t& w = Row(y)[x >> 6];
        const uint64_t bit = uint64_t{1} << (x & 63);
        w = dark ? (w | bit) : (w & ~bit);
    }
    // Every module of the matrix dark.
    void FillDark();

    // The words and the size, now the caller's (a record's) to free; the
    // matrix is left empty.
    tagPackedModules Release();

private:
    tagPackedModules m{};
};

// Dark modules of one word. Spelt out rather than std::popcount, which
// without a population-count instruction in the target becomes a call into
// the compiler's runtime.
inline int PopCount64(uint64_t v)
{
    v -= (v >> 1) & 0x5555555555555555u;
    v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((v * 0x0101010101010101u) >> 56);
}

// Row operations on rows of n words. A shift moves modules along the row:
// toward lower columns (out bit x = in bit x + k) or toward higher ones
// (out bit x = in bit x - k), 0 < k < 64, filling with light modules.
inline void ShiftRowLow(const uint64_t* in, int n, int k, uint64_t* out)
{
    for (int w = 0; w < n; ++w)
        out[w] = (in[w] >> k) | (w + 1 < n ? in[w + 1] << (64 - k) : 0);
}

inline void ShiftRowHigh(const uint64_t* in, int n, int k, uint64_t* out)
{
    for (int w = n - 1; w >= 0; --w)
        out[w] = (in[w] << k) | (w > 0 ? in[w - 1] >> (64 - k) : 0);
}

// The bits of columns [from, to) that fall in word w.
inline uint64_t SpanWord(int w, int from, int to)
{
    const int lo = from - 64 * w, hi = to - 64 * w;
    if (hi <= 0 || lo >= 64)
        return 0;
    const uint64_t upper = hi >= 64 ? ~uint64_t{0} : (uint64_t{1} << hi) - 1;
    const uint64_t lower = lo <= 0 ? 0 : (uint64_t{1} << lo) - 1;
    return upper & ~lower;
}

// First set bit at column `from` or later, -1 when none.
inline int FirstSetFrom(const uint64_t* row, int n, int from)
{
    for (int w = from >> 6; w < n; ++w) {
        const uint64_t v = row[w] & ~SpanWord(w, 0, from);
        if (v)
            return 64 * w + std::countr_zero(v);
    }
    return -1;
}

// First clear bit at column `from` or later; n x 64 when none.
inline int FirstClearFrom(const uint64_t* row, int n, int from)
{
    for (int w = from >> 6; w < n; ++w) {
        const uint64_t v = ~row[w] & ~SpanWord(w, 0, from);
        if (v)
            return 64 * w + std::countr_zero(v);
    }
    return 64 * n;
}
