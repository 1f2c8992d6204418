// Drawing a created QR Code or Micro QR Code: the module matrix rebuilt from
// the record's codewords, fitted into its rectangle and handed row by row
// to the shared row drawing.
#include "render/sizeapi.h"
#include "twod/matrixrows.h"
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

int FillRow(const void* matrix, int y, char* row) { return _QRBuildRow(*static_cast<const CQRMatrix*>(matrix), y, row); }

int SplitIntoRows(CQRMatrix* matrix, tag_DrawContext* ctx, TRectangle out)
{
    const int size = matrix->GetSize();
    return DrawMatrixRows(matrix->GetBC(), ctx, out, size, size, FillRow, matrix);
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
