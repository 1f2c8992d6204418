// The RGB raster of image and device-context output. Shapes are filled
// without anti-aliasing: a pixel belongs to a shape when its centre does
// (rectangles: when it lies between the snapped edges), so that bars keep
// exact whole-pixel widths and the same drawing always gives the same pixels.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "drawlib/DrawContext.h"

namespace drawlib {

BCRESULT CheckRasterSize(int64_t width, int64_t height)
{
    if (width < 1 || height < 1) return BCE_INVALID_PARAMETER;
    if (width > c_nMaxRasterSide || height > c_nMaxRasterSide) return BCE_OUT_OF_MEMORY;
    if (width * height > c_nMaxRasterPixels) return BCE_OUT_OF_MEMORY;  // both <= 65500: no overflow
    return BCE_OK;
}

int64_t SnapEdge(double px)
{
    if (!(px > -1e12)) return -(int64_t(1) << 40);  // also NaN
    if (!(px < 1e12)) return int64_t(1) << 40;
    const double q = std::floor(px * 1024.0 + 0.5);
    return static_cast<int64_t>(std::floor((q + 512.0) / 1024.0));
}

CRaster::~CRaster() { Release(); }

BCRESULT CRaster::Allocate(int32_t width, int32_t height, Rgb fill)
{
    Release();
    const BCRESULT r = CheckRasterSize(width, height);
    if (r) return r;
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto* p = static_cast<uint8_t*>(std::malloc(n * 3));
    if (!p) return BCE_OUT_OF_MEMORY;
    if (fill.r == fill.g && fill.g == fill.b) {
        std::memset(p, fill.r, n * 3);
    } else {
        for (size_t i = 0; i < n; ++i) {
            p[3 * i] = fill.r;
            p[3 * i + 1] = fill.g;
            p[3 * i + 2] = fill.b;
        }
    }
    m_pPixels = p;
    m_bOwned = true;
    m_nWidth = width;
    m_nHeight = height;
    return BCE_OK;
}

void CRaster::Borrow(tagZVDeviceContext* dc)
{
    Release();
    m_pPixels = dc->pPixels;
    m_bOwned = false;
    m_nWidth = dc->nWidth;
    m_nHeight = dc->nHeight;
}

void CRaster::Release()
{
    if (m_bOwned) std::free(m_pPixels);
    m_pPixels = nullptr;
    m_bOwned = false;
    m_nWidth = m_nHeight = 0;
}

void CRaster::SetMapping(double pxPerMM, double originXmm, double originYmm)
{
    m_dScale = pxPerMM;
    m_dOriginX = originXmm;
    m_dOriginY = originYmm;
}

void CRaster::FillPixelRect(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Rgb c)
{
    if (!m_pPixels) return;
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, m_nWidth);
    y1 = std::min<int64_t>(y1, m_nHeight);
    if (x0 >= x1 || y0 >= y1) return;
    // One span is filled, then copied to the other rows: a fill as wide as
    // the surface costs a memory copy per row, not a loop per pixel.
    const size_t stride = static_cast<size_t>(m_nWidth) * 3;
    const size_t bytes = static_cast<size_t>(x1 - x0) * 3;
    uint8_t* first = m_pPixels + static_cast<size_t>(y0) * stride + static_cast<size_t>(x0) * 3;
    if (c.r == c.g && c.g == c.b) {
        std::memset(first, c.r, bytes);
    } else {
        for (size_t i = 0; i < bytes; i += 3) {
            first[i] = c.r;
            first[i + 1] = c.g;
            first[i + 2] = c.b;
        }
    }
    for (int64_t y = y0 + 1; y < y1; ++y) std::memcpy(first + static_cast<size_t>(y - y0) * stride, first, bytes);
}

void CRaster::Blend(int64_t x, int64_t y, Rgb c, unsigned alpha)
{
    if (!m_pPixels || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight || alpha == 0) return;
    uint8_t* p = m_pPixels + (static_cast<size_t>(y) * static_cast<size_t>(m_nWidth) + static_cast<size_t>(x)) * 3;
    if (alpha >= 255) {
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        return;
    }
    auto mix = [alpha](unsigned src, unsigned dst) {
        return static_cast<uint8_t>((src * alpha + dst * (255 - alpha) + 127) / 255);
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
}

void CRaster::FillRect(double x1, double y1, double x2, double y2, Rgb c)
{
    const int64_t a = SnapEdge(ToPxX(std::min(x1, x2)));
    const int64_t b = SnapEdge(ToPxX(std::max(x1, x2)));
    const int64_t t = SnapEdge(ToPxY(std::min(y1, y2)));
    const int64_t u = SnapEdge(ToPxY(std::max(y1, y2)));
    FillPixelRect(a, t, b, u, c);
}

void CRaster::FillRing(double cx, double cy, double rInner, double rOuter, Rgb c)
{
    if (!m_pPixels) return;
    const double px = ToPxX(cx), py = ToPxY(cy);
    const double ri = rInner * m_dScale, ro = rOuter * m_dScale;
    const double ri2 = ri * ri, ro2 = ro * ro;
    const int64_t x0 = std::max<int64_t>(0, static_cast<int64_t>(std::floor(std::max(px - ro, -1.0))));
    const int64_t x1 = std::min<int64_t>(m_nWidth, static_cast<int64_t>(std::ceil(std::min(px + ro, 1e9))) + 1);
    const int64_t y0 = std::max<int64_t>(0, static_cast<int64_t>(std::floor(std::max(py - ro, -1.0))));
    const int64_t y1 = std::min<int64_t>(m_nHeight, static_cast<int64_t>(std::ceil(std::min(py + ro, 1e9))) + 1);
    for (int64_t y = y0; y < y1; ++y) {
        const double dy = static_cast<double>(y) + 0.5 - py;
        for (int64_t x = x0; x < x1; ++x) {
            const double dx = static_cast<double>(x) + 0.5 - px;
            const double d2 = dx * dx + dy * dy;
            if (d2 >= ri2 && d2 <= ro2) Blend(x, y, c, 255);
        }
    }
}

void CRaster::FillPolygon(const TPoint* points, int count, Rgb c)
{
    if (!m_pPixels || count < 3) return;
    std::vector<double> xs(static_cast<size_t>(count)), ys(static_cast<size_t>(count));
    double ymin = 1e300, ymax = -1e300;
    for (int i = 0; i < count; ++i) {
        xs[static_cast<size_t>(i)] = ToPxX(points[i].x);
        ys[static_cast<size_t>(i)] = ToPxY(points[i].y);
        ymin = std::min(ymin, ys[static_cast<size_t>(i)]);
        ymax = std::max(ymax, ys[static_cast<size_t>(i)]);
    }
    const int64_t r0 = std::max<int64_t>(0, static_cast<int64_t>(std::floor(std::max(ymin, -1.0))));
    const int64_t r1 = std::min<int64_t>(m_nHeight, static_cast<int64_t>(std::ceil(std::min(ymax, 1e9))) + 1);
    std::vector<double> cross;
    for (int64_t y = r0; y < r1; ++y) {
        const double yc = static_cast<double>(y) + 0.5;
        cross.clear();
        for (int i = 0; i < count; ++i) {
            const size_t a = static_cast<size_t>(i), b = static_cast<size_t>((i + 1) % count);
            const double ya = ys[a], yb = ys[b];
            // Half-open in y, so that a vertex shared by two edges counts once.
            if ((ya <= yc && yb > yc) || (yb <= yc && ya > yc))
                cross.push_back(xs[a] + (yc - ya) * (xs[b] - xs[a]) / (yb - ya));
        }
        std::sort(cross.begin(), cross.end());
        for (size_t k = 0; k + 1 < cross.size(); k += 2) {
            const double xa = std::clamp(cross[k], -1.0, 1e9), xb = std::clamp(cross[k + 1], -1.0, 1e9);
            const int64_t i0 = static_cast<int64_t>(std::ceil(xa - 0.5));
            const int64_t i1 = static_cast<int64_t>(std::ceil(xb - 0.5));
            FillPixelRect(i0, y, i1, y + 1, c);
        }
    }
}

uint32_t Cp1252ToUnicode(uint8_t b)
{
    static const uint16_t high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    if (b >= 0x80 && b < 0xA0) return high[b - 0x80];
    return b;
}

}  // namespace drawlib
