// Data Matrix properties, the size-name lists and the size and capacity
// functions.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "core/barcstruct.h"
#include "support/Record.h"
#include "twod/datamatrix.h"

namespace {

using Rec = zvtest::Record;

// A refused call must leave the stored value alone, so the getters are read after the refusals: 30
// is stored, 31 and -1 are turned down, and the size still reads 30.
TEST(DataMatrixApi, SettersStoreAcceptedValuesAndRefuseTheRest)
{
    Rec r;
    EXPECT_EQ(BCGet_DM_Size(r.bc), 0);
    EXPECT_EQ(BCSet_DM_Size(r.bc, 30), BCE_OK);
    EXPECT_EQ(BCSet_DM_Size(r.bc, 31), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSet_DM_Size(r.bc, -1), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGet_DM_Size(r.bc), 30);
    EXPECT_EQ(BCSet_DM_Format(r.bc, 5), BCE_OK);
    EXPECT_EQ(BCSet_DM_Format(r.bc, 6), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGet_DM_Format(r.bc), 5);
    EXPECT_EQ(BCSet_DM_Rectangular(r.bc, 7), BCE_OK);
    EXPECT_EQ(BCGet_DM_Rectangular(r.bc), 7);
    EXPECT_EQ(BCSet_DM_EnforceBinaryEncoding(r.bc, 1), BCE_OK);
    EXPECT_EQ(BCGet_DM_EnforceBinaryEncoding(r.bc), 1);

    EXPECT_EQ(BCGet_DM_AppendSum(r.bc), -1);
    EXPECT_EQ(BCGet_DM_AppendIndex(r.bc), -1);
    EXPECT_EQ(BCGet_DM_AppendFileID(r.bc), -1);
    EXPECT_EQ(BCSet_DM_Append(r.bc, 3, 2, 300), BCE_OK);
    // Totals 1 and 17 and indexes 0 and 17 are each refused. The calls pass file ID 9, so a
    // partial write would show against the stored 3, 2, 300.
    const struct {
        int total, index;
    } refused[] = {{1, 1}, {17, 1}, {3, 0}, {3, 17}};
    for (const auto& c : refused) EXPECT_EQ(BCSet_DM_Append(r.bc, c.total, c.index, 9), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGet_DM_AppendSum(r.bc), 3);
    EXPECT_EQ(BCGet_DM_AppendIndex(r.bc), 2);
    EXPECT_EQ(BCGet_DM_AppendFileID(r.bc), 300);
    // Three times -1 is accepted although no real total is, and restores what a fresh record
    // reports.
    EXPECT_EQ(BCSet_DM_Append(r.bc, -1, -1, -1), BCE_OK);

    EXPECT_EQ(BCSet_DM_Size(nullptr, 1), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSet_DM_Append(nullptr, 2, 1, 0), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGet_DM_Size(nullptr), 0);
    // A null record gives 0 here, while a fresh record gives -1.
    EXPECT_EQ(BCGet_DM_AppendSum(nullptr), 0);

    EXPECT_EQ(BC_DM_IsAppendAllowed(3), 0);
    EXPECT_EQ(BC_DM_IsAppendAllowed(4), 0);
    EXPECT_EQ(BC_DM_IsAppendAllowed(5), 1);
    EXPECT_EQ(BC_DM_IsAppendAllowed(0), 1);
}

TEST(DataMatrixApi, SizeListsSurviveALibraryRestart)
{
    // The second round starts after the lists were deleted, so the pointers are fetched anew and
    // the names must have been rebuilt.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(BCGetDataMatrixSizesCount(), 31);
        const char* const* a = BCGetDataMatrixSizesA();
        const wchar_t* const* w = BCGetDataMatrixSizesW();
        ASSERT_NE(a, nullptr);
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(a[0], "Default");
        EXPECT_STREQ(a[1], "10  x 10");
        EXPECT_STREQ(a[21], "104 x 104");
        EXPECT_STREQ(a[25], "8   x 18");
        EXPECT_STREQ(a[30], "16  x 48");
        EXPECT_STREQ(w[30], L"16  x 48");
        EXPECT_EQ(BCGetDataMatrixSizesA(), a);
        DeleteDataMatrixSizes();
    }
}

TEST(DataMatrixApi, SizesAndCapacities)
{
    // Rows sit in the high 16 bits, columns in the low: 8 x 18 is 8 * 65536 + 18 = 524306.
    EXPECT_EQ(Datamatrix_GetSize(1), (10 << 16) | 10);
    EXPECT_EQ(Datamatrix_GetSize(25), (8 << 16) | 18);
    EXPECT_EQ(static_cast<uint32_t>(Datamatrix_GetSize(0)), 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<uint32_t>(Datamatrix_GetSize(31)), 0xFFFFFFFFu);

    // A saMode of 1 costs 4 at index 24 (1556 to 1552), and index 1 stops at 0 instead of going
    // negative. Indexes 0 and 99 answer with the largest capacity.
    const struct {
        int index, saMode, capacity;
    } caps[] = {{1, 0, 1}, {1, 1, 0}, {1, 2, 0}, {0, 0, 1556}, {24, 1, 1552}, {30, 0, 47}, {99, 0, 1556}};
    for (const auto& c : caps) EXPECT_EQ(Datamatrix_GetCapacity(c.index, c.saMode), c.capacity) << c.index;

    // One byte moves from index 1 to 3 under saMode 1; length 0 still needs a symbol, and 1557
    // exceeds the largest, giving -1.
    const struct {
        int length, saMode, version;
    } req[] = {{1557, 0, -1}, {1556, 0, 24}, {40, 0, 9}, {1, 0, 1}, {1, 1, 3}, {0, 0, 1}};
    for (const auto& c : req) EXPECT_EQ(Datamatrix_GetRequiredVersion(c.length, c.saMode), c.version) << c.length;
}

}  // namespace
