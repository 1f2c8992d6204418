// The raster surface of image and device-context output. Shapes are filled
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

BCRESULT CheckRasterSize(int64_t width, int64_t height, int bits)
{
    if (width < 1 || height < 1) return BCE_INVALID_PARAMETER;
    if (width > c_nMaxRasterSide || height > c_nMaxRasterSide) return BCE_INVALID_PARAMETER;
    // Both sides <= 65500 and bits <= 24: no overflow.
    if ((width * bits + 7) / 8 * height > c_nMaxRasterBytes) return BCE_INVALID_PARAMETER;
    return BCE_OK;
}

int64_t SnapEdge(double px)
{
    if (!(px > -1e12)) return -(int64_t(1) << 40);  // also NaN
    if (!(px < 1e12)) return int64_t(1) << 40;
    // floor(floor(px * 1024 + 0.5) / 1024 + 0.5) in integers: every edge
    // of every shape passes here, and the library's floor is a call.
    const double x = px * 1024.0 + 0.5;
    int64_t q = static_cast<int64_t>(x);
    if (x < static_cast<double>(q)) --q;
    return (q + 512) >> 10;  // an arithmetic shift: the floor of the division
}

namespace {

size_t BitStride(int32_t width) { return (static_cast<size_t>(width) + 7) / 8; }

unsigned Hash(Rgb c) { return ((c.r * 0x9E3779B1u) ^ (c.g * 0x85EBCA77u) ^ (c.b * 0xC2B2AE3Du)) >> 23; }

// Sets the bits [a, b) of a 1-bit row to v (0x00 or 0xFF).
inline void SetBits(uint8_t* row, size_t a, size_t b, uint8_t v)
{
    const size_t first = a >> 3, last = (b - 1) >> 3;
    const auto head = static_cast<uint8_t>(0xFF >> (a & 7));
    const auto tail = static_cast<uint8_t>(0xFF << (7 - ((b - 1) & 7)));
    if (first == last) {
        const auto m = static_cast<uint8_t>(head & tail);
        row[first] = static_cast<uint8_t>((row[first] & ~m) | (v & m));
        return;
    }
    row[first] = static_cast<uint8_t>((row[first] & ~head) | (v & head));
    // A bar is mostly a few bytes: a call to memset would cost more.
    if (last - first - 1 <= 16)
        for (size_t i = first + 1; i < last; ++i) row[i] = v;
    else
        std::memset(row + first + 1, v, last - first - 1);
    row[last] = static_cast<uint8_t>((row[last] & ~tail) | (v & tail));
}

}  // namespace

CRaster::~CRaster() { Release(); }

BCRESULT CRaster::Allocate(int32_t width, int32_t height, Rgb fill)
{
    Release();
    const BCRESULT r = CheckRasterSize(width, height, 1);
    if (r) return r;
    // Room for 1 bit a pixel; the surface grows when a third colour comes.
    const size_t n = BitStride(width) * static_cast<size_t>(height);
    auto* p = static_cast<uint8_t*>(std::malloc(n));
    if (!p) return BCE_OUT_OF_MEMORY;
    std::memset(p, 0, n);
    try {
        m_same.assign(static_cast<size_t>(height), 1);
        m_pending.reserve(256);
    } catch (const std::bad_alloc&) {
        std::free(p);
        return BCE_OUT_OF_MEMORY;
    }
    m_pPixels = p;
    m_nCapacity = n;
    m_bOwned = true;
    m_nWidth = width;
    m_nHeight = height;
    m_nBits = 1;
    m_nStride = BitStride(width);
    m_palette[0] = fill;
    m_nColours = 1;
    RebuildLookup();
    m_bBlank = true;
    return BCE_OK;
}

void CRaster::Borrow(tagZVDeviceContext* dc)
{
    Release();
    m_pPixels = dc->pPixels;
    m_bOwned = false;
    m_nWidth = dc->nWidth;
    m_nHeight = dc->nHeight;
    m_nBits = 24;
    m_nStride = static_cast<size_t>(dc->nWidth) * 3;
}

void CRaster::Release()
{
    if (m_bOwned) std::free(m_pPixels);
    m_pPixels = nullptr;
    m_bOwned = false;
    m_nWidth = m_nHeight = 0;
    m_nStride = m_nCapacity = 0;
    m_nBits = 24;
    m_nColours = 0;
    m_nFailure = 0;
    m_nFreeScans = 0;
    m_bBlank = false;
    m_pending.clear();
    m_same.clear();
}

void CRaster::SetMapping(double pxPerMM, double originXmm, double originYmm)
{
    m_dScale = pxPerMM;
    m_dOriginX = originXmm;
    m_dOriginY = originYmm;
}

Rgb CRaster::PixelAt(int64_t x, int64_t y)
{
    Flush();
    const uint8_t* row = Row(static_cast<int32_t>(y));
    const auto ux = static_cast<size_t>(x);
    if (m_nBits == 1) return m_palette[(row[ux >> 3] >> (7 - (ux & 7))) & 1];
    if (m_nBits == 8) return m_palette[row[ux]];
    return Rgb{row[3 * ux], row[3 * ux + 1], row[3 * ux + 2]};
}

void CRaster::RebuildLookup()
{
    m_nLastIndex = -1;
    std::memset(m_lookup, 0, sizeof m_lookup);
    for (int i = 0; i < m_nColours; ++i) {
        unsigned h = Hash(m_palette[i]);
        while (m_lookup[h]) h = (h + 1) & 511;
        m_lookup[h] = static_cast<int16_t>(i + 1);
    }
}

// An index that no pixel uses any more (colours drawn over entirely), or -1.
int CRaster::FreeIndex() const
{
    bool used[256] = {};
    const size_t w = static_cast<size_t>(m_nWidth);
    for (int32_t y = 0; y < m_nHeight; ++y) {
        const uint8_t* row = Row(y);
        if (m_nBits == 8) {
            for (size_t x = 0; x < w; ++x) used[row[x]] = true;
        } else {
            const size_t full = w / 8;
            for (size_t i = 0; i < full && !(used[0] && used[1]); ++i) {
                used[0] = used[0] || row[i] != 0xFF;
                used[1] = used[1] || row[i] != 0x00;
            }
            for (size_t x = full * 8; x < w; ++x) used[(row[x >> 3] >> (7 - (x & 7))) & 1] = true;
        }
    }
    for (int i = 0; i < m_nColours; ++i)
        if (!used[i]) return i;
    return -1;
}

// From 1 bit to 8-bit indices, or from either to RGB.
bool CRaster::Widen(int bits)
{
    const size_t w = static_cast<size_t>(m_nWidth), h = static_cast<size_t>(m_nHeight);
    const size_t stride = bits == 8 ? w : w * 3;
    if (const BCRESULT r = CheckRasterSize(m_nWidth, m_nHeight, bits)) {
        m_nFailure = r;
        return false;
    }
    auto* p = static_cast<uint8_t*>(std::malloc(stride * h));
    if (!p) {
        m_nFailure = BCE_OUT_OF_MEMORY;
        return false;
    }
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* src = Row(static_cast<int32_t>(y));
        uint8_t* dst = p + y * stride;
        for (size_t x = 0; x < w; ++x) {
            const uint8_t i = m_nBits == 1 ? static_cast<uint8_t>((src[x >> 3] >> (7 - (x & 7))) & 1) : src[x];
            if (bits == 8) {
                dst[x] = i;
            } else {
                dst[3 * x] = m_palette[i].r;
                dst[3 * x + 1] = m_palette[i].g;
                dst[3 * x + 2] = m_palette[i].b;
            }
        }
    }
    std::free(m_pPixels);
    m_pPixels = p;
    m_bBlank = false;
    m_nCapacity = stride * h;
    m_nStride = stride;
    m_nBits = bits;
    if (bits == 24) m_nColours = 0;
    return true;
}

int CRaster::NewIndexFor(Rgb c)
{
    if (m_nBits == 24) return -1;
    unsigned h = Hash(c);
    for (; m_lookup[h]; h = (h + 1) & 511)
        if (m_palette[m_lookup[h] - 1] == c) {
            m_lastColour = c;
            return m_nLastIndex = m_lookup[h] - 1;
        }
    const int limit = m_nBits == 1 ? 2 : 256;
    if (m_nColours < limit) {
        m_palette[m_nColours] = c;
        m_lookup[h] = static_cast<int16_t>(m_nColours + 1);
        m_lastColour = c;
        m_nLastIndex = m_nColours;
        return m_nColours++;
    }
    // Full: a colour drawn over entirely gives its place; else more bits.
    Flush();
    // A picture that keeps drawing over its colours would search every
    // time; after a few searches it is taken as the many-coloured one it is.
    const int free = m_nFreeScans < 16 ? (++m_nFreeScans, FreeIndex()) : -1;
    if (free >= 0) {
        m_palette[free] = c;
        RebuildLookup();
        return free;
    }
    if (!Widen(m_nBits == 1 ? 8 : 24)) return -2;
    return IndexFor(c);
}

void CRaster::Span(uint8_t* row, size_t x0, size_t x1, uint8_t index) const
{
    if (m_nBits == 1)
        SetBits(row, x0, x1, index ? 0xFF : 0x00);
    else
        std::memset(row + x0, index, x1 - x0);
}

void CRaster::FillRows(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Rgb c, int index)
{
    const auto a = static_cast<size_t>(x0), b = static_cast<size_t>(x1);
    uint8_t* first = m_pPixels + static_cast<size_t>(y0) * m_nStride;
    m_bBlank = false;
    // Rows inside keep whatever likeness they had: each gets the same span.
    if (!m_same.empty()) {
        m_same[static_cast<size_t>(y0)] = 0;
        if (y1 < m_nHeight) m_same[static_cast<size_t>(y1)] = 0;
    }
    if (m_nBits != 24) {
        for (int64_t y = y0; y < y1; ++y)
            Span(first + static_cast<size_t>(y - y0) * m_nStride, a, b, static_cast<uint8_t>(index));
        return;
    }
    uint8_t* span = first + a * 3;
    const size_t bytes = (b - a) * 3;
    if (c.r == c.g && c.g == c.b) {
        std::memset(span, c.r, bytes);
    } else {
        for (size_t i = 0; i < bytes; i += 3) {
            span[i] = c.r;
            span[i + 1] = c.g;
            span[i + 2] = c.b;
        }
    }
    for (int64_t y = y0 + 1; y < y1; ++y) std::memcpy(span + static_cast<size_t>(y - y0) * m_nStride, span, bytes);
}

// The waiting fills, band by band: between two neighbouring top or bottom
// edges every row gets the same fills, in the order they came. A row that
// held what the row above it held before gets it again, by one copy; only
// the others are drawn span by span. A symbol's bars and modules thus cost
// a few drawn rows and a copy for each of the others.
void CRaster::Flush()
{
    if (m_pending.empty()) return;
    m_bBlank = false;
    const size_t n = m_pending.size();
    std::vector<int32_t> edges;
    std::vector<uint32_t> order, active;
    try {
        edges.reserve(2 * n);
        order.reserve(n);
        active.reserve(n);
    } catch (const std::bad_alloc&) {
        m_nFailure = BCE_OUT_OF_MEMORY;
        m_pending.clear();
        return;
    }
    // A symbol is mostly drawn from the top down: fills already in order
    // of their tops (and bottoms) need no sorting, their edges only a merge.
    bool topsInOrder = true, bottomsInOrder = true;
    for (size_t i = 0; i < n; ++i) {
        order.push_back(static_cast<uint32_t>(i));
        if (i) {
            topsInOrder = topsInOrder && m_pending[i - 1].y0 <= m_pending[i].y0;
            bottomsInOrder = bottomsInOrder && m_pending[i - 1].y1 <= m_pending[i].y1;
        }
    }
    if (topsInOrder && bottomsInOrder) {
        // Both lists merged as they are read, each edge once.
        size_t i = 0, j = 0;
        while (i < n || j < n) {
            const int32_t e = j == n || (i < n && m_pending[i].y0 <= m_pending[j].y1) ? m_pending[i++].y0 : m_pending[j++].y1;
            if (edges.empty() || edges.back() != e) edges.push_back(e);
        }
    } else {
        for (size_t i = 0; i < n; ++i) edges.push_back(m_pending[i].y0);
        for (size_t i = 0; i < n; ++i) edges.push_back(m_pending[i].y1);
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    }
    if (!topsInOrder)
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return m_pending[a].y0 < m_pending[b].y0; });
    size_t next = 0;
    for (size_t k = 0; k + 1 < edges.size(); ++k) {
        const int32_t top = edges[k], bottom = edges[k + 1];
        std::erase_if(active, [&](uint32_t i) { return m_pending[i].y1 <= top; });
        const size_t before = active.size();
        while (next < n && m_pending[order[next]].y0 == top) active.push_back(order[next++]);
        if (active.size() != before) std::inplace_merge(active.begin(), active.begin() + static_cast<long>(before), active.end());
        if (active.empty()) continue;
        for (int32_t y = top; y < bottom; ++y) {
            uint8_t* row = m_pPixels + static_cast<size_t>(y) * m_nStride;
            if (y > top && m_same[static_cast<size_t>(y)]) {
                std::memcpy(row, row - m_nStride, m_nStride);
                continue;
            }
            for (uint32_t i : active) {
                const Pending& f = m_pending[i];
                Span(row, static_cast<size_t>(f.x0), static_cast<size_t>(f.x1), f.index);
            }
        }
        m_same[static_cast<size_t>(top)] = 0;
        if (bottom < m_nHeight) m_same[static_cast<size_t>(bottom)] = 0;
    }
    m_pending.clear();
}

void CRaster::FillPixelRect(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Rgb c)
{
    if (!m_pPixels || m_nFailure) return;
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, m_nWidth);
    y1 = std::min<int64_t>(y1, m_nHeight);
    if (x0 >= x1 || y0 >= y1) return;
    if (m_bOwned && x0 == 0 && y0 == 0 && x1 == m_nWidth && y1 == m_nHeight) {
        // The whole surface in one colour (a background): one bit a pixel
        // again; a surface that is still as it was made is all 0 already.
        if (!m_bBlank || m_nBits != 1) std::memset(m_pPixels, 0, BitStride(m_nWidth) * static_cast<size_t>(m_nHeight));
        m_bBlank = true;
        m_nBits = 1;
        m_nStride = BitStride(m_nWidth);
        m_palette[0] = c;
        m_nColours = 1;
        RebuildLookup();
        m_pending.clear();
        std::fill(m_same.begin(), m_same.end(), 1);
        return;
    }
    const int index = IndexFor(c);
    if (index < -1) return;
    if (m_nBits != 24) {
        if (m_pending.size() >= 65536) Flush();
        try {
            m_pending.push_back(Pending{static_cast<int32_t>(x0), static_cast<int32_t>(x1), static_cast<int32_t>(y0),
                                        static_cast<int32_t>(y1), static_cast<uint8_t>(index)});
            return;
        } catch (const std::bad_alloc&) {
            Flush();  // and drawn at once
        }
    }
    FillRows(x0, y0, x1, y1, c, index);
}

void CRaster::Blend(int64_t x, int64_t y, Rgb c, unsigned alpha)
{
    if (!m_pPixels || m_nFailure || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight || alpha == 0) return;
    Flush();  // a pixel goes onto what was drawn before it
    Rgb v = c;
    if (alpha < 255) {
        const Rgb d = PixelAt(x, y);
        auto mix = [alpha](unsigned src, unsigned dst) {
            return static_cast<uint8_t>((src * alpha + dst * (255 - alpha) + 127) / 255);
        };
        v = Rgb{mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b)};
    }
    const int index = IndexFor(v);
    if (index < -1) return;
    FillRows(x, y, x + 1, y + 1, v, index);
}

void CRaster::FillRect(double x1, double y1, double x2, double y2, Rgb c)
{
    const TRectangle r{x1, y1, x2, y2};
    FillRects(&r, 1, c);
}

void CRaster::FillRects(const TRectangle* rects, size_t count, Rgb c)
{
    // The bars of a row share their top and bottom: those edges are snapped
    // once for all of them.
    bool known = false;
    double y1 = 0.0, y2 = 0.0;
    int64_t t = 0, u = 0;
    for (size_t i = 0; i < count && !m_nFailure; ++i) {
        const TRectangle& r = rects[i];
        if (!known || r.top != y1 || r.bottom != y2) {
            y1 = r.top;
            y2 = r.bottom;
            t = SnapEdge(ToPxY(std::min(y1, y2)));
            u = SnapEdge(ToPxY(std::max(y1, y2)));
            known = true;
        }
        FillPixelRect(SnapEdge(ToPxX(std::min(r.left, r.right))), t, SnapEdge(ToPxX(std::max(r.left, r.right))), u, c);
    }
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
    if (x0 >= x1) return;
    // A pixel belongs to the ring when its centre does. Along a row the
    // distance grows away from the centre's column, so the ring's pixels are
    // at most two spans: the outer circle's span less the inner circle's.
    // The ends come from the square root and are then settled by the very
    // test a single pixel would get.
    for (int64_t y = y0; y < y1; ++y) {
        const double dy = static_cast<double>(y) + 0.5 - py;
        auto d2 = [&](int64_t x) {
            const double dx = static_cast<double>(x) + 0.5 - px;
            return dx * dx + dy * dy;
        };
        auto span = [&](auto inside, double r2, int64_t* lo, int64_t* hi) {
            const double s = std::sqrt(std::max(0.0, r2 - dy * dy));
            int64_t centre = std::clamp<int64_t>(static_cast<int64_t>(std::floor(px)), x0, x1 - 1);
            int64_t a = std::clamp<int64_t>(static_cast<int64_t>(std::ceil(px - s - 0.5)), x0, centre);
            int64_t b = std::clamp<int64_t>(static_cast<int64_t>(std::floor(px + s - 0.5)), centre, x1 - 1);
            while (a > x0 && inside(a - 1)) --a;
            while (a <= b && !inside(a)) ++a;
            while (b < x1 - 1 && inside(b + 1)) ++b;
            while (b >= a && !inside(b)) --b;
            *lo = a;
            *hi = b + 1;  // empty when lo >= hi
        };
        int64_t oa = 0, ob = 0, ia = 0, ib = 0;
        span([&](int64_t x) { return d2(x) <= ro2; }, ro2, &oa, &ob);
        if (oa >= ob) continue;
        span([&](int64_t x) { return d2(x) < ri2; }, ri2, &ia, &ib);
        if (ia >= ib) {
            FillPixelRect(oa, y, ob, y + 1, c);
        } else {
            FillPixelRect(oa, y, std::min(ia, ob), y + 1, c);
            FillPixelRect(std::max(ib, oa), y, ob, y + 1, c);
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
