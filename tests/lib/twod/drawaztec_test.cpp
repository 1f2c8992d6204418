// Aztec Code through the whole road: text as set, create, output in each
// kind, read back by an outside decoder; the square it takes and the size
// queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/barcstruct.h"
#include "support/DrawTestUtil.h"
#include "support/OutputHarness.h"
#include "support/Record.h"
#include "twod/aztec.h"

namespace {

struct AztecRecord : zvtest::Record {
    explicit AztecRecord(const std::string& data) : Record(BCT_AZTEC, data) {}
};

// zxing-cpp looks for the bull's-eye from the middle of the image: the
// symbol's square (edge pixels at x0, y0; all when 0) is cut out and framed
// in a quiet zone.
zvtest::Decoded DecodeImage(const drawtest::Image& img, int edge = 0, int x0 = 0, int y0 = 0)
{
    zvtest::GreyImage g = zvtest::ToGrey(img);
    if (edge > 0) {
        zvtest::GreyImage cut;
        cut.width = cut.height = edge;
        for (int y = 0; y < edge; ++y)
            for (int x = 0; x < edge; ++x)
                cut.pixels.push_back(g.pixels[static_cast<size_t>((y + y0) * g.width + x + x0)]);
        g = cut;
    }
    return zvtest::Decode(zvtest::WithMargin(g, 40), "Aztec", false, true);
}

const std::string c_data = "Zorvanta Aztec 0123456789, https://example.invalid/?q=1";

TEST(DrawAztec, EveryRotationDecodesAndKeepsTheModules)
{
    for (int quarter = 0; quarter < 4; ++quarter) {
        AztecRecord r(c_data);
        ASSERT_EQ(BCSetRotation(r.bc, quarter), BCE_OK);
        ASSERT_EQ(BCSetDPI(r.bc, 300, 300), BCE_OK);
        ASSERT_EQ(BCSetModWidthN(r.bc, 254), BCE_OK);  // 3 pixels at 300 dpi
        ASSERT_EQ(BCCreate(r.bc), BCE_OK);
        const drawtest::Image img = zvtest::RenderPng(r.bc, tagRECT{0, 0, 30000, 30000});
        const int n = Aztec_GetSymbolModules(r.bc);
        // A fixed module width puts the symbol in the rotation's origin corner.
        const int x0 = quarter == 0 || quarter == 1 ? 0 : img.width - 3 * n;
        const int y0 = quarter == 0 || quarter == 3 ? 0 : img.height - 3 * n;
        const zvtest::Decoded d = DecodeImage(img, 3 * n, x0, y0);
        EXPECT_TRUE(d.valid) << quarter;
        EXPECT_EQ(d.text, c_data) << quarter;
        // Module (x, y) of the symbol lands where the rotation turns it.
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                int px = x, py = y;
                switch (quarter) {
                case 1: px = y; py = n - 1 - x; break;
                case 2: px = n - 1 - x; py = n - 1 - y; break;
                case 3: px = n - 1 - y; py = x; break;
                default: break;
                }
                const bool dark = img.At(x0 + px * 3 + 1, y0 + py * 3 + 1)[0] < 128;
                ASSERT_EQ(dark, Aztec_Module(r.bc, x, y) != 0) << quarter << " " << x << "," << y;
            }
    }
}

TEST(DrawAztec, PostScriptPdfAndPclOutput)
{
    AztecRecord r(c_data);
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    const tagRECT rect{0, 0, 30000, 30000};
    drawtest::TempDir dir;
    if (drawtest::HaveGhostscript()) {
        const std::string eps = dir.File("a.eps"), png = dir.File("a.png");
        ASSERT_EQ(BCPostscriptToFileA(r.bc, eps.c_str(), &rect), BCE_OK);
        zvtest::EpsToPng(eps, png);
        drawtest::Image img;
        ASSERT_TRUE(drawtest::ReadPng(drawtest::ReadFile(png), &img));
        EXPECT_EQ(DecodeImage(img).text, c_data) << "EPS";
    }
    int status = 1;
    drawtest::RunCommand("command -v pdftoppm >/dev/null", &status);
    if (status == 0) {
        const std::string pdf = dir.File("a.pdf"), base = dir.File("p");
        ASSERT_EQ(BCPDFSetTemplateA(r.bc, ZV_SOURCE_DIR "/lib/render/template.pdf"), BCE_OK);
        ASSERT_EQ(BCPDFToFileA(r.bc, pdf.c_str(), &rect), BCE_OK);
        zvtest::PdfToPng(pdf, base);
        drawtest::Image img;
        ASSERT_TRUE(drawtest::ReadPng(drawtest::ReadFile(base + ".png"), &img));
        EXPECT_EQ(DecodeImage(img).text, c_data) << "PDF";
    }
    // PCL without HP-GL/2: one filled rectangle per run of dark modules in a row.
    BCSetPCLMode(r.bc, 1);
    long size = 1 << 20;
    std::string pcl(static_cast<size_t>(size), '\0');
    ASSERT_EQ(BCPCLToMemoryExt(r.bc, pcl.data(), &size, &rect, 0), BCE_OK);
    pcl.resize(static_cast<size_t>(size));
    size_t runs = 0;
    const int n = Aztec_GetSymbolModules(r.bc);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) runs += Aztec_Module(r.bc, x, y) != 0 && (x == 0 || !Aztec_Module(r.bc, x - 1, y));
    size_t fills = 0;
    for (size_t at = pcl.find("\x1b*c0P"); at != std::string::npos; at = pcl.find("\x1b*c0P", at + 1)) ++fills;
    EXPECT_EQ(fills, runs);
}

// The callback road: bars painted into an image read back.
TEST(DrawAztec, CallbacksDrawEveryDarkRun)
{
    AztecRecord r(c_data);
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    struct Canvas {
        zvtest::GreyImage img;
        double scale = 0;
    } c;
    c.img.width = c.img.height = 300;
    c.img.pixels.assign(300 * 300, 255);
    c.scale = 10.0;  // pixels per mm
    BCSetCBData(r.bc, &c);
    BCSetFuncDrawBar(r.bc, [](void* data, HDC, double x, double y, double w, double h) -> BCRESULT {
        auto* cv = static_cast<Canvas*>(data);
        for (int py = static_cast<int>(y * cv->scale + 0.5); py < static_cast<int>((y + h) * cv->scale + 0.5); ++py)
            for (int px = static_cast<int>(x * cv->scale + 0.5); px < static_cast<int>((x + w) * cv->scale + 0.5); ++px)
                if (px >= 0 && py >= 0 && px < cv->img.width && py < cv->img.height)
                    cv->img.pixels[static_cast<size_t>(py * cv->img.width + px)] = 0;
        return BCE_OK;
    });
    const tagRECT rect{0, 0, 30000, 30000};
    ASSERT_EQ(BCDrawCB(r.bc, nullptr, &rect), BCE_OK);
    const zvtest::Decoded d = zvtest::Decode(zvtest::WithMargin(c.img, 20), "Aztec", false, true);
    EXPECT_EQ(d.text, c_data);
}

TEST(DrawAztec, LargestSymbolDecodesAtWholePixels)
{
    std::string data;
    for (int i = 0; i < 1500; ++i) data += static_cast<char>('A' + i % 26);
    AztecRecord r(data);
    ASSERT_EQ(BCSet_Aztec_Size(r.bc, AZSIZE_F151), BCE_OK);
    ASSERT_EQ(BCSetDPI(r.bc, 300, 300), BCE_OK);
    ASSERT_EQ(BCSetModWidthN(r.bc, 339), BCE_OK);  // 4 pixels at 300 dpi
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    EXPECT_EQ(BCGet2D_XRows(r.bc), 151);
    EXPECT_EQ(BCGet2D_XCols(r.bc), 151);
    const zvtest::Decoded d = DecodeImage(zvtest::RenderPng(r.bc, tagRECT{0, 0, 60000, 60000}), 4 * 151);
    EXPECT_EQ(d.text, data);
}

TEST(DrawAztec, FitModeTakesTheLargestSquareAtTheLeft)
{
    for (bool rune : {false, true}) {
        AztecRecord r(rune ? "42" : "square");
        ASSERT_EQ(BCSet_Aztec_RuneMode(r.bc, rune), BCE_OK);
        ASSERT_EQ(BCCreate(r.bc), BCE_OK);
        EXPECT_EQ(BCGet2D_XRows(r.bc), rune ? 11 : 15);
        zvtest::InkExtent e;
        e.Collect(r.bc);
        const tagRECT rect{0, 0, 40000, 30000};
        ASSERT_EQ(BCDrawCB(r.bc, nullptr, &rect), BCE_OK);
        // The orientation marks put dark modules at the top-left corner; the
        // finder's rings reach within a module of the other edges.
        EXPECT_NEAR(e.minX, 0.0, 1e-6);
        EXPECT_NEAR(e.minY, 0.0, 1e-6);
        EXPECT_NEAR(e.maxX, 30.0, 30.0 / (rune ? 11 : 15) + 1e-6);
        EXPECT_NEAR(e.maxY, 30.0, 30.0 / (rune ? 11 : 15) + 1e-6);
        EXPECT_LE(e.maxX, 30.0 + 1e-6);
    }
}

}  // namespace
