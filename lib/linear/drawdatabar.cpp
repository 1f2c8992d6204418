// Drawing of the stacked GS1 DataBar types: rows and separator rows, one band
// of module rows after the other.
#include <cstdlib>
#include <cstring>

#include "linear/databar.h"
#include "render/bcdraw.h"
#include "zorvanta.h"

namespace {

// Draws a pattern string in the band of module rows [first, end).
BCRESULT Band(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, int first, int end, double offset, double m,
              char* row, long length)
{
    TRectangle band;
    GetRowBlockRectangle(bc, rect, &band, first, end, offset, m);
    return DrawRowPattern(bc, ctx, band, row, length);
}

}  // namespace

BCRESULT DrawRSS14Stacked(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, double moduleHeight, double height)
{
    if (!bc || !bc->pPattern) return BCE_OUT_OF_MEMORY;
    bc->nBearerBarWidth = 0;
    const int w = bc->rss.nWidth;
    char* work = static_cast<char*>(calloc(static_cast<size_t>(w) + 1, 1));
    if (!work) return BCE_OUT_OF_MEMORY;
    const double m = moduleHeight;
    char* rowA = bc->pPattern;
    const int lenA = static_cast<int>(strlen(bc->pPattern)) / 2;
    char* rowB = bc->pPattern + lenA;
    const int lenB = static_cast<int>(strlen(rowB));
    BCRESULT hr;
    if (bc->eBCType == BCT_RSS14_STACKED) {
        Band(bc, ctx, rect, 0, 5, 0.0, m, rowA, lenA);
        hr = _GetRSSSeparator(0, rowA, rowB, lenA, lenB, w, work, 0);
        if (hr == BCE_OK) hr = Band(bc, ctx, rect, 5, 6, 0.0, m, work, static_cast<long>(strlen(work)));
        if (hr == BCE_OK) hr = Band(bc, ctx, rect, 6, 13, 0.0, m, rowB, lenB);
    } else {
        const double surplus = height - bc->rss.nHeight * m;
        const double half = surplus >= 2.0 ? surplus / 2.0 : 0.0;
        const double D = half + 33 * m;
        Band(bc, ctx, rect, 0, 1, 0.0, D, rowA, lenA);
        hr = _GetRSSSeparator(1, rowA, nullptr, lenA, 0, w, work, 0);
        if (hr == BCE_OK) hr = Band(bc, ctx, rect, 33, 34, half, m, work, static_cast<long>(strlen(work)));
        if (hr == BCE_OK) hr = _GetRSSSeparator(2, nullptr, nullptr, 0, 0, w, work, 0);
        if (hr == BCE_OK) hr = Band(bc, ctx, rect, 34, 35, half, m, work, static_cast<long>(strlen(work)));
        if (hr == BCE_OK) hr = _GetRSSSeparator(1, rowB, nullptr, lenB, 0, w, work, 0);
        if (hr == BCE_OK) hr = Band(bc, ctx, rect, 35, 36, half, m, work, static_cast<long>(strlen(work)));
        if (hr == BCE_OK) hr = Band(bc, ctx, rect, 0, 1, height - D, D, rowB, lenB);
    }
    free(work);
    return hr;
}

BCRESULT DrawRSSExpStacked(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, double moduleHeight)
{
    if (!bc || !bc->pPattern) return BCE_OUT_OF_MEMORY;
    bc->nBearerBarWidth = 0;
    const tagBCRSS& r = bc->rss;
    const int w = r.nWidth;
    if (r.nRows > 1 && !r.pszSeparators) return BCE_OUT_OF_MEMORY;
    char* work = static_cast<char*>(calloc(static_cast<size_t>(w) + 1, 1));
    if (!work) return BCE_OUT_OF_MEMORY;
    const double m = moduleHeight;
    const long L = static_cast<long>(strlen(bc->pPattern)) / (r.nRows > 0 ? r.nRows : 1);
    BCRESULT hr = Band(bc, ctx, rect, 0, r.nRowHeight, 0.0, m, bc->pPattern, L);
    if (hr == BCE_OK && r.nRows > 1) hr = _GetRSSSeparator(2, nullptr, nullptr, 0, 0, w, work, 0);
    int y = r.nRowHeight;
    for (int row = 1; hr == BCE_OK && row < r.nRows; ++row) {
        char* above = r.pszSeparators + (row - 1) * w;
        char* below = r.pszSeparators + row * w;
        hr = Band(bc, ctx, rect, y, y + 1, 0.0, m, above, static_cast<long>(strlen(above)));
        if (hr == BCE_OK) hr = Band(bc, ctx, rect, y + 1, y + 2, 0.0, m, work, static_cast<long>(strlen(work)));
        if (hr == BCE_OK) hr = Band(bc, ctx, rect, y + 2, y + 3, 0.0, m, below, static_cast<long>(strlen(below)));
        y += 3;
        if (hr == BCE_OK) hr = Band(bc, ctx, rect, y, y + r.nRowHeight, 0.0, m, bc->pPattern + row * L, L);
        y += r.nRowHeight;
    }
    free(work);
    return hr;
}

BCRESULT DrawRSSStackedSymbol(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    TRectangle r = rect;
    double height = 0.0;
    const double m = ComputeBoundingRect(bc, ctx, rect, bc->rss.nWidth, bc->rss.nHeight,
                                         CanBarCodeGrowVertical(bc, bc->eBCType), &r, &height, 0.0);
    if (bc->eBCType == BCT_RSS_EXPANDED_STACKED) return DrawRSSExpStacked(bc, ctx, r, m);
    return DrawRSS14Stacked(bc, ctx, r, m, height);
}
