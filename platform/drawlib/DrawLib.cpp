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

using drawlib::Rgb;

namespace {

constexpr double c_dMMPerInch = 25.4;
constexpr double c_dPtPerMM = 72.0 / 25.4;
constexpr double c_dMaxDpi = 100000.0;

// The kinds that write a page description rather than pixels.
bool IsVector(const tag_DrawContext* ctx)
{
    return ctx->nKind == DRAWFMT_POSTSCRIPT || ctx->nKind == DRAWFMT_PCL || ctx->nKind == DRAWFMT_PDF;
}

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
    if (!ctx->bDrawing || (!IsVector(ctx) && !ctx->raster.IsValid())) {
        *result = BCE_UNEXPECTED;
        return false;
    }
    if (!IsVector(ctx) && ctx->raster.Failure()) {
        *result = ctx->raster.Failure();
        return false;
    }
    return true;
}

Rgb ToRgb(const tag_DrawContext* ctx, const TColor& c)
{
    auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    if (ctx->nColorMode == 1) {
        double g = 0;
        TGetColorGray(&c, &g);
        const uint8_t b = byte(g);
        return Rgb{b, b, b};
    }
    double r = 0, g = 0, b = 0;
    if (ctx->nColorMode == 2) {
        double cy = 0, m = 0, y = 0, k = 0;
        TGetColorCmyk(&c, &cy, &m, &y, &k);
        r = (1 - cy) * (1 - k);
        g = (1 - m) * (1 - k);
        b = (1 - y) * (1 - k);
    } else {
        TGetColorRgb(&c, &r, &g, &b);
    }
    return Rgb{byte(r), byte(g), byte(b)};
}

// The fill colour's pixels, converted once for a run of shapes in it.
Rgb FillRgb(tag_DrawContext* ctx)
{
    const TColor& c = ctx->clrApplied[0];
    if (ctx->nPixelColorMode != ctx->nColorMode || !TSameColor(ctx->clrPixel, c)) {
        ctx->rgbPixel = ToRgb(ctx, c);
        ctx->clrPixel = c;
        ctx->nPixelColorMode = ctx->nColorMode;
    }
    return ctx->rgbPixel;
}

// A number of the PostScript body, and the space after it.
void AppendPt(std::string& out, double v)
{
    char buf[drawlib::kMaxNumberChars + 1];
    const size_t n = drawlib::FormatNumberTo(buf, v, 4);
    buf[n] = ' ';
    out.append(buf, n + 1);
}

std::string PsColor(const tag_DrawContext* ctx, const TColor& c)
{
    std::string s;
    if (ctx->nColorMode == 1) {
        double g = 0;
        TGetColorGray(&c, &g);
        AppendPt(s, g);
        return s += "setgray";
    }
    if (ctx->nColorMode == 2) {
        double cy = 0, m = 0, y = 0, k = 0;
        TGetColorCmyk(&c, &cy, &m, &y, &k);
        for (double v : {cy, m, y, k}) AppendPt(s, v);
        return s += "setcmykcolor";
    }
    double r = 0, g = 0, b = 0;
    TGetColorRgb(&c, &r, &g, &b);
    for (double v : {r, g, b}) AppendPt(s, v);
    return s += "setrgbcolor";
}

// PostScript page coordinates in points of a drawing coordinate in mm.
double PsX(const tag_DrawContext* ctx, double x) { return (ctx->dPageX + x) * c_dPtPerMM; }
double PsY(const tag_DrawContext* ctx, double y) { return (ctx->dPageY + ctx->dPageH - y) * c_dPtPerMM; }

void PsSetFill(tag_DrawContext* ctx)
{
    // Shapes come in long runs of one colour: its text is made only when
    // the colour changes.
    const TColor& fill = ctx->clrApplied[0];
    if (ctx->nBodyColorMode == ctx->nColorMode && TSameColor(ctx->clrBody, fill)) return;
    ctx->clrBody = fill;
    ctx->nBodyColorMode = ctx->nColorMode;
    std::string c = PsColor(ctx, fill);
    if (c != ctx->sBodyColor) {
        drawlib::PsFlush(*ctx);
        ctx->sBody += c;
        ctx->sBody += '\n';
        ctx->sBodyColor = std::move(c);
    }
}

bool Finite(double v) { return std::isfinite(v); }

// Image size in pixels of the bounding rectangle at the context's resolution.
BCRESULT ImageSize(const tag_DrawContext* ctx, int32_t* w, int32_t* h)
{
    if (!ctx->bBoundSet) return BCE_INVALID_PARAMETER;
    const double dpi = TGetResolution(ctx);
    const double wmm = std::fabs(ctx->rectBound.right - ctx->rectBound.left);
    const double hmm = std::fabs(ctx->rectBound.bottom - ctx->rectBound.top);
    const double wpx = wmm * dpi / c_dMMPerInch;
    const double hpx = hmm * dpi / c_dMMPerInch;
    if (!(wpx > 0.0) || !(hpx > 0.0)) return BCE_INVALID_PARAMETER;  // also NaN
    if (!(wpx < 1e12) || !(hpx < 1e12)) return BCE_INVALID_PARAMETER;  // too large; also infinity
    const int64_t iw = std::max<int64_t>(1, std::llround(wpx));
    const int64_t ih = std::max<int64_t>(1, std::llround(hpx));
    const BCRESULT r = drawlib::CheckRasterSize(iw, ih, 1);  // the surface starts at 1 bit
    if (r) return r;
    *w = static_cast<int32_t>(iw);
    *h = static_cast<int32_t>(ih);
    return BCE_OK;
}

using Piece = qcl::FilePiece;

// Writes the output, given as pieces that follow each other.
BCRESULT Deliver(tag_DrawContext* ctx, std::initializer_list<Piece> pieces)
{
    size_t size = 0;
    for (const Piece& p : pieces) {
        if (p.size > static_cast<size_t>(LONG_MAX) - size) return BCE_OUT_OF_MEMORY;
        size += p.size;
    }
    ctx->nRequired = static_cast<long>(size);
    if (ctx->nTarget == OUTTARGET_MEMORY) {
        if (static_cast<long>(size) > ctx->nBufferSize) return BCE_OUT_OF_MEMORY;
        uint8_t* at = ctx->pBuffer;
        for (const Piece& p : pieces) {
            if (p.size) std::memcpy(at, p.data, p.size);
            at += p.size;
        }
        return BCE_OK;
    }
    if (ctx->nTarget == OUTTARGET_FILE) {
        // The pieces go to the file in one gathering write, whole or not at
        // all; a new file gets the mode "wb" would give it.
        int error = 0;
        const qcl::FileWriteResult r =
            qcl::WriteWholeFile(ctx->sFileName.c_str(), pieces.begin(), pieces.size(), 0666, false, &error);
        return r == qcl::FileWriteResult::Ok ? BCE_OK : BCE_ACCESS_DENIED;
    }
    return BCE_INVALID_HANDLE;
}

BCRESULT Deliver(tag_DrawContext* ctx, const void* data, size_t size) { return Deliver(ctx, {Piece{data, size}}); }

// Runs a writer that may run out of memory while it appends output.
template <typename Write>
BCRESULT Appending(Write write)
{
    try {
        write();
    } catch (const std::bad_alloc&) {
        return BCE_OUT_OF_MEMORY;
    }
    return BCE_OK;
}

}  // namespace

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
    if (kind < DRAWFMT_DC || kind > DRAWFMT_IMAGE) return BCE_INVALID_PARAMETER;
    auto* c = new (std::nothrow) tag_DrawContext;
    if (!c) return BCE_OUT_OF_MEMORY;
    c->nKind = kind;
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
    delete ctx->pFonts;
    delete ctx;
    return BCE_OK;
}

int TGetFormat(const tag_DrawContext* ctx) { return ctx ? ctx->nKind : -1; }

BCRESULT TBeginDrawing(tag_DrawContext* ctx)
{
    if (!ctx) return BCE_INVALID_PARAMETER;
    ctx->nRequired = 0;
    ctx->bDrawing = false;
    ctx->raster.Release();
    ctx->sBody.clear();
    ctx->sBodyColor.clear();
    ctx->sBodyFont.clear();
    ctx->bBodyFontFor = false;
    ctx->nBodyColorMode = -1;
    ctx->nPsGroup = 0;
    ctx->nPsGroupCount = 0;
    ctx->bPsShape = false;
    ctx->nPsParts = 0;
    for (bool& held : ctx->bPsLast) held = false;
    if (!ctx->bEnabled) return BCE_OK;
    if (ctx->nSticky) return ctx->nSticky;

    BCRESULT r = BCE_OK;
    try {
        switch (ctx->nKind) {
        case DRAWFMT_DC:
            if (!ctx->hDC || !ctx->hDC->pPixels) {
                r = BCE_INVALID_HANDLE;
                break;
            }
            ctx->raster.Borrow(ctx->hDC);
            // Logical units are HIMETRIC from the surface's top left corner.
            ctx->raster.SetMapping(ctx->hDC->dDpi / c_dMMPerInch, 0.0, 0.0);
            break;
        case DRAWFMT_POSTSCRIPT:
        case DRAWFMT_PCL:
        case DRAWFMT_PDF: {
            // One buffer for the body, grown rarely: a symbol's page is a
            // few kilobytes.
            ctx->sBody.reserve(16384);
            const TRectangle& b = ctx->rectBound;
            ctx->dPageW = ctx->bBoundSet ? std::fabs(b.right - b.left) : 0.0;
            ctx->dPageH = ctx->bBoundSet ? std::fabs(b.top - b.bottom) : 0.0;
            ctx->dPageX = (ctx->bBoundSet && !ctx->bRelative) ? std::min(b.left, b.right) : 0.0;
            ctx->dPageY = (ctx->bBoundSet && !ctx->bRelative) ? std::min(b.top, b.bottom) : 0.0;
            if (!Finite(ctx->dPageW) || !Finite(ctx->dPageH) || !Finite(ctx->dPageX) || !Finite(ctx->dPageY))
                r = BCE_INVALID_PARAMETER;
            if (ctx->nKind == DRAWFMT_PCL) drawlib::PclBegin(*ctx);
            break;
        }
        case DRAWFMT_IMAGE: {
            int32_t w = 0, h = 0;
            r = ImageSize(ctx, &w, &h);
            if (!r) r = ctx->raster.Allocate(w, h, Rgb{255, 255, 255});
            if (!r) ctx->raster.SetMapping(TGetResolution(ctx) / c_dMMPerInch, 0.0, 0.0);
            break;
        }
        default:
            r = BCE_UNEXPECTED;
            break;
        }
    } catch (const std::bad_alloc&) {
        r = BCE_OUT_OF_MEMORY;
    }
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

    BCRESULT r = BCE_OK;
    try {
        switch (ctx->nKind) {
        case DRAWFMT_DC:
            // The pixels are already on the device context.
            ctx->nRequired = 0;
            ctx->raster.Release();
            break;
        case DRAWFMT_POSTSCRIPT: {
            drawlib::PsFlush(*ctx);
            const drawlib::PsDocument doc = drawlib::BuildPostScript(*ctx);
            r = Deliver(ctx, {Piece{doc.head.data(), doc.head.size()}, Piece{doc.body->data(), doc.body->size()},
                              Piece{doc.tail, std::strlen(doc.tail)}});
            break;
        }
        case DRAWFMT_PCL: {
            const std::string pcl = drawlib::BuildPcl(*ctx);
            r = Deliver(ctx, pcl.data(), pcl.size());
            break;
        }
        case DRAWFMT_PDF: {
            const std::string head = drawlib::PdfContentHead(*ctx);
            r = Deliver(ctx, {Piece{head.data(), head.size()}, Piece{ctx->sBody.data(), ctx->sBody.size()},
                              Piece{drawlib::c_szPdfContentTail, std::strlen(drawlib::c_szPdfContentTail)}});
            break;
        }
        case DRAWFMT_IMAGE: {
            std::vector<uint8_t> bytes;
            r = drawlib::EncodeImage(ctx->nImageFormat, ctx->raster, TGetResolution(ctx), bytes);
            ctx->raster.Release();
            if (!r) r = Deliver(ctx, bytes.data(), bytes.size());
            break;
        }
        default:
            r = BCE_UNEXPECTED;
            break;
        }
    } catch (const std::bad_alloc&) {
        r = BCE_OUT_OF_MEMORY;
    }
    return r;
}

long TGetRequiredMemorySize(const tag_DrawContext* ctx) { return ctx ? ctx->nRequired : 0; }

BCRESULT TDisable(tag_DrawContext* ctx) { return SetChecked(ctx, false, AnyValue, &tag_DrawContext::bEnabled); }

int TIsEnabled(const tag_DrawContext* ctx) { return ctx && ctx->bEnabled ? 1 : 0; }

// --- Set-up ------------------------------------------------------------------------

BCRESULT TSetOutputBuffer(tag_DrawContext* ctx, int target, void* buffer, long size)
{
    if (!ctx) return BCE_INVALID_PARAMETER;
    if (target == OUTTARGET_MEMORY) {
        if (!buffer || size <= 0) return BCE_INVALID_HANDLE;
        ctx->nTarget = OUTTARGET_MEMORY;
        ctx->pBuffer = static_cast<uint8_t*>(buffer);
        ctx->nBufferSize = size;
        return BCE_OK;
    }
    if (target == OUTTARGET_FILE) {
        const char* name = static_cast<const char*>(buffer);
        if (!name || !*name) return BCE_INVALID_PARAMETER;
        try {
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
    if (ctx->nKind == DRAWFMT_DC && ctx->hDC && !(ctx->bIgnoreDpiFromDC && ctx->dDpi > 0.0))
        return ctx->hDC->dDpi;
    return ctx->dDpi > 0.0 ? ctx->dDpi : c_dDefaultDpi;
}

BCRESULT TSetFontSize(tag_DrawContext* ctx, double points)
{
    if (!ctx) return BCE_INVALID_PARAMETER;
    if (!(points > 0.0) || !(points < 100000.0)) return BCE_INVALID_PARAMETER;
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
        if (ctx->nKind == DRAWFMT_IMAGE) ctx->nSticky = BCE_NOT_SUPPORTED;
        return BCE_NOT_SUPPORTED;
    }
    ctx->nImageFormat = f;
    return BCE_OK;
}

BCRESULT TSetPCLMode(tag_DrawContext* ctx, int mode)
{
    return SetChecked(ctx, mode, AnyValue, &tag_DrawContext::nPCLMode);
}

BCRESULT TSetGdiDrawMode(tag_DrawContext* ctx, int mode)
{
    return SetChecked(ctx, mode, InRange(0, 2), &tag_DrawContext::nGdiDrawMode);
}

BCRESULT TSetBoundingRect(tag_DrawContext* ctx, TRectangle rect)
{
    if (!ctx) return BCE_INVALID_PARAMETER;
    if (!Finite(rect.left) || !Finite(rect.top) || !Finite(rect.right) || !Finite(rect.bottom))
        return BCE_INVALID_PARAMETER;
    ctx->rectBound = rect;
    ctx->bBoundSet = true;
    ctx->bNormalized = false;
    if (ctx->nKind == DRAWFMT_IMAGE) {
        int32_t w = 0, h = 0;
        return ImageSize(ctx, &w, &h);  // checked again, authoritatively, at TBeginDrawing
    }
    return BCE_OK;
}

BCRESULT TGetBoundingRect(const tag_DrawContext* ctx, TRectangle* rect)
{
    if (!ctx || !rect) return BCE_INVALID_PARAMETER;
    *rect = ctx->rectBound;
    return BCE_OK;
}

BCRESULT TSetIgnoreDpiFromDC(tag_DrawContext* ctx, int flag)
{
    return SetChecked(ctx, flag != 0, AnyValue, &tag_DrawContext::bIgnoreDpiFromDC);
}

BCRESULT TNormalizeDC(tag_DrawContext* ctx)
{
    if (!ctx) return BCE_INVALID_PARAMETER;
    if (ctx->nKind != DRAWFMT_DC) return BCE_OK;
    if (!ctx->hDC) return BCE_INVALID_HANDLE;
    if (!ctx->bNormalized) {
        TRectangle& b = ctx->rectBound;
        b.left = THimetricToMillimeters(b.left);
        b.top = THimetricToMillimeters(b.top);
        b.right = THimetricToMillimeters(b.right);
        b.bottom = THimetricToMillimeters(b.bottom);
        ctx->bNormalized = true;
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
    if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2)) return BCE_INVALID_PARAMETER;
    if (ctx->nKind == DRAWFMT_POSTSCRIPT) {
        const double X1 = PsX(ctx, std::min(x1, x2)), X2 = PsX(ctx, std::max(x1, x2));
        const double Y1 = PsY(ctx, std::max(y1, y2)), Y2 = PsY(ctx, std::min(y1, y2));
        // An empty rectangle (a bar reduced to nothing) must not become a
        // hairline: interpreters paint every pixel a fill touches.
        if (!(X2 - X1 > 0.0) || !(Y2 - Y1 > 0.0)) return BCE_OK;
        return Appending([&] {
            PsSetFill(ctx);
            drawlib::PsRect(*ctx, X1, Y1, X2 - X1, Y2 - Y1);
        });
    }
    if (ctx->nKind == DRAWFMT_PCL) return Appending([&] { drawlib::PclRect(*ctx, x1, y1, x2, y2); });
    if (ctx->nKind == DRAWFMT_PDF) return Appending([&] { drawlib::PdfRect(*ctx, x1, y1, x2, y2); });
    ctx->raster.FillRect(x1, y1, x2, y2, FillRgb(ctx));
    return ctx->raster.Failure();
}

BCRESULT TDrawRing(tag_DrawContext* ctx, double cx, double cy, double rInner, double rOuter)
{
    BCRESULT r;
    if (!Gate(ctx, &r)) return r;
    if (!Finite(cx) || !Finite(cy) || !Finite(rInner) || !Finite(rOuter)) return BCE_INVALID_PARAMETER;
    if (rInner > rOuter) std::swap(rInner, rOuter);
    rInner = std::max(rInner, 0.0);
    if (!(rOuter > 0.0)) return BCE_OK;
    if (ctx->nKind == DRAWFMT_POSTSCRIPT) {
        return Appending([&] {
            PsSetFill(ctx);
            drawlib::PsRing(*ctx, PsX(ctx, cx), PsY(ctx, cy), rInner * c_dPtPerMM, rOuter * c_dPtPerMM);
        });
    }
    if (ctx->nKind == DRAWFMT_PCL) return Appending([&] { drawlib::PclRing(*ctx, cx, cy, rInner, rOuter); });
    if (ctx->nKind == DRAWFMT_PDF) return Appending([&] { drawlib::PdfRing(*ctx, cx, cy, rInner, rOuter); });
    ctx->raster.FillRing(cx, cy, rInner, rOuter, FillRgb(ctx));
    return ctx->raster.Failure();
}

BCRESULT TDrawHexagon(tag_DrawContext* ctx, const TPoint points[6])
{
    BCRESULT r;
    if (!Gate(ctx, &r)) return r;
    if (!points) return BCE_INVALID_PARAMETER;
    for (int i = 0; i < 6; ++i)
        if (!Finite(points[i].x) || !Finite(points[i].y)) return BCE_INVALID_PARAMETER;
    if (ctx->nKind == DRAWFMT_POSTSCRIPT) {
        return Appending([&] {
            PsSetFill(ctx);
            double page[6][2];
            for (int i = 0; i < 6; ++i) {
                page[i][0] = PsX(ctx, points[i].x);
                page[i][1] = PsY(ctx, points[i].y);
            }
            drawlib::PsHexagon(*ctx, page);
        });
    }
    if (ctx->nKind == DRAWFMT_PCL) return Appending([&] { drawlib::PclHexagon(*ctx, points); });
    if (ctx->nKind == DRAWFMT_PDF) return Appending([&] { drawlib::PdfHexagon(*ctx, points); });
    ctx->raster.FillPolygon(points, 6, FillRgb(ctx));
    return ctx->raster.Failure();
}

// --- Text ---------------------------------------------------------------------------

BCRESULT TSetWindowsFont(tag_DrawContext* ctx, const tagLOGFONTA* font)
{
    if (!ctx || !font) return BCE_INVALID_PARAMETER;
    // The height is HIMETRIC; its sign only says cell or character height,
    // which this layer does not tell apart (the em is the height).
    const double h = std::fabs(static_cast<double>(font->lfHeight));
    if (h > 0.0) ctx->dFontMM = THimetricToMillimeters(h);
    ctx->font.bold = font->lfWeight >= 600;
    ctx->font.italic = font->lfItalic != 0;
    const size_t n = strnlen(font->lfFaceName, LF_FACESIZE);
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
    try {
        if (ctx->nKind == DRAWFMT_POSTSCRIPT) {
            drawlib::PsFlush(*ctx);
            const drawlib::TextStyle& font = ctx->font;
            const drawlib::TextStyle& was = ctx->bodyFontFor;
            if (!ctx->bBodyFontFor || font.face != was.face || font.bold != was.bold || font.italic != was.italic ||
                ctx->dFontMM != ctx->dBodyFontMMFor || ctx->bSubstituteFonts != ctx->bBodyFontSubstituteFor) {
                std::string name = drawlib::PsFontName(font, ctx->bSubstituteFonts);
                std::string fontCmd = drawlib::PsString(reinterpret_cast<const uint8_t*>(name.data()), name.size());
                fontCmd += ' ';
                AppendPt(fontCmd, ctx->dFontMM * c_dPtPerMM);
                fontCmd += "ZvFont\n";
                if (fontCmd != ctx->sBodyFont) {
                    ctx->sBody += fontCmd;
                    ctx->sBodyFont = std::move(fontCmd);
                }
                ctx->sBodyFontName = std::move(name);
                ctx->bodyFontFor = font;
                ctx->dBodyFontMMFor = ctx->dFontMM;
                ctx->bBodyFontSubstituteFor = ctx->bSubstituteFonts;
                ctx->bBodyFontFor = true;
            }
            drawlib::PsUse(*ctx, drawlib::kPsText);
            if (drawlib::PsNeedsEncoding(ctx->sBodyFontName, bytes, n)) drawlib::PsUse(*ctx, drawlib::kPsEncoding);
            // (text) x y halign valign rotation, the text's operands.
            std::string args = drawlib::PsString(bytes, n);
            args += ' ';
            AppendPt(args, PsX(ctx, x));
            AppendPt(args, PsY(ctx, y));
            for (int v : {ctx->nHAlign, ctx->nVAlign, ctx->nFontRotation}) {
                // Whole numbers as the number formatting would write them.
                char buf[16];
                char* end = std::to_chars(buf, buf + sizeof buf - 1, v).ptr;
                *end++ = ' ';
                args.append(buf, end);
            }
            std::string& out = ctx->sBody;
            if (ctx->nBkMode == 0) {
                drawlib::PsUse(*ctx, drawlib::kPsTextBox);
                out += "gsave ";
                out += PsColor(ctx, ctx->clrApplied[1]);
                out += ' ';
                out += args;
                out += "ZvTextBox grestore\n";
            }
            PsSetFill(ctx);
            out += args;
            out += "ZvText\n";
            return BCE_OK;
        }
        if (ctx->nKind == DRAWFMT_PCL) {
            drawlib::PclText(*ctx, x, y, bytes, n);
            return BCE_OK;
        }
        if (ctx->nKind == DRAWFMT_PDF) {
            drawlib::PdfText(*ctx, x, y, bytes, n);
            return BCE_OK;
        }
        if (!ctx->pFonts) {
            ctx->pFonts = new (std::nothrow) drawlib::CFontRaster;
            if (!ctx->pFonts) return BCE_OUT_OF_MEMORY;
        }
        const Rgb bg = ToRgb(ctx, ctx->clrApplied[1]);
        const BCRESULT drawn = ctx->pFonts->Draw(ctx->raster, ctx->font, ctx->raster.ToPxX(x), ctx->raster.ToPxY(y),
                                                 ctx->dFontMM * ctx->raster.Scale(), ctx->nFontRotation,
                                                 ctx->nHAlign, ctx->nVAlign, bytes, n,
                                                 ToRgb(ctx, ctx->clrApplied[0]), ctx->nBkMode == 0 ? &bg : nullptr);
        return drawn ? drawn : ctx->raster.Failure();
    } catch (const std::bad_alloc&) {
        return BCE_OUT_OF_MEMORY;
    }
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

double TMillimetersToPixels(double mm, double dpi) { return mm * dpi / c_dMMPerInch; }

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
    return ctx && ctx->nKind == DRAWFMT_DC ? 0.01 : 1.0;
}

double TGetMillimetersPerLogicalY(const tag_DrawContext* ctx) { return TGetMillimetersPerLogicalX(ctx); }

// --- Macro header ------------------------------------------------------------------

long TGetMacroHeaderLength(int kind)
{
    if (kind != DRAWFMT_POSTSCRIPT) return 0;
    return static_cast<long>(drawlib::PsMacroHeader().size() + 1);
}

char* TGetMacroHeader(int kind)
{
    if (kind != DRAWFMT_POSTSCRIPT) return nullptr;
    const std::string& h = drawlib::PsMacroHeader();
    char* p = static_cast<char*>(std::malloc(h.size() + 1));
    if (!p) return nullptr;
    std::memcpy(p, h.c_str(), h.size() + 1);
    return p;
}
