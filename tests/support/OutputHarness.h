// Helpers for tests that take a created record through the output road and
// read the result back: images as the road writes them, turned into the
// grey images the decoder wrapper takes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "support/DrawTestUtil.h"
#include "support/SymbolHarness.h"

namespace zvtest {

// The grey value grey(p) of every pixel p, row after row.
template <class PixelToGrey>
GreyImage ToGreyBy(const drawtest::Image& img, PixelToGrey grey)
{
    GreyImage g;
    g.width = img.width;
    g.height = img.height;
    g.pixels.reserve(static_cast<size_t>(img.width) * static_cast<size_t>(img.height));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) g.pixels.push_back(grey(img.At(x, y)));
    return g;
}

// The first channel of every pixel.
inline GreyImage ToGrey(const drawtest::Image& img)
{
    return ToGreyBy(img, [](const uint8_t* p) { return p[0]; });
}

// The mean of the three colour channels of every pixel (the one channel of
// a grey image): for images of any colours.
inline GreyImage ToGreyMean(const drawtest::Image& img)
{
    return ToGreyBy(img, [&img](const uint8_t* p) {
        return img.channels == 1 ? p[0] : static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
    });
}

// What zxing-cpp reads in the bytes of a PNG file; nothing where they are
// no PNG.
inline Decoded DecodePng(const std::string& png, const std::string& formats)
{
    drawtest::Image img;
    if (!drawtest::ReadPng(png, &img)) return {};
    return Decode(ToGreyMean(img), formats);
}

// A white margin of pad pixels around the image: the quiet zone a label has
// around the symbol.
inline GreyImage WithMargin(const GreyImage& img, int pad)
{
    GreyImage g;
    g.width = img.width + 2 * pad;
    g.height = img.height + 2 * pad;
    g.pixels.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.height), 255);
    for (int y = 0; y < img.height; ++y)
        memcpy(&g.pixels[static_cast<size_t>((y + pad) * g.width + pad)],
               &img.pixels[static_cast<size_t>(y * img.width)], static_cast<size_t>(img.width));
    return g;
}

// The record as a PNG through BCBitmapToMemoryA, with the size protocol:
// a one-byte buffer first, then exactly the size it asked for.
inline drawtest::Image RenderPng(tag_BarCode* bc, const tagRECT& rect)
{
    long size = 1;
    char one[1];
    EXPECT_EQ(BCBitmapToMemoryA(bc, one, "PNG", &size, &rect), BCE_OUT_OF_MEMORY);
    std::string png(static_cast<size_t>(size), '\0');
    EXPECT_EQ(BCBitmapToMemoryA(bc, png.data(), "PNG", &size, &rect), BCE_OK);
    drawtest::Image img;
    EXPECT_TRUE(drawtest::ReadPng(png, &img));
    return img;
}

// An EPS file drawn by ghostscript into a grey PNG file at dpi, cropped to
// its bounding box.
inline void EpsToPng(const std::string& eps, const std::string& png, int dpi = 300)
{
    drawtest::RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=pnggray -r" + std::to_string(dpi) +
                         " -o '" + png + "' '" + eps + "' 2>&1");
}

// The first page of a PDF file drawn by poppler into a grey PNG file at dpi,
// which pdftoppm names base + ".png".
inline void PdfToPng(const std::string& pdf, const std::string& base, int dpi = 300)
{
    drawtest::RunCommand("pdftoppm -r " + std::to_string(dpi) + " -gray -png -singlefile '" + pdf + "' '" + base +
                         "' 2>&1");
}

// The record drawn by BCDraw into the HIMETRIC rectangle on a device
// context of width x height pixels at dpi: img holds the context's RGB
// pixels (all 0 where it could not be made). False where a step failed.
inline bool DrawOnDeviceContext(tag_BarCode* bc, int width, int height, double dpi, const tagRECT& himetric,
                                drawtest::Image* img)
{
    img->width = width;
    img->height = height;
    img->channels = 3;
    img->px.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
    HDC dc = nullptr;
    const BCRESULT made = BCCreateDeviceContext(width, height, dpi, &dc);
    EXPECT_EQ(made, BCE_OK);
    if (made != BCE_OK) return false;
    const BCRESULT drawn = BCDraw(bc, dc, &himetric);
    EXPECT_EQ(drawn, BCE_OK);
    const BCRESULT read = BCGetDeviceContextPixels(dc, img->px.data(), static_cast<long>(img->px.size()));
    EXPECT_EQ(read, BCE_OK);
    BCFreeDeviceContext(dc);
    return drawn == BCE_OK && read == BCE_OK;
}

// The box the bar callbacks of a record's drawing cover (callback units).
struct InkExtent {
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;

    // Makes the record's bars land here instead of the drawing layer.
    void Collect(tag_BarCode* bc)
    {
        BCSetCBData(bc, this);
        BCSetFuncDrawBar(bc, [](void* data, HDC, double x, double y, double w, double h) -> BCRESULT {
            auto* e = static_cast<InkExtent*>(data);
            e->minX = std::min(e->minX, x);
            e->minY = std::min(e->minY, y);
            e->maxX = std::max(e->maxX, x + w);
            e->maxY = std::max(e->maxY, y + h);
            return BCE_OK;
        });
    }
};

}  // namespace zvtest
