// Raster text with the font files and faces kept from one context to the
// next: a style drawn again, after others, on another thread or after the
// layer's stop, gives the same pixels as the first time.
#include <cstring>
#include <thread>
#include <vector>

#include "support/DrawTestUtil.h"

namespace {

struct Style {
    const char* face;
    int weight;
    bool italic;
};

const Style c_styles[] = {
    {"DejaVu Sans", 400, false},
    {"DejaVu Sans", 700, false},
    {"DejaVu Sans", 400, true},
    {"DejaVu Serif", 400, false},
};

// "ZV-42 Text" in a style on a fresh device context and drawing context.
std::vector<uint8_t> Draw(const Style& style)
{
    constexpr int c_w = 400, c_h = 120;
    HDC dc = nullptr;
    EXPECT_EQ(BCCreateDeviceContext(c_w, c_h, 254, &dc), BCE_OK);
    std::vector<uint8_t> pixels(static_cast<size_t>(c_w) * c_h * 3);
    {
        drawtest::Ctx c(DRAWFMT_DC);
        TSetWindowsDC(c, dc);
        TBeginDrawing(c);
        tagLOGFONTA lf{};
        lf.lfHeight = -600;  // 6 mm
        lf.lfWeight = style.weight;
        lf.lfItalic = style.italic ? 1 : 0;
        std::strcpy(lf.lfFaceName, style.face);
        EXPECT_EQ(TSetWindowsFont(c, &lf), BCE_OK);
        EXPECT_EQ(TDrawTextExt(c, 2, 2, nullptr, "ZV-42 Text", 10), BCE_OK);
        EXPECT_EQ(TEndDrawing(c), BCE_OK);
    }
    EXPECT_EQ(BCGetDeviceContextPixels(dc, pixels.data(), static_cast<long>(pixels.size())), BCE_OK);
    BCFreeDeviceContext(dc);
    return pixels;
}

std::vector<std::vector<uint8_t>> FirstDrawings()
{
    std::vector<std::vector<uint8_t>> first;
    for (const Style& s : c_styles) first.push_back(Draw(s));
    return first;
}

TEST(FontRaster, EachStyleDrawsTheSameInAnyOrder)
{
    const auto first = FirstDrawings();
    for (size_t i = 0; i < first.size(); ++i)
        for (size_t j = i + 1; j < first.size(); ++j) EXPECT_NE(first[i], first[j]) << i << " and " << j;
    // Backwards, each twice in a row, then once more after the layer's stop
    // has released the font configuration.
    for (size_t k = first.size(); k-- > 0;) {
        EXPECT_EQ(Draw(c_styles[k]), first[k]) << "style " << k;
        EXPECT_EQ(Draw(c_styles[k]), first[k]) << "style " << k << " again";
    }
    TDeInitDrawLib();
    for (size_t k = 0; k < first.size(); ++k) EXPECT_EQ(Draw(c_styles[k]), first[k]) << "style " << k;
}

TEST(FontRaster, ThreadsDrawTheStylesInTurn)
{
    const auto first = FirstDrawings();
    constexpr int c_threads = 6, c_rounds = 8;
    std::vector<int> wrong(c_threads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < c_threads; ++t)
        threads.emplace_back([t, &first, &wrong] {
            for (int r = 0; r < c_rounds; ++r) {
                const size_t k = static_cast<size_t>(t + r) % first.size();
                if (Draw(c_styles[k]) != first[k]) ++wrong[static_cast<size_t>(t)];
            }
        });
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < c_threads; ++t) EXPECT_EQ(wrong[static_cast<size_t>(t)], 0) << "thread " << t;
}

}  // namespace
