// Drawing a created QR Code or Micro QR Code: the module matrix rebuilt from
// the record's codewords, fitted into its rectangle and handed row by row
// to the shared row drawing.
#include "twod/matrixrows.h"
#include "twod/qrcode.h"

namespace {

int RowOf(const void* matrix, int y, char* row) { return _QRBuildRow(*static_cast<const CQRMatrix*>(matrix), y, row); }

}  // namespace

int DrawQRCode(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect)
{
    CQRMatrix matrix(bc);
    int status = _QRBuildMatrix(matrix);
    TRectangle out{};
    if (status == BCE_OK) status = ComputeSquareBoundingRect(matrix.GetBC(), ctx, matrix.GetSize(), rect, &out);
    if (status == BCE_OK) status = DrawMatrixRows(matrix.GetBC(), ctx, out, matrix.GetSize(), matrix.GetSize(), RowOf, &matrix);
    return status;
}

int _QRComputeBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, TRectangle* out)
{
    CQRMatrix matrix(bc);
    if (matrix.GetSize() <= 0) {
        *out = rect;
        return BCE_UNEXPECTED;
    }
    return ComputeSquareBoundingRect(matrix.GetBC(), ctx, matrix.GetSize(), rect, out);
}

int QR_GetSymbolModules(const tag_BarCode* bc)
{
    const int version = bc->eBCType == BCT_MICROQR ? bc->mqr.nVersionUsed : bc->qr.nVersionUsed;
    const CQRVersionInfo* info = CQRVersionInfo::GetQRVersionInfo(version, bc->eBCType);
    return info ? info->GetRows() : 0;
}
