/*
 * Allocates, fills and frees the packed words of a module matrix and expands one packed row into
 * the letters the row drawer takes.
 */
#include "twod/packedmatrix.h"

#include <cstdlib>

BCRESULT FillPackedRow(const void* modules, int y, char* row)
{
    const tagPackedModules& m = *static_cast<const tagPackedModules*>(modules);
    const uint64_t* words = PackedRow(m, y);
    for (int x = 0; x < m.nCols; ++x)
        row[x] = ((words[x >> 6] >> (x & 63)) & 1u) ? 'A' : 'a';
    row[m.nCols] = 0;
    return BCE_OK;
}

CPackedMatrix::~CPackedMatrix() { free(m.pWords); }

bool CPackedMatrix::Reset(int rows, int cols)
{
    // Freed and cleared first, so a refused size or a failed calloc leaves an empty matrix and no
    // dangling pointer.
    free(m.pWords);
    m = tagPackedModules{};
    if (rows <= 0 || cols <= 0)
        return false;
    m.pWords = static_cast<uint64_t*>(
        calloc(static_cast<size_t>(rows) * static_cast<size_t>(PackedRowWords(cols)), sizeof(uint64_t)));
    if (!m.pWords)
        return false;
    m.nRows = rows;
    m.nCols = cols;
    return true;
}

void CPackedMatrix::FillDark()
{
    for (int y = 0; y < Rows(); ++y)
        for (int w = 0; w < Words(); ++w)
            Row(y)[w] = SpanWord(w, 0, Cols());
}

tagPackedModules CPackedMatrix::Release()
{
    const tagPackedModules out = m;
    // Clearing m keeps the destructor from freeing words the caller now owns.
    m = tagPackedModules{};
    return out;
}
