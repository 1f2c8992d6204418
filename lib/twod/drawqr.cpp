// Drawing a created QR Code or Micro QR Code: the module matrix its create
// kept in the record, fitted into its rectangle and handed row by row to the
// shared row drawing.
#include "core/typeregistry.h"
#include "twod/matrixrows.h"
#include "twod/packedmatrix.h"
#include "twod/qrcode.h"
#include "twod/qrsize.h"
#include "zorvanta.h"

// Serves as the draw hook of the QR Code descriptor, and so of the HIBC and Micro QR descriptors
// copied from it. It takes the side length from the stored matrix, fits a square into the caller's
// rectangle and streams the packed rows into it. The matrix must therefore have been created
// first; without one the call fails before it changes the record.
BCRESULT DrawQRCode(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect)
{
    const int size = QR_GetSymbolModules(bc);
    if (size <= 0) return BCE_UNEXPECTED;
    // The rows are no linear symbols of their own: no text, no bearer bars.
    bc->bPrintText = 0;
    bc->nBearerBarWidth = 0;
    TRectangle out{};
    BCRESULT status = ComputeSquareBoundingRect(bc, ctx, size, rect, &out);
    // The matrix is passed by address as the context of FillPackedRow, so it must stay in place
    // until the drawing returns.
    if (status == BCE_OK) status = DrawMatrixRows(bc, ctx, out, size, size, FillPackedRow, &bc->qr.modules);
    return status;
}

BCRESULT _QRComputeBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, TRectangle* out)
{
    return ComputeMatrixBoundingRect(bc, ctx, bc->qr.modules, rect, out);
}

// The row count is used only while a word buffer exists; otherwise the side is 0, which DrawQRCode
// takes as an error.
int QR_GetSymbolModules(const tag_BarCode* bc) { return bc->qr.modules.pWords ? bc->qr.modules.nRows : 0; }

namespace {

// The hook returns nothing, so the status of the computation is dropped here.
void QRBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, TRectangle* out)
{
    _QRComputeBoundingRect(bc, ctx, rect, out);
}
int QRSide(tag_BarCode* bc) { return QR_GetSymbolModules(bc); }
// The cast comes before the product, which is thus formed in double: a side of 21 gives 441.
double QRModules(tag_BarCode* bc) { return static_cast<double>(QR_GetSymbolModules(bc)) * QR_GetSymbolModules(bc); }

// Puts the side into both 16-bit halves, as the symbol is square: 21 becomes 0x00150015.
uint32_t QRSize(int v)
{
    const uint32_t m = static_cast<uint32_t>(QR_GetModules(v));
    return m | (m << 16);
}

// Every symbol of a structured append carries the parity of the whole
// message (ISO/IEC 18004 8.3).
void SetAppendParity(tag_BarCode* first, const char* data, int length)
{
    // The parity is computed once and written to each linked record. The setAppend hook below
    // reads it from there, so this has to run before it.
    const int parity = BCCalcStructApp_ParityA(data, length);
    for (tag_BarCode* p = first; p; p = p->multiBC.pNext) p->qr.nAppendParity = static_cast<uint8_t>(parity);
}

// The setAppend hook turns the zero-based index into a one-based position: i = 0 of n = 3 is
// passed on as symbol 1 of 3.
constexpr BCMultiTraits kQRMulti = {
    .family = BCMULTI_MATRIX,
    .version = [](const tag_BarCode* bc) { return static_cast<int>(bc->qr.eVersion); },
    .capacity = [](const tag_BarCode* bc, int v) { return QR_GetCapacity(v, bc->qr.eECLevel, bc->multiBC.eStructApp); },
    .requiredVersion = [](const tag_BarCode* bc,
                          int n) { return QR_GetRequiredVersion(n, bc->qr.eECLevel, bc->multiBC.eStructApp); },
    .moduleSize = QRSize,
    .setAppend = [](tag_BarCode* bc, int i, int n,
                    const char*) { return BCSet_QR_Append(bc, n, i + 1, bc->qr.nAppendParity); },
    .beginAppend = SetAppendParity};

size_t ModuleBytes(const tag_BarCode* bc, const void*) { return PackedBytes(bc->qr.modules); }
constexpr BCOwnedBuffer kOwned[] = {{offsetof(tag_BarCode, qr.modules.pWords), ModuleBytes}, {}};

void InitQR(tagBCQR& q, tagBCMQR& mq)
{
    // Clearing comes first, since the defaults below would be lost otherwise. The Micro QR part is
    // not cleared; just three of its fields are set.
    memset(&q, 0, sizeof q);
    q.nAppIndicator = 255;
    q.eECLevel = 1;
    q.nECLevelUsed = 1;
    // A mask of -1 asks the matrix code to choose one by score; 0 to 7 would fix it.
    q.eMask = -1;
    q.nAppendIndex = -1;
    q.nAppendSum = -1;
    q.eMBCompaction = -1;
    mq.eVersion = 0;
    mq.nVersionUsed = 0;
    mq.eMask = -1;
}

void InitRecord(tag_BarCode* bc) { InitQR(bc->qr, bc->mqr); }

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
                                      .flags = kQRFlags | BCF_ESC_QR_MODES,
                                      .multi = &kQRMulti,
                                      .owned = kOwned,
                                      .initRecord = InitRecord,
                                      .releaseStatics = DeleteQRCodeVersions};

}  // namespace

// A const object at namespace scope has internal linkage in C++, so extern is needed to make the
// descriptor visible to other source files.
extern const BCTypeDescriptor g_QRCodeType = kQRCode;
extern const BCTypeDescriptor g_HibcQRCodeType =
    BCLike(kQRCode, [](BCTypeDescriptor& d) { d.multi = &g_BCMultiMatrixOnly; });
extern const BCTypeDescriptor g_MicroQRType = BCLike(kQRCode, [](BCTypeDescriptor& d) {
    // The flags are replaced, not masked, which drops BCF_ESC_QR_MODES. A flag meant for Micro QR
    // too belongs in kQRFlags.
    d.flags = kQRFlags;
    d.multi = &g_BCMultiMatrixOnly;
});
