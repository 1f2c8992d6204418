// Drawing a created QR Code or Micro QR Code: the module matrix its create
// kept in the record, fitted into its rectangle and handed row by row to the
// shared row drawing.
#include "twod/matrixrows.h"
#include "twod/qrcode.h"

namespace {

int RowOf(const void* record, int y, char* row)
{
    const tag_BarCode* bc = static_cast<const tag_BarCode*>(record);
    const int size = bc->qr.nModules;
    const uint8_t* modules = bc->qr.pModules + static_cast<size_t>(y) * static_cast<size_t>(size);
    for (int x = 0; x < size; ++x) row[x] = modules[x] ? 'A' : 'a';
    row[size] = 0;
    return BCE_OK;
}

}  // namespace

BCRESULT DrawQRCode(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect)
{
    const int size = bc->qr.nModules;
    if (size <= 0 || !bc->qr.pModules) return BCE_UNEXPECTED;
    // The rows are no linear symbols of their own: no text, no bearer bars.
    bc->bPrintText = 0;
    bc->nBearerBarWidth = 0;
    TRectangle out{};
    BCRESULT status = ComputeSquareBoundingRect(bc, ctx, size, rect, &out);
    if (status == BCE_OK) status = DrawMatrixRows(bc, ctx, out, size, size, RowOf, bc);
    return status;
}

BCRESULT _QRComputeBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, TRectangle* out)
{
    if (bc->qr.nModules <= 0) {
        *out = rect;
        return BCE_UNEXPECTED;
    }
    return ComputeSquareBoundingRect(bc, ctx, bc->qr.nModules, rect, out);
}

int QR_GetSymbolModules(const tag_BarCode* bc) { return bc->qr.pModules ? bc->qr.nModules : 0; }
