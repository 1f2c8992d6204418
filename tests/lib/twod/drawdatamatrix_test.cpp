// Data Matrix through the whole road: text as set, create, drawing in every
// output kind, read back by an outside decoder; the row strings and the
// rectangles the drawer uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "render/sizeapi.h"
#include "support/DrawTestUtil.h"
#include "support/OutputHarness.h"
#include "support/Record.h"
#include "support/RecordCopy.h"
#include "twod/datamatrix.h"

#include <zint.h>

namespace {

// Creates Data Matrix records through the public calls and checks what drawing makes of them.
// Settings go in first, then BCCreate, then a draw, because the draw works from the symbol the
// create left in the record. One path sends a PNG, EPS, PDF or device context image to an outside
// decoder; the other collects the row callback's strings and rectangles through DrawnRows, so that
// borders and geometry can be checked exactly. The last test compares pixels with zint.
struct DmRecord : zvtest::Record {
    explicit DmRecord(const std::string& data, int type = BCT_DATAMATRIX) : Record(type, data) {}

    // Needs a successful BCCreate first. The rectangle is in micrometres, so 40000 is 40 mm.
    zvtest::Decoded Png(const tagRECT& rect)
    {
        // zxing-cpp finds Data Matrix only inside a quiet zone.
        return zvtest::Decode(zvtest::WithMargin(zvtest::ToGrey(zvtest::RenderPng(bc, rect)), 40), "DataMatrix");
    }
};

// Both vectors grow by one entry per callback, so index i is the same symbol row in each.
struct Rows {
    std::vector<std::string> rows;
    // Edges in millimetres, built from the callback's corner, width and height.
    std::vector<TRectangle> rects;
};

// Draws through the row callback alone and returns a copy of the strings; the rectangles are
// reached through out. The record still holds out as its callback data afterwards, so out must
// outlive any further BCDrawCB on that record.
std::vector<std::string> DrawnRows(tag_BarCode* bc, const tagRECT& rect, Rows* out)
{
    BCSetCBData(bc, out);
    BCSetFuncDrawRow(bc, [](void* data, tag_BarCode* b, HDC, HDC, double x, double y, double w, double h) -> BCRESULT {
        auto* r = static_cast<Rows*>(data);
        // The drawer hands over the row's modules in the record's pszMetaData while the callback
        // runs, so the string is copied here. In it 'A' is a dark module and 'a' a light one.
        r->rows.emplace_back(b->pszMetaData);
        r->rects.push_back(TRectangle{x, y, x + w, y + h});
        return BCE_OK;
    });
    // EXPECT, since ASSERT returns without a value and does not compile in a function that returns
    // one.
    EXPECT_EQ(BCDrawCB(bc, nullptr, &rect), BCE_OK);
    return out->rows;
}

TEST(DrawDataMatrix, RowStringsCarryFindersAndClocks)
{
    {
        SCOPED_TRACE("10 x 10");
        DmRecord r("123456");
        ASSERT_EQ(BCCreate(r.bc), BCE_OK);
        Rows got;
        const auto rows = DrawnRows(r.bc, tagRECT{0, 0, 10000, 10000}, &got);
        ASSERT_EQ(rows.size(), 10u);
        EXPECT_EQ(rows.front(), "AaAaAaAaAa");
        EXPECT_EQ(rows.back(), "AAAAAAAAAA");
        for (size_t y = 1; y + 1 < rows.size(); ++y) {
            EXPECT_EQ(rows[y].front(), 'A') << y;
            // The right border alternates and ends dark at the bottom: row 9 is odd and gives 'A',
            // row 8 gives 'a'.
            EXPECT_EQ(rows[y].back(), y % 2 ? 'A' : 'a') << y;
        }
    }
    {
        SCOPED_TRACE("32 x 32");
        DmRecord r("32");
        ASSERT_EQ(BCSet_DM_Size(r.bc, 10), BCE_OK);
        ASSERT_EQ(BCCreate(r.bc), BCE_OK);
        Rows got;
        const auto rows = DrawnRows(r.bc, tagRECT{0, 0, 32000, 32000}, &got);
        ASSERT_EQ(rows.size(), 32u);
        // This size has two by two regions of 16 modules, each with its own border. Row 15 is the
        // solid bottom bar of the upper regions, row 16 the alternating top of the lower ones.
        EXPECT_EQ(rows[15], std::string(32, 'A'));
        std::string clock;
        for (int i = 0; i < 32; ++i) clock += i % 2 ? 'a' : 'A';
        EXPECT_EQ(rows[16], clock);
        for (size_t y = 0; y < rows.size(); ++y) {
            if (y == 0 || y == 15 || y == 16 || y == 31) continue;
            // Column 15 is the alternating right edge of the left regions, column 16 the solid
            // left bar of the right ones.
            EXPECT_EQ(rows[y][15], y % 2 ? 'A' : 'a') << y;
            EXPECT_EQ(rows[y][16], 'A') << y;
        }
    }
    {
        // 96 codeword bits in a 10 x 10 area: the four spare modules.
        SCOPED_TRACE("12 x 12");
        DmRecord r("ABC");
        ASSERT_EQ(BCSet_DM_Size(r.bc, 2), BCE_OK);
        ASSERT_EQ(BCCreate(r.bc), BCE_OK);
        Rows got;
        const auto rows = DrawnRows(r.bc, tagRECT{0, 0, 12000, 12000}, &got);
        ASSERT_EQ(rows.size(), 12u);
        // The border is one module wide, so the data area covers rows and columns 1 to 10 and its
        // last 2 x 2 corner starts at 9. That corner has a fixed pattern, dark on the diagonal.
        EXPECT_EQ(rows[9].substr(9, 2), "Aa");
        EXPECT_EQ(rows[10].substr(9, 2), "aA");
    }
}

TEST(DrawDataMatrix, RectanglesFollowModuleWidthAndRotation)
{
    struct Case {
        int size, rotation, modWidth;  // micrometres, 0: fit
        tagRECT rect;
        double width, height;  // mm of the symbol
    };
    // Size 27 has 12 rows of 26 modules: at 0.5 mm that is 13 x 6 mm, swapped by a quarter turn.
    // When fitting, the tighter side sets the module. Size 25, 8 x 18 and turned, in 10 x 40 mm
    // gets min(10/8, 40/18) = 1.25 mm and so 10 x 22.5 mm; upright in 36 x 40 mm it gets 2 mm and
    // so 36 x 16 mm.
    const std::vector<Case> cases = {
        {27, 0, 500, {0, 0, 60000, 60000}, 13.0, 6.0},
        {27, 1, 500, {0, 0, 60000, 60000}, 6.0, 13.0},
        {25, 1, 0, {0, 0, 10000, 40000}, 10.0 * 8 / 8, 10.0 * 18 / 8},
        {25, 0, 0, {0, 0, 36000, 40000}, 36.0, 16.0},
        {1, 0, 0, {0, 0, 40000, 30000}, 30.0, 30.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " rot " + std::to_string(c.rotation));
        DmRecord r("AB");
        ASSERT_EQ(BCSet_DM_Size(r.bc, c.size), BCE_OK);
        ASSERT_EQ(BCSetRotation(r.bc, c.rotation), BCE_OK);
        // Fitting is asked for by leaving the module width unset, not by setting it to 0.
        if (c.modWidth) {
            ASSERT_EQ(BCSetModWidthN(r.bc, c.modWidth), BCE_OK);
        }
        ASSERT_EQ(BCCreate(r.bc), BCE_OK);
        Rows got;
        DrawnRows(r.bc, c.rect, &got);
        const tagDMSize* s = GetDatamatrixSize(c.size);
        // The callback comes once per symbol row in either rotation. Turned rows stand side by
        // side, so the symbol's size has to come from the union of all rectangles.
        ASSERT_EQ(got.rows.size(), static_cast<size_t>(s->nRows));
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        for (const auto& t : got.rects) {
            minX = std::min(minX, t.left);
            minY = std::min(minY, t.top);
            maxX = std::max(maxX, t.right);
            maxY = std::max(maxY, t.bottom);
        }
        EXPECT_NEAR(maxX - minX, c.width, 1e-6);
        EXPECT_NEAR(maxY - minY, c.height, 1e-6);
    }
}

TEST(DrawDataMatrix, EveryRotationAndShapeDecodesFromPng)
{
    const std::string data = "ZORVANTA Data Matrix 0123456789 abc";
    for (int rect = 0; rect < 2; ++rect) {
        for (int quarter = 0; quarter < 4; ++quarter) {
            SCOPED_TRACE(std::to_string(rect) + " " + std::to_string(quarter));
            DmRecord r(data);
            ASSERT_EQ(BCSet_DM_Rectangular(r.bc, rect), BCE_OK);
            ASSERT_EQ(BCSetRotation(r.bc, quarter), BCE_OK);
            ASSERT_EQ(BCCreate(r.bc), BCE_OK);
            // zxing-cpp 1.4 misses a flat symbol in a large white square: the
            // rectangle takes about the symbol's shape.
            const tagRECT area = !rect ? tagRECT{0, 0, 40000, 40000}
                                 : quarter % 2 ? tagRECT{0, 0, 20000, 40000}
                                               : tagRECT{0, 0, 40000, 20000};
            const zvtest::Decoded d = r.Png(area);
            EXPECT_TRUE(d.valid);
            EXPECT_EQ(d.text, data);
            // The drawer turns the text off for itself only.
            EXPECT_EQ(r.bc->bPrintText, 1);
        }
    }
}

// The HIBC check character: modulo 43 of the Code 39 values.
std::string WithMod43(const std::string& s)
{
    // A character's position is its value, 0 to 42, so the order of this string matters.
    const std::string set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    size_t sum = 0;
    // Each character of s must be in the set, as find's npos would spoil the sum. For
    // "+/A12345/B678" the values add up to 178, and 178 % 43 = 6 appends '6'.
    for (char c : s) sum += set.find(c);
    return s + set[sum % 43];
}

TEST(DrawDataMatrix, HibcTypesDecode)
{
    for (int type : {BCT_HIBC_LIC_DATAMATRIX, BCT_HIBC_PAS_DATAMATRIX}) {
        // The check character is the library's to add.
        const std::string data = type == BCT_HIBC_LIC_DATAMATRIX ? "+A99912345/$$52001510X" : "+/A12345/B678";
        DmRecord r(data, type);
        ASSERT_EQ(BCCreate(r.bc), BCE_OK) << type;
        const zvtest::Decoded d = r.Png(tagRECT{0, 0, 30000, 30000});
        EXPECT_EQ(d.text, WithMod43(data)) << type;
    }
}

TEST(DrawDataMatrix, Gs1ThroughEscapesDecodes)
{
    DmRecord r("\\F0101234567890128\\F10ABC123");
    // Must precede the create, which otherwise would not take \F as FNC1.
    ASSERT_EQ(BCSetTranslateEsc(r.bc, 1), BCE_OK);
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    const zvtest::Decoded d = r.Png(tagRECT{0, 0, 20000, 20000});
    // The leading FNC1 shows only in this identifier, which marks GS1 data. The second one
    // separates two fields and comes back in the text as the GS character, 0x1D.
    EXPECT_EQ(d.symbologyId, "]d2");
    // The literal is split because a hex escape would also swallow the digits that follow it.
    EXPECT_EQ(d.text, "0101234567890128\x1D" "10ABC123");
}

TEST(DrawDataMatrix, EpsPdfAndDeviceContextDecode)
{
    // Skipping here leaves the whole test, the device context part included.
    if (!drawtest::HaveGhostscript()) GTEST_SKIP() << "ghostscript not installed";
    drawtest::TempDir dir;
    const std::string data = "EPS AND PDF 42";
    DmRecord r(data);
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    const tagRECT rect{0, 0, 20000, 20000};
    const std::string eps = dir.File("dm.eps"), pdf = dir.File("dm.pdf");
    ASSERT_EQ(BCPostscriptToFileA(r.bc, eps.c_str(), &rect), BCE_OK);
    ASSERT_EQ(BCPDFSetTemplateA(r.bc, (std::string(ZV_SOURCE_DIR) + "/lib/render/template.pdf").c_str()), BCE_OK);
    ASSERT_EQ(BCPDFToFileA(r.bc, pdf.c_str(), &rect), BCE_OK);
    zvtest::EpsToPng(eps, dir.File("eps.png"));
    // Takes a base name; the image read below is that name with .png added.
    zvtest::PdfToPng(pdf, dir.File("pdf"));
    for (const char* name : {"eps.png", "pdf.png"}) {
        drawtest::Image img;
        ASSERT_TRUE(drawtest::ReadPng(drawtest::ReadFile(dir.File(name)), &img)) << name;
        const zvtest::Decoded d = zvtest::Decode(zvtest::WithMargin(zvtest::ToGrey(img), 40), "DataMatrix");
        EXPECT_EQ(d.text, data) << name;
    }
    // A device context of 300 x 300 pixels, the symbol on its left two thirds.
    const tagRECT himetric{0, 0, 1693, 1693};
    // The 1693 units of 0.01 mm above are 16.93 mm, or 200 pixels at 300 dpi.
    drawtest::Image img;
    ASSERT_TRUE(zvtest::DrawOnDeviceContext(r.bc, 300, 300, 300.0, himetric, &img));
    EXPECT_EQ(zvtest::Decode(zvtest::WithMargin(zvtest::ToGrey(img), 40), "DataMatrix").text, data) << "DC";
    // PCL has no reader here: the stream is written and holds raster rows.
    long size = 1 << 20;
    std::string pcl(static_cast<size_t>(size), '\0');
    EXPECT_EQ(BCPCLToMemory(r.bc, pcl.data(), size, &rect), BCE_OK);
}

TEST(DrawDataMatrix, SizeQueriesKnowTheSymbol)
{
    DmRecord r("AB");
    ASSERT_EQ(BCSet_DM_Size(r.bc, 30), BCE_OK);
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    EXPECT_EQ(BCGet2D_XRows(r.bc), 16);
    // Size 30 is a rectangle of 16 rows by 48 columns, so a swap of the two would show.
    EXPECT_EQ(BCGet2D_XCols(r.bc), 48);
    EXPECT_EQ(BCGetCountRows(r.bc), 16);
    // Counts the whole area, light modules and borders included: 768.
    EXPECT_DOUBLE_EQ(BCGetCountModules(r.bc), 16.0 * 48);
    // A copy owns its own modules.
    zvtest::ExpectCopyOwnsModules(r.bc, [](const tag_BarCode* b) -> const tagPackedModules& { return b->dm.modules; });
}

}  // namespace

// The output road's PNG of a pinned symbol at 8 pixels a module is zint's
// bitmap pixel for pixel (the benchmark compares the same work).
TEST(DrawDataMatrix, PngMatchesZintPixelForPixel)
{
    // Digits: both encoders write the same ASCII digit pairs.
    std::string data;
    // The step 7 shares no factor with 10, so the digits run through all ten values: 3, 0, 7, 4,
    // 1, 8, 5, 2, 9, 6 and again.
    for (int i = 0; i < 100; ++i) data += static_cast<char>('0' + (i * 7 + 3) % 10);
    DmRecord r(data);
    ASSERT_EQ(BCSet_DM_Size(r.bc, 14), BCE_OK);
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    // Size 14 has 48 modules a side. 32.512 mm is 1.28 inch, at 300 dpi 384 pixels, which is 8 per
    // module.
    const zvtest::GreyImage mine = zvtest::ToGrey(zvtest::RenderPng(r.bc, tagRECT{0, 0, 32512, 32512}));

    zint_symbol* z = ZBarcode_Create();
    z->symbology = BARCODE_DATAMATRIX;
    z->option_2 = 14;
    // zint draws two pixels per module at scale 1, hence 8 here.
    z->scale = 4.0f;
    ASSERT_LT(ZBarcode_Encode_and_Buffer(z, reinterpret_cast<const unsigned char*>(data.data()),
                                         static_cast<int>(data.size()), 0),
              ZINT_ERROR);
    // Both sizes must agree before the loop, which uses one index for the two bitmaps.
    ASSERT_EQ(mine.width, z->bitmap_width);
    ASSERT_EQ(mine.height, z->bitmap_height);
    int differ = 0;
    // zint's bitmap has three bytes per pixel; the first is enough for black and white.
    for (int i = 0; i < mine.width * mine.height; ++i)
        differ += (mine.pixels[static_cast<size_t>(i)] < 128) != (z->bitmap[3 * i] < 128);
    EXPECT_EQ(differ, 0);
    ZBarcode_Delete(z);
}
