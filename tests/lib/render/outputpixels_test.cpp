// What the output road puts into pixels: colours of bars and background in
// each colour model, and bars of whole pixels exactly that many wide.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "support/OutputHarness.h"
#include "support/Record.h"

namespace {

struct Record : zvtest::Record {
    Record() : zvtest::Record(BCT_CODE128, "PIXELS") {}

    drawtest::Image Png(const tagRECT& rect) { return zvtest::RenderPng(bc, rect); }
};

// The first bar of the middle row and the space after it. The symbol has no
// quiet zone, so its first pixel is a bar.
void BarAndSpace(const drawtest::Image& img, std::vector<uint8_t>* bar, std::vector<uint8_t>* space)
{
    const int y = img.height / 2;
    const size_t n = static_cast<size_t>(img.channels);
    const uint8_t* first = img.At(0, y);
    bar->assign(first, first + n);
    space->clear();
    for (int x = 1; x < img.width && space->empty(); ++x) {
        const uint8_t* p = img.At(x, y);
        if (memcmp(p, first, n) != 0) space->assign(p, p + n);
    }
}

TEST(OutputPixels, BarAndBackgroundColours)
{
    struct Case {
        const char* what;
        void (*set)(tag_BarCode*);
        uint8_t bar[3];
        uint8_t back[3];
    } cases[] = {
        {"rgb", [](tag_BarCode* b) { BCSetBarcodeColorRGB(b, 1, 0, 0); BCSetBackgroundColorRGB(b, 0, 0, 1); },
         {255, 0, 0}, {0, 0, 255}},
        {"packed", [](tag_BarCode* b) { BCSetColorBC(b, 0x00008000); BCSetColorBk(b, 0x00FFFFFF); },
         {0, 128, 0}, {255, 255, 255}},
        {"gray", [](tag_BarCode* b) { BCSetBarcodeColorGray(b, 0.2); BCSetBackgroundColorGray(b, 1.0); },
         {51, 51, 51}, {255, 255, 255}},
        {"cmyk", [](tag_BarCode* b) { BCSetBarcodeColorCMYK(b, 0, 1, 1, 0); BCSetBackgroundColorCMYK(b, 0, 0, 0, 0); },
         {255, 0, 0}, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        Record r;
        c.set(r.bc);
        ASSERT_EQ(BCCreate(r.bc), BCE_OK);
        const drawtest::Image img = r.Png(tagRECT{0, 0, 40000, 10000});
        ASSERT_GE(img.channels, 3) << c.what;
        std::vector<uint8_t> bar, back;
        BarAndSpace(img, &bar, &back);
        ASSERT_EQ(back.size(), static_cast<size_t>(img.channels)) << c.what;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(bar[static_cast<size_t>(i)], c.bar[i], 1) << c.what << " bar channel " << i;
            EXPECT_NEAR(back[static_cast<size_t>(i)], c.back[i], 1) << c.what << " background channel " << i;
        }
    }
}

TEST(OutputPixels, WholePixelModulesComeOutExactlyThatWide)
{
    Record r;
    // 0.254 mm modules at 300 dpi are exactly 3 pixels with pixel rounding.
    r.bc->bOptResolution = 1;
    r.bc->dModWidth = 0.254;
    r.bc->dDPIHorz = 300.0;
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    const drawtest::Image img = r.Png(tagRECT{0, 0, 60000, 10000});
    const std::vector<int> runs = drawtest::DarkRuns(img.Row(img.height / 2), img.channels);
    ASSERT_FALSE(runs.empty());
    // Every bar and space of Code 128 is 1 to 4 modules: 3, 6, 9 or 12 pixels.
    for (size_t i = 0; i + 1 < runs.size(); ++i) {
        EXPECT_EQ(runs[i] % 3, 0) << "run " << i << " is " << runs[i] << " pixels";
        EXPECT_LE(runs[i], 12);
    }
}

// A negative reduction widens bars, but never by more than a module: a huge
// one would otherwise fill the whole surface once for every bar.
TEST(OutputPixels, BarWidthReductionIsBoundedByTheModule)
{
    Record r;
    r.bc->bOptResolution = 1;
    r.bc->dModWidth = 0.254;
    r.bc->dDPIHorz = 300.0;
    ASSERT_EQ(BCSetBarWidthReduction(r.bc, -1e5, MU_MM), BCE_OK);
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    const drawtest::Image img = r.Png(tagRECT{0, 0, 60000, 10000});
    const std::vector<int> runs = drawtest::DarkRuns(img.Row(img.height / 2), img.channels);
    // Spaces of two modules or more keep at least one module of light.
    ASSERT_GT(runs.size(), 2u);
    EXPECT_LT(runs.front(), img.width / 4);
}

}  // namespace
