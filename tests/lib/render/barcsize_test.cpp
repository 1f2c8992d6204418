/*
 * Checks the geometry that turns a target rectangle into drawing, symbol and quiet-zone
 * rectangles, along with module counts, row counts and the size limits of stacked codes. Most
 * tests share a fixture that pairs a fresh record with a draw context of known resolution, so
 * expected values can be worked out by hand in millimetres. Several tests write the record's
 * fields directly instead of running a create, which isolates one calculation at a time. The rest
 * build their own records, call the size and output functions, or look the functions up by name in
 * the built shared library.
 */
#include <gtest/gtest.h>

#include "core/barcstruct.h"
#include "drawlib/DrawLib.h"
#include "render/barcsize.h"
#include "render/bcdraw.h"
#include "support/Record.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The base class supplies the record bc; this adds the draw context, which the fixture owns from
// SetUp to TearDown.
struct Fixture : zvtest::RecordTest {
    tag_DrawContext* ctx = nullptr;
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns only from that function; the wrapper makes it
        // end this one too, before a context is made.
        ASSERT_NO_FATAL_FAILURE(RecordTest::SetUp());
        ASSERT_EQ(TCreateDrawContext(1, &ctx), BCE_OK);
        ASSERT_EQ(TSetResolution(ctx, 254.0), BCE_OK);  // one pixel is 0.1 mm
    }
    void TearDown() override
    {
        TFreeDrawContext(ctx);
        RecordTest::TearDown();
    }
};

void ExpectRect(const TRectangle& r, double l, double t, double rr, double b)
{
    EXPECT_NEAR(r.left, l, 1e-9);
    EXPECT_NEAR(r.top, t, 1e-9);
    EXPECT_NEAR(r.right, rr, 1e-9);
    EXPECT_NEAR(r.bottom, b, 1e-9);
}

using Geometry = Fixture;

TEST_F(Geometry, WithoutQuietZoneOrFixedWidthAllRectanglesAreTheGivenOne)
{
    for (int q = 0; q < 4; ++q) {
        BCSetRotation(bc, q);
        ASSERT_EQ(SetDrawRectangles(bc, ctx, TRectangle{1, 2, 30, 40}), BCE_OK);
        ExpectRect(bc->rectDrawing, 1, 2, 30, 40);
        ExpectRect(bc->rectSymbol, 1, 2, 30, 40);
        ExpectRect(bc->rectBC, 1, 2, 30, 40);
    }
}

TEST_F(Geometry, FitModeQuietZonesTurnWithTheSymbol)
{
    // The order is left, top, right, bottom.
    const double qz[4] = {2, 1, 3, 4};
    ASSERT_EQ(BCSetQuietZone(bc, qz, MU_MM), BCE_OK);
    ASSERT_EQ(BCSetRotation(bc, 1), BCE_OK);
    ASSERT_EQ(SetDrawRectangles(bc, ctx, TRectangle{0, 0, 50, 100}), BCE_OK);
    // After one quarter turn the top zone (1) lies at the left, the right zone (3) at the top, the
    // bottom zone (4) at the right and the left zone (2) at the bottom: 50 - 4 = 46 and 100 - 2 =
    // 98.
    ExpectRect(bc->rectSymbol, 1, 3, 46, 98);
    ExpectRect(bc->rectBC, 0, 0, 50, 100);
    // A quiet zone that eats the rectangle does not fit.
    const double wide[4] = {30, 0, 30, 0};
    // The record is still turned by a quarter, so the two zones of 30 mm stack vertically: 60 mm
    // in a height of 50.
    ASSERT_EQ(BCSetQuietZone(bc, wide, MU_MM), BCE_OK);
    EXPECT_EQ(SetDrawRectangles(bc, ctx, TRectangle{0, 0, 50, 50}), BCE_DOES_NOT_FIT);
}

TEST_F(Geometry, PixelRounding)
{
    // Part pixels are dropped when the last argument is 0: 0.35 mm is 3.5 pixels and gives 3. With
    // 1, half a pixel becomes a whole one instead of vanishing.
    EXPECT_NEAR(OptimizeForPixels(bc, ctx, 0.3, 0), 0.3, 1e-9);
    EXPECT_NEAR(OptimizeForPixels(bc, ctx, 0.35, 0), 0.3, 1e-9);
    EXPECT_NEAR(OptimizeForPixels(bc, ctx, 0.05, 0), 0.0, 1e-9);
    EXPECT_NEAR(OptimizeForPixels(bc, ctx, 0.05, 1), 0.1, 1e-9);
}

TEST_F(Geometry, ModuleCountsAndHeights)
{
    // Bars count in ones and spaces in tens, so a wrong total shows which kind was miscounted.
    for (int i = 0; i < 26; ++i) {
        bc->arrdBarWidth[i] = i + 1;
        bc->arrdSpaceWidth[i] = 10 * (i + 1);
    }
    // Four height-coded bars of class 'A' and three spaces of class 'a'.
    EXPECT_EQ(GetCountModules1D(bc, "0123"), 4 * 1 + 3 * 10);
    bc->nEscColors = 1;
    // 'A' gives 1, 'b' 20 and 'C' 3; the bytes from 0x80 up add no width. The literal is split
    // because a hex escape would otherwise swallow the letters A, b and C as further hex digits.
    EXPECT_EQ(GetCountModules1D(bc, "\xfe" "Ab\xff\x80" "C\xfd"), 1 + 20 + 3);
    EXPECT_EQ(GetCountModules1D(bc, nullptr), 0.0);

    double r[8];
    bc->eBCType = 76;
    GetHeightRatio(bc, r);
    EXPECT_EQ(r[5], 0.0);
    // The comparison is exact, so the value is written as a subtraction; its result need not be
    // the same double as the literal 0.333.
    EXPECT_EQ(r[6], 1.0 - 0.667);
    EXPECT_EQ(r[3], 0.333);
}

TEST_F(Geometry, PDF417ModulesPerRow)
{
    // A row is 17 modules a column plus a fixed part: 5 * 17 + 69 = 154 for the full symbol, and 5
    // * 17 + 35 = 120 for the truncated one, which has no right row indicator and a stop of one
    // module.
    bc->pdf417.nColumnsUsed = 5;
    bc->eBCType = BCT_PDF417;
    EXPECT_EQ(PDF417_GetNumberOfModulesPerRow(bc), 154);
    bc->eBCType = BCT_PDF417_TRUNCATED;
    EXPECT_EQ(PDF417_GetNumberOfModulesPerRow(bc), 120);
    bc->eBCType = BCT_MICROPDF417;
    const int expected[] = {38, 55, 82, 99};
    for (int c = 1; c <= 4; ++c) {
        bc->pdf417.nColumnsUsed = c;
        EXPECT_EQ(PDF417_GetNumberOfModulesPerRow(bc), expected[c - 1]) << c;
    }
    // With this component type the three-column row is 10 modules shorter, 72 instead of 82.
    bc->compSym.nCCTypeUsed = 2;
    bc->pdf417.nColumnsUsed = 3;
    EXPECT_EQ(PDF417_GetNumberOfModulesPerRow(bc), 72);
    bc->eBCType = BCT_CODE128;
    EXPECT_EQ(PDF417_GetNumberOfModulesPerRow(bc), -1);
}

TEST_F(Geometry, FixedModuleWidthAnchorsTheSymbolInTheRotatedCorner)
{
    const char* data = "12345678";
    ASSERT_EQ(BCSetBCType(bc, BCT_CODE128C), BCE_OK);
    ASSERT_EQ(BCSetTextA(bc, data, 8), BCE_OK);
    ASSERT_EQ(BCCreate(bc), BCE_OK);
    // Set after the create, this fixes the module at 0.5 mm, so the symbol no longer stretches to
    // the rectangle and 10 modules of quiet zone are 5 mm.
    bc->dModWidth = 0.5;
    const double qz[4] = {10, 0, 10, 0};
    ASSERT_EQ(BCSetQuietZone(bc, qz, MU_MODULE), BCE_OK);
    ASSERT_EQ(BCSetRotation(bc, 2), BCE_OK);
    ASSERT_EQ(SetDrawRectangles(bc, ctx, TRectangle{0, 0, 100, 20}), BCE_OK);
    const double width = GetCountModules1D(bc, bc->pPattern) * 0.5;
    // At 180 degrees the left quiet zone lies at the right edge.
    EXPECT_NEAR(bc->rectSymbol.right, 100 - 5, 1e-9);
    EXPECT_NEAR(bc->rectSymbol.left, 100 - 5 - width, 1e-9);
    // The outer rectangle takes in both zones and ends at the right edge, so the unused space is
    // all on the left.
    EXPECT_NEAR(bc->rectBC.left, 100 - 5 - width - 5, 1e-9);
    EXPECT_NEAR(bc->rectBC.right, 100, 1e-9);
}

TEST_F(Geometry, QuietZonesInEveryUnit)
{
    const double qz[4] = {1, 2, 3, 4};
    const TRectangle r{0, 0, 100, 50};
    struct Case {
        int unit;
        double factor;  // mm per unit
    } cases[] = {
        {MU_MM, 1.0},
        {MU_MILS, 0.025405},
        {MU_INCH, 25.40005},
        {MU_PIXEL, 0.1},  // the context's 254 dpi
    };
    // The tolerance of 1e-9 is fine enough to tell the inch factor 25.40005 from 25.4, so the
    // table must carry the library's own factors.
    for (const Case& c : cases) {
        ASSERT_EQ(BCSetQuietZone(bc, qz, c.unit), BCE_OK);
        const tagBCQuietZone mm = GetQuietZoneInMM(bc, ctx, 0, 0.5, 50, 20, r);
        EXPECT_NEAR(mm.dLeft, 1 * c.factor, 1e-9) << c.unit;
        EXPECT_NEAR(mm.dBottom, 4 * c.factor, 1e-9) << c.unit;
    }
    ASSERT_EQ(BCSetQuietZone(bc, qz, MU_MODULE), BCE_OK);
    // Three modules of 0.5 mm, the module width passed in, make 1.5 mm.
    EXPECT_NEAR(GetQuietZoneInMM(bc, ctx, 1, 0.5, 50, 20, r).dRight, 1.5, 1e-9);
    ASSERT_EQ(BCSetQuietZone(bc, qz, MU_DEFAULT), BCE_OK);
    // The default unit gives no quiet zone, even though the four values set are not zero.
    EXPECT_EQ(GetQuietZoneInMM(bc, ctx, 1, 0.5, 50, 20, r).dTop, 0.0);
}

// A quiet zone in modules of a symbol that has no modules yet is 0, not a
// division by zero.
TEST_F(Geometry, ModuleQuietZoneWithoutModules)
{
    const double qz[4] = {10, 0, 10, 0};
    ASSERT_EQ(BCSetQuietZone(bc, qz, MU_MODULE), BCE_OK);
    EXPECT_EQ(CalculateModuleWidth(bc, TRectangle{0, 0, 50, 20}, ctx, MU_MM), 0.0);
    ASSERT_EQ(SetDrawRectangles(bc, ctx, TRectangle{0, 0, 50, 20}), BCE_OK);
    ExpectRect(bc->rectSymbol, 0, 0, 50, 20);
}

}  // namespace

namespace {

// A row that fills its buffer to the last byte is drawn without reading or
// writing past it (the sanitizer build watches the heap buffer).
// Rows of a set height: their height is rows times row height, which for
// tall rows leaves 32 bits. Up to the longest side a rectangle can have
// (32-bit thousandths of a millimetre) it is reported exactly; beyond, no
// drawing has that size, and sizes and outputs are refused.
TEST(SetRowHeights, TallerThanAnyRectangleIsRefused)
{
    const struct {
        int type;
        BCRESULT (*set)(tag_BarCode*, int);
        int (*rows)(tag_BarCode*);
    } cases[] = {{BCT_PDF417, BCSet_PDF417_RowHeight, [](tag_BarCode* bc) { return bc->pdf417.nRowsUsed; }},
                 {BCT_CODABLOCKF, BCSet_CBF_RowHeight, BCGet2D_XRows}};
    const tagRECT rect{0, 0, 50000, 30000};
    for (const auto& c : cases) {
        zvtest::Record r(c.type, "ABC123");
        ASSERT_EQ(c.set(r.bc, 1000), BCE_OK);
        ASSERT_EQ(r.Create(), BCE_OK);
        const int rows = c.rows(r.bc);
        // More than one row also keeps highest + 1 below from overflowing an int.
        ASSERT_GT(rows, 1) << c.type;
        double w = 0, h = 0;
        ASSERT_EQ(BCGetBarcodeSize(r.bc, &rect, nullptr, MU_MM, &w, &h), BCE_OK);
        // The height comes from the rows alone, 1 mm each, and not from the 30 mm of the
        // rectangle.
        EXPECT_DOUBLE_EQ(h, rows * 1.0) << c.type;

        // Integer division finds the last height that fits. With 10 rows it is 214748364, a total
        // of 2147483640; one more makes 2147483650, past INT32_MAX.
        const int highest = INT32_MAX / rows;  // the tallest rows of a drawing
        ASSERT_EQ(c.set(r.bc, highest), BCE_OK);
        ASSERT_EQ(BCGetBarcodeSize(r.bc, &rect, nullptr, MU_MM, &w, &h), BCE_OK);
        EXPECT_DOUBLE_EQ(h, static_cast<double>(int64_t{rows} * highest) / 1000.0) << c.type;

        for (int tall : {highest + 1, 1819420150, INT32_MAX}) {
            ASSERT_EQ(c.set(r.bc, tall), BCE_OK);
            EXPECT_EQ(BCGetBarcodeSize(r.bc, &rect, nullptr, MU_MM, &w, &h), BCE_INVALID_PARAMETER) << tall;
            // This function returns the height itself, so an error can only show as -1.
            EXPECT_EQ(BCGetBarcodeHeight(r.bc, &rect, nullptr, MU_MM), -1.0) << tall;
            // The buffer has real room and its true size is passed, so the refusal cannot be
            // mistaken for the answer to a size query.
            std::string out(1 << 16, '\0');
            long size = static_cast<long>(out.size());
            EXPECT_EQ(BCPostscriptToMemoryExt(r.bc, out.data(), &size, &rect, 1), BCE_INVALID_PARAMETER) << tall;
            size = static_cast<long>(out.size());
            EXPECT_EQ(BCBitmapToMemoryA(r.bc, out.data(), "BMP", &size, &rect), BCE_INVALID_PARAMETER) << tall;
        }
    }
}

TEST(RowPattern, RowAtTheEndOfItsBuffer)
{
    zvtest::Record r;
    tag_BarCode* bc = r.bc;
    tag_DrawContext* ctx = nullptr;
    ASSERT_EQ(TCreateDrawContext(1, &ctx), BCE_OK);
    bc->arrdBarWidth[0] = bc->arrdSpaceWidth[0] = 1.0;
    // The heap block holds the four pattern bytes and no terminator, so the length argument alone
    // tells the drawing where the row ends.
    char* row = static_cast<char*>(malloc(4));
    memcpy(row, "AaAa", 4);
    EXPECT_EQ(DrawRowPattern(bc, ctx, TRectangle{0, 0, 4, 1}, row, 4), BCE_OK);
    // The row must come back unchanged, including any byte altered for a while during drawing.
    EXPECT_EQ(memcmp(row, "AaAa", 4), 0);
    free(row);
    TFreeDrawContext(ctx);
}

// The shared library exports the geometry under the plain names of the
// public header, and keeps its internal helper to itself.
TEST(GeometryExports, PlainNamesInTheSharedLibrary)
{
    const std::string path = ZV_LIBRARY_FILE;
    // RTLD_NOW resolves the library's undefined functions here, so a missing dependency fails the
    // load and not a later call.
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    // dlsym looks for the literal string, so a name exported with C++ mangling would not be found.
    for (const char* name :
         {"SetDrawRectangles", "CalculateModuleWidth", "OptimizeForPixels", "GetBarcodeSize", "GetBarcodeRect",
          "CheckBarCodeSize", "GetTextAreaHeight", "GetQuietZoneInMM", "MMToUnit", "GetRectangleExtent",
          "AddQuietZoneToValue", "RemoveQuietZoneFromValue", "AddQuietZoneToSize", "GetCountModules1D",
          "PDF417_GetNumberOfModulesPerRow", "CountModulesPerRowOfPDF417", "PDF417_GetNumberOfRows",
          "GetHeightRatio"})
        EXPECT_NE(dlsym(lib, name), nullptr) << name;
    EXPECT_EQ(dlsym(lib, "_CheckRectangleSize"), nullptr);
    dlclose(lib);
}

}  // namespace
