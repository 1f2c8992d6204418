// The EPS of whole symbols against the EPS this library wrote before its
// PostScript was made compact (tests/data/eps/): Ghostscript must paint the
// same pixels from both, and the document must keep its EPSF-3.0 frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/OutputHarness.h"

namespace {

using drawtest::Image;

struct Case {
    const char* name;
    int type;
    std::string data;
    tagRECT rect;  // thousandths of a millimetre
    void (*tune)(tag_BarCode*);
};

std::string Repeat(const std::string& unit, size_t n)
{
    std::string s;
    for (int i = 0; s.size() < n; ++i) s += unit + std::to_string(i) + ";";
    return s.substr(0, n);
}

std::string Digits(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>('0' + (i * 7 + 3) % 10);
    return s;
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"code128", BCT_CODE128, "ZORVANTA-BENCH-0123456789", {0, 0, 80000, 20000}, nullptr},
        {"ean13", BCT_EAN13, "400638133393", {0, 0, 40000, 25000}, nullptr},
        {"qr", BCT_QRCODE, Repeat("zorvanta-", 100), {0, 0, 40000, 40000}, nullptr},
        // Whole pixels a module from a whole-pixel origin: every edge sits on
        // a pixel boundary, where the least change of a number shows.
        {"qr-whole-pixels-rotated", BCT_QRCODE, Repeat("zorvanta-", 60), {0, 0, 30000, 30000},
         [](tag_BarCode* bc) {
             BCSetOptResolution(bc, 1);
             BCSetRotation(bc, 1);
         }},
        {"datamatrix", BCT_DATAMATRIX, Digits(100), {0, 0, 30000, 30000},
         [](tag_BarCode* bc) { BCSet_DM_Size(bc, 14); }},
        // Reduced modules keep their gaps: runs of them are not one rectangle.
        {"datamatrix-reduced", BCT_DATAMATRIX, Digits(40), {0, 0, 20000, 20000},
         [](tag_BarCode* bc) { BCSetBarWidthReduction(bc, 15, MU_PERCENT); }},
        {"aztec", BCT_AZTEC, Repeat("AZTEC-", 80), {0, 0, 30000, 30000}, [](tag_BarCode* bc) {
             BCSetRotation(bc, 2);
         }},
        {"maxicode", BCT_MAXICODE, "ZORVANTA MAXICODE 0123456789", {0, 0, 30000, 30000}, nullptr},
        {"pdf417", BCT_PDF417, Repeat("pdf417-", 100), {0, 0, 60000, 30000}, nullptr},
    };
    return cases;
}

std::string Eps(const Case& c)
{
    tag_BarCode* bc = nullptr;
    EXPECT_EQ(BCAlloc(&bc), BCE_OK);
    EXPECT_EQ(BCSetBCType(bc, c.type), BCE_OK);
    EXPECT_EQ(BCSetTextA(bc, c.data.data(), static_cast<int>(c.data.size())), BCE_OK);
    if (c.tune) c.tune(bc);
    EXPECT_EQ(BCCreate(bc), BCE_OK);
    long size = 1;
    char one[1];
    EXPECT_EQ(BCPostscriptToMemoryExt(bc, one, &size, &c.rect, 1), BCE_OUT_OF_MEMORY);
    std::string eps(static_cast<size_t>(size), '\0');
    EXPECT_EQ(BCPostscriptToMemoryExt(bc, eps.data(), &size, &c.rect, 1), BCE_OK);
    eps.resize(static_cast<size_t>(size));
    BCFree(bc);
    return eps;
}

std::string FixturePath(const Case& c) { return std::string(ZV_SOURCE_DIR) + "/tests/data/eps/" + c.name + ".eps"; }

Image Render(const std::string& eps, int dpi)
{
    drawtest::TempDir dir;
    const std::string in = dir.File("in.eps"), png = dir.File("out.png");
    drawtest::WriteFile(in, eps);
    zvtest::EpsToPng(in, png, dpi);
    Image img;
    EXPECT_TRUE(drawtest::ReadPng(drawtest::ReadFile(png), &img));
    return img;
}

// The lines of the comment section, %!PS-Adobe to %%EndComments.
std::string Comments(const std::string& eps)
{
    const size_t end = eps.find("%%EndComments\n");
    return end == std::string::npos ? std::string() : eps.substr(0, end);
}

TEST(EpsPixels, SymbolsRenderToTheSamePixelsAsBefore)
{
    if (!drawtest::HaveGhostscript()) GTEST_SKIP() << "ghostscript not installed";
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::string before = drawtest::ReadFile(FixturePath(c));
        ASSERT_FALSE(before.empty()) << FixturePath(c);
        const std::string now = Eps(c);
        EXPECT_EQ(now.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
        EXPECT_EQ(Comments(now), Comments(before));
        EXPECT_EQ(now.substr(now.size() - 6), "%%EOF\n");
        for (int dpi : {300, 600}) {
            const Image a = Render(before, dpi), b = Render(now, dpi);
            ASSERT_EQ(b.width, a.width) << dpi;
            ASSERT_EQ(b.height, a.height) << dpi;
            size_t differ = 0;
            for (size_t i = 0; i < a.px.size(); ++i) differ += a.px[i] != b.px[i];
            EXPECT_EQ(differ, 0u) << dpi << " dpi";
        }
    }
}

}  // namespace
