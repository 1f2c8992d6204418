/*
 * Exercises composite symbols, a linear bar code joined to a 2D component, from the permission
 * queries up to finished layouts. The creating tests set type and component through one small
 * owner of the handle, pass both texts in a single string split by a bar character, and read the
 * outcome from the handle's compSym and pdf417 fields. Those fields describe a layout only after
 * creation has succeeded, so the layout tests assert the result code first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/barcstruct.h"
#include "linear/composite.h"
#include "zorvanta.h"

namespace {

struct Record {
    tag_BarCode* bc = nullptr;
    // The setters' results are dropped, so a refused combination shows only in what Create
    // answers.
    Record(int type, int component)
    {
        BCAlloc(&bc);
        BCSetBCType(bc, type);
        BCSet2DCompositeComponent(bc, component);
    }
    ~Record() { BCFree(bc); }
    BCRESULT Create(const std::string& data)
    {
        BCSetTextA(bc, data.c_str(), static_cast<int>(data.size()));
        return BCCreate(bc);
    }
};

}  // namespace

TEST(CompositeTable, AnswersWhichTypesTakeWhichComponents)
{
    EXPECT_EQ(BCIsCompositeAllowed(BCT_UPCA_NOCC), 0);
    EXPECT_EQ(BCIsCompositeAllowed(BCT_GS1_128_NOCC), 0);
    EXPECT_EQ(BCIsCompositeAllowed(BCT_UPCA), 1);
    // CC_AUTO answers 0 here although GS1-128 is created with it below, so this query does not
    // tell whether auto may be set.
    EXPECT_EQ(BCIsCompositeComponentAllowed(BCT_GS1_128, CC_AUTO), 0);
    EXPECT_EQ(BCIsCompositeComponentAllowed(BCT_GS1_128, CC_C), 1);
    EXPECT_EQ(BCIsCompositeComponentAllowed(BCT_EAN13, CC_C), 0);
    tag_BarCode* bc = nullptr;
    BCAlloc(&bc);
    EXPECT_EQ(BCSet2DCompositeComponent(bc, 5), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSet2DCompositeComponent(bc, -1), BCE_INVALID_PARAMETER);
    // The refused values 5 and -1 must leave CC_NONE in place.
    EXPECT_EQ(BCGet2DCompositeComponent(bc), CC_NONE);
    EXPECT_EQ(BCSet2DCompositeComponent(nullptr, 1), BCE_INVALID_PARAMETER);
    BCFree(bc);
}

TEST(CompositeLayout, Ean13WithCCA)
{
    Record r(BCT_EAN13, CC_A);
    ASSERT_EQ(r.Create("331234567890|(21)1234"), BCE_OK);
    const auto& cs = r.bc->compSym;
    EXPECT_EQ(cs.bCCPresent, 1);
    EXPECT_EQ(cs.nCCTypeUsed, CC_A);
    EXPECT_EQ(cs.nCCWidth, 99);
    EXPECT_EQ(cs.nCCLeft, 8);
    EXPECT_EQ(cs.nWidth, 113);
    EXPECT_EQ(cs.nHeight, 6 + 80 + 2 * r.bc->pdf417.nRowsUsed);
    ASSERT_NE(cs.pszSeparator, nullptr);
    const std::string sep(cs.pszSeparator);
    ASSERT_EQ(sep.size(), 3u * 113);
    for (int row = 0; row < 3; ++row) {
        std::string dark;
        // The rows lie end to end, so module 10 of the middle row is character 113 + 10 = 123.
        for (int i = 0; i < 113; ++i)
            if (sep[static_cast<size_t>(row * 113 + i)] == 'A') dark += std::to_string(i) + " ";
        EXPECT_EQ(dark, row == 1 ? "10 106 " : "11 105 ") << row;
    }
}

TEST(CompositeLayout, Ean8WithCCBMovesTheLinearPart)
{
    Record r(BCT_EAN8, CC_B);
    ASSERT_EQ(r.Create("1234567|(21)1234"), BCE_OK);
    // The component holds the left edge and the linear part moves 7 modules right.
    EXPECT_EQ(r.bc->compSym.nLinearLeft, 7);
    EXPECT_EQ(r.bc->compSym.nCCLeft, 0);
    EXPECT_EQ(r.bc->compSym.nWidth, 88);
}

TEST(CompositeCreate, RefusesComponentsTheTypeDoesNotTake)
{
    Record r(BCT_UPCA_NOCC, CC_A);
    EXPECT_EQ(r.Create("12345678901|(21)1"), BCE_NOT_SUPPORTED);
    EXPECT_EQ(BCGet_CompSym_ErrorInCC(r.bc), 1);
}

TEST(CompositeCreate, AutoOnGS1128GrowsToCCC)
{
    std::string big = "(10)";
    big += std::string(250, 'a');
    Record r(BCT_GS1_128, CC_AUTO);
    ASSERT_EQ(r.Create("(01)12345678901231(21)12345678901234567890ABCDEFGHIJ|" + big), BCE_OK);
    EXPECT_EQ(r.bc->compSym.nCCTypeUsed, CC_C);
    EXPECT_LE(r.bc->pdf417.nRowsUsed * r.bc->pdf417.nColumnsUsed, 928);
    // EAN-13 takes no CC-C, so the same component text has nothing to grow into.
    Record e(BCT_EAN13, CC_AUTO);
    EXPECT_EQ(e.Create("331234567890|" + big), BCE_INPUT_TOO_LONG);
}
