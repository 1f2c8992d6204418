// Raster images of the drawing layer, each format read back with its own
// library: pixel size, exact bar widths, stored resolution, colours.
#include <csetjmp>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>


#include "DrawTestUtil.h"
#include "ImageReaders.h"

namespace {

using namespace drawtest;

const uint8_t c_bar[3] = {0x20, 0x30, 0x90};

// 30 x 10 mm at 300 dpi: 354 x 118 pixels. Bars of 2 pixels per module in a
// dark blue from pixel 10, 1 mm to 9 mm from the top.
std::string DrawImage(const char* format, BCRESULT* result = nullptr, const std::string& file = "")
{
    Ctx ctx(DRAWFMT_IMAGE);
    std::vector<char> buf(1 << 20);
    if (file.empty())
        EXPECT_EQ(TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf.data(), static_cast<long>(buf.size())), BCE_OK);
    else
        EXPECT_EQ(TSetOutputBuffer(ctx, OUTTARGET_FILE, const_cast<char*>(file.c_str()), 0), BCE_OK);
    EXPECT_EQ(TSetResolution(ctx, 300), BCE_OK);
    if (format) TSetImageFormat(ctx, format);
    EXPECT_EQ(TSetBoundingRect(ctx, TRectangle{0, 0, 30, 10}), BCE_OK);
    TBeginDrawing(ctx);
    TColor c;
    TSetColorDword(&c, uint32_t(c_bar[0]) | uint32_t(c_bar[1]) << 8 | uint32_t(c_bar[2]) << 16);
    TSetColor(ctx, 0, c);
    TApplyColors(ctx);
    const double px = 25.4 / 300;
    const BCRESULT drawn = DrawModules(ctx, Code128Modules(), 10 * px, 2 * px, 1, 9);
    const BCRESULT r = TEndDrawing(ctx);
    EXPECT_EQ(drawn, r);
    if (result) {
        *result = r;
    } else {
        EXPECT_EQ(r, BCE_OK);
    }
    return std::string(buf.data(), static_cast<size_t>(TGetRequiredMemorySize(ctx)));
}

TEST(Images, EachFormatReadsBackWithItsOwnLibrary)
{
    struct Case {
        const char* format;
        std::function<bool(const std::string&, Image*, double*)> read;
        bool storesDpi;
        int colourTolerance;
    } cases[] = {
        {"BMP", ReadBmp, true, 0},
        {"png", [](const std::string& b, Image* i, double* d) { return ReadPng(b, i, d); }, true, 0},
        {"jpg", ReadJpeg, true, 12},
        {"TIFF", ReadTiff, true, 0},
        {"gif", [](const std::string& b, Image* i, double* d) { *d = 0; return ReadGif(b, i); }, false, 0},
    };
    std::vector<int> expected;
    for (int r : ModuleRuns(Code128Modules())) expected.push_back(2 * r);
    for (const Case& t : cases) {
        SCOPED_TRACE(t.format);
        const std::string bytes = DrawImage(t.format);
        Image img;
        double dpi = 0;
        ASSERT_TRUE(t.read(bytes, &img, &dpi));
        EXPECT_EQ(img.width, 354);
        EXPECT_EQ(img.height, 118);
        if (t.storesDpi) {
            EXPECT_NEAR(dpi, 300, 0.01);
        }
        const std::vector<uint8_t> row = img.Row(59);
        EXPECT_EQ(DarkRuns(row, 3), expected);
        int first = 0;
        while (row[static_cast<size_t>(first) * 3] >= 128) ++first;
        EXPECT_EQ(first, 10);
        // Inside the first bar (pixels 10 to 13), in the space after it, and
        // above the bars (row 5 lies within the first millimetre).
        for (int ch = 0; ch < 3; ++ch) {
            EXPECT_NEAR(img.At(11, 59)[ch], c_bar[ch], t.colourTolerance);
            EXPECT_NEAR(img.At(15, 59)[ch], 255, t.colourTolerance);
            EXPECT_NEAR(img.At(11, 5)[ch], 255, t.colourTolerance);
        }
    }
}

// Two colours make a 1-bit palette PNG; a third keeps it RGB. Both read
// back with the pixels drawn.
TEST(Images, PngOfTwoColoursIsAPaletteImage)
{
    const std::string two = DrawImage("png");
    ASSERT_GT(two.size(), 26u);
    EXPECT_EQ(two[24], 1);  // IHDR bit depth
    EXPECT_EQ(two[25], 3);  // palette

    Ctx ctx(DRAWFMT_IMAGE);
    std::vector<char> buf(1 << 20);
    ASSERT_EQ(TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf.data(), static_cast<long>(buf.size())), BCE_OK);
    ASSERT_EQ(TSetResolution(ctx, 254), BCE_OK);  // 10 pixels a millimetre
    TSetImageFormat(ctx, "png");
    ASSERT_EQ(TSetBoundingRect(ctx, TRectangle{0, 0, 3, 1}), BCE_OK);
    TBeginDrawing(ctx);
    const uint32_t colours[2] = {0x000000FF, 0x0000FF00};
    for (int i = 0; i < 2; ++i) {
        TColor c;
        TSetColorDword(&c, colours[i]);
        TSetColor(ctx, 0, c);
        TApplyColors(ctx);
        ASSERT_EQ(TDrawRect(ctx, i, 0, i + 1, 1), BCE_OK);
    }
    ASSERT_EQ(TEndDrawing(ctx), BCE_OK);
    const std::string three(buf.data(), static_cast<size_t>(TGetRequiredMemorySize(ctx)));
    EXPECT_EQ(three[24], 8);
    EXPECT_EQ(three[25], 2);  // RGB
    Image img;
    ASSERT_TRUE(ReadPng(three, &img));
    const uint8_t red[3] = {255, 0, 0}, green[3] = {0, 255, 0}, white[3] = {255, 255, 255};
    for (int ch = 0; ch < 3; ++ch) {
        EXPECT_EQ(img.At(5, 5)[ch], red[ch]);
        EXPECT_EQ(img.At(15, 5)[ch], green[ch]);
        EXPECT_EQ(img.At(25, 5)[ch], white[ch]);
    }
}

TEST(Images, SameDrawingSameBytes)
{
    for (const char* f : {"bmp", "png", "jpeg", "tif", "gif"}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(DrawImage(f), DrawImage(f));
    }
}

TEST(Images, FormatFromNameAndFileTarget)
{
    // No format: BMP. An unknown one fails rather than write another format.
    EXPECT_EQ(DrawImage(nullptr).substr(0, 2), "BM");
    BCRESULT r = BCE_OK;
    const std::string none = DrawImage("xyz", &r);
    EXPECT_EQ(r, BCE_NOT_SUPPORTED);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(DrawImage("JPEG").substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_EQ(DrawImage("Png").substr(1, 3), "PNG");
    EXPECT_EQ(DrawImage("GIF").substr(0, 3), "GIF");
    EXPECT_EQ(DrawImage("tiff").substr(0, 2), "II");

    TempDir dir;
    const std::string path = dir.File("out.png");
    DrawImage("png", nullptr, path);
    EXPECT_EQ(ReadFile(path), DrawImage("png"));
}

TEST(Images, SizeIsCheckedBeforeAnythingIsAllocated)
{
    struct Case {
        double dpi;
        TRectangle rect;
        BCRESULT expected;
    } cases[] = {
        {100000, {0, 0, 1000, 1000}, BCE_OUT_OF_MEMORY},  // 3.9 million pixels a side
        {3000, {0, 0, 600, 0.1}, BCE_OUT_OF_MEMORY},       // 70866 x 12: one side too long
        {2540, {0, 0, 81, 83}, BCE_OUT_OF_MEMORY},         // 8100 x 8300: too many pixels
        {300, {5, 5, 5, 10}, BCE_INVALID_PARAMETER},       // no width
        {300, {0, 0, 1e300, 1e300}, BCE_OUT_OF_MEMORY},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.dpi);
        Ctx ctx(DRAWFMT_IMAGE);
        char buf[16];
        TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf, sizeof buf);
        TSetResolution(ctx, t.dpi);
        EXPECT_EQ(TSetBoundingRect(ctx, t.rect), t.expected);
        EXPECT_EQ(TBeginDrawing(ctx), t.expected);
        EXPECT_EQ(TDrawRect(ctx, 0, 0, 1, 1), t.expected);
        EXPECT_EQ(TEndDrawing(ctx), t.expected);
    }
    // Just inside the caps: 65500 x 1024 pixels at 2540 dpi.
    Ctx ctx(DRAWFMT_IMAGE);
    char buf[16];
    TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf, sizeof buf);
    TSetResolution(ctx, 2540);
    EXPECT_EQ(TSetBoundingRect(ctx, TRectangle{0, 0, 655, 10.24}), BCE_OK);
}

TEST(Images, MemoryProtocolOnImages)
{
    const std::string png = DrawImage("png");
    Ctx ctx(DRAWFMT_IMAGE);
    std::vector<char> small(png.size() - 1, 'x');
    TSetOutputBuffer(ctx, OUTTARGET_MEMORY, small.data(), static_cast<long>(small.size()));
    TSetResolution(ctx, 300);
    TSetImageFormat(ctx, "png");
    TSetBoundingRect(ctx, TRectangle{0, 0, 30, 10});
    TBeginDrawing(ctx);
    TColor c;
    TSetColorDword(&c, uint32_t(c_bar[0]) | uint32_t(c_bar[1]) << 8 | uint32_t(c_bar[2]) << 16);
    TSetColor(ctx, 0, c);
    TApplyColors(ctx);
    DrawModules(ctx, Code128Modules(), 10 * 25.4 / 300, 2 * 25.4 / 300, 1, 9);
    EXPECT_EQ(TEndDrawing(ctx), BCE_OUT_OF_MEMORY);
    EXPECT_EQ(TGetRequiredMemorySize(ctx), static_cast<long>(png.size()));
    for (char ch : small) ASSERT_EQ(ch, 'x');
}

}  // namespace
