// MaxiCode drawing: the bull's-eye and hexagons through every output kind,
// read back by zxing-cpp; the geometry through the callbacks; the sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "support/DrawTestUtil.h"
#include "support/MaxiFrame.h"
#include "support/OutputHarness.h"
#include "support/PclReader.h"
#include "support/Record.h"
#include "support/TemplateLibrary.h"
#include "twod/maxicode.h"

namespace {

// Draws MaxiCode symbols through each output kind and checks them in two ways: rendered images are
// read back by a decoder, and the ring and hexagon callbacks give coordinates that are compared
// with computed geometry. A Maxi record is already created when its constructor ends; the tests
// then change rotation, undercut or module width and draw, so these settings act at drawing time.
// The Render helpers all end in a grey image that DecodeMaxi can take.
constexpr double kDpi = 600.0;
// Millimetres from one module to the next when no module width is set, about 0.879.
constexpr double kNominal = 25.5 / 29.0;
const char* const kData = "ZORVANTA MAXICODE 0123456789 drawn";

struct Maxi : zvtest::Record {
    explicit Maxi(const char* data = kData) : Record(BCT_MAXICODE, data)
    {
        // EXPECT, because ASSERT contains a return statement that a constructor does not accept.
        EXPECT_EQ(BCSetDPI(bc, kDpi, kDpi), BCE_OK);
        EXPECT_EQ(Create(), BCE_OK);
    }
};

zvtest::GreyImage FromImage(const drawtest::Image& img) { return zvtest::ToGrey(img); }

// Turns by a quarter: pixel (x, y) moves to (height - 1 - y, x). In an image 4 wide and 3 high,
// (0, 0) goes to (2, 0), the new top-right corner.
zvtest::GreyImage RotateClockwise(const zvtest::GreyImage& in)
{
    zvtest::GreyImage out;
    out.width = in.height;
    out.height = in.width;
    out.pixels.resize(in.pixels.size());
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x)
            out.pixels[static_cast<size_t>(x * out.width + (in.height - 1 - y))] =
                in.pixels[static_cast<size_t>(y * in.width + x)];
    return out;
}

using zvtest::DecodeMaxi;

// 30 mm square, in micrometres.
const tagRECT kRect{0, 0, 30000, 30000};

zvtest::GreyImage RenderPng(tag_BarCode* bc, const tagRECT& rect = kRect)
{
    return FromImage(zvtest::RenderPng(bc, rect));
}

zvtest::GreyImage RenderDeviceContext(tag_BarCode* bc)
{
    // 30 mm at 600 dpi, cut to 708 pixels; the rectangle below is the same 30 mm in units of 0.01
    // mm.
    const int side = static_cast<int>(30.0 / 25.4 * kDpi);
    const tagRECT himetric{0, 0, 3000, 3000};
    drawtest::Image img;
    zvtest::DrawOnDeviceContext(bc, side, side, kDpi, himetric, &img);
    return zvtest::ToGrey(img);
}

zvtest::GreyImage ReadPngFile(const std::string& path)
{
    drawtest::Image img;
    EXPECT_TRUE(drawtest::ReadPng(drawtest::ReadFile(path), &img)) << path;
    return FromImage(img);
}

zvtest::GreyImage RenderPostScript(tag_BarCode* bc, drawtest::TempDir& dir)
{
    char one[1];
    long size = 1;
    // With too small a buffer the call fails but leaves the needed size in size, which the second
    // call then uses.
    EXPECT_EQ(BCPostscriptToMemoryExt(bc, one, &size, &kRect, 1), BCE_OUT_OF_MEMORY);
    std::string eps(static_cast<size_t>(size), '\0');
    EXPECT_EQ(BCPostscriptToMemoryExt(bc, eps.data(), &size, &kRect, 1), BCE_OK);
    const std::string in = dir.File("maxi.eps"), out = dir.File("maxi-eps.png");
    drawtest::WriteFile(in, eps);
    zvtest::EpsToPng(in, out, 600);
    return ReadPngFile(out);
}

zvtest::GreyImage RenderPdf(tag_BarCode* bc, drawtest::TempDir& dir)
{
    const std::string pdf = dir.File("maxi.pdf"), base = dir.File("maxi-pdf");
    EXPECT_EQ(BCPDFToFileA(bc, pdf.c_str(), &kRect), BCE_OK);
    zvtest::PdfToPng(pdf, base, 600);
    return ReadPngFile(base + ".png");
}

zvtest::GreyImage RenderPcl(tag_BarCode* bc)
{
    // The mode stays set in the record after this helper returns.
    BCSetPCLMode(bc, 1);  // PCL 5 without HP-GL/2: rectangle strips one dot high
    char one[1];
    long size = 1;
    EXPECT_EQ(BCPCLToMemoryExt(bc, one, &size, &kRect, 1), BCE_OUT_OF_MEMORY);
    std::string pcl(static_cast<size_t>(size), '\0');
    EXPECT_EQ(BCPCLToMemoryExt(bc, pcl.data(), &size, &kRect, 1), BCE_OK);
    // The reader gives the fills in millimetres; Paint scales them to pixels at 600 dpi.
    const zvtest::Reading rd = zvtest::ReadPcl(pcl);
    EXPECT_TRUE(rd.faults.empty()) << zvtest::Join(rd.faults);
    const int side = static_cast<int>(30.0 / 25.4 * kDpi);
    return zvtest::Paint(rd.fills, kDpi / 25.4, 0.0, 0.0, side, side);
}

bool HaveTool(const char* name)
{
    // Starts as a failure, so the tool counts as present only once the shell reports status 0.
    int st = -1;
    drawtest::RunCommand(std::string("command -v ") + name + " >/dev/null 2>&1", &st);
    return st == 0;
}

TEST(DrawMaxi, EveryOutputKindDecodes)
{
    Maxi m;
    // The framing needs ink in the outermost modules.
    bool left = false;
    // Odd rows sit half a module to the right, so only column 0 of the even rows touches the left
    // edge. Top and right need no check, as module 29 of row 0 is fixed dark.
    for (int r = 0; r < 33; r += 2) left = left || (*m.bc->maxi.pGrid)[r][0];
    ASSERT_TRUE(left);
    // The bottom edge: some module of the last row, 32, must be dark.
    ASSERT_TRUE(std::find((*m.bc->maxi.pGrid)[32], (*m.bc->maxi.pGrid)[32] + 30, 1) != (*m.bc->maxi.pGrid)[32] + 30);

    EXPECT_EQ(DecodeMaxi(RenderPng(m.bc)), kData) << "image";
    EXPECT_EQ(DecodeMaxi(RenderDeviceContext(m.bc)), kData) << "device context";
    EXPECT_EQ(DecodeMaxi(RenderPcl(m.bc)), kData) << "PCL strips";
    // The three kinds above need no outside program, so they are checked before the test can be
    // skipped.
    if (!HaveTool("gs") || !HaveTool("pdftoppm")) GTEST_SKIP() << "ghostscript or poppler not installed";
    drawtest::TempDir dir;
    EXPECT_EQ(DecodeMaxi(RenderPostScript(m.bc, dir)), kData) << "PostScript";
    EXPECT_EQ(DecodeMaxi(RenderPdf(m.bc, dir)), kData) << "PDF";
}

TEST(DrawMaxi, EveryRotationAndHexagonSizeDecodes)
{
    // 0 is no undercut: full-size hexagons, as 100.
    for (int undercut : {-1, 0, 50, 100}) {
        for (int quarter = 0; quarter < 4; ++quarter) {
            // A new record for each pair, so no setting carries over.
            Maxi m;
            ASSERT_EQ(BCSetRotation(m.bc, quarter), BCE_OK);
            ASSERT_EQ(BCSet_Maxi_UnderCut(m.bc, undercut), BCE_OK);
            // Turned back upright: zxing-cpp reads MaxiCode only so.
            zvtest::GreyImage img = RenderPng(m.bc);
            // The library turns the symbol counterclockwise, so as many clockwise quarters bring
            // it upright.
            for (int k = 0; k < quarter; ++k) img = RotateClockwise(img);
            // The second argument is the hexagon size as a share of the full one; -1 selects the
            // default of 70 percent.
            EXPECT_EQ(DecodeMaxi(img, undercut == -1 ? 0.7 : undercut == 0 ? 1.0 : undercut / 100.0), kData)
                << "rotation " << quarter * 90 << " undercut " << undercut;
        }
    }
}

struct Calls {
    // Centre x and y, then inner and outer radius, in millimetres.
    std::vector<std::vector<double>> rings;
    std::vector<std::vector<double>> hexagons;  // x[6], y[6]
};

BCRESULT OnRing(void* data, HDC, double cx, double cy, double r1, double r2)
{
    static_cast<Calls*>(data)->rings.push_back({cx, cy, r1, r2});
    return BCE_OK;
}

BCRESULT OnHexagon(void* data, HDC, const double x[6], const double y[6])
{
    // Flattened to twelve values: x of corner i is at i, its y at i + 6. Corner 0 is the top one
    // and 3 the bottom one in an upright symbol; 1 and 5 lie right and left.
    std::vector<double> v(x, x + 6);
    v.insert(v.end(), y, y + 6);
    static_cast<Calls*>(data)->hexagons.push_back(v);
    return BCE_OK;
}

// The record keeps the address of the local calls after the return, so callback data must be set
// anew before another BCDrawCB.
Calls Callbacks(tag_BarCode* bc, const tagRECT& rect = kRect)
{
    Calls calls;
    BCSetCBData(bc, &calls);
    EXPECT_EQ(BCSetFuncDrawRing(bc, OnRing), BCE_OK);
    EXPECT_EQ(BCSetFuncDrawHexagon(bc, OnHexagon), BCE_OK);
    EXPECT_EQ(BCDrawCB(bc, nullptr, &rect), BCE_OK);
    return calls;
}

TEST(DrawMaxi, OneHexagonPerDarkModuleAndThreeRings)
{
    Maxi m;
    // Grid cells hold 0 or 1, so their sum is the number of dark modules.
    int dark = 0;
    for (const auto& row : *m.bc->maxi.pGrid)
        for (uint8_t b : row) dark += b;
    const Calls c = Callbacks(m.bc);
    EXPECT_EQ(static_cast<int>(c.hexagons.size()), dark);
    ASSERT_EQ(c.rings.size(), 3u);
    // Outermost first, nominal radii without a module width, centred on
    // module 14 of row 16.
    const double radii[3][2] = {{3.20, 3.87}, {1.86, 2.53}, {0.51, 1.18}};
    // Rows of hexagons interlock, so their pitch is less than a hexagon's height: about 0.762 mm
    // against 1.015 mm.
    const double rowHeight = kNominal * std::sqrt(3.0) / 2.0;
    for (int i = 0; i < 3; ++i) {
        // 14.5 modules are 12.75 mm. The y below is half a hexagon's height plus 16 row pitches,
        // about 12.69 mm.
        EXPECT_NEAR(c.rings[static_cast<size_t>(i)][0], 14.5 * kNominal, 1e-9);
        EXPECT_NEAR(c.rings[static_cast<size_t>(i)][1], kNominal / std::sqrt(3.0) + 16 * rowHeight, 1e-9);
        EXPECT_NEAR(c.rings[static_cast<size_t>(i)][2], radii[i][0], 1e-9);
        EXPECT_NEAR(c.rings[static_cast<size_t>(i)][3], radii[i][1], 1e-9);
    }
    // Row 0 module 29 (fixed dark) is the last hexagon of the first row: at
    // the default 70 percent, 0.7 module wide.
    int first = 0;
    for (int i = 0; i < 30; ++i) first += (*m.bc->maxi.pGrid)[0][i];
    // Hexagons arrive row by row from the left, so the count of dark modules in row 0, less one,
    // is the index of its last. The fixed dark module keeps that count above zero.
    const auto& h = c.hexagons[static_cast<size_t>(first - 1)];
    EXPECT_NEAR(h[0], 29.5 * kNominal, 1e-9);
    // Width between the right and left corners, about 0.616 mm; the next check takes the height
    // from top to bottom corner, about 0.711 mm.
    EXPECT_NEAR(h[1] - h[5], 0.7 * kNominal, 1e-9);
    EXPECT_NEAR(h[9] - h[6], 0.7 * 2 * kNominal / std::sqrt(3.0), 1e-9);
}

TEST(DrawMaxi, ModuleWidthScalesTheRingsAndHexagons)
{
    Maxi m;
    ASSERT_EQ(BCSetModWidthN(m.bc, 1000), BCE_OK);
    ASSERT_EQ(BCSet_Maxi_UnderCut(m.bc, 100), BCE_OK);
    const Calls c = Callbacks(m.bc);
    ASSERT_EQ(c.rings.size(), 3u);
    // A module of 1 mm instead of the nominal width enlarges the rings by 29 / 25.5: 3.87 becomes
    // about 4.40 mm and 0.51 becomes 0.58 mm.
    EXPECT_NEAR(c.rings[0][3], 3.87 / kNominal, 1e-9);
    EXPECT_NEAR(c.rings[2][2], 0.51 / kNominal, 1e-9);
    const auto& h = c.hexagons[0];
    EXPECT_NEAR(h[1] - h[5], 1.0, 1e-9) << "touching hexagons are one module wide";
}

TEST(DrawMaxi, RotationNinetyPutsRowZeroOnTheLeftFromTheBottom)
{
    Maxi m;
    ASSERT_EQ(BCSetRotation(m.bc, 1), BCE_OK);
    const Calls c = Callbacks(m.bc);
    // The first hexagon is the first dark module of row 0: near the left
    // edge, its column counted up from the bottom.
    int col = 0;
    while (!(*m.bc->maxi.pGrid)[0][col]) ++col;
    const auto& h = c.hexagons[0];
    // Corners 0 and 3 are opposite, so their midpoint is the centre in any rotation.
    const double cx = (h[0] + h[3]) / 2.0, cy = (h[6] + h[9]) / 2.0;
    const double m5 = kNominal / 5.0;
    // Columns run upwards from the bottom of the 30 mm square, after a gap of a fifth of a module.
    // Column 0 would be centred at about 29.38 mm.
    EXPECT_NEAR(cy, 30.0 - m5 - (col + 0.5) * kNominal, 1e-9);
    // Half a hexagon's height plus a gap of a seventh of it, about 0.65 mm from the left.
    EXPECT_NEAR(cx, 2.0 * kNominal / std::sqrt(3.0) * (1.0 / 7.0 + 0.5), 1e-9);
}

TEST(DrawMaxi, SizesAndRefusals)
{
    Maxi m;
    const double w = BCGetBarcodeWidth(m.bc, &kRect, nullptr, MU_MM);
    const double h = BCGetBarcodeHeight(m.bc, &kRect, nullptr, MU_MM);
    // The width covers 30 modules. The height is 32 row pitches plus one full hexagon, 24.37 +
    // 1.02 mm.
    EXPECT_NEAR(w, 30 * kNominal, 1e-9);
    EXPECT_NEAR(w, 26.38, 0.01);
    EXPECT_NEAR(h, 25.38, 0.01);
    EXPECT_NEAR(BCGetModuleWidth(m.bc, &kRect, nullptr, MU_MM), kNominal, 1e-9);
    ASSERT_EQ(BCSetModWidthN(m.bc, 1000), BCE_OK);
    EXPECT_NEAR(BCGetBarcodeWidth(m.bc, &kRect, nullptr, MU_MM), 30.0, 1e-9);

    // A module of no width is refused, not drawn as a symbol of no size.
    ASSERT_EQ(BCSetModWidthN(m.bc, 0), BCE_OK);
    long size = 1;
    char one[1];
    // The refusal comes even for a size query, which with a valid width would answer
    // BCE_OUT_OF_MEMORY.
    EXPECT_EQ(BCPostscriptToMemoryExt(m.bc, one, &size, &kRect, 1), BCE_INVALID_PARAMETER);
    Calls calls;
    BCSetCBData(m.bc, &calls);
    BCSetFuncDrawHexagon(m.bc, OnHexagon);
    EXPECT_EQ(BCDrawCB(m.bc, nullptr, &kRect), BCE_INVALID_PARAMETER);
    EXPECT_TRUE(calls.hexagons.empty());
}

}  // namespace
