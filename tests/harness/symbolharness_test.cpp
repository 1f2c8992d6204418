// The test harness itself: painter geometry, and the decoder and zint
// wrappers checked against each other.
#include <gtest/gtest.h>

#include <string>

#include "support/SymbolHarness.h"

namespace {

using zvtest::ModuleRow;

// Pixels lie row after row, 0 for black and 255 for white. There is no bounds check, so x and y
// must be inside the image.
int Pixel(const zvtest::GreyImage& img, int x, int y) { return img.pixels[static_cast<size_t>(y) * img.width + x]; }

TEST(Painter, ElementWidths)
{
    // Without tables a letter is its place in the alphabet in modules: A is 1, d is 4. With
    // tables, capitals look in bars and small letters in spaces.
    EXPECT_EQ(zvtest::ElementWidth('A', nullptr, nullptr), 1.0);
    EXPECT_EQ(zvtest::ElementWidth('d', nullptr, nullptr), 4.0);
    double bars[26] = {1, 2.24, 3.48};
    double spaces[26] = {1, 2.24};
    EXPECT_EQ(zvtest::ElementWidth('C', bars, spaces), 3.48);
    EXPECT_EQ(zvtest::ElementWidth('b', bars, spaces), 2.24);
    EXPECT_EQ(zvtest::ElementWidth('c', bars, spaces), 3.0);  // empty entry: class + 1
}

TEST(Painter, PatternModules)
{
    // Capitals become ones and small letters zeros. The widths 2, 1, 1, 2, 3, 2 add up to 11
    // modules.
    EXPECT_EQ(zvtest::PatternModules("BaAbCb"), (ModuleRow{1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0}));
    // Guard, add-on and colour bytes take no room; postal digits are a bar
    // and a space of class 0.
    EXPECT_EQ(zvtest::PatternModules("\xfe" "A\xff" "a\xfd\x81" "B0" "3"), (ModuleRow{1, 0, 1, 1, 1, 0, 1, 0}));
}

TEST(Painter, ModulesToPatternSplitsLongRuns)
{
    // The longest letter is Z with 26 modules, so a run of 30 becomes Z and D (26 + 4). Reading it
    // back joins the two bars, as no space stands between them.
    ModuleRow row(30, 1);
    row.push_back(0);
    EXPECT_EQ(zvtest::ModulesToPattern(row), "ZDa");
    EXPECT_EQ(zvtest::PatternModules("ZDa"), row);
}

TEST(Painter, LinearGeometry)
{
    zvtest::PaintOptions o;
    o.pixelsPerModule = 2;
    o.quietModules = 3;
    o.barModules = 10;
    o.guardModules = 4;
    // The literals are split because a hex escape takes in all hex digits that follow: without the
    // break, the A would become part of the escape.
    const zvtest::GreyImage img = zvtest::PaintPattern("\xfe" "A\xff" "aB" "a0123", nullptr, nullptr, o);
    // 1 + 1 + 2 + 1 + 4 x 2 modules, 3 quiet modules each side.
    EXPECT_EQ(img.width, (13 + 6) * 2);
    // 6 quiet modules and 14 bar modules at 2 pixels make 40 pixels; the guard depth counts for
    // the whole image.
    EXPECT_EQ(img.height, 6 * 2 + (10 + 4) * 2);
    const int q = 6;
    // Left pixel of a module: module 5, where the first postal bar stands, starts at 6 + 5 x 2 =
    // 16.
    auto column = [&](int module) { return q + module * 2; };
    // Guard bar reaches below the normal bar.
    EXPECT_EQ(Pixel(img, column(0), q + 24), 0);
    // Row q + 24 lies below the 20 pixels of a normal bar but within the 28 of a guard bar, so
    // only the guard is black here.
    EXPECT_EQ(Pixel(img, column(2), q + 24), 255);
    EXPECT_EQ(Pixel(img, column(2), q + 10), 0);
    EXPECT_EQ(Pixel(img, column(1), q + 10), 255);
    EXPECT_EQ(Pixel(img, 0, q + 10), 255);  // quiet zone
    // Postal states: full, ascender, descender, tracker.
    const int top = q + 1;
    // Both probe rows lie inside the 20 pixel bar, near its ends. A tracker is black only at the
    // middle row.
    const int bottom = q + 18;
    const int middle = q + 10;
    EXPECT_EQ(Pixel(img, column(5), top), 0);
    EXPECT_EQ(Pixel(img, column(5), bottom), 0);
    EXPECT_EQ(Pixel(img, column(7), top), 0);
    EXPECT_EQ(Pixel(img, column(7), bottom), 255);
    EXPECT_EQ(Pixel(img, column(9), top), 255);
    EXPECT_EQ(Pixel(img, column(9), bottom), 0);
    EXPECT_EQ(Pixel(img, column(11), top), 255);
    EXPECT_EQ(Pixel(img, column(11), middle), 0);
    EXPECT_EQ(Pixel(img, column(11), bottom), 255);
}

TEST(Painter, FractionalWidthsKeepTheirLength)
{
    // Class B is 2.5 modules, exactly 10 pixels at 4 pixels per module. Four of these and one A
    // make 11 modules; rounding each to 3 would give 13.
    double bars[26] = {1, 2.5};
    double spaces[26] = {1, 2.5};
    zvtest::PaintOptions o;
    o.pixelsPerModule = 4;
    o.quietModules = 0;
    const zvtest::GreyImage img = zvtest::PaintPattern("BbBbA", bars, spaces, o);
    EXPECT_EQ(img.width, 44);  // 11 modules
    EXPECT_EQ(Pixel(img, 9, 1), 0);    // first bar ends at pixel 10
    EXPECT_EQ(Pixel(img, 10, 1), 255);
    EXPECT_EQ(Pixel(img, 43, 1), 0);
}

TEST(Oracles, ZintCode128DecodesThroughThePainter)
{
    const zvtest::ZintResult z = zvtest::ZintEncode(20, "Harness 128");
    ASSERT_EQ(z.error, 0) << z.message;
    ASSERT_EQ(z.rows.size(), 1u);
    const std::string pattern = zvtest::ModulesToPattern(z.rows[0]);
    // The start character has the widths 2, 1, 1, 2, 1, 4, which make the 11 modules of a Code 128
    // character.
    EXPECT_EQ(pattern.substr(0, 6), "BaAbAd");  // Start B
    EXPECT_EQ(zvtest::PatternModules(pattern.c_str()), z.rows[0]);
    const zvtest::Decoded d = zvtest::Decode(zvtest::PaintPattern(pattern.c_str(), nullptr, nullptr), "Code128");
    ASSERT_TRUE(d.valid);
    EXPECT_EQ(d.text, "Harness 128");
    EXPECT_EQ(d.symbologyId, "]C0");
    // -1 means that the symbol is not part of a sequence.
    EXPECT_EQ(d.sequenceIndex, -1);
}

TEST(Oracles, MatrixPainterAndStructuredAppend)
{
    zvtest::ZintOptions o;
    o.structAppIndex = 2;
    o.structAppCount = 3;
    o.structAppId = "007009";  // Data Matrix file id: two numbers 1-254
    const zvtest::ZintResult z = zvtest::ZintEncode(71, "PART TWO", o);  // Data Matrix
    ASSERT_EQ(z.error, 0) << z.message;
    ASSERT_GT(z.rows.size(), 8u);
    const zvtest::Decoded d = zvtest::Decode(zvtest::PaintMatrix(z.rows), "DataMatrix");
    ASSERT_TRUE(d.valid);
    EXPECT_EQ(d.format, "DataMatrix");
    EXPECT_EQ(d.text, "PART TWO");
    // zint counts the symbols from 1 and the decoder from 0, so index 2 comes back as 1.
    EXPECT_EQ(d.sequenceIndex, 1);
    EXPECT_EQ(d.sequenceSize, 3);
    EXPECT_FALSE(d.sequenceId.empty());
}

TEST(Oracles, Gs1IdentifierAndRawBytes)
{
    zvtest::ZintOptions o;
    o.inputMode = 2;  // GS1
    // The item number carries a valid check digit: weights 3 and 1 over the first 13 digits give
    // 109, and the final 1 makes 110.
    const zvtest::ZintResult z = zvtest::ZintEncode(58, "[01]12345678901231[10]AB", o);  // QR Code
    ASSERT_EQ(z.error, 0) << z.message;
    const zvtest::Decoded d = zvtest::Decode(zvtest::PaintMatrix(z.rows), "QRCode");
    ASSERT_TRUE(d.valid);
    EXPECT_EQ(d.symbologyId, "]Q3");
    // The brackets only mark the identifiers for zint and are not encoded. Field 01 has a fixed
    // length, so no separator stands before 10.
    EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), "0112345678901231" "10AB");
    EXPECT_FALSE(d.ecLevel.empty());
}

TEST(Oracles, NothingToDecode)
{
    zvtest::GreyImage blank;
    blank.width = 50;
    blank.height = 50;
    blank.pixels.assign(2500, 255);
    EXPECT_FALSE(zvtest::Decode(blank).valid);
    // An image without pixels must be reported as invalid too, not read.
    EXPECT_FALSE(zvtest::Decode(zvtest::GreyImage{}).valid);
}

}  // namespace
