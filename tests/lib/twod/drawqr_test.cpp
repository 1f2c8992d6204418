// QR Code and Micro QR Code through the whole road: text as set, create,
// output, read back by an outside decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/barcstruct.h"
#include "platform/drawlib/DrawTestUtil.h"
#include "render/sizeapi.h"
#include "support/OutputHarness.h"
#include "support/Record.h"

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

}  // namespace
