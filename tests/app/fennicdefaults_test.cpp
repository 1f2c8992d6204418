// The Fennic default set: what it fills by type, what it leaves, and the
// module width that a barcode made with it has in the image.
#include <gtest/gtest.h>

#include <algorithm>

#include "AppTestSupport.h"
#include "FennicDefaults.h"
#include "support/DrawTestUtil.h"
#include "support/OutputHarness.h"

namespace {

using S = Settings::BarcodeSettings;

class Fennic : public apptest::TraceFixture {};

TEST_F(Fennic, UnsetFieldsAreFilledByType)
{
    // In the table -1.0 means the field is still automatic after the call. The font sizes fit
    // moduleWidth * 29.5 + 0.5 cut to a whole number: 0.254 gives 7.993 and so 7, 0.87 gives
    // 26.165 and so 26. Where the module width stays automatic the size is 8. The numbers 500 and
    // -3 take that path as well, so a type the set has no sizes for is not an error.
    struct Case {
        int type;
        double moduleWidth;
        double height;
        Settings::e_TextPos text;
        int fontSize;
    } cases[] = {
        {BCT_CODE128, 0.254, 10.2, Settings::c_eTextPosBelow, 7},
        {BCT_2OF5_INTERLEAVED, 0.254, 10.2, Settings::c_eTextPosBelow, 7},
        {BCT_GS1_128_NOCC, 0.254, 10.2, Settings::c_eTextPosBelow, 7},
        {BCT_EAN8_P5, 0.339, 17.6, Settings::c_eTextPosHide, 10},
        {BCT_EAN13, 0.339, 21.9, Settings::c_eTextPosHide, 10},
        {BCT_UPCA_P2, 0.339, 26.1, Settings::c_eTextPosHide, 10},
        {BCT_UPCE, 0.339, 10.2, Settings::c_eTextPosHide, 10},
        {BCT_DP_IDENTCODE, 0.423, 25.4, Settings::c_eTextPosHide, 12},
        {BCT_POSTNET10, 0.423, 3.2, Settings::c_eTextPosBelow, 12},
        {BCT_MAXICODE, 0.87, -1.0, Settings::c_eTextPosBelow, 26},
        {BCT_AUSPOST_REPLYPAID, 0.47, 5.0, Settings::c_eTextPosBelow, 14},
        {BCT_QRCODE, -1.0, -1.0, Settings::c_eTextPosBelow, 8},
        {BCT_POSTNET6, -1.0, -1.0, Settings::c_eTextPosBelow, 8},
        {500, -1.0, -1.0, Settings::c_eTextPosBelow, 8},
        {-3, -1.0, -1.0, Settings::c_eTextPosBelow, 8},
    };
    for (const Case& c : cases) {
        S s;
        s.m_eBCType = c.type;
        Settings::SetFennicDefaults(&s);
        // EXPECT_EQ on doubles has no tolerance: the width must come out as exactly the double
        // written in the table.
        EXPECT_EQ(s.m_dModuleWidth, c.moduleWidth) << c.type;
        EXPECT_EQ(s.m_dHeight, c.height) << c.type;
        EXPECT_EQ(s.m_eTextPos, c.text) << c.type;
        EXPECT_EQ(s.m_nFontSize, c.fontSize) << c.type;
        EXPECT_EQ(s.m_pdf417.dRowHeight, -1.0) << c.type;
        EXPECT_TRUE(s.m_pdf417.sRowColRatio.empty()) << c.type;
    }
}

TEST_F(Fennic, GivenValuesStay)
{
    S width;  // a barcode width leaves the module width automatic
    width.m_eBCType = BCT_CODE39;
    width.m_dWidth = 50;
    Settings::SetFennicDefaults(&width);
    EXPECT_EQ(width.m_dModuleWidth, -1.0);
    EXPECT_EQ(width.m_dHeight, 10.2);
    // The module width is still automatic, so there is nothing to scale the font from and it gets
    // the fixed 8.
    EXPECT_EQ(width.m_nFontSize, 8);

    S module;
    // No type is set here. The font follows a given module width as it follows a filled one: 0.5 *
    // 29.5 is the 14.75 in the check below.
    module.m_dModuleWidth = 0.5;
    module.m_dHeight = 4;
    module.m_eTextPos = Settings::c_eTextPosAbove;
    Settings::SetFennicDefaults(&module);
    EXPECT_EQ(module.m_dModuleWidth, 0.5);
    EXPECT_EQ(module.m_dHeight, 4.0);
    EXPECT_EQ(module.m_eTextPos, Settings::c_eTextPosAbove);
    EXPECT_EQ(module.m_nFontSize, 15);  // 14.75 + 0.5, cut

    // -2 is negative like the unset mark -1 and must still survive; a test for size < 0 would
    // overwrite it.
    for (int size : {12, -2}) {
        S font;
        font.m_nFontSize = size;
        Settings::SetFennicDefaults(&font);
        EXPECT_EQ(font.m_nFontSize, size);  // only -1 is filled
    }
}

TEST_F(Fennic, PDF417RowsFollowTheModule)
{
    for (int type : {BCT_PDF417, BCT_PDF417_TRUNCATED, BCT_MICROPDF417, BCT_HIBC_LIC_PDF417, BCT_HIBC_PAS_PDF417,
                     BCT_HIBC_LIC_MICROPDF417, BCT_HIBC_PAS_MICROPDF417}) {
        S s;
        s.m_eBCType = type;
        Settings::SetFennicDefaults(&s);
        EXPECT_EQ(s.m_dModuleWidth, 0.254) << type;
        // Three modules make a row: 3 * 0.254. It is a product, so it is compared with the
        // tolerance of EXPECT_DOUBLE_EQ.
        EXPECT_DOUBLE_EQ(s.m_pdf417.dRowHeight, 0.762) << type;
        EXPECT_EQ(s.m_dHeight, -1.0) << type;
        EXPECT_EQ(s.m_pdf417.sRowColRatio, "11:1") << type;
        EXPECT_EQ(s.m_pdf417.bRowColRatio, 0) << type;
        EXPECT_EQ(s.m_eTextPos, Settings::c_eTextPosBelow) << type;
        EXPECT_EQ(s.m_nFontSize, 7) << type;
    }
    // Both sizes derive from the given module width: the row is 3 * 0.3 = 0.9, and the font 0.3 *
    // 29.5 + 0.5 = 9.35, cut to 9. The ratio is filled only where it is empty, so "auto" stays.
    S given;
    given.m_eBCType = BCT_PDF417;
    given.m_dModuleWidth = 0.3;
    given.m_pdf417.dRowHeight = 2.0;  // replaced while no height is given
    given.m_pdf417.sRowColRatio = "auto";
    Settings::SetFennicDefaults(&given);
    EXPECT_DOUBLE_EQ(given.m_pdf417.dRowHeight, 0.9);
    EXPECT_EQ(given.m_nFontSize, 9);
    EXPECT_EQ(given.m_pdf417.sRowColRatio, "auto");

    // A given barcode width does not stop the row height from being filled; it is three of the
    // set's 0.254 modules.
    S width;
    width.m_eBCType = BCT_PDF417;
    width.m_dWidth = 40;
    Settings::SetFennicDefaults(&width);
    EXPECT_DOUBLE_EQ(width.m_pdf417.dRowHeight, 0.762);

    // A given total height does stop it: the row height stays automatic.
    S height;
    height.m_eBCType = BCT_PDF417;
    height.m_dHeight = 20;
    Settings::SetFennicDefaults(&height);
    EXPECT_EQ(height.m_pdf417.dRowHeight, -1.0);
}

// The narrowest dark run along a row of the image, in pixels.
int NarrowestBar(const drawtest::Image& img, int y)
{
    // The image width is the upper bound, and also the result for a row without any dark pixel.
    int narrowest = img.width, run = 0;
    for (int x = 0; x < img.width; ++x) {
        const bool dark = img.At(x, y)[0] < 128;
        if (dark) ++run;
        // A run ends at a light pixel or at the right edge. Without the edge test a bar that
        // touches the last column would not be measured.
        if ((!dark || x + 1 == img.width) && run > 0) {
            narrowest = std::min(narrowest, run);
            run = 0;
        }
    }
    return narrowest;
}

TEST(FennicEndToEnd, TheSetsModuleWidthIsInTheImage)
{
    const std::string ini = "--inifile=" + apptest::WriteFile("fennic.conf", "");
    // Pixels are mm / 25.4 * 300: 0.254 mm gives 3.0, 0.339 mm gives 4.004, 10.2 mm gives 120.5
    // and 21.9 mm gives 258.7.
    struct Case {
        const char* type;
        const char* data;
        const char* format;
        int modulePixels;  // the set's module width at 300 dpi
        int heightPixels;  // its height, 0 when the library sizes it
    } cases[] = {
        {"20", "FENNIC-2026", "Code128", 3, 120},  // 0.254 mm, 10.2 mm
        {"13", "400638133393", "EAN13", 4, 259},   // 0.339 mm, 21.9 mm
        {"55", "Fennic set", "PDF417", 3, 0},      // 0.254 mm
    };
    for (const Case& c : cases) {
        const apptest::RunResult r =
            apptest::RunProgram({ini, "--defaultset=1", std::string("-b") + c.type, std::string("-d") + c.data,
                                 "--imageformat=PNG", "--dpi=300", "--quietzoneunit=mod", "--quietzoneh=10",
                                 "--quietzonev=2"});
        ASSERT_EQ(r.code, 0) << c.type << "\n" << r.err;
        drawtest::Image img;
        ASSERT_TRUE(drawtest::ReadPng(r.out, &img)) << c.type;
        const zvtest::Decoded d = zvtest::Decode(zvtest::ToGreyMean(img), c.format);
        ASSERT_TRUE(d.valid) << c.type;
        // The decoded text may be longer than the data: EAN13 gets twelve digits here and carries
        // a thirteenth, the check digit.
        EXPECT_NE(d.text.find(c.data), std::string::npos) << c.type << " " << d.text;
        // The narrowest bar of a symbol is one module wide, so this measures the module width in
        // the finished picture.
        EXPECT_EQ(NarrowestBar(img, img.height / 3), c.modulePixels) << c.type;
        if (c.heightPixels > 0) {
            EXPECT_NEAR(img.height, c.heightPixels, 2) << c.type;
        }
    }
}

}  // namespace
