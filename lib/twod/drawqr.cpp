// Drawing a created QR Code or Micro QR Code: the module matrix its create
// kept in the record, fitted into its rectangle and handed row by row to the
// shared row drawing.
#include "twod/matrixrows.h"
#include "twod/packedmatrix.h"
#include "twod/qrcode.h"

BCRESULT DrawQRCode(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect)
{
    const int size = QR_GetSymbolModules(bc);
    if (size <= 0) return BCE_UNEXPECTED;
    // The rows are no linear symbols of their own: no text, no bearer bars.
    bc->bPrintText = 0;
    bc->nBearerBarWidth = 0;
    TRectangle out{};
    BCRESULT status = ComputeSquareBoundingRect(bc, ctx, size, rect, &out);
    if (status == BCE_OK) status = DrawMatrixRows(bc, ctx, out, size, size, FillPackedRow, &bc->qr.modules);
    return status;
}

BCRESULT _QRComputeBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, TRectangle* out)
{
    return ComputeMatrixBoundingRect(bc, ctx, bc->qr.modules, rect, out);
}

int QR_GetSymbolModules(const tag_BarCode* bc) { return bc->qr.modules.pWords ? bc->qr.modules.nRows : 0; }
