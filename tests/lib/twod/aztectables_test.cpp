// The Aztec tables: the character sets against tests/data/aztec-charsets.tsv,
// the sizes against the layer geometry of ISO/IEC 24778.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/StandardTable.h"
#include "twod/aztec.h"

namespace {

std::vector<std::vector<std::string>> ReadTsv() { return zvtest::ReadStandardTable("aztec-charsets.tsv"); }

TEST(AztecTables, CharacterSetsMatchTheStandard)
{
    const auto rows = ReadTsv();
    ASSERT_EQ(rows.size(), static_cast<size_t>(AZTEC_CHARSET_ROWS));
    for (const auto& r : rows) {
        ASSERT_EQ(r.size(), 8u);
        const int code = std::stoi(r[0]);
        SCOPED_TRACE(r[1]);
        for (int mode = 0; mode < 6; ++mode) EXPECT_EQ(pcTC_Aztec[code][mode], std::stoi(r[2 + mode])) << mode;
    }
    for (int i = 0; i < 9; ++i) EXPECT_EQ(pwAztecControlChars[i], AZCTRL_LL + i);
}

// Bits in the data layers: compact (88 + 16 L) L, full range (112 + 16 L) L;
// the codewords are the whole codewords that fit them.
TEST(AztecTables, SizesFollowTheLayerGeometry)
{
    for (int i = 1; i <= 36; ++i) {
        const tagAztecSize s = GetAztecSize(i);
        SCOPED_TRACE(s.pszName);
        const bool compact = Aztec_IsSymbolCompact(i) != 0;
        const int L = s.nLayers;
        const int bits = compact ? (88 + 16 * L) * L : (112 + 16 * L) * L;
        EXPECT_EQ(s.nCodeWords, bits / s.nBits);
        EXPECT_EQ(s.nBits, L <= 2 ? 6 : L <= 8 ? 8 : L <= 22 ? 10 : 12);
        const int core = compact ? 11 + 4 * L : 15 + 4 * L;
        const int grid = compact ? 0 : 2 * (((core / 2) - 1) / 15);
        EXPECT_EQ(s.nSide, core + grid);
        char name[32];
        snprintf(name, sizeof name, "%-3d x %d%s", s.nSide, s.nSide, i >= 34 ? " reader" : "");
        EXPECT_STREQ(s.pszName, name);
    }
    EXPECT_EQ(GetAztecSize(AZTEC_SIZE_RUNE).nSide, 11);
    EXPECT_TRUE(Aztec_IsSymbolCompact(AZTEC_SIZE_RUNE));
    EXPECT_FALSE(Aztec_IsSymbolCompact(34));
    EXPECT_EQ(_GetAztecSizeCount(), 37);
}

}  // namespace
