// Drawing a created QR Code or Micro QR Code: the module matrix its create
// kept in the record, fitted into its rectangle and handed row by row to the
// shared row drawing.
#include "core/typeregistry.h"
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
    const int size = QR_GetSymbolModules(bc);
    if (size <= 0) {
        *out = rect;
        return BCE_UNEXPECTED;
    }
    return ComputeSquareBoundingRect(bc, ctx, size, rect, out);
}

int QR_GetSymbolModules(const tag_BarCode* bc) { return bc->qr.modules.pWords ? bc->qr.modules.nRows : 0; }

namespace {

void QRBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, TRectangle* out)
{
    _QRComputeBoundingRect(bc, ctx, rect, out);
}
int QRSide(tag_BarCode* bc) { return QR_GetSymbolModules(bc); }
double QRModules(tag_BarCode* bc) { return static_cast<double>(QR_GetSymbolModules(bc)) * QR_GetSymbolModules(bc); }

constexpr BCRatioClasses kQRModule = {"Aa", {1}, {1}};
constexpr uint32_t kQRFlags = BCF_2D | BCF_MULTIROW | BCF_NOCHECK | BCF_SQUARE;

constexpr BCTypeDescriptor kQRCode = {.create = _CreateQRCode,
                                      .draw = DrawQRCode,
                                      .boundingRect = QRBoundingRect,
                                      .columns = QRSide,
                                      .rows = QRSide,
                                      .countModules = QRModules,
                                      .countRows = QRSide,
                                      .ratio = &kQRModule,
                                      .elementSize = 2,
                                      .defaultCodePage = "CP932",
                                      .fnc1 = BCFNC1_FUNCTION,
                                      .flags = kQRFlags | BCF_ESC_QR_MODES};

}  // namespace

extern const BCTypeDescriptor g_QRCodeType = kQRCode;
extern const BCTypeDescriptor g_MicroQRType = BCLike(kQRCode, [](BCTypeDescriptor& d) { d.flags = kQRFlags; });
