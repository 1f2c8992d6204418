// PCL 5 output, read back by a small PCL reader of the test's own: cursor
// moves, rectangle fills, HP-GL/2 shapes, the cursor stack and transparent
// text; then rasterised and decoded.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "support/DrawTestUtil.h"
#include "support/MaxiFrame.h"
#include "support/OutputHarness.h"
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
    // Without HP-GL/2: strips one dot high. With it: polygons, the ring with
    // an even-odd fill, each entered at the drawing origin and moved to in
    // plotter units from there.
    for (int mode : {kWithoutHpgl, kWithHpgl}) {
        const std::string pcl = Pcl(scene, mode, mode == kWithHpgl ? 0 : 1, {5, 3, 55, 33});
        const Reading rd = ReadPcl(pcl);
        EXPECT_TRUE(rd.faults.empty()) << Join(rd.faults);
        if (mode == kWithoutHpgl) {
            EXPECT_TRUE(rd.gl.empty());
        } else {
            const std::string gl = Join(rd.gl);
            EXPECT_NE(gl.find("PU480,-560\nPM0\nCI240\nPM1\nCI120\nPM2\nFP0\n"), std::string::npos) << gl;
            ASSERT_EQ(rd.glOrigins.size(), 2u);
            for (const auto& o : rd.glOrigins) {
                EXPECT_NEAR(o.first, 5, 0.01);
                EXPECT_NEAR(o.second, 3, 0.01);
            }
            // The hexagon's relative steps close the outline.
            const size_t pd = gl.find("PU1200,-400\nPM0\nPD");
            ASSERT_NE(pd, std::string::npos) << gl;
            EXPECT_EQ(gl.substr(pd + 16, gl.find('\n', pd + 16) - pd - 16), "PD160,-80,0,-160,-160,-80,-160,80,0,160");
        }
        const double ox = mode == kWithHpgl ? 5 : 0, oy = mode == kWithHpgl ? 3 : 0;
        const zvtest::GreyImage img = Paint(rd, 10.0, ox, oy, 400, 300);
        auto at = [&](double x, double y) {
            return img.pixels[static_cast<size_t>(std::lround(y * 10) * 400 + std::lround(x * 10))];
        };
        EXPECT_EQ(at(12, 14), 255) << mode << ": the ring's hole is open";
        EXPECT_EQ(at(12 + 4.5, 14), 0) << mode;
        EXPECT_EQ(at(12, 14 - 4.5), 0) << mode;
        EXPECT_EQ(at(12 + 4.2, 14 + 4.2), 255) << mode << ": outside the ring";
        EXPECT_EQ(at(30, 14), 0) << mode << ": the hexagon's centre";
        EXPECT_EQ(at(26.5, 10.5), 255) << mode << ": outside the hexagon's corner";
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

// ---- symbols in the default mode, painted at printer resolutions ---------

// 10 px/mm, 300 dpi and 600 dpi.
const double c_dResolutions[] = {10.0, 300 / 25.4, 600 / 25.4};

std::string PclOf(tag_BarCode* bc, const tagRECT& rect, int relative)
{
    std::string pcl(1 << 22, '\0');
    long size = static_cast<long>(pcl.size());
    EXPECT_EQ(BCPCLToMemoryExt(bc, pcl.data(), &size, &rect, relative), BCE_OK);
    pcl.resize(static_cast<size_t>(size));
    return pcl;
}

// Dark fills whose sides nearly meet along a common stretch: in the drawing
// they are neighbouring modules, rows or bars, which must meet exactly,
// neither leaving a sliver of paper between them nor overlapping. meets
// counts the pairs that do meet.
std::string SidesApart(const std::vector<zvtest::Fill>& fills, int* meets = nullptr)
{
    constexpr double c_dNear = 0.05;  // mm; modules here are far wider
    std::string out;
    int shown = 0;
    auto apart = [&](double edge, double other, double from0, double to0, double from1, double to1, const char* what) {
        const double d = other - edge;
        if (std::fabs(d) >= c_dNear || std::min(to0, to1) - std::max(from0, from1) <= 0.0) return;
        if (d == 0.0) {
            if (meets) ++*meets;
            return;
        }
        if (++shown <= 5)
            out += std::string(what) + " at " + std::to_string(edge) + " mm: " + std::to_string(d * 1000) + " um\n";
    };
    for (const zvtest::Fill& a : fills)
        for (const zvtest::Fill& b : fills) {
            if (a.pattern != 0 || b.pattern != 0) continue;
            apart(a.right, b.x, a.y, a.bottom, b.y, b.bottom, "columns");
            apart(a.bottom, b.y, a.x, a.right, b.x, b.right, "rows");
        }
    if (shown > 5) out += std::to_string(shown) + " in all\n";
    return out;
}

// The reading of a record's PCL painted at pxPerMM over the box (mm) plus a
// margin, and decoded.
std::string DecodeBox(const Reading& rd, double pxPerMM, double x0, double y0, double w, double h, const char* format)
{
    const double margin = 4.0;
    const zvtest::GreyImage img =
        Paint(rd, pxPerMM, x0 - margin, y0 - margin, static_cast<int>(std::ceil((w + 2 * margin) * pxPerMM)),
              static_cast<int>(std::ceil((h + 2 * margin) * pxPerMM)));
    if (std::string(format) == "MaxiCode") return zvtest::DecodeMaxi(img);
    const zvtest::Decoded d = zvtest::Decode(img, format);
    return d.valid ? d.text : "<none>";
}

TEST(Pcl, EverySymbolOfTheDefaultModeMeetsEdgeToEdgeAndDecodes)
{
    const struct {
        int type;
        const char* data;
        const char* format;
        double w, h;    // mm
        bool touching;  // dark rectangles that meet: runs of neighbouring rows
    } cases[] = {
        {BCT_QRCODE, "ZORVANTA PCL QR 0123456789", "QRCode", 27.3, 27.3, true},
        {BCT_DATAMATRIX, "ZORVANTA PCL DATA MATRIX", "DataMatrix", 23.7, 23.7, true},
        {BCT_AZTEC, "ZORVANTA PCL AZTEC", "Aztec", 21.9, 21.9, true},
        {BCT_MAXICODE, "ZORVANTA PCL MAXICODE 0123456789", "MaxiCode", 28.1, 28.1, false},
        {BCT_PDF417, "ZORVANTA PCL PDF417 0123456789", "PDF417", 71.3, 23.9, true},
        {BCT_CODE128, "ZORVANTA-PCL-128", "Code128", 63.7, 17.3, false},
    };
    for (const auto& c : cases) {
        zvtest::Record r(c.type, c.data);
        ASSERT_EQ(r.Create(), BCE_OK) << c.format;
        // Corners off every grid: 10.37 mm and 7.71 mm into the page, or
        // from the cursor.
        const double left = 10.37, top = 7.71;
        const tagRECT rect{10370, 7710, 10370 + static_cast<int>(c.w * 1000), 7710 + static_cast<int>(c.h * 1000)};
        for (int relative : {0, 1}) {
            const std::string what = std::string(c.format) + (relative ? " relative" : " absolute");
            const Reading rd = ReadPcl(PclOf(r.bc, rect, relative));
            EXPECT_TRUE(rd.faults.empty()) << what << "\n" << Join(rd.faults);
            EXPECT_FALSE(rd.gl.empty()) << what << ": the default mode draws with HP-GL/2";
            int meets = 0;
            EXPECT_EQ(SidesApart(rd.fills, &meets), "") << what;
            EXPECT_EQ(meets > 0, c.touching) << what;
            for (double px : c_dResolutions)
                EXPECT_EQ(DecodeBox(rd, px, relative ? 0 : left, relative ? 0 : top, c.w, c.h, c.format), c.data)
                    << what << " at " << px << " px/mm";
        }
    }
}

// Hexagons of the full module touch along their sides; each painted alone,
// no pixel between two of them stays white.
TEST(Pcl, FullSizeMaxiCodeHexagonsMeetOnThePlotterGrid)
{
    zvtest::Record r(BCT_MAXICODE, "ZORVANTA PCL MAXICODE 0123456789");
    ASSERT_EQ(BCSet_Maxi_UnderCut(r.bc, 0), BCE_OK);
    ASSERT_EQ(r.Create(), BCE_OK);
    const tagRECT rect{10370, 7710, 38470, 35810};
    const Reading rd = ReadPcl(PclOf(r.bc, rect, 0));
    EXPECT_TRUE(rd.faults.empty()) << Join(rd.faults);
    ASSERT_GT(rd.polygons.size(), 100u);
    // Every vertex of a hexagon on the vertex of a neighbour, or far from it.
    std::vector<std::pair<double, double>> v;
    for (const zvtest::Polygon& p : rd.polygons)
        for (const zvtest::Outline& o : p.outlines)
            if (o.r == 0 && o.points.size() == 6) v.insert(v.end(), o.points.begin(), o.points.end());
    size_t near = 0, same = 0;
    for (const auto& a : v)
        for (const auto& b : v) {
            const double d = std::hypot(a.first - b.first, a.second - b.second);
            near += d > 0 && d < 0.05;
            same += d == 0;
        }
    EXPECT_EQ(near, 0u) << "vertices of touching hexagons apart";
    EXPECT_GT(same, v.size()) << "neighbours share their vertices";
    for (double px : c_dResolutions)
        EXPECT_EQ(zvtest::DecodeMaxi(
                      Paint(rd, px, 6.37, 3.71, static_cast<int>(36.1 * px), static_cast<int>(36.1 * px)), 1.0),
                  "ZORVANTA PCL MAXICODE 0123456789")
            << px << " px/mm";
}

// A 2 x 2 grid of QR Code symbols joined by structured append, 100 x 100 mm
// with 6.35 mm between the cells, read back cell by cell.
TEST(Pcl, GridOfQrCodesInTheDefaultModeReadsBack)
{
    std::string message;
    for (int i = 0; i < 160; ++i) message.push_back("Zorvanta multiple barcodes, 0123456789. "[i % 40]);
    zvtest::Record r(BCT_QRCODE);
    ASSERT_EQ(BCSetTranslateEsc(r.bc, 0), BCE_OK);
    ASSERT_EQ(BCSetEncodingMode(r.bc, ENCMODE_LOWBYTE), BCE_OK);
    ASSERT_EQ(r.SetTextA(message), BCE_OK);
    ASSERT_EQ(BCSetDPI(r.bc, 300.0, 300.0), BCE_OK);
    ASSERT_EQ(BCSet_MultiBC_Enabled(r.bc, 1), BCE_OK);
    ASSERT_EQ(BCSet_MultiBC_DataLimit(r.bc, 40), BCE_OK);
    ASSERT_EQ(BCSet_MultiBC_Rows(r.bc, 2), BCE_OK);
    ASSERT_EQ(BCSet_MultiBC_Columns(r.bc, 2), BCE_OK);
    const tagRECT rect{0, 0, 100000, 100000};
    long usedW = 0, usedH = 0;
    ASSERT_EQ(BC_MultiBC_CalculateLayout(r.bc, nullptr, &rect, &usedW, &usedH), BCE_OK);
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    const Reading rd = ReadPcl(PclOf(r.bc, rect, 1));
    EXPECT_TRUE(rd.faults.empty()) << Join(rd.faults);
    int meets = 0;
    EXPECT_EQ(SidesApart(rd.fills, &meets), "");
    EXPECT_GT(meets, 0);
    const double cell = (100.0 - 6.35) / 2, pitch = cell + 6.35;
    for (double px : c_dResolutions) {
        std::string joined;
        for (int i = 0; i < 4; ++i) {
            const double x = i % 2 * pitch, y = i / 2 * pitch, margin = 3.0;
            const zvtest::GreyImage img =
                Paint(rd, px, x - margin, y - margin, static_cast<int>((cell + 2 * margin) * px),
                      static_cast<int>((cell + 2 * margin) * px));
            const zvtest::Decoded d = zvtest::Decode(img, "QRCode");
            EXPECT_TRUE(d.valid) << "cell " << i << " at " << px << " px/mm";
            EXPECT_EQ(d.sequenceIndex, d.valid ? i : -1) << px;
            joined += std::string(d.bytes.begin(), d.bytes.end());
        }
        EXPECT_EQ(joined, message) << px << " px/mm";
    }
}

}  // namespace
