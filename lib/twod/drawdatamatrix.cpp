// Drawing a created Data Matrix: the module matrix the create kept in the
// record, fitted into its rectangle and handed row by row to the shared row
// drawing.
#include "core/typeregistry.h"
#include "render/barcsize.h"
#include "render/sizeapi.h"
#include "twod/datamatrix.h"
#include "twod/matrixrows.h"
#include "twod/packedmatrix.h"
#include "zorvanta.h"

namespace {

// The recorded size must be positive and its table entry must match the matrix's rows and columns.
// DrawDataMatrix takes its loop counts from the table, so a matrix left from another size would be
// walked with the wrong counts.
bool HasSymbol(const tag_BarCode* bc)
{
    const tagDMSize* s = GetDatamatrixSize(bc->dm.nSizeUsed);
    return bc->dm.modules.pWords && bc->dm.nSizeUsed > 0 && bc->dm.modules.nRows == s->nRows &&
           bc->dm.modules.nCols == s->nCols;
}

}  // namespace

BCRESULT Datamatrix_ComputeBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, TRectangle* out)
{
    *out = rect;
    const tagDMSize* s = GetDatamatrixSize(bc->dm.nSizeUsed);
    if (bc->dm.nSizeUsed <= 0) return BCE_OK;
    const int rot = RotationOf(bc);
    const bool turned = rot == 90 || rot == 270;
    const double w = GetModuleWidth(bc, ctx);
    if (w >= 0.0) {
        if (rot != 0 && rot != 90 && rot != 180 && rot != 270) return BCE_OK;
        out->right = rect.left + w * (turned ? s->nRows : s->nCols);
        out->bottom = rect.top + w * (turned ? s->nCols : s->nRows);
        return BCE_OK;
    }
    // Across and along the page: a turned rectangle lies with its rows
    // running down.
    const double across = turned ? s->nRows : s->nCols;
    const double along = turned ? s->nCols : s->nRows;
    const double width = rect.right - rect.left, height = rect.bottom - rect.top;
    const double module = width / across < height / along ? width / across : height / along;
    out->right = rect.left + module * across;
    out->bottom = rect.top + module * along;
    return BCE_OK;
}

BCRESULT DrawDataMatrix(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect)
{
    if (!HasSymbol(bc)) return BCE_UNEXPECTED;
    bc->bPrintText = 0;
    bc->nBearerBarWidth = 0;
    TRectangle out{};
    BCRESULT status = Datamatrix_ComputeBoundingRect(bc, ctx, rect, &out);
    const tagDMSize* s = GetDatamatrixSize(bc->dm.nSizeUsed);
    if (status == BCE_OK) status = DrawMatrixRows(bc, ctx, out, s->nRows, s->nCols, FillPackedRow, &bc->dm.modules);
    return status;
}

namespace {

// The descriptor's slot returns no status, so it is dropped here; out is filled in every case.
void BoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, TRectangle* out)
{
    Datamatrix_ComputeBoundingRect(bc, ctx, rect, out);
}
int Columns(tag_BarCode* bc) { return DM_GetSymbolCols(bc); }
int Rows(tag_BarCode* bc) { return DM_GetSymbolRows(bc); }
// The cast comes before the product, so the multiplication is done in double and not in int.
double Modules(tag_BarCode* bc) { return static_cast<double>(DM_GetSymbolRows(bc)) * DM_GetSymbolCols(bc); }

constexpr BCRatioClasses kSingle = {"Aa", {1}, {1}};

// 'D' in the format string: no 144x144 shift (the HIBC types read it as data).
int FormatSwitch(tag_BarCode* bc, char c)
{
    if (c != 'D') return 0;
    bc->dm.bNo144Shift = 1;
    return 1;
}

// The two file identification codewords hold 254 x 254 values (ISO/IEC
// 16022 5.6.1); a larger random number would be refused.
constexpr int kFileIDs = 254 * 254;

BCRESULT SetAppend(tag_BarCode* bc, int i, int n, const char*)
{
    const int file = bc->dm.nAppendFileID != -1 ? bc->dm.nAppendFileID : bc->multiBC.nFileID % kFileIDs;
    return BCSet_DM_Append(bc, n, i + 1, file);
}

constexpr BCMultiTraits kMulti = {
    .family = BCMULTI_MATRIX,
    .version = [](const tag_BarCode* bc) { return static_cast<int>(bc->dm.eSize); },
    .capacity = [](const tag_BarCode* bc, int v) { return Datamatrix_GetCapacity(v, bc->multiBC.eStructApp); },
    .requiredVersion = [](const tag_BarCode* bc,
                          int n) { return Datamatrix_GetRequiredVersion(n, bc->multiBC.eStructApp); },
    .moduleSize = [](int v) { return static_cast<uint32_t>(Datamatrix_GetSize(v)); },
    .setAppend = SetAppend};

size_t ModuleBytes(const tag_BarCode* bc, const void*) { return PackedBytes(bc->dm.modules); }
constexpr BCOwnedBuffer kOwned[] = {{offsetof(tag_BarCode, dm.modules.pWords), ModuleBytes}, {}};

void InitDM(tagBCDM& d)
{
    memset(&d, 0, sizeof d);
    d.nAppendIndex = -1;
    d.nAppendSum = -1;
    d.nAppendFileID = -1;
}

void InitRecord(tag_BarCode* bc) { InitDM(bc->dm); }

constexpr BCTypeDescriptor kDataMatrix = {.create = _CreateDataMatrix,
                                          .draw = DrawDataMatrix,
                                          .boundingRect = BoundingRect,
                                          .columns = Columns,
                                          .rows = Rows,
                                          .countModules = Modules,
                                          .countRows = Rows,
                                          .ratio = &kSingle,
                                          .elementSize = 2,
                                          .defaultCodePage = "LATIN1",
                                          .fnc1 = BCFNC1_FUNCTION,
                                          .flags = BCF_2D | BCF_MULTIROW | BCF_NOCHECK | BCF_SQUARE,
                                          .formatSwitch = FormatSwitch,
                                          .multi = &kMulti,
                                          .owned = kOwned,
                                          .initRecord = InitRecord,
                                          .releaseStatics = DeleteDataMatrixSizes};

}  // namespace

extern const BCTypeDescriptor g_DataMatrixType = kDataMatrix;
extern const BCTypeDescriptor g_HibcDataMatrixType =
    BCLike(kDataMatrix, [](BCTypeDescriptor& d) {
        d.formatSwitch = nullptr;
        d.multi = &g_BCMultiMatrixOnly;
    });
