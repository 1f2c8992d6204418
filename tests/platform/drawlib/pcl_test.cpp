// PCL 5 output, read back by a small PCL reader of the test's own: cursor
// moves, rectangle fills, HP-GL/2 shapes, the cursor stack and transparent
// text; then rasterised and decoded.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "support/DrawTestUtil.h"
#include "support/PclReader.h"
#include "support/Record.h"
#include "support/SymbolHarness.h"

namespace {

using namespace drawtest;
using zvtest::Join;
using zvtest::Paint;
using zvtest::ReadPcl;
using zvtest::Reading;

// The PCL modes of the record and of the drawing layer alike.
constexpr int kWithHpgl = 0, kWithoutHpgl = 1;

struct Record : zvtest::Record {
    explicit Record(const char* data) : zvtest::Record(BCT_CODE128, data) { EXPECT_EQ(Create(), BCE_OK); }
};

TEST(Pcl, BarcodeInEveryModeAndPositioningDecodes)
{
    const char* data = "ZV-PCL-5";
    // 10 mm from the left, 5 mm from the top, 60 x 20 mm.
    const tagRECT rect{10000, 5000, 70000, 25000};
    for (int mode : {kWithHpgl, kWithoutHpgl}) {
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
            EXPECT_EQ(!rd.gl.empty(), mode == kWithHpgl) << what;
            // Where the bars are: from the rectangle's corner, or from the cursor.
            const zvtest::FillBox box = zvtest::BoxOf(rd.fills);
            const double ox = relative ? 0.0 : 10.0, oy = relative ? 0.0 : 5.0;
            EXPECT_GE(box.x0, ox - 0.01) << what;
            EXPECT_GE(box.y0, oy - 0.01) << what;
            EXPECT_LE(box.x1, ox + 60.01) << what;
            EXPECT_LE(box.y1, oy + 20.01) << what;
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
            kWithoutHpgl, relative);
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
            kWithoutHpgl, 1);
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
        const std::string pcl = Pcl(scene, kWithoutHpgl, 1);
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
        const std::string pcl = Pcl(scene, kWithHpgl, 0);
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
    for (int mode : {kWithHpgl, kWithoutHpgl}) {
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
