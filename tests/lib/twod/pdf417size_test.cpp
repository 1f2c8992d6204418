// Sizes, capacities and estimates of the PDF417 family.
#include <gtest/gtest.h>

#include <cstring>

#include "core/barcstruct.h"
#include "support/IntDataRecord.h"
#include "twod/pdf417.h"

namespace {

// Checks the size arithmetic of PDF417 and MicroPDF417 against hand-worked numbers: packed sizes,
// rows and columns that fit a space, byte capacities and codeword estimates. A size is one 32-bit
// value with the width in the low and the height in the high 16 bits. Some calls need only
// numbers, others read row height, error correction level or append fields from a tag_BarCode, so
// those tests change one field between calls. The closing loop runs the encoder itself to tie the
// capacity figures to what it accepts.
TEST(PDF417Size, PackedSizesAndSpace)
{
    const uint32_t s = PDF417_GetSize(10, 4, 0.25, 0.75, 0);
    EXPECT_EQ(s & 0xFFFF, 17u * 4 + 69);
    EXPECT_EQ(s >> 16, 30u);
    EXPECT_EQ(PDF417_GetSize(10, 4, 0.25, 0.75, 1) & 0xFFFF, 17u * 4 + 35);

    EXPECT_EQ(PDF417_MaxColumnsBySpace(100, 0), 1);
    // A row costs 69 fixed modules, or 35 when the last argument is 1, plus 17 per column: 86 - 69
    // = 17 leaves one column, 85 leaves none, and 86 - 35 = 51 leaves three.
    EXPECT_EQ(PDF417_MaxColumnsBySpace(86, 0), 1);
    EXPECT_EQ(PDF417_MaxColumnsBySpace(85, 0), 0);
    EXPECT_EQ(PDF417_MaxColumnsBySpace(86, 1), 3);
    EXPECT_EQ(PDF417_MaxColumnsBySpace(100000, 0), 30);
    EXPECT_EQ(PDF417_RequiredHorizontalModules(3, 0), 120);
    EXPECT_EQ(PDF417_RequiredHorizontalModules(3, 1), 86);
    EXPECT_EQ(PDF417_MaxColumnsFromRows(0), 0);
    EXPECT_EQ(PDF417_MaxColumnsFromRows(30), 30);
    // 928 codewords / 10 columns gives 92, which is not cut to the 90 rows a symbol may have.
    EXPECT_EQ(PDF417_MaxRowsFromColumns(10), 92);

    zvtest::Record r;
    tag_BarCode* bc = r.bc;
    bc->eBCType = BCT_PDF417;
    // With the record's initial row height a row is three modules high: 100 / 3 gives 33. The next
    // call would give 333 and is capped at 90.
    EXPECT_EQ(PDF417_MaxRowsBySpace(bc, 100, 0.5), 33);
    EXPECT_EQ(PDF417_MaxRowsBySpace(bc, 1000, 0.5), 90);
    EXPECT_EQ(PDF417_RequiredVerticalModules(bc, 7, 0.5), 21);
    bc->pdf417.nRowHeight = 1000;  // 1 mm rows of 0.5 mm modules: 2 module heights
    EXPECT_EQ(PDF417_MaxRowsBySpace(bc, 100, 0.5), 50);
    EXPECT_EQ(PDF417_RequiredVerticalModules(bc, 7, 0.5), 14);
}

TEST(PDF417Size, CapacityAndEstimates)
{
    zvtest::Record r;
    tag_BarCode* bc = r.bc;
    bc->eBCType = BCT_PDF417;
    EXPECT_EQ(PDF417_EstimateNumberOfCodewords(60), 56);
    EXPECT_EQ(PDF417_EstimateCodewordsOfStructApp(bc), 0);
    bc->multiBC.eStructApp = 2;
    EXPECT_EQ(PDF417_EstimateCodewordsOfStructApp(bc), 9);
    bc->multiBC.eStructApp = 0;
    // No room for data: 1 byte.
    EXPECT_EQ(PDF417_EstimateCapacity(bc, 3, 1), 1);
    // 20 x 10 = 200 codewords, automatic level 4 (32): (163 x 6 - 6) / 5.
    EXPECT_EQ(PDF417_EstimateCapacity(bc, 20, 10), (163 * 6 - 6) / 5);
    bc->pdf417.nECLevel = 0;
    // Level 0 uses 2 correction codewords: 200 - 2 - 5 = 193, against 200 - 32 - 5 = 163 above.
    EXPECT_EQ(PDF417_EstimateCapacity(bc, 20, 10), (193 * 6 - 6) / 5);
    // 100 bytes: 89 codewords, level 0: ceil(91 / 5) rows.
    EXPECT_EQ(PDF417_EstimateRows(bc, 100, 5), 19);
    EXPECT_EQ(PDF417_EstimateColumns(bc, 100, 5), 19);
    EXPECT_EQ(PDF417_EstimateRows(bc, 100, 0), 0);

    bc->pdf417.nECLevel = -1;
    bc->pdf417.macro.nSegIndex = 1;
    bc->pdf417.macro.pszFileID = strdup("ABC");
    bc->pdf417.macro.nSegCount = 4;
    bc->pdf417.macro.bSegLast = 1;
    EXPECT_EQ(PDF417_EstimateCodewordsOfStructApp(bc), 1 + 5 + 3 + 5 + 1);
}

TEST(PDF417Size, MicroPDF417Versions)
{
    struct Case {
        int version;
        uint32_t width, height;
        int capacity;
    };
    const Case cases[] = {
        {MPDFVER_1X11, 40, 22, 3},  {MPDFVER_1X28, 40, 56, 22},  {MPDFVER_2X8, 57, 16, 8},
        {MPDFVER_3X6, 84, 12, 6},   {MPDFVER_3X44, 84, 88, 97},  {MPDFVER_4X4, 101, 8, 8},
        {MPDFVER_4X44, 101, 88, 150},
    };
    for (const Case& c : cases) {
        const uint32_t s = MicroPDF_GetSize(c.version);
        EXPECT_EQ(s & 0xFFFF, c.width) << c.version;
        EXPECT_EQ(s >> 16, c.height) << c.version;
        EXPECT_EQ(MicroPDF_GetCapacity(c.version, 0), c.capacity) << c.version;
    }
    // AUTO has no size of its own; this value is (-2 << 16) + -1 in 32 bits, so it must not be
    // used as one.
    EXPECT_EQ(MicroPDF_GetSize(MPDFVER_AUTO), 0xFFFDFFFFu);
    EXPECT_EQ(MicroPDF_GetCapacity(MPDFVER_AUTO, 0), 150);
    EXPECT_EQ(MicroPDF_GetCapacity(MPDFVER_1X11, 1), 0);
    EXPECT_EQ(MicroPDF_GetCapacity(MPDFVER_1X28, 1), 12);
    EXPECT_EQ(MicroPDF_GetCapacity(MPDFVER_1X28, 2), 18);
    EXPECT_EQ(MicroPDF_GetRequiredVersion(20, 0), MPDFVER_1X28);  // by number, not by size
    EXPECT_EQ(MicroPDF_GetRequiredVersion(150, 0), MPDFVER_4X44);
    EXPECT_EQ(MicroPDF_GetRequiredVersion(151, 0), -1);
    EXPECT_EQ(MicroPDF_GetRequiredVersion(141, 1), -1);

    // The byte capacities hold: that many bytes fit the version, one more not.
    for (int v = MPDFVER_1X11; v <= MPDFVER_4X44; ++v) {
        for (int extra : {0, 1}) {
            zvtest::IntDataRecord r(BCT_MICROPDF417);
            r->mpdf417.eVersion = v;
            const int n = MicroPDF_GetCapacity(v, 0) + extra;
            std::vector<uint16_t> d;
            // Values 0x80 to 0xE3 lie outside text and numeric compaction, so the encoder cannot
            // shrink them and the byte limit is what gets tested.
            for (int i = 0; i < n; ++i) d.push_back(static_cast<uint16_t>(0x80 + i % 100));
            r.SetData(d);
            EXPECT_EQ(_CreatePDF417(r.bc), extra ? BCE_INPUT_TOO_LONG : BCE_OK) << v << " " << n;
        }
    }
}

}  // namespace
