// The library's own device context: an RGB raster that a caller creates,
// hands to the device-context output and reads back.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "drawlib/DrawContext.h"

BCRESULT BCCreateDeviceContext(int width, int height, double dpi, HDC* dc)
{
    if (!dc) return BCE_INVALID_PARAMETER;
    *dc = nullptr;
    if (!(dpi > 0.0) || !(dpi <= 100000.0)) return BCE_INVALID_PARAMETER;
    const BCRESULT r = drawlib::CheckRasterSize(width, height, 24);
    if (r) return r;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    auto* d = static_cast<tagZVDeviceContext*>(std::calloc(1, sizeof(tagZVDeviceContext)));
    if (!d) return BCE_OUT_OF_MEMORY;
    d->pPixels = static_cast<uint8_t*>(std::malloc(bytes));
    if (!d->pPixels) {
        std::free(d);
        return BCE_OUT_OF_MEMORY;
    }
    std::memset(d->pPixels, 0xFF, bytes);
    d->nWidth = width;
    d->nHeight = height;
    d->dDpi = dpi;
    *dc = d;
    return BCE_OK;
}

BCRESULT BCGetDeviceContextSize(HDC dc, int* width, int* height, double* dpi)
{
    if (!dc) return BCE_INVALID_HANDLE;
    if (width) *width = dc->nWidth;
    if (height) *height = dc->nHeight;
    if (dpi) *dpi = dc->dDpi;
    return BCE_OK;
}

BCRESULT BCGetDeviceContextPixels(HDC dc, unsigned char* rgb, long size)
{
    if (!dc) return BCE_INVALID_HANDLE;
    if (!rgb) return BCE_INVALID_PARAMETER;
    const size_t bytes = static_cast<size_t>(dc->nWidth) * static_cast<size_t>(dc->nHeight) * 3;
    // The sign is tested first, since a negative size cast to size_t would pass as huge.
    if (size < 0 || static_cast<size_t>(size) < bytes) return BCE_OUT_OF_MEMORY;
    std::memcpy(rgb, dc->pPixels, bytes);
    return BCE_OK;
}

BCRESULT BCFreeDeviceContext(HDC dc)
{
    if (!dc) return BCE_INVALID_HANDLE;
    // Pixels go first, as their pointer lives in the record.
    std::free(dc->pPixels);
    std::free(dc);
    return BCE_OK;
}

namespace drawlib {

namespace {

BCRESULT DcBegin(tag_DrawContext& ctx)
{
    if (!ctx.hDC || !ctx.hDC->pPixels) return BCE_INVALID_HANDLE;
    ctx.px.raster.Borrow(ctx.hDC);
    // Logical units are HIMETRIC from the surface's top left corner.
    ctx.px.raster.SetMapping(ctx.hDC->dDpi / 25.4, 0.0, 0.0);
    return BCE_OK;
}

BCRESULT DcEnd(tag_DrawContext& ctx)
{
    // The pixels are already on the device context.
    ctx.nRequired = 0;
    ctx.px.raster.Release();
    return BCE_OK;
}

}  // namespace

const KindOps c_dcOps = {DRAWFMT_DC, FMTPROP_DEVICE_CONTEXT, ResetRaster, DcBegin, DcEnd, RasterRect, RasterRects,
                         RasterRing, RasterHexagon, RasterText, nullptr, nullptr};

}  // namespace drawlib
