// Drawing a created Aztec symbol or rune: the module matrix the create kept
// in the record, fitted into its rectangle and handed row by row to the
// shared row drawing.
#include "core/typeregistry.h"
#include "twod/aztec.h"
#include "twod/matrixrows.h"

int DrawAztec(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect)
{
    // An Aztec symbol has no text line and no bearer bars.
    bc->bPrintText = 0;
    bc->nBearerBarWidth = 0;
    const int side = Aztec_GetSymbolModules(bc);
    if (side <= 0) return BCE_UNEXPECTED;
    TRectangle out{};
    int status = Aztec_ComputeBoundingRect(bc, ctx, rect, &out);
    if (status == BCE_OK) status = DrawMatrixRows(bc, ctx, out, side, side, FillPackedRow, &bc->aztec.modules);
    return status;
}

int Aztec_ComputeBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, TRectangle* out)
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
                                             .flags = BCF_2D | BCF_MULTIROW | BCF_NOCHECK | BCF_SQUARE};
