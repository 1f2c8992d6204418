// The raster image kind, and the drawing on a raster that it shares with
// the device context.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "drawlib/DrawContext.h"

namespace drawlib {

// Mode 1 reduces the colour to one gray level, mode 2 takes it through CMYK and back, and every
// other mode uses its RGB form. Pure red in mode 1 gives 0.299 * 255 = 76.2, so the pixel is 76,
// 76, 76.
Rgb ToRgb(const tag_DrawContext& ctx, const TColor& c)
{
    // Clamping comes before the cast, so the result fits a byte; halves round up, 0.5 becoming
    // 127.5 and then 128.
    auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    if (ctx.nColorMode == 1) {
        double g = 0;
        TGetColorGray(&c, &g);
        const uint8_t b = byte(g);
        return Rgb{b, b, b};
    }
    double r = 0, g = 0, b = 0;
    if (ctx.nColorMode == 2) {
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

namespace {

// The fill colour's pixels, converted once for a run of shapes in it.
Rgb FillRgb(tag_DrawContext& ctx)
{
    RasterState& px = ctx.px;
    const TColor& c = ctx.clrApplied[0];
    // The colour mode is part of the key because one colour gives different pixels in another
    // mode.
    if (px.nPixelColorMode != ctx.nColorMode || !TSameColor(px.clrPixel, c)) {
        px.rgbPixel = ToRgb(ctx, c);
        px.clrPixel = c;
        px.nPixelColorMode = ctx.nColorMode;
    }
    return px.rgbPixel;
}

constexpr double c_dMMPerInch = 25.4;

// Image size in pixels of the bounding rectangle at the context's resolution.
BCRESULT ImageSize(const tag_DrawContext& ctx, int32_t* w, int32_t* h)
{
    if (!ctx.bBoundSet) return BCE_INVALID_PARAMETER;
    const double dpi = TGetResolution(&ctx);
    const double wmm = std::fabs(ctx.rectBound.right - ctx.rectBound.left);
    const double hmm = std::fabs(ctx.rectBound.bottom - ctx.rectBound.top);
    // Millimetres to pixels: 25.4 mm at 300 dpi are 300 pixels.
    const double wpx = wmm * dpi / c_dMMPerInch;
    const double hpx = hmm * dpi / c_dMMPerInch;
    if (!(wpx > 0.0) || !(hpx > 0.0)) return BCE_INVALID_PARAMETER;  // also NaN
    // This has to precede llround, whose result is unspecified for values outside its range.
    if (!(wpx < 1e12) || !(hpx < 1e12)) return BCE_INVALID_PARAMETER;  // too large; also infinity
    // A side that rounds to nothing, such as 0.3 pixels, still gets one pixel.
    const int64_t iw = std::max<int64_t>(1, std::llround(wpx));
    const int64_t ih = std::max<int64_t>(1, std::llround(hpx));
    const BCRESULT r = CheckRasterSize(iw, ih, 1);  // the surface starts at 1 bit
    if (r) return r;
    *w = static_cast<int32_t>(iw);
    *h = static_cast<int32_t>(ih);
    return BCE_OK;
}

// Runs the same size calculation as ImageBegin and drops the result, so bad bounds show up before
// any memory is taken.
BCRESULT ImageCheckBounds(const tag_DrawContext& ctx)
{
    int32_t w = 0, h = 0;
    return ImageSize(ctx, &w, &h);
}

BCRESULT ImageBegin(tag_DrawContext& ctx)
{
    int32_t w = 0, h = 0;
    BCRESULT r = ImageSize(ctx, &w, &h);
    if (!r) r = ctx.px.raster.Allocate(w, h, Rgb{255, 255, 255});
    // The scale is in pixels per millimetre, about 11.81 at 300 dpi, and matches the one ImageSize
    // used for the surface.
    if (!r) ctx.px.raster.SetMapping(TGetResolution(&ctx) / c_dMMPerInch, 0.0, 0.0);
    return r;
}

BCRESULT ImageEnd(tag_DrawContext& ctx)
{
    std::vector<uint8_t> bytes;
    BCRESULT r = EncodeImage(ctx.px.nImageFormat, ctx.px.raster, TGetResolution(&ctx), bytes);
    // The surface goes whether or not encoding worked, and before delivery, so that pixels and
    // encoded bytes are not both held during it.
    ctx.px.raster.Release();
    if (!r) {
        // The piece only points into the vector, which must outlive the Deliver call.
        const OutputPiece piece{bytes.data(), bytes.size()};
        r = Deliver(ctx, &piece, 1);
    }
    return r;
}

}  // namespace

void ResetRaster(tag_DrawContext& ctx) { ctx.px.raster.Release(); }

// The fill itself returns nothing. The raster keeps its first failure and ignores later fills
// until it is released, so the code returned here may stem from an earlier shape.
BCRESULT RasterRect(tag_DrawContext& ctx, double x1, double y1, double x2, double y2)
{
    ctx.px.raster.FillRect(x1, y1, x2, y2, FillRgb(ctx));
    return ctx.px.raster.Failure();
}

BCRESULT RasterRects(tag_DrawContext& ctx, const TRectangle* rects, size_t count)
{
    ctx.px.raster.FillRects(rects, count, FillRgb(ctx));
    return ctx.px.raster.Failure();
}

BCRESULT RasterRing(tag_DrawContext& ctx, double cx, double cy, double rInner, double rOuter)
{
    ctx.px.raster.FillRing(cx, cy, rInner, rOuter, FillRgb(ctx));
    return ctx.px.raster.Failure();
}

// The caller must supply six points, as the count is fixed here.
BCRESULT RasterHexagon(tag_DrawContext& ctx, const TPoint* points)
{
    ctx.px.raster.FillPolygon(points, 6, FillRgb(ctx));
    return ctx.px.raster.Failure();
}

BCRESULT RasterText(tag_DrawContext& ctx, double x, double y, const uint8_t* text, size_t length)
{
    RasterState& px = ctx.px;
    // Created with the first text and kept in the context for later ones; nothrow turns a failed
    // allocation into a return code.
    if (!px.pFonts) {
        px.pFonts = new (std::nothrow) CFontRaster;
        if (!px.pFonts) return BCE_OUT_OF_MEMORY;
    }
    const Rgb bg = ToRgb(ctx, ctx.clrApplied[1]);
    // Position and font size are converted from millimetres to pixels here, and the background
    // colour is passed only in mode 0.
    const BCRESULT drawn = px.pFonts->Draw(px.raster, ctx.font, px.raster.ToPxX(x), px.raster.ToPxY(y),
                                           ctx.dFontMM * px.raster.Scale(), ctx.nFontRotation, ctx.nHAlign,
                                           ctx.nVAlign, text, length, ToRgb(ctx, ctx.clrApplied[0]),
                                           ctx.nBkMode == 0 ? &bg : nullptr);
    return drawn ? drawn : px.raster.Failure();
}

// The initialisers are positional, so their order must follow the fields of KindOps.
const KindOps c_imageOps = {DRAWFMT_IMAGE, FMTPROP_IMAGE_FILE, ResetRaster, ImageBegin, ImageEnd, RasterRect, RasterRects,
                            RasterRing, RasterHexagon, RasterText, ImageCheckBounds, nullptr};

}  // namespace drawlib
