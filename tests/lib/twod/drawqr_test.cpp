// QR Code and Micro QR Code through the whole road: text as set, create,
// output, read back by an outside decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/barcstruct.h"
#include "render/sizeapi.h"
#include "support/DrawTestUtil.h"
#include "support/OutputHarness.h"
#include "support/Record.h"
#include "twod/packedmatrix.h"

namespace {

struct QrRecord : zvtest::Record {
    QrRecord(int type, const std::string& data) : Record(type, data) {}

    zvtest::Decoded RenderPng(const tagRECT& rect, const char* format)
    {
        // A quiet zone of white around the symbol, as printed labels have.
        const zvtest::GreyImage framed = zvtest::WithMargin(zvtest::ToGrey(zvtest::RenderPng(bc, rect)), 40);
        return zvtest::Decode(framed, format, false, true);
    }
};

TEST(DrawQR, EveryRotationDecodes)
{
    const std::string data = "ZORVANTA QR 0123456789 https://example.invalid/?q=1";
    for (int quarter = 0; quarter < 4; ++quarter) {
        QrRecord r(BCT_QRCODE, data);
        ASSERT_EQ(BCSetRotation(r.bc, quarter), BCE_OK);
        ASSERT_EQ(BCCreate(r.bc), BCE_OK);
        const zvtest::Decoded d = r.RenderPng(tagRECT{0, 0, 40000, 40000}, "QRCode");
        EXPECT_TRUE(d.valid) << quarter;
        EXPECT_EQ(d.text, data) << quarter;
    }
}

TEST(DrawQR, MicroQRDecodes)
{
    QrRecord r(BCT_MICROQR, "12345678");
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    const zvtest::Decoded d = r.RenderPng(tagRECT{0, 0, 15000, 15000}, "MicroQRCode");
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.text, "12345678");
}

TEST(DrawQR, FitModeTakesTheLargestSquareAtTheLeftTop)
{
    QrRecord r(BCT_QRCODE, "square");
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    zvtest::InkExtent e;
    e.Collect(r.bc);
    const tagRECT rect{0, 0, 40000, 30000};
    ASSERT_EQ(BCDrawCB(r.bc, nullptr, &rect), BCE_OK);
    // Finder patterns put dark modules in three corners of the 30 mm square.
    EXPECT_NEAR(e.minX, 0.0, 1e-6);
    EXPECT_NEAR(e.minY, 0.0, 1e-6);
    EXPECT_NEAR(e.maxX, 30.0, 1e-6);
    EXPECT_NEAR(e.maxY, 30.0, 1e-6);
    // The mask the drawer chose is not written back.
    EXPECT_EQ(r.bc->qr.eMask, -1);
}

TEST(DrawQR, SizeQueriesKnowTheSymbol)
{
    QrRecord r(BCT_QRCODE, "01234567");
    ASSERT_EQ(BCSet_QR_Version(r.bc, 1), BCE_OK);
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    EXPECT_EQ(BCGet2D_XRows(r.bc), 21);
    EXPECT_EQ(BCGet2D_XCols(r.bc), 21);
}

// Drawing reads the modules the create kept: with them all light, nothing
// dark is drawn.
TEST(DrawQR, DrawsTheStoredModules)
{
    QrRecord r(BCT_QRCODE, "01234567");
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    const drawtest::Image before = zvtest::RenderPng(r.bc, tagRECT{0, 0, 20000, 20000});
    ASSERT_TRUE(std::any_of(before.px.begin(), before.px.end(), [](uint8_t v) { return v < 128; }));
    memset(r.bc->qr.modules.pWords, 0, PackedBytes(r.bc->qr.modules));
    const drawtest::Image after = zvtest::RenderPng(r.bc, tagRECT{0, 0, 20000, 20000});
    EXPECT_TRUE(std::none_of(after.px.begin(), after.px.end(), [](uint8_t v) { return v < 128; }));
}

// A run of touching dark modules in a row is one rectangle; a bar callback
// still sees every module, and reduced modules keep their gaps.
TEST(DrawQR, RunsOfModulesAreOneRectangle)
{
    QrRecord r(BCT_QRCODE, "RUNS OF MODULES 0123456789");
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    const tagPackedModules& m = r.bc->qr.modules;
    size_t dark = 0, runs = 0;
    for (int y = 0; y < m.nRows; ++y)
        for (int x = 0; x < m.nCols; ++x) {
            dark += PackedModule(m, x, y) != 0;
            runs += PackedModule(m, x, y) != 0 && (x == 0 || PackedModule(m, x - 1, y) == 0);
        }
    ASSERT_LT(runs, dark);
    const tagRECT rect{0, 0, 30000, 30000};
    BCSetPCLMode(r.bc, 1);  // PCL 5 without HP-GL/2: rectangle fills
    auto pclFills = [&]() {
        long size = 1 << 20;
        std::string pcl(static_cast<size_t>(size), '\0');
        EXPECT_EQ(BCPCLToMemoryExt(r.bc, pcl.data(), &size, &rect, 0), BCE_OK);
        pcl.resize(static_cast<size_t>(size));
        size_t fills = 0;
        for (size_t at = pcl.find("\x1b*c0P"); at != std::string::npos; at = pcl.find("\x1b*c0P", at + 1)) ++fills;
        return fills;
    };
    EXPECT_EQ(pclFills(), runs);

    ASSERT_EQ(BCSetBarWidthReduction(r.bc, 10, MU_PERCENT), BCE_OK);
    EXPECT_EQ(pclFills(), dark);
    ASSERT_EQ(BCSetBarWidthReduction(r.bc, 0, MU_PERCENT), BCE_OK);

    size_t bars = 0;
    BCSetCBData(r.bc, &bars);
    BCSetFuncDrawBar(r.bc, [](void* data, HDC, double, double, double, double) -> BCRESULT {
        ++*static_cast<size_t*>(data);
        return BCE_OK;
    });
    EXPECT_EQ(BCDrawCB(r.bc, nullptr, &rect), BCE_OK);
    EXPECT_EQ(bars, dark);
}

}  // namespace
