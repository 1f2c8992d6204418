// Raster images of the drawing layer, each format read back with its own
// library: pixel size, exact bar widths, stored resolution, colours.
#include <algorithm>
#include <csetjmp>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>


#include "ImageReaders.h"
#include "support/DrawTestUtil.h"

namespace {

using namespace drawtest;

// Red, green, blue, the order in which Image::At gives a pixel's channels. MemoryProtocolOnImages
// uses it too, to repeat this drawing exactly.
const uint8_t c_bar[3] = {0x20, 0x30, 0x90};

// 30 x 10 mm at 300 dpi: 354 x 118 pixels. Bars of 2 pixels per module in a
// dark blue from pixel 10, 1 mm to 9 mm from the top.
std::string DrawImage(const char* format, BCRESULT* result = nullptr, const std::string& file = "")
{
    Ctx ctx(DRAWFMT_IMAGE);
    std::vector<char> buf(1 << 20);
    // With a file target buf is never handed to the context, so the returned string holds no image
    // and the caller reads the file instead.
    if (file.empty())
        EXPECT_EQ(TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf.data(), static_cast<long>(buf.size())), BCE_OK);
    else
        EXPECT_EQ(TSetOutputBuffer(ctx, OUTTARGET_FILE, const_cast<char*>(file.c_str()), 0), BCE_OK);
    EXPECT_EQ(TSetResolution(ctx, 300), BCE_OK);
    // The result is not checked here: an unknown name shows up in what TEndDrawing returns. A null
    // format leaves the context's default in force.
    if (format) TSetImageFormat(ctx, format);
    EXPECT_EQ(TSetBoundingRect(ctx, TRectangle{0, 0, 30, 10}), BCE_OK);
    TBeginDrawing(ctx);
    TColor c;
    // The colour word has red in its low byte: 0x20, 0x30, 0x90 pack to 0x903020.
    TSetColorDword(&c, uint32_t(c_bar[0]) | uint32_t(c_bar[1]) << 8 | uint32_t(c_bar[2]) << 16);
    TSetColor(ctx, 0, c);
    TApplyColors(ctx);
    // One pixel in millimetres, about 0.0847. Starting at 10 px with modules of 2 px puts the bar
    // edges on whole pixels, so run widths can be compared exactly.
    const double px = 25.4 / 300;
    const BCRESULT drawn = DrawModules(ctx, Code128Modules(), 10 * px, 2 * px, 1, 9);
    const BCRESULT r = TEndDrawing(ctx);
    // An error raised before or during the bars has to come back from both calls, so a failed
    // context cannot end as a success.
    EXPECT_EQ(drawn, r);
    // A caller that passes result judges it itself; without one, anything but BCE_OK fails the
    // test here.
    if (result) {
        *result = r;
    } else {
        EXPECT_EQ(r, BCE_OK);
    }
    // The size is read after TEndDrawing, once the image is complete. The unsupported format is
    // expected to give 0 and so an empty string.
    return std::string(buf.data(), static_cast<size_t>(TGetRequiredMemorySize(ctx)));
}

TEST(Images, EachFormatReadsBackWithItsOwnLibrary)
{
    struct Case {
        const char* format;
        // One signature for all readers: the lambdas hide extra parameters, and GIF, which has no
        // resolution to report, sets it to 0.
        std::function<bool(const std::string&, Image*, double*)> read;
        bool storesDpi;
        int colourTolerance;
    } cases[] = {
        {"BMP", [](const std::string& b, Image* i, double* d) { return ReadBmp(b, i, d); }, true, 0},
        {"png", [](const std::string& b, Image* i, double* d) { return ReadPng(b, i, d); }, true, 0},
        {"jpg", ReadJpeg, true, 12},
        {"TIFF", [](const std::string& b, Image* i, double* d) { return ReadTiff(b, i, d); }, true, 0},
        {"gif", [](const std::string& b, Image* i, double* d) { *d = 0; return ReadGif(b, i); }, false, 0},
    };
    // Run widths in pixels at 2 pixels a module, so a run of 3 modules must read back as 6.
    std::vector<int> expected;
    for (int r : ModuleRuns(Code128Modules())) expected.push_back(2 * r);
    for (const Case& t : cases) {
        SCOPED_TRACE(t.format);
        const std::string bytes = DrawImage(t.format);
        Image img;
        double dpi = 0;
        // Fatal, because the checks below index into the pixels that a failed read would not have
        // filled.
        ASSERT_TRUE(t.read(bytes, &img, &dpi));
        // 30 mm at 300 dpi is 354.3 pixels and 10 mm is 118.1; both come out rounded to the
        // nearest whole pixel.
        EXPECT_EQ(img.width, 354);
        EXPECT_EQ(img.height, 118);
        if (t.storesDpi) {
            EXPECT_NEAR(dpi, 300, 0.01);
        }
        // Row 59 is half way down; the bars cover about rows 12 to 106, so it crosses all of them.
        const std::vector<uint8_t> row = img.Row(59);
        EXPECT_EQ(DarkRuns(row, 3), expected);
        // The red channel alone tells bar from background, 0x20 against 255, and a threshold of
        // 128 leaves room for JPEG's losses.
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

// --- Pictures in the fewest bits ------------------------------------------------
// Each picture is drawn onto a device context, whose surface is RGB, and into
// every image format; each file is read back with its format's own library
// and must give exactly the device context's pixels (JPEG: close to them).
// 30 x 10 mm at 254 dpi: 300 x 100 pixels.
constexpr int c_w = 300, c_h = 100;

// Takes 0xRRGGBB and swaps red and blue for TSetColorDword: 0x203090 becomes 0x903020. The colour
// stays set for the shapes drawn after it.
void Fill(tag_DrawContext* ctx, uint32_t rgb)
{
    TColor c;
    TSetColorDword(&c, (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
    TSetColor(ctx, 0, c);
    TApplyColors(ctx);
}

// The draw functions work in millimetres and know nothing of the target, so the same calls run on
// a device context and on an image.
struct Picture {
    const char* what;
    void (*draw)(tag_DrawContext*);
};

// The pictures are chosen around the limits where a pixel needs more bits: 2, 4, 16 and 256
// colours. The white background counts as a colour wherever it still shows.
const Picture c_pictures[] = {
    {"black bars", [](tag_DrawContext* c) { DrawModules(c, Code128Modules(), 1, 0.2, 1, 9); }},
    {"blue bars", [](tag_DrawContext* c) {
         Fill(c, 0x203090);
         DrawModules(c, Code128Modules(), 1, 0.2, 1, 9);
     }},
    {"background drawn over", [](tag_DrawContext* c) {
         // The rectangle covers the whole picture, so white drops out and the two colours left are
         // both drawn ones.
         Fill(c, 0xFFE000);
         TDrawRect(c, 0, 0, 30, 10);
         Fill(c, 0xC00000);
         DrawModules(c, Code128Modules(), 1, 0.2, 1, 9);
     }},
    {"three colours", [](tag_DrawContext* c) {
         Fill(c, 0xFF0000);
         TDrawRect(c, 1, 1, 9, 9);
         Fill(c, 0x00FF00);
         // 5.05 mm is 50.5 pixels, an edge on half a pixel: both targets have to round it the same
         // way. The rectangle also overlaps the red one.
         TDrawRect(c, 5.05, 3, 20, 7);
     }},
    {"gray levels", [](tag_DrawContext* c) {
         // Levels 0x00, 0x55 and 0xAA; the white background makes the fourth, which still fits 2
         // bits.
         for (uint32_t i = 0; i < 3; ++i) {
             Fill(c, 0x555555 * i);
             TDrawRect(c, 1 + 9 * i, 1, 9 + 9 * i, 9);
         }
     }},
    {"seventeen colours", [](tag_DrawContext* c) {
         // Red runs from 0 to 0xE1 in steps of 0x0F over a constant blue of 0x80. With white that
         // is 17 colours, one more than 4 bits can index.
         for (uint32_t i = 0; i < 16; ++i) {
             Fill(c, 0x0F0000 * i + 0x80);
             TDrawRect(c, 1 + 1.7 * i, 1, 2.5 + 1.7 * i, 9);
         }
     }},
    {"three hundred colours", [](tag_DrawContext* c) {
         // Strips one pixel wide. The colour depends only on i modulo 256, so strips 256 to 299
         // repeat 0 to 43: 256 colours, and with white 257, one more than a palette holds.
         for (uint32_t i = 0; i < 300; ++i) {
             Fill(c, (i & 0xFF) << 16 | (255 - i % 256) << 8 | (i * 7 & 0xFF));
             TDrawRect(c, 0.1 * i, 2, 0.1 * (i + 1), 8);
         }
     }},
    {"rings, hexagons and text", [](tag_DrawContext* c) {
         Fill(c, 0x203090);
         TDrawRing(c, 5, 5, 1.3, 3.7);
         const TPoint hex[6] = {{12, 2}, {14.6, 3.5}, {14.6, 6.5}, {12, 8}, {9.4, 6.5}, {9.4, 3.5}};
         TDrawHexagon(c, hex);
         TSetFontSize(c, 14);
         TDrawTextExt(c, 16, 2, nullptr, "Zv 42", -1);
     }},
};

// The picture's pixels on a device context: the RGB reference.
Image DrawOnDc(const Picture& p, int mode)
{
    HDC dc = nullptr;
    EXPECT_EQ(BCCreateDeviceContext(c_w, c_h, 254, &dc), BCE_OK);
    Image img;
    {
        // The drawing context lives only in this block, so it is gone before the device context it
        // draws on is freed.
        Ctx ctx(DRAWFMT_DC);
        TSetWindowsDC(ctx, dc);
        // Here 30 x 10 mm is given as 3000 x 1000, 100 units a millimetre; after TNormalizeDC the
        // pictures draw in millimetres, as they do on an image.
        TSetBoundingRect(ctx, TRectangle{0, 0, 3000, 1000});
        TNormalizeDC(ctx);
        TSetColorMode(ctx, mode);
        EXPECT_EQ(TBeginDrawing(ctx), BCE_OK);
        p.draw(ctx);
        EXPECT_EQ(TEndDrawing(ctx), BCE_OK);
    }
    img.width = c_w;
    img.height = c_h;
    img.channels = 3;
    // Three bytes a pixel and no padding between rows, so the vector compares directly with a
    // decoded file.
    img.px.resize(c_w * c_h * 3);
    EXPECT_EQ(BCGetDeviceContextPixels(dc, img.px.data(), static_cast<long>(img.px.size())), BCE_OK);
    BCFreeDeviceContext(dc);
    return img;
}

std::string DrawToImage(const Picture& p, int mode, const char* format)
{
    Ctx ctx(DRAWFMT_IMAGE);
    std::vector<char> buf(1 << 20);
    TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf.data(), static_cast<long>(buf.size()));
    // 254 dpi is 10 pixels a millimetre, which makes the image 300 x 100 like the device context;
    // any other value would spoil the pixel comparison.
    TSetResolution(ctx, 254);
    TSetImageFormat(ctx, format);
    TSetBoundingRect(ctx, TRectangle{0, 0, 30, 10});
    TSetColorMode(ctx, mode);
    EXPECT_EQ(TBeginDrawing(ctx), BCE_OK);
    p.draw(ctx);
    EXPECT_EQ(TEndDrawing(ctx), BCE_OK);
    return std::string(buf.data(), static_cast<size_t>(TGetRequiredMemorySize(ctx)));
}

struct Colours {
    size_t count = 0;  // distinct, up to 257
    bool gray = true;
    bool blackWhite = true;
};

Colours CountColours(const Image& img)
{
    Colours c;
    std::vector<uint32_t> seen;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.At(x, y);
            const uint32_t v = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            // A colour seen before has already counted towards both flags.
            if (std::find(seen.begin(), seen.end(), v) != seen.end()) continue;
            // Stops at 257 entries, enough to tell "more than 256" while keeping the linear search
            // short. Colours beyond that still update the flags.
            if (seen.size() <= 256) seen.push_back(v);
            c.gray = c.gray && p[0] == p[1] && p[1] == p[2];
            c.blackWhite = c.blackWhite && (v == 0 || v == 0xFFFFFF);
        }
    c.count = seen.size();
    return c;
}

// Bits a pixel a file holds, from its header; gray: a gray (not palette or
// colour) image.
struct Layout {
    int bits = 0;
    bool gray = false;
};

Layout FileLayout(const std::string& b, const char* format)
{
    const std::string f = format;
    Layout l;
    Image img;
    if (f == "png") {
        // The PNG signature takes 8 bytes, the chunk length and type 8, width and height 8 more:
        // bit depth is byte 24 and colour type byte 25.
        const int depth = b[24], type = b[25];
        // Type 2 is RGB with three samples a pixel, so depth 8 gives 24 bits; palette and gray
        // images have one sample.
        l.bits = type == 2 ? 3 * depth : depth;
        l.gray = type == 0;
    } else if (f == "bmp") {
        ReadBmp(b, &img, nullptr, &l.bits);
    } else if (f == "tif") {
        // Starts at a value that is neither gray kind, so a file without the tag does not pass as
        // gray.
        int photometric = -1;
        ReadTiff(b, &img, nullptr, &l.bits, &photometric);
        l.gray = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    } else if (f == "gif") {
        // The low three bits hold n for a table of 2^(n+1) colours: 0 means 2 colours, 1 bit; 7
        // means 256, 8 bits.
        l.bits = (b[10] & 7) + 1;  // size of the global colour table
    } else if (f == "jpg") {
        // From the baseline frame marker: marker 2 bytes, length 2, precision 1, height 2, width
        // 2, so the component count is at offset 9. One component is gray, three make 24 bits.
        const size_t sof = b.find("\xFF\xC0");
        l.bits = 8 * b[sof + 9];
        l.gray = b[sof + 9] == 1;
    }
    return l;
}

TEST(Images, FewestBitsAndTheSamePixelsInEveryFormatAndColourMode)
{
    for (int mode = 0; mode < 3; ++mode) {
        for (const Picture& p : c_pictures) {
            SCOPED_TRACE(std::string(p.what) + ", colour mode " + std::to_string(mode));
            // The reference is drawn in the same colour mode, and the expected layout follows from
            // the colours counted in it, not from the picture's name.
            const Image want = DrawOnDc(p, mode);
            const Colours colours = CountColours(want);
            for (const char* format : {"png", "bmp", "tif", "gif", "jpg"}) {
                SCOPED_TRACE(format);
                const std::string bytes = DrawToImage(p, mode, format);
                Image got;
                ASSERT_TRUE(ReadImage(bytes, &got));
                ASSERT_EQ(got.width, c_w);
                ASSERT_EQ(got.height, c_h);
                const Layout l = FileLayout(bytes, format);
                const std::string f = format;
                if (f == "jpg") {
                    EXPECT_EQ(l.gray, colours.gray);
                    // Lossy: near the reference wherever the reference is flat.
                    int worst = 0;
                    // The outermost pixels are left out so that the 3 x 3 neighbourhood stays
                    // inside the image.
                    for (int y = 1; y + 1 < c_h; ++y)
                        for (int x = 1; x + 1 < c_w; ++x) {
                            bool flat = true;
                            // d walks the neighbourhood row by row: 0 is up and left, 4 the pixel
                            // itself, 5 the one to its right. One differing neighbour makes the
                            // pixel an edge, where JPEG may stray further.
                            for (int d = 0; d < 9 && flat; ++d)
                                flat = std::memcmp(want.At(x - 1 + d % 3, y - 1 + d / 3), want.At(x, y), 3) == 0;
                            // With one channel ch % 1 is 0, so the gray value is compared with all
                            // three of the reference; with three it picks the matching channel.
                            for (int ch = 0; ch < 3 && flat; ++ch)
                                worst = std::max(worst, std::abs(int(got.At(x, y)[ch % got.channels]) - int(want.At(x, y)[ch])));
                        }
                    EXPECT_LE(worst, 12);
                    continue;
                }
                if (f == "gif" && colours.count > 256) continue;  // a fixed palette stands in: not exact
                if (got.channels == 1) {
                    // A gray PNG: compare with the reference's first channel.
                    ASSERT_TRUE(colours.gray);
                    // Each gray value is repeated three times, so that the comparison below is RGB
                    // against RGB.
                    Image rgb = got;
                    rgb.channels = 3;
                    rgb.px.clear();
                    for (uint8_t v : got.px) rgb.px.insert(rgb.px.end(), {v, v, v});
                    got = rgb;
                }
                EXPECT_TRUE(got.px == want.px) << "pixels differ from the RGB reference";
                // The fewest bits: 1 for two colours, a byte or less for up
                // to 256 (fewer for few, where the format has the depth),
                // RGB only beyond; black and white is a gray image.
                const int most = colours.count <= 2 ? 1 : colours.count <= 4 && f != "bmp" && f != "tif" ? 2
                                 : colours.count <= 16 ? 4 : colours.count <= 256 ? 8 : 24;
                // Only an upper bound: a GIF table may have any power of two, so 17 colours can
                // take 5 bits where the other formats go from 4 to 8.
                if (f == "gif") {
                    EXPECT_LE(l.bits, most);
                } else {
                    // Four colours, for instance, must take 2 bits in PNG but 4 in BMP and TIFF.
                    EXPECT_EQ(l.bits, most);
                }
                // FileLayout reports no gray for BMP and GIF, so they cannot be asked for it.
                if (colours.blackWhite && f != "bmp" && f != "gif") {
                    EXPECT_TRUE(l.gray);
                }
                if (!colours.gray) {
                    EXPECT_FALSE(l.gray);
                }
            }
        }
    }
}

// Two colours make a 1-bit palette PNG; a third a 2-bit one. Both read
// back with the pixels drawn.
TEST(Images, PngOfTwoColoursIsAPaletteImage)
{
    const std::string two = DrawImage("png");
    // Guards the two header bytes read next.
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
    // Red in the low byte: pure red, then pure green.
    const uint32_t colours[2] = {0x000000FF, 0x0000FF00};
    for (int i = 0; i < 2; ++i) {
        TColor c;
        TSetColorDword(&c, colours[i]);
        TSetColor(ctx, 0, c);
        TApplyColors(ctx);
        // Squares of 10 pixels at x 0 to 9 and 10 to 19. The last millimetre stays undrawn, and
        // its white is the third colour.
        ASSERT_EQ(TDrawRect(ctx, i, 0, i + 1, 1), BCE_OK);
    }
    ASSERT_EQ(TEndDrawing(ctx), BCE_OK);
    const std::string three(buf.data(), static_cast<size_t>(TGetRequiredMemorySize(ctx)));
    EXPECT_EQ(three[24], 2);
    EXPECT_EQ(three[25], 3);  // palette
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
        // Two separate contexts must agree to the byte, so a time stamp or an uninitialised byte
        // in the output would show here.
        EXPECT_EQ(DrawImage(f), DrawImage(f));
    }
}

TEST(Images, FormatFromNameAndFileTarget)
{
    // No format: BMP. An unknown one fails rather than write another format.
    EXPECT_EQ(DrawImage(nullptr).substr(0, 2), "BM");
    // Passing r keeps DrawImage from expecting BCE_OK itself.
    BCRESULT r = BCE_OK;
    const std::string none = DrawImage("xyz", &r);
    EXPECT_EQ(r, BCE_NOT_SUPPORTED);
    EXPECT_TRUE(none.empty());
    // Names match in any case, and the long spellings work like "jpg" and "tif".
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
        // Too large to draw, which is no lack of memory.
        {100000, {0, 0, 1000, 1000}, BCE_INVALID_PARAMETER},   // 3.9 million pixels a side
        {3000, {0, 0, 600, 0.1}, BCE_INVALID_PARAMETER},        // 70866 x 12: one side too long
        {2540, {0, 0, 655, 245.89}, BCE_INVALID_PARAMETER},     // 65500 x 24589: 1-bit rows past 3 x 2^26 bytes
        {300, {5, 5, 5, 10}, BCE_INVALID_PARAMETER},            // no width
        {300, {0, 0, 1e300, 1e300}, BCE_INVALID_PARAMETER},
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
    // Just inside the caps at 2540 dpi: 65500 x 1024 pixels; 8100 x 8300
    // (67 million pixels, 8.4 MB at 1 bit); 65500 x 24588, the most rows of
    // 8188 bytes in 3 x 2^26.
    for (const TRectangle& rect :
         {TRectangle{0, 0, 655, 10.24}, TRectangle{0, 0, 81, 83}, TRectangle{0, 0, 655, 245.88}}) {
        Ctx ctx(DRAWFMT_IMAGE);
        char buf[16];
        TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf, sizeof buf);
        TSetResolution(ctx, 2540);
        EXPECT_EQ(TSetBoundingRect(ctx, rect), BCE_OK) << rect.right << " x " << rect.bottom;
    }
}

// A surface of 1 bit a pixel that a third colour would widen past the byte
// cap: 14500 x 14500 pixels are 26 MB at 1 bit, 210 MB at 8. Drawing stops
// there, refused as too large.
TEST(Images, WideningPastTheCapIsRefused)
{
    Ctx ctx(DRAWFMT_IMAGE);
    std::vector<char> buf(64);
    TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf.data(), static_cast<long>(buf.size()));
    TSetResolution(ctx, 2540);
    ASSERT_EQ(TSetBoundingRect(ctx, TRectangle{0, 0, 145, 145}), BCE_OK);
    ASSERT_EQ(TBeginDrawing(ctx), BCE_OK);
    TColor black, gray;
    TSetColorRgb(&black, 0, 0, 0);
    TSetColorGray(&gray, 0.5);
    TSetColor(ctx, 0, black);
    TApplyColors(ctx);
    EXPECT_EQ(TDrawRect(ctx, 0, 0, 10, 10), BCE_OK);
    TSetColor(ctx, 0, gray);
    TApplyColors(ctx);
    EXPECT_EQ(TDrawRect(ctx, 20, 20, 30, 30), BCE_INVALID_PARAMETER);
    EXPECT_EQ(TEndDrawing(ctx), BCE_INVALID_PARAMETER);
}

TEST(Images, MemoryProtocolOnImages)
{
    const std::string png = DrawImage("png");
    Ctx ctx(DRAWFMT_IMAGE);
    // One byte too small, and filled with a marker so that even a partial write is noticed.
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
    // Settings, colour and bars repeat DrawImage's; a difference would change the compressed size
    // compared below.
    DrawModules(ctx, Code128Modules(), 10 * 25.4 / 300, 2 * 25.4 / 300, 1, 9);
    EXPECT_EQ(TEndDrawing(ctx), BCE_OUT_OF_MEMORY);
    // After the failure the context still reports the full size, from which a caller can allocate
    // and draw again.
    EXPECT_EQ(TGetRequiredMemorySize(ctx), static_cast<long>(png.size()));
    for (char ch : small) ASSERT_EQ(ch, 'x');
}

}  // namespace
