// The grid of multiple barcodes: both strategies in each family, on the
// figures worked by hand, and the limits that leave no grid.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/barcstruct.h"
#include "registry/multilayout.h"
#include "render/sizeapi.h"
#include "support/Record.h"
#include "twod/qrsize.h"

namespace {

struct Record : zvtest::Record {
    Record(int type, int length, char fill = 'A') : zvtest::Record(type, std::string(static_cast<size_t>(length), fill))
    {
        EXPECT_EQ(BCSetDPI(bc, 600.0, 600.0), BCE_OK);
    }
};

struct Result {
    BCRESULT hr = BCE_UNEXPECTED;
    tagMultiBarcodeLayout l{};
    double pixel = 0.0;  // one device pixel in mm
    double adjusted635 = 0.0;
};

// Lays out bc for a rectangle of w x h mm, measured as the split does.
Result Lay(tag_BarCode* bc, double w, double h)
{
    const tagRECT rect{0, 0, static_cast<int32_t>(w * 1000), static_cast<int32_t>(h * 1000)};
    MeasuringContext m(bc, nullptr, &rect, false);
    Result r;
    EXPECT_TRUE(m.Ok());
    r.hr = MultiBC_CalculateLayout(bc, &r.l, m.Ctx(), m.Rect());
    r.pixel = AdjustToResolution(bc, m.Ctx(), 0.0);
    r.adjusted635 = AdjustToResolution(bc, m.Ctx(), 6.35);
    return r;
}

TEST(MultiLayout, CalculateRowsFromData)
{
    EXPECT_EQ(CalculateRowsFromData(3, MULTIBC_NO_LIMIT, 1000), 1);
    EXPECT_EQ(CalculateRowsFromData(3, 10, 31), 2);
    EXPECT_EQ(CalculateRowsFromData(3, 10, 30), 1);
    EXPECT_EQ(CalculateRowsFromData(1, 1, 2000000000), 2000000000);
    EXPECT_EQ(CalculateRowsFromData(3, 0, 31), 0);  // no answer, no division
}

TEST(MultiLayout, FitSpreadsTheSymbolsOverTheRectangle)
{
    // 100 bytes at 20 a symbol make five; linear cells are twice as wide as high.
    const struct {
        int type;
        int rows, columns;
    } cases[] = {{BCT_CODE128, 2, 3}, {BCT_PDF417, 2, 3}, {BCT_QRCODE, 2, 3}};
    for (const auto& c : cases) {
        Record r(c.type, 100);
        ASSERT_EQ(BCSet_MultiBC_DataLimit(r.bc, 20), BCE_OK);
        const Result res = Lay(r.bc, 200, 50);
        EXPECT_EQ(res.hr, BCE_OK) << c.type;
        EXPECT_EQ(res.l.nRows, c.rows) << c.type;
        EXPECT_EQ(res.l.nColumns, c.columns) << c.type;
        EXPECT_EQ(res.l.nDataLimit, 20) << c.type;
        EXPECT_EQ(res.l.dModuleWidth, 0.0) << c.type;
        EXPECT_DOUBLE_EQ(res.l.dHDist, res.adjusted635) << c.type;
        EXPECT_EQ(res.l.dUsedWidth, 0.0) << c.type;
    }
    {
        // One count given: the other follows from the data.
        Record r(BCT_CODE128, 100);
        ASSERT_EQ(BCSet_MultiBC_DataLimit(r.bc, 20), BCE_OK);
        ASSERT_EQ(BCSet_MultiBC_Rows(r.bc, 2), BCE_OK);
        ASSERT_EQ(BCSet_MultiBC_HDist(r.bc, 2500), BCE_OK);
        const Result res = Lay(r.bc, 200, 50);
        EXPECT_EQ(res.l.nRows, 2);
        EXPECT_EQ(res.l.nColumns, 3);
        EXPECT_DOUBLE_EQ(res.l.dHDist, 2.5);
    }
    {
        // PDF417 without a limit of its own: what a symbol of the set size holds.
        Record r(BCT_PDF417, 2000);
        const Result res = Lay(r.bc, 100, 100);
        EXPECT_EQ(res.l.nDataLimit, 584);
        ASSERT_EQ(BCSet_PDF417_Columns(r.bc, 5), BCE_OK);
        ASSERT_EQ(BCSet_PDF417_Rows(r.bc, 10), BCE_OK);
        EXPECT_EQ(Lay(r.bc, 100, 100).l.nDataLimit, PDF417_EstimateCapacity(r.bc, 10, 5));
    }
}

TEST(MultiLayout, DeviceStrategyModuleWidthAndDistances)
{
    {
        // Size mode minimal: the optimal module width, and the copy leaves in mode 1.
        Record r(BCT_CODE128, 30);
        ASSERT_EQ(BCSetSizeMode(r.bc, SIZEMODE_MINIMAL), BCE_OK);
        const Result res = Lay(r.bc, 100, 100);
        EXPECT_EQ(res.hr, BCE_OK);
        EXPECT_GT(res.l.dModuleWidth, 0.0);
        EXPECT_EQ(r.bc->sizeMode.eSizeMode, SIZEMODE_MODULE);
        EXPECT_EQ(res.l.nColumns, 1);
        EXPECT_EQ(res.l.nRows, 1);
    }
    // Linear: ten modules, but never under 6.35 mm, on whole pixels.
    for (const double mw : {0.5, 0.8}) {
        Record r(BCT_CODE128, 30);
        ASSERT_EQ(BCSetSizeMode(r.bc, SIZEMODE_MODULE), BCE_OK);
        ASSERT_EQ(BCSetModWidthN(r.bc, static_cast<int>(mw * 1000)), BCE_OK);
        const Result res = Lay(r.bc, 100, 100);
        EXPECT_DOUBLE_EQ(res.l.dModuleWidth, mw);
        const double expected = mw == 0.5 ? 6.35 : 8.0;
        EXPECT_NEAR(res.l.dHDist, expected, res.pixel / 2) << mw;
        EXPECT_NEAR(res.l.dVDist, expected, res.pixel / 2) << mw;
        EXPECT_NEAR(res.l.dHDist / res.pixel, std::round(res.l.dHDist / res.pixel), 1e-9) << mw;
    }
    {
        // Aztec symbols stand one pixel apart.
        Record r(BCT_AZTEC, 30);
        ASSERT_EQ(BCSetSizeMode(r.bc, SIZEMODE_MODULE), BCE_OK);
        ASSERT_EQ(BCSetModWidthN(r.bc, 500), BCE_OK);
        const Result res = Lay(r.bc, 100, 100);
        EXPECT_DOUBLE_EQ(res.l.dHDist, res.pixel);
        EXPECT_DOUBLE_EQ(res.l.dVDist, res.pixel);
    }
    {
        // Linear cells under 1 mm do not fit.
        Record r(BCT_CODE128, 100);
        ASSERT_EQ(BCSetSizeMode(r.bc, SIZEMODE_MODULE), BCE_OK);
        ASSERT_EQ(BCSetModWidthN(r.bc, 300), BCE_OK);
        ASSERT_EQ(BCSet_MultiBC_DataLimit(r.bc, 1), BCE_OK);
        const Result res = Lay(r.bc, 50, 50);
        EXPECT_EQ(res.hr, BCE_DOES_NOT_FIT);
        EXPECT_EQ(res.l.nRows, 100);
    }
}

TEST(MultiLayout, PDF417DeviceRowHeightAndUsedSize)
{
    // Set row height 1 mm at 0.5 mm modules: 2 modules, raised to 3 in the
    // record, while the symbol keeps 2 modules a row: 5 rows are 10 modules.
    Record r(BCT_PDF417, 60);
    ASSERT_EQ(BCSetSizeMode(r.bc, SIZEMODE_MODULE), BCE_OK);
    ASSERT_EQ(BCSetModWidthN(r.bc, 500), BCE_OK);
    ASSERT_EQ(BCSet_PDF417_RowHeight(r.bc, 1000), BCE_OK);
    ASSERT_EQ(BCSet_PDF417_Rows(r.bc, 5), BCE_OK);
    ASSERT_EQ(BCSet_PDF417_Columns(r.bc, 3), BCE_OK);
    ASSERT_EQ(BCSet_MultiBC_Rows(r.bc, 3), BCE_OK);
    ASSERT_EQ(BCSet_MultiBC_Columns(r.bc, 2), BCE_OK);
    ASSERT_EQ(BCSet_MultiBC_VDist(r.bc, 2500), BCE_OK);
    ASSERT_EQ(BCSet_MultiBC_HDist(r.bc, 4000), BCE_OK);
    const Result res = Lay(r.bc, 200, 200);
    EXPECT_EQ(res.hr, BCE_OK);
    EXPECT_EQ(r.bc->pdf417.nRowHeight, 1500);
    EXPECT_DOUBLE_EQ(res.l.dUsedHeight, 10 * 0.5 * 3 + 2 * 2.5);
    const int sw = static_cast<int>(PDF417_GetSize(5, 3, 0.5, 1.0, 0) & 0xFFFF);
    EXPECT_DOUBLE_EQ(res.l.dUsedWidth, sw * 0.5 * 2 + 4.0);
    EXPECT_EQ(r.bc->pdf417.nColumnsUsed, 3);

    Record q(BCT_PDF417, 60);
    ASSERT_EQ(BCSetSizeMode(q.bc, SIZEMODE_MODULE), BCE_OK);
    ASSERT_EQ(BCSetModWidthN(q.bc, 300), BCE_OK);
    ASSERT_EQ(BCSet_PDF417_RowHeight(q.bc, 600), BCE_OK);
    Lay(q.bc, 200, 200);
    EXPECT_EQ(q.bc->pdf417.nRowHeight, 900);
}

TEST(MultiLayout, MatrixVersions)
{
    {
        // Automatic version: the largest that fits one cell, then as many
        // cells as the rectangle holds.
        Record r(BCT_QRCODE, 500);
        ASSERT_EQ(BCSetSizeMode(r.bc, SIZEMODE_MODULE), BCE_OK);
        ASSERT_EQ(BCSetModWidthN(r.bc, 500), BCE_OK);
        const Result res = Lay(r.bc, 50, 50);
        EXPECT_EQ(res.hr, BCE_OK);
        const int level = BCGet_QR_ECLevel(r.bc);
        EXPECT_EQ(res.l.nVersion, QR_GetRequiredVersion(500, level, STRUCTAPP_STANDARD));
        EXPECT_EQ(res.l.nDataLimit, QR_GetCapacity(res.l.nVersion, level, STRUCTAPP_STANDARD));
        const double side = QR_GetModules(res.l.nVersion) * 0.5, d = res.l.dVDist;
        EXPECT_EQ(res.l.nRows, static_cast<int>((50 + d) / (d + side)));
        // Too large for the cell: the largest version that fits it, and rows
        // as the data needs.
        Record big(BCT_QRCODE, 2000);
        ASSERT_EQ(BCSet_MultiBC_DynamicBoundingRect(big.bc, DYNRECT_VERTICAL), BCE_OK);
        ASSERT_EQ(BCSetSizeMode(big.bc, SIZEMODE_MODULE), BCE_OK);
        ASSERT_EQ(BCSetModWidthN(big.bc, 500), BCE_OK);
        const Result b = Lay(big.bc, 50, 50);
        EXPECT_EQ(b.hr, BCE_OK);
        EXPECT_LE(QR_GetModules(b.l.nVersion) * 0.5, 50.0);
        EXPECT_GT(QR_GetModules(b.l.nVersion + 1) * 0.5, 50.0);
        EXPECT_GE(1LL * b.l.nRows * b.l.nColumns * b.l.nDataLimit, 2000);
        // Without room to grow the grid of the largest fitting version is too
        // small, and an automatic version has no other to try.
        ASSERT_EQ(BCSet_MultiBC_DynamicBoundingRect(big.bc, DYNRECT_NONE), BCE_OK);
        EXPECT_EQ(Lay(big.bc, 50, 50).hr, BCE_DOES_NOT_FIT);
    }
    {
        // A set version whose grid cannot hold the data: every smaller one is
        // tried and the largest total capacity wins.
        Record r(BCT_QRCODE, 300);
        ASSERT_EQ(BCSetSizeMode(r.bc, SIZEMODE_MODULE), BCE_OK);
        ASSERT_EQ(BCSetModWidthN(r.bc, 500), BCE_OK);
        ASSERT_EQ(BCSet_QR_Version(r.bc, 10), BCE_OK);
        ASSERT_EQ(BCSet_MultiBC_HDist(r.bc, 1000), BCE_OK);
        ASSERT_EQ(BCSet_MultiBC_VDist(r.bc, 1000), BCE_OK);
        const Result res = Lay(r.bc, 40, 40);
        int best = 0;
        long long most = 0;
        for (int v = 10; v >= 1; --v) {
            const int n = static_cast<int>((40 + 1) / (1 + QR_GetModules(v) * 0.5));
            const long long total = 1LL * n * n * QR_GetCapacity(v, BCGet_QR_ECLevel(r.bc), STRUCTAPP_STANDARD);
            if (total > most) most = total, best = v;
        }
        EXPECT_EQ(res.l.nVersion, best);
        EXPECT_EQ(res.hr, 1LL * res.l.nRows * res.l.nColumns * res.l.nDataLimit >= 300 ? BCE_OK : BCE_DOES_NOT_FIT);
    }
    {
        // Growing downwards: as many rows as the data needs, the used height beyond the rectangle.
        Record r(BCT_QRCODE, 3000);
        ASSERT_EQ(BCSetSizeMode(r.bc, SIZEMODE_MODULE), BCE_OK);
        ASSERT_EQ(BCSetModWidthN(r.bc, 500), BCE_OK);
        ASSERT_EQ(BCSet_QR_Version(r.bc, 5), BCE_OK);
        ASSERT_EQ(BCSet_MultiBC_DynamicBoundingRect(r.bc, DYNRECT_VERTICAL), BCE_OK);
        const Result res = Lay(r.bc, 60, 30);
        EXPECT_EQ(res.hr, BCE_OK);
        const int cap = QR_GetCapacity(5, BCGet_QR_ECLevel(r.bc), STRUCTAPP_STANDARD);
        EXPECT_EQ(res.l.nRows, (3000 + cap * res.l.nColumns - 1) / (cap * res.l.nColumns));
        EXPECT_GT(res.l.dUsedHeight, 30.0);
    }
}

TEST(MultiLayout, ALimitOfNothingFailsBeforeDividing)
{
    // MicroPDF417 1 x 11 holds nothing after a Macro PDF417 control block.
    for (const int mode : {SIZEMODE_FIT, SIZEMODE_MODULE})
        for (const int growth : {DYNRECT_NONE, DYNRECT_VERTICAL, DYNRECT_HORIZONTAL}) {
            Record r(BCT_MICROPDF417, 40);
            ASSERT_EQ(BCSetSizeMode(r.bc, mode), BCE_OK);
            ASSERT_EQ(BCSetModWidthN(r.bc, 300), BCE_OK);
            ASSERT_EQ(BCSet_MPDF417_Version(r.bc, MPDFVER_1X11), BCE_OK);
            ASSERT_EQ(BCSet_MultiBC_DynamicBoundingRect(r.bc, growth), BCE_OK);
            ASSERT_EQ(MicroPDF_GetCapacity(MPDFVER_1X11, STRUCTAPP_STANDARD), 0);
            const Result res = Lay(r.bc, 100, 100);
            EXPECT_EQ(res.l.nDataLimit, 0) << mode << growth;
            EXPECT_TRUE(res.hr == BCE_OK || res.hr == BCE_INPUT_TOO_LONG) << mode << growth;
            // The split refuses it either way.
            long w = 0, h = 0;
            const tagRECT rect{0, 0, 100000, 100000};
            EXPECT_EQ(BC_MultiBC_CalculateLayout(r.bc, nullptr, &rect, &w, &h), BCE_INPUT_TOO_LONG) << mode << growth;
            EXPECT_EQ(r.bc->multiBC.pNext, nullptr);
        }
}

}  // namespace
