// The output road: a created record drawn through every output kind and
// rotation, read back by an outside decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "platform/drawlib/ImageReaders.h"
#include "support/DrawTestUtil.h"
#include "support/OutputHarness.h"
#include "support/Record.h"

namespace {

using drawtest::Image;

constexpr const char* c_szData = "ZV-OUT-42";

// Swaps the base's argument order and supplies defaults, so a test names only what it varies. No
// create runs here, which leaves room to set options first.
struct Record : zvtest::Record {
    explicit Record(const char* data = c_szData, int type = BCT_CODE128) : zvtest::Record(type, data) {}
};

// 60 x 20 mm, in thousandths of a millimetre.
const tagRECT c_rect{0, 0, 60000, 20000};

// A failed decode returns a text no test encodes, so the comparison fails with a readable message.
std::string Decoded(const Image& img)
{
    const zvtest::Decoded d = zvtest::Decode(zvtest::ToGrey(img), "Code128", false, true);
    return d.valid ? d.text : "<none>";
}

TEST(Output, EpsInEveryRotationDecodes)
{
    if (!drawtest::HaveGhostscript()) GTEST_SKIP() << "ghostscript not installed";
    drawtest::TempDir dir;
    for (int quarter = 0; quarter < 4; ++quarter) {
        Record r;
        ASSERT_EQ(BCSetRotation(r.bc, quarter), BCE_OK);
        ASSERT_EQ(BCCreate(r.bc), BCE_OK);
        // At 90 and 270 degrees the rectangle stands upright, so the symbol has the same 60 mm
        // along its bars in every rotation.
        const tagRECT rect = quarter % 2 ? tagRECT{0, 0, 20000, 60000} : c_rect;
        const std::string eps = dir.File("r" + std::to_string(quarter) + ".eps");
        ASSERT_EQ(BCPostscriptToFileA(r.bc, eps.c_str(), &rect), BCE_OK);
        const std::string png = dir.File("r" + std::to_string(quarter) + ".png");
        zvtest::EpsToPng(eps, png);
        Image img;
        ASSERT_TRUE(drawtest::ReadPng(drawtest::ReadFile(png), &img)) << quarter;
        EXPECT_EQ(Decoded(img), c_szData) << "rotation " << quarter * 90;
    }
}

TEST(Output, MemorySizeProtocol)
{
    Record r;
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    char one[1];
    long size = 1;
    // A buffer of one byte is the way to ask for the size: the call fails, but leaves the number
    // of bytes needed in size.
    ASSERT_EQ(BCPostscriptToMemoryExt(r.bc, one, &size, &c_rect, 1), BCE_OUT_OF_MEMORY);
    ASSERT_GT(size, 1);
    // The 16 extra bytes hold a marker value; the first of them shows whether the call wrote past
    // its limit.
    std::vector<char> buf(static_cast<size_t>(size) + 16, '\x7f');
    long second = size;
    ASSERT_EQ(BCPostscriptToMemoryExt(r.bc, buf.data(), &second, &c_rect, 1), BCE_OK);
    EXPECT_EQ(second, size);
    EXPECT_EQ(buf[static_cast<size_t>(size)], '\x7f') << "wrote past the size it asked for";
    // The same record gives the same bytes.
    std::vector<char> again(static_cast<size_t>(size));
    long third = size;
    ASSERT_EQ(BCPostscriptToMemoryExt(r.bc, again.data(), &third, &c_rect, 1), BCE_OK);
    EXPECT_EQ(0, memcmp(buf.data(), again.data(), static_cast<size_t>(size)));
    // The last byte is left out of the search, so a terminator there would pass.
    EXPECT_EQ(memchr(buf.data(), 0, static_cast<size_t>(size - 1)), nullptr) << "PostScript holds a NUL";

    long zero = 0;
    // A size of zero is an error and not a size query, and it is left as it was.
    EXPECT_EQ(BCPostscriptToMemoryExt(r.bc, buf.data(), &zero, &c_rect, 1), BCE_INVALID_HANDLE);
    EXPECT_EQ(zero, 0);
    long some = 100;
    EXPECT_EQ(BCPostscriptToMemoryExt(r.bc, nullptr, &some, &c_rect, 1), BCE_INVALID_HANDLE);
    // This form takes the size by value, so it can refuse a small buffer but cannot report the
    // size needed.
    EXPECT_EQ(BCPostscriptToMemory(r.bc, one, 1, &c_rect), BCE_OUT_OF_MEMORY);
}

TEST(Output, PngImageDecodesAndKeepsTheTextFlags)
{
    Record r;
    ASSERT_EQ(BCSetPrintText(r.bc, 1, 1), BCE_OK);
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    EXPECT_EQ(Decoded(zvtest::RenderPng(r.bc, c_rect)), c_szData);
    // Read after the drawing: an output must not leave the record's text settings changed.
    EXPECT_EQ(BCGetPrintText(r.bc), 1);
    EXPECT_EQ(BCGetTextAbove(r.bc), 1);
}

// An image holds its pixels in the fewest bits its colours need: two
// colours on 100 million pixels are a 12.5 MB BMP of 1 bit, made and read
// back. An image whose 1-bit pixels alone pass the cap is refused as too
// large (an invalid size), before anything is drawn.
TEST(Output, HundredMegapixelImageOfOneBit)
{
    Record r("BIG IMAGE");
    ASSERT_EQ(BCSetDPI(r.bc, 2540.0, 2540.0), BCE_OK);
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    const int side = 10000;
    const tagRECT rect{0, 0, side * 10, side * 10};  // 100 mm: 10000 pixels at 2540 dpi
    long size = 1;
    char one[1];
    ASSERT_EQ(BCBitmapToMemoryA(r.bc, one, "BMP", &size, &rect), BCE_OUT_OF_MEMORY);
    // For 10000 pixels this is 313 words or 1252 bytes: 1250 of pixels and 2 of padding.
    const size_t stride = (side + 31) / 32 * 4;  // 1 bit a pixel, rows of whole 32-bit words
    // File header, info header, two palette entries of 4 bytes and the rows: 12520062 bytes.
    ASSERT_EQ(size, static_cast<long>(14 + 40 + 2 * 4 + stride * side));
    std::string bmp(static_cast<size_t>(size), '\0');
    ASSERT_EQ(BCBitmapToMemoryA(r.bc, bmp.data(), "BMP", &size, &rect), BCE_OK);
    // BMP numbers are little-endian, so the bytes are taken from the highest down. The cast to an
    // unsigned byte keeps a value above 127 from extending its sign.
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bmp[at + static_cast<size_t>(i)]);
        return v;
    };
    ASSERT_EQ(bmp.substr(0, 2), "BM");
    // Offsets 18 and 22 hold width and height; the start of the pixels, read further down, is at
    // 10.
    EXPECT_EQ(u32(18), static_cast<uint32_t>(side));
    EXPECT_EQ(u32(22), static_cast<uint32_t>(side));
    EXPECT_EQ(static_cast<uint8_t>(bmp[28]), 1);  // bits a pixel
    // The middle row, at 8 pixels to one, reads back.
    const size_t pixels = u32(10), row = pixels + stride * (side / 2);
    // The palette follows the two headers, at 14 + 40 = 54, and its first byte tells whether entry
    // 0 is black. Either order of the two colours is accepted.
    const int dark = static_cast<uint8_t>(bmp[54]) == 0 ? 0 : 1;  // the palette entry that is black
    zvtest::GreyImage g;
    g.width = side / 8;
    g.height = 40;
    // The same row is repeated 40 times, which gives the decoder an image with some height from a
    // single line of bars.
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const size_t px = static_cast<size_t>(x) * 8;
            // px is a multiple of 8, so this takes the top bit of byte x in the row.
            const int bit = (static_cast<uint8_t>(bmp[row + px / 8]) >> (7 - px % 8)) & 1;
            g.pixels.push_back(bit == dark ? 0 : 255);
        }
    const zvtest::Decoded d = zvtest::Decode(zvtest::WithMargin(g, 40), "Code128", false, true);
    EXPECT_EQ(d.valid ? d.text : "<none>", "BIG IMAGE");

    // 65500 x 30000 pixels: 245 MB at 1 bit.
    const tagRECT huge{0, 0, 655000, 300000};
    // With one byte of room an acceptable image would answer BCE_OUT_OF_MEMORY, so the other code
    // shows that the size itself was refused.
    size = 1;
    EXPECT_EQ(BCBitmapToMemoryA(r.bc, one, "BMP", &size, &huge), BCE_INVALID_PARAMETER);
}

TEST(Output, DeviceContextDecodes)
{
    Record r;
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    // HIMETRIC: 7.5 x 2.5 cm, the whole surface.
    const tagRECT rect{0, 0, 7620, 2540};
    Image img;
    // 900 x 300 pixels at 300 dpi are 3 x 1 inches, which is 7620 x 2540 hundredths of a
    // millimetre.
    ASSERT_TRUE(zvtest::DrawOnDeviceContext(r.bc, 900, 300, 300.0, rect, &img));
    EXPECT_EQ(Decoded(img), c_szData);
}

struct Bars {
    std::vector<double> x;
};

// cbData is the pointer given to BCSetCBData, so it must point to a Bars that lives until the
// drawing ends.
BCRESULT CollectBar(void* cbData, HDC, double x, double, double, double)
{
    static_cast<Bars*>(cbData)->x.push_back(x);
    return BCE_OK;
}

TEST(Output, CallbacksReceiveEveryBar)
{
    Record r;
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    Bars bars;
    BCSetCBData(r.bc, &bars);
    ASSERT_EQ(BCSetFuncDrawBar(r.bc, CollectBar), BCE_OK);
    ASSERT_EQ(BCDrawCB(r.bc, nullptr, &c_rect), BCE_OK);
    size_t expected = 0;
    // In the pattern capital letters are bars and small letters are spaces, so one call is
    // expected for each capital.
    for (const char* p = r.bc->pPattern; *p; ++p) expected += (*p >= 'A' && *p <= 'Z');
    EXPECT_EQ(bars.x.size(), expected);
    EXPECT_LT(bars.x.front(), bars.x.back());
    EXPECT_EQ(BCGetMetaDataA(r.bc), nullptr);
}

TEST(Output, NothingIsDrawnWithoutASuccessfulCreate)
{
    Record fresh;
    char buf[64];
    long size = sizeof buf;
    // No create ran: there is no pattern at all.
    EXPECT_EQ(BCPostscriptToMemoryExt(fresh.bc, buf, &size, &c_rect, 1), BCE_UNEXPECTED);

    // The data ends in a letter, which EAN-13 cannot encode. The outputs below then return the
    // create's own error instead of drawing.
    Record bad("40063813339x", BCT_EAN13);
    EXPECT_EQ(BCCreate(bad.bc), BCE_WRONG_CHARACTER);
    size = sizeof buf;
    EXPECT_EQ(BCPostscriptToMemoryExt(bad.bc, buf, &size, &c_rect, 1), BCE_WRONG_CHARACTER);
    EXPECT_EQ(BCBitmapToMemoryA(bad.bc, buf, "PNG", &size, &c_rect), BCE_WRONG_CHARACTER);
    HDC dc = nullptr;
    ASSERT_EQ(BCCreateDeviceContext(10, 10, 96.0, &dc), BCE_OK);
    EXPECT_EQ(BCDraw(bad.bc, dc, &c_rect), BCE_WRONG_CHARACTER);
    BCFreeDeviceContext(dc);
}

TEST(Output, ImageFormatFromTheFileName)
{
    drawtest::TempDir dir;
    Record r;
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    const struct {
        const char* name;
        std::string magic;
    } files[] = {
        {"out.png", "\x89PNG"}, {"out.bmp", "BM"}, {"out.gif", "GIF8"}, {"out.tif", "II*"}, {"out.jpg", "\xff\xd8"},
    };
    for (const auto& f : files) {
        const std::string path = dir.File(f.name);
        EXPECT_EQ(BCBitmapToFileA(r.bc, path.c_str(), &c_rect), BCE_OK) << f.name;
        EXPECT_EQ(drawtest::ReadFile(path).substr(0, f.magic.size()), f.magic) << f.name;
    }
    // An empty name has no extension to choose a format by.
    EXPECT_EQ(BCBitmapToFileA(r.bc, "", &c_rect), BCE_INVALID_PARAMETER);
    const tagRECT flat{0, 0, 60000, 0};
    // A rectangle without height is refused even though the name is valid.
    EXPECT_EQ(BCBitmapToFileA(r.bc, dir.File("x.png").c_str(), &flat), BCE_INVALID_PARAMETER);
}

// Every raster format the road writes, in every rotation, decodes.
TEST(Output, EveryImageFormatAndRotationDecodes)
{
    for (const char* format : {"BMP", "PNG", "JPG", "TIF", "GIF"}) {
        for (int quarter = 0; quarter < 4; ++quarter) {
            // A new record each time, so no setting or pattern carries over from the format or
            // rotation before.
            Record r;
            ASSERT_EQ(BCSetRotation(r.bc, quarter), BCE_OK);
            ASSERT_EQ(BCCreate(r.bc), BCE_OK);
            const tagRECT rect = quarter % 2 ? tagRECT{0, 0, 20000, 60000} : c_rect;
            long size = 1;
            char one[1];
            ASSERT_EQ(BCBitmapToMemoryA(r.bc, one, format, &size, &rect), BCE_OUT_OF_MEMORY) << format;
            std::string bytes(static_cast<size_t>(size), '\0');
            ASSERT_EQ(BCBitmapToMemoryA(r.bc, bytes.data(), format, &size, &rect), BCE_OK) << format;
            Image img;
            ASSERT_TRUE(drawtest::ReadImage(bytes, &img)) << format;
            EXPECT_EQ(Decoded(img), c_szData) << format << " at " << quarter * 90;
        }
    }
}

struct PaintedBars {
    zvtest::GreyImage img;
    double pxPerMM = 10.0;
};

BCRESULT PaintBar(void* cbData, HDC, double x, double y, double w, double h)
{
    auto* p = static_cast<PaintedBars*>(cbData);
    // Both edges are rounded, not the width, so errors do not add up along the symbol. A bar at
    // 0.24 mm, 0.34 mm wide, covers pixels 2 to 5: four pixels, where its width alone would round
    // to three.
    const int x0 = static_cast<int>(x * p->pxPerMM + 0.5), x1 = static_cast<int>((x + w) * p->pxPerMM + 0.5);
    const int y0 = static_cast<int>(y * p->pxPerMM + 0.5), y1 = static_cast<int>((y + h) * p->pxPerMM + 0.5);
    // Clipped to the image, so a bar that reaches past an edge cannot write outside the pixel
    // buffer.
    for (int yy = std::max(y0, 0); yy < std::min(y1, p->img.height); ++yy)
        for (int xx = std::max(x0, 0); xx < std::min(x1, p->img.width); ++xx)
            p->img.pixels[static_cast<size_t>(yy * p->img.width + xx)] = 0;
    return BCE_OK;
}

// What the callbacks receive is the symbol: painted, it decodes.
TEST(Output, CallbackBarsPaintADecodableSymbol)
{
    Record r;
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    PaintedBars p;
    p.img.width = 600;
    p.img.height = 200;
    // All white first, because the callback paints only bars and the spaces are what stays
    // untouched.
    p.img.pixels.assign(static_cast<size_t>(p.img.width) * static_cast<size_t>(p.img.height), 255);
    BCSetCBData(r.bc, &p);
    ASSERT_EQ(BCSetFuncDrawBar(r.bc, PaintBar), BCE_OK);
    // 60 x 20 mm painted at 10 pixels a millimetre, with white around it.
    const tagRECT rect{0, 0, 60000, 20000};
    ASSERT_EQ(BCDrawCB(r.bc, nullptr, &rect), BCE_OK);
    const zvtest::GreyImage framed = zvtest::WithMargin(p.img, 40);
    const zvtest::Decoded d = zvtest::Decode(framed, "Code128", false, true);
    EXPECT_EQ(d.valid ? d.text : "<none>", c_szData);
}

TEST(Output, PostScriptMacrosInBothForms)
{
    char one[1];
    long size = 1;
    ASSERT_EQ(BCGetPostscriptMacrosA(one, &size), BCE_OUT_OF_MEMORY);
    ASSERT_GT(size, 1);
    std::string narrow(static_cast<size_t>(size), '\0');
    ASSERT_EQ(BCGetPostscriptMacrosA(narrow.data(), &size), BCE_OK);
    // Filled with a letter other than NUL, so any character the call fails to write shows in the
    // comparison.
    std::wstring wide(static_cast<size_t>(size), L'x');
    long wsize = size;
    ASSERT_EQ(BCGetPostscriptMacrosW(wide.data(), &wsize), BCE_OK);
    // Both forms count in characters, so one size serves both and each narrow character must equal
    // its wide one.
    EXPECT_EQ(std::wstring(narrow.begin(), narrow.end()), wide);
    wchar_t small[4];
    long tiny = 4;
    EXPECT_EQ(BCGetPostscriptMacrosW(small, &tiny), BCE_OUT_OF_MEMORY);
    // A buffer that is too small gets the needed size back here too, even when it is larger than
    // one character.
    EXPECT_EQ(tiny, size);
}

}  // namespace
