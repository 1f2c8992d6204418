/*
 * Measures a barcode without drawing it: module widths, row and column counts, overall size, a
 * quality figure and a bitmap size that suits the symbol. Functions that need a device open a
 * MeasuringContext for the given HDC and rectangle and go on only if it is Ok. Lengths are worked
 * out in millimetres and converted to the caller's unit at the end. Counts come from the functions
 * registered for the barcode type, with fallbacks for types that have none. BCGetOptimalBitmapSize
 * builds on these counts and on the text height.
 */
#include "render/sizeapi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/compositeops.h"
#include "core/data.h"
#include "core/typeregistry.h"
#include "drawlib/DrawLib.h"
#include "render/barcsize.h"
#include "render/drawcontext.h"

namespace {

// A positive dDPIHorz on the barcode takes precedence over the context's resolution.
double ResolutionOf(const tag_BarCode* bc, tag_DrawContext* ctx)
{
    return bc->dDPIHorz > 0.0 ? bc->dDPIHorz : TGetResolution(ctx);
}

bool HasComponent(const tag_BarCode* bc) { return bc->compSym.bCCPresent && bc->compSym.nCCTypeUsed != 0; }

// A composite's 2D component as the symbology it is built as, on a shallow
// copy that only the counting reads.
tag_BarCode ComponentOf(const tag_BarCode* bc)
{
    // The copy shares bc's pointers, so nothing may be freed or written through it. Switching the
    // symbology on the copy keeps bc's own type unchanged.
    tag_BarCode copy;
    memcpy(&copy, bc, sizeof copy);
    SwitchToCCSym(&copy, bc->compSym.nCCTypeUsed);
    return copy;
}

}  // namespace

// The result -1.0 means that the size mode prescribes no module width; minimal mode on a
// fixed-size type is such a case.
double GetModuleWidth(tag_BarCode* bc, tag_DrawContext* ctx)
{
    switch (bc->sizeMode.eSizeMode) {
    case SIZEMODE_DEFAULT:
    case SIZEMODE_MODULE: return bc->dModWidth;
    case SIZEMODE_MINIMAL: return BCTypeHas(bc->eBCType, BCF_FIXED_SIZE) ? -1.0 : GetOptimalModuleWidth(bc, ctx);
    default: return -1.0;
    }
}

double AdjustToResolution(tag_BarCode* bc, tag_DrawContext* ctx, double mm)
{
    // Snaps a width to whole pixels: 0.254 mm at 96 dpi is 0.96 pixels, becomes 1 pixel and
    // returns as about 0.265 mm. At 300 dpi it is exactly 3 pixels and stays 0.254 mm.
    const double dpi = ResolutionOf(bc, ctx);
    const double px = TMillimetersToPixels(mm, dpi);
    // Halves away from zero.
    int p = static_cast<int>(px >= 0.0 ? px + 0.5 : px - 0.5);
    // A width that rounds to nothing still gets one pixel, so the result stays positive.
    if (p <= 0) p = 1;
    return TPixelsToMillimeters(p, dpi);
}

double GetOptimalModuleWidth(tag_BarCode* bc, tag_DrawContext* ctx)
{
    const int t = bc->eBCType;
    const double hardware = AdjustToResolution(bc, ctx, BCTypeHas(t, BCF_SQUARE) ? 0.5 : 0.254);
    const double software = TPixelsToMillimeters(BCTypeHas(t, BCF_2D) ? 6.0 : 5.0, ResolutionOf(bc, ctx));
    // With no decoder named, the larger width wins so that both kinds are served. For a linear
    // type, 300 dpi gives 0.254 mm against 5 pixels or 0.423 mm, so software decides; at 600 dpi 5
    // pixels are only 0.212 mm, and hardware decides.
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
    const auto rows = BCTypeOf(bc->eBCType).rows;
    // A type without a rows function gives -1. BCGetOptimalBitmapSize tests for values above 0 and
    // otherwise falls back to module counts.
    return rows ? rows(bc) : -1;
}

int BCGet2D_XCols(tag_BarCode* bc)
{
    if (!bc) return 0;
    if (bc->compSym.bCCPresent) return bc->compSym.nWidth;
    const auto columns = BCTypeOf(bc->eBCType).columns;
    return columns ? columns(bc) : -1;
}

double BCGetCountModules(tag_BarCode* bc)
{
    if (!bc) return 0.0;
    double component = 0.0;
    if (HasComponent(bc)) {
        tag_BarCode cc = ComponentOf(bc);
        const auto count = BCTypeOf(cc.eBCType).countModules;
        // The light modules that move the linear part under the component
        // are the linear pattern's, and counted there.
        component = (count ? count(&cc) : 0.0) - (bc->compSym.nLinearLeft + bc->compSym.nLinearRight);
    }
    const auto count = BCTypeOf(bc->eBCType).countModules;
    return component + (count ? count(bc) : GetCountModules1D(bc, bc->pPattern));
}

int BCGetCountRows(tag_BarCode* bc)
{
    if (!bc) return 0;
    int component = 0;
    if (HasComponent(bc)) {
        tag_BarCode cc = ComponentOf(bc);
        const auto count = BCTypeOf(cc.eBCType).countRows;
        component = count ? count(&cc) : 0;
    }
    const auto count = BCTypeOf(bc->eBCType).countRows;
    // A type without a countRows function counts as one row, so such a code with a 4-row component
    // gives 5.
    return component + (count ? count(bc) : 1);
}

double BCGetModuleWidth(tag_BarCode* bc, const tagRECT* rect, HDC hdc, int unit)
{
    if (!bc) return static_cast<double>(static_cast<int32_t>(BCE_INVALID_PARAMETER));
    MeasuringContext m(bc, hdc, rect);
    if (!m.Ok()) return 0.0;
    return CalculateModuleWidth(bc, m.Rect(), m.Ctx(), unit);
}

BCRESULT BCGetBarcodeSize(tag_BarCode* bc, const tagRECT* rect, HDC hdc, int unit, double* width, double* height)
{
    if (!bc || !rect) return BCE_INVALID_PARAMETER;
    MeasuringContext m(bc, hdc, rect);
    if (!m.Ok()) return m.Status();
    const TSize s = GetBarcodeSize(bc, m.Rect(), m.Ctx(), 1);
    double size[2] = {s.width, s.height};
    // A rotation the quiet zones cannot follow still reports the bare size.
    const BCRESULT hr = AddQuietZoneToSize(bc, size);
    // Both sizes are written even when hr is an error, so a direct caller can still use them.
    // BCGetBarcodeWidth and BCGetBarcodeHeight return -1.0 in that case.
    if (width) *width = MMToUnit(m.Ctx(), size[0], unit);
    if (height) *height = MMToUnit(m.Ctx(), size[1], unit);
    return hr;
}

double BCGetBarcodeWidth(tag_BarCode* bc, const tagRECT* rect, HDC hdc, int unit)
{
    double w = -1.0;
    return BCGetBarcodeSize(bc, rect, hdc, unit, &w, nullptr) == BCE_OK ? w : -1.0;
}

double BCGetBarcodeHeight(tag_BarCode* bc, const tagRECT* rect, HDC hdc, int unit)
{
    double h = -1.0;
    return BCGetBarcodeSize(bc, rect, hdc, unit, nullptr, &h) == BCE_OK ? h : -1.0;
}

double BCGetTextAreaHeight(tag_BarCode* bc, const tagRECT* rect, HDC hdc, int unit)
{
    if (!bc) return 0.0;
    MeasuringContext m(bc, hdc, rect);
    if (!m.Ok()) return 0.0;
    return MMToUnit(m.Ctx(), GetTextAreaHeight(bc, m.Ctx()), unit);
}

int BCGetQuality(tag_BarCode* bc, HDC hdc, const tagRECT* rect)
{
    if (!bc) return static_cast<int>(static_cast<int32_t>(BCE_INVALID_PARAMETER));
    MeasuringContext m(bc, hdc, rect);
    if (!m.Ok()) return -1;
    const double w = CalculateModuleWidth(bc, m.Rect(), m.Ctx(), MU_MM);
    const double wp = TMillimetersToPixels(w, ResolutionOf(bc, m.Ctx()));
    if (wp < 1.0) return 0;
    // The worst rounding error, in percent of an element, of 1 to 15
    // neighbouring elements of each width class laid on whole pixels.
    int e = 0;
    // Takes a class width in pixels. For b = 2.4, one element is off by 0.4 pixels, which is 16
    // percent after truncation; two are off by 0.2 or 8 percent, and five make exactly 12 pixels.
    // The worst is 16, so this class alone would give a quality of 84.
    auto measure = [&e](double b) {
        // A class of width 0 draws nothing and has no error to measure.
        if (!(b > 0.0)) return;
        for (int k = 1; k <= 15; ++k) {
            const double f = k * b;
            const double g = std::floor(f + 0.5);
            const int d = static_cast<int>((f - g) * 100.0 / b);
            e = std::max(e, std::abs(d));
        }
    };
    const int bars = std::min(bc->nCountBars, BC_WIDTH_CLASSES);
    const int spaces = std::min(bc->nCountSpaces, BC_WIDTH_CLASSES);
    for (int i = 0; i < bars; ++i) measure(bc->arrdBarWidth[i] * wp);
    for (int i = 0; i < spaces; ++i) measure(bc->arrdSpaceWidth[i] * wp);
    // The error can exceed 100 percent for classes narrower than half a pixel, hence the floor at
    // 0.
    return std::max(0, 100 - e);
}

BCRESULT BCGetOptimalBitmapSize(tag_BarCode* bc, tagRECT* rect, int xScale, int yScale)
{
    if (!rect) return BCE_INVALID_PARAMETER;
    if (!bc) {
        rect->right = rect->left;
        rect->bottom = rect->top;
        return BCE_OK;
    }
    // Sizes are worked out in 64 bits: scales and rectangles near the int
    // range must not overflow; a size that no bitmap can have is refused.
    int64_t h0 = std::abs(static_cast<int64_t>(rect->bottom) - rect->top);
    double dpi = BCGetDPIHorz(bc);
    const int64_t xs = xScale < 2 ? 1 : xScale;
    const int64_t ys = yScale < 2 ? 1 : yScale;
    if (h0 < 2) h0 = 100;
    // The negated comparison also catches NaN. The factor f below is the whole number of times 96
    // goes into dpi, at least 1: 300 dpi gives 3.
    if (!(dpi > 0.0) || !std::isfinite(dpi)) dpi = 96.0;
    const double fd = std::floor(dpi / 96.0);
    const int64_t f = fd < 1.0 ? 1 : fd > static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int64_t>(fd);
    int64_t width = 0;
    int64_t height = 0;
    bool text = true;
    int64_t c = BCGet2D_XCols(bc);
    int64_t r = BCGet2D_XRows(bc);
    if (c > 0 && r > 0) {
        width = xs * c;
        height = ys * r;
    } else {
        const double modules = BCGetCountModules(bc);
        c = modules > 0.0 && modules < static_cast<double>(INT32_MAX) ? static_cast<int64_t>(modules) : 0;
        r = BCGetCountRows(bc);
        if (c > 0 && r > 0) {
            // The module count covers all rows, so it is divided by r to get the width of one.
            // Multiplying first loses less to integer division.
            width = xs * c / r;
            height = h0;
        } else {
            // Nothing could be counted: width and height stay 0, and the rectangle comes back
            // empty with BCE_OK.
            text = false;
        }
    }
    constexpr int64_t c_nLimit = INT32_MAX;
    // Dividing the limit by f tests the product without computing it.
    if (width > c_nLimit / f || height > c_nLimit / f) return BCE_INVALID_PARAMETER;
    width *= f;
    height *= f;
    if (text) {
        // Runs before rect is changed, so the text is measured against the caller's rectangle.
        const double t = BCGetTextAreaHeight(bc, rect, nullptr, MU_PIXEL);
        if (!(t >= 0.0) || t > static_cast<double>(c_nLimit - height)) return BCE_INVALID_PARAMETER;
        height += static_cast<int64_t>(t);
    }
    // Only a positive left or top uses up part of the int range; a negative one makes the sum
    // smaller, so it counts as 0 here.
    if (width > c_nLimit - std::max<int64_t>(rect->left, 0) || height > c_nLimit - std::max<int64_t>(rect->top, 0))
        return BCE_INVALID_PARAMETER;
    rect->right = static_cast<int>(rect->left + width);
    rect->bottom = static_cast<int>(rect->top + height);
    return BCE_OK;
}
