// The Data Matrix tables against ISO/IEC 16022 Table 7 and Annex C as
// tests/data/datamatrix-sizes.tsv and datamatrix-c40-text.tsv hold them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/StandardTable.h"
#include "twod/datamatrix.h"

namespace {

// The rows of a table as numbers, without the column skipColumn.
std::vector<std::vector<int>> ReadTsv(const std::string& name, int skipColumn = -1)
{
    std::vector<std::vector<int>> rows;
    for (const auto& fields : zvtest::ReadStandardTable(name)) {
        // std::stoi throws on a field that does not start with a number, so a text column has to
        // be skipped. Skipping closes the gap: with skipColumn 1, file column 2 becomes f[1].
        std::vector<int> f;
        for (size_t col = 0; col < fields.size(); ++col)
            if (static_cast<int>(col) != skipColumn) f.push_back(std::stoi(fields[col]));
        rows.push_back(f);
    }
    return rows;
}

TEST(DataMatrixTables, EverySizeMatchesTheStandard)
{
    const auto rows = ReadTsv("datamatrix-sizes.tsv");
    ASSERT_EQ(rows.size(), 30u);
    for (const auto& r : rows) {
        const int index = r[0];
        SCOPED_TRACE(index);
        const tagDMSize* s = GetDatamatrixSize(index);
        EXPECT_EQ(s->nRows, r[1]);
        EXPECT_EQ(s->nCols, r[2]);
        // One field, nRegionsH, serves both directions of a square. A rectangle has a single
        // region from top to bottom, so 1 stands in for it here.
        EXPECT_EQ(_DMIsRectangle(index) ? 1 : s->nRegionsH, r[3]);
        EXPECT_EQ(s->nRegionsH, r[4]);
        EXPECT_EQ(s->nRegionRows, r[5]);
        EXPECT_EQ(s->nRegionCols, r[6]);
        EXPECT_EQ(_GetDataRows(index), r[7]);
        EXPECT_EQ(_GetDataCols(index), r[8]);
        EXPECT_EQ(s->nDataWords, r[9]);
        EXPECT_EQ(s->nECWords, r[10]);
        EXPECT_EQ(s->nBlocks, r[12]);
        EXPECT_EQ(s->nECWords / s->nBlocks, r[15]);
        // 144 x 144: the last blocks_one_less blocks carry one codeword less.
        EXPECT_EQ((s->nDataWords + r[14]) / s->nBlocks, r[13]);
        // %-3d pads the row count on the right to three places: 8 gives "8   x 18" and 104 gives
        // "104 x 104".
        char name[16];
        snprintf(name, sizeof name, "%-3d x %d", r[1], r[2]);
        EXPECT_STREQ(s->pszName, name);
    }
    EXPECT_STREQ(GetDatamatrixSize(0)->pszName, "Default");
    // Pointers are compared, not contents: an index outside the table yields the very entry of
    // index 0, never null in these two cases.
    EXPECT_EQ(GetDatamatrixSize(31), GetDatamatrixSize(0));
    EXPECT_EQ(GetDatamatrixSize(-1), GetDatamatrixSize(0));
}

TEST(DataMatrixTables, CharacterSetsMatchTheStandard)
{
    const auto rows = ReadTsv("datamatrix-c40-text.tsv", 1);
    ASSERT_EQ(rows.size(), 130u);
    for (const auto& r : rows) {
        const int code = r[0];
        SCOPED_TRACE(code);
        const tagDMCharSet* s = _DMCharSet(code);
        // Control codes have no entry, so a caller must test for null before reading one. The
        // row's remaining columns have nothing to be compared with.
        if (code < 32) {
            EXPECT_EQ(s, nullptr);
            continue;
        }
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->c40Set, r[1]);
        EXPECT_EQ(s->c40Value, r[2]);
        EXPECT_EQ(s->textSet, r[3]);
        EXPECT_EQ(s->textValue, r[4]);
        EXPECT_EQ(s->x12Set, r[5]);
        EXPECT_EQ(s->x12Value, r[6]);
    }
    EXPECT_EQ(_DMCharSet(130), nullptr);
}

}  // namespace
