// PCL 5 output: rectangle fills for bars, HP-GL/2 polygons (or rectangle
// strips without it) for rings and hexagons, text in the Windows Latin 1
// symbol set. Positions are decipoints (1/720 inch), which do not depend on
// the unit of measure the surrounding job has chosen. Every HP-GL/2 shape is
// entered at the drawing origin and placed in plotter units counted from
// there, so that edges that meet in the drawing meet on the plotter grid:
// a decipoint position with a plotter-unit size would put each far edge up
// to half a plotter unit off its neighbour's near edge. The output saves the
// cursor first and restores it last, so that it ends where it began, and it
// changes no other state of the job that it does not put back: text uses the
// secondary font, every pattern and direction is reset to its default.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "drawlib/DrawContext.h"

namespace drawlib {

namespace {

// The library's PCL modes: 0 (the default) PCL 5 with HP-GL/2, 1 PCL 5
// alone; any other value is taken as the default.
constexpr int32_t c_nPclWithoutHpgl = 1;
bool WithHpgl(const tag_DrawContext& ctx) { return ctx.pcl.nMode != c_nPclWithoutHpgl; }

constexpr char ESC = '\x1b';
constexpr double c_dDpPerMM = 720.0 / 25.4;   // decipoints
constexpr double c_dPluPerMM = 1016.0 / 25.4;  // HP-GL/2 plotter units (0.025 mm)

// Positions are kept in hundredths of a decipoint, the finest step PCL's
// decipoint values take, so that every move and size is exact.
// Device units from millimetres, held to a range far beyond any page (about
// 3500 km) so that coordinates made absurd by a caller's rectangle or
// resolution stay representable, and their differences too; NaN gives 0.
int64_t ToDeviceUnits(double v)
{
    constexpr double c_dLimit = 1e12;
    if (!(v == v)) return 0;
    return std::llround(std::clamp(v, -c_dLimit, c_dLimit));
}
int64_t Centi(double mm) { return ToDeviceUnits(mm * c_dDpPerMM * 100.0); }
int64_t Plu(double mm) { return ToDeviceUnits(mm * c_dPluPerMM); }

std::string CentiText(int64_t v, bool sign)
{
    std::string s;
    if (v < 0) {
        s += '-';
        v = -v;
    } else if (sign) {
        s += '+';
    }
    s += std::to_string(v / 100);
    const int64_t f = v % 100;
    if (f) {
        s += '.';
        s += static_cast<char>('0' + f / 10);
        if (f % 10) s += static_cast<char>('0' + f % 10);
    }
    return s;
}

// The drawing origin on the page: the bounding rectangle's corner, or with
// relative positioning the cursor where the output starts.
double OffX(const tag_DrawContext& ctx) { return ctx.bRelative ? 0.0 : ctx.page.dPageX; }
double OffY(const tag_DrawContext& ctx) { return ctx.bRelative ? 0.0 : ctx.page.dPageY; }

void MoveTo(tag_DrawContext& ctx, double xmm, double ymm)
{
    const int64_t x = Centi(OffX(ctx) + xmm), y = Centi(OffY(ctx) + ymm);
    const auto cx = static_cast<int64_t>(ctx.pcl.dX), cy = static_cast<int64_t>(ctx.pcl.dY);
    std::string& s = ctx.page.sBody;
    if (ctx.bRelative) {
        if (x != cx) s += std::string(1, ESC) + "&a" + CentiText(x - cx, true) + "H";
        if (y != cy) s += std::string(1, ESC) + "&a" + CentiText(y - cy, true) + "V";
    } else {
        // The first move of an absolute output sets both coordinates.
        if (x != cx || !ctx.pcl.bPlaced) s += std::string(1, ESC) + "&a" + CentiText(x, false) + "H";
        if (y != cy || !ctx.pcl.bPlaced) s += std::string(1, ESC) + "&a" + CentiText(y, false) + "V";
        ctx.pcl.bPlaced = true;
    }
    ctx.pcl.dX = static_cast<double>(x);
    ctx.pcl.dY = static_cast<double>(y);
}

// Gray level of a colour: 0 black ... 1 white.
double Gray(const TColor& c)
{
    double g = 0;
    TGetColorGray(&c, &g);
    return std::clamp(g, 0.0, 1.0);
}

// Percentage of the HP shading patterns (1..100) for a gray level; 0 for
// solid black, -1 for white.
int Shade(double gray)
{
    if (gray <= 0.002) return 0;
    if (gray >= 0.998) return -1;
    return std::clamp(static_cast<int>(std::lround((1.0 - gray) * 100.0)), 1, 100);
}

void FillCurrent(tag_DrawContext& ctx, int64_t w, int64_t h, int shade)
{
    std::string& s = ctx.page.sBody;
    s += std::string(1, ESC) + "*c" + CentiText(w, false) + "H";
    s += std::string(1, ESC) + "*c" + CentiText(h, false) + "V";
    if (shade == 0)
        s += std::string(1, ESC) + "*c0P";
    else if (shade < 0)
        s += std::string(1, ESC) + "*c1P";
    else
        s += std::string(1, ESC) + "*c" + std::to_string(shade) + "G" + ESC + "*c2P";
}

// A rectangle fill of slot 0 (or the given shade), drawing coordinates.
void FillRect(tag_DrawContext& ctx, double x1, double y1, double x2, double y2, int shade)
{
    const double l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    const int64_t w = Centi(OffX(ctx) + r) - Centi(OffX(ctx) + l);
    const int64_t h = Centi(OffY(ctx) + b) - Centi(OffY(ctx) + t);
    if (w <= 0 || h <= 0) return;  // an empty bar must not print a hairline
    MoveTo(ctx, l, t);
    FillCurrent(ctx, w, h, shade);
}

// HP-GL/2 around one shape: entered with the pen at the PCL cursor, which
// stands on the drawing origin (ESC %1B), left with the cursor put back
// there (ESC %0A); relative plotting, the pen, its lift and the fill type
// are reset to their defaults before leaving.
std::string GlSelect(int shade)
{
    if (shade == 0) return "SP1;FT1;";
    if (shade < 0) return "SP0;FT1;";
    return "SP1;FT10," + std::to_string(shade) + ";";
}

// The commands of a shape start with the pen lifted at (x, y), in plotter
// units from the drawing origin, y down the page.
void GlShape(tag_DrawContext& ctx, int64_t x, int64_t y, const std::string& commands, int shade)
{
    MoveTo(ctx, 0.0, 0.0);
    std::string& s = ctx.page.sBody;
    // HP-GL/2's y axis points up the page.
    s += std::string(1, ESC) + "%1BPR;" + GlSelect(shade) + "PU" + std::to_string(x) + "," + std::to_string(-y) + ";" +
         commands;
    if (shade != 0) s += "SP1;FT1;";
    s += "PU;PA;" + std::string(1, ESC) + "%0A";
}

int Slot0Shade(const tag_DrawContext& ctx) { return Shade(Gray(ctx.clrApplied[0])); }

// Height of one strip of a curved shape without HP-GL/2: one device dot.
double StripMM(const tag_DrawContext& ctx)
{
    const double dpi = ctx.dDpi > 0.0 ? ctx.dDpi : c_dDefaultDpi;
    return 25.4 / dpi;
}

// Spans of a polygon on the horizontal line y (even-odd).
std::vector<double> PolygonCrossings(const TPoint* p, int n, double y)
{
    std::vector<double> xs;
    for (int i = 0; i < n; ++i) {
        const TPoint& a = p[i];
        const TPoint& b = p[(i + 1) % n];
        if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y)) xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

BCRESULT PclBegin(tag_DrawContext& ctx)
{
    ctx.pcl.dX = 0.0;
    ctx.pcl.dY = 0.0;
    ctx.pcl.bPlaced = false;
    return BeginPage(ctx);
}

BCRESULT PclRect(tag_DrawContext& ctx, double x1, double y1, double x2, double y2)
{
    const int shade = Slot0Shade(ctx);
    if (!WithHpgl(ctx)) {
        FillRect(ctx, x1, y1, x2, y2, shade);
        return BCE_OK;
    }
    const int64_t l = Plu(std::min(x1, x2)), r = Plu(std::max(x1, x2));
    const int64_t t = Plu(std::min(y1, y2)), b = Plu(std::max(y1, y2));
    if (r <= l || b <= t) return BCE_OK;
    GlShape(ctx, l, t, "RR" + std::to_string(r - l) + "," + std::to_string(t - b) + ";", shade);
    return BCE_OK;
}

BCRESULT PclRing(tag_DrawContext& ctx, double cx, double cy, double rInner, double rOuter)
{
    const int shade = Slot0Shade(ctx);
    if (WithHpgl(ctx)) {
        std::string c = "PM0;CI" + std::to_string(Plu(rOuter)) + ";";
        if (rInner > 0.0) c += "PM1;CI" + std::to_string(Plu(rInner)) + ";";
        c += "PM2;FP0;";
        GlShape(ctx, Plu(cx), Plu(cy), c, shade);
        return BCE_OK;
    }
    const double step = StripMM(ctx);
    for (double y = cy - rOuter; y < cy + rOuter; y += step) {
        const double mid = std::min(y + step / 2.0, cy + rOuter) - cy;
        const double ho = std::sqrt(std::max(0.0, rOuter * rOuter - mid * mid));
        const double yb = std::min(y + step, cy + rOuter);
        if (std::fabs(mid) < rInner) {
            const double hi = std::sqrt(rInner * rInner - mid * mid);
            FillRect(ctx, cx - ho, y, cx - hi, yb, shade);
            FillRect(ctx, cx + hi, y, cx + ho, yb, shade);
        } else {
            FillRect(ctx, cx - ho, y, cx + ho, yb, shade);
        }
    }
    return BCE_OK;
}

BCRESULT PclHexagon(tag_DrawContext& ctx, const TPoint* points)
{
    const int shade = Slot0Shade(ctx);
    if (WithHpgl(ctx)) {
        std::string c = "PM0;PD";
        const int64_t x0 = Plu(points[0].x), y0 = Plu(points[0].y);
        int64_t px = x0, py = y0;
        for (int i = 1; i < 6; ++i) {
            const int64_t x = Plu(points[i].x), y = Plu(points[i].y);
            c += std::to_string(x - px) + "," + std::to_string(py - y) + (i < 5 ? "," : ";");
            px = x;
            py = y;
        }
        c += "PM2;FP0;";
        GlShape(ctx, x0, y0, c, shade);
        return BCE_OK;
    }
    double top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < 6; ++i) {
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    const double step = StripMM(ctx);
    for (double y = top; y < bottom; y += step) {
        const double yb = std::min(y + step, bottom);
        const std::vector<double> xs = PolygonCrossings(points, 6, (y + yb) / 2.0);
        for (size_t i = 0; i + 1 < xs.size(); i += 2) FillRect(ctx, xs[i], y, xs[i + 1], yb, shade);
    }
    return BCE_OK;
}

BCRESULT PclText(tag_DrawContext& ctx, double x, double y, const uint8_t* text, size_t length)
{
    // Bytes below 0x20 and DEL would be commands to the printer (ESC, CR,
    // FF, SO...): they are dropped, the rest goes out as transparent data.
    std::string bytes;
    for (size_t i = 0; i < length; ++i)
        if (text[i] >= 0x20 && text[i] != 0x7F) bytes += static_cast<char>(text[i]);
    if (bytes.empty()) return BCE_OK;
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    const double em = ctx.dFontMM;
    const TextPlacement t =
        PlaceText(x, y, TextWidthEm(b, bytes.size()) * em, em, ctx.nHAlign, ctx.nVAlign, ctx.nFontRotation);
    if (ctx.nBkMode == 0) FillRect(ctx, t.boxLeft, t.boxTop, t.boxRight, t.boxBottom, Shade(Gray(ctx.clrApplied[1])));

    std::string& s = ctx.page.sBody;
    const std::string e(1, ESC);
    s += e + "&f0S";  // the text moves the cursor: keep it
    const double savedX = ctx.pcl.dX, savedY = ctx.pcl.dY;
    const bool savedPlaced = ctx.pcl.bPlaced;
    MoveTo(ctx, t.originX, t.originY);
    // Windows Latin 1 (19U), proportional, Arial-metric sans serif (16602).
    s += e + ")19U" + e + ")s1p" + CentiText(ToDeviceUnits(em * 72.0 / 25.4 * 100.0), false) + "v" +
         (ctx.font.italic ? "1" : "0") + "s" + (ctx.font.bold ? "3" : "0") + "b16602T";
    const int shade = Shade(Gray(ctx.clrApplied[0]));
    if (shade < 0)
        s += e + "*v1T";
    else if (shade > 0)
        s += e + "*c" + std::to_string(shade) + "G" + e + "*v2T";
    if (ctx.nFontRotation) s += e + "&a" + std::to_string(ctx.nFontRotation * 90) + "P";
    s += '\x0e';  // shift out: the secondary font
    s += e + "&p" + std::to_string(bytes.size()) + "X" + bytes;
    s += '\x0f';  // shift in: the job's own font again
    if (ctx.nFontRotation) s += e + "&a0P";
    if (shade != 0) s += e + "*v0T";
    s += e + "&f1S";
    ctx.pcl.dX = savedX;
    ctx.pcl.dY = savedY;
    ctx.pcl.bPlaced = savedPlaced;
    return BCE_OK;
}

BCRESULT PclEnd(tag_DrawContext& ctx)
{
    static const char c_szPush[] = "\x1b&f0S", c_szPop[] = "\x1b&f1S";
    const OutputPiece pieces[] = {{c_szPush, sizeof c_szPush - 1},
                                  {ctx.page.sBody.data(), ctx.page.sBody.size()},
                                  {c_szPop, sizeof c_szPop - 1}};
    return Deliver(ctx, pieces, 3);
}

}  // namespace

const KindOps c_pclOps = {DRAWFMT_PCL, FMTPROP_VECTOR | FMTPROP_OVERLAY, ResetPage, PclBegin, PclEnd, PclRect, nullptr,
                          PclRing, PclHexagon, PclText, nullptr, nullptr};

}  // namespace drawlib
