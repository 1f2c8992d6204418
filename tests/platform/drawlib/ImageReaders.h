// Readers of the raster formats the drawing layer writes, each through its
// own library (BMP as Microsoft documents it), for tests that read images
// back: the pixels, and the resolution stored where the format has one.
#pragma once

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <tiffio.h>

#include "support/DrawTestUtil.h"

namespace drawtest {

// BITMAPFILEHEADER + BITMAPINFOHEADER, uncompressed, as Microsoft documents
// them: 24 bits, or 1, 4 or 8 bits into the colour table that follows the
// header (biClrUsed entries, 0 meaning all 2^bits). *bits: the depth.
inline bool ReadBmp(const std::string& b, Image* img, double* dpi, int* bits = nullptr)
{
    // Little-endian, whatever the host. The casts to uint8_t keep a negative char from spreading
    // its sign over the higher bytes. Neither helper checks bounds, so the size has to be tested
    // before they are called.
    auto u32 = [&](size_t o) {
        return uint32_t(uint8_t(b[o])) | uint32_t(uint8_t(b[o + 1])) << 8 | uint32_t(uint8_t(b[o + 2])) << 16 |
               uint32_t(uint8_t(b[o + 3])) << 24;
    };
    auto u16 = [&](size_t o) { return uint32_t(uint8_t(b[o])) | uint32_t(uint8_t(b[o + 1])) << 8; };
    // The size test stands first because || stops there, before a short string is read past its
    // end.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || u32(2) != b.size() || u32(14) != 40 || u32(30) != 0)
        return false;
    const uint32_t depth = u16(28);
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24) return false;
    // Depth 4 with a stored count of 0 gives 16 colours; 24 bits has no table, so its pixels may
    // start right at byte 54.
    const size_t colours = depth == 24 ? 0 : u32(46) ? u32(46) : size_t(1) << depth;
    if (colours > 256 || 54 + 4 * colours > b.size()) return false;
    const int32_t w = static_cast<int32_t>(u32(18)), h = static_cast<int32_t>(u32(22));
    // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8 words, 32
    // bytes. A negative width gives a meaningless stride here, but the next test rejects it before
    // the stride counts.
    const size_t off = u32(10), stride = ((static_cast<size_t>(w) * depth + 31) / 32) * 4;
    // A negative height, which marks a bitmap stored top row first, is rejected too, so the loop
    // below can rely on bottom-up rows.
    if (w <= 0 || h <= 0 || off < 54 + 4 * colours || off + stride * static_cast<size_t>(h) > b.size()) return false;
    img->width = w;
    img->height = h;
    img->channels = 3;
    img->px.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // The file's first row is the bottom one: for y = 0 the last stored row is read.
            const size_t row = off + stride * static_cast<size_t>(h - 1 - y);
            uint8_t* d = img->px.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
            size_t s = row + static_cast<size_t>(x) * 3;  // B, G, R
            if (depth != 24) {
                // The leftmost pixel sits in the highest bits. At depth 4, x = 3 gives bit 12:
                // byte 1, shifted by 8 - 4 - 4 = 0, so its low half.
                const size_t bit = static_cast<size_t>(x) * depth;
                const unsigned v = (uint8_t(b[row + bit / 8]) >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
                // By now img has its size and some of its pixels, so its content counts only when
                // the result is true.
                if (v >= colours) return false;
                // Table entries are 4 bytes in the order blue, green, red, reserved, so the copy
                // below serves both kinds of pixel.
                s = 54 + 4 * v;
            }
            d[0] = static_cast<uint8_t>(b[s + 2]);
            d[1] = static_cast<uint8_t>(b[s + 1]);
            d[2] = static_cast<uint8_t>(b[s]);
        }
    // The header stores pixels per metre: 11811 * 0.0254 = 299.9994, so compare with a tolerance.
    if (dpi) *dpi = u32(38) * 0.0254;
    if (bits) *bits = static_cast<int>(depth);
    return true;
}

// mgr must stay the first member: libjpeg hands back a pointer to it, and the error handler casts
// that to the whole struct to reach jump.
struct JpegErr {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

inline bool ReadJpeg(const std::string& b, Image* img, double* dpi)
{
    jpeg_decompress_struct cinfo;
    JpegErr err;
    // Zeroed so that the cleanup after a jump finds no memory manager to release if creating the
    // decompressor is what failed.
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.mgr);
    // libjpeg's own error_exit ends the process, which would take the whole test run with it; the
    // jump turns the error into a false result.
    err.mgr.error_exit = [](j_common_ptr c) { longjmp(reinterpret_cast<JpegErr*>(c->err)->jump, 1); };
    // Has to come before the first call that can fail, or the handler would jump to an unset
    // buffer.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(b.data()), static_cast<unsigned long>(b.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Unit 1 is dots per inch; with another unit the result is 0, not a converted value.
    if (dpi) *dpi = cinfo.density_unit == 1 ? cinfo.X_density : 0;
    // Takes effect only between reading the header and starting the decompression. Grey files come
    // out as RGB too, which the three bytes a pixel below depend on.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    img->width = static_cast<int>(cinfo.output_width);
    img->height = static_cast<int>(cinfo.output_height);
    img->channels = 3;
    img->px.resize(static_cast<size_t>(img->width) * static_cast<size_t>(img->height) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        // The library advances output_scanline with each row it delivers, so the target is worked
        // out anew from it.
        JSAMPROW row = img->px.data() + static_cast<size_t>(cinfo.output_scanline) * static_cast<size_t>(img->width) * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

struct TiffSrc {
    const std::string* b;
    toff_t pos;
};

// Any TIFF libtiff reads (bilevel, gray, palette, RGB; any compression it
// has), through its own conversion to RGBA. *bits: bits a pixel;
// *photometric: the photometric interpretation.
inline bool ReadTiff(const std::string& b, Image* img, double* dpi, int* bits = nullptr, int* photometric = nullptr)
{
    TiffSrc src{&b, 0};
    // The m in the mode turns memory mapping off, so libtiff gets its data through the read and
    // seek callbacks. The write callback fails and the close callback frees nothing, as the string
    // stays the caller's.
    TIFF* t = TIFFClientOpen(
        "mem", "rm", &src,
        [](thandle_t h, tdata_t buf, tsize_t n) -> tsize_t {
            auto* s = static_cast<TiffSrc*>(h);
            // A seek may leave pos beyond the end; the inner min then makes the difference 0
            // instead of letting it wrap to a huge count.
            const size_t k = std::min<size_t>(static_cast<size_t>(n), s->b->size() - std::min<size_t>(s->pos, s->b->size()));
            std::memcpy(buf, s->b->data() + s->pos, k);
            s->pos += k;
            return static_cast<tsize_t>(k);
        },
        [](thandle_t, tdata_t, tsize_t) -> tsize_t { return -1; },
        [](thandle_t h, toff_t o, int whence) -> toff_t {
            auto* s = static_cast<TiffSrc*>(h);
            s->pos = (whence == SEEK_CUR ? s->pos : whence == SEEK_END ? s->b->size() : 0) + o;
            return s->pos;
        },
        [](thandle_t) { return 0; }, [](thandle_t h) -> toff_t { return static_cast<TiffSrc*>(h)->b->size(); },
        [](thandle_t, tdata_t*, toff_t*) { return 0; }, [](thandle_t, tdata_t, toff_t) {});
    if (!t) return false;
    uint32_t w = 0, h = 0;
    uint16_t spp = 1, bps = 1, unit = 0, interpretation = 0;
    float xres = 0;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    // The defaulted getter supplies 1 for a tag that is absent, as bilevel files may leave these
    // two out.
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetField(t, TIFFTAG_XRESOLUTION, &xres);
    TIFFGetField(t, TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &interpretation);
    if (photometric) *photometric = interpretation;
    // A file whose resolution is not per inch counts as a failure, since xres is passed on as dpi
    // without conversion.
    bool ok = unit == RESUNIT_INCH && w > 0 && h > 0;
    if (dpi) *dpi = static_cast<double>(xres);
    // Three samples of 8 bits give 24.
    if (bits) *bits = spp * bps;
    std::vector<uint32_t> rgba(static_cast<size_t>(w) * h);
    // Without the explicit orientation libtiff puts the origin at the bottom left, and the image
    // would come out upside down.
    ok = ok && TIFFReadRGBAImageOriented(t, w, h, rgba.data(), ORIENTATION_TOPLEFT, 0) == 1;
    img->width = static_cast<int>(w);
    img->height = static_cast<int>(h);
    img->channels = 3;
    img->px.resize(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < rgba.size() && ok; ++i) {
        img->px[3 * i] = static_cast<uint8_t>(TIFFGetR(rgba[i]));
        img->px[3 * i + 1] = static_cast<uint8_t>(TIFFGetG(rgba[i]));
        img->px[3 * i + 2] = static_cast<uint8_t>(TIFFGetB(rgba[i]));
    }
    TIFFClose(t);
    return ok;
}

struct GifSrc {
    const std::string* b;
    size_t pos;
};

inline bool ReadGif(const std::string& b, Image* img)
{
    GifSrc src{&b, 0};
    int err = 0;
    GifFileType* g = DGifOpen(
        &src,
        [](GifFileType* f, GifByteType* out, int n) {
            auto* s = static_cast<GifSrc*>(f->UserData);
            // pos moves only here, by at most what is left, so the subtraction cannot wrap; at the
            // end k is 0.
            const size_t k = std::min<size_t>(static_cast<size_t>(n), s->b->size() - s->pos);
            std::memcpy(out, s->b->data() + s->pos, k);
            s->pos += k;
            return static_cast<int>(k);
        },
        &err);
    if (!g) return false;
    bool ok = DGifSlurp(g) == GIF_OK && g->ImageCount == 1;
    // An image's own colour map takes precedence over the global one. A GIF may have neither, so
    // map is tested again for the result.
    const ColorMapObject* map = ok ? (g->SavedImages[0].ImageDesc.ColorMap ? g->SavedImages[0].ImageDesc.ColorMap : g->SColorMap) : nullptr;
    if (ok && map) {
        img->width = g->SWidth;
        img->height = g->SHeight;
        img->channels = 3;
        img->px.resize(static_cast<size_t>(img->width) * static_cast<size_t>(img->height) * 3);
        const GifByteType* raster = g->SavedImages[0].RasterBits;
        for (size_t i = 0; i < static_cast<size_t>(img->width) * static_cast<size_t>(img->height); ++i) {
            const GifColorType& c = map->Colors[raster[i]];
            img->px[3 * i] = c.Red;
            img->px[3 * i + 1] = c.Green;
            img->px[3 * i + 2] = c.Blue;
        }
    }
    // Closing frees the raster and the colour maps, so the pixels are copied out before it.
    DGifCloseFile(g, &err);
    return ok && map;
}


// Reads any of the formats by its first bytes.
inline bool ReadImage(const std::string& bytes, Image* img)
{
    // compare clamps the count to the string's length, so empty or short input matches none of the
    // signatures and ends at false.
    if (bytes.compare(0, 4, "\x89PNG") == 0) return ReadPng(bytes, img);
    if (bytes.compare(0, 2, "BM") == 0) return ReadBmp(bytes, img, nullptr);
    if (bytes.compare(0, 2, "\xff\xd8") == 0) return ReadJpeg(bytes, img, nullptr);
    if (bytes.compare(0, 3, "GIF") == 0) return ReadGif(bytes, img);
    // II and MM are the two byte orders of TIFF, little-endian and big-endian.
    if (bytes.compare(0, 2, "II") == 0 || bytes.compare(0, 2, "MM") == 0) return ReadTiff(bytes, img, nullptr);
    return false;
}

}  // namespace drawtest
