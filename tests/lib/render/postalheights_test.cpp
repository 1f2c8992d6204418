// The height-coded postal bars as the drawing road places them, against the
// rows of zint's symbols at its standard heights.
#include <algorithm>
#include <vector>

#include "../linear/postaltest.h"
#include "support/OutputHarness.h"

using namespace postaltest;

namespace {

// Draws postal symbols and checks that their bars have the heights zint gives them. Both tests
// reduce a bar to a start and an end across the symbol, as fractions from 0 to 1, one from the bar
// callback in four rotations and one from the pixels of a PNG. ZintWithHeights turns zint's row
// heights into fractions on the same scale, and ExpectRows compares the two. Bars are matched to
// zint's columns by index alone, so they must arrive in reading order.
struct Bar {
    double x, y, w, h;
};

// cbData is the vector registered with BCSetCBData, which must outlive the drawing call because
// each bar is appended to it.
BCRESULT CollectBar(void* cbData, HDC, double x, double y, double w, double h)
{
    static_cast<std::vector<Bar>*>(cbData)->push_back({x, y, w, h});
    return BCE_OK;
}

// zint's symbol with its rows' share of the full height.
struct ZintRows {
    ModuleMatrix rows;
    std::vector<double> bounds;  // rows + 1 fractions, 0 first
};

ZintRows ZintWithHeights(int symbology, const std::string& data)
{
    ZintRows out;
    zvtest::ZintOptions o;
    o.compliantHeight = true;
    const zvtest::ZintResult z = zvtest::ZintEncode(symbology, data, o);
    out.rows = TrimColumns(z.rows);
    std::vector<double> h = z.rowHeights;
    // Row heights become cumulative shares of the whole: heights 3, 2 and 3 add up to 8 and give
    // the bounds 0, 0.375, 0.625 and 1.
    double total = 0.0;
    for (double v : h) total += v;
    if (total <= 0.0) {
        // Rows without a height of their own share the symbol equally.
        for (double& v : h) v = 1.0;
        // The total has to follow the replaced heights, or the division below would still be by
        // zero. Three such rows get bounds at one and two thirds.
        total = static_cast<double>(h.size());
    }
    out.bounds.push_back(0.0);
    double sum = 0.0;
    for (double v : h) {
        sum += v;
        out.bounds.push_back(sum / total);
    }
    return out;
}

// The columns of zint's bars, left to right.
std::vector<size_t> BarColumns(const ZintRows& z)
{
    std::vector<size_t> columns;
    for (size_t x = 0; x < z.rows[0].size(); ++x) {
        bool any = false;
        for (const auto& row : z.rows) any = any || row[x];
        if (any) columns.push_back(x);
    }
    return columns;
}

// The two data strings differ where zint wants another spelling: for BCT_USPS_ONECODE4CB it takes
// a hyphen between the first 20 digits and the last 11.
struct Case {
    int type;
    const char* data;
    int zintType;
    const char* zintData;
};

const Case kCases[] = {
    {BCT_POSTNET5, "12345", BCT_POSTNET5, "12345"},
    {BCT_PLANET12, "40123456789", BCT_PLANET12, "40123456789"},
    {BCT_RM4SCC, "SN34RD1A", BCT_RM4SCC, "SN34RD1A"},
    {BCT_KIX, "1231FZ13XA", BCT_KIX, "1231FZ13XA"},
    {BCT_AUSPOST_STANDARD, "56439111", BCT_AUSPOST_STANDARD, "56439111"},
    {BCT_DAFT, "DAFTTFAD", BCT_DAFT, "DAFTTFAD"},
    {BCT_JAPANESE_POSTAL, "15400233-16-4-205", BCT_JAPANESE_POSTAL, "15400233-16-4-205"},
    {BCT_USPS_ONECODE4CB, "0123456709498765432101234567891", BCT_USPS_ONECODE4CB,
     "01234567094987654321-01234567891"},
    {BCT_PHARMACODE_2TRACK, "117480", BCT_PHARMACODE_2TRACK, "117480"},
};

// Each bar's extent across the bars (0 at the origin side, 1 at the far
// side) must cover the middle of exactly the zint rows its column darkens.
void ExpectRows(const Case& k, const ZintRows& z, const std::vector<std::pair<double, double>>& spans,
                const std::string& where)
{
    const std::vector<size_t> columns = BarColumns(z);
    // Stops before the loop because the same index is used for spans and columns; a missing bar
    // would pair the rest wrongly.
    ASSERT_EQ(spans.size(), columns.size()) << k.type << " " << where;
    for (size_t i = 0; i < spans.size(); ++i)
        for (size_t r = 0; r < z.rows.size(); ++r) {
            // Testing a row's middle leaves room for small differences at the edges. With bounds
            // 0, 0.375, 0.625 and 1 the middles are 0.1875, 0.5 and 0.8125, so a bar from 0.375 to
            // 0.625 covers just the second row.
            const double mid = (z.bounds[r] + z.bounds[r + 1]) / 2.0;
            const bool covered = spans[i].first <= mid && mid <= spans[i].second;
            EXPECT_EQ(covered, z.rows[r][columns[i]] != 0) << k.type << " " << where << " bar " << i << " row " << r;
        }
}

}  // namespace

TEST(PostalHeights, DrawnBarsCoverZintsRowsInEveryRotation)
{
    const tagRECT rect{0, 0, 80000, 20000};
    for (const Case& k : kCases) {
        const ZintRows z = ZintWithHeights(k.zintType, k.zintData);
        ASSERT_FALSE(z.rows.empty()) << k.type;
        for (int quarter = 0; quarter < 4; ++quarter) {
            Created c(k.type, k.data);
            ASSERT_EQ(c.Result(), BCE_OK) << k.type;
            // Without text the bars have the full rectangle to themselves, which the fractions
            // depend on: they are taken from its whole depth.
            BCSetPrintText(c.get(), 0, 0);
            BCSetRotation(c.get(), quarter);
            std::vector<Bar> bars;
            BCSetCBData(c.get(), &bars);
            ASSERT_EQ(BCSetFuncDrawBar(c.get(), CollectBar), BCE_OK);
            ASSERT_EQ(BCDrawCB(c.get(), nullptr, &rect), BCE_OK) << k.type;
            // The rectangle in millimetres, the unit in which the callback's coordinates are
            // compared.
            const double W = 80.0, H = 20.0;
            // Along the reading direction, then across it from the origin side.
            auto along = [&](const Bar& b) {
                // The sign makes the value grow in reading direction: quarter 1 reads upwards and
                // quarter 2 from right to left, so y and x are negated there.
                switch (quarter) {
                case 0: return b.x;
                case 1: return -b.y;
                case 2: return -b.x;
                default: return b.y;
                }
            };
            std::sort(bars.begin(), bars.end(), [&](const Bar& a, const Bar& b) { return along(a) < along(b); });
            const double depth = (quarter % 2) ? W : H;
            std::vector<std::pair<double, double>> spans;
            for (const Bar& b : bars) {
                double a0, a1;
                // At quarters 2 and 3 the origin side is the far edge, so the span is mirrored. At
                // quarter 2 a bar with y 0 and height 8 of 20 runs from 12 to 20, or 0.6 to 1.
                switch (quarter) {
                case 0: a0 = b.y; a1 = b.y + b.h; break;
                case 1: a0 = b.x; a1 = b.x + b.w; break;
                case 2: a0 = H - (b.y + b.h); a1 = H - b.y; break;
                default: a0 = W - (b.x + b.w); a1 = W - b.x; break;
                }
                spans.emplace_back(a0 / depth, a1 / depth);
            }
            ExpectRows(k, z, spans, "rotation " + std::to_string(quarter));
        }
    }
}

TEST(PostalHeights, RasterImageShowsTheSameRows)
{
    const tagRECT rect{0, 0, 80000, 20000};
    for (const Case& k : kCases) {
        const ZintRows z = ZintWithHeights(k.zintType, k.zintData);
        Created c(k.type, k.data);
        ASSERT_EQ(c.Result(), BCE_OK) << k.type;
        BCSetPrintText(c.get(), 0, 0);
        const zvtest::GreyImage img = zvtest::ToGrey(zvtest::RenderPng(c.get(), rect));
        ASSERT_GT(img.width, 0);
        auto dark = [&](int x, int y) { return img.pixels[static_cast<size_t>(y * img.width + x)] < 128; };
        std::vector<std::pair<double, double>> spans;
        // Walks the columns and treats a run of columns with dark pixels as one bar, so
        // neighbouring bars need at least one light column between them.
        for (int x = 0; x < img.width;) {
            bool any = false;
            for (int y = 0; y < img.height && !any; ++y) any = dark(x, y);
            if (!any) {
                ++x;
                continue;
            }
            int end = x;
            for (bool more = true; more && end < img.width; ) {
                more = false;
                for (int y = 0; y < img.height && !more; ++y) more = dark(end, y);
                if (more) ++end;
            }
            // The extent is measured in the middle column of the run, away from edge columns that
            // may be blended with the background.
            const int mid = (x + end) / 2;
            int top = 0, bottom = img.height - 1;
            while (top < img.height && !dark(mid, top)) ++top;
            while (bottom > top && !dark(mid, bottom)) --bottom;
            // bottom is the last dark row, so 1 is added to get the end of the bar: rows 0 to 49
            // of 100 give 0 to 0.5.
            spans.emplace_back(static_cast<double>(top) / img.height, static_cast<double>(bottom + 1) / img.height);
            x = end;
        }
        ExpectRows(k, z, spans, "PNG");
    }
}
