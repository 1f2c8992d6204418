// The raster surface's shapes as spans: a ring covers exactly the pixels
// whose centres lie between its circles, however the circles fall on the
// pixel grid, partly off the surface, empty inside or thinner than a pixel.
#include "DrawTestUtil.h"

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

}  // namespace
