// PCL 5 output, read back by a small PCL reader of the test's own: cursor
// moves, rectangle fills, HP-GL/2 shapes, the cursor stack and transparent
// text; then rasterised and decoded.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DrawTestUtil.h"
#include "core/barcstruct.h"
#include "support/SymbolHarness.h"

namespace {

using namespace drawtest;

constexpr double c_dDpPerMM = 720.0 / 25.4;
constexpr double c_dPluPerMM = 1016.0 / 25.4;

struct Fill {
    double x, y, w, h;  // mm, from where the output started; y down
    int pattern;        // PCL fill pattern: 0 black, 1 white, 2 shade
    int shade;
};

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
Reading ReadPcl(const std::string& s)
{
    Reading r;
    double x = 0, y = 0, rw = 0, rh = 0;  // decipoints
    int shade = 0;
    std::vector<std::pair<double, double>> stack;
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
                r.fills.push_back({x / c_dDpPerMM, y / c_dDpPerMM, rw / c_dDpPerMM, rh / c_dDpPerMM,
                                   static_cast<int>(v), shade});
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
                r.textAt.emplace_back(x / c_dDpPerMM, y / c_dDpPerMM);
                i += n;
            } else if (cmd == "%B") {
                // HP-GL/2 up to the next ESC; the pen starts at the cursor.
                r.glOrigins.emplace_back(x / c_dDpPerMM, y / c_dDpPerMM);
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
                    for (size_t a = 2; a < one.size();) {
                        char* end = nullptr;
                        args.push_back(std::strtod(one.c_str() + a, &end));
                        a = static_cast<size_t>(end - one.c_str()) + 1;
                    }
                    if (name == "PR") relative = true;
                    if (name == "PA") relative = false;
                    if (name == "PD") penDown = true;
                    if (name == "PU") penDown = false;
                    if (name == "SP") fill = args.empty() || args[0] != 0 ? 0 : 1;
                    if (name == "FT" && args.size() == 2 && args[0] == 10) {
                        fill = 2;
                        glShade = static_cast<int>(args[1]);
                    }
                    if (name == "RR" && args.size() == 2) {
                        if (!relative) fault("RR outside relative plotting");
                        const double x0 = px, x1 = px + args[0], y0 = py, y1 = py + args[1];
                        r.fills.push_back({std::min(x0, x1) / c_dPluPerMM, -std::max(y0, y1) / c_dPluPerMM,
                                           std::fabs(args[0]) / c_dPluPerMM, std::fabs(args[1]) / c_dPluPerMM, fill,
                                           fill == 2 ? glShade : 0});
                    }
                    k = semi + 1;
                }
                i = e;
                if (relative || penDown || fill != 0) fault("HP-GL/2 state not put back");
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
    r.endX = x / c_dDpPerMM;
    r.endY = y / c_dDpPerMM;
    return r;
}

std::string Join(const std::vector<std::string>& v)
{
    std::string s;
    for (const auto& x : v) s += x + "\n";
    return s;
}

// Paints the black fills into a grey image, pxPerMM, with a margin.
zvtest::GreyImage Paint(const std::vector<Fill>& fills, double pxPerMM, double originX, double originY, int w, int h)
{
    zvtest::GreyImage g;
    g.width = w;
    g.height = h;
    g.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 255);
    for (const Fill& f : fills) {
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

struct Record {
    tag_BarCode* bc = nullptr;
    explicit Record(const char* data)
    {
        EXPECT_EQ(BCAlloc(&bc), BCE_OK);
        EXPECT_EQ(BCSetBCType(bc, BCT_CODE128), BCE_OK);
        EXPECT_EQ(BCSetTextA(bc, data, static_cast<int>(strlen(data))), BCE_OK);
        EXPECT_EQ(BCCreate(bc), BCE_OK);
    }
    ~Record() { BCFree(bc); }
};

TEST(Pcl, BarcodeInEveryModeAndPositioningDecodes)
{
    const char* data = "ZV-PCL-5";
    // 10 mm from the left, 5 mm from the top, 60 x 20 mm.
    const tagRECT rect{10000, 5000, 70000, 25000};
    for (int mode : {0, 1}) {
        for (int relative : {0, 1}) {
            Record r(data);
            BCSetPCLMode(r.bc, mode);
            char one[1];
            long size = 1;
            ASSERT_EQ(BCPCLToMemoryExt(r.bc, one, &size, &rect, relative), BCE_OUT_OF_MEMORY);
            std::string pcl(static_cast<size_t>(size), '\0');
            long second = size;
            ASSERT_EQ(BCPCLToMemoryExt(r.bc, pcl.data(), &second, &rect, relative), BCE_OK);
            ASSERT_EQ(second, size);
            const std::string what = "mode " + std::to_string(mode) + " relative " + std::to_string(relative);
            EXPECT_EQ(pcl.find('\0'), std::string::npos) << what;
            const Reading rd = ReadPcl(pcl);
            EXPECT_TRUE(rd.faults.empty()) << what << "\n" << Join(rd.faults);
            // One saved cursor for the symbol, one more for each text piece.
            EXPECT_EQ(rd.maxDepth, 2) << what;
            EXPECT_EQ(rd.endX, 0.0) << what << ": the cursor must end where it began";
            EXPECT_EQ(rd.endY, 0.0) << what;
            EXPECT_EQ(rd.relativeMoves, relative == 1) << what;
            EXPECT_EQ(rd.absoluteMoves, relative == 0) << what;
            ASSERT_FALSE(rd.fills.empty()) << what;
            EXPECT_EQ(!rd.gl.empty(), mode == 1) << what;
            // Where the bars are: from the rectangle's corner, or from the cursor.
            double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
            for (const Fill& f : rd.fills) {
                minX = std::min(minX, f.x);
                minY = std::min(minY, f.y);
                maxX = std::max(maxX, f.x + f.w);
                maxY = std::max(maxY, f.y + f.h);
            }
            const double ox = relative ? 0.0 : 10.0, oy = relative ? 0.0 : 5.0;
            EXPECT_GE(minX, ox - 0.01) << what;
            EXPECT_GE(minY, oy - 0.01) << what;
            EXPECT_LE(maxX, ox + 60.01) << what;
            EXPECT_LE(maxY, oy + 20.01) << what;
            const zvtest::GreyImage img = Paint(rd.fills, 12.0, ox - 5.0, oy - 5.0, 70 * 12, 30 * 12);
            const zvtest::Decoded d = zvtest::Decode(img, "Code128", false, true);
            EXPECT_EQ(d.valid ? d.text : "<none>", data) << what;
        }
    }
}

TEST(Pcl, SmallBufferAndFiles)
{
    Record r("ZV-1");
    const tagRECT rect{0, 0, 40000, 15000};
    char small[16];
    EXPECT_EQ(BCPCLToMemory(r.bc, small, sizeof small, &rect), BCE_OUT_OF_MEMORY);
    TempDir dir;
    const std::string f = dir.File("out.pcl");
    ASSERT_EQ(BCPCLToFileA(r.bc, f.c_str(), &rect), BCE_OK);
    const std::string pcl = ReadFile(f);
    const Reading rd = ReadPcl(pcl);
    EXPECT_TRUE(rd.faults.empty()) << Join(rd.faults);
    EXPECT_TRUE(rd.absoluteMoves);
    ASSERT_EQ(BCPCLToFileExtW(r.bc, std::wstring(f.begin(), f.end()).c_str(), &rect, 1), BCE_OK);
    EXPECT_TRUE(ReadPcl(ReadFile(f)).relativeMoves);
}

// A PCL context of the drawing layer around a scene.
std::string Pcl(const std::function<void(tag_DrawContext*)>& scene, int mode, int relative,
                TRectangle bound = {0, 0, 50, 30})
{
    Ctx ctx(DRAWFMT_PCL);
    std::vector<char> buf(1 << 20);
    EXPECT_EQ(TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf.data(), static_cast<long>(buf.size())), BCE_OK);
    TSetPCLMode(ctx, mode);
    TSetRelativePositioning(ctx, relative);
    TSetBoundingRect(ctx, bound);
    EXPECT_EQ(TBeginDrawing(ctx), BCE_OK);
    scene(ctx);
    EXPECT_EQ(TEndDrawing(ctx), BCE_OK);
    return std::string(buf.data(), static_cast<size_t>(TGetRequiredMemorySize(ctx)));
}

TEST(Pcl, ControlBytesInTextNeverReachThePrinter)
{
    // ESC E would reset the printer, FF eject the page, NUL end the
    // program's text; all of them are dropped.
    const char text[] = "A\x1b" "E\r\n\x0c\x00\x0e\x7f" "B(\xe9)";
    for (int relative : {0, 1}) {
        const std::string pcl = Pcl(
            [&](tag_DrawContext* c) {
                TSetFontRotation(c, relative ? 1 : 0);
                TSetHorizontalTextAlignment(c, 2);
                EXPECT_EQ(TDrawTextExt(c, 20, 10, nullptr, text, sizeof text - 1), BCE_OK);
                EXPECT_EQ(TDrawTextExt(c, 20, 20, nullptr, "\x1b\x01", 2), BCE_OK);  // nothing left to print
                EXPECT_EQ(TDrawRect(c, 1, 1, 2, 2), BCE_OK);
            },
            0, relative);
        EXPECT_EQ(pcl.find('\0'), std::string::npos);
        const Reading rd = ReadPcl(pcl);
        EXPECT_TRUE(rd.faults.empty()) << Join(rd.faults);
        EXPECT_EQ(rd.text, "AEB(\xe9)");
        EXPECT_EQ(rd.maxDepth, 2) << "text keeps the cursor on the stack";
        ASSERT_EQ(rd.fills.size(), 1u);
        // The text moved no later drawing.
        EXPECT_NEAR(rd.fills[0].x, 1.0, 0.01);
        EXPECT_NEAR(rd.fills[0].y, 1.0, 0.01);
        // Windows Latin 1 in the secondary font; the job's own font comes back.
        EXPECT_NE(pcl.find("\x1b)19U"), std::string::npos);
        EXPECT_NE(pcl.find('\x0e'), std::string::npos);
        EXPECT_NE(pcl.find('\x0f'), std::string::npos);
        EXPECT_EQ(pcl.find("\x1b(19U"), std::string::npos);
    }
}

TEST(Pcl, TextStandsByItsWidthAndAlignment)
{
    // "HH" is 1.444 em wide; 10 pt = 3.5278 mm. Baseline text (alignment 0)
    // puts the cursor on the anchor less the alignment's share of the width.
    const double em = 10.0 * 25.4 / 72.0, w = 1.444 * em;
    const struct {
        int h, v, rot;
        double x, y;
    } cases[] = {
        {0, 0, 0, 20, 10},
        {1, 0, 0, 20 - w, 10},
        {2, 0, 0, 20 - w / 2, 10},
        {0, 1, 0, 20, 10 + 0.8 * em},        // hanging from the anchor
        {2, 0, 1, 20, 10 + w / 2},           // a quarter turn: the text runs up the page
        {0, 1, 3, 20 - 0.8 * em, 10},        // three quarters: it runs down, hanging to the left
    };
    for (const auto& c : cases) {
        const std::string pcl = Pcl(
            [&](tag_DrawContext* ctx) {
                TSetFontSize(ctx, 10);
                TSetHorizontalTextAlignment(ctx, c.h);
                TSetVerticalTextAlignment(ctx, c.v);
                TSetFontRotation(ctx, c.rot);
                EXPECT_EQ(TDrawTextExt(ctx, 20, 10, nullptr, "HH", 2), BCE_OK);
            },
            0, 1);
        const Reading rd = ReadPcl(pcl);
        EXPECT_TRUE(rd.faults.empty()) << Join(rd.faults);
        ASSERT_EQ(rd.textAt.size(), 1u);
        EXPECT_NEAR(rd.textAt[0].first, c.x, 0.01) << c.h << c.v << c.rot;
        EXPECT_NEAR(rd.textAt[0].second, c.y, 0.01) << c.h << c.v << c.rot;
        EXPECT_EQ(pcl.find("\x1b&a90P") != std::string::npos, c.rot == 1);
        EXPECT_EQ(pcl.find("\x1b)s1p10v0s0b16602T") != std::string::npos, true) << pcl;
    }
}

TEST(Pcl, RingsAndHexagonsWithAndWithoutHpgl)
{
    const TPoint hex[6] = {{30, 10}, {34, 12}, {34, 16}, {30, 18}, {26, 16}, {26, 12}};
    auto scene = [&](tag_DrawContext* c) {
        EXPECT_EQ(TDrawRing(c, 12, 14, 3, 6), BCE_OK);
        EXPECT_EQ(TDrawHexagon(c, hex), BCE_OK);
    };
    // Without HP-GL/2: strips one dot high.
    {
        const std::string pcl = Pcl(scene, 0, 1);
        const Reading rd = ReadPcl(pcl);
        EXPECT_TRUE(rd.faults.empty()) << Join(rd.faults);
        EXPECT_TRUE(rd.gl.empty());
        const zvtest::GreyImage img = Paint(rd.fills, 10.0, 0, 0, 400, 300);
        auto at = [&](double x, double y) {
            return img.pixels[static_cast<size_t>(std::lround(y * 10) * 400 + std::lround(x * 10))];
        };
        EXPECT_EQ(at(12, 14), 255) << "the ring's hole is open";
        EXPECT_EQ(at(12 + 4.5, 14), 0);
        EXPECT_EQ(at(12, 14 - 4.5), 0);
        EXPECT_EQ(at(12 + 4.2, 14 + 4.2), 255) << "outside the ring";
        EXPECT_EQ(at(30, 14), 0) << "the hexagon's centre";
        EXPECT_EQ(at(26.5, 10.5), 255) << "outside the hexagon's corner";
    }
    // With HP-GL/2: polygons, the ring with an even-odd fill.
    {
        const std::string pcl = Pcl(scene, 1, 0);
        const Reading rd = ReadPcl(pcl);
        EXPECT_TRUE(rd.faults.empty()) << Join(rd.faults);
        const std::string gl = Join(rd.gl);
        EXPECT_NE(gl.find("PM0\nCI240\nPM1\nCI120\nPM2\nFP0\n"), std::string::npos) << gl;
        ASSERT_EQ(rd.glOrigins.size(), 2u);
        EXPECT_NEAR(rd.glOrigins[0].first, 12, 0.01);
        EXPECT_NEAR(rd.glOrigins[0].second, 14, 0.01);
        EXPECT_NEAR(rd.glOrigins[1].first, 30, 0.01);
        EXPECT_NEAR(rd.glOrigins[1].second, 10, 0.01);
        // The hexagon's relative steps close the outline.
        const size_t pd = gl.find("PD");
        ASSERT_NE(pd, std::string::npos);
        EXPECT_EQ(gl.substr(pd, gl.find('\n', pd) - pd), "PD160,-80,0,-160,-160,-80,-160,80,0,160");
    }
}

TEST(Pcl, GrayAndWhiteFills)
{
    for (int mode : {0, 1}) {
        const std::string pcl = Pcl(
            [](tag_DrawContext* c) {
                TColor gray, white;
                TSetColorGray(&gray, 0.25);
                TSetColorRgb(&white, 1, 1, 1);
                TSetColor(c, 0, gray);
                TApplyColors(c);
                TDrawRect(c, 0, 0, 1, 1);
                TSetColor(c, 0, white);
                TApplyColors(c);
                TDrawRect(c, 1, 0, 2, 1);
                TDrawRect(c, 3, 0, 3, 1);  // empty: nothing
            },
            mode, 1);
        const Reading rd = ReadPcl(pcl);
        EXPECT_TRUE(rd.faults.empty()) << Join(rd.faults);
        ASSERT_EQ(rd.fills.size(), 2u) << mode;
        EXPECT_EQ(rd.fills[0].pattern, 2) << mode;
        EXPECT_EQ(rd.fills[0].shade, 75) << mode;
        EXPECT_EQ(rd.fills[1].pattern, 1) << mode;
    }
}

}  // namespace
