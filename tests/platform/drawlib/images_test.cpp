// Raster images of the drawing layer, each format read back with its own
// library: pixel size, exact bar widths, stored resolution, colours.
#include <csetjmp>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include <gif_lib.h>
#include <jpeglib.h>
#include <tiffio.h>

#include "DrawTestUtil.h"

namespace {

using namespace drawtest;

// BITMAPFILEHEADER + BITMAPINFOHEADER, 24 bits, as Microsoft documents them.
bool ReadBmp(const std::string& b, Image* img, double* dpi)
{
    auto u32 = [&](size_t o) {
        return uint32_t(uint8_t(b[o])) | uint32_t(uint8_t(b[o + 1])) << 8 | uint32_t(uint8_t(b[o + 2])) << 16 |
               uint32_t(uint8_t(b[o + 3])) << 24;
    };
    auto u16 = [&](size_t o) { return uint32_t(uint8_t(b[o])) | uint32_t(uint8_t(b[o + 1])) << 8; };
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || u32(2) != b.size() || u32(14) != 40 || u16(28) != 24 ||
        u32(30) != 0)
        return false;
    const int32_t w = static_cast<int32_t>(u32(18)), h = static_cast<int32_t>(u32(22));
    const size_t off = u32(10), stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t(3);
    if (w <= 0 || h <= 0 || off + stride * static_cast<size_t>(h) > b.size()) return false;
    img->width = w;
    img->height = h;
    img->channels = 3;
    img->px.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const size_t s = off + stride * static_cast<size_t>(h - 1 - y) + static_cast<size_t>(x) * 3;
            uint8_t* d = img->px.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
            d[0] = static_cast<uint8_t>(b[s + 2]);
            d[1] = static_cast<uint8_t>(b[s + 1]);
            d[2] = static_cast<uint8_t>(b[s]);
        }
    *dpi = u32(38) * 0.0254;
    return true;
}

struct JpegErr {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

bool ReadJpeg(const std::string& b, Image* img, double* dpi)
{
    jpeg_decompress_struct cinfo;
    JpegErr err;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = [](j_common_ptr c) { longjmp(reinterpret_cast<JpegErr*>(c->err)->jump, 1); };
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(b.data()), static_cast<unsigned long>(b.size()));
    jpeg_read_header(&cinfo, TRUE);
    *dpi = cinfo.density_unit == 1 ? cinfo.X_density : 0;
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    img->width = static_cast<int>(cinfo.output_width);
    img->height = static_cast<int>(cinfo.output_height);
    img->channels = 3;
    img->px.resize(static_cast<size_t>(img->width) * static_cast<size_t>(img->height) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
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

bool ReadTiff(const std::string& b, Image* img, double* dpi)
{
    TiffSrc src{&b, 0};
    TIFF* t = TIFFClientOpen(
        "mem", "rm", &src,
        [](thandle_t h, tdata_t buf, tsize_t n) -> tsize_t {
            auto* s = static_cast<TiffSrc*>(h);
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
    uint16_t spp = 0, bps = 0, unit = 0;
    float xres = 0;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetField(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetField(t, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetField(t, TIFFTAG_XRESOLUTION, &xres);
    TIFFGetField(t, TIFFTAG_RESOLUTIONUNIT, &unit);
    bool ok = spp == 3 && bps == 8 && unit == RESUNIT_INCH;
    *dpi = xres;
    img->width = static_cast<int>(w);
    img->height = static_cast<int>(h);
    img->channels = 3;
    img->px.resize(static_cast<size_t>(w) * h * 3);
    for (uint32_t y = 0; y < h && ok; ++y)
        ok = TIFFReadScanline(t, img->px.data() + static_cast<size_t>(y) * w * 3, y, 0) == 1;
    TIFFClose(t);
    return ok;
}

struct GifSrc {
    const std::string* b;
    size_t pos;
};

bool ReadGif(const std::string& b, Image* img)
{
    GifSrc src{&b, 0};
    int err = 0;
    GifFileType* g = DGifOpen(
        &src,
        [](GifFileType* f, GifByteType* out, int n) {
            auto* s = static_cast<GifSrc*>(f->UserData);
            const size_t k = std::min<size_t>(static_cast<size_t>(n), s->b->size() - s->pos);
            std::memcpy(out, s->b->data() + s->pos, k);
            s->pos += k;
            return static_cast<int>(k);
        },
        &err);
    if (!g) return false;
    bool ok = DGifSlurp(g) == GIF_OK && g->ImageCount == 1;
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
    DGifCloseFile(g, &err);
    return ok && map;
}

const uint8_t c_bar[3] = {0x20, 0x30, 0x90};

// 30 x 10 mm at 300 dpi: 354 x 118 pixels. Bars of 2 pixels per module in a
// dark blue from pixel 10, 1 mm to 9 mm from the top.
std::string DrawImage(const char* format, BCRESULT* result = nullptr, const std::string& file = "")
{
    Ctx ctx(DRAWFMT_IMAGE);
    std::vector<char> buf(1 << 20);
    if (file.empty())
        EXPECT_EQ(TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf.data(), static_cast<long>(buf.size())), BCE_OK);
    else
        EXPECT_EQ(TSetOutputBuffer(ctx, OUTTARGET_FILE, const_cast<char*>(file.c_str()), 0), BCE_OK);
    EXPECT_EQ(TSetResolution(ctx, 300), BCE_OK);
    if (format) TSetImageFormat(ctx, format);
    EXPECT_EQ(TSetBoundingRect(ctx, TRectangle{0, 0, 30, 10}), BCE_OK);
    TBeginDrawing(ctx);
    TColor c;
    TSetColorDword(&c, uint32_t(c_bar[0]) | uint32_t(c_bar[1]) << 8 | uint32_t(c_bar[2]) << 16);
    TSetColor(ctx, 0, c);
    TApplyColors(ctx);
    const double px = 25.4 / 300;
    const BCRESULT drawn = DrawModules(ctx, Code128Modules(), 10 * px, 2 * px, 1, 9);
    const BCRESULT r = TEndDrawing(ctx);
    EXPECT_EQ(drawn, r);
    if (result) {
        *result = r;
    } else {
        EXPECT_EQ(r, BCE_OK);
    }
    return std::string(buf.data(), static_cast<size_t>(TGetRequiredMemorySize(ctx)));
}

TEST(Images, EachFormatReadsBackWithItsOwnLibrary)
{
    struct Case {
        const char* format;
        std::function<bool(const std::string&, Image*, double*)> read;
        bool storesDpi;
        int colourTolerance;
    } cases[] = {
        {"BMP", ReadBmp, true, 0},
        {"png", [](const std::string& b, Image* i, double* d) { return ReadPng(b, i, d); }, true, 0},
        {"jpg", ReadJpeg, true, 12},
        {"TIFF", ReadTiff, true, 0},
        {"gif", [](const std::string& b, Image* i, double* d) { *d = 0; return ReadGif(b, i); }, false, 0},
    };
    std::vector<int> expected;
    for (int r : ModuleRuns(Code128Modules())) expected.push_back(2 * r);
    for (const Case& t : cases) {
        SCOPED_TRACE(t.format);
        const std::string bytes = DrawImage(t.format);
        Image img;
        double dpi = 0;
        ASSERT_TRUE(t.read(bytes, &img, &dpi));
        EXPECT_EQ(img.width, 354);
        EXPECT_EQ(img.height, 118);
        if (t.storesDpi) {
            EXPECT_NEAR(dpi, 300, 0.01);
        }
        const std::vector<uint8_t> row = img.Row(59);
        EXPECT_EQ(DarkRuns(row, 3), expected);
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

TEST(Images, SameDrawingSameBytes)
{
    for (const char* f : {"bmp", "png", "jpeg", "tif", "gif"}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(DrawImage(f), DrawImage(f));
    }
}

TEST(Images, FormatFromNameAndFileTarget)
{
    // No format: BMP. An unknown one fails rather than write another format.
    EXPECT_EQ(DrawImage(nullptr).substr(0, 2), "BM");
    BCRESULT r = BCE_OK;
    const std::string none = DrawImage("xyz", &r);
    EXPECT_EQ(r, BCE_NOT_SUPPORTED);
    EXPECT_TRUE(none.empty());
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
        {100000, {0, 0, 1000, 1000}, BCE_OUT_OF_MEMORY},  // 3.9 million pixels a side
        {3000, {0, 0, 600, 0.1}, BCE_OUT_OF_MEMORY},       // 70866 x 12: one side too long
        {2540, {0, 0, 81, 83}, BCE_OUT_OF_MEMORY},         // 8100 x 8300: too many pixels
        {300, {5, 5, 5, 10}, BCE_INVALID_PARAMETER},       // no width
        {300, {0, 0, 1e300, 1e300}, BCE_OUT_OF_MEMORY},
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
    // Just inside the caps: 65500 x 1024 pixels at 2540 dpi.
    Ctx ctx(DRAWFMT_IMAGE);
    char buf[16];
    TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf, sizeof buf);
    TSetResolution(ctx, 2540);
    EXPECT_EQ(TSetBoundingRect(ctx, TRectangle{0, 0, 655, 10.24}), BCE_OK);
}

TEST(Images, MemoryProtocolOnImages)
{
    const std::string png = DrawImage("png");
    Ctx ctx(DRAWFMT_IMAGE);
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
    DrawModules(ctx, Code128Modules(), 10 * 25.4 / 300, 2 * 25.4 / 300, 1, 9);
    EXPECT_EQ(TEndDrawing(ctx), BCE_OUT_OF_MEMORY);
    EXPECT_EQ(TGetRequiredMemorySize(ctx), static_cast<long>(png.size()));
    for (char ch : small) ASSERT_EQ(ch, 'x');
}

}  // namespace
