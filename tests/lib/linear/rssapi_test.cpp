// Segments per row of GS1 DataBar Expanded Stacked.
#include <gtest/gtest.h>

#include "core/barcstruct.h"
#include "support/Record.h"
#include "zorvanta.h"

namespace {

using RssSegmPerRow = zvtest::RecordTest;

TEST_F(RssSegmPerRow, StoresEvenCountsFromTwoToTwentyAndTheDefault)
{
    EXPECT_EQ(BCGet_RSS_SegmPerRow(bc), -1);  // the record's default
    // Ending on -1 shows that the default can be set again after an explicit count.
    for (int n : {2, 4, 10, 20, -1}) {
        EXPECT_EQ(BCSet_RSS_SegmPerRow(bc, n), BCE_OK) << n;
        EXPECT_EQ(bc->rss.nSegmPerRow, n);
        EXPECT_EQ(BCGet_RSS_SegmPerRow(bc), n);
    }
}

TEST_F(RssSegmPerRow, RefusesOtherCountsAndKeepsTheSetting)
{
    ASSERT_EQ(BCSet_RSS_SegmPerRow(bc, 6), BCE_OK);
    // 0 and 22 lie just outside the even range, -2 just below the default, and 19 and 21 are the
    // odd neighbours of 20.
    for (int n : {0, 1, 3, 5, 19, 21, 22, -2, 1000}) {
        EXPECT_EQ(BCSet_RSS_SegmPerRow(bc, n), BCE_INVALID_PARAMETER) << n;
        EXPECT_EQ(bc->rss.nSegmPerRow, 6) << n;
    }
    EXPECT_EQ(BCSet_RSS_SegmPerRow(nullptr, 4), BCE_INVALID_PARAMETER);
    // Without a record the getter answers 0, a count the setter refuses, so it cannot be mistaken
    // for a setting or for the default -1.
    EXPECT_EQ(BCGet_RSS_SegmPerRow(nullptr), 0);
}

TEST_F(RssSegmPerRow, TravelsWithACopyOfTheRecord)
{
    ASSERT_EQ(BCSet_RSS_SegmPerRow(bc, 8), BCE_OK);
    zvtest::Record copy;
    ASSERT_EQ(CopyBarcodeStructure(copy.bc, bc), BCE_OK);
    EXPECT_EQ(BCGet_RSS_SegmPerRow(copy.bc), 8);
}

}  // namespace
