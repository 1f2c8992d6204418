// The library's own device context, FreeType text on rasters, and contexts
// drawing on several threads at once.
#include <thread>

#include "support/DrawTestUtil.h"

namespace {

using namespace drawtest;

// Owns one surface. Copying is disabled because two owners would free the same handle. The tests
// declare it before the context that draws on it, so it is destroyed after that context.
struct Dc {
    HDC h = nullptr;
    Dc(int w, int hgt, double dpi) { EXPECT_EQ(BCCreateDeviceContext(w, hgt, dpi, &h), BCE_OK); }
    ~Dc()
    {
        if (h) BCFreeDeviceContext(h);
    }
    Dc(const Dc&) = delete;
    Dc& operator=(const Dc&) = delete;
    // Asks for the size first, to make the buffer: three bytes a pixel, with no padding between
    // rows, as Image::At expects.
    Image Pixels() const
    {
        Image img;
        BCGetDeviceContextSize(h, &img.width, &img.height, nullptr);
        img.channels = 3;
        img.px.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 3);
        EXPECT_EQ(BCGetDeviceContextPixels(h, img.px.data(), static_cast<long>(img.px.size())), BCE_OK);
        return img;
    }
};

// Opens a device-context drawing the way the output road does: the
// caller's rectangle in HIMETRIC, normalised to mm.
void Open(tag_DrawContext* ctx, HDC dc, TRectangle himetric)
{
    // The device context and the rectangle are both set before the normalising, which turns 5000
    // by 2000 into 50 by 20 mm. A failed ASSERT leaves only this function, not the test that
    // called it, which then goes on.
    ASSERT_EQ(TSetWindowsDC(ctx, dc), BCE_OK);
    ASSERT_EQ(TSetBoundingRect(ctx, himetric), BCE_OK);
    ASSERT_EQ(TNormalizeDC(ctx), BCE_OK);
    ASSERT_EQ(TBeginDrawing(ctx), BCE_OK);
}

struct Box {
    // The box starts inside out, so that the first dark pixel sets all four sides through min and
    // max; with none, x1 stays -1 and the box is empty.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive
    bool Empty() const { return x1 < 0; }
};

// Looks at red and, in colour images, green. Red text is found through its green of 0 and blue
// through its red, but a colour light in both, such as yellow, would be missed. The mid grey
// background of 128 does not count as dark at the default threshold.
Box DarkBox(const Image& img, int threshold = 128)
{
    Box b;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.At(x, y)[0] < threshold || (img.channels > 1 && img.At(x, y)[1] < threshold)) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

TEST(DeviceContext, PublicSurfaceApi)
{
    HDC dc = nullptr;
    EXPECT_EQ(BCCreateDeviceContext(0, 10, 96, &dc), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCCreateDeviceContext(10, 10, 0, &dc), BCE_INVALID_PARAMETER);
    // Too large: sides up to 65500, RGB pixels up to 2^26.
    EXPECT_EQ(BCCreateDeviceContext(70000, 1, 96, &dc), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCCreateDeviceContext(8193, 8193, 96, &dc), BCE_INVALID_PARAMETER);
    EXPECT_EQ(dc, nullptr);
    EXPECT_EQ(BCCreateDeviceContext(10, 10, 96, nullptr), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCFreeDeviceContext(nullptr), BCE_INVALID_HANDLE);

    Dc d(7, 3, 203);
    int w = 0, h = 0;
    double dpi = 0;
    EXPECT_EQ(BCGetDeviceContextSize(d.h, &w, &h, &dpi), BCE_OK);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(dpi, 203);
    std::vector<unsigned char> px(7 * 3 * 3 - 1, 0);
    EXPECT_EQ(BCGetDeviceContextPixels(d.h, px.data(), static_cast<long>(px.size())), BCE_OUT_OF_MEMORY);
    for (unsigned char c : px) ASSERT_EQ(c, 0);
    for (unsigned char c : d.Pixels().px) ASSERT_EQ(c, 255);  // white when created
}

TEST(DeviceContext, DrawsInHimetricWithTheSurfacesResolution)
{
    Dc d(600, 300, 254);  // 10 pixels per mm
    Ctx ctx(DRAWFMT_DC);
    EXPECT_EQ(TBeginDrawing(ctx), BCE_INVALID_HANDLE);  // no device context yet
    Ctx c2(DRAWFMT_DC);
    // 50 by 20 mm, so 500 by 200 of the surface's 600 by 300 pixels.
    Open(c2, d.h, TRectangle{0, 0, 5000, 2000});
    TRectangle r{};
    TGetBoundingRect(c2, &r);
    EXPECT_DOUBLE_EQ(r.right, 50);
    EXPECT_DOUBLE_EQ(r.bottom, 20);
    EXPECT_EQ(TGetWindowsDC(c2), d.h);
    EXPECT_DOUBLE_EQ(TGetResolution(c2), 254);
    EXPECT_DOUBLE_EQ(TMillimetersToPixelsDC(c2, 1.0), 10);
    // A resolution of the caller's counts only when the surface's is ignored.
    TSetResolution(c2, 600);
    EXPECT_DOUBLE_EQ(TGetResolution(c2), 254);
    TSetIgnoreDpiFromDC(c2, 1);
    EXPECT_DOUBLE_EQ(TGetResolution(c2), 600);
    // Back to the surface's 254 dpi, on which the pixel positions below depend.
    TSetIgnoreDpiFromDC(c2, 0);

    TDrawRect(c2, 10, 5, 20, 15);
    TColor blue;
    // The rectangle is already drawn and must stay black; the new colour holds for the ring and
    // the hexagon.
    TSetColorRgb(&blue, 0, 0, 1);
    TSetColor(c2, 0, blue);
    TApplyColors(c2);
    TDrawRing(c2, 35, 15, 2, 4);
    const TPoint hex[6] = {{45, 2}, {48, 4}, {48, 8}, {45, 10}, {42, 8}, {42, 4}};
    TDrawHexagon(c2, hex);
    EXPECT_EQ(TEndDrawing(c2), BCE_OK);
    // The drawing went to the surface, so there is no output to make room for.
    EXPECT_EQ(TGetRequiredMemorySize(c2), 0);

    const Image img = d.Pixels();
    // Compares exactly, so the points for the ring and the hexagon lie clear of their edges: 30 is
    // the middle of the ring's band, 42 is two pixels outside it.
    auto is = [&](int x, int y, uint8_t rr, uint8_t g, uint8_t b) {
        const uint8_t* p = img.At(x, y);
        return p[0] == rr && p[1] == g && p[2] == b;
    };
    // The rectangle covers exactly pixels 100..199 by 50..149.
    EXPECT_TRUE(is(100, 50, 0, 0, 0));
    EXPECT_TRUE(is(199, 149, 0, 0, 0));
    EXPECT_TRUE(is(99, 50, 255, 255, 255));
    EXPECT_TRUE(is(200, 100, 255, 255, 255));
    EXPECT_TRUE(is(150, 49, 255, 255, 255));
    EXPECT_TRUE(is(150, 150, 255, 255, 255));
    // Ring around (350, 150) from 20 to 40 pixels; hexagon around (450, 60).
    EXPECT_TRUE(is(350, 150, 255, 255, 255));
    EXPECT_TRUE(is(350 + 30, 150, 0, 0, 255));
    EXPECT_TRUE(is(350, 150 - 30, 0, 0, 255));
    EXPECT_TRUE(is(350 + 42, 150, 255, 255, 255));
    EXPECT_TRUE(is(450, 60, 0, 0, 255));
    // Within the hexagon's bounding box, but outside its slanted upper left edge, which runs from
    // (420, 40) to (450, 20); a filled box would fail here.
    EXPECT_TRUE(is(421, 25, 255, 255, 255));
}

// Draws one text on a fresh 254 dpi surface (10 pixels per mm) and gives
// its pixels.
Image Text(const char* text, int hAlign, int vAlign, int rotation, double x = 30, double y = 20, int bkMode = 1,
           double points = 20)
{
    Dc d(600, 400, 254);
    Ctx ctx(DRAWFMT_DC);
    // 60 by 40 mm covers the whole surface, and the default anchor of (30, 20) is its middle,
    // pixel (300, 200), with room on all sides.
    Open(ctx, d.h, TRectangle{0, 0, 6000, 4000});
    TSetFontSize(ctx, points);
    TSetHorizontalTextAlignment(ctx, hAlign);
    TSetVerticalTextAlignment(ctx, vAlign);
    TSetFontRotation(ctx, rotation);
    TColor red, grey;
    TSetColorRgb(&red, 1, 0, 0);
    TSetColorGray(&grey, 0.5);
    // Colour 0 is the text and colour 1 its background, which shows only in background mode 0; the
    // default mode of 1 leaves the surface as it is.
    TSetColor(ctx, 0, red);
    TSetColor(ctx, 1, grey);
    TApplyColors(ctx);
    TSetBackgroundMode(ctx, bkMode);
    EXPECT_EQ(TDrawTextExt(ctx, x, y, nullptr, text, -1), BCE_OK);
    EXPECT_EQ(TEndDrawing(ctx), BCE_OK);
    return d.Pixels();
}

TEST(DeviceContext, FreeTypeTextSitsWhereTheAlignmentsSay)
{
    // 20 points: an em of 7.056 mm, 70.6 pixels; anchor at (300, 200).
    const double em = 20 * 25.4 / 72 * 10;
    // With no context there is nothing to measure with, and the height is 0.
    EXPECT_NEAR(TGetTextHeight(nullptr, "T", 1), 0, 0);

    // Horizontal alignment 0 starts at the anchor, 1 ends there and 2 is centred on it; vertical
    // alignment 1 puts the top at the anchor, 0 the baseline.
    const Image left = Text("HELLO", 0, 1, 0);
    const Box b = DarkBox(left);
    ASSERT_FALSE(b.Empty());
    EXPECT_GE(b.x0, 300);
    EXPECT_LE(b.x0, 310);
    EXPECT_GE(b.y0, 200);                           // hangs from the anchor
    EXPECT_LE(b.y1, 200 + static_cast<int>(em));    // inside the em box
    // More than 141 pixels, so a missing or collapsed word does not pass.
    EXPECT_GT(b.x1 - b.x0, static_cast<int>(2 * em));  // five capitals
    // The text colour is red.
    bool red = false;
    // Pixels at the letters' edges may be mixed with the white behind them, so a single pixel of
    // pure red is enough, and the search stops there.
    for (int x = b.x0; x <= b.x1 && !red; ++x)
        for (int y = b.y0; y <= b.y1 && !red; ++y) {
            const uint8_t* p = left.At(x, y);
            red = p[0] == 255 && p[1] == 0 && p[2] == 0;
        }
    EXPECT_TRUE(red);

    const Box r = DarkBox(Text("HELLO", 1, 1, 0));
    EXPECT_LE(r.x1, 300);
    EXPECT_GE(r.x1, 290);
    EXPECT_NEAR(r.x1 - r.x0, b.x1 - b.x0, 1);
    const Box c = DarkBox(Text("HELLO", 2, 1, 0));
    // The box holds only the ink, and the blank space beside the first and the last letter
    // differs, so the middle may be off by a few pixels.
    EXPECT_NEAR((c.x0 + c.x1) / 2.0, 300, 6);
    const Box base = DarkBox(Text("HELLO", 0, 0, 0));
    EXPECT_LE(base.y1, 201);  // capitals stand on the baseline
    // The letters must reach above pixel 165, half an em over the baseline.
    EXPECT_LT(base.y0, 200 - static_cast<int>(em / 2));

    // A quarter turn counter-clockwise: the text reads upwards from the
    // anchor, its top towards the left, hanging to the right of the anchor.
    const Box up = DarkBox(Text("HELLO", 0, 1, 1, 30, 35));
    EXPECT_GE(up.x0, 300);
    EXPECT_LE(up.x1, 300 + static_cast<int>(em));
    EXPECT_LE(up.y1, 350);
    EXPECT_GE(up.y1, 340);
    // Width and height change places; two pixels are allowed because the turned letters meet the
    // pixel grid differently.
    EXPECT_NEAR(up.y1 - up.y0, b.x1 - b.x0, 2);
    EXPECT_NEAR(up.x1 - up.x0, b.y1 - b.y0, 2);
    // After a half turn the text runs to the left, and what hung below the anchor now stands above
    // it.
    const Box down = DarkBox(Text("HELLO", 0, 1, 2));
    EXPECT_LE(down.x1, 300);
    EXPECT_LE(down.y1, 200);
    EXPECT_GE(down.y0, 200 - static_cast<int>(em));

    // Opaque: the em box behind the text takes the background colour.
    const Image opaque = Text("HELLO", 0, 1, 0, 30, 20, 0);
    // The column just left of the H's ink, still inside the em box because the letter has some
    // blank space before it. Green tells the cases apart: 128 for the grey box, 255 for untouched
    // white.
    EXPECT_EQ(opaque.At(b.x0 - 1, 201)[1], 128);
    EXPECT_EQ(left.At(b.x0 - 1, 201)[1], 255);
}

TEST(DeviceContext, TextIsCp1252AndDeterministic)
{
    // The byte D8 is the O with a stroke in CP1252 and would be malformed on its own in UTF-8. It
    // must give a glyph, and one other than the plain O.
    const Image slashed = Text("\xD8", 0, 1, 0);
    const Image plain = Text("O", 0, 1, 0);
    EXPECT_NE(slashed.px, plain.px);
    EXPECT_FALSE(DarkBox(slashed).Empty());
    // Each call has a new surface and context, so equal pixels mean that nothing is carried over
    // from one drawing to the next.
    EXPECT_EQ(Text("\xD8-42", 0, 1, 0).px, Text("\xD8-42", 0, 1, 0).px);
    // The euro sign is a CP1252 byte of its own.
    EXPECT_FALSE(DarkBox(Text("\x80", 0, 1, 0)).Empty());
}

TEST(DeviceContext, TextOnAnImageContext)
{
    Ctx ctx(DRAWFMT_IMAGE);
    std::vector<char> buf(1 << 20);
    TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf.data(), static_cast<long>(buf.size()));
    TSetResolution(ctx, 254);
    TSetImageFormat(ctx, "png");
    // 400 by 100 pixels at 254 dpi.
    TSetBoundingRect(ctx, TRectangle{0, 0, 40, 10});
    TBeginDrawing(ctx);
    tagLOGFONTA lf{};
    // A negative height is the em without the internal leading, as in Windows; the unit is
    // HIMETRIC, which the measured 5.0 below confirms.
    lf.lfHeight = -500;  // 5 mm
    lf.lfWeight = 700;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    EXPECT_EQ(TSetWindowsFont(ctx, &lf), BCE_OK);
    EXPECT_DOUBLE_EQ(TGetTextHeight(ctx, "T", 1), 5.0);
    EXPECT_EQ(TDrawTextExt(ctx, 2, 2, nullptr, "Text 123", 8), BCE_OK);
    ASSERT_EQ(TEndDrawing(ctx), BCE_OK);
    Image img;
    ASSERT_TRUE(ReadPng(std::string(buf.data(), static_cast<size_t>(TGetRequiredMemorySize(ctx))), &img));
    const Box b = DarkBox(img);
    ASSERT_FALSE(b.Empty());
    // The anchor is at 2 mm, pixel 20, and the em of 5 mm is 50 pixels, so the ink has to lie
    // between rows 20 and 70.
    EXPECT_GE(b.y0, 20);
    EXPECT_LE(b.y1, 70);
    EXPECT_GE(b.x0, 20);
}

// Every thread draws with contexts of its own; the output must be what a
// lone thread draws.
TEST(DrawContext, ThreadsWithTheirOwnContextsDrawAtOnce)
{
    // Draws the same content as PostScript, as PNG and on a surface. Results of the calls are not
    // checked here: a call that fails on one thread shows as output that differs from the
    // reference. The blocks free each context before the next one is made.
    auto drawAll = [](std::string* ps, std::string* png, std::vector<uint8_t>* dcPixels) {
        {
            Ctx c(DRAWFMT_POSTSCRIPT);
            std::vector<char> buf(1 << 16);
            TSetOutputBuffer(c, OUTTARGET_MEMORY, buf.data(), static_cast<long>(buf.size()));
            TSetBoundingRect(c, TRectangle{0, 20, 50, 0});
            TBeginDrawing(c);
            DrawModules(c, Code128Modules(), 2, 0.25, 1, 15);
            TDrawTextExt(c, 10, 16, nullptr, "ZV-42", 5);
            TEndDrawing(c);
            // Only the bytes written are kept, so the unused rest of the buffer does not enter the
            // comparison.
            ps->assign(buf.data(), static_cast<size_t>(TGetRequiredMemorySize(c)));
        }
        {
            Ctx c(DRAWFMT_IMAGE);
            std::vector<char> buf(1 << 20);
            TSetOutputBuffer(c, OUTTARGET_MEMORY, buf.data(), static_cast<long>(buf.size()));
            TSetImageFormat(c, "png");
            TSetBoundingRect(c, TRectangle{0, 0, 30, 10});
            TBeginDrawing(c);
            DrawModules(c, Code128Modules(), 1, 25.4 / 300 * 2, 1, 7);
            TDrawTextExt(c, 5, 7, nullptr, "ZV-42", 5);
            TEndDrawing(c);
            png->assign(buf.data(), static_cast<size_t>(TGetRequiredMemorySize(c)));
        }
        {
            HDC dc = nullptr;
            BCCreateDeviceContext(300, 100, 254, &dc);
            Ctx c(DRAWFMT_DC);
            TSetWindowsDC(c, dc);
            TBeginDrawing(c);
            // The one quarter turn the alignment test does not draw.
            TSetFontRotation(c, 3);
            TDrawTextExt(c, 15, 1, nullptr, "ZV-42", 5);
            TDrawRing(c, 5, 5, 1, 3);
            TEndDrawing(c);
            dcPixels->resize(300 * 100 * 3);
            BCGetDeviceContextPixels(dc, dcPixels->data(), static_cast<long>(dcPixels->size()));
            BCFreeDeviceContext(dc);
        }
    };
    std::string ps, png;
    std::vector<uint8_t> pixels;
    // The reference is drawn before any other thread exists, so nothing can interfere with it.
    drawAll(&ps, &png, &pixels);
    // An empty reference would equal the empty output of a thread that failed, and the test would
    // prove nothing.
    ASSERT_FALSE(ps.empty());
    ASSERT_FALSE(png.empty());

    constexpr int threads = 8, rounds = 10;
    // One counter a thread, sized before the start and never resized, so the threads need no lock.
    // EXPECT runs on the main thread, after the joins.
    std::vector<int> mismatches(threads, 0);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            for (int i = 0; i < rounds; ++i) {
                std::string a, b;
                std::vector<uint8_t> c;
                drawAll(&a, &b, &c);
                // Adds 0 to 3 a round, one for each kind of output that differs.
                mismatches[static_cast<size_t>(t)] += (a != ps) + (b != png) + (c != pixels);
            }
        });
    // All threads must have ended before the counters are read and before the locals they refer to
    // go away.
    for (std::thread& th : pool) th.join();
    for (int m : mismatches) EXPECT_EQ(m, 0);
}

}  // namespace
