// The stacked GS1 DataBar drawers: every band of module rows where it
// belongs, read back from the image the output road writes; the other
// output kinds draw the same symbols.
#include <algorithm>

#include "databartest.h"
#include "support/OutputHarness.h"

using namespace dbtest;

namespace {

bool Dark(const drawtest::Image& img, int x, int y) { return img.At(x, y)[0] < 128; }

// Each band (a module row and its height in module rows) sampled at its
// middle, each module at its middle, inside the box of dark pixels.
void ExpectBands(const drawtest::Image& img, const zvtest::ModuleMatrix& rows, const std::vector<double>& heights,
                 const std::string& what)
{
    // The box starts inside out, so an image without a dark pixel leaves x1 below x0 and is caught
    // by the assertion that follows.
    int x0 = img.width, x1 = -1, y0 = img.height, y1 = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (Dark(img, x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    ASSERT_GE(x1, x0) << what << ": nothing drawn";
    // Dark modules reach both sides and both edges in these symbols.
    const double m = (x1 - x0 + 1) / static_cast<double>(rows[0].size());
    // Heights are relative and get scaled to the box, so there must be one for each entry of rows.
    // With 5, 1 and 7 in a box 130 pixels high, mh is 10 and the bands are sampled 25, 55 and 95
    // pixels below its top.
    double total = 0.0;
    for (double h : heights) total += h;
    const double mh = (y1 - y0 + 1) / total;
    double top = y0;
    for (size_t r = 0; r < rows.size(); ++r) {
        const int y = static_cast<int>(top + heights[r] * mh / 2.0);
        std::string got, want;
        for (size_t k = 0; k < rows[r].size(); ++k) {
            got += Dark(img, static_cast<int>(x0 + (k + 0.5) * m), y) ? '1' : '0';
            want += rows[r][k] ? '1' : '0';
        }
        EXPECT_EQ(got, want) << what << " band " << r;
        // top stays a double and is cut to a pixel only when sampling, which keeps rounding from
        // adding up over the bands.
        top += heights[r] * mh;
    }
}

}  // namespace

TEST(DrawDataBar, StackedBandsAreWhereTheyBelong)
{
    struct Case {
        int type;
        std::string data;
        int segs;
        tagRECT rect;
    };
    const Case cases[] = {
        {BCT_RSS14_STACKED, "0001234567890", 0, {0, 0, 50000, 60000}},
        {BCT_RSS14_STACKED_OMNI, "0001234567890", 0, {0, 0, 25000, 40000}},
        // Taller than the symbol: the two rows share the surplus.
        {BCT_RSS14_STACKED_OMNI, "2001234567890", 0, {0, 0, 25000, 60000}},
        {BCT_RSS_EXPANDED_STACKED, Plain("[01]00012345678905[10]ABC123", true), 4, {0, 0, 51000, 60000}},
        {BCT_RSS_EXPANDED_STACKED, Plain("[01]00012345678905[10]ABC123[21]XYZ", true), 6, {0, 0, 75000, 60000}},
    };
    for (const auto& c : cases) {
        Sym s(c.type, c.data, c.segs, true);
        ASSERT_EQ(s.hr, BCE_OK) << c.type;
        const auto rows = SymbolRows(s.bc);
        std::vector<double> heights;
        if (c.type == BCT_RSS14_STACKED) {
            heights = {5, 1, 7};
        } else if (c.type == BCT_RSS14_STACKED_OMNI) {
            // Square modules across; the rows take what the rectangle has
            // beyond the three separator rows.
            const double m = (c.rect.right - c.rect.left) / 50.0;
            // For the 25000 by 40000 rectangle a module is 500, the height is 80 modules and a row
            // gets (80 - 3) / 2 = 38.5; at 60000 high it gets 58.5.
            const double rowsHigh = ((c.rect.bottom - c.rect.top) / m - 3.0) / 2.0;
            heights = {rowsHigh, 1, 1, 1, rowsHigh};
        } else {
            // Rows come in groups of four: a data row of 34 modules, then three separator rows of
            // 1. Two data rows give 34, 1, 1, 1, 34.
            for (size_t r = 0; r < rows.size(); ++r) heights.push_back(r % 4 == 0 ? 34 : 1);
        }
        const auto img = zvtest::RenderPng(s.bc, c.rect);
        ExpectBands(img, rows, heights, std::to_string(c.type) + " " + c.data);
        if (c.type == BCT_RSS_EXPANDED_STACKED) {
            // ExpectBands compares the image with the library's own rows and would accept a wrong
            // encoding; the decoder reads the symbol independently.
            const auto dec =
                zvtest::Decode(zvtest::WithMargin(zvtest::ToGrey(img), 20), "DataBarExpanded", true);
            EXPECT_TRUE(dec.valid) << c.data;
        }
    }
}

TEST(DrawDataBar, EveryTypeDrawsInEveryOutputKind)
{
    const tagRECT rect{0, 0, 60000, 30000};
    const struct {
        int type;
        std::string data;
    } cases[] = {{BCT_RSS14, "0001234567890"}, {BCT_RSS14_TRUNCATED, "0001234567890"},
                 {BCT_RSS14_STACKED, "0001234567890"}, {BCT_RSS14_STACKED_OMNI, "0001234567890"},
                 {BCT_RSS_LIMITED, "0001234567890"}, {BCT_RSS_EXPANDED, Plain("[01]00012345678905[10]ABC", true)},
                 {BCT_RSS_EXPANDED_STACKED, Plain("[01]00012345678905[10]ABC123[21]XYZ", true)}};
    for (const auto& c : cases) {
        Sym s(c.type, c.data, 0, true);
        ASSERT_EQ(s.hr, BCE_OK) << c.type;
        std::vector<char> buf(1 << 20);
        // size is passed by address as the capacity and may come back as the length written, so it
        // is set afresh before each call that reuses buf.
        long size = static_cast<long>(buf.size());
        EXPECT_EQ(BCPostscriptToMemoryExt(s.bc, buf.data(), &size, &rect, 1), BCE_OK) << c.type;
        size = static_cast<long>(buf.size());
        EXPECT_EQ(BCPCLToMemoryExt(s.bc, buf.data(), &size, &rect, 0), BCE_OK) << c.type;
        size = static_cast<long>(buf.size());
        EXPECT_EQ(BCPDFFragmentToMemory(s.bc, buf.data(), &size, &rect), BCE_OK) << c.type;
        // The image is rendered for all seven types but read back for three; for the other four
        // its content is not checked here.
        const auto img = zvtest::ToGrey(zvtest::RenderPng(s.bc, rect));
        if (c.type == BCT_RSS14 || c.type == BCT_RSS14_TRUNCATED) {
            const auto dec = zvtest::Decode(img, "DataBar");
            ASSERT_TRUE(dec.valid) << c.type;
            EXPECT_EQ(dec.text, "00012345678905");
        } else if (c.type == BCT_RSS_EXPANDED) {
            const auto dec = zvtest::Decode(img, "DataBarExpanded");
            ASSERT_TRUE(dec.valid);
            EXPECT_EQ(dec.text, "(01)00012345678905(10)ABC");
        }
    }
}

namespace {

// A global carries the text from the callback to the test, which has to clear it before each draw.
std::string g_text;
BCRESULT CollectText(void*, HDC, const LOGFONTA*, double, double, int, const char* text, long len)
{
    // Appending lets text that arrives in several calls add up to one string; len bounds the copy,
    // so no terminator is needed.
    g_text.append(text, static_cast<size_t>(len));
    return BCE_OK;
}

}  // namespace

TEST(DrawDataBar, PrintedTextHasTheAIsInParentheses)
{
    // The first two types get 13 bare digits, and the AI and check digit must be added in print:
    // 1001234567890 has the weighted sum 88, hence the final 2. The expanded data bring their own
    // AIs, whose square brackets must come out as parentheses.
    const struct {
        int type;
        std::string data, text;
    } cases[] = {
        {BCT_RSS14, "0001234567890", "(01)00012345678905"},
        {BCT_RSS_LIMITED, "1001234567890", "(01)10012345678902"},
        {BCT_RSS_EXPANDED, Plain("[01]98898765432106[3202]012345[15]991231", true),
         "(01)98898765432106(3202)012345(15)991231"},
        {BCT_RSS_EXPANDED, Plain("[10]ABC[21]XYZ", true), "(10)ABC(21)XYZ"},
    };
    for (const auto& c : cases) {
        Sym s(c.type, c.data, 0, true);
        ASSERT_EQ(s.hr, BCE_OK);
        ASSERT_EQ(BCSetPrintText(s.bc, 1, 0), BCE_OK);
        g_text.clear();
        BCSetFuncDrawText(s.bc, CollectText);
        const tagRECT rect{0, 0, 150000, 30000};
        EXPECT_EQ(BCDrawCB(s.bc, nullptr, &rect), BCE_OK);
        EXPECT_EQ(g_text, c.text);
    }
}
