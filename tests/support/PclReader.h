// A small PCL 5 reader of the tests' own: cursor moves, rectangle fills,
// HP-GL/2 rectangles and polygons (straight outlines and circles, filled
// even-odd), the cursor stack and transparent text, read into fills and
// polygons that paint into a grey image for the decoder.
//
// Corners are kept in the units the stream gives them: the cursor in
// hundredths of a decipoint, the pen as the cursor where HP-GL/2 began plus
// the plotter units moved since. Each corner is turned into millimetres
// once, so corners that the stream puts on one point are one number, and a
// painter rounds them to the same pixel.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/SymbolHarness.h"

namespace zvtest {

// PCL decipoints per millimetre: 720 to the inch.
inline constexpr double c_dDpPerMM = 720.0 / 25.4;
// HP-GL/2 plotter units per millimetre: 1016 to the inch, which is exactly 40.
inline constexpr double c_dPluPerMM = 1016.0 / 25.4;

struct Fill {
    double x, y, w, h;  // mm, from where the output started; y down
    int pattern;        // PCL fill pattern: 0 black, 1 white, 2 shade
    int shade;
    double right, bottom;  // x + w and y + h, each from its own corner
};

// One closed outline of an HP-GL/2 polygon, mm, y down: a polygon through
// its points, or a circle when r > 0.
struct Outline {
    std::vector<std::pair<double, double>> points;
    double cx = 0, cy = 0, r = 0;
};

// An HP-GL/2 polygon filled by the even-odd rule, painted after the first
// fillsBefore fills.
struct Polygon {
    std::vector<Outline> outlines;
    int pattern;
    int shade;
    size_t fillsBefore;
};

struct Reading {
    std::vector<Fill> fills;
    std::vector<Polygon> polygons;
    std::vector<std::string> gl;  // HP-GL/2 commands, each with its parameters
    std::string text;             // transparent print data
    std::vector<std::pair<double, double>> textAt;  // cursor (mm) of each piece
    std::vector<std::string> faults;
    int maxDepth = 0;
    int depth = 0;
    double endX = 0, endY = 0;
    bool absoluteMoves = false, relativeMoves = false;
    std::vector<std::pair<double, double>> glOrigins;  // pen start (mm) of each HP-GL/2 block
};

// Reads a PCL stream that starts with the cursor at (0, 0). Every byte must
// belong to a command, to HP-GL/2, to transparent data, or be SO/SI.
inline Reading ReadPcl(const std::string& s)
{
    Reading r;
    int64_t x = 0, y = 0, rw = 0, rh = 0;  // hundredths of a decipoint
    const auto mm = [](int64_t centi) { return static_cast<double>(centi) / 100.0 / c_dDpPerMM; };
    int shade = 0;
    std::vector<std::pair<int64_t, int64_t>> stack;
    size_t i = 0;
    auto fault = [&](const std::string& f) { r.faults.push_back(f + " at " + std::to_string(i)); };
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == 0x0E || c == 0x0F) {
            ++i;
            continue;
        }
        if (c != 0x1B) {
            fault("stray byte " + std::to_string(c));
            ++i;
            continue;
        }
        ++i;
        if (i >= s.size()) {
            fault("ESC at the end");
            break;
        }
        const char group = s[i++];
        if (group < 0x21 || group > 0x2F) {
            fault(std::string("two-character command ") + group);
            continue;
        }
        char param = 0;
        if (i < s.size() && s[i] >= 0x60 && s[i] <= 0x7E) param = s[i++];
        for (;;) {
            size_t j = i;
            if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
            while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == '.')) ++j;
            const std::string value = s.substr(i, j - i);
            if (j >= s.size()) {
                fault("unterminated command");
                i = j;
                break;
            }
            const char term = s[j];
            i = j + 1;
            const char T = static_cast<char>(term >= 'a' && term <= 'z' ? term - 32 : term);
            const double v = value.empty() ? 0.0 : std::strtod(value.c_str(), nullptr);
            const int64_t centi = std::llround(v * 100.0);
            const bool rel = !value.empty() && (value[0] == '+' || value[0] == '-');
            const std::string cmd = std::string(1, group) + (param ? std::string(1, param) : "") + T;
            if (cmd == "&aH" || cmd == "&aV") {
                int64_t& axis = T == 'H' ? x : y;
                axis = rel ? axis + centi : centi;
                (rel ? r.relativeMoves : r.absoluteMoves) = true;
            } else if (cmd == "*cH") {
                rw = centi;
            } else if (cmd == "*cV") {
                rh = centi;
            } else if (cmd == "*cG") {
                shade = static_cast<int>(v);
            } else if (cmd == "*cP") {
                r.fills.push_back({mm(x), mm(y), mm(x + rw) - mm(x), mm(y + rh) - mm(y), static_cast<int>(v), shade,
                                   mm(x + rw), mm(y + rh)});
            } else if (cmd == "&fS") {
                if (v == 0) {
                    stack.emplace_back(x, y);
                    r.maxDepth = std::max(r.maxDepth, ++r.depth);
                } else if (stack.empty()) {
                    fault("pop without push");
                } else {
                    x = stack.back().first;
                    y = stack.back().second;
                    stack.pop_back();
                    --r.depth;
                }
            } else if (cmd == "&pX") {
                const size_t n = static_cast<size_t>(v);
                if (i + n > s.size()) fault("transparent data past the end");
                r.text += s.substr(i, n);
                r.textAt.emplace_back(mm(x), mm(y));
                i += n;
            } else if (cmd == "%B") {
                // HP-GL/2 up to the next ESC; the pen starts at the cursor.
                r.glOrigins.emplace_back(mm(x), mm(y));
                // The pen: the origin in plotter units (y down the page) and
                // the plotter units moved from it (y up the page).
                const double ox = static_cast<double>(x) / 72000.0 * 1016.0;
                const double oy = static_cast<double>(y) / 72000.0 * 1016.0;
                double dx = 0, dy = 0;
                const auto penX = [&](double step) { return (ox + (dx + step)) / c_dPluPerMM; };
                const auto penY = [&](double step) { return (oy - (dy + step)) / c_dPluPerMM; };
                bool relative = false, penDown = false, polygonMode = false;
                int fill = 0, glShade = 0;
                std::vector<Outline> outlines;
                const auto startOutline = [&] {
                    outlines.emplace_back();
                    outlines.back().points.emplace_back(penX(0), penY(0));
                };
                size_t e = s.find('\x1b', i);
                if (e == std::string::npos) e = s.size();
                const std::string gl = s.substr(i, e - i);
                size_t k = 0;
                while (k < gl.size()) {
                    const size_t semi = gl.find(';', k);
                    if (semi == std::string::npos) {
                        fault("HP-GL/2 command without ';'");
                        break;
                    }
                    const std::string one = gl.substr(k, semi - k);
                    for (char ch : one)
                        if (static_cast<unsigned char>(ch) < 0x20) fault("control byte in HP-GL/2");
                    r.gl.push_back(one);
                    const std::string name = one.substr(0, 2);
                    std::vector<double> args;
                    for (size_t a = 2; a < one.size();) {
                        char* end = nullptr;
                        args.push_back(std::strtod(one.c_str() + a, &end));
                        a = static_cast<size_t>(end - one.c_str()) + 1;
                    }
                    if (name == "PR") relative = true;
                    if (name == "PA") relative = false;
                    if (name == "PD" || name == "PU") {
                        penDown = name == "PD";
                        if (!args.empty() && !relative) fault("absolute HP-GL/2 coordinates: the origin is unknown");
                        if (args.size() % 2) fault("odd number of coordinates");
                        if (penDown && !args.empty() && !polygonMode) fault("a line drawn outside a polygon");
                        for (size_t a = 0; a + 1 < args.size(); a += 2) {
                            if (polygonMode && penDown && outlines.back().r > 0) startOutline();
                            dx += args[a];
                            dy += args[a + 1];
                            if (polygonMode && penDown) outlines.back().points.emplace_back(penX(0), penY(0));
                            if (polygonMode && !penDown) startOutline();
                        }
                    }
                    if (name == "PM") {
                        const int m = args.empty() ? 0 : static_cast<int>(args[0]);
                        if (m == 0) {
                            if (polygonMode) fault("PM0 inside a polygon");
                            polygonMode = true;
                            outlines.clear();
                            startOutline();
                        } else if (!polygonMode) {
                            fault("PM" + std::to_string(m) + " outside a polygon");
                        } else if (m == 1) {
                            startOutline();
                        } else {
                            polygonMode = false;
                        }
                    }
                    if (name == "CI" && args.size() == 1) {
                        if (!polygonMode) fault("a circle outside a polygon");
                        Outline o;
                        o.cx = penX(0);
                        o.cy = penY(0);
                        o.r = std::fabs(args[0]) / c_dPluPerMM;
                        outlines.push_back(o);
                    }
                    if (name == "FP") {
                        if (!args.empty() && args[0] != 0) fault("fill rule other than even-odd");
                        if (polygonMode) fault("FP inside a polygon");
                        r.polygons.push_back({outlines, fill, fill == 2 ? glShade : 0, r.fills.size()});
                    }
                    if (name == "SP") fill = args.empty() || args[0] != 0 ? 0 : 1;
                    if (name == "FT" && args.size() == 2 && args[0] == 10) {
                        fill = 2;
                        glShade = static_cast<int>(args[1]);
                    }
                    if (name == "RR" && args.size() == 2) {
                        if (!relative) fault("RR outside relative plotting");
                        const double x0 = penX(0), x1 = penX(args[0]), y0 = penY(0), y1 = penY(args[1]);
                        const double left = std::min(x0, x1), top = std::min(y0, y1);
                        const double right = std::max(x0, x1), bottom = std::max(y0, y1);
                        r.fills.push_back(
                            {left, top, right - left, bottom - top, fill, fill == 2 ? glShade : 0, right, bottom});
                    }
                    k = semi + 1;
                }
                i = e;
                if (relative || penDown || fill != 0 || polygonMode) fault("HP-GL/2 state not put back");
                if (s.compare(i, 4, "\x1b%0A") != 0) fault("HP-GL/2 not left with ESC%0A");
            } else if (cmd == "%A") {
                if (v != 0) fault("HP-GL/2 left without restoring the cursor");
            } else if (cmd == "(U" || cmd == ")U" || cmd == "(sT" || cmd == ")sT" || cmd == ")sP" ||
                       cmd == ")sV" || cmd == ")sS" || cmd == ")sB" || cmd == "*vT" || cmd == "&aP") {
                // font, pattern and direction selection
            } else {
                fault("unknown command " + cmd);
            }
            if (term >= 'A' && term <= 'Z') break;
            if (term == '@' || term == '[' || term == '\\' || term == ']' || term == '^') break;
        }
    }
    if (r.depth != 0) r.faults.push_back("cursor stack not balanced");
    r.endX = mm(x);
    r.endY = mm(y);
    return r;
}

// The reader's faults, one per line, for a failure message.
inline std::string Join(const std::vector<std::string>& v)
{
    std::string s;
    for (const auto& x : v) s += x + "\n";
    return s;
}

inline uint8_t Ink(int pattern, int shade)
{
    return pattern == 0 ? 0 : pattern == 1 ? 255 : static_cast<uint8_t>(255 - shade * 255 / 100);
}

inline void PaintFill(GreyImage& g, const Fill& f, double pxPerMM, double originX, double originY)
{
    const int x0 = static_cast<int>(std::lround((f.x - originX) * pxPerMM));
    const int x1 = static_cast<int>(std::lround((f.right - originX) * pxPerMM));
    const int y0 = static_cast<int>(std::lround((f.y - originY) * pxPerMM));
    const int y1 = static_cast<int>(std::lround((f.bottom - originY) * pxPerMM));
    const uint8_t ink = Ink(f.pattern, f.shade);
    for (int y = std::max(0, y0); y < std::min(g.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(g.width, x1); ++x)
            g.pixels[static_cast<size_t>(y * g.width + x)] = ink;
}

// The pixels whose centres lie inside the polygon (even-odd).
inline void PaintPolygon(GreyImage& g, const Polygon& p, double pxPerMM, double originX, double originY)
{
    const uint8_t ink = Ink(p.pattern, p.shade);
    for (int y = 0; y < g.height; ++y) {
        const double yc = originY + (y + 0.5) / pxPerMM;
        std::vector<double> xs;
        for (const Outline& o : p.outlines) {
            if (o.r > 0) {
                const double d = yc - o.cy;
                if (std::fabs(d) >= o.r) continue;
                const double half = std::sqrt(o.r * o.r - d * d);
                xs.push_back(o.cx - half);
                xs.push_back(o.cx + half);
                continue;
            }
            const size_t n = o.points.size();
            for (size_t i = 0; n >= 3 && i < n; ++i) {
                const auto& a = o.points[i];
                const auto& b = o.points[(i + 1) % n];
                if ((a.second <= yc && b.second > yc) || (b.second <= yc && a.second > yc))
                    xs.push_back(a.first + (yc - a.second) * (b.first - a.first) / (b.second - a.second));
            }
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            const int x0 = std::max(0, static_cast<int>(std::ceil((xs[i] - originX) * pxPerMM - 0.5)));
            const int x1 = std::min(g.width, static_cast<int>(std::ceil((xs[i + 1] - originX) * pxPerMM - 0.5)));
            for (int x = x0; x < x1; ++x) g.pixels[static_cast<size_t>(y * g.width + x)] = ink;
        }
    }
}

inline GreyImage Blank(int w, int h)
{
    GreyImage g;
    g.width = w;
    g.height = h;
    g.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 255);
    return g;
}

// Paints the fills into a grey image, pxPerMM, the image's corner at
// (originX, originY) mm.
inline GreyImage Paint(const std::vector<Fill>& fills, double pxPerMM, double originX, double originY, int w, int h)
{
    GreyImage g = Blank(w, h);
    for (const Fill& f : fills) PaintFill(g, f, pxPerMM, originX, originY);
    return g;
}

// Paints the fills and the polygons of a reading in the order of the stream.
inline GreyImage Paint(const Reading& rd, double pxPerMM, double originX, double originY, int w, int h)
{
    GreyImage g = Blank(w, h);
    size_t next = 0;
    for (size_t f = 0; f <= rd.fills.size(); ++f) {
        for (; next < rd.polygons.size() && rd.polygons[next].fillsBefore == f; ++next)
            PaintPolygon(g, rd.polygons[next], pxPerMM, originX, originY);
        if (f < rd.fills.size()) PaintFill(g, rd.fills[f], pxPerMM, originX, originY);
    }
    return g;
}

// The box the fills cover, in mm.
struct FillBox {
    // Starts inside out, so the first fill sets all four sides; with no fills it stays that way.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
};

inline FillBox BoxOf(const std::vector<Fill>& fills)
{
    FillBox b;
    for (const Fill& f : fills) {
        b.x0 = std::min(b.x0, f.x);
        b.y0 = std::min(b.y0, f.y);
        b.x1 = std::max(b.x1, f.x + f.w);
        b.y1 = std::max(b.y1, f.y + f.h);
    }
    return b;
}

// Decodes the barcode that the PCL bytes draw: its fills painted at 12
// pixels per millimetre with a margin of 5 mm around them. "<none>" when
// nothing reads.
inline std::string DecodePcl(const std::string& pcl, const std::string& formats)
{
    const Reading rd = ReadPcl(pcl);
    if (rd.fills.empty()) return "<no fills>";
    const FillBox b = BoxOf(rd.fills);
    const double px = 12.0, margin = 5.0;
    const GreyImage img = Paint(rd, px, b.x0 - margin, b.y0 - margin, static_cast<int>((b.x1 - b.x0 + 2 * margin) * px),
                                static_cast<int>((b.y1 - b.y0 + 2 * margin) * px));
    const Decoded d = Decode(img, formats);
    return d.valid ? d.text : "<none>";
}

}  // namespace zvtest
