#include "render/sizeapi.h"

#include <cmath>

#include "core/data.h"
#include "drawlib/DrawLib.h"
#include "render/barcsize.h"

void InitializeSizeMode(tag_BarCode* bc)
{
    bc->sizeMode.eSizeMode = SIZEMODE_DEFAULT;
    bc->sizeMode.eDecoder = DECODER_HARDWARE;
}

namespace {

double ResolutionOf(const tag_BarCode* bc, tag_DrawContext* ctx)
{
    return bc->dDPIHorz > 0.0 ? bc->dDPIHorz : TGetResolution(ctx);
}

}  // namespace

double GetModuleWidth(tag_BarCode* bc, tag_DrawContext* ctx)
{
    switch (bc->sizeMode.eSizeMode) {
    case SIZEMODE_DEFAULT:
    case SIZEMODE_MODULE: return bc->dModWidth;
    case SIZEMODE_MINIMAL: return bc->eBCType == BCT_MAXICODE ? -1.0 : GetOptimalModuleWidth(bc, ctx);
    default: return -1.0;
    }
}

double AdjustToResolution(tag_BarCode* bc, tag_DrawContext* ctx, double mm)
{
    const double dpi = ResolutionOf(bc, ctx);
    const double px = TMillimetersToPixels(mm, dpi);
    // Halves away from zero.
    int p = static_cast<int>(px >= 0.0 ? px + 0.5 : px - 0.5);
    if (p <= 0) p = 1;
    return TPixelsToMillimeters(p, dpi);
}

double GetOptimalModuleWidth(tag_BarCode* bc, tag_DrawContext* ctx)
{
    const int t = bc->eBCType;
    const bool square = t == BCT_MICROQR || t == BCT_QRCODE || t == BCT_AZTEC || t == BCT_DATAMATRIX ||
                        (t >= BCT_HIBC_LIC_DATAMATRIX && t <= BCT_HIBC_PAS_QRCODE);
    const double hardware = AdjustToResolution(bc, ctx, square ? 0.5 : 0.254);
    const double software = TPixelsToMillimeters(_Is2DBarcode(t) ? 6.0 : 5.0, ResolutionOf(bc, ctx));
    switch (bc->sizeMode.eDecoder) {
    case DECODER_HARDWARE: return hardware;
    case DECODER_SOFTWARE:
    case DECODER_ZORVANTA: return software;
    default: return hardware > software ? hardware : software;
    }
}

int BCGet2D_XRows(tag_BarCode* bc)
{
    if (!bc) return 0;
    if (bc->compSym.bCCPresent) return bc->compSym.nHeight;
    // Stacked and matrix symbologies report their rows as they land.
    return -1;
}

int BCGet2D_XCols(tag_BarCode* bc)
{
    if (!bc) return 0;
    if (bc->compSym.bCCPresent) return bc->compSym.nWidth;
    return -1;
}

double BCGetCountModules(tag_BarCode* bc)
{
    if (!bc) return 0.0;
    return GetCountModules1D(bc, bc->pPattern);
}

int BCGetCountRows(tag_BarCode* bc)
{
    if (!bc) return 0;
    // Stacked and matrix symbologies add their rows as they land.
    return 1;
}
