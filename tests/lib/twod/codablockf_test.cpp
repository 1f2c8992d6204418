// Codablock-F: the symbol characters of worked cases, the rows module for
// module against zint, every drawn row read back as Code 128 by zxing-cpp,
// the drawing geometry and the refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "linear/code128.h"
#include "support/OutputHarness.h"
#include "support/Record.h"
#include "twod/codablockf.h"

namespace {

// Creates symbols from short data and checks them as symbol values, as modules and as drawn strips
// or pixels. A small record type cuts the stored pattern into rows of equal length and turns a row
// into values or into a string of 0 and 1, so a create must succeed before its helpers are used.
// For the geometry, a row callback gathers the rectangles of one drawing in a vector that the test
// hands over beforehand. Settings go in before the create, because the rows and columns used are
// fixed there.
constexpr int kZintCodablockF = 74;  // zint's BARCODE_CODABLOCKF
constexpr int kZintHibcCodablockF = 110;

// The helpers read the column count and pattern that the last create left in the record, and they
// do not check the row number: r must stay below nRowsUsed.
struct Cbf : zvtest::Record {
    explicit Cbf(int type = BCT_CODABLOCKF) : Record(type) {}
    // Each row has five fixed characters besides its columns: start, set selector, row indicator,
    // row check and stop. At six letters each, plus a seventh for the stop, that is 6 * (columns +
    // 5) + 1, or 55 letters for 4 columns.
    long Letters() const { return 6L * bc->cbf.nColumnsUsed + 31; }
    // The rows lie back to back in pPattern with nothing between them, so with 4 columns row 1
    // begins at letter 55.
    std::string Row(int r) const { return std::string(bc->pPattern + r * Letters(), static_cast<size_t>(Letters())); }
    std::string RowModules(int r) const
    {
        std::string s;
        for (uint8_t b : zvtest::PatternModules(Row(r).c_str())) s += b ? '1' : '0';
        return s;
    }
    // The symbol values of a row, read back from its letters.
    std::vector<int> Values(int r) const
    {
        std::vector<int> v;
        const std::string row = Row(r);
        // Only the stop pattern has seven letters. In a row of 55 the characters start at 0, 6 and
        // so on up to 48, and the last one takes the remaining seven, which gives 9 values.
        for (size_t at = 0; at + 6 <= row.size(); at += 6) {
            const std::string ch = row.substr(at, at + 7 == row.size() ? 7 : 6);
            // Letters that match no table entry stay -1, so a broken pattern shows up in the
            // comparison.
            int value = -1;
            for (int k = 0; k < C128_SYMBOLS; ++k)
                if (ch == g_Code128Symbols[k].pattern) value = k;
            v.push_back(value);
            if (ch.size() == 7) break;
        }
        return v;
    }
};

TEST(CodablockF, WorkedSymbolCharacters)
{
    {
        // AB: set B, 4 columns, 2 rows; row indicators 64 (two rows) and 11;
        // K1 25 and K2 66 written 89 and 44.
        Cbf c;
        ASSERT_EQ(c.Create("AB"), BCE_OK);
        EXPECT_EQ(c.bc->cbf.nRowsUsed, 2);
        EXPECT_EQ(c.bc->cbf.nColumnsUsed, 4);
        // Four fixed characters of 11 modules and the stop of 13 make the 57, so this symbol is
        // 101 modules wide.
        EXPECT_EQ(BCGet2D_XCols(c.bc), 11 * 4 + 57);
        EXPECT_EQ(BCGet2D_XRows(c.bc), 2);
        const auto r0 = c.Values(0), r1 = c.Values(1);
        // A and B are 33 and 34, their codes less 32. The 99 and 100 after them fill the two
        // unused columns by switching to set C and back to B. The row check and the stop are left
        // out of this comparison.
        EXPECT_EQ(std::vector<int>(r0.begin(), r0.begin() + 7), (std::vector<int>{103, 100, 64, 33, 34, 99, 100}));
        EXPECT_EQ(std::vector<int>(r1.begin(), r1.begin() + 7), (std::vector<int>{103, 100, 11, 99, 100, 89, 44}));
        EXPECT_EQ(r0.back(), 106);
        EXPECT_EQ(static_cast<long>(strlen(c.bc->pPattern)), 2 * c.Letters());
    }
    {
        Cbf c;  // leading digits go into set C, then a switch to B
        ASSERT_EQ(BCSet_CBF_Columns(c.bc, 6), BCE_OK);
        ASSERT_EQ(c.Create("1234AB"), BCE_OK);
        const auto r0 = c.Values(0);
        // 99 selects set C, where the indicator for two rows is 0 instead of the 64 seen in set B.
        // The pairs 12 and 34 are values themselves, and 100 switches to B for the letters.
        EXPECT_EQ(std::vector<int>(r0.begin() + 1, r0.begin() + 8), (std::vector<int>{99, 0, 12, 34, 100, 33, 34}));
    }
    {
        Cbf c;  // an extended character: FNC4 and the character less 128, in set B
        ASSERT_EQ(BCSet_CBF_Columns(c.bc, 4), BCE_OK);
        ASSERT_EQ(c.Create("a\xE9"), BCE_OK);
        const auto r0 = c.Values(0);
        // Index 3 is the first data column. The a gives 97 - 32 = 65, then 100 is FNC4 in set B,
        // and 0xE9 gives 233 - 128 - 32 = 73.
        EXPECT_EQ(std::vector<int>(r0.begin() + 3, r0.begin() + 6), (std::vector<int>{65, 100, 0xE9 - 128 - 32}));
    }
    {
        Cbf c;  // the GS1 form: FNC1 first
        ASSERT_EQ(BCSet_CBF_Format(c.bc, CBFFORMAT_FNC1_FIRST), BCE_OK);
        ASSERT_EQ(c.Create("0112"), BCE_OK);
        EXPECT_EQ(c.Values(0)[3], C128_VALUE_FNC1);
    }
}

struct ZintCase {
    int type;
    std::string data;
    int columns;  // -1 automatic
    // Empty means that zint gets the same data. The HIBC cases pass it without the leading '+'.
    std::string zintData;
};

TEST(CodablockF, MatchesZintModuleForModule)
{
    const ZintCase cases[] = {
        {BCT_CODABLOCKF, "AB", -1, ""},
        {BCT_CODABLOCKF, "1234AB", 4, ""},
        {BCT_CODABLOCKF, "HELLO WORLD THIS IS CODABLOCK F", -1, ""},
        {BCT_CODABLOCKF, "HELLO WORLD THIS IS CODABLOCK F", 8, ""},
        {BCT_CODABLOCKF, "HELLO WORLD THIS IS CODABLOCK F", 12, ""},
        {BCT_CODABLOCKF, "abcdefghijklmnopqrstuvwxyz0123456789", 5, ""},
        {BCT_CODABLOCKF, "12345678901234567890123456789", -1, ""},
        {BCT_CODABLOCKF, "12345678901234567890123456789", 8, ""},
        {BCT_CODABLOCKF, "Mixed Case 123 Text with digits 4567 and more", 4, ""},
        {BCT_CODABLOCKF, "Mixed Case 123 Text with digits 4567 and more", 12, ""},
        {BCT_CODABLOCKF, std::string(300, 'X'), 20, ""},
        {BCT_HIBC_LIC_CODABLOCKF, "+A123BJC5D6E7", -1, "A123BJC5D6E7"},
        {BCT_HIBC_LIC_CODABLOCKF, "+A123BJC5D6E7", 6, "A123BJC5D6E7"},
    };
    for (const ZintCase& z : cases) {
        SCOPED_TRACE(z.data.substr(0, 40) + " columns " + std::to_string(z.columns));
        Cbf c(z.type);
        ASSERT_EQ(BCSet_CBF_Columns(c.bc, z.columns), BCE_OK);
        ASSERT_EQ(c.Create(z.data), BCE_OK);
        zvtest::ZintOptions o;
        // zint is told the column count our create settled on, so the automatic cases compare the
        // encoding, not the choice of shape. Four columns are passed as 9.
        o.option2 = c.bc->cbf.nColumnsUsed + 5;  // zint counts the row's fixed characters too
        const auto ref = zvtest::ZintEncode(z.type == BCT_CODABLOCKF ? kZintCodablockF : kZintHibcCodablockF,
                                            z.zintData.empty() ? z.data : z.zintData, o);
        // zint's codes below 5 are warnings that still come with a symbol.
        ASSERT_LT(ref.error, 5) << ref.message;
        // This has to stop the test on a mismatch, as the loop below indexes zint's rows by our
        // row count.
        ASSERT_EQ(static_cast<int>(ref.rows.size()), c.bc->cbf.nRowsUsed);
        for (int r = 0; r < c.bc->cbf.nRowsUsed; ++r) {
            std::string want;
            for (uint8_t b : ref.rows[static_cast<size_t>(r)]) want += b ? '1' : '0';
            EXPECT_EQ(c.RowModules(r), want) << "row " << r;
        }
    }
}

// Every row of the drawn symbol, cut out of the image between the lines, is
// a Code 128 symbol of its own.
TEST(CodablockF, EachDrawnRowDecodesAsCode128)
{
    const std::string cases[] = {"Codablock-F rows, each one Code 128: 0123456789 ABC xyz", "a\xE9\x01\x02 ctrl", "AB"};
    for (const std::string& data : cases) {
        Cbf c;
        ASSERT_EQ(BCSetDPI(c.bc, 600, 600), BCE_OK);
        ASSERT_EQ(c.Create(data), BCE_OK);
        const int rows = c.bc->cbf.nRowsUsed;
        const int modules = BCGet2D_XCols(c.bc);
        // Three pixels a module, 20 modules a row.
        const double mm = 3 * 25.4 / 600;
        // The rectangle is in thousandths of a millimetre. A module is 3 * 25.4 / 600 = 0.127 mm,
        // so AB with its 101 modules gets about 12.8 by 5.1 mm.
        const tagRECT rect{0, 0, static_cast<int32_t>(modules * mm * 1000), static_cast<int32_t>(rows * 20 * mm * 1000)};
        const zvtest::GreyImage img = zvtest::ToGrey(zvtest::RenderPng(c.bc, rect));
        const int rowPx = img.height / rows;
        for (int r = 0; r < rows; ++r) {
            zvtest::GreyImage band;
            band.width = img.width;
            // Four pixels go at the top and four at the bottom of each row. A line is one module,
            // 3 pixels, so this clears the outer lines and the half of a separator that reaches
            // into the row.
            band.height = rowPx - 8;
            const auto from = img.pixels.begin() + static_cast<long>((r * rowPx + 4) * img.width);
            band.pixels.assign(from, from + static_cast<long>(band.height * img.width));
            // The rectangle is exactly as wide as the symbol, so the light margin a reader needs
            // is added here.
            const auto dec = zvtest::Decode(zvtest::WithMargin(band, 40), "Code128");
            EXPECT_TRUE(dec.valid) << data << " row " << r;
            // The row indicator of two rows in set B is '`', then the data.
            if (data == "AB" && r == 0) {
                EXPECT_EQ(dec.text, "`AB");
            }
        }
    }
}

struct Strip {
    double x, y, w, h;
    std::string pattern;
};

// The data pointer is the one given to BCSetCBData and must point to a vector of Strip that lives
// through the drawing. Positions arrive in millimetres, and the pattern is copied into the strip.
BCRESULT OnRow(void* data, tag_BarCode* bc, HDC, HDC, double x, double y, double w, double h)
{
    static_cast<std::vector<Strip>*>(data)->push_back({x, y, w, h, BCGetMetaDataA(bc)});
    return BCE_OK;
}

TEST(CodablockF, LinesFrameAndSeparateTheRows)
{
    for (int quarter : {0, 1}) {
        Cbf c;
        ASSERT_EQ(BCSetRotation(c.bc, quarter), BCE_OK);
        ASSERT_EQ(c.Create("AB"), BCE_OK);
        std::vector<Strip> strips;
        BCSetCBData(c.bc, &strips);
        ASSERT_EQ(BCSetFuncDrawRow(c.bc, OnRow), BCE_OK);
        const int M = BCGet2D_XCols(c.bc);
        // The rows share the rectangle across them; a line is one module.
        const tagRECT rect = quarter ? tagRECT{0, 0, 20000, 101000} : tagRECT{0, 0, 101000, 20000};
        ASSERT_EQ(BCDrawCB(c.bc, nullptr, &rect), BCE_OK);
        // outer line, row 1, separator, row 2, outer line
        ASSERT_EQ(strips.size(), 5u);
        // A quarter turn stacks the rows along x instead of y. These three pick the matching side,
        // so one set of checks serves both directions.
        auto along = [&](const Strip& s) { return quarter ? s.h : s.w; };
        auto across = [&](const Strip& s) { return quarter ? s.w : s.h; };
        auto start = [&](const Strip& s) { return quarter ? s.x : s.y; };
        const double module = 101.0 / M;
        for (const Strip& s : strips) EXPECT_NEAR(along(s), 101.0, 1e-9);
        EXPECT_NEAR(across(strips[0]), module, 1e-9);
        EXPECT_NEAR(start(strips[0]), 0.0, 1e-9);
        EXPECT_NEAR(across(strips[1]), 10.0, 1e-9);
        EXPECT_NEAR(start(strips[2]), 10.0 - module / 2, 1e-9) << "the separator straddles the rows";
        EXPECT_NEAR(start(strips[3]), 10.0, 1e-9);
        EXPECT_NEAR(start(strips[4]) + across(strips[4]), 20.0, 1e-9);
        EXPECT_EQ(strips[0].pattern, std::string(static_cast<size_t>(M), 'A'));
        // The separator opens with the start character, as the rows do.
        EXPECT_EQ(strips[2].pattern.substr(0, 6), _CBFGetStartChar());
        EXPECT_EQ(strips[1].pattern, c.Row(0));
    }
    {
        Cbf c;  // fixed heights: rows of 5 mm, separators 0.5 mm, outer lines 0.3 mm
        ASSERT_EQ(BCSet_CBF_RowHeight(c.bc, 5000), BCE_OK);
        ASSERT_EQ(BCSet_CBF_RowSeparatorHeight(c.bc, 500), BCE_OK);
        ASSERT_EQ(c.Create("AB"), BCE_OK);
        std::vector<Strip> strips;
        BCSetCBData(c.bc, &strips);
        ASSERT_EQ(BCSetFuncDrawRow(c.bc, OnRow), BCE_OK);
        const tagRECT rect{0, 0, 101000, 20000};
        ASSERT_EQ(BCDrawCB(c.bc, nullptr, &rect), BCE_OK);
        ASSERT_EQ(strips.size(), 5u);
        // No call sets the outer lines, yet they are 0.3 mm here and not the one module, 1 mm, of
        // the automatic case.
        EXPECT_NEAR(strips[0].h, 0.3, 1e-9);
        EXPECT_NEAR(strips[1].h, 5.0, 1e-9);
        EXPECT_NEAR(strips[2].h, 0.5, 1e-9);
        // The separator is centred on the seam at 5 mm: 5 - 0.5 / 2 = 4.75.
        EXPECT_NEAR(strips[2].y, 4.75, 1e-9);
        // The symbol ends after two rows, at 10 mm, and not at the rectangle's 20, so the last
        // line starts at 10 - 0.3.
        EXPECT_NEAR(strips[4].y, 9.7, 1e-9);
    }
}

TEST(CodablockF, Refusals)
{
    Cbf c;
    // 3 and 63 lie just outside the 4 to 62 columns allowed, and 0 does not stand for automatic,
    // which is -1.
    for (int bad : {3, 63, 0}) EXPECT_EQ(BCSet_CBF_Columns(c.bc, bad), BCE_INVALID_PARAMETER);
    for (int bad : {1, 45}) EXPECT_EQ(BCSet_CBF_Rows(c.bc, bad), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSet_CBF_RowHeight(c.bc, 0), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSet_CBF_RowSeparatorHeight(c.bc, -2), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSet_CBF_Format(c.bc, 2), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGet_CBF_Columns(c.bc), -1);
    // A separator may have no height at all, while a row height of 0 is refused above.
    EXPECT_EQ(BCSet_CBF_RowSeparatorHeight(c.bc, 0), BCE_OK);
    EXPECT_EQ(BCSet_CBF_Rows(nullptr, 4), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGet_CBF_Rows(nullptr), 0);

    Cbf two;  // two rows cannot hold this
    ASSERT_EQ(BCSet_CBF_Rows(two.bc, 2), BCE_OK);
    ASSERT_EQ(BCSet_CBF_Columns(two.bc, 4), BCE_OK);
    // Two rows of 4 columns give 8 places, and K1 and K2 take the last two, so 16 letters cannot
    // fit.
    EXPECT_EQ(two.Create("ABCDEFGHIJKLMNOP"), BCE_INPUT_TOO_LONG);

    Cbf huge;  // more than 44 rows of 62 columns
    EXPECT_EQ(huge.Create(std::string(44 * 62 + 1, 'x')), BCE_INPUT_TOO_LONG);

    Cbf fnc1;  // data that starts with FNC1: the GS1 form is the format setting
    // Without the translation the \F would stay a backslash and a letter instead of becoming FNC1.
    ASSERT_EQ(BCSetTranslateEsc(fnc1.bc, 1), BCE_OK);
    EXPECT_EQ(fnc1.Create("\\F0112"), BCE_WRONG_CHARACTER);
    EXPECT_EQ(fnc1.bc->nInvalidDataPos, 0);
}

TEST(CodablockF, FixedRowsSpreadTheData)
{
    Cbf c;
    ASSERT_EQ(BCSet_CBF_Rows(c.bc, 6), BCE_OK);
    ASSERT_EQ(c.Create("HELLO WORLD THIS IS CODABLOCK F"), BCE_OK);
    EXPECT_EQ(c.bc->cbf.nRowsUsed, 6);
    EXPECT_GE(c.bc->cbf.nColumnsUsed, 4);
    EXPECT_EQ(BCGetCountRows(c.bc), 6);
    for (int r = 0; r < 6; ++r) {
        const auto v = c.Values(r);
        // The size is asserted first because the sum below indexes from both ends of the row.
        ASSERT_EQ(static_cast<int>(v.size()), c.bc->cbf.nColumnsUsed + 5) << r;
        int sum = v[0];
        // The start counts once and each later value times its position, leaving out the check and
        // the stop. For the first row of AB: 103 + 100 + 128 + 99 + 136 + 495 + 600 = 1661, and
        // 1661 % 103 = 13.
        for (size_t i = 1; i + 2 < v.size(); ++i) sum += v[i] * static_cast<int>(i);
        EXPECT_EQ(sum % 103, v[v.size() - 2]) << "row check of row " << r;
    }
    const auto first = c.Values(0);
    // Two rows are written as 64 and each further row adds one, so six rows give 68.
    EXPECT_EQ(first[2], 6 + 62) << "the first row tells the row count";
}

}  // namespace
