// Black and white TIFF files written by the layer itself (Group 4 coding and
// the directory): byte for byte the file libtiff writes for the same pixels
// and fields, on pictures that reach every coding mode, long runs, rows like
// the one above, odd widths and the largest sides a raster has.
#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ImageReaders.h"
#include "drawlib/DrawContext.h"

namespace {

using drawlib::CRaster;
using drawlib::Rgb;

// The same rows through libtiff with the fields the layer sets: one Group 4
// strip, black as 0 (minimum is black), the resolution in inches.
std::vector<uint8_t> LibtiffFile(const std::vector<std::vector<uint8_t>>& rows, uint32_t w, double dpi)
{
    struct Mem {
        std::vector<uint8_t> out;
        toff_t pos = 0;
    } m;
    TIFF* t = TIFFClientOpen(
        "ref.tif", "wm", &m,
        [](thandle_t, tdata_t, tsize_t) -> tsize_t { return 0; },
        [](thandle_t h, tdata_t buf, tsize_t n) -> tsize_t {
            auto* mm = static_cast<Mem*>(h);
            const size_t end = static_cast<size_t>(mm->pos) + static_cast<size_t>(n);
            if (end > mm->out.size()) mm->out.resize(end);
            std::memcpy(mm->out.data() + mm->pos, buf, static_cast<size_t>(n));
            mm->pos = end;
            return n;
        },
        [](thandle_t h, toff_t off, int whence) -> toff_t {
            auto* mm = static_cast<Mem*>(h);
            mm->pos = (whence == SEEK_CUR ? mm->pos : whence == SEEK_END ? mm->out.size() : 0) + off;
            return mm->pos;
        },
        [](thandle_t) { return 0; }, [](thandle_t h) -> toff_t { return static_cast<Mem*>(h)->out.size(); },
        [](thandle_t, tdata_t*, toff_t*) { return 0; }, [](thandle_t, tdata_t, toff_t) {});
    if (!t) return {};
    const auto h = static_cast<uint32_t>(rows.size());
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, h);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, dpi);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, dpi);
    std::vector<uint8_t> row;
    for (uint32_t y = 0; y < h; ++y) {
        row = rows[y];
        TIFFWriteScanline(t, row.data(), y, 0);
    }
    TIFFWriteDirectory(t);
    TIFFClose(t);
    return m.out;
}

struct Picture {
    uint32_t w, h;
    std::vector<std::vector<uint8_t>> rows;  // as written: 1 white, 0 black
};

// Random runs of black, some rows copied from the one above, some shifted
// by up to four pixels (vertical modes), some new (horizontal and pass).
Picture Random(uint32_t w, uint32_t h, unsigned seed, uint32_t maxRun)
{
    std::mt19937 rng(seed);
    Picture p{w, h, {}};
    const size_t bytes = (w + 7) / 8;
    std::vector<uint8_t> bits(w, 0);
    for (uint32_t y = 0; y < h; ++y) {
        const unsigned kind = rng() % 4;
        if (y == 0 || kind == 0) {
            bool black = rng() % 2;
            for (uint32_t x = 0; x < w;) {
                const uint32_t run = 1 + rng() % maxRun;
                for (uint32_t k = 0; k < run && x < w; ++k) bits[x++] = black;
                black = !black;
            }
        } else if (kind == 1) {
            const int shift = static_cast<int>(rng() % 9) - 4;
            std::vector<uint8_t> moved(w, 0);
            for (uint32_t x = 0; x < w; ++x) {
                const int64_t from = static_cast<int64_t>(x) - shift;
                moved[x] = from >= 0 && from < static_cast<int64_t>(w) ? bits[static_cast<size_t>(from)] : 0;
            }
            bits = moved;
        }
        std::vector<uint8_t> row(bytes, 0);
        for (uint32_t x = 0; x < w; ++x)
            if (!bits[x]) row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
        p.rows.push_back(row);
    }
    return p;
}

std::vector<uint8_t> Ours(const Picture& p, double dpi)
{
    CRaster r;
    EXPECT_EQ(r.Allocate(static_cast<int32_t>(p.w), static_cast<int32_t>(p.h), Rgb{255, 255, 255}), BCE_OK);
    for (uint32_t y = 0; y < p.h; ++y)
        for (uint32_t x = 0; x < p.w;) {
            if (p.rows[y][x >> 3] & (0x80 >> (x & 7))) {
                ++x;
                continue;
            }
            uint32_t end = x;
            while (end < p.w && !(p.rows[y][end >> 3] & (0x80 >> (end & 7)))) ++end;
            r.FillPixelRect(x, y, end, y + 1, Rgb{0, 0, 0});
            x = end;
        }
    std::vector<uint8_t> out;
    EXPECT_EQ(drawlib::EncodeImage(drawlib::IMG_TIFF, r, dpi, out), BCE_OK);
    return out;
}

TEST(FaxTiff, SameFileAsLibtiff)
{
    struct Case {
        uint32_t w, h, maxRun;
    };
    const Case cases[] = {{1, 1, 1},      {7, 3, 2},      {8, 5, 3},     {63, 40, 5},   {64, 40, 70},
                          {65, 33, 9},    {354, 118, 12}, {1000, 64, 600}, {2700, 9, 2700}, {5300, 4, 5300},
                          {65500, 3, 30000}, {129, 257, 1}};
    unsigned seed = 1;
    for (const Case& c : cases)
        for (int round = 0; round < 3; ++round, ++seed) {
            const Picture p = Random(c.w, c.h, seed, c.maxRun);
            const std::vector<uint8_t> ours = Ours(p, 300);
            const std::vector<uint8_t> theirs = LibtiffFile(p.rows, p.w, 300);
            ASSERT_FALSE(theirs.empty());
            EXPECT_EQ(ours, theirs) << c.w << " x " << c.h << ", seed " << seed;
        }
}

TEST(FaxTiff, TallImageAndWholeResolutions)
{
    // The tallest raster; a blank row is one code.
    Picture tall{5, 65500, std::vector<std::vector<uint8_t>>(65500, std::vector<uint8_t>{0xF8})};
    tall.rows[100][0] = 0x08;
    EXPECT_EQ(Ours(tall, 300), LibtiffFile(tall.rows, 5, 300));
    const Picture p = Random(100, 20, 99, 7);
    for (double dpi : {1.0, 72.0, 96.0, 600.0, 2400.0, 100000.0})
        EXPECT_EQ(Ours(p, dpi), LibtiffFile(p.rows, p.w, dpi)) << dpi;
    // A fraction of a dot goes to libtiff, which writes it as it will.
    for (double dpi : {96.5, 299.99})
        EXPECT_EQ(Ours(p, dpi), LibtiffFile(p.rows, p.w, dpi)) << dpi;
}

}  // namespace
