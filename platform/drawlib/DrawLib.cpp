#include "drawlib/DrawLib.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include "FileOutput.h"
#include "SetChecked.h"
#include "drawlib/DrawContext.h"

namespace {

constexpr double c_dMMPerInch = 25.4;
constexpr double c_dMaxDpi = 100000.0;

bool Has(const tag_DrawContext* ctx, uint32_t property) { return (ctx->pOps->nProperties & property) != 0; }

// Whether a drawing call goes ahead; otherwise *result is what it answers.
bool Gate(tag_DrawContext* ctx, BCRESULT* result)
{
    *result = BCE_OK;
    if (!ctx) {
        *result = BCE_INVALID_PARAMETER;
        return false;
    }
    if (!ctx->bEnabled) return false;
    if (ctx->nSticky) {
        *result = ctx->nSticky;
        return false;
    }
    const bool pixels = !Has(ctx, FMTPROP_VECTOR);
    if (!ctx->bDrawing || (pixels && !ctx->px.raster.IsValid())) {
        *result = BCE_UNEXPECTED;
        return false;
    }
    if (pixels && ctx->px.raster.Failure()) {
        *result = ctx->px.raster.Failure();
        return false;
    }
    return true;
}

bool Finite(double v) { return std::isfinite(v); }
bool FiniteRect(double x1, double y1, double x2, double y2)
{
    return Finite(x1) && Finite(y1) && Finite(x2) && Finite(y2);
}

// Runs one of the kind's operations, which may run out of memory while it
// appends output.
template <typename Op>
BCRESULT Run(Op op)
{
    try {
        return op();
    } catch (const std::bad_alloc&) {
        return BCE_OUT_OF_MEMORY;
    }
}

}  // namespace

namespace drawlib {

const KindOps* KindOpsFor(int kind)
{
    static const KindOps* const s_kinds[] = {&c_dcOps, &c_psOps, &c_pclOps, &c_pdfOps, &c_imageOps};
    if (kind < DRAWFMT_DC || kind > DRAWFMT_IMAGE) return nullptr;
    return s_kinds[kind];
}

void ResetPage(tag_DrawContext& ctx)
{
    PageState& page = ctx.page;
    page.sBody.clear();
    page.sBodyColor.clear();
    page.nBodyColorMode = -1;
}

void SetBodyFill(tag_DrawContext& ctx, std::string (*text)(const tag_DrawContext&, const TColor&),
                 void (*before)(tag_DrawContext&))
{
    PageState& page = ctx.page;
    const TColor& fill = ctx.clrApplied[0];
    if (page.nBodyColorMode == ctx.nColorMode && TSameColor(page.clrBody, fill)) return;
    page.clrBody = fill;
    page.nBodyColorMode = ctx.nColorMode;
    std::string c = text(ctx, fill);
    if (c == page.sBodyColor) return;
    if (before) before(ctx);
    page.sBody += c;
    page.sBody += '\n';
    page.sBodyColor = std::move(c);
}

BCRESULT BeginPage(tag_DrawContext& ctx)
{
    PageState& page = ctx.page;
    // One buffer for the body, grown rarely: a symbol's page is a few
    // kilobytes.
    page.sBody.reserve(16384);
    const TRectangle& b = ctx.rectBound;
    page.dPageW = ctx.bBoundSet ? std::fabs(b.right - b.left) : 0.0;
    page.dPageH = ctx.bBoundSet ? std::fabs(b.top - b.bottom) : 0.0;
    page.dPageX = (ctx.bBoundSet && !ctx.bRelative) ? std::min(b.left, b.right) : 0.0;
    page.dPageY = (ctx.bBoundSet && !ctx.bRelative) ? std::min(b.top, b.bottom) : 0.0;
    if (!Finite(page.dPageW) || !Finite(page.dPageH) || !Finite(page.dPageX) || !Finite(page.dPageY))
        return BCE_INVALID_PARAMETER;
    return BCE_OK;
}

BCRESULT Deliver(tag_DrawContext& ctx, const OutputPiece* pieces, size_t count)
{
    size_t size = 0;
    for (size_t i = 0; i < count; ++i) {
        if (pieces[i].size > static_cast<size_t>(LONG_MAX) - size) return BCE_OUT_OF_MEMORY;
        size += pieces[i].size;
    }
    ctx.nRequired = static_cast<long>(size);
    if (ctx.nTarget == OUTTARGET_MEMORY) {
        if (static_cast<long>(size) > ctx.nBufferSize) return BCE_OUT_OF_MEMORY;
        uint8_t* at = ctx.pBuffer;
        for (size_t i = 0; i < count; ++i) {
            if (pieces[i].size) std::memcpy(at, pieces[i].data, pieces[i].size);
            at += pieces[i].size;
        }
        return BCE_OK;
    }
    if (ctx.nTarget == OUTTARGET_FILE) {
        // The pieces go to the file in one gathering write, whole or not at
        // all; a new file gets the mode "wb" would give it.
        int error = 0;
        const qcl::FileWriteResult r = qcl::WriteWholeFile(ctx.sFileName.c_str(), pieces, count, 0666, false, &error);
        return r == qcl::FileWriteResult::Ok ? BCE_OK : BCE_ACCESS_DENIED;
    }
    return BCE_INVALID_HANDLE;
}

}  // namespace drawlib

// The only process-wide state of the layer is the font configuration, read
// on first use; stop releases it. No context may draw text meanwhile.
BCRESULT TInitDrawLib() { return BCE_OK; }

BCRESULT TDeInitDrawLib()
{
    drawlib::ReleaseFontConfig();
    return BCE_OK;
}

// --- Context -------------------------------------------------------------------

BCRESULT TCreateDrawContext(int kind, tag_DrawContext** ctx)
{
    if (!ctx) return BCE_INVALID_PARAMETER;
    *ctx = nullptr;
    const drawlib::KindOps* ops = drawlib::KindOpsFor(kind);
    if (!ops) return BCE_INVALID_PARAMETER;
    auto* c = new (std::nothrow) tag_DrawContext;
    if (!c) return BCE_OUT_OF_MEMORY;
    c->pOps = ops;
    TSetColorRgb(&c->clrSlot[0], 0, 0, 0);
    TSetColorRgb(&c->clrSlot[1], 1, 1, 1);
    c->clrApplied[0] = c->clrSlot[0];
    c->clrApplied[1] = c->clrSlot[1];
    *ctx = c;
    return BCE_OK;
}

BCRESULT TFreeDrawContext(tag_DrawContext* ctx)
{
    if (!ctx) return BCE_INVALID_PARAMETER;
    delete ctx;
    return BCE_OK;
}

int TGetFormat(const tag_DrawContext* ctx) { return ctx ? ctx->pOps->nKind : -1; }

uint32_t TGetFormatProperties(int kind)
{
    const drawlib::KindOps* ops = drawlib::KindOpsFor(kind);
    return ops ? ops->nProperties : 0;
}

int THasFormatProperty(const tag_DrawContext* ctx, uint32_t properties)
{
    return ctx && (ctx->pOps->nProperties & properties) == properties ? 1 : 0;
}

BCRESULT TBeginDrawing(tag_DrawContext* ctx)
{
    if (!ctx) return BCE_INVALID_PARAMETER;
    ctx->nRequired = 0;
    ctx->bDrawing = false;
    ctx->pOps->Reset(*ctx);
    if (!ctx->bEnabled) return BCE_OK;
    if (ctx->nSticky) return ctx->nSticky;

    const BCRESULT r = Run([&] { return ctx->pOps->Begin(*ctx); });
    if (r) {
        ctx->nSticky = r;
        return r;
    }
    ctx->bDrawing = true;
    return BCE_OK;
}

BCRESULT TEndDrawing(tag_DrawContext* ctx)
{
    if (!ctx) return BCE_INVALID_PARAMETER;
    const bool wasDrawing = ctx->bDrawing;
    ctx->bDrawing = false;
    if (!ctx->bEnabled) {
        ctx->nRequired = 0;
        return BCE_OK;
    }
    if (ctx->nSticky) return ctx->nSticky;
    if (!wasDrawing) return BCE_UNEXPECTED;
    return Run([&] { return ctx->pOps->End(*ctx); });
}

long TGetRequiredMemorySize(const tag_DrawContext* ctx) { return ctx ? ctx->nRequired : 0; }

// Also works in the middle of a run: later drawing calls turn into successful no-ops, and
// TEndDrawing writes nothing and sets the required size to 0.
BCRESULT TDisable(tag_DrawContext* ctx) { return SetChecked(ctx, false, AnyValue, &tag_DrawContext::bEnabled); }

int TIsEnabled(const tag_DrawContext* ctx) { return ctx && ctx->bEnabled ? 1 : 0; }

// --- Set-up ------------------------------------------------------------------------

BCRESULT TSetOutputBuffer(tag_DrawContext* ctx, int target, void* buffer, long size)
{
    if (!ctx) return BCE_INVALID_PARAMETER;
    if (target == OUTTARGET_MEMORY) {
        if (!buffer || size <= 0) return BCE_INVALID_HANDLE;
        ctx->nTarget = OUTTARGET_MEMORY;
        // Only the pointer is kept, so the memory has to stay valid until TEndDrawing has written
        // to it.
        ctx->pBuffer = static_cast<uint8_t*>(buffer);
        ctx->nBufferSize = size;
        return BCE_OK;
    }
    if (target == OUTTARGET_FILE) {
        const char* name = static_cast<const char*>(buffer);
        if (!name || !*name) return BCE_INVALID_PARAMETER;
        try {
            // The name is copied, so the caller may reuse its string. This comes before the target
            // changes, so running out of memory leaves the earlier target in force.
            ctx->sFileName = name;
        } catch (const std::bad_alloc&) {
            return BCE_OUT_OF_MEMORY;
        }
        ctx->nTarget = OUTTARGET_FILE;
        ctx->pBuffer = nullptr;
        ctx->nBufferSize = 0;
        return BCE_OK;
    }
    return BCE_UNEXPECTED;
}

BCRESULT TSetWindowsDC(tag_DrawContext* ctx, HDC dc) { return SetChecked(ctx, dc, AnyValue, &tag_DrawContext::hDC); }

BCRESULT TSetWindowsTargetDC(tag_DrawContext* ctx, HDC dc)
{
    return SetChecked(ctx, dc, AnyValue, &tag_DrawContext::hTargetDC);
}

HDC TGetWindowsDC(const tag_DrawContext* ctx) { return ctx ? ctx->hDC : nullptr; }

HDC TGetWindowsTargetDC(const tag_DrawContext* ctx) { return ctx ? ctx->hTargetDC : nullptr; }

BCRESULT TSetCreator(tag_DrawContext* ctx, const char* text)
{
    if (!ctx) return BCE_INVALID_PARAMETER;
    try {
        ctx->sCreator = text ? text : "";
    } catch (const std::bad_alloc&) {
        return BCE_OUT_OF_MEMORY;
    }
    return BCE_OK;
}

BCRESULT TSetResolution(tag_DrawContext* ctx, double dpi)
{
    const auto usable = [](double d) { return d > 0.0 && d <= c_dMaxDpi; };  // NaN is not
    return SetChecked(ctx, dpi, usable, &tag_DrawContext::dDpi);
}

double TGetResolution(const tag_DrawContext* ctx)
{
    if (!ctx) return c_dDefaultDpi;
    if (Has(ctx, FMTPROP_DEVICE_CONTEXT) && ctx->hDC && !(ctx->dc.bIgnoreDpiFromDC && ctx->dDpi > 0.0))
        return ctx->hDC->dDpi;
    return ctx->dDpi > 0.0 ? ctx->dDpi : c_dDefaultDpi;
}

BCRESULT TSetFontSize(tag_DrawContext* ctx, double points)
{
    if (!ctx) return BCE_INVALID_PARAMETER;
    // Written as negated comparisons so that NaN is refused along with zero, negative and huge
    // sizes.
    if (!(points > 0.0) || !(points < 100000.0)) return BCE_INVALID_PARAMETER;
    // Kept in millimetres: 12 points become 4.233 mm. TSetWindowsFont writes the same field, so
    // the later of the two calls decides.
    ctx->dFontMM = points * c_dMMPerInch / 72.0;
    return BCE_OK;
}

BCRESULT TSetRelativePositioning(tag_DrawContext* ctx, int flag)
{
    return SetChecked(ctx, flag != 0, AnyValue, &tag_DrawContext::bRelative);
}

BCRESULT TSetHeader(tag_DrawContext* ctx, int flag)
{
    return SetChecked(ctx, flag != 0, AnyValue, &tag_DrawContext::bHeader);
}

BCRESULT TSetImageFormat(tag_DrawContext* ctx, const char* name)
{
    if (!ctx || !name) return BCE_INVALID_PARAMETER;
    const int f = drawlib::ImageFormatFromName(name);
    if (f < 0) {
        // An image context must not quietly write another format than the
        // file name promised.
        if (Has(ctx, FMTPROP_IMAGE_FILE)) ctx->nSticky = BCE_NOT_SUPPORTED;
        return BCE_NOT_SUPPORTED;
    }
    ctx->px.nImageFormat = f;
    return BCE_OK;
}

BCRESULT TSetPCLMode(tag_DrawContext* ctx, int mode)
{
    return SetChecked(ctx, mode, AnyValue, &tag_DrawContext::pcl, &drawlib::PclState::nMode);
}

BCRESULT TSetGdiDrawMode(tag_DrawContext* ctx, int mode)
{
    return SetChecked(ctx, mode, InRange(0, 2), &tag_DrawContext::dc, &drawlib::DcState::nGdiDrawMode);
}

BCRESULT TSetBoundingRect(tag_DrawContext* ctx, TRectangle rect)
{
    if (!ctx) return BCE_INVALID_PARAMETER;
    if (!Finite(rect.left) || !Finite(rect.top) || !Finite(rect.right) || !Finite(rect.bottom))
        return BCE_INVALID_PARAMETER;
    ctx->rectBound = rect;
    ctx->bBoundSet = true;
    ctx->dc.bNormalized = false;
    // Checked again, authoritatively, at TBeginDrawing.
    return ctx->pOps->CheckBounds ? ctx->pOps->CheckBounds(*ctx) : BCE_OK;
}

BCRESULT TGetBoundingRect(const tag_DrawContext* ctx, TRectangle* rect)
{
    if (!ctx || !rect) return BCE_INVALID_PARAMETER;
    *rect = ctx->rectBound;
    return BCE_OK;
}

BCRESULT TSetIgnoreDpiFromDC(tag_DrawContext* ctx, int flag)
{
    return SetChecked(ctx, flag != 0, AnyValue, &tag_DrawContext::dc, &drawlib::DcState::bIgnoreDpiFromDC);
}

BCRESULT TNormalizeDC(tag_DrawContext* ctx)
{
    if (!ctx) return BCE_INVALID_PARAMETER;
    if (!Has(ctx, FMTPROP_DEVICE_CONTEXT)) return BCE_OK;
    if (!ctx->hDC) return BCE_INVALID_HANDLE;
    if (!ctx->dc.bNormalized) {
        TRectangle& b = ctx->rectBound;
        b.left = THimetricToMillimeters(b.left);
        b.top = THimetricToMillimeters(b.top);
        b.right = THimetricToMillimeters(b.right);
        b.bottom = THimetricToMillimeters(b.bottom);
        ctx->dc.bNormalized = true;
    }
    return BCE_OK;
}

// --- Colour ----------------------------------------------------------------------

BCRESULT TSetColorMode(tag_DrawContext* ctx, int mode)
{
    return SetChecked(ctx, mode, InRange(0, 2), &tag_DrawContext::nColorMode);
}

BCRESULT TSetColor(tag_DrawContext* ctx, int slot, TColor color)
{
    if (!ctx || slot < 0 || slot > 1) return BCE_INVALID_PARAMETER;
    ctx->clrSlot[slot] = color;
    return BCE_OK;
}

BCRESULT TApplyColors(tag_DrawContext* ctx)
{
    if (!ctx) return BCE_INVALID_PARAMETER;
    ctx->clrApplied[0] = ctx->clrSlot[0];
    ctx->clrApplied[1] = ctx->clrSlot[1];
    return BCE_OK;
}

BCRESULT TSetBackgroundMode(tag_DrawContext* ctx, int mode)
{
    return SetChecked(ctx, mode, InRange(0, 1), &tag_DrawContext::nBkMode);
}

// --- Shapes -----------------------------------------------------------------------

BCRESULT TDrawRect(tag_DrawContext* ctx, double x1, double y1, double x2, double y2)
{
    BCRESULT r;
    if (!Gate(ctx, &r)) return r;
    if (!FiniteRect(x1, y1, x2, y2)) return BCE_INVALID_PARAMETER;
    return Run([&] { return ctx->pOps->Rect(*ctx, x1, y1, x2, y2); });
}

BCRESULT TDrawRects(tag_DrawContext* ctx, const TRectangle* rects, size_t count)
{
    BCRESULT r;
    if (!Gate(ctx, &r)) return r;
    if (!rects && count) return BCE_INVALID_PARAMETER;
    const auto finite = [](const TRectangle& e) { return FiniteRect(e.left, e.top, e.right, e.bottom); };
    BCRESULT first = BCE_OK;
    if (ctx->pOps->Rects) {
        // Runs of finite rectangles at a time; the others as TDrawRect would
        // answer them.
        size_t i = 0;
        while (i < count) {
            size_t j = i;
            while (j < count && finite(rects[j])) ++j;
            if (j > i) {
                const BCRESULT e = Run([&] { return ctx->pOps->Rects(*ctx, rects + i, j - i); });
                if (!first) first = e;
            }
            if (j < count && !first) first = BCE_INVALID_PARAMETER;
            i = j + 1;
        }
        return first;
    }
    for (size_t i = 0; i < count; ++i) {
        const BCRESULT hr = TDrawRect(ctx, rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
        if (!first) first = hr;
    }
    return first;
}

BCRESULT TDrawRing(tag_DrawContext* ctx, double cx, double cy, double rInner, double rOuter)
{
    BCRESULT r;
    if (!Gate(ctx, &r)) return r;
    if (!Finite(cx) || !Finite(cy) || !Finite(rInner) || !Finite(rOuter)) return BCE_INVALID_PARAMETER;
    if (rInner > rOuter) std::swap(rInner, rOuter);
    rInner = std::max(rInner, 0.0);
    if (!(rOuter > 0.0)) return BCE_OK;
    return Run([&] { return ctx->pOps->Ring(*ctx, cx, cy, rInner, rOuter); });
}

BCRESULT TDrawHexagon(tag_DrawContext* ctx, const TPoint points[6])
{
    BCRESULT r;
    if (!Gate(ctx, &r)) return r;
    if (!points) return BCE_INVALID_PARAMETER;
    for (int i = 0; i < 6; ++i)
        if (!Finite(points[i].x) || !Finite(points[i].y)) return BCE_INVALID_PARAMETER;
    return Run([&] { return ctx->pOps->Hexagon(*ctx, points); });
}

// --- Text ---------------------------------------------------------------------------

BCRESULT TSetWindowsFont(tag_DrawContext* ctx, const tagLOGFONTA* font)
{
    if (!ctx || !font) return BCE_INVALID_PARAMETER;
    // The height is HIMETRIC; its sign only says cell or character height,
    // which this layer does not tell apart (the em is the height).
    const double h = std::fabs(static_cast<double>(font->lfHeight));
    // A height of 0 keeps the present size; -350 gives 3.5 mm.
    if (h > 0.0) ctx->dFontMM = THimetricToMillimeters(h);
    ctx->font.bold = font->lfWeight >= 600;
    ctx->font.italic = font->lfItalic != 0;
    // A name that fills the whole array has no NUL, so the search must stop at LF_FACESIZE.
    const size_t n = strnlen(font->lfFaceName, LF_FACESIZE);
    // An empty name keeps the present face, while weight and slant above have been replaced in any
    // case.
    if (n > 0) {
        try {
            ctx->font.face.assign(font->lfFaceName, n);
        } catch (const std::bad_alloc&) {
            return BCE_OUT_OF_MEMORY;
        }
    }
    return BCE_OK;
}

BCRESULT TSetFontname(tag_DrawContext* ctx, const char* face, int substituteDeviceFonts)
{
    if (!ctx || !face) return BCE_INVALID_PARAMETER;
    try {
        // Takes at most 255 bytes; a longer name is cut there.
        ctx->font.face.assign(face, strnlen(face, 255));
    } catch (const std::bad_alloc&) {
        return BCE_OUT_OF_MEMORY;
    }
    ctx->bSubstituteFonts = substituteDeviceFonts != 0;
    return BCE_OK;
}

BCRESULT TSetFontRotation(tag_DrawContext* ctx, int quarterTurns)
{
    return SetChecked(ctx, quarterTurns, InRange(0, 3), &tag_DrawContext::nFontRotation);
}

BCRESULT TSetHorizontalTextAlignment(tag_DrawContext* ctx, int align)
{
    return SetChecked(ctx, align, InRange(0, 2), &tag_DrawContext::nHAlign);
}

BCRESULT TSetVerticalTextAlignment(tag_DrawContext* ctx, int align)
{
    return SetChecked(ctx, align, InRange(0, 2), &tag_DrawContext::nVAlign);
}

BCRESULT TDrawTextExt(tag_DrawContext* ctx, double x, double y, const TRectangle* box, const char* text,
                      long length)
{
    (void)box;
    BCRESULT r;
    if (!Gate(ctx, &r)) return r;
    if (!text || !Finite(x) || !Finite(y)) return BCE_INVALID_PARAMETER;
    const size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    if (n == 0) return BCE_OK;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    return Run([&] { return ctx->pOps->Text(*ctx, x, y, bytes, n); });
}

double TGetTextHeight(tag_DrawContext* ctx, const char* text, long length)
{
    (void)text;
    (void)length;
    return ctx ? ctx->dFontMM : 0.0;
}

BCRESULT TFontSizeBugWorkAround(tag_DrawContext* ctx) { return ctx ? BCE_OK : BCE_INVALID_PARAMETER; }

// --- Units --------------------------------------------------------------------------

double THimetricToMillimeters(double himetric) { return himetric / 100.0; }

double TMillimetersToHimetric(double mm) { return mm * 100.0; }

// 25.4 mm at 300 dpi are 300 pixels. The result is not rounded.
double TMillimetersToPixels(double mm, double dpi) { return mm * dpi / c_dMMPerInch; }

// A resolution that is zero, negative or NaN gives 0 instead of a division that has no useful
// result.
double TPixelsToMillimeters(double px, double dpi) { return dpi > 0.0 ? px * c_dMMPerInch / dpi : 0.0; }

double TMillimetersToPixelsDC(const tag_DrawContext* ctx, double mm)
{
    return TMillimetersToPixels(mm, TGetResolution(ctx));
}

double TPixelsToMillimetersDC(const tag_DrawContext* ctx, double px)
{
    return TPixelsToMillimeters(px, TGetResolution(ctx));
}

double TGetMillimetersPerLogicalX(const tag_DrawContext* ctx)
{
    return ctx && Has(ctx, FMTPROP_DEVICE_CONTEXT) ? 0.01 : 1.0;
}

double TGetMillimetersPerLogicalY(const tag_DrawContext* ctx) { return TGetMillimetersPerLogicalX(ctx); }

// --- Macro header ------------------------------------------------------------------

long TGetMacroHeaderLength(int kind)
{
    const drawlib::KindOps* ops = drawlib::KindOpsFor(kind);
    if (!ops || !ops->MacroHeader) return 0;
    return static_cast<long>(ops->MacroHeader().size() + 1);
}

char* TGetMacroHeader(int kind)
{
    const drawlib::KindOps* ops = drawlib::KindOpsFor(kind);
    if (!ops || !ops->MacroHeader) return nullptr;
    const std::string& h = ops->MacroHeader();
    char* p = static_cast<char*>(std::malloc(h.size() + 1));
    if (!p) return nullptr;
    std::memcpy(p, h.c_str(), h.size() + 1);
    return p;
}
