// Segments per row of GS1 DataBar Expanded Stacked.
#include <gtest/gtest.h>

#include "core/barcstruct.h"
#include "support/OutputHarness.h"
#include "support/Record.h"
#include "zorvanta.h"

namespace {

using RssSegmPerRow = zvtest::RecordTest;

TEST_F(RssSegmPerRow, StoresEvenCountsFromTwoToTwentyTwoAndTheDefault)
{
    // The fixture's fresh record holds -1, which the setter also takes back, so a caller can
    // return to the default after choosing a count.
    EXPECT_EQ(BCGet_RSS_SegmPerRow(bc), -1);  // the record's default
    for (int n : {2, 4, 10, 20, 22, -1}) {
        EXPECT_EQ(BCSet_RSS_SegmPerRow(bc, n), BCE_OK) << n;
        EXPECT_EQ(bc->rss.nSegmPerRow, n);
        EXPECT_EQ(BCGet_RSS_SegmPerRow(bc), n);
    }
}

TEST_F(RssSegmPerRow, RefusesOtherCountsAndKeepsTheSetting)
{
    // 6 differs from the default -1, so a refused call that reset or overwrote the field would
    // show below.
    ASSERT_EQ(BCSet_RSS_SegmPerRow(bc, 6), BCE_OK);
    for (int n : {0, 1, 3, 5, 19, 21, 23, 24, -2, 1000}) {
        EXPECT_EQ(BCSet_RSS_SegmPerRow(bc, n), BCE_INVALID_PARAMETER) << n;
        EXPECT_EQ(bc->rss.nSegmPerRow, 6) << n;
    }
    EXPECT_EQ(BCSet_RSS_SegmPerRow(nullptr, 4), BCE_INVALID_PARAMETER);
    // The setter refuses 0, so a 0 from the getter can't be mistaken for a stored count.
    EXPECT_EQ(BCGet_RSS_SegmPerRow(nullptr), 0);
}

// 22 segments a row, the most ISO/IEC 24724 allows: the 22 characters of
// the longest data in one row (20 a row need two), which reads back.
TEST_F(RssSegmPerRow, TwentyTwoSegmentsHoldTheLongestDataInOneRow)
{
    // The batch after AI 10 has its full 20 characters, so AI 21 may follow without an FNC1; a
    // shorter batch would swallow it.
    const char* data = "0100012345678905" "10ABCDEFGHIJKLMNOPQRST" "21UVWXYZ1234";
    for (int segs : {20, 22}) {
        zvtest::Record r(BCT_RSS_EXPANDED_STACKED, data);
        ASSERT_EQ(BCSet_RSS_SegmPerRow(r.bc, segs), BCE_OK) << segs;
        ASSERT_EQ(BCSetModWidthN(r.bc, 254), BCE_OK);  // 3 pixels at 300 dpi
        ASSERT_EQ(r.Create(), BCE_OK) << segs;
        // nDataWords leaves out the check character: 21 + 1 = 22.
        ASSERT_EQ(r.bc->rss.nDataWords + 1, 22);
        EXPECT_EQ(r.bc->rss.nSegmPerRowUsed, segs);
        EXPECT_EQ(r.bc->rss.nRows, segs == 22 ? 1 : 2);
    }
    zvtest::Record r(BCT_RSS_EXPANDED_STACKED, data);
    ASSERT_EQ(BCSet_RSS_SegmPerRow(r.bc, 22), BCE_OK);
    ASSERT_EQ(BCSetModWidthN(r.bc, 254), BCE_OK);
    ASSERT_EQ(r.Create(), BCE_OK);
    // 22 segments make 11 pairs, each two 17-module characters around a 15-module finder, 49 in
    // all; the two guards add 2 modules each: 543.
    EXPECT_EQ(r.bc->rss.nWidth, 11 * 49 + 4);
    const tagRECT rect{0, 0, 160000, 15000};
    const zvtest::GreyImage img = zvtest::WithMargin(zvtest::ToGrey(zvtest::RenderPng(r.bc, rect)), 40);
    const zvtest::Decoded d = zvtest::Decode(img, "DataBarExpanded", true);  // the pure hint, see oracles
    ASSERT_TRUE(d.valid);
    EXPECT_EQ(d.text, "(01)00012345678905(10)ABCDEFGHIJKLMNOPQRST(21)UVWXYZ1234");
}

TEST_F(RssSegmPerRow, TravelsWithACopyOfTheRecord)
{
    ASSERT_EQ(BCSet_RSS_SegmPerRow(bc, 8), BCE_OK);
    zvtest::Record copy;
    // The new record starts at -1, so reading 8 shows the copy carried it.
    ASSERT_EQ(CopyBarcodeStructure(copy.bc, bc), BCE_OK);
    EXPECT_EQ(BCGet_RSS_SegmPerRow(copy.bc), 8);
}

}  // namespace
