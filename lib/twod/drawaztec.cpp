// Drawing a created Aztec symbol or rune: the module matrix the create kept
// in the record, fitted into its rectangle and handed row by row to the
// shared row drawing.
#include "core/typeregistry.h"
#include "twod/aztec.h"
#include "twod/matrixrows.h"
#include "zorvanta.h"

BCRESULT DrawAztec(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect)
{
    // An Aztec symbol has no text line and no bearer bars.
    bc->bPrintText = 0;
    bc->nBearerBarWidth = 0;
    const int side = Aztec_GetSymbolModules(bc);
    if (side <= 0) return BCE_UNEXPECTED;
    TRectangle out{};
    BCRESULT status = Aztec_ComputeBoundingRect(bc, ctx, rect, &out);
    if (status == BCE_OK) status = DrawMatrixRows(bc, ctx, out, side, side, FillPackedRow, &bc->aztec.modules);
    return status;
}

BCRESULT Aztec_ComputeBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, TRectangle* out)
{
    // Without a symbol rect stays as it is, which is no failure here.
    ComputeMatrixBoundingRect(bc, ctx, bc->aztec.modules, rect, out);
    return BCE_OK;
}

namespace {

int AztecSide(tag_BarCode* bc) { return Aztec_GetSymbolModules(bc); }
double AztecModules(tag_BarCode* bc)
{
    return static_cast<double>(Aztec_GetSymbolModules(bc)) * Aztec_GetSymbolModules(bc);
}
void AztecBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, TRectangle* out)
{
    Aztec_ComputeBoundingRect(bc, ctx, rect, out);
}

constexpr BCRatioClasses kAztecModule = {"Aa", {1}, {1}};

BCRESULT AztecSetAppend(tag_BarCode* bc, int i, int n, const char*)
{
    const BCRESULT hr = BCSet_Aztec_AppendActive(bc, 1);
    // No message ID given keeps the record's own, which the setter would
    // otherwise copy onto itself.
    return hr != BCE_OK ? hr : BCSet_Aztec_AppendDataA(bc, static_cast<char>(64 + n), static_cast<char>('A' + i), nullptr);
}

size_t BitBufferBytes(const tag_BarCode*, const void*) { return AZTEC_BITBUFFER_BYTES; }
size_t CodewordBytes(const tag_BarCode* bc, const void*)
{
    return static_cast<size_t>(bc->aztec.nCapacityCodeWords) * sizeof(uint16_t);
}
size_t ModuleBytes(const tag_BarCode* bc, const void*) { return PackedBytes(bc->aztec.modules); }

void InitAztec(tagBCAztec& a)
{
    memset(&a, 0, sizeof a);
    a.cAppendIndex = 'A';
    a.cAppendTotal = 'A';
    a.nECPercent = -1;
}

void InitRecord(tag_BarCode* bc) { InitAztec(bc->aztec); }

constexpr BCOwnedBuffer kAztecOwned[] = {{offsetof(tag_BarCode, aztec.pBitBuffer), BitBufferBytes},
                                         {offsetof(tag_BarCode, aztec.pwCodeWords), CodewordBytes},
                                         {offsetof(tag_BarCode, aztec.modules.pWords), ModuleBytes},
                                         {offsetof(tag_BarCode, aztec.pszMessageID), BCOwnedTextBytes},
                                         {}};

// An Aztec symbol needs no quiet zone (ISO/IEC 24778): the symbols of a grid
// may touch.
constexpr BCMultiTraits kAztecMulti = {
    .family = BCMULTI_MATRIX,
    .version = [](const tag_BarCode* bc) { return static_cast<int>(bc->aztec.eSize); },
    .capacity = [](const tag_BarCode* bc, int v) { return Aztec_GetCapacity(v, bc->multiBC.eStructApp); },
    .requiredVersion = [](const tag_BarCode* bc, int n) { return Aztec_GetRequiredVersion(n, bc->multiBC.eStructApp); },
    .moduleSize = [](int v) { return static_cast<uint32_t>(Aztec_GetSize(v)); },
    .distance = 0.0,
    .setAppend = AztecSetAppend};

}  // namespace

extern const BCTypeDescriptor g_AztecType = {.create = _CreateAztec,
                                             .draw = DrawAztec,
                                             .boundingRect = AztecBoundingRect,
                                             .columns = AztecSide,
                                             .rows = AztecSide,
                                             .countModules = AztecModules,
                                             .countRows = AztecSide,
                                             .ratio = &kAztecModule,
                                             .elementSize = 2,
                                             .defaultCodePage = "LATIN1",
                                             .fnc1 = BCFNC1_FUNCTION,
                                             .flags = BCF_2D | BCF_MULTIROW | BCF_NOCHECK | BCF_SQUARE,
                                             .multi = &kAztecMulti,
                                             .owned = kAztecOwned,
                                             .initRecord = InitRecord,
                                             .releaseStatics = DeleteAztecSizes};
