// EAN/UPC types with their add-ons through the whole road: the catalogue's
// sample data, created, drawn as an image with guard bars and add-on gap,
// read back by an outside decoder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/barcstruct.h"
#include "support/DrawTestUtil.h"
#include "support/OutputHarness.h"
#include "support/Record.h"

namespace {

zvtest::Decoded RenderAndDecode(tag_BarCode* bc, const char* format)
{
    // White margins: EAN/UPC readers need their quiet zones.
    const zvtest::GreyImage g =
        zvtest::WithMargin(zvtest::ToGrey(zvtest::RenderPng(bc, tagRECT{0, 0, 50000, 25000})), 60);
    return zvtest::Decode(g, format, false, true);
}

TEST(EanUpcRoad, SamplesWithAddOnsReadBack)
{
    const struct {
        int type;
        const char* format;
        const char* text;   // as set
        const char* read;   // main symbol, then the add-on
    } cases[] = {
        {BCT_EAN13, "EAN13", "400638133393", "4006381333931"},
        {BCT_EAN13_P2, "EAN13", "40063813339312", "4006381333931 12"},
        {BCT_EAN13_P5, "EAN13", "400638133393154321", "4006381333931 54321"},
        {BCT_EAN8, "EAN8", "9638507", "96385074"},
        {BCT_EAN8_P5, "EAN8", "963850712345", "96385074 12345"},
        {BCT_UPCA, "UPCA", "03600029145", "036000291452"},
        {BCT_UPCA_P2, "UPCA", "0360002914523", "036000291452 23"},
        {BCT_UPCE, "UPCE", "0123456", "01234565"},
        {BCT_UPCE_P5, "UPCE", "012345612345", "01234565 12345"},
    };
    for (const auto& c : cases) {
        zvtest::Record r;
        ASSERT_EQ(BCSetBCType(r.bc, c.type), BCE_OK);
        ASSERT_EQ(r.SetTextA(c.text), BCE_OK);
        ASSERT_EQ(r.Create(), BCE_OK) << c.type << " " << c.text;
        const zvtest::Decoded d = RenderAndDecode(r.bc, c.format);
        EXPECT_TRUE(d.valid) << c.type;
        EXPECT_EQ(d.text, c.read) << c.type;
    }
}

}  // namespace
