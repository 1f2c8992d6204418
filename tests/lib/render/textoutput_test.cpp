// The human-readable text in the outputs: read back from PostScript with
// Ghostscript's text extraction and from the device context's pixels; the
// symbols still decode with their text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "support/DrawTestUtil.h"
#include "support/OutputHarness.h"
#include "support/Record.h"

namespace {

using drawtest::Image;

struct Record : zvtest::Record {
    Record(int type, const char* data) : zvtest::Record(type)
    {
        EXPECT_EQ(BCSetTranslateEsc(bc, 1), BCE_OK);
        EXPECT_EQ(SetTextA(data), BCE_OK);
        EXPECT_EQ(Create(), BCE_OK);
    }
};

std::string Squeeze(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\n' && c != '\r') out += c;
    return out;
}

struct EpsOut {
    std::string text;     // what txtwrite extracts
    std::string decoded;  // what zxing reads from a 300 dpi rendering
};

EpsOut RenderEps(tag_BarCode* bc, const tagRECT& rect, const char* formats)
{
    drawtest::TempDir dir;
    EpsOut out;
    const std::string eps = dir.File("t.eps");
    EXPECT_EQ(BCPostscriptToFileA(bc, eps.c_str(), &rect), BCE_OK);
    out.text = drawtest::RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -o - '" + eps + "'");
    const std::string png = dir.File("t.png");
    zvtest::EpsToPng(eps, png);
    Image img;
    if (!drawtest::ReadPng(drawtest::ReadFile(png), &img)) return out;
    zvtest::GreyImage g;
    g.width = img.width;
    g.height = img.height;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) g.pixels.push_back(img.At(x, y)[0]);
    const zvtest::Decoded d = zvtest::Decode(g, formats, false, true);
    out.decoded = d.valid ? d.text : "<none>";
    return out;
}

TEST(TextInPostScript, Ean13PartitionsAndDecodes)
{
    if (!drawtest::HaveGhostscript()) GTEST_SKIP() << "ghostscript not installed";
    Record r(BCT_EAN13, "400638133393");
    const EpsOut o = RenderEps(r.bc, tagRECT{0, 0, 40000, 25000}, "EAN13");
    EXPECT_EQ(o.decoded, "4006381333931");
    // Three groups, apart from each other.
    EXPECT_NE(o.text.find("4 "), std::string::npos) << o.text;
    EXPECT_NE(o.text.find("006381"), std::string::npos) << o.text;
    EXPECT_NE(o.text.find("333931"), std::string::npos) << o.text;
    EXPECT_EQ(o.text.find("4006381"), std::string::npos) << o.text;
}

TEST(TextInPostScript, Code128BelowAndAboveDecode)
{
    if (!drawtest::HaveGhostscript()) GTEST_SKIP() << "ghostscript not installed";
    for (int above : {0, 1}) {
        Record r(BCT_CODE128, "ZV-TEXT-42");
        ASSERT_EQ(BCSetPrintText(r.bc, 1, above), BCE_OK);
        for (int quarter : {0, 2}) {
            ASSERT_EQ(BCSetRotation(r.bc, quarter), BCE_OK);
            const EpsOut o = RenderEps(r.bc, tagRECT{0, 0, 60000, 20000}, "Code128");
            EXPECT_EQ(o.decoded, "ZV-TEXT-42") << "above " << above << " rotation " << quarter * 90;
            if (quarter == 0) {
                EXPECT_EQ(Squeeze(o.text), "ZV-TEXT-42") << o.text;
            }
        }
    }
}

TEST(TextInPostScript, Gs1AiInBrackets)
{
    if (!drawtest::HaveGhostscript()) GTEST_SKIP() << "ghostscript not installed";
    Record r(BCT_GS1_128, "0112345678901231\\F10ABC");
    const EpsOut o = RenderEps(r.bc, tagRECT{0, 0, 90000, 25000}, "Code128");
    EXPECT_EQ(Squeeze(o.text), "(01)12345678901231(10)ABC") << o.text;
    EXPECT_EQ(o.decoded, "0112345678901231\x1d" "10ABC");
}

TEST(TextInPostScript, DisplayTextInCp1252)
{
    if (!drawtest::HaveGhostscript()) GTEST_SKIP() << "ghostscript not installed";
    Record r(BCT_CODE128, "ABC");
    ASSERT_EQ(BCSetDisplayTextA(r.bc, "Stra\xDF" "e \xC4"), BCE_OK);
    const EpsOut o = RenderEps(r.bc, tagRECT{0, 0, 60000, 20000}, "Code128");
    EXPECT_NE(o.text.find("Stra\xC3\x9F" "e \xC3\x84"), std::string::npos) << o.text;  // txtwrite writes UTF-8
}

// Dark pixels per band of rows of a device context drawing.
struct Bands {
    int barRows = 0;   // rows with dark pixels in the upper part
    int textDark = 0;  // dark pixels in the text band
    std::string decoded;
};

Bands DrawOnDc(tag_BarCode* bc)
{
    const tagRECT rect{0, 0, 7620, 2540};
    Image img;
    zvtest::DrawOnDeviceContext(bc, 900, 300, 300.0, rect, &img);
    Bands b;
    // 10 pt text is 3.53 mm = 41.7 pixels at 300 dpi: the lowest 40 rows.
    for (int y = 262; y < 300; ++y)
        for (int x = 0; x < 900; ++x) b.textDark += img.At(x, y)[0] < 128;
    const zvtest::Decoded d = zvtest::Decode(zvtest::ToGrey(img), "Code128", false, true);
    b.decoded = d.valid ? d.text : "<none>";
    return b;
}

TEST(TextOnDeviceContext, TextBandHoldsGlyphsOnlyWithText)
{
    Record r(BCT_CODE128, "ZV-DC-42");
    const Bands with = DrawOnDc(r.bc);
    EXPECT_GT(with.textDark, 200);
    EXPECT_EQ(with.decoded, "ZV-DC-42");
    ASSERT_EQ(BCSetPrintText(r.bc, 0, 0), BCE_OK);
    const Bands without = DrawOnDc(r.bc);
    // Without text the bars run down to the bottom: the band is mostly dark
    // in bar columns; with text it is glyphs on white.
    EXPECT_GT(without.textDark, with.textDark);
    EXPECT_EQ(without.decoded, "ZV-DC-42");
}

// Data that reads like PostScript stays text: it is printed, not run.
TEST(TextInPostScript, DataCannotInjectPostScript)
{
    if (!drawtest::HaveGhostscript()) GTEST_SKIP() << "ghostscript not installed";
    // As set, with the escape of a backslash (the record translates escapes).
    Record r(BCT_CODE128, ") show showpage (X\\\\) quit %");
    const char* data = ") show showpage (X\\) quit %";
    const EpsOut o = RenderEps(r.bc, tagRECT{0, 0, 90000, 25000}, "Code128");
    EXPECT_EQ(o.decoded, data);
    EXPECT_NE(Squeeze(o.text).find(Squeeze(data)), std::string::npos) << o.text;
}

}  // namespace
