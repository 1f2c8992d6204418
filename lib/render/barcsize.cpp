/*
 * Works out in millimetres how much room a symbol takes in a given rectangle, and from that its
 * module width, quiet zones and drawing rectangles. GetBarcodeSize is the centre: it takes a side
 * from a fixed module width or the symbology's own size function, and fills a side still unset
 * from the rectangle. CalculateModuleWidth goes the other way and divides the size by the module
 * count; the two call each other, and the optimise argument of 0 ends the recursion.
 * SetDrawRectangles stores its results in the record, where the AddQuietZone functions read them,
 * so it has to run before those.
 */
#include "render/barcsize.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "Units.h"
#include "core/data.h"
#include "core/typeregistry.h"
#include "drawlib/DrawLib.h"
#include "render/bcdraw.h"
#include "render/bctext.h"
#include "render/sizeapi.h"

namespace {

// The longest side a drawing can have: a rectangle's, in 32-bit
// thousandths of a millimetre.
constexpr double c_dMaxDrawingMM = INT32_MAX / 1000.0;

// Rows of a set height (in 1/1000 mm) in mm. Rows times height leave 32
// bits beyond 2 km.
double RowsHeight(int rows, int32_t rowHeight) { return static_cast<double>(int64_t{rows} * rowHeight) / 1000.0; }

// The height that rows of a set height give a symbol whatever its
// rectangle; -1.0 when the rows share the rectangle's height.
double SetRowsHeight(tag_BarCode* bc)
{
    // The symbology is recognised by its size function, not by its type number, so every type
    // whose descriptor names SizeOfPDF417 or SizeOfCodablockF is covered.
    const auto size = BCTypeOf(bc->eBCType).symbolSize;
    // A row height of -1 means unset. With 20 rows of 3000 the result is 60000 / 1000 = 60.0 mm.
    if (size == SizeOfPDF417 && bc->pdf417.nRowHeight != -1)
        return RowsHeight(bc->pdf417.nRowsUsed, bc->pdf417.nRowHeight);
    if (size == SizeOfCodablockF && bc->cbf.nRowHeight != -1)
        return RowsHeight(BCGet2D_XRows(bc), bc->cbf.nRowHeight);
    return -1.0;
}

}  // namespace

// Measures along the symbol's reading direction, or across it when along is 0. For a rectangle 50
// wide and 20 high at 90 degrees, along gives 20; across turns the angle to 180, which gives 50.
// An angle that is no multiple of 90 gives 0.0.
double GetRectangleExtent(const tag_BarCode* bc, TRectangle rect, int along)
{
    int angle = RotationOf(bc);
    if (!along) angle += 90;
    switch (angle % 180) {
    case 0: return rect.right - rect.left;
    case 90: return rect.bottom - rect.top;
    default: return 0.0;
    }
}

// The default unit is the context's logical unit, at its horizontal scale: at 0.01 mm per unit, 5
// mm become 500. A unit without a case, such as MU_MODULE, gives -1.0.
double MMToUnit(tag_DrawContext* ctx, double mm, int unit)
{
    switch (unit) {
    case MU_DEFAULT: {
        const double perLogical = TGetMillimetersPerLogicalX(ctx);
        return perLogical > 0.0 ? mm / perLogical : 0.0;
    }
    case MU_PIXEL: return TMillimetersToPixelsDC(ctx, mm);
    case MU_MM: return mm;
    case MU_MILS: return qcl::mm2Mil(mm);
    case MU_INCH: return qcl::mm2Inch(mm);
    default: return -1.0;
    }
}

// Rounds a length down to whole device pixels. At 300 dpi a pixel is about 0.0847 mm, so 0.3 mm
// holds 3.54 pixels and becomes 3, or 0.254 mm.
double OptimizeForPixels(tag_BarCode* bc, tag_DrawContext* ctx, double mm, int atLeastOne)
{
    // A resolution set in the record takes precedence over that of the context.
    const double dpi = bc->dDPIHorz > 0.0 ? bc->dDPIHorz : TGetResolution(ctx);
    const double pixel = TPixelsToMillimeters(1.0, dpi);
    if (!(pixel > 0.0)) return mm;
    // The small addition keeps a length that is already a whole number of pixels from losing one
    // to floating-point error.
    double n = std::floor((mm + 0.0001) / pixel);
    // Without this a module narrower than a pixel would shrink to nothing.
    if (atLeastOne && n <= 0.0) n = 1.0;
    return n * pixel;
}

// Adds up the widths a pattern string stands for: capitals index the bar widths, small letters the
// space widths. With bar A at 1 and space b at 2, "AbA" counts 4 modules.
double GetCountModules1D(const tag_BarCode* bc, const char* pattern)
{
    if (!pattern) return 0.0;
    double n = 0.0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pattern); *p; ++p) {
        const unsigned char c = *p;
        if (c >= 'A' && c <= 'Z') {
            n += bc->arrdBarWidth[c - 'A'];
        } else if (c >= 'a' && c <= 'z') {
            n += bc->arrdSpaceWidth[c - 'a'];
        } else if (c >= '0' && c <= '3') {
            n += bc->arrdBarWidth[0];
            // A digit is one narrow bar and the space after it, and the last byte of the pattern
            // has no space to add. With both widths at 1, "012" gives 3 bars and 2 spaces, 5
            // modules.
            if (p[1]) n += bc->arrdSpaceWidth[0];
        }
        // Guard, add-on and colour bytes take no room.
    }
    return n;
}

// Asks before any record exists, so the symbology's rowModules function must cope with a null
// record and work from the column count alone. Types without that function give 0 here, but -1 in
// PDF417_GetNumberOfModulesPerRow.
int CountModulesPerRowOfPDF417(int type, int columns)
{
    const auto rowModules = BCTypeOf(type).rowModules;
    return rowModules ? rowModules(nullptr, columns) : 0;
}

int PDF417_GetNumberOfModulesPerRow(const tag_BarCode* bc)
{
    const auto rowModules = BCTypeOf(bc->eBCType).rowModules;
    return rowModules ? rowModules(bc, bc->pdf417.nColumnsUsed) : -1;
}

int PDF417_GetNumberOfRows(const tag_BarCode* bc) { return bc->pdf417.nRowsUsed; }

// Fills r[0] to r[3] with the heights and r[4] to r[7] with the matching offsets; all eight stay
// 0.0 for a type without height classes.
void GetHeightRatio(const tag_BarCode* bc, double r[8])
{
    for (int i = 0; i < 8; ++i) r[i] = 0.0;
    if (const BCHeightClasses* h = BCTypeOf(bc->eBCType).heights) {
        for (int i = 0; i < 4; ++i) {
            r[i] = h->heights[i];
            r[4 + i] = h->offsets[i];
        }
    }
}

// A negative w means fit mode: the width is then left at the caller's -1.0, which GetBarcodeSize
// replaces with the rectangle's extent.
void SizeOfDataBar(tag_BarCode* bc, tag_DrawContext*, TRectangle rect, double w, double* width, double* height,
                   TRectangle*)
{
    if (w >= 0.0) *width = bc->rss.nWidth * w;
    *height = GetRectangleExtent(bc, rect, 0);
}

// Does not set the width itself; GetBarcodeSize reads it afterwards from the fitted rectangle.
void SizeOfDataBarStacked(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, double, double*, double* height,
                          TRectangle* fit)
{
    ComputeBoundingRect(bc, ctx, rect, bc->rss.nWidth, bc->rss.nHeight, CanBarCodeGrowVertical(bc, bc->eBCType), fit,
                        height, 0.0);
}

void SizeOfPDF417(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, double, double*, double* height,
                  TRectangle* fit)
{
    // A set row height decides the height by itself. The bounding rectangle below is therefore
    // given a null height pointer, so it cannot overwrite this value.
    if (bc->pdf417.nRowHeight != -1) *height = SetRowsHeight(bc);
    ComputeBoundingRect(bc, ctx, rect, PDF417_GetNumberOfModulesPerRow(bc), BCGet2D_XRows(bc),
                        CanBarCodeGrowVertical(bc, bc->eBCType), fit, nullptr, 0.0);
}

void SizeOfCodablockF(tag_BarCode* bc, tag_DrawContext*, TRectangle, double w, double* width, double* height,
                      TRectangle*)
{
    if (w >= 0.0) *width = BCGet2D_XCols(bc) * w;
    if (bc->cbf.nRowHeight != -1) *height = SetRowsHeight(bc);
}

// Measures one line of text and leaves the barcode's font selected in the context. Multi-row types
// and records that print no text take no room.
double GetTextAreaHeight(tag_BarCode* bc, tag_DrawContext* ctx)
{
    if (!bc->bPrintText || IsMultiRow(bc->eBCType)) return 0.0;
    LOGFONTA font = GenLogFont(bc, ctx);
    TSetWindowsFont(ctx, &font);
    TSetFontSize(ctx, std::abs(bc->lfFont.lfHeight));
    const double h = TGetTextHeight(ctx, "T", 1);
    // The text distance is in thousandths of a millimetre: a text height of 3.0 with a distance of
    // 500 gives 3.5 mm.
    return h > 0.0 ? h + bc->nTextDist / 1000.0 : h;
}

tagBCQuietZone GetQuietZoneInMM(tag_BarCode* bc, tag_DrawContext* ctx, int fixedModule, double moduleWidth,
                                double symbolWidth, double symbolHeight, TRectangle rect)
{
    (void)symbolHeight;
    const tagBCQuietZone& q = bc->quietZone;
    auto each = [&q](auto f) { return tagBCQuietZone{f(q.dLeft), f(q.dTop), f(q.dRight), f(q.dBottom)}; };
    switch (bc->eQuietZoneUnit) {
    case MU_PIXEL: return each([ctx](double v) { return TPixelsToMillimetersDC(ctx, v); });
    case MU_MM: return q;
    case MU_MILS: return each([](double v) { return qcl::Mil2mm(v); });
    case MU_INCH: return each([](double v) { return qcl::Inch2mm(v); });
    case MU_MODULE: {
        double w = moduleWidth;
        if (!fixedModule && w > 0.0) {
            // Fit mode: the quiet zones take their modules out of the same width.
            const double n = std::floor(symbolWidth / w + 0.5) + std::floor(q.dLeft + q.dRight);
            // A 40 mm wide symbol with 0.4 mm modules has 100 of them; zones of 10 and 10 make
            // 120, which would need 48 mm. In a 40 mm rectangle the module therefore shrinks to 40
            // / 120 = 0.333 mm, and each zone to 3.33 mm.
            if (n > 0.0 && GetRectangleExtent(bc, rect, 1) < n * w) w = symbolWidth / n;
        }
        return each([w](double v) { return v * w; });
    }
    default: return tagBCQuietZone{0.0, 0.0, 0.0, 0.0};
    }
}

// The width returned runs along the reading direction and the height across it, whatever the
// rotation. A side still at -1.0 after the branches counts as not yet known.
TSize GetBarcodeSize(tag_BarCode* bc, TRectangle rect, tag_DrawContext* ctx, int optimise)
{
    TSize size{-1.0, -1.0};
    TRectangle r = rect;
    // The head of a grid of symbols holds no symbol of its own: the grid,
    // laid out for this rectangle, fills it, and its cells are the records
    // of its chain.
    if (bc->multiBC.bEnabled && bc->multiBC.pNext)
        return TSize{GetRectangleExtent(bc, rect, 1), GetRectangleExtent(bc, rect, 0)};
    tag_BarCode copy;
    tag_BarCode* b = bc;
    if (optimise == 1 && bc->bOptResolution) {
        // A shallow copy: only dModWidth differs, no buffer is freed through it.
        memcpy(&copy, bc, sizeof copy);
        // CalculateModuleWidth calls back with optimise 0, so this block is not entered again.
        // Storing the result in the copy leaves the caller's record unchanged.
        copy.dModWidth = CalculateModuleWidth(&copy, rect, ctx, MU_MM);
        b = &copy;
    }

    if (b->compSym.bCCPresent) {
        ComputeBoundingRect(b, ctx, rect, b->compSym.nWidth, b->compSym.nHeight,
                            CanBarCodeGrowVertical(b, b->eBCType), &r, &size.height, GetTextAreaHeight(b, ctx));
    } else {
        const double w = GetModuleWidth(b, ctx);
        const bool fixed = w >= 0.0;
        // The symbology's own function goes before the general matrix rule, so a 2D type that has
        // one never reaches the square-module branch.
        if (const auto own = BCTypeOf(b->eBCType).symbolSize) {
            own(b, ctx, rect, w, &size.width, &size.height, &r);
        } else if (_Is2DBarcode(b->eBCType)) {
            // Square-module matrix symbols: fixed widths give the size; fit
            // mode asks the symbology's own bounding rectangle.
            if (fixed) {
                size.width = BCGet2D_XCols(b) * w;
                size.height = BCGet2D_XRows(b) * w;
            } else {
                Compute2DBoundingRect(b, ctx, rect, &r);
            }
        } else if (fixed) {
            size.width = BCGetCountModules(b) * w;
        }
    }
    // Here r is the caller's rectangle unless a branch fitted a smaller one. A linear symbol of 95
    // modules at 0.33 mm gets its width of 31.35 mm above and only its height here.
    if (size.width < 0.0) size.width = GetRectangleExtent(b, r, 1);
    if (size.height < 0.0) size.height = GetRectangleExtent(b, r, 0);
    return size;
}

// Uses the record's fixed width if it is positive; otherwise spreads the symbol's width over its
// modules, so 47.5 mm over 95 modules gives 0.5 mm.
double CalculateModuleWidth(tag_BarCode* bc, TRectangle rect, tag_DrawContext* ctx, int unit)
{
    double w = GetModuleWidth(bc, ctx);
    if (w <= 0.0) {
        double m = BCGet2D_XCols(bc);
        // A negative column count means there is no matrix, so the modules are counted from the
        // pattern, which must already be encoded. A null or empty pattern counts 0 and leads to a
        // width of 0.0.
        if (m < 0.0) m = GetCountModules1D(bc, bc->pPattern);
        const TSize size = GetBarcodeSize(bc, rect, ctx, 0);
        w = m > 0.0 ? size.width / m : 0.0;
    }
    // Has to precede the unit conversion, since the rounding works in millimetres. It applies to
    // fixed widths as well.
    if (bc->bOptResolution) w = OptimizeForPixels(bc, ctx, w, 1);
    return MMToUnit(ctx, w, unit);
}

BCRESULT _CheckRectangleSize(const TRectangle& r)
{
    return (r.left < r.right && r.top < r.bottom) ? BCE_OK : BCE_DOES_NOT_FIT;
}

// Sets the record's three rectangles: the whole drawing area, the bare symbol, and the symbol with
// its quiet zones. With neither a fixed module width nor a quiet zone unit, all three stay equal
// to R.
BCRESULT SetDrawRectangles(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle R)
{
    // Taller than any rectangle: no output or size can be given for it.
    if (SetRowsHeight(bc) > c_dMaxDrawingMM) return BCE_INVALID_PARAMETER;
    const bool fixed = GetModuleWidth(bc, ctx) > 0.0;
    const bool quiet = bc->eQuietZoneUnit != MU_DEFAULT;
    bc->rectDrawing = bc->rectSymbol = bc->rectBC = R;
    BCRESULT hr = BCE_OK;
    if (fixed || quiet) {
        const double w = CalculateModuleWidth(bc, R, ctx, MU_MM);
        const TSize size = GetBarcodeSize(bc, R, ctx, bc->bOptResolution == 1 ? 1 : 0);
        double W = size.width;
        double H = size.height;
        const tagBCQuietZone q = GetQuietZoneInMM(bc, ctx, fixed, w, W, H, R);
        const double qL = q.dLeft, qT = q.dTop, qR = q.dRight, qB = q.dBottom;
        if (CanBarCodeGrowVertical(bc, bc->eBCType)) H -= qT + qB;
        TRectangle& s = bc->rectSymbol;
        TRectangle& f = bc->rectBC;
        const int rot = RotationOf(bc);
        if (!fixed) {
            switch (rot) {
            case 0: s = {R.left + qL, R.top + qT, R.right - qR, R.bottom - qB}; break;
            // The zones turn with the symbol: at 90 degrees its left zone lies at the bottom of
            // the page and its top zone at the left.
            case 90: s = {R.left + qT, R.top + qR, R.right - qB, R.bottom - qL}; break;
            case 180: s = {R.left + qR, R.top + qB, R.right - qL, R.bottom - qT}; break;
            case 270: s = {R.left + qB, R.top + qL, R.right - qT, R.bottom - qR}; break;
            default: hr = BCE_UNEXPECTED; break;
            }
        } else {
            if (BCGet2D_XRows(bc) < 0) H -= qT + qB;
            switch (rot) {
            case 0:
                s.left = R.left + qL; s.right = s.left + W; s.top = R.top + qT; s.bottom = s.top + H;
                f = {R.left, R.top, s.right + qR, s.bottom + qB};
                break;
            case 90:
                // A fixed symbol is anchored at the corner its rotation gives, here the bottom
                // left, and its width runs up the page. With R from 0 to 100 both ways, W 40, H 10
                // and zones of 5, the symbol spans 5 to 15 across and 55 to 95 down, and rectBC is
                // {0, 50, 20, 100}.
                s.left = R.left + qT; s.right = s.left + H; s.bottom = R.bottom - qL; s.top = s.bottom - W;
                f = {R.left, s.top - qR, s.right + qB, R.bottom};
                break;
            case 180:
                s.right = R.right - qL; s.left = s.right - W; s.bottom = R.bottom - qT; s.top = s.bottom - H;
                f = {s.left - qR, s.top - qB, R.right, R.bottom};
                break;
            case 270:
                s.right = R.right - qT; s.left = s.right - H; s.top = R.top + qL; s.bottom = s.top + W;
                f = {s.left - qB, R.top, R.right, s.bottom + qR};
                break;
            default: hr = BCE_UNEXPECTED; break;
            }
        }
    }
    // In fit mode, zones that use up the whole side leave left at or beyond right and end here as
    // BCE_DOES_NOT_FIT. The rectangles have been stored in the record by then, so they mean
    // something only on success.
    if (hr == BCE_OK) hr = _CheckRectangleSize(bc->rectDrawing);
    if (hr == BCE_OK) hr = _CheckRectangleSize(bc->rectSymbol);
    if (hr == BCE_OK) hr = _CheckRectangleSize(bc->rectBC);
    return hr;
}

// Replaces the rectangle by the symbol's own, without quiet zones, keeping the same corner per
// rotation as SetDrawRectangles does for fixed widths. An unsupported rotation is refused before
// the rectangle is touched.
BCRESULT GetBarcodeRect(tag_BarCode* bc, TRectangle* rect, tag_DrawContext* ctx)
{
    const int rot = RotationOf(bc);
    if (rot != 0 && rot != 90 && rot != 180 && rot != 270) return BCE_INVALID_PARAMETER;
    const TSize s = GetBarcodeSize(bc, *rect, ctx, 1);
    switch (rot) {
    case 0: rect->right = rect->left + s.width; rect->bottom = rect->top + s.height; break;
    case 90: rect->top = rect->bottom - s.width; rect->right = rect->left + s.height; break;
    case 180: rect->left = rect->right - s.width; rect->top = rect->bottom - s.height; break;
    default: rect->bottom = rect->top + s.width; rect->left = rect->right - s.height; break;
    }
    return BCE_OK;
}

int CheckBarCodeSize(tag_BarCode* bc, TRectangle rect, tag_DrawContext* ctx)
{
    const TSize s = GetBarcodeSize(bc, rect, ctx, 0);
    // Allows 0.05 mm for rounding: a width of 30.04 still fits 30.00, while 30.06 does not.
    return (GetRectangleExtent(bc, rect, 1) + 0.05 >= s.width && GetRectangleExtent(bc, rect, 0) + 0.05 >= s.height)
               ? 1
               : 0;
}

double RemoveQuietZoneFromValue(double length, const tagBCQuietZone* qz, int vertical)
{
    return vertical ? length - (qz->dTop + qz->dBottom) : length - (qz->dLeft + qz->dRight);
}

// Adds the margins between rectSymbol and rectBC, so SetDrawRectangles must have filled both. The
// directions are those of the page, as the rotation is already in the rectangles.
double AddQuietZoneToValue(const tag_BarCode* bc, double length, int vertical)
{
    const int rot = RotationOf(bc);
    if (rot != 0 && rot != 90 && rot != 180 && rot != 270) return length;
    const TRectangle& s = bc->rectSymbol;
    const TRectangle& f = bc->rectBC;
    if (vertical) return length + (s.top - f.top) + (f.bottom - s.bottom);
    return length + (s.left - f.left) + (f.right - s.right);
}

BCRESULT AddQuietZoneToSize(const tag_BarCode* bc, double size[2])
{
    const int rot = RotationOf(bc);
    if (rot == 0 || rot == 180) {
        size[0] = AddQuietZoneToValue(bc, size[0], 0);
        size[1] = AddQuietZoneToValue(bc, size[1], 1);
    } else if (rot == 90 || rot == 270) {
        // The symbol's width runs down the page at these angles, so it takes the vertical margins.
        // In the 90-degree example of SetDrawRectangles, {40, 10} becomes {50, 20}.
        size[0] = AddQuietZoneToValue(bc, size[0], 1);
        size[1] = AddQuietZoneToValue(bc, size[1], 0);
    } else {
        return BCE_INVALID_PARAMETER;
    }
    return BCE_OK;
}
