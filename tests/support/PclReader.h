// A small PCL 5 reader of the tests' own: cursor moves, rectangle fills,
// HP-GL/2 rectangles, the cursor stack and transparent text, read into
// fills that paint into a grey image for the decoder.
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

// One painted rectangle, in the order the stream draws them; Paint relies on that order where
// fills overlap.
struct Fill {
    double x, y, w, h;  // mm, from where the output started; y down
    int pattern;        // PCL fill pattern: 0 black, 1 white, 2 shade
    int shade;
};

// What ReadPcl collects. A fault does not stop the reading as a rule, so a test should look at
// faults before it relies on the other fields.
struct Reading {
    std::vector<Fill> fills;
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
    // The cursor and rectangle size persist between commands, so a fill may reuse a width or
    // height set much earlier.
    double x = 0, y = 0, rw = 0, rh = 0;  // decipoints
    int shade = 0;
    std::vector<std::pair<double, double>> stack;
    size_t i = 0;
    // Captures i by reference, so the message gives the position reached when the fault is found,
    // not where the command began.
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
        // Parameterized commands have a group character from '!' to '/' after ESC. Anything else
        // is reported, and reading goes on behind it.
        if (group < 0x21 || group > 0x2F) {
            fault(std::string("two-character command ") + group);
            continue;
        }
        char param = 0;
        // The parameter character is optional: ESC*c0P has 'c', while ESC%0A goes straight to its
        // value and becomes "%A" below.
        if (i < s.size() && s[i] >= 0x60 && s[i] <= 0x7E) param = s[i++];
        // One escape sequence may join several commands that share the prefix. ESC*c720h72v0P sets
        // the width to 720 and the height to 72, then fills with pattern 0: a black box of 25.4 by
        // 2.54 mm.
        for (;;) {
            size_t j = i;
            if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
            while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == '.')) ++j;
            const std::string value = s.substr(i, j - i);
            // The value ran to the end of the stream with no terminator; moving i there ends the
            // outer loop too.
            if (j >= s.size()) {
                fault("unterminated command");
                i = j;
                break;
            }
            const char term = s[j];
            i = j + 1;
            // A lower-case terminator means the same command as its capital but keeps the sequence
            // open, so names are compared in capitals and term itself decides at the loop's end.
            const char T = static_cast<char>(term >= 'a' && term <= 'z' ? term - 32 : term);
            const double v = value.empty() ? 0.0 : std::strtod(value.c_str(), nullptr);
            // An explicit sign, even '+', makes a cursor move relative: +0 stays put, while 0 goes
            // to the origin.
            const bool rel = !value.empty() && (value[0] == '+' || value[0] == '-');
            const std::string cmd = std::string(1, group) + (param ? std::string(1, param) : "") + T;
            if (cmd == "&aH" || cmd == "&aV") {
                double& axis = T == 'H' ? x : y;
                axis = rel ? axis + v : v;
                (rel ? r.relativeMoves : r.absoluteMoves) = true;
            } else if (cmd == "*cH") {
                rw = v;
            } else if (cmd == "*cV") {
                rh = v;
            } else if (cmd == "*cG") {
                shade = static_cast<int>(v);
            } else if (cmd == "*cP") {
                // The fill starts at the cursor and leaves it where it is; the size and shade are
                // those set last.
                r.fills.push_back({x / c_dDpPerMM, y / c_dDpPerMM, rw / c_dDpPerMM, rh / c_dDpPerMM,
                                   static_cast<int>(v), shade});
            } else if (cmd == "&fS") {
                // Value 0 pushes the cursor; other values pop it. A pop from an empty stack leaves
                // the cursor alone and records a fault.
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
                // The value is a byte count. The bytes after the terminator are text, even when
                // they look like ESC or a command, so i must jump over them.
                const size_t n = static_cast<size_t>(v);
                if (i + n > s.size()) fault("transparent data past the end");
                r.text += s.substr(i, n);
                r.textAt.emplace_back(x / c_dDpPerMM, y / c_dDpPerMM);
                i += n;
            } else if (cmd == "%B") {
                // HP-GL/2 up to the next ESC; the pen starts at the cursor.
                r.glOrigins.emplace_back(x / c_dDpPerMM, y / c_dDpPerMM);
                // HP-GL/2 has y growing upwards, so the sign is turned: a cursor at y = 720
                // decipoints starts the pen at -1016 plotter units.
                double px = x / c_dDpPerMM * c_dPluPerMM, py = -y / c_dDpPerMM * c_dPluPerMM;
                bool relative = false, penDown = false;
                int fill = 0, glShade = 0;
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
                    // The arguments follow the two-letter name. In RR400,-80 strtod stops at the
                    // comma and the + 1 steps over it, giving 400 and -80; that step also keeps
                    // the loop moving where no number can be read.
                    for (size_t a = 2; a < one.size();) {
                        char* end = nullptr;
                        args.push_back(std::strtod(one.c_str() + a, &end));
                        a = static_cast<size_t>(end - one.c_str()) + 1;
                    }
                    if (name == "PR") relative = true;
                    if (name == "PA") relative = false;
                    if (name == "PD") penDown = true;
                    if (name == "PU") penDown = false;
                    // Pen 0 is white, recorded as pattern 1; another pen number goes back to solid
                    // black and drops a shade set by FT.
                    if (name == "SP") fill = args.empty() || args[0] != 0 ? 0 : 1;
                    if (name == "FT" && args.size() == 2 && args[0] == 10) {
                        fill = 2;
                        glShade = static_cast<int>(args[1]);
                    }
                    if (name == "RR" && args.size() == 2) {
                        if (!relative) fault("RR outside relative plotting");
                        const double x0 = px, x1 = px + args[0], y0 = py, y1 = py + args[1];
                        // The upper edge is the larger y here and turns into the smaller one on
                        // the page. From y = -1016 with height -508 the box starts at 25.4 mm and
                        // is 12.7 mm high. The pen itself does not move.
                        r.fills.push_back({std::min(x0, x1) / c_dPluPerMM, -std::max(y0, y1) / c_dPluPerMM,
                                           std::fabs(args[0]) / c_dPluPerMM, std::fabs(args[1]) / c_dPluPerMM, fill,
                                           fill == 2 ? glShade : 0});
                    }
                    k = semi + 1;
                }
                i = e;
                // The next block is read with these values at their defaults, so a block that
                // leaves a setting changed would be read differently from what it means.
                if (relative || penDown || fill != 0) fault("HP-GL/2 state not put back");
                // The ESC is left unread, and the outer loop takes ESC%0A as a command of its own.
                // A block that runs to the end of the stream fails this comparison too.
                if (s.compare(i, 4, "\x1b%0A") != 0) fault("HP-GL/2 not left with ESC%0A");
            } else if (cmd == "%A") {
                if (v != 0) fault("HP-GL/2 left without restoring the cursor");
            } else if (cmd == "(U" || cmd == ")U" || cmd == "(sT" || cmd == ")sT" || cmd == ")sP" ||
                       cmd == ")sV" || cmd == ")sS" || cmd == ")sB" || cmd == "*vT" || cmd == "&aP") {
                // font, pattern and direction selection
            } else {
                fault("unknown command " + cmd);
            }
            // A capital ends the sequence; after a small letter the loop reads another value under
            // the same prefix.
            if (term >= 'A' && term <= 'Z') break;
            if (term == '@' || term == '[' || term == '\\' || term == ']' || term == '^') break;
        }
    }
    if (r.depth != 0) r.faults.push_back("cursor stack not balanced");
    r.endX = x / c_dDpPerMM;
    r.endY = y / c_dDpPerMM;
    return r;
}

// Paints the black fills into a grey image, pxPerMM, with a margin.
// The reader's faults, one per line, for a failure message.
inline std::string Join(const std::vector<std::string>& v)
{
    std::string s;
    for (const auto& x : v) s += x + "\n";
    return s;
}

// Fills are painted in stream order, so a later white one erases black under it. Both edges are
// rounded from their own positions, which lets touching fills share an edge without a gap. Parts
// outside the image are cut off.
inline GreyImage Paint(const std::vector<Fill>& fills, double pxPerMM, double originX, double originY, int w, int h)
{
    GreyImage g;
    g.width = w;
    g.height = h;
    g.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 255);
    for (const Fill& f : fills) {
        // Shade is a percentage of black: 30 gives 255 - 76 = 179.
        const uint8_t ink = f.pattern == 0 ? 0 : f.pattern == 1 ? 255 : static_cast<uint8_t>(255 - f.shade * 255 / 100);
        const int x0 = static_cast<int>(std::lround((f.x - originX) * pxPerMM));
        const int x1 = static_cast<int>(std::lround((f.x + f.w - originX) * pxPerMM));
        const int y0 = static_cast<int>(std::lround((f.y - originY) * pxPerMM));
        const int y1 = static_cast<int>(std::lround((f.y + f.h - originY) * pxPerMM));
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) g.pixels[static_cast<size_t>(y * w + x)] = ink;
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
    // A symbol 40 mm wide becomes (40 + 2 * 5) * 12 = 600 pixels wide, and the margin serves as
    // its quiet zone.
    const double px = 12.0, margin = 5.0;
    const GreyImage img =
        Paint(rd.fills, px, b.x0 - margin, b.y0 - margin, static_cast<int>((b.x1 - b.x0 + 2 * margin) * px),
              static_cast<int>((b.y1 - b.y0 + 2 * margin) * px));
    const Decoded d = Decode(img, formats);
    return d.valid ? d.text : "<none>";
}

}  // namespace zvtest
