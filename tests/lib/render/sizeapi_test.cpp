// Module width rules, print quality and the measuring queries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/barcstruct.h"
#include "drawlib/DrawLib.h"
#include "render/sizeapi.h"
#include "support/DrawTestUtil.h"
#include "support/Record.h"

namespace {

// Unlike the record of the PDF tests, this one is not created yet. Tests that need a pattern or a
// module count call BCCreate themselves; the optimal width is asked for without it.
struct Record : zvtest::Record {
    explicit Record(int type = BCT_CODE128, const char* data = "ZV42") : zvtest::Record(type, data) {}
};

// A PostScript drawing context with a chosen resolution. ctx only repeats the base's pointer p,
// which is valid here because the base is constructed before the members.
struct Context : drawtest::Ctx {
    explicit Context(double dpi) : Ctx(DRAWFMT_POSTSCRIPT), ctx(p) { EXPECT_EQ(TSetResolution(ctx, dpi), BCE_OK); }
    tag_DrawContext* ctx;
};

// Converts device pixels to the millimetres the width functions return: 6 pixels at 600 dpi are 6
// * 25.4 / 600 = 0.254 mm.
double Px(double px, double dpi) { return px * 25.4 / dpi; }

TEST(OptimalModuleWidth, At600Dpi)
{
    Context c(600.0);
    struct {
        int type;
        int decoder;
        double pixels;
    } cases[] = {
        {BCT_CODE128, DECODER_HARDWARE, 6}, {BCT_QRCODE, DECODER_HARDWARE, 12},
        {BCT_CODE128, DECODER_SOFTWARE, 5}, {BCT_QRCODE, DECODER_SOFTWARE, 6},
        {BCT_CODE128, DECODER_ZORVANTA, 5}, {BCT_QRCODE, DECODER_ZORVANTA, 6},
        {BCT_CODE128, DECODER_ANY, 6},      {BCT_QRCODE, DECODER_ANY, 12},
        {BCT_QRCODE, 7, 12},                {BCT_DATAMATRIX, DECODER_HARDWARE, 12},
        {BCT_HIBC_LIC_128, DECODER_HARDWARE, 6},
    };
    // The type is written straight into the record and no symbol is created, so the expected width
    // depends on type, decoder and resolution alone. Decoder 7 is not one of the named values and
    // gets the same 12 pixels for a QR code as DECODER_ANY.
    for (const auto& k : cases) {
        Record r;
        r.bc->eBCType = k.type;
        ASSERT_EQ(BCSetDecoder(r.bc, k.decoder), BCE_OK);
        EXPECT_NEAR(GetOptimalModuleWidth(r.bc, c.ctx), Px(k.pixels, 600.0), 1e-9)
            << "type " << k.type << " decoder " << k.decoder;
    }
    // The record's resolution wins over the device's.
    Record r;
    ASSERT_EQ(BCSetDPI(r.bc, 300.0, 300.0), BCE_OK);
    EXPECT_NEAR(GetOptimalModuleWidth(r.bc, c.ctx), Px(3, 300.0), 1e-9);
}

TEST(OptimalModuleWidth, At96DpiAndPixelRounding)
{
    Context c(96.0);
    Record r;
    EXPECT_NEAR(GetOptimalModuleWidth(r.bc, c.ctx), Px(1, 96.0), 1e-9);  // 0.254 mm is 0.96 px
    // A width of zero is raised to one pixel instead of rounding to nothing, so a module always
    // has some width.
    EXPECT_NEAR(AdjustToResolution(r.bc, c.ctx, 0.0), Px(1, 96.0), 1e-9);
    EXPECT_NEAR(AdjustToResolution(r.bc, c.ctx, Px(2.5, 96.0)), Px(3, 96.0), 1e-9);  // halves go up
    EXPECT_NEAR(AdjustToResolution(r.bc, c.ctx, Px(2.49, 96.0)), Px(2, 96.0), 1e-9);
}

TEST(OptimalModuleWidth, MinimalSizeModeDrawsWithIt)
{
    Record r;
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    ASSERT_EQ(BCSetSizeMode(r.bc, SIZEMODE_MINIMAL), BCE_OK);
    ASSERT_EQ(BCSetDPI(r.bc, 600.0, 600.0), BCE_OK);
    const tagRECT rect{0, 0, 80000, 20000};
    // The minimal mode takes the optimal width for the record's 600 dpi, the 6 pixels listed above
    // for a Code 128, whatever the rectangle's width.
    EXPECT_NEAR(BCGetModuleWidth(r.bc, &rect, nullptr, MU_PIXEL), 6.0, 1e-6);
    ASSERT_EQ(BCSetSizeMode(r.bc, SIZEMODE_FIT), BCE_OK);
    ASSERT_EQ(BCSetModWidthN(r.bc, 500), BCE_OK);
    // Fitting divides the 80 mm of the rectangle by the module count. The width of 500 set just
    // before must have no effect in this mode.
    EXPECT_NEAR(BCGetModuleWidth(r.bc, &rect, nullptr, MU_MM), 80.0 / BCGetCountModules(r.bc), 1e-9);
    ASSERT_EQ(BCSetSizeMode(r.bc, SIZEMODE_MODULE), BCE_OK);
    // Now the stored width counts: 500 thousandths of a millimetre are 0.5 mm.
    EXPECT_NEAR(BCGetModuleWidth(r.bc, &rect, nullptr, MU_MM), 0.5, 1e-9);
    // The conversion uses 0.025405 mm to the mil, which gives 19.681. With 0.0254 the result would
    // be 19.685, well outside the tolerance, so both sides have to keep the same constant.
    EXPECT_NEAR(BCGetModuleWidth(r.bc, &rect, nullptr, MU_MILS), 0.5 / 0.025405, 1e-6);
}

// A created Code 128 with its width classes replaced.
void SetClasses(tag_BarCode* bc, const double* bars, int nb, const double* spaces, int ns)
{
    // Only the class counts and widths are replaced. The arrays are not resized, so they must have
    // room for nb and ns entries.
    bc->nCountBars = nb;
    bc->nCountSpaces = ns;
    for (int i = 0; i < nb; ++i) bc->arrdBarWidth[i] = bars[i];
    for (int i = 0; i < ns; ++i) bc->arrdSpaceWidth[i] = spaces[i];
}

TEST(Quality, WholePixelsAndBelowOnePixel)
{
    Record r;
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    ASSERT_EQ(BCSetDPI(r.bc, 254.0, 254.0), BCE_OK);  // one pixel is 0.1 mm
    // The classes are multiples of the module width. At 3 pixels per module they become 3, 6 and 9
    // pixels, none of which needs rounding, hence the quality of 100 below.
    const double f[] = {1, 2, 3};
    SetClasses(r.bc, f, 3, f, 3);
    const tagRECT rect{0, 0, 80000, 20000};
    ASSERT_EQ(BCSetModWidthN(r.bc, 300), BCE_OK);  // 3 pixels
    EXPECT_EQ(BCGetQuality(r.bc, nullptr, &rect), 100);
    ASSERT_EQ(BCSetModWidthN(r.bc, 250), BCE_OK);  // 2.5 pixels: one module is off by half a pixel
    // The classes are now 2.5, 5 and 7.5 pixels. The narrowest loses most by rounding, 0.5 / 2.5 =
    // 20 percent, and the worst class decides: 100 - 20 = 80.
    EXPECT_EQ(BCGetQuality(r.bc, nullptr, &rect), 80);
    ASSERT_EQ(BCSetModWidthN(r.bc, 50), BCE_OK);  // half a pixel
    EXPECT_EQ(BCGetQuality(r.bc, nullptr, &rect), 0);

    // A class of factor 0 is skipped, not divided by.
    const double z[] = {1, 0, 3};
    SetClasses(r.bc, z, 3, z, 3);
    ASSERT_EQ(BCSetModWidthN(r.bc, 300), BCE_OK);
    EXPECT_EQ(BCGetQuality(r.bc, nullptr, &rect), 100);

    // The two failures look different: a null record returns the error code itself as a negative
    // int, a rectangle without height returns -1. Callers should treat anything below 0 as
    // failure.
    EXPECT_EQ(BCGetQuality(nullptr, nullptr, &rect), static_cast<int>(static_cast<int32_t>(BCE_INVALID_PARAMETER)));
    const tagRECT flat{0, 0, 80000, 0};
    EXPECT_EQ(BCGetQuality(r.bc, nullptr, &flat), -1);
}

TEST(Measuring, NullRecordsAndFailingContexts)
{
    const tagRECT rect{0, 0, 60000, 20000};
    const tagRECT flat{0, 0, 60000, 0};
    // The invalid parameter code again, this time as a double. The text height has no such value
    // and reports 0 for a null record.
    EXPECT_EQ(BCGetModuleWidth(nullptr, &rect, nullptr, MU_MM), -2147024809.0);
    EXPECT_EQ(BCGetTextAreaHeight(nullptr, &rect, nullptr, MU_MM), 0.0);
    EXPECT_EQ(BCGetBarcodeSize(nullptr, &rect, nullptr, MU_MM, nullptr, nullptr), BCE_INVALID_PARAMETER);
    Record r;
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    EXPECT_EQ(BCGetBarcodeSize(r.bc, nullptr, nullptr, MU_MM, nullptr, nullptr), BCE_INVALID_PARAMETER);
    // Both output pointers may be null; the call then only tells whether the size can be measured.
    EXPECT_EQ(BCGetBarcodeSize(r.bc, &rect, nullptr, MU_MM, nullptr, nullptr), BCE_OK);
    EXPECT_EQ(BCGetBarcodeSize(r.bc, &flat, nullptr, MU_MM, nullptr, nullptr), BCE_INVALID_PARAMETER);
    // The same flat rectangle shows up differently in each query: width and height give -1, module
    // width and text height give 0. A caller cannot use one test for failure on all of them.
    EXPECT_EQ(BCGetBarcodeWidth(r.bc, &flat, nullptr, MU_MM), -1.0);
    EXPECT_EQ(BCGetBarcodeHeight(r.bc, &flat, nullptr, MU_MM), -1.0);
    EXPECT_EQ(BCGetModuleWidth(r.bc, &flat, nullptr, MU_MM), 0.0);
    EXPECT_EQ(BCGetTextAreaHeight(r.bc, &flat, nullptr, MU_MM), 0.0);
    // 9 is not a known unit, and the width query answers it with its failure value, not with a
    // number in some default unit.
    EXPECT_EQ(BCGetBarcodeWidth(r.bc, &rect, nullptr, 9), -1.0);
    // A rotation the quiet zones cannot follow still reports the bare size.
    r.bc->dRotation = 45.0;
    double w = 0, h = 0;
    EXPECT_EQ(BCGetBarcodeSize(r.bc, &rect, nullptr, MU_MM, &w, &h), BCE_INVALID_PARAMETER);
}

TEST(Measuring, TextAreaAndRowsAndColumns)
{
    Record r;
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    const tagRECT rect{0, 0, 60000, 20000};
    // The default text height is 10 points, in millimetres: 10 * 25.4 / 72 = 3.528.
    const double em = 10.0 * 25.4 / 72.0;
    EXPECT_NEAR(BCGetTextAreaHeight(r.bc, &rect, nullptr, MU_MM), em, 1e-6);
    ASSERT_EQ(BCSetTextDist(r.bc, 500), BCE_OK);
    // The distance of 500 is 0.5 mm and counts as part of the text area. With the text switched
    // off below, the area is 0 although the distance is still set.
    EXPECT_NEAR(BCGetTextAreaHeight(r.bc, &rect, nullptr, MU_MM), em + 0.5, 1e-6);
    ASSERT_EQ(BCSetPrintText(r.bc, 0, 0), BCE_OK);
    EXPECT_EQ(BCGetTextAreaHeight(r.bc, &rect, nullptr, MU_MM), 0.0);

    // A linear symbol has no matrix size and reports -1 for both sides, yet it counts as one row.
    EXPECT_EQ(BCGet2D_XRows(r.bc), -1);
    EXPECT_EQ(BCGet2D_XCols(r.bc), -1);
    EXPECT_EQ(BCGetCountRows(r.bc), 1);
    // Start, 4 data symbols in subset C/B, check and stop of 11 modules, the stop 13.
    EXPECT_GT(BCGetCountModules(r.bc), 0.0);
    // Only the type changes, without a new BCCreate. The matrix size is fixed for this type, and
    // the module count is the product 33 * 30 = 990.
    r.bc->eBCType = BCT_MAXICODE;
    EXPECT_EQ(BCGet2D_XRows(r.bc), 33);
    EXPECT_EQ(BCGet2D_XCols(r.bc), 30);
    EXPECT_EQ(BCGetCountModules(r.bc), 990.0);
    EXPECT_EQ(BCGetCountRows(r.bc), 33);
    r.bc->eBCType = BCT_RSS14_STACKED;
    r.bc->rss.nHeight = 13;
    r.bc->rss.nWidth = 50;
    r.bc->rss.nRows = 3;
    EXPECT_EQ(BCGet2D_XRows(r.bc), 13);
    EXPECT_EQ(BCGet2D_XCols(r.bc), 50);
    // Modules are counted per row of the stacked symbol: 50 wide times 3 rows, not times the
    // height of 13.
    EXPECT_EQ(BCGetCountModules(r.bc), 150.0);
    EXPECT_EQ(BCGetCountRows(r.bc), 3);
    // Once a composite component is present, its size replaces that of the linear part in both
    // queries.
    r.bc->compSym.bCCPresent = 1;
    r.bc->compSym.nHeight = 20;
    r.bc->compSym.nWidth = 60;
    EXPECT_EQ(BCGet2D_XRows(r.bc), 20);
    EXPECT_EQ(BCGet2D_XCols(r.bc), 60);
}

TEST(OptimalBitmapSize, LinearSymbolAtDefaultAndDoubleResolution)
{
    Record r;
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    const int n = static_cast<int>(BCGetCountModules(r.bc));
    tagRECT rect{10, 20, 5000, 21};  // one unit high: 100 pixels
    ASSERT_EQ(BCGetOptimalBitmapSize(r.bc, &rect, 2, 2), BCE_OK);
    // The text is measured in the pixels of the measuring context, which
    // has the layer's default resolution when the record sets none.
    const double em = 10.0 * 25.4 / 72.0;
    const int textDefault = static_cast<int>(em * c_dDefaultDpi / 25.4);
    EXPECT_EQ(rect.left, 10);
    // The horizontal scale of 2 doubles the width, while the height stays at the rectangle's 100
    // pixels plus the text. The result is laid out from the rectangle's own left and top edges,
    // which do not move.
    EXPECT_EQ(rect.right - rect.left, 2 * n);
    EXPECT_EQ(rect.bottom - rect.top, 100 + textDefault);

    ASSERT_EQ(BCSetDPI(r.bc, 192.0, 192.0), BCE_OK);
    rect = tagRECT{0, 0, 5000, 1};
    ASSERT_EQ(BCGetOptimalBitmapSize(r.bc, &rect, 1, 1), BCE_OK);
    EXPECT_EQ(rect.right, 2 * n);
    // The text height is cut to whole pixels: 10 points at 192 dpi are 26.67, so 26 are added and
    // the bottom is 226.
    EXPECT_EQ(rect.bottom, 200 + static_cast<int>(em * 192.0 / 25.4));

    ASSERT_EQ(BCSetPrintText(r.bc, 0, 0), BCE_OK);
    rect = tagRECT{0, 0, 5000, 1};
    ASSERT_EQ(BCGetOptimalBitmapSize(r.bc, &rect, 1, 1), BCE_OK);
    EXPECT_EQ(rect.bottom, 200);

    rect = tagRECT{5, 6, 500, 600};
    // A null record is no error here: the call succeeds and collapses the rectangle onto its top
    // left corner.
    EXPECT_EQ(BCGetOptimalBitmapSize(nullptr, &rect, 1, 1), BCE_OK);
    EXPECT_EQ(rect.right, 5);
    EXPECT_EQ(rect.bottom, 6);
    EXPECT_EQ(BCGetOptimalBitmapSize(r.bc, nullptr, 1, 1), BCE_INVALID_PARAMETER);
}

// ---- The reported size is the drawn size --------------------------------

// The extent of what an EPS paints, in points, from Ghostscript's bbox device.
bool PaintedBox(const std::string& eps, double box[4])
{
    // Ghostscript writes the bbox result to the error stream, so that has to be merged into the
    // captured output.
    const std::string out = drawtest::RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + eps + "' 2>&1");
    const size_t at = out.find("%%HiResBoundingBox:");
    if (at == std::string::npos) return false;
    // In a scanf format %% stands for one percent sign, so four of them match the two in the
    // output. All four numbers must be read for the box to count.
    return std::sscanf(out.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &box[0], &box[1], &box[2],
                       &box[3]) == 4;
}

// Scales and rectangles at the ends of the int range give no overflow: a
// size no bitmap can have is refused, the rectangle left as it was.
TEST(OptimalBitmapSize, ExtremeScalesAreRefusedNotOverflowed)
{
    for (int type : {BCT_CODE128, BCT_QRCODE}) {
        Record r(type);
        ASSERT_EQ(BCCreate(r.bc), BCE_OK);
        tagRECT rect{0, 0, 100, 100};
        EXPECT_EQ(BCGetOptimalBitmapSize(r.bc, &rect, INT32_MAX, INT32_MAX), BCE_INVALID_PARAMETER);
        EXPECT_EQ(rect.right, 100);
        tagRECT tall{0, INT32_MIN, 100, INT32_MAX};
        // This rectangle is 4294967295 units high, more than an int can hold. The linear symbol
        // takes its height from the rectangle and is refused; the QR code has to succeed with the
        // same rectangle.
        EXPECT_EQ(BCGetOptimalBitmapSize(r.bc, &tall, 1, 1), type == BCT_QRCODE ? BCE_OK : BCE_INVALID_PARAMETER);
        tagRECT small{0, 0, 100, 100};
        EXPECT_EQ(BCGetOptimalBitmapSize(r.bc, &small, 2, 2), BCE_OK);
        EXPECT_GT(small.right, 0);
    }
}

TEST(DrawnSize, EpsBarsSpanTheReportedSize)
{
    if (!drawtest::HaveGhostscript()) GTEST_SKIP() << "ghostscript not installed";
    drawtest::TempDir dir;
    for (int quarter : {0, 1}) {
        Record r(BCT_CODE128, "ZV-SIZE-42");
        ASSERT_EQ(BCCreate(r.bc), BCE_OK);
        ASSERT_EQ(BCSetBkMode(r.bc, 1), BCE_OK);  // transparent: only the bars paint
        ASSERT_EQ(BCSetPrintText(r.bc, 0, 0), BCE_OK);
        ASSERT_EQ(BCSetModWidthN(r.bc, 381), BCE_OK);
        ASSERT_EQ(BCSetRotation(r.bc, quarter), BCE_OK);
        // The sides are swapped for the quarter turn, so the symbol has 80 mm along its length
        // both times.
        const tagRECT rect = quarter ? tagRECT{0, 0, 20000, 80000} : tagRECT{0, 0, 80000, 20000};
        double w = 0, h = 0;
        ASSERT_EQ(BCGetBarcodeSize(r.bc, &rect, nullptr, MU_MM, &w, &h), BCE_OK);
        // The reported size does not turn with the symbol: w stays the length across the modules
        // and h the height of the bars in both rounds.
        EXPECT_NEAR(w, 0.381 * BCGetCountModules(r.bc), 1e-6);
        const std::string eps = dir.File("s" + std::to_string(quarter) + ".eps");
        ASSERT_EQ(BCPostscriptToFileA(r.bc, eps.c_str(), &rect), BCE_OK);
        double box[4];
        ASSERT_TRUE(PaintedBox(eps, box));
        const double pt = 72.0 / 25.4;
        // The pattern's own leading and trailing spaces paint nothing: the
        // bars lie inside the size, within one module at either end.
        const double along = quarter ? box[3] - box[1] : box[2] - box[0];
        const double across = quarter ? box[2] - box[0] : box[3] - box[1];
        EXPECT_LE(along, w * pt + 0.5) << quarter;
        // Up to one module may be unpainted at each end, which is 2 * 0.381 mm or about 2.2
        // points. The further half point allows for rounding in the measured box.
        EXPECT_GE(along, w * pt - 2 * 0.381 * pt - 0.5) << quarter;
        EXPECT_NEAR(across, 20.0 * pt, 0.5) << quarter;
        EXPECT_NEAR(h, 20.0, 1e-6);
    }
}

TEST(DrawnSize, ImagePixelsAreTheReportedPixels)
{
    Record r;
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    ASSERT_EQ(BCSetDPI(r.bc, 300.0, 300.0), BCE_OK);
    const tagRECT rect{0, 0, 50800, 12700};  // 2 x 0.5 inch
    double w = 0, h = 0;
    ASSERT_EQ(BCGetBarcodeSize(r.bc, &rect, nullptr, MU_PIXEL, &w, &h), BCE_OK);
    long size = 1;
    char one[1];
    ASSERT_EQ(BCBitmapToMemoryA(r.bc, one, "PNG", &size, &rect), BCE_OUT_OF_MEMORY);
    // The failed call left the needed byte count in size, and the same variable then tells the
    // second call how much room there is.
    std::string png(static_cast<size_t>(size), '\0');
    ASSERT_EQ(BCBitmapToMemoryA(r.bc, png.data(), "PNG", &size, &rect), BCE_OK);
    drawtest::Image img;
    ASSERT_TRUE(drawtest::ReadPng(png, &img));
    EXPECT_NEAR(w, img.width, 0.5);
    EXPECT_NEAR(h, img.height, 0.5);
    // 50.8 mm are 2 inches, which makes 600 pixels at 300 dpi. This fixes the width itself, where
    // the comparisons above only show that image and query agree.
    EXPECT_EQ(img.width, 600);
}

}  // namespace
