/*
 * Turns a barcode record into rectangles on a drawing context or into calls to the record's
 * callbacks. Control runs from DrawMultipleBarcodes, which sets colours and background and walks
 * the chain of symbols, through DrawSingleBarcode, which tests the fit and takes a working copy,
 * to the drawer that the type's descriptor names. Linear symbols and matrix rows meet in
 * DrawLinearPattern, which reads a string of pattern bytes and moves a cursor held in tagBCSize.
 * InitBarcodeSizes has to fill that structure first, because origin, direction and bar height for
 * the four rotations come from it.
 */
#include "render/bcdraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "Units.h"
#include "core/compositeops.h"
#include "core/data.h"
#include "core/typeregistry.h"
#include "drawlib/DrawLib.h"
#include "render/barcsize.h"
#include "render/bctext.h"
#include "render/sizeapi.h"

namespace {

bool OnDeviceContext(tag_DrawContext* ctx)
{
    return THasFormatProperty(ctx, FMTPROP_DEVICE_CONTEXT) && TGetWindowsDC(ctx) != nullptr;
}

// Callbacks on a device context receive HIMETRIC, elsewhere millimetres.
double CallbackUnits(tag_DrawContext* ctx, double mm)
{
    return OnDeviceContext(ctx) ? TMillimetersToHimetric(mm) : mm;
}

// The callback finds the row text through pszMetaData, which is valid during the call only:
// DrawRowPattern may pass a temporary copy that it frees afterwards.
BCRESULT CallRowCallback(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle r, const char* row)
{
    bc->pszMetaData = row;
    const BCRESULT hr =
        bc->pfnDrawRow(bc->pCBData, bc, TGetWindowsDC(ctx), TGetWindowsTargetDC(ctx), CallbackUnits(ctx, r.left),
                       CallbackUnits(ctx, r.top), CallbackUnits(ctx, r.right - r.left),
                       CallbackUnits(ctx, r.bottom - r.top));
    bc->pszMetaData = nullptr;
    return hr;
}

void ApplyColors(tag_BarCode* bc, tag_DrawContext* ctx, const TColor& fill)
{
    TSetColor(ctx, 0, fill);
    TSetColor(ctx, 1, bc->clrBackground);
    TApplyColors(ctx);
}

}  // namespace

// The type is a parameter, so a caller can ask about a type other than the record's own. A
// composite symbol, or a type without a canGrowVertical hook, answers 0.
int CanBarCodeGrowVertical(const tag_BarCode* bc, int type)
{
    if (bc->compSym.nCCTypeUsed != 0) return 0;
    const auto canGrow = BCTypeOf(type).canGrowVertical;
    return canGrow ? canGrow(bc) : 0;
}

// Lays the symbol's own axes over the page. The origin is the corner where reading starts, and the
// X0/Y0 members of the draw and frame pairs lie on that same corner's sides, so X0 may exceed X1.
// At 90 degrees reading runs upwards: the rectangle 10,20,60,40 gives bar height 50, length 20 and
// origin (10,40).
BCRESULT InitBarcodeSizes(tag_BarCode* bc, tagBCSize* s, TRectangle rect)
{
    memset(s, 0, sizeof *s);
    const TRectangle& d = bc->rectDrawing;
    const TRectangle& f = bc->rectBC;
    switch (RotationOf(bc)) {
    case 0:
        s->dBarHeight = rect.bottom - rect.top;
        s->dLength = rect.right - rect.left;
        s->dOriginX = rect.left; s->dOriginY = rect.top;
        s->dDrawX0 = d.left; s->dDrawX1 = d.right; s->dFrameX0 = f.left; s->dFrameX1 = f.right;
        s->dDrawY0 = d.top; s->dDrawY1 = d.bottom; s->dFrameY0 = f.top; s->dFrameY1 = f.bottom;
        break;
    case 90:
        s->dBarHeight = rect.right - rect.left;
        s->dLength = rect.bottom - rect.top;
        s->dOriginX = rect.left; s->dOriginY = rect.bottom;
        s->dDrawX0 = d.left; s->dDrawX1 = d.right; s->dFrameX0 = f.left; s->dFrameX1 = f.right;
        s->dDrawY0 = d.bottom; s->dDrawY1 = d.top; s->dFrameY0 = f.bottom; s->dFrameY1 = f.top;
        break;
    case 180:
        s->dBarHeight = rect.bottom - rect.top;
        s->dLength = rect.right - rect.left;
        s->dOriginX = rect.right; s->dOriginY = rect.bottom;
        s->dDrawX0 = d.right; s->dDrawX1 = d.left; s->dFrameX0 = f.right; s->dFrameX1 = f.left;
        s->dDrawY0 = d.bottom; s->dDrawY1 = d.top; s->dFrameY0 = f.bottom; s->dFrameY1 = f.top;
        break;
    case 270:
        s->dBarHeight = rect.right - rect.left;
        s->dLength = rect.bottom - rect.top;
        s->dOriginX = rect.right; s->dOriginY = rect.top;
        s->dDrawX0 = d.right; s->dDrawX1 = d.left; s->dFrameX0 = f.right; s->dFrameX1 = f.left;
        s->dDrawY0 = d.top; s->dDrawY1 = d.bottom; s->dFrameY0 = f.top; s->dFrameY1 = f.bottom;
        break;
    default:
        // Angles other than these four are refused, with the structure left zeroed.
        return BCE_INVALID_PARAMETER;
    }
    s->dCursorX = s->dOriginX;
    s->dCursorY = s->dOriginY;
    // Both heights start at the full depth. DrawRowPattern has no text step, so matrix rows are
    // drawn with exactly these values.
    s->dNormalBarHeight = s->dGuardBarHeight = s->dBarHeight;
    s->bNoDisplayText = (!bc->pszDisplayText || !*bc->pszDisplayText) ? 1 : 0;
    return BCE_OK;
}

// A bar callback receives position and size instead of two corners, and its result can stop the
// drawing. On the surface path the answer is BCE_OK whatever happens there.
BCRESULT DrawBar(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle bar)
{
    if (bc->pfnDrawBar)
        return bc->pfnDrawBar(bc->pCBData, TGetWindowsDC(ctx), CallbackUnits(ctx, bar.left), CallbackUnits(ctx, bar.top),
                              CallbackUnits(ctx, bar.right - bar.left), CallbackUnits(ctx, bar.bottom - bar.top));
    TDrawRect(ctx, bar.left, bar.top, bar.right, bar.bottom);
    return BCE_OK;
}

// Gives the amount to take off a bar, in millimetres; a negative value widens it. Percent refers
// to the module, so 20 at a module of 0.5 gives 0.1. Units not listed are read as millimetres.
double _GetBarWidthReductionInMM(const tag_BarCode* bc, double m)
{
    double r;
    switch (bc->eBarWidthReductionUnit) {
    case MU_DEFAULT:
    case MU_PERCENT: r = bc->dBarWidthReduction * m / 100.0; break;
    case MU_MILS: r = qcl::Mil2mm(bc->dBarWidthReduction); break;
    case MU_INCH: r = qcl::Inch2mm(bc->dBarWidthReduction); break;
    default: r = bc->dBarWidthReduction; break;
    }
    // Never more than a module either way: a huge widening would fill the
    // whole surface for every bar.
    const double limit = std::fabs(m);
    // The absolute value keeps the lower bound at or below the upper one, which std::clamp
    // requires.
    return std::clamp(r, -limit, limit);
}

// End bars need twelve modules between symbol and drawing rectangle on the left and on the right:
// 3 mm at a module of 0.25. The small addend absorbs rounding when the room is exactly enough.
int _CheckVerticalBearerBars(const tag_BarCode* bc, double m)
{
    const TRectangle& s = bc->rectSymbol;
    const TRectangle& d = bc->rectDrawing;
    return (12.0 * m <= (s.left - d.left) + 0.0001 && 12.0 * m <= (d.right - s.right) + 0.0001) ? 1 : 0;
}

// Expects the cursor in s to stand at the origin, since the boxes are measured from there. They
// are built in the symbol's own frame and then turned to the page.
BCRESULT DrawBearerBars(tag_BarCode* bc, tag_DrawContext* ctx, const tagBCSize* s, double m)
{
    // The width is stored in thousandths of a millimetre and never falls below two modules: at a
    // module of 0.33, 1000 gives 1.0 and 500 gives 0.66. The value -1 therefore also yields two
    // modules.
    const double t = std::max(2.0 * m, bc->nBearerBarWidth / 1000.0);
    // The bars' own offset: EAN/UPC text never goes above, whatever the flag says.
    const double A = s->dBarOffset;
    const double B = s->dNormalBarHeight;
    const int type = bc->eBearerBar;
    const bool upper = type == BEARER_TOPBOTTOM || type == BEARER_RECTANGLE || type == BEARER_TOP;
    const bool lower = type == BEARER_TOPBOTTOM || type == BEARER_RECTANGLE || type == BEARER_BOTTOM;
    const bool ends = type == BEARER_RECTANGLE && _CheckVerticalBearerBars(bc, m);

    // The figure in the symbol's own frame: u along the reading direction
    // (between the frame's ends), v across it from the origin side.
    struct Box {
        double u0, v0, u1, v1;
    };
    Box boxes[4];
    int n = 0;
    const double f0 = s->dFrameX0, f1 = s->dFrameX1;
    const int rot = RotationOf(bc);
    const double fu0 = (rot == 0 || rot == 180) ? f0 : s->dFrameY0;
    const double fu1 = (rot == 0 || rot == 180) ? f1 : s->dFrameY1;
    if (upper) boxes[n++] = {fu0, 0.0, fu1, t};
    if (lower) boxes[n++] = {fu0, B - t, fu1, B};
    if (ends) {
        // The frame may run backwards along the page axis, so the end bars need a sign to grow
        // inwards. From 50 to 10 with t = 1 they cover 50 to 49 and 11 to 10. They span t to B - t
        // and so don't overlap the upper and lower bars.
        const double dir = fu1 >= fu0 ? 1.0 : -1.0;
        boxes[n++] = {fu0, t, fu0 + dir * t, B - t};
        boxes[n++] = {fu1 - dir * t, t, fu1, B - t};
    }
    for (int i = 0; i < n; ++i) {
        const Box& b = boxes[i];
        TRectangle r{};
        // v points away from the origin side, so it is added at 0 and 90 degrees and subtracted at
        // 180 and 270.
        switch (rot) {
        case 0: {
            const double y0 = s->dCursorY + A;
            r = {b.u0, y0 + b.v0, b.u1, y0 + b.v1};
            break;
        }
        case 90: {
            const double x0 = s->dCursorX + A;
            r = {x0 + b.v0, b.u0, x0 + b.v1, b.u1};
            break;
        }
        case 180: {
            const double y0 = s->dCursorY - A;
            r = {b.u0, y0 - b.v1, b.u1, y0 - b.v0};
            break;
        }
        case 270: {
            const double x0 = s->dCursorX - A;
            r = {x0 - b.v1, b.u0, x0 - b.v0, b.u1};
            break;
        }
        default: return BCE_UNEXPECTED;
        }
        // Where reading runs against the page axis, u0 is larger than u1. Sorting the edges keeps
        // the width and height passed to a bar callback from being negative.
        if (r.left > r.right) std::swap(r.left, r.right);
        if (r.top > r.bottom) std::swap(r.top, r.bottom);
        const BCRESULT hr = DrawBar(bc, ctx, r);
        if (hr != BCE_OK) return hr;
    }
    return BCE_OK;
}

// Reads the pattern byte by byte: letters are bars and spaces, the digits 0 to 3 are bars of
// varying height, and bytes from 0x80 up are controls that take no room. The work is done on a
// local copy of the sizes, written back at the end, so the caller finds the cursor where the
// pattern stopped.
BCRESULT DrawLinearPattern(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, const char* pattern,
                           tagBCSize* sizes, tagTextPos* textPos)
{
    (void)rect;
    if (!pattern) return BCE_INVALID_PARAMETER;
    tagBCSize s{};
    if (sizes) s = *sizes;
    // Guard and add-on positions go straight to the caller's text layout
    // (a matrix row has none: no copy of its text buffer per row).
    tagTextPos* tp = textPos;

    const double modWidth = GetModuleWidth(bc, ctx);
    double m = modWidth;
    // A negative module width means none is fixed: the length is shared among the pattern's
    // modules, so 95 modules in 47.5 mm give 0.5. A pattern without modules gets width 0 instead
    // of a division by zero.
    if (m < 0.0) {
        const double n = GetCountModules1D(bc, pattern);
        m = n > 0.0 ? s.dLength / n : 0.0;
    }
    if (bc->bOptResolution) m = OptimizeForPixels(bc, ctx, m, 1);
    // Taken after the module has been fitted to pixels, because a percentage reduction and the
    // clamp both depend on the final module width.
    double r = _GetBarWidthReductionInMM(bc, m);
    if (bc->bOptResolution) r = OptimizeForPixels(bc, ctx, r, 0);

    ApplyColors(bc, ctx, bc->clrBarcode);
    double H = s.dNormalBarHeight;
    double O = s.dBarOffset;
    // Entries 0 to 3 are bar heights and 4 to 7 the matching offsets, both as fractions of the
    // normal bar height and picked by the pattern digit.
    double ratios[8];
    GetHeightRatio(bc, ratios);

    const int rot = RotationOf(bc);
    double& x = s.dCursorX;
    double& y = s.dCursorY;
    auto along = [&]() { return (rot == 0 || rot == 180) ? x : y; };
    double G = 0.0;
    bool digits = false;
    BCRESULT hr = BCE_OK;
    // Bars that touch and share their extent across the row (a matrix row's
    // run of dark modules) are one rectangle. Not for a bar callback, which
    // is handed every bar, nor with a width reduction, which leaves a gap
    // between the modules.
    const bool merge = !bc->pfnDrawBar && r == 0.0;
    // Without a bar callback the bars go to the surface a batch at a time,
    // in their order, each batch in one colour.
    TRectangle batch[64];
    size_t batched = 0;
    auto drawBatch = [&]() {
        if (batched) TDrawRects(ctx, batch, batched);  // as DrawBar, whatever the surface answers
        batched = 0;
    };
    auto draw = [&](const TRectangle& e) {
        if (bc->pfnDrawBar) return DrawBar(bc, ctx, e);
        // A full batch is sent before the next bar is stored, so the index stays below the array
        // size.
        if (batched == std::size(batch)) drawBatch();
        batch[batched++] = e;
        return BCE_OK;
    };
    TRectangle held{};
    bool holding = false;
    auto release = [&]() {
        if (!holding) return BCE_OK;
        holding = false;
        return draw(held);
    };
    // Holds one rectangle back and grows it while the next one touches it: 0 to 1 and 1 to 2
    // become 0 to 2. Exact comparison works because, without a reduction, a bar's far edge and the
    // next cursor position come from the same sum.
    auto bar = [&](const TRectangle& e) {
        if (!merge) return draw(e);
        if (holding) {
            if (e.top == held.top && e.bottom == held.bottom && (e.left == held.right || e.right == held.left)) {
                held.left = std::min(held.left, e.left);
                held.right = std::max(held.right, e.right);
                return BCE_OK;
            }
            // The same join for symbols at 90 and 270 degrees, where the row runs along y.
            if (e.left == held.left && e.right == held.right && (e.top == held.bottom || e.bottom == held.top)) {
                held.top = std::min(held.top, e.top);
                held.bottom = std::max(held.bottom, e.bottom);
                return BCE_OK;
            }
        }
        // The result belongs to the previous bar. The new one is only held here and is not drawn
        // until a later release.
        const BCRESULT released = release();
        held = e;
        holding = true;
        return released;
    };
    // Bytes are read as unsigned, otherwise the control codes from 0x80 up would compare as
    // negative where char is signed.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pattern); *p && hr == BCE_OK; ++p) {
        const unsigned char c = *p;
        if (c == 0xFE || c == 0xFF) {
            // 0xFE switches to guard height and 0xFF back to normal, and the height holds until
            // another byte changes it. Markers beyond BC_MAX_GUARDS still change the height but
            // leave no position.
            H = c == 0xFE ? s.dGuardBarHeight : s.dNormalBarHeight;
            if (tp && tp->nGuards < BC_MAX_GUARDS) tp->arrdGuardPos[tp->nGuards++] = along();
            continue;
        }
        if (c == 0xFD) {
            // Without display text the add-on bars start lower and are shorter by the text area,
            // so they end level with the guards: guard height 20 and text area 3 give an offset of
            // 3 and a height of 17.
            if (s.bNoDisplayText) {
                H = s.dGuardBarHeight - s.dTextArea;
                O = s.dTextArea;
            }
            if (tp) {
                tp->dAddOnPos = along();
                tp->bAddOn = 1;
            }
            continue;
        }
        if (c >= 0x80 && c < 0xFD) {
            // 0x80 selects entry 0 of the record's colours, 0x82 entry 2. An index past nEscColors
            // leaves the colour as it was.
            const int idx = c - 0x80;
            if (idx < bc->nEscColors) {
                hr = release();  // in the colour it was made in
                // The batch has to be sent before the new colour is applied, as its bars would
                // otherwise be painted in that colour.
                drawBatch();
                TColor colour;
                TSetColorDword(&colour, bc->arrnEscColors[idx]);
                TSetColor(ctx, 0, colour);
                TApplyColors(ctx);
            }
            continue;
        }
        double W;
        bool isBar;
        double gap = 0.0;
        if (c >= 'A' && c <= 'Z') {
            // The letter is an index into the width table: 'C' reads entry 2, and an entry of 3 at
            // a module of 0.25 makes a bar of 0.75.
            W = bc->arrdBarWidth[c - 'A'] * m;
            isBar = true;
        } else if (c >= 'a' && c <= 'z') {
            W = bc->arrdSpaceWidth[c - 'a'] * m;
            isBar = false;
        } else if (c >= '0' && c <= '3') {
            // Height and offset both scale with the normal bar height: ratios 0.5 and 0.25 at a
            // height of 8 give a bar 4 high, starting 2 from the offset line. These bars carry
            // their own trailing gap, remembered in G.
            const int d = c - '0';
            W = bc->arrdBarWidth[0] * m;
            G = gap = bc->arrdSpaceWidth[0] * m;
            H = ratios[d] * s.dNormalBarHeight;
            O = s.dBarOffset + ratios[4 + d] * s.dNormalBarHeight;
            isBar = true;
            digits = true;
        } else {
            continue;  // not a pattern byte: takes no room
        }
        TRectangle e{};
        // The reduction comes off the right and bottom edges in all four rotations, while the
        // cursor advances by the full width. Later bars therefore keep their places whatever the
        // reduction is.
        switch (rot) {
        case 0: e = {x, y + O, x + W - r, y + O + H - r}; x += W + gap; break;
        case 90: e = {x + O, y - W, x + O + H - r, y - r}; y -= W + gap; break;
        case 180: e = {x - W, y - O - H, x - r, y - O - r}; x -= W + gap; break;
        case 270: e = {x - O - H, y, x - O - r, y + W - r}; y += W + gap; break;
        default: return BCE_INVALID_PARAMETER;
        }
        if (isBar) hr = bar(e);
    }
    // The last bar is still held when the pattern ends. It must move into the batch before the
    // batch is sent, or it would be lost.
    if (hr == BCE_OK) hr = release();
    drawBatch();
    // No bar follows the last gap, so it is taken back and the cursor ends at the last bar's edge,
    // which DrawLinearBarcode uses as the end of the symbol.
    if (digits) {
        switch (rot) {
        case 0: x -= G; break;
        case 90: y += G; break;
        case 180: x += G; break;
        default: y -= G; break;
        }
    }
    // A width of 0 turns the bearer bars off even when a type is set.
    if (hr == BCE_OK && bc->eBearerBar != BEARER_NONE && (bc->nBearerBarWidth == -1 || bc->nBearerBarWidth > 0)) {
        // The bearer bars start at the origin, not where the pattern ended.
        tagBCSize atOrigin = s;
        atOrigin.dCursorX = s.dOriginX;
        atOrigin.dCursorY = s.dOriginY;
        hr = DrawBearerBars(bc, ctx, &atOrigin, m);
    }
    if (sizes) *sizes = s;
    return hr;
}

BCRESULT DrawLinearBarcode(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect)
{
    // A row callback alone takes the place of the drawing. With a bar or text callback also set,
    // the symbol is drawn as well.
    if (bc->pfnDrawRow) {
        const BCRESULT hr = CallRowCallback(bc, ctx, rect, bc->pPattern);
        if (!bc->pfnDrawBar && !bc->pfnDrawText) return hr;
    }
    tagBCSize sizes{};
    tagTextPos textPos{};
    LOGFONTA font{};
    BCRESULT hr = InitBarcodeSizes(bc, &sizes, rect);
    // The order matters: the text step gets the sizes before bars are drawn from them, and
    // _CalcTextPos further down needs the guard and add-on positions that the pattern pass
    // records.
    if (hr == BCE_OK) hr = _PrepareText(bc, ctx, &textPos, &sizes, &font);
    if (hr == BCE_OK) hr = DrawLinearPattern(bc, ctx, rect, bc->pPattern, &sizes, &textPos);
    if (hr == BCE_OK && bc->bPrintText && bc->nDataLen > 0) {
        ApplyColors(bc, ctx, bc->clrFont);
        TSetBackgroundMode(ctx, 1);
        TSetWindowsFont(ctx, &font);
        const int a = bc->eTextAlignment == ALIGN_LEFT ? 0 : bc->eTextAlignment == ALIGN_RIGHT ? 1 : 2;
        TSetHorizontalTextAlignment(ctx, a);
        TSetVerticalTextAlignment(ctx, 1);
        hr = _CalcTextPos(bc, &textPos);
        if (hr == BCE_OK) {
            if (textPos.bPartition && sizes.bNoDisplayText) {
                const int rot = RotationOf(bc);
                const bool horizontal = rot == 0 || rot == 180;
                const double startAlong = horizontal ? sizes.dOriginX : sizes.dOriginY;
                const double originAcross = horizontal ? sizes.dOriginY : sizes.dOriginX;
                const double endAlong = horizontal ? sizes.dCursorX : sizes.dCursorY;
                // Under the bars, towards their far end.
                const double down = (rot == 0 || rot == 90) ? 1.0 : -1.0;
                // The text line lies beyond the bars, seen from the origin. With origin 50, bar
                // height 20 and distance 1 it is at 71 for 0 and 90 degrees, and at 29 for 180 and
                // 270.
                const double textLine = originAcross + down * (sizes.dNormalBarHeight + sizes.dTextDist);
                hr = _DrawPartitionText(bc, ctx, &textPos, startAlong, originAcross, endAlong, textLine);
            } else {
                hr = _DrawStandardText(bc, ctx, &textPos, &sizes, a);
            }
        }
    } else if (hr == BCE_OK) {
        hr = TFontSizeBugWorkAround(ctx);
    }
    return hr;
}

BCRESULT DrawRowPattern(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rowRect, char* row, long length)
{
    // A row of a given length may end where its buffer ends: it is drawn
    // from a terminated copy, so nothing past it is read or written.
    char* copy = nullptr;
    const char* text = row;
    // A length of zero or less means the row is already terminated and is used in place. A zero
    // byte inside a row of given length ends it early.
    if (length > 0) {
        copy = static_cast<char*>(malloc(static_cast<size_t>(length) + 1));
        if (!copy) return BCE_OUT_OF_MEMORY;
        memcpy(copy, row, static_cast<size_t>(length));
        copy[length] = 0;
        text = copy;
    }
    BCRESULT hr = BCE_OK;
    bool done = false;
    if (bc->pfnDrawRow) {
        hr = CallRowCallback(bc, ctx, rowRect, text);
        done = !bc->pfnDrawBar && !bc->pfnDrawText;
    }
    if (!done) {
        tagBCSize sizes{};
        hr = InitBarcodeSizes(bc, &sizes, rowRect);
        // Guard and add-on positions are dropped for a row. Bearer bars are added to each row
        // while eBearerBar is set, so a drawer that wants none clears it on its copy first.
        if (hr == BCE_OK) hr = DrawLinearPattern(bc, ctx, rowRect, text, &sizes, nullptr);
        TFontSizeBugWorkAround(ctx);
    }
    free(copy);
    return hr;
}

// Covers rows first up to but not including end, counted from the origin side. Rows 2 to 5 at a
// height of 0.5 and offset 1 span 2.0 to 3.5. An unknown rotation gives an empty rectangle.
void GetRowBlockRectangle(const tag_BarCode* bc, TRectangle rect, TRectangle* out, int first, int end, double offset,
                          double rowHeight)
{
    if (!out) return;
    const double a = first * rowHeight + offset;
    const double b = end * rowHeight + offset;
    switch (RotationOf(bc)) {
    case 0: *out = {rect.left, rect.top + a, rect.right, rect.top + b}; break;
    case 90: *out = {rect.left + a, rect.top, rect.left + b, rect.bottom}; break;
    case 180: *out = {rect.left, rect.bottom - b, rect.right, rect.bottom - a}; break;
    case 270: *out = {rect.right - b, rect.top, rect.right - a, rect.bottom}; break;
    default: *out = {0.0, 0.0, 0.0, 0.0}; break;
    }
}

// Returns the module width and reports the block's rectangle and depth, text included, through the
// optional outputs. The block stays at the corner where reading starts.
double ComputeBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, int columns, int rows, int grow,
                           TRectangle* outRect, double* outHeight, double textHeight)
{
    const int rot = RotationOf(bc);
    const bool valid = rot == 0 || rot == 90 || rot == 180 || rot == 270;
    const bool horizontal = rot == 0 || rot == 180;
    const double W = valid ? (horizontal ? rect.right - rect.left : rect.bottom - rect.top) : 0.0;
    const double D = valid ? (horizontal ? rect.bottom - rect.top : rect.right - rect.left) : 0.0;
    TRectangle r = rect;
    double m = 0.0;
    double E = 0.0;
    // Places a block of the given length and depth at the origin corner.
    auto place = [&](double length, double depth) {
        switch (rot) {
        case 0: r.right = r.left + length; r.bottom = r.top + depth; break;
        case 90: r.top = r.bottom - length; r.right = r.left + depth; break;
        case 180: r.left = r.right - length; r.top = r.bottom - depth; break;
        case 270: r.bottom = r.top + length; r.left = r.right - depth; break;
        default: break;
        }
    };
    const double fixed = GetModuleWidth(bc, ctx);
    if (fixed >= 0.0) {
        m = fixed;
        // With a fixed module the block follows the module and may be larger than the rectangle.
        // Growing takes up spare depth but never squeezes the rows below one module.
        E = grow ? std::max(rows * m, D - textHeight) : rows * m;
        E += textHeight;
        place(columns * m, E);
    } else if (valid && rows > 0 && columns > 0) {
        // A rectangle shallower than the text leaves a depth of 0 for the rows, not a negative
        // one.
        double Dp = std::max(D, textHeight) - textHeight;
        const double q = Dp / rows;
        double length = W;
        // The tighter direction decides the module. For 20 columns and 10 rows without text, 40 by
        // 30 is limited by width: module 2, block 40 by 20, or 40 by 30 when growing. 40 by 10 is
        // limited by depth: module 1, block 20 by 10.
        if (W < columns * q) {
            if (!grow) Dp = rows * (W / columns);
        } else {
            length = columns * q;
        }
        // When growing, the rows are stretched, so the module can be read from the length alone.
        m = grow ? length / columns : Dp / rows;
        E = Dp + textHeight;
        place(length, E);
    }
    if (outHeight) *outHeight = E;
    if (outRect) *outRect = r;
    return m;
}

void Compute2DBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, TRectangle* out)
{
    *out = rect;
    // Types without this hook keep the whole rectangle.
    if (const auto bound = BCTypeOf(bc->eBCType).boundingRect) bound(bc, ctx, rect, out);
}

BCRESULT DrawNonCompositeBarcode(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect)
{
    const int type = bc->eBCType;
    if (type == BCT_NONE) return BCE_OK;
    // The range is tested before the descriptor lookup, which takes the type as its key. BCT_NONE
    // has already returned as a success with nothing drawn.
    if (type < 0 || type >= BCT_COUNT) return BCE_UNEXPECTED;
    const BCTypeDescriptor& d = BCTypeOf(type);
    if (d.flags & BCF_UNASSIGNED) return BCE_UNEXPECTED;
    if (d.draw) return d.draw(bc, ctx, rect);
    if (d.flags & BCF_2D) return BCE_NOT_IMPLEMENTED;  // drawer not built yet
    return DrawLinearBarcode(bc, ctx, rect);
}

BCRESULT DrawSingleBarcode(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect)
{
    // The width is stored in the caller's record, before the copy is taken, so that the checks and
    // the drawer work with the same value.
    if (bc->sizeMode.eSizeMode == SIZEMODE_MINIMAL && !BCTypeHas(bc->eBCType, BCF_FIXED_SIZE))
        bc->dModWidth = GetOptimalModuleWidth(bc, ctx);
    if (TIsEnabled(ctx)) {
        const int opt = bc->bOptResolution;
        // Pixel optimisation is off for this one measurement and restored before any return. A
        // module of 0.8 pixel is refused when the symbol must fit, while 0.9995 passes as a
        // rounding difference.
        bc->bOptResolution = 0;
        const double w = CalculateModuleWidth(bc, rect, ctx, MU_PIXEL);
        bc->bOptResolution = opt;
        if (bc->bMustFit && w < 0.999 && bc->sizeMode.eSizeMode != SIZEMODE_MINIMAL) return BCE_DOES_NOT_FIT;
    }
    // The drawers may change settings for themselves (text off, bearer bars
    // cleared): they work on a shallow copy so the caller's record keeps them.
    tag_BarCode copy;
    // Pointers in the copy still lead to the caller's buffers: a drawer may change plain fields
    // freely, but what it writes through a pointer stays in the record.
    memcpy(&copy, bc, sizeof copy);
    // What the record holds was made for the type of its last create; a type
    // set since must not read it with another type's drawer.
    copy.eBCType = bc->eCreatedBCType;
    // Bounding-rectangle checks are about the output, not the callback road.
    if (bc->bMustFit || bc->multiBC.bEnabled) {
        // A symbol in a grid is tested against its own cell, a single one against the full drawing
        // rectangle.
        const TRectangle test = bc->multiBC.bEnabled ? rect : bc->rectDrawing;
        if (!CheckBarCodeSize(&copy, test, ctx)) return BCE_DOES_NOT_FIT;
    }
    BCRESULT hr;
    if (copy.compSym.bCCPresent && copy.compSym.nCCTypeUsed != 0)
        hr = BCCompositeOpsOf() ? BCCompositeOpsOf()->draw(&copy, ctx, rect) : BCE_NOT_IMPLEMENTED;
    else
        hr = DrawNonCompositeBarcode(&copy, ctx, rect);
    // Only the row pattern pointer is shared state; it is never left set.
    bc->pszMetaData = nullptr;
    return hr;
}

BCRESULT DrawMultipleBarcodes(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect)
{
    TSetColorMode(ctx, bc->eColorMode == 1 ? 1 : bc->eColorMode == 2 ? 2 : 0);
    TSetColor(ctx, 0, bc->clrBarcode);
    TSetColor(ctx, 1, bc->clrBackground);
    TApplyColors(ctx);
    if (bc->nBkMode == 1) {
        TSetBackgroundMode(ctx, 1);
    } else {
        TSetBackgroundMode(ctx, 0);
        // Rectangles are filled with colour 0, so the background colour is put there for the fill
        // and the bar colour restored afterwards. An overlay context is not painted.
        if (!THasFormatProperty(ctx, FMTPROP_OVERLAY)) {
            TSetColor(ctx, 0, bc->clrBackground);
            TApplyColors(ctx);
            TDrawRect(ctx, rect.left, rect.top, rect.right, rect.bottom);
            TSetColor(ctx, 0, bc->clrBarcode);
            TApplyColors(ctx);
        }
    }
    if (!bc->multiBC.bEnabled) return DrawSingleBarcode(bc, ctx, rect);

    // With several symbols the first record is only the container: grid size and distances come
    // from the first record chained to it.
    tag_BarCode* rec = bc->multiBC.pNext;
    if (!rec) return BCE_UNEXPECTED;
    const int cols = rec->multiBC.nColumns;
    const int rows = rec->multiBC.nRows;
    if (cols <= 0 || rows <= 0) return BCE_INVALID_PARAMETER;
    const double hd = rec->multiBC.dHDist;
    double vd = rec->multiBC.dVDist;
    // When bottom lies above top, the cell height turns out negative and the distance must change
    // sign with it. From 100 to 0 with two rows 10 apart, the cells are 100 to 55 and 45 to 0.
    if (!(rect.bottom > rect.top)) vd = -vd;
    // The gaps are taken off before dividing: width 100 with three columns 5 apart gives cells of
    // 30. Index 4 is then column 1 of row 1, starting 35 from the left.
    const double w = (rect.right - (cols - 1) * hd - rect.left) / cols;
    const double h = (rect.bottom - (rows - 1) * vd - rect.top) / rows;
    // Only the width is tested, because a negative height is valid for a rectangle that runs
    // upwards.
    if (w <= 0.0) return BCE_INVALID_PARAMETER;
    BCRESULT hr = BCE_OK;
    while (rec) {
        const int i = rec->multiBC.nIndex;
        const int c = i % cols;
        const int r = i / cols;
        const double left = rect.left + c * w + c * hd;
        const double top = rect.top + r * h + r * vd;
        hr = DrawSingleBarcode(rec, ctx, TRectangle{left, top, left + w, top + h});
        rec = rec->multiBC.pNext;
        // The chain ends at its last record, at the first later record without data, or at the
        // first error, which is returned.
        if (!rec || rec->nDataLen == 0 || hr != BCE_OK) break;
    }
    return hr;
}
