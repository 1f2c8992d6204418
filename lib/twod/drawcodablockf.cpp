// Codablock-F drawing: the rows as Code 128 patterns, framed by the outer
// lines and divided by separator lines that leave each row's start and stop
// characters clear.
#include <cstdlib>
#include <cstring>
#include <string>

#include "render/barcsize.h"
#include "render/bcdraw.h"
#include "twod/codablockf.h"

namespace {

int _GetModulesPerRow(const tag_BarCode* bc) { return 11 * bc->cbf.nColumnsUsed + 57; }

enum class Edge { Leading, Trailing, Separator };

// A line of thickness t along a band's leading edge (top at 0 degrees,
// left at 90, bottom at 180, right at 270) or its trailing edge; a
// separator straddles the boundary with the row before.
BCRESULT DrawLine(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, int band, double rowHeight,
                  std::string& line, Edge edge, double t)
{
    if (!(t > 0.0)) return BCE_OK;
    double offset = band * rowHeight;
    if (edge == Edge::Trailing) offset += rowHeight - t;
    if (edge == Edge::Separator) offset -= t / 2.0;
    TRectangle strip{};
    GetRowBlockRectangle(bc, rect, &strip, 0, 1, offset, t);
    return DrawRowPattern(bc, ctx, strip, line.data(), static_cast<long>(line.size()));
}

}  // namespace

BCRESULT DrawCodablockF(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect)
{
    bc->bPrintText = 0;
    const int rows = bc->cbf.nRowsUsed;
    if (rows <= 0 || bc->cbf.nColumnsUsed <= 0) return BCE_NOT_CREATED;
    const long L = 6L * bc->cbf.nColumnsUsed + 31;
    const int M = _GetModulesPerRow(bc);
    const int rot = RotationOf(bc);
    if (rot != 0 && rot != 90 && rot != 180 && rot != 270) return BCE_INVALID_PARAMETER;
    const double across = GetRectangleExtent(bc, rect, 0);
    const double along = GetRectangleExtent(bc, rect, 1);
    const double h = bc->cbf.nRowHeight != -1 ? bc->cbf.nRowHeight / 1000.0 : across / rows;

    std::string outer(static_cast<size_t>(M), 'A');
    std::string separator = std::string(_CBFGetStartChar()) + std::string(static_cast<size_t>(M - 24), 'A') +
                            _CBFGetStopChar();
    double t = along / M;
    double tOuter = t;
    if (bc->cbf.nRowSepHeight != -1) {
        t = bc->cbf.nRowSepHeight / 1000.0;
        tOuter = 0.6 * t;
        if (tOuter > -0.0001 && tOuter < 0.0001) tOuter = 0.01;
    }

    BCRESULT hr = DrawLine(bc, ctx, rect, 0, h, outer, Edge::Leading, tOuter);
    std::string row;
    for (int r = 0; r < rows && hr == BCE_OK; ++r) {
        if (r > 0) hr = DrawLine(bc, ctx, rect, r, h, separator, Edge::Separator, t);
        if (hr != BCE_OK) break;
        row.assign(bc->pPattern + r * L, static_cast<size_t>(L));
        TRectangle band{};
        GetRowBlockRectangle(bc, rect, &band, r, r + 1, 0.0, h);
        hr = DrawRowPattern(bc, ctx, band, row.data(), L);
    }
    if (hr == BCE_OK) hr = DrawLine(bc, ctx, rect, rows - 1, h, outer, Edge::Trailing, tOuter);
    return hr;
}
