// Image files of a raster: BMP written here, PNG, JPEG, TIFF and GIF through
// libpng, libjpeg(-turbo), libtiff and giflib. Every encoder writes into
// memory and stores the resolution where the format has a field for it
// (GIF has none). Nothing time- or host-dependent goes into a file, so the
// same raster always gives the same bytes.
#include <algorithm>
#include <cstdarg>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include "drawlib/DrawContext.h"

namespace drawlib {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool Is(const char* name, const char* lower)
{
    size_t i = 0;
    for (; name[i] && lower[i]; ++i)
        if (Lower(name[i]) != lower[i]) return false;
    return !name[i] && !lower[i];
}

uint32_t PixelsPerMetre(double dpi)
{
    const double v = dpi / 0.0254 + 0.5;
    return v < 1.0 ? 1u : v > 4e9 ? 4000000000u : static_cast<uint32_t>(v);
}

void Put16(std::vector<uint8_t>& o, uint32_t v)
{
    o.push_back(static_cast<uint8_t>(v));
    o.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& o, uint32_t v)
{
    Put16(o, v & 0xFFFF);
    Put16(o, v >> 16);
}

// --- BMP: 24 bits, bottom-up rows padded to 4 bytes -------------------------
BCRESULT EncodeBmp(const CRaster& r, double dpi, std::vector<uint8_t>& o)
{
    const size_t w = static_cast<size_t>(r.Width()), h = static_cast<size_t>(r.Height());
    const size_t row = (w * 3 + 3) & ~size_t(3);
    const size_t image = row * h;
    o.reserve(54 + image);
    o.push_back('B');
    o.push_back('M');
    Put32(o, static_cast<uint32_t>(54 + image));
    Put32(o, 0);
    Put32(o, 54);
    Put32(o, 40);
    Put32(o, static_cast<uint32_t>(w));
    Put32(o, static_cast<uint32_t>(h));  // positive: bottom-up
    Put16(o, 1);
    Put16(o, 24);
    Put32(o, 0);  // BI_RGB
    Put32(o, static_cast<uint32_t>(image));
    Put32(o, PixelsPerMetre(dpi));
    Put32(o, PixelsPerMetre(dpi));
    Put32(o, 0);
    Put32(o, 0);
    for (size_t y = h; y-- > 0;) {
        const uint8_t* src = r.Pixels() + y * w * 3;
        for (size_t x = 0; x < w; ++x) {
            o.push_back(src[3 * x + 2]);
            o.push_back(src[3 * x + 1]);
            o.push_back(src[3 * x]);
        }
        for (size_t p = w * 3; p < row; ++p) o.push_back(0);
    }
    return BCE_OK;
}

// --- PNG ----------------------------------------------------------------------
struct PngSink {
    std::vector<uint8_t>* out;
    bool failed;
};

void PngWrite(png_structp png, png_bytep data, png_size_t n)
{
    auto* s = static_cast<PngSink*>(png_get_io_ptr(png));
    try {
        s->out->insert(s->out->end(), data, data + n);
    } catch (...) {
        s->failed = true;
        png_error(png, "out of memory");
    }
}

void PngFlush(png_structp) {}

void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void PngWarning(png_structp, png_const_charp) {}

inline uint32_t PixelAt(const uint8_t* p) { return p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16); }

// A raster of at most two colours as rows of bits (1: the second colour,
// leftmost pixel in the highest bit), `bytes` a row; false when it has more.
// Symbol rows repeat, so a row equal to the one before takes its bits.
bool PackTwoColours(const CRaster& r, Rgb* colours, std::vector<uint8_t>& bits, size_t bytes)
{
    const size_t w = static_cast<size_t>(r.Width()), stride = w * 3;
    const uint8_t* p = r.Pixels();
    if (w == 0 || r.Height() <= 0) return false;
    const uint32_t c0 = PixelAt(p);
    uint32_t c1 = c0;
    bool two = false;
    for (size_t y = 0; y < static_cast<size_t>(r.Height()); ++y) {
        const uint8_t* row = p + y * stride;
        uint8_t* out = bits.data() + y * bytes;
        if (y > 0 && memcmp(row, row - stride, stride) == 0) {
            memcpy(out, out - bytes, bytes);
            continue;
        }
        for (size_t x = 0; x < w; ++x) {
            const uint32_t v = PixelAt(row + 3 * x);
            if (v == c0) continue;
            if (!two) {
                c1 = v;
                two = true;
            } else if (v != c1) {
                return false;
            }
            out[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    colours[0] = Rgb{static_cast<uint8_t>(c0), static_cast<uint8_t>(c0 >> 8), static_cast<uint8_t>(c0 >> 16)};
    colours[1] = Rgb{static_cast<uint8_t>(c1), static_cast<uint8_t>(c1 >> 8), static_cast<uint8_t>(c1 >> 16)};
    return true;
}

// Only plain values live in this frame: it may be left by longjmp. With
// `colours` (two) the image is a 1-bit palette image of the packed rows
// `bits`; else RGB.
BCRESULT WritePng(const CRaster& r, double dpi, std::vector<uint8_t>& o, const Rgb* colours, const uint8_t* bits)
{
    PngSink sink{&o, false};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png) return BCE_OUT_OF_MEMORY;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return BCE_OUT_OF_MEMORY;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return BCE_OUT_OF_MEMORY;
    }
    png_set_write_fn(png, &sink, PngWrite, PngFlush);
    const bool palette = colours != nullptr;
    png_set_IHDR(png, info, static_cast<png_uint_32>(r.Width()), static_cast<png_uint_32>(r.Height()),
                 palette ? 1 : 8, palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color entries[2] = {};
    for (int i = 0; palette && i < 2; ++i) entries[i] = png_color{colours[i].r, colours[i].g, colours[i].b};
    if (palette) png_set_PLTE(png, info, entries, 2);
    png_set_pHYs(png, info, PixelsPerMetre(dpi), PixelsPerMetre(dpi), PNG_RESOLUTION_METER);
    // Symbols are runs of equal pixels and rows that repeat: the "up" filter
    // turns a repeated row into zeros and run-length deflate packs them, far
    // faster than trying every filter on every row and as small.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_strategy(png, 3 /* Z_RLE */);
    // Run-length deflate keeps no hash chains: a small state, quick to set up.
    png_set_compression_mem_level(png, 4);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(r.Width()) * 3;
    if (palette) {
        const size_t bytes = static_cast<size_t>((r.Width() + 7) / 8);
        for (int32_t y = 0; y < r.Height(); ++y)
            png_write_row(png, const_cast<png_bytep>(bits + static_cast<size_t>(y) * bytes));
    } else {
        for (int32_t y = 0; y < r.Height(); ++y)
            png_write_row(png, const_cast<png_bytep>(r.Pixels() + static_cast<size_t>(y) * stride));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return BCE_OK;
}

// Most symbols have two colours: a 1-bit palette image holds them in a
// twenty-fourth of the bytes, which is what makes their PNG fast.
BCRESULT EncodePng(const CRaster& r, double dpi, std::vector<uint8_t>& o)
{
    Rgb colours[2];
    const size_t bytes = static_cast<size_t>((r.Width() + 7) / 8);
    std::vector<uint8_t> bits;
    try {
        bits.assign(bytes * static_cast<size_t>(r.Height() > 0 ? r.Height() : 0), 0);
    } catch (...) {
        return BCE_OUT_OF_MEMORY;
    }
    if (!PackTwoColours(r, colours, bits, bytes)) return WritePng(r, dpi, o, nullptr, nullptr);
    return WritePng(r, dpi, o, colours, bits.data());
}

// --- JPEG -------------------------------------------------------------------------
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }

void JpegMessage(j_common_ptr) {}

BCRESULT EncodeJpegInto(const CRaster& r, double dpi, unsigned char** mem, unsigned long* memSize)
{
    jpeg_compress_struct cinfo;
    JpegError err;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.output_message = JpegMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return BCE_OUT_OF_MEMORY;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, mem, memSize);
    cinfo.image_width = static_cast<JDIMENSION>(r.Width());
    cinfo.image_height = static_cast<JDIMENSION>(r.Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    // No chroma subsampling: coloured bars keep their edges.
    for (int i = 0; i < cinfo.num_components; ++i) {
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    cinfo.write_JFIF_header = TRUE;
    cinfo.density_unit = 1;  // dots per inch
    const double d = dpi + 0.5;
    cinfo.X_density = cinfo.Y_density = static_cast<UINT16>(d < 1.0 ? 1.0 : d > 65535.0 ? 65535.0 : d);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t stride = static_cast<size_t>(r.Width()) * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(r.Pixels() + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return BCE_OK;
}

BCRESULT EncodeJpeg(const CRaster& r, double dpi, std::vector<uint8_t>& o)
{
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    const BCRESULT res = EncodeJpegInto(r, dpi, &mem, &size);
    if (!res && mem) o.assign(mem, mem + size);
    std::free(mem);
    return res;
}

// --- TIFF: RGB, LZW, the whole image in memory ------------------------------
struct TiffMem {
    std::vector<uint8_t>* out;
    toff_t pos;
};

tsize_t TiffRead(thandle_t h, tdata_t buf, tsize_t n)
{
    auto* m = static_cast<TiffMem*>(h);
    if (m->pos >= m->out->size()) return 0;
    const size_t k = std::min<size_t>(static_cast<size_t>(n), m->out->size() - m->pos);
    std::memcpy(buf, m->out->data() + m->pos, k);
    m->pos += k;
    return static_cast<tsize_t>(k);
}

tsize_t TiffWrite(thandle_t h, tdata_t buf, tsize_t n)
{
    auto* m = static_cast<TiffMem*>(h);
    const size_t end = static_cast<size_t>(m->pos) + static_cast<size_t>(n);
    try {
        if (end > m->out->size()) m->out->resize(end);
    } catch (...) {
        return -1;
    }
    std::memcpy(m->out->data() + m->pos, buf, static_cast<size_t>(n));
    m->pos = end;
    return n;
}

toff_t TiffSeek(thandle_t h, toff_t off, int whence)
{
    auto* m = static_cast<TiffMem*>(h);
    toff_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->out->size() : 0;
    m->pos = base + off;
    return m->pos;
}

int TiffClose(thandle_t) { return 0; }

toff_t TiffSize(thandle_t h) { return static_cast<TiffMem*>(h)->out->size(); }

int TiffMap(thandle_t, tdata_t*, toff_t*) { return 0; }

void TiffUnmap(thandle_t, tdata_t, toff_t) {}

int TiffQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

BCRESULT EncodeTiff(const CRaster& r, double dpi, std::vector<uint8_t>& o)
{
    TiffMem mem{&o, 0};
    // Messages go to handlers of this file only (no process-wide handler is
    // touched, so threads can encode at once); "m": no memory mapping.
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts) return BCE_OUT_OF_MEMORY;
    TIFFOpenOptionsSetErrorHandlerExtR(opts, TiffQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, TiffQuiet, nullptr);
    TIFF* t = TIFFClientOpenExt("image.tif", "wm", &mem, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize,
                                TiffMap, TiffUnmap, opts);
    TIFFOpenOptionsFree(opts);
    if (!t) return BCE_OUT_OF_MEMORY;
    const auto w = static_cast<uint32_t>(r.Width()), h = static_cast<uint32_t>(r.Height());
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, dpi);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, dpi);
    const size_t stride = static_cast<size_t>(w) * 3;
    std::vector<uint8_t> row(stride);
    BCRESULT res = BCE_OK;
    for (uint32_t y = 0; y < h && !res; ++y) {
        std::memcpy(row.data(), r.Pixels() + y * stride, stride);  // libtiff may encode in place
        if (TIFFWriteScanline(t, row.data(), y, 0) < 0) res = BCE_OUT_OF_MEMORY;
    }
    if (!res && !TIFFWriteDirectory(t)) res = BCE_OUT_OF_MEMORY;
    TIFFClose(t);
    return res;
}

// --- GIF: the raster's own colours (up to 256), else a 3-3-2 palette --------
int GifSink(GifFileType* gif, const GifByteType* data, int n)
{
    auto* o = static_cast<std::vector<uint8_t>*>(gif->UserData);
    try {
        o->insert(o->end(), data, data + n);
    } catch (...) {
        return 0;
    }
    return n;
}

BCRESULT EncodeGif(const CRaster& r, std::vector<uint8_t>& o)
{
    const size_t w = static_cast<size_t>(r.Width()), h = static_cast<size_t>(r.Height());
    const uint8_t* px = r.Pixels();
    std::vector<GifPixelType> idx(w * h);
    std::vector<GifColorType> colours;
    std::map<uint32_t, uint8_t> seen;
    bool exact = true;
    for (size_t i = 0; i < w * h && exact; ++i) {
        const uint32_t key = (uint32_t(px[3 * i]) << 16) | (uint32_t(px[3 * i + 1]) << 8) | px[3 * i + 2];
        auto it = seen.find(key);
        if (it == seen.end()) {
            if (colours.size() == 256) {
                exact = false;
                break;
            }
            it = seen.emplace(key, static_cast<uint8_t>(colours.size())).first;
            colours.push_back(GifColorType{px[3 * i], px[3 * i + 1], px[3 * i + 2]});
        }
        idx[i] = it->second;
    }
    if (!exact) {
        colours.clear();
        for (unsigned c = 0; c < 256; ++c)
            colours.push_back(GifColorType{static_cast<GifByteType>(((c >> 5) & 7) * 255 / 7),
                                           static_cast<GifByteType>(((c >> 2) & 7) * 255 / 7),
                                           static_cast<GifByteType>((c & 3) * 255 / 3)});
        for (size_t i = 0; i < w * h; ++i)
            idx[i] = static_cast<GifPixelType>(((px[3 * i] * 7 + 127) / 255) << 5 |
                                               ((px[3 * i + 1] * 7 + 127) / 255) << 2 |
                                               ((px[3 * i + 2] * 3 + 127) / 255));
    }
    size_t n = 2;
    while (n < colours.size()) n <<= 1;
    colours.resize(n, GifColorType{0, 0, 0});

    int err = 0;
    GifFileType* gif = EGifOpen(&o, GifSink, &err);
    if (!gif) return BCE_OUT_OF_MEMORY;
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(n), colours.data());
    BCRESULT res = map ? BCE_OK : BCE_OUT_OF_MEMORY;
    if (!res && EGifPutScreenDesc(gif, static_cast<int>(w), static_cast<int>(h), 8, 0, map) == GIF_ERROR)
        res = BCE_OUT_OF_MEMORY;
    if (!res && EGifPutImageDesc(gif, 0, 0, static_cast<int>(w), static_cast<int>(h), false, nullptr) == GIF_ERROR)
        res = BCE_OUT_OF_MEMORY;
    for (size_t y = 0; y < h && !res; ++y)
        if (EGifPutLine(gif, idx.data() + y * w, static_cast<int>(w)) == GIF_ERROR) res = BCE_OUT_OF_MEMORY;
    if (EGifCloseFile(gif, &err) == GIF_ERROR && !res) res = BCE_OUT_OF_MEMORY;
    if (map) GifFreeMapObject(map);
    return res;
}

}  // namespace

int ImageFormatFromName(const char* name)
{
    if (!name) return -1;
    if (Is(name, "bmp") || Is(name, "dib")) return IMG_BMP;
    if (Is(name, "png")) return IMG_PNG;
    if (Is(name, "jpg") || Is(name, "jpeg") || Is(name, "jpe") || Is(name, "jfif")) return IMG_JPEG;
    if (Is(name, "tif") || Is(name, "tiff")) return IMG_TIFF;
    if (Is(name, "gif")) return IMG_GIF;
    return -1;
}

BCRESULT EncodeImage(int format, const CRaster& raster, double dpi, std::vector<uint8_t>& out)
{
    out.clear();
    if (!raster.IsValid()) return BCE_UNEXPECTED;
    switch (format) {
    case IMG_BMP: return EncodeBmp(raster, dpi, out);
    case IMG_PNG: return EncodePng(raster, dpi, out);
    case IMG_JPEG: return EncodeJpeg(raster, dpi, out);
    case IMG_TIFF: return EncodeTiff(raster, dpi, out);
    case IMG_GIF: return EncodeGif(raster, out);
    default: return BCE_NOT_SUPPORTED;
    }
}

}  // namespace drawlib
