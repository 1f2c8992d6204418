// Print ratio: group defaults, ratio texts and the composite measure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "core/printratio.h"
#include "support/Record.h"

namespace {

class PrintRatio : public zvtest::RecordTest {
protected:
    BCRESULT Init(int type, const char* ratio = nullptr)
    {
        bc->eBCType = type;
        EXPECT_EQ(BCSetRatioA(bc, ratio), BCE_OK);
        return _InitPrintRatio(bc);
    }
    std::vector<double> Bars(int n) const { return {bc->arrdBarWidth, bc->arrdBarWidth + n}; }
    std::vector<double> Spaces(int n) const { return {bc->arrdSpaceWidth, bc->arrdSpaceWidth + n}; }
    bool RestZero(int bars, int spaces) const
    {
        for (int i = bars; i < BC_WIDTH_CLASSES; ++i)
            if (bc->arrdBarWidth[i] != 0.0) return false;
        for (int i = spaces; i < BC_WIDTH_CLASSES; ++i)
            if (bc->arrdSpaceWidth[i] != 0.0) return false;
        return true;
    }
};

TEST_F(PrintRatio, GroupDefaults)
{
    const struct {
        std::vector<int> types;
        std::vector<double> bars;
        std::vector<double> spaces;
    } groups[] = {
        {{1}, {1, 2.24, 3.48}, {1, 2.24}},
        {{2, 5}, {1, 3, 4.5}, {1, 3}},
        {{86}, {1, 2, 3}, {1, 2}},
        {{3, 6, 8, 9, 18, 19, 21, 22, 32, 50, 87, 89, 94, 95, 99, 101}, {1, 3}, {1, 3}},
        {{52}, {1, 2.5}, {1, 2.5}},
        {{4, 7}, {1, 3}, {1}},
        {{46, 47}, {1, 2}, {1, 2}},
        {{51}, {1, 3, 2, 4}, {2, 3}},
        {{77}, {1}, {3, 4}},
        {{10, 11, 12, 13, 14, 15, 16, 17, 20, 25, 33, 34, 35, 36, 37, 38, 39, 48, 59, 60, 61, 62, 69, 72, 74, 75, 88,
          96, 98, 100, 110, 111},
         {1, 2, 3, 4},
         {1, 2, 3, 4}},
        {{28, 40, 41, 42, 43, 44, 45, 53, 58, 63, 64, 65, 66, 67, 68, 70, 71, 76, 82, 83, 85, 90, 91, 92, 93, 97, 102,
          103, 104, 105},
         {1},
         {1}},
        {{55, 56, 106, 107}, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6}},
        {{84, 108, 109}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
        {{29, 30, 31, 78, 79, 80, 81}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& g : groups) {
        for (int type : g.types) {
            // Leftovers of an earlier ratio must not survive the default road.
            for (double& w : bc->arrdBarWidth) w = 9.5;
            for (double& w : bc->arrdSpaceWidth) w = 9.5;
            ASSERT_EQ(Init(type), BCE_OK) << type;
            const int nb = static_cast<int>(g.bars.size());
            const int ns = static_cast<int>(g.spaces.size());
            EXPECT_EQ(Bars(nb), g.bars) << type;
            EXPECT_EQ(Spaces(ns), g.spaces) << type;
            EXPECT_TRUE(RestZero(nb, ns)) << type;
            EXPECT_EQ(bc->nCountBars, BCGetCountBars(type)) << type;
            EXPECT_EQ(bc->nCountSpaces, BCGetCountSpaces(type)) << type;
        }
    }
}

TEST_F(PrintRatio, Code128WithoutRatioText)
{
    ASSERT_EQ(Init(BCT_CODE128), BCE_OK);
    EXPECT_EQ(Bars(4), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(Spaces(4), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_TRUE(RestZero(4, 4));
    // An empty text is no text.
    ASSERT_EQ(Init(BCT_CODE128, ""), BCE_OK);
    EXPECT_EQ(Bars(4), (std::vector<double>{1, 2, 3, 4}));
}

TEST_F(PrintRatio, RatioTexts)
{
    ASSERT_EQ(Init(BCT_2OF5_INTERLEAVED, "1:2.5:1:2,5"), BCE_OK);
    EXPECT_EQ(Bars(2), (std::vector<double>{1, 2.5}));
    EXPECT_EQ(Spaces(2), (std::vector<double>{1, 2.5}));

    // Fields the text does not reach get no width, without an error.
    ASSERT_EQ(Init(BCT_2OF5_INTERLEAVED, "1:3"), BCE_OK);
    EXPECT_EQ(Bars(2), (std::vector<double>{1, 3}));
    EXPECT_EQ(Spaces(2), (std::vector<double>{0, 0}));

    // A second separator fails; what was read stays.
    EXPECT_EQ(Init(BCT_2OF5_INTERLEAVED, "1:2.5.1"), BCE_INVALID_PARAMETER);
    EXPECT_EQ(bc->arrdBarWidth[0], 1.0);
    EXPECT_EQ(Init(BCT_2OF5_INTERLEAVED, "1:x"), BCE_INVALID_PARAMETER);
    EXPECT_EQ(Init(BCT_2OF5_INTERLEAVED, "1;3"), BCE_INVALID_PARAMETER);

    // Characters after the group's last field are not read.
    ASSERT_EQ(Init(BCT_2OF5_INTERLEAVED, "1:3:1:3:junk"), BCE_OK);
    EXPECT_EQ(Spaces(2), (std::vector<double>{1, 3}));

    // The text names classes in the group's order: Code 11 is A B C a b.
    ASSERT_EQ(Init(BCT_CODE11, "1:2:3:1.5:2.75"), BCE_OK);
    EXPECT_EQ(Bars(3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(Spaces(2), (std::vector<double>{1.5, 2.75}));
    // Pharmacode: A B C D a b; Korean postal: A a b.
    ASSERT_EQ(Init(51, "1:2:3:4:5:6"), BCE_OK);
    EXPECT_EQ(Bars(4), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(Spaces(2), (std::vector<double>{5, 6}));
    ASSERT_EQ(Init(77, "2:5:6"), BCE_OK);
    EXPECT_EQ(Bars(1), (std::vector<double>{2}));
    EXPECT_EQ(Spaces(2), (std::vector<double>{5, 6}));
}

TEST_F(PrintRatio, RatioTextLeavesOtherClassesAlone)
{
    bc->arrdBarWidth[5] = 7.0;
    bc->arrdSpaceWidth[3] = 8.0;
    ASSERT_EQ(Init(BCT_2OF5_INTERLEAVED, "2:4:2:4"), BCE_OK);
    EXPECT_EQ(bc->arrdBarWidth[5], 7.0);
    EXPECT_EQ(bc->arrdSpaceWidth[3], 8.0);
    EXPECT_EQ(Bars(2), (std::vector<double>{2, 4}));
}

TEST_F(PrintRatio, CompositeIsMeasuredAsDataBar)
{
    bc->compSym.bCCPresent = 1;
    ASSERT_EQ(Init(BCT_EAN13), BCE_OK);
    EXPECT_EQ(Bars(9), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Spaces(9), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(bc->nCountBars, BCGetCountBars(BCT_RSS14));
    EXPECT_EQ(bc->nCountSpaces, BCGetCountSpaces(BCT_RSS14));
    // A ratio text is read in the DataBar order A..I, a..i.
    ASSERT_EQ(Init(BCT_EAN13, "1:2:3:4:5:6:7:8:9:1:2:3:4:5:6:7:8:10"), BCE_OK);
    EXPECT_EQ(bc->arrdSpaceWidth[8], 10.0);
}

TEST_F(PrintRatio, ReservedAndOutOfRangeTypes)
{
    for (int type : {23, 24, 26, 27, 49, 54, 73}) {
        EXPECT_EQ(Init(type), BCE_NOT_IMPLEMENTED) << type;
        EXPECT_EQ(Init(type, "1:2"), BCE_UNEXPECTED) << type;
    }
    for (int type : {0, 57}) {
        EXPECT_EQ(Init(type), BCE_OK) << type;
        EXPECT_EQ(Init(type, "1:2"), BCE_OK) << type;
    }
    EXPECT_EQ(Init(112), BCE_INVALID_PARAMETER);
    EXPECT_EQ(Init(112, "1:2"), BCE_UNEXPECTED);
    EXPECT_EQ(Init(-1), BCE_INVALID_PARAMETER);
    EXPECT_EQ(_InitPrintRatio(nullptr), BCE_INVALID_PARAMETER);
}

}  // namespace
