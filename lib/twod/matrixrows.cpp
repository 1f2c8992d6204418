/*
 * Sizes a square symbol inside a rectangle and draws a module matrix row by row. The bounding
 * functions work from the module width, or from the shorter side when no width is fixed.
 * DrawMatrixRows turns the rotation into a first row rectangle and a step, then alternates between
 * the fill callback and DrawRowPattern until the rows or the status end it.
 */
#include "twod/matrixrows.h"

#include <cstdlib>

#include "render/barcsize.h"
#include "render/bcdraw.h"
#include "render/sizeapi.h"

BCRESULT ComputeSquareBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, int side, TRectangle rect, TRectangle* out)
{
    *out = rect;
    const double w = GetModuleWidth(bc, ctx);
    // A negative width means fit mode: a rectangle 50 wide and 30 high gives a square of 30.
    if (w >= 0.0) {
        out->right = rect.left + side * w;
        out->bottom = rect.top + side * w;
    } else {
        const double width = rect.right - rect.left;
        const double height = rect.bottom - rect.top;
        const double edge = width < height ? width : height;
        out->right = rect.left + edge;
        out->bottom = rect.top + edge;
    }
    return BCE_OK;
}

BCRESULT ComputeMatrixBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, const tagPackedModules& modules,
                                   TRectangle rect, TRectangle* out)
{
    if (!modules.pWords || modules.nRows <= 0) {
        *out = rect;
        return BCE_UNEXPECTED;
    }
    return ComputeSquareBoundingRect(bc, ctx, modules.nRows, rect, out);
}

BCRESULT DrawMatrixRows(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle out, int rows, int cols, MatrixRowFill fill,
                        const void* symbol)
{
    if (rows <= 0 || cols <= 0) return BCE_UNEXPECTED;
    const int rot = RotationOf(bc);
    // Rows stack along the height at 0 and 180 degrees and along the width at 90 and 270, so 21
    // rows over a height of 42 are 2 thick each.
    double m = (rot == 0 || rot == 180) ? (out.bottom - out.top) / rows : (out.right - out.left) / rows;
    if (bc->bOptResolution) m = OptimizeForPixels(bc, ctx, m, 1);

    TRectangle row{};
    double dx = 0.0, dy = 0.0;
    // Row 0 lies at the edge that the rotation makes the symbol's top; at 180 it sits at the
    // bottom and the negative step moves up.
    switch (rot) {
    case 0: row = {out.left, out.top, out.right, out.top + m}; dy = m; break;
    case 90: row = {out.left, out.top, out.left + m, out.bottom}; dx = m; break;
    case 180: row = {out.left, out.bottom - m, out.right, out.bottom}; dy = -m; break;
    case 270: row = {out.right - m, out.top, out.right, out.bottom}; dx = -m; break;
    default: return BCE_INVALID_PARAMETER;
    }
    // One buffer serves all rows, with a byte for the NUL; a failure ends the loop rather than
    // returning, so that free is still reached.
    char* text = static_cast<char*>(malloc(static_cast<size_t>(cols) + 1));
    if (!text) return BCE_OUT_OF_MEMORY;
    BCRESULT status = BCE_OK;
    for (int y = 0; y < rows && status == BCE_OK; ++y) {
        status = fill(symbol, y, text);
        if (status == BCE_OK) status = DrawRowPattern(bc, ctx, row, text, 0);
        row.left += dx;
        row.right += dx;
        row.top += dy;
        row.bottom += dy;
    }
    free(text);
    return status;
}
