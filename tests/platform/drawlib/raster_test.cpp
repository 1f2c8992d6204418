// The raster surface: a ring covers exactly the pixels whose centres lie
// between its circles, however the circles fall on the pixel grid; an image's
// surface, whichever bits it keeps and however it batches its fills, ends
// with the pixels a device context's RGB surface gets from the same drawing.
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "ImageReaders.h"
#include "support/DrawTestUtil.h"

namespace {

using namespace drawtest;

TEST(Raster, RingSpansCoverThePixelsWhoseCentresLieInTheRing)
{
    struct Case {
        double cx, cy, rInner, rOuter;  // mm, at 10 pixels a millimetre
    } cases[] = {
        {10, 10, 3, 5},           // centred on a pixel corner
        {10.05, 9.95, 3, 5},      // on a pixel centre
        {7.31, 12.77, 0, 4.44},   // a disc
        {12.5, 8.25, 4.2, 4.28},  // thinner than a pixel
        {1, 18.5, 2, 6},          // partly off the left and bottom edges
        {-3, 5, 1, 4},            // centre off the surface
        {10, 10, 0.01, 0.04},     // smaller than a pixel: no centre inside
        {10, 10, 6, 6},           // no width
    };
    constexpr int side = 200;
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << t.cx << "," << t.cy << " " << t.rInner << ".." << t.rOuter);
        HDC dc = nullptr;
        ASSERT_EQ(BCCreateDeviceContext(side, side, 254, &dc), BCE_OK);
        {
            Ctx ctx(DRAWFMT_DC);
            TSetWindowsDC(ctx, dc);
            TSetBoundingRect(ctx, TRectangle{0, 0, 2000, 2000});
            TNormalizeDC(ctx);
            ASSERT_EQ(TBeginDrawing(ctx), BCE_OK);
            ASSERT_EQ(TDrawRing(ctx, t.cx, t.cy, t.rInner, t.rOuter), BCE_OK);
            ASSERT_EQ(TEndDrawing(ctx), BCE_OK);
        }
        std::vector<uint8_t> px(side * side * 3);
        ASSERT_EQ(BCGetDeviceContextPixels(dc, px.data(), static_cast<long>(px.size())), BCE_OK);
        BCFreeDeviceContext(dc);
        // The scale as the layer takes it from the resolution.
        const double scale = 254.0 / 25.4;
        const double cx = t.cx * scale, cy = t.cy * scale;
        const double ri = t.rInner * scale, ro = t.rOuter * scale;
        int wrong = 0, inside = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                const double d2 = dx * dx + dy * dy;
                const bool in = d2 >= ri * ri && d2 <= ro * ro;
                inside += in;
                wrong += in != (px[static_cast<size_t>(y * side + x) * 3] == 0);
            }
        EXPECT_EQ(wrong, 0) << inside << " pixels inside";
    }
}

// Draws onto a device context (RGB) and into a BMP (read back by the test's
// own reader) and compares the pixels.
void ExpectSamePixels(const std::function<void(tag_DrawContext*)>& draw)
{
    constexpr int w = 173, h = 61;  // tenths of a mm at 254 dpi: one pixel each
    HDC dc = nullptr;
    ASSERT_EQ(BCCreateDeviceContext(w, h, 254, &dc), BCE_OK);
    {
        Ctx ctx(DRAWFMT_DC);
        TSetWindowsDC(ctx, dc);
        TSetBoundingRect(ctx, TRectangle{0, 0, w * 10.0, h * 10.0});
        TNormalizeDC(ctx);
        ASSERT_EQ(TBeginDrawing(ctx), BCE_OK);
        draw(ctx);
        ASSERT_EQ(TEndDrawing(ctx), BCE_OK);
    }
    std::vector<uint8_t> want(w * h * 3);
    ASSERT_EQ(BCGetDeviceContextPixels(dc, want.data(), static_cast<long>(want.size())), BCE_OK);
    BCFreeDeviceContext(dc);

    Ctx ctx(DRAWFMT_IMAGE);
    std::vector<char> buf(1 << 20);
    TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf.data(), static_cast<long>(buf.size()));
    TSetResolution(ctx, 254);
    TSetImageFormat(ctx, "bmp");
    TSetBoundingRect(ctx, TRectangle{0, 0, w / 10.0, h / 10.0});
    ASSERT_EQ(TBeginDrawing(ctx), BCE_OK);
    draw(ctx);
    ASSERT_EQ(TEndDrawing(ctx), BCE_OK);
    Image got;
    ASSERT_TRUE(ReadBmp(std::string(buf.data(), static_cast<size_t>(TGetRequiredMemorySize(ctx))), &got, nullptr));
    EXPECT_TRUE(got.px == want);
}

void SetFill(tag_DrawContext* ctx, uint32_t colorref)
{
    TColor c;
    TSetColorDword(&c, colorref);
    TSetColor(ctx, 0, c);
    TApplyColors(ctx);
}

// Overlapping rectangles (bars, whole rows, single pixels) in an order that
// makes later fills cover earlier ones, rings, hexagons and text between
// them, in few colours and in more than 256.
TEST(Raster, BatchedFillsGiveTheDeviceContextsPixels)
{
    struct Case {
        uint32_t seed;
        int colours;
    } cases[] = {{1, 2}, {2, 2}, {3, 3}, {4, 5}, {5, 40}, {6, 300}};
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << t.seed << ", " << t.colours << " colours");
        ExpectSamePixels([&](tag_DrawContext* ctx) {
            uint32_t s = t.seed;
            auto next = [&s](uint32_t n) {
                s = s * 1103515245u + 12345u;
                return (s >> 8) % n;
            };
            TSetFontSize(ctx, 6);
            for (int i = 0; i < 400; ++i) {
                SetFill(ctx, next(static_cast<uint32_t>(t.colours)) * 0x010307u % 0xFFFFFF);
                const double x = next(173) / 10.0, y = next(61) / 10.0;
                switch (next(7)) {
                case 0: TDrawRect(ctx, 0, y, 17.3, y + next(20) / 10.0); break;  // whole rows
                case 1: TDrawRect(ctx, x, y, x + 0.1, y + 0.1); break;          // one pixel
                case 2: TDrawRing(ctx, x, y, next(20) / 10.0, 0.5 + next(30) / 10.0); break;
                case 3: {
                    const TPoint hex[6] = {{x, y}, {x + 1, y + 0.6}, {x + 1, y + 1.7}, {x, y + 2.3}, {x - 1, y + 1.7}, {x - 1, y + 0.6}};
                    TDrawHexagon(ctx, hex);
                    break;
                }
                case 4: TDrawTextExt(ctx, x, y, nullptr, "Zv", -1); break;  // drawn onto what is there
                default: TDrawRect(ctx, x, y, x + next(30) / 10.0, y + next(60) / 10.0); break;
                }
            }
        });
    }
}

// Fills wait until a pixel must be read (text blends onto what is there):
// a row below a finished band must not pass for a copy of the band's last row.
TEST(Raster, RowsBelowAFinishedBandKeepTheirOwnPixels)
{
    ExpectSamePixels([](tag_DrawContext* ctx) {
        SetFill(ctx, 0x000000);
        TDrawRect(ctx, 1, 1, 3, 2);  // rows 10..19
        TSetFontSize(ctx, 6);
        TDrawTextExt(ctx, 10, 4, nullptr, "Zv", -1);
        TDrawRect(ctx, 5, 1.5, 6, 2.5);  // rows 15..24, elsewhere
    });
}

// A background over the whole surface covers the fills before it, whether
// they still wait, were drawn for text, or were drawn when a colour that no
// pixel shows any more gave its place to a new one; over a surface that holds
// nothing drawn yet it leaves the surface as it was made.
TEST(Raster, BackgroundCoversWhatWasDrawnBeforeIt)
{
    for (int before = 0; before < 3; ++before) {
        SCOPED_TRACE(before);
        ExpectSamePixels([&](tag_DrawContext* ctx) {
            SetFill(ctx, 0x000000);
            if (before == 2) {
                // Two halves: the first colour is drawn over entirely.
                TDrawRect(ctx, 0, 0, 8, 6.1);
                TDrawRect(ctx, 8, 0, 17.3, 6.1);
                SetFill(ctx, 0x808080);
            }
            TDrawRect(ctx, 1, 1, 3, 5);
            if (before == 1) {
                TSetFontSize(ctx, 6);
                TDrawTextExt(ctx, 10, 4, nullptr, "Zv", -1);
            }
            SetFill(ctx, 0xFFFFFF);
            TDrawRect(ctx, 0, 0, 17.3, 6.1);
            SetFill(ctx, 0x000000);
            TDrawRect(ctx, 5, 2, 6, 3);
        });
    }
}

// A batch of rectangles is the same drawing as the rectangles one by one, on
// every kind: the same bytes, a rectangle that is not finite left out
// (answered as TDrawRect answers it), a background over a fresh surface and
// one over a drawn surface included.
TEST(Raster, RectanglesInABatchDrawAsOneByOne)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<TRectangle> rects = {
        {0, 0, 17.3, 6.1},      // the whole surface, still blank
        {1, 1, 3, 5},           {2.96, 1, 4.04, 5}, {5, 0.5, 5.1, 6},
        {6, inf, 7, 2},         // left out
        {8, 1, 9, 5},           {0, 0, 17.3, 6.1},  // the whole surface over bars
        {10, 2, 12, 3},         {11.5, 2.5, 16, 5.9},
    };
    struct Case {
        int kind;
        const char* format;  // images
    } cases[] = {{DRAWFMT_IMAGE, "png"}, {DRAWFMT_IMAGE, "bmp"}, {DRAWFMT_POSTSCRIPT, nullptr}, {DRAWFMT_PCL, nullptr},
                 {DRAWFMT_PDF, nullptr}};
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << t.kind << " " << (t.format ? t.format : ""));
        auto render = [&](bool batched) {
            Ctx ctx(t.kind);
            std::vector<char> buf(1 << 20);
            TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf.data(), static_cast<long>(buf.size()));
            TSetResolution(ctx, 254);
            if (t.format) TSetImageFormat(ctx, t.format);
            TSetBoundingRect(ctx, TRectangle{0, 0, 17.3, 6.1});
            EXPECT_EQ(TBeginDrawing(ctx), BCE_OK);
            const uint32_t colours[] = {0xFFFFFF, 0x000000, 0x0000FF, 0x000000, 0x000000, 0x00FF00, 0x000000, 0x000000};
            const size_t runs[][2] = {{0, 1}, {1, 6}, {6, 7}, {7, 9}};
            for (size_t k = 0; k < std::size(runs); ++k) {
                SetFill(ctx, colours[k]);
                const size_t a = runs[k][0], b = runs[k][1];
                if (batched) {
                    EXPECT_EQ(TDrawRects(ctx, rects.data() + a, b - a), a < 4 && b > 4 ? BCE_INVALID_PARAMETER : BCE_OK);
                } else {
                    for (size_t i = a; i < b; ++i)
                        TDrawRect(ctx, rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
                }
            }
            EXPECT_EQ(TEndDrawing(ctx), BCE_OK);
            return std::string(buf.data(), static_cast<size_t>(TGetRequiredMemorySize(ctx)));
        };
        const std::string one = render(false), batch = render(true);
        EXPECT_FALSE(one.empty());
        EXPECT_TRUE(one == batch);
    }
}

}  // namespace
