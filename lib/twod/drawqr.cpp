// Drawing a created QR Code or Micro QR Code: the module matrix rebuilt from
// the record's codewords, fitted into its rectangle and handed row by row
// to the shared row drawing.
#include <cstdlib>

#include "render/barcsize.h"
#include "render/bcdraw.h"
#include "render/sizeapi.h"
#include "twod/qrcode.h"

namespace {

// The square the symbol takes: fixed module widths give its size; fit mode
// takes the largest square at the rectangle's left-top corner.
int ComputeBoundingRect(tag_DrawContext* ctx, CQRMatrix* matrix, TRectangle rect, TRectangle* out)
{
    *out = rect;
    const double w = GetModuleWidth(matrix->GetBC(), ctx);
    const int size = matrix->GetSize();
    if (w >= 0.0) {
        out->right = rect.left + size * w;
        out->bottom = rect.top + size * w;
    } else {
        const double width = rect.right - rect.left;
        const double height = rect.bottom - rect.top;
        const double side = width < height ? width : height;
        out->right = rect.left + side;
        out->bottom = rect.top + side;
    }
    return BCE_OK;
}

int SplitIntoRows(CQRMatrix* matrix, tag_DrawContext* ctx, TRectangle out)
{
    tag_BarCode* copy = matrix->GetBC();
    const int size = matrix->GetSize();
    const int rot = RotationOf(copy);
    double m = (rot == 0 || rot == 180) ? (out.bottom - out.top) / size : (out.right - out.left) / size;
    if (copy->bOptResolution) m = OptimizeForPixels(copy, ctx, m, 1);

    TRectangle row{};
    double dx = 0.0, dy = 0.0;
    switch (rot) {
    case 0: row = {out.left, out.top, out.right, out.top + m}; dy = m; break;
    case 90: row = {out.left, out.top, out.left + m, out.bottom}; dx = m; break;
    case 180: row = {out.left, out.bottom - m, out.right, out.bottom}; dy = -m; break;
    case 270: row = {out.right - m, out.top, out.right, out.bottom}; dx = -m; break;
    default: return BCE_INVALID_PARAMETER;
    }
    char* text = static_cast<char*>(malloc(static_cast<size_t>(size) + 1));
    if (!text) return BCE_OUT_OF_MEMORY;
    int status = BCE_OK;
    for (int y = 0; y < size && status == BCE_OK; ++y) {
        status = _QRBuildRow(*matrix, y, text);
        if (status == BCE_OK) status = DrawRowPattern(copy, ctx, row, text, 0);
        row.left += dx;
        row.right += dx;
        row.top += dy;
        row.bottom += dy;
    }
    free(text);
    return status;
}

}  // namespace

int DrawQRCode(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect)
{
    CQRMatrix matrix(bc);
    int status = _QRBuildMatrix(matrix);
    TRectangle out{};
    if (status == BCE_OK) status = ComputeBoundingRect(ctx, &matrix, rect, &out);
    if (status == BCE_OK) status = SplitIntoRows(&matrix, ctx, out);
    return status;
}

int _QRComputeBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, TRectangle* out)
{
    CQRMatrix matrix(bc);
    if (matrix.GetSize() <= 0) {
        *out = rect;
        return BCE_UNEXPECTED;
    }
    return ComputeBoundingRect(ctx, &matrix, rect, out);
}

int QR_GetSymbolModules(const tag_BarCode* bc)
{
    const int version = bc->eBCType == BCT_MICROQR ? bc->mqr.nVersionUsed : bc->qr.nVersionUsed;
    const CQRVersionInfo* info = CQRVersionInfo::GetQRVersionInfo(version, bc->eBCType);
    return info ? info->GetRows() : 0;
}
