// Speed of the outputs, beside the best peer doing the same work in the same
// run:
// - Raster pipelines (create, draw, encode, file on /dev/shm) of PNG and TIFF
//   per symbology and rotation beside zint 2.11's ZBarcode_Encode plus
//   ZBarcode_Print to the same file system. Each pair has the same image size
//   in pixels: zint's image is made first and our rectangle set to its size.
// - The PNG deflater alone on identical pixels (the rows of our own PNG,
//   decoded by libpng): ours beside libpng with zint's settings, zlib's
//   compress2 at level 6 and libdeflate at level 6, each on the same
//   filtered rows.
// - PDF fragment and PDF document beside our own EPS of the same symbol.
// - Image size growth: a QR Code PNG from 1 to 100 megapixels, ours beside
//   zint.
// The summary gives each pair's rate ratio (peer's CPU time over ours; above 1
// we are faster) and the bytes of both.
#include <benchmark/benchmark.h>

#include <libdeflate.h>
#include <png.h>
#include <zint.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "drawlib/Deflate.h"
#include "zorvanta.h"

namespace {

// One row drives both libraries. Null pins leave a library's own choices in force, while a pin
// used on one side has its counterpart on the other, so that both make the same symbol. zintScale
// counts two pixels a module per unit: 1.5 gives 3 pixels, 4.0 gives 8.
struct Symbol {
    const char* name;
    tag_BarCType type;
    int zintType;
    std::string data;
    float zintScale;
    void (*pin)(tag_BarCode*);
    void (*pinZint)(zint_symbol*);
};

// Builds exactly n bytes by overshooting and cutting. For n = 100, nine 11-byte items give 99
// bytes, which is still short, so a tenth makes 110 and substr leaves 100, the last one a lone
// "z".
std::string Text(size_t n)
{
    std::string s;
    for (int i = 0; s.size() < n; ++i) s += "zorvanta-" + std::to_string(i) + ";";
    return s.substr(0, n);
}

// The step of 7 shares no factor with 10, so the digits run 3074185296 and repeat, with each digit
// once in every ten. The data is the same in every run.
std::string Digits(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>('0' + (i * 7 + 3) % 10);
    return s;
}

// The table is a function-local static, built on the first call and kept until the program exits.
// The benchmark closures hold pointers into it, so it must not become a temporary or change after
// registration. RegisterGrowth picks its entry by index, so the order matters too.
const std::vector<Symbol>& Symbols()
{
    static const std::vector<Symbol> symbols = {
        {"Code128", BCT_CODE128, BARCODE_CODE128, "ZORVANTA-BENCH-0123456789", 1.5f, nullptr, nullptr},
        {"EAN13", BCT_EAN13, BARCODE_EANX, "4006381333931", 1.5f, nullptr, nullptr},
        {"DataBar", BCT_RSS14, BARCODE_DBAR_OMN, "0123456789012", 1.5f, nullptr, nullptr},
        {"PDF417", BCT_PDF417, BARCODE_PDF417, Text(300), 1.5f, nullptr, nullptr},
        {"DataMatrix", BCT_DATAMATRIX, BARCODE_DATAMATRIX, Digits(100), 4.0f,
         [](tag_BarCode* bc) { BCSet_DM_Size(bc, 14); }, [](zint_symbol* s) { s->option_2 = 14; }},
        {"QR", BCT_QRCODE, BARCODE_QRCODE, Text(100), 4.0f, [](tag_BarCode* bc) { BCSet_QR_ECLevel(bc, QRECL_M); },
         [](zint_symbol* s) { s->option_1 = 2; }},
        {"Aztec", BCT_AZTEC, BARCODE_AZTEC, Text(100), 3.0f, nullptr, nullptr},
        {"MaxiCode", BCT_MAXICODE, BARCODE_MAXICODE, "ZORVANTA MAXICODE BENCH 0123456789", 4.0f, nullptr, nullptr},
    };
    return symbols;
}

// Pixels at 300 dpi to thousandths of a millimetre, rounded so that our
// image comes out exactly that many pixels.
int32_t Px(unsigned pixels) { return static_cast<int32_t>((pixels * 25400 + 150) / 300); }

// Returns an encoded symbol that the caller must release with BCFree, or null when BCCreate fails,
// in which case the handle is already freed here. The type, the pinned options, the rotation and
// the text are all set before BCCreate, which encodes with them.
tag_BarCode* Create(const Symbol& s, int rotation)
{
    tag_BarCode* bc = nullptr;
    BCAlloc(&bc);
    BCSetBCType(bc, s.type);
    if (s.pin) s.pin(bc);
    BCSetRotation(bc, rotation);
    BCSetTextA(bc, s.data.data(), static_cast<int>(s.data.size()));
    if (BCCreate(bc) != BCE_OK) {
        BCFree(bc);
        return nullptr;
    }
    return bc;
}

// True when the file was written. Codes below ZINT_ERROR are warnings and count as success. The
// rotation is in quarter turns as for our library, so 1 becomes zint's 90 degrees. zint takes the
// file format from the extension in outfile.
bool ZintOnce(const Symbol& s, int rotation, const std::string& file, float scale)
{
    zint_symbol* z = ZBarcode_Create();
    z->symbology = s.zintType;
    z->scale = scale;
    // Human-readable text is off, as it would add height to the image and so change the size that
    // our rectangle is matched to.
    z->show_hrt = 0;
    if (s.pinZint) s.pinZint(z);
    std::snprintf(z->outfile, sizeof z->outfile, "%s", file.c_str());
    int err = ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(s.data.data()), static_cast<int>(s.data.size()));
    // Printing runs only after a usable encode. After a failed one, err keeps the encoder's code
    // and the function reports failure without printing.
    if (err < ZINT_ERROR) err = ZBarcode_Print(z, rotation * 90);
    ZBarcode_Delete(z);
    return err < ZINT_ERROR;
}

// Allocating, encoding, drawing and freeing all happen in one call, as they do in ZintOnce, so a
// timed iteration carries the full cost of a symbol on both sides.
bool OursOnce(const Symbol& s, int rotation, const std::string& file, const tagRECT& rect)
{
    tag_BarCode* bc = Create(s, rotation);
    if (!bc) return false;
    const BCRESULT hr = BCBitmapToFileA(bc, file.c_str(), &rect);
    BCFree(bc);
    return hr == BCE_OK;
}

// The callable is copied into the registered lambda. It runs only later, from main's
// RunWithRatios, when the registering function has returned, so callers capture their locals by
// value.
void Register(const std::string& name, std::function<void(benchmark::State&)> fn)
{
    benchmark::RegisterBenchmark(name.c_str(), [fn](benchmark::State& s) { fn(s); });
}

// --- Raster pipelines beside zint --------------------------------------------
void RegisterPipelines()
{
    // Create alone (encode, no drawing), to tell the encoder's part of each
    // pipeline from the output's.
    for (const Symbol& s : Symbols()) {
        const Symbol* sym = &s;
        Register(std::string("Create_") + s.name, [sym](benchmark::State& st) {
            for (auto _ : st) {
                tag_BarCode* bc = Create(*sym, 0);
                if (!bc) st.SkipWithError("create failed");
                BCFree(bc);
            }
        });
    }
    // Eight symbols, two rotations and two formats give 32 combinations, each adding up to three
    // benchmarks. One that fails its trial below is reported and left out, and the rest still run.
    for (const Symbol& s : Symbols())
        for (int rotation : {0, 1})
            for (const char* ext : {"png", "tif"}) {
                // The tag names both the benchmarks and the files, for example QR_r90_png or
                // QR_tif, so no two combinations write to the same path.
                const std::string tag = std::string(s.name) + (rotation ? "_r90_" : "_") + ext;
                const std::string zfile = TempFile("_z_" + tag + "." + ext);
                const std::string ofile = TempFile("_o_" + tag + "." + ext);
                // zint's image size, read from its PNG, fixes our rectangle.
                const std::string probe = TempFile("_probe_" + tag + ".png");
                if (!ZintOnce(s, rotation, probe, s.zintScale)) {
                    std::fprintf(stderr, "%s: zint failed\n", tag.c_str());
                    continue;
                }
                const auto size = PngSize(probe);
                std::remove(probe.c_str());
                // Px rounds to the nearest thousandth of a millimetre: 328 pixels become (328 *
                // 25400 + 150) / 300 = 27771, which is 328.0 pixels again at 300 dpi.
                const tagRECT rect{0, 0, Px(size.first), Px(size.second)};
                const std::string check = TempFile("_check_" + tag + ".png");
                // Trial run before registration: a pair is timed only if our image really has
                // zint's width and height. The trial is a PNG for the TIFF pairs as well, because
                // PngSize reads PNG headers.
                const bool ok = OursOnce(s, rotation, check, rect) && PngSize(check) == size;
                std::remove(check.c_str());
                if (!ok) {
                    std::fprintf(stderr, "%s: our image is not %u x %u\n", tag.c_str(), size.first, size.second);
                    continue;
                }
                const Symbol* sym = &s;
                Register("Pipe_" + tag, [sym, rotation, ofile, rect](benchmark::State& st) {
                    for (auto _ : st)
                        if (!OursOnce(*sym, rotation, ofile, rect)) st.SkipWithError("output failed");
                    // The size is read after the timed loop and before the file is removed, so
                    // neither step counts in the time.
                    st.counters["bytes"] = FileBytes(ofile);
                    std::remove(ofile.c_str());
                });
                // The same to memory: what the file costs, beside.
                const std::string format = ext;
                Register("Mem_" + tag, [sym, rotation, rect, format](benchmark::State& st) {
                    // The 4 MiB buffer is allocated once, outside the loop, so its allocation is
                    // not timed.
                    std::vector<char> buffer(1 << 22);
                    long n = 0;
                    for (auto _ : st) {
                        tag_BarCode* bc = Create(*sym, rotation);
                        // n goes in as the capacity and comes out as the bytes written, so it must
                        // be reset each time. Otherwise the second iteration would offer only the
                        // length of the first output.
                        n = static_cast<long>(buffer.size());
                        if (!bc || BCBitmapToMemoryA(bc, buffer.data(), format.c_str(), &n, &rect) != BCE_OK)
                            st.SkipWithError("output failed");
                        BCFree(bc);
                    }
                    st.counters["bytes"] = static_cast<double>(n);
                });
                // No zint benchmark carries the Mem_ name, so the pair is listed explicitly. The
                // peer is zint's file pipeline, whose time includes writing the file. Both strings
                // must match the registered names exactly.
                ExtraRatioPairs().push_back({"Mem_" + tag, "Pipe_" + tag + "_zint", "zint (file)"});
                Register("Pipe_" + tag + "_zint", [sym, rotation, zfile](benchmark::State& st) {
                    for (auto _ : st)
                        if (!ZintOnce(*sym, rotation, zfile, sym->zintScale)) st.SkipWithError("zint failed");
                    st.counters["bytes"] = FileBytes(zfile);
                    std::remove(zfile.c_str());
                });
            }
}

// --- The deflater alone on identical pixels -----------------------------------
struct Rows {
    unsigned width = 0, height = 0;
    int depth = 0, colourType = 0;
    // Pixel bytes of one row without the filter byte. The stride in filtered is therefore rowBytes
    // + 1, and row y has its pixels at y * (rowBytes + 1) + 1.
    size_t rowBytes = 0;
    std::vector<uint8_t> filtered;  // each row with filter type 0 in front
    std::vector<png_color> palette;
};

// Unpacks a PNG held in memory into rows that each deflater can be fed. Returns false on any
// libpng error, and out may then be partly filled.
bool DecodePng(const std::vector<uint8_t>& file, Rows& out)
{
    png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    struct Src {
        const std::vector<uint8_t>* f;
        size_t at;
    } src{&file, 0};
    // libpng reports errors by jumping back here, including the png_error raised by the read
    // callback, so this must be set before the first read call.
    if (setjmp(png_jmpbuf(p))) {
        png_destroy_read_struct(&p, &info, nullptr);
        return false;
    }
    // libpng takes a plain function pointer, so the lambda captures nothing and finds its source
    // and read position through the io pointer. The length check keeps a truncated file from being
    // read past its end.
    png_set_read_fn(p, &src, [](png_structp pp, png_bytep d, png_size_t n) {
        auto* s = static_cast<Src*>(png_get_io_ptr(pp));
        if (s->at + n > s->f->size()) png_error(pp, "short");
        std::memcpy(d, s->f->data() + s->at, n);
        s->at += n;
    });
    png_read_info(p, info);
    out.width = png_get_image_width(p, info);
    out.height = png_get_image_height(p, info);
    out.depth = png_get_bit_depth(p, info);
    out.colourType = png_get_color_type(p, info);
    out.rowBytes = png_get_rowbytes(p, info);
    png_colorp pal = nullptr;
    int n = 0;
    // The palette is copied because pal points into storage that belongs to info and goes away
    // with png_destroy_read_struct.
    if (png_get_PLTE(p, info, &pal, &n)) out.palette.assign(pal, pal + n);
    // Filling with zeros also writes the filter bytes: type 0 means unfiltered, and the rows are
    // then read in one byte further on. A row of 800 pixels at 1 bit takes 100 bytes, so the
    // stride is 101 and row 2 has its filter byte at 202 and its pixels from 203.
    out.filtered.assign((out.rowBytes + 1) * out.height, 0);
    for (unsigned y = 0; y < out.height; ++y) png_read_row(p, out.filtered.data() + y * (out.rowBytes + 1) + 1, nullptr);
    png_destroy_read_struct(&p, &info, nullptr);
    return true;
}

// libpng writing these rows as zint 2.11 has it write them: default
// compression (zlib level 6), libpng's default filters.
size_t LibpngEncode(const Rows& r, std::vector<uint8_t>& out)
{
    // clear keeps the capacity, so from the second call on the vector need not grow again for the
    // same rows.
    out.clear();
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    if (setjmp(png_jmpbuf(p))) {
        png_destroy_write_struct(&p, &info);
        return 0;
    }
    png_set_write_fn(
        p, &out,
        [](png_structp pp, png_bytep d, png_size_t n) {
            auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(pp));
            o->insert(o->end(), d, d + n);
        },
        nullptr);
    png_set_IHDR(p, info, r.width, r.height, r.depth, r.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!r.palette.empty()) png_set_PLTE(p, info, r.palette.data(), static_cast<int>(r.palette.size()));
    png_write_info(p, info);
    // Each row is passed from behind its filter byte, since libpng puts in a filter byte of its
    // own.
    for (unsigned y = 0; y < r.height; ++y)
        png_write_row(p, const_cast<png_bytep>(r.filtered.data() + y * (r.rowBytes + 1) + 1));
    png_write_end(p, info);
    png_destroy_write_struct(&p, &info);
    // Valid only after png_write_end, which flushes the last compressed data. The count covers the
    // whole PNG, with its signature and chunk headers, not just the compressed stream.
    return out.size();
}

void RegisterDeflaters()
{
    for (const Symbol& s : Symbols())
        for (int rotation : {0, 1}) {
            const std::string tag = std::string(s.name) + (rotation ? "_r90" : "");
            tag_BarCode* bc = Create(s, rotation);
            if (!bc) continue;
            // About 0.1 to 0.4 megapixels, as the pipelines draw them.
            const tagRECT rect{0, 0, Px(rotation ? 300 : 800), Px(rotation ? 800 : 300)};
            // Symbols of about equal sides get 600 x 600 pixels. The others get 800 x 300, or 300
            // x 800 when turned, so that the rectangle follows the bars.
            const bool square = s.type == BCT_DATAMATRIX || s.type == BCT_QRCODE || s.type == BCT_AZTEC ||
                                s.type == BCT_MAXICODE;
            const tagRECT sq{0, 0, Px(600), Px(600)};
            long size = 1 << 24;
            auto file = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(size));
            const BCRESULT hr = BCBitmapToMemoryA(bc, file->data(), "PNG", &size, square ? &sq : &rect);
            BCFree(bc);
            // The four benchmarks of a tag share these rows through the shared_ptr each closure
            // copies. The PNG buffer is not captured and is released at the end of this pass.
            auto rows = std::make_shared<Rows>();
            if (hr != BCE_OK) continue;
            file->resize(static_cast<size_t>(size));
            if (!DecodePng(*file, *rows)) continue;
            Register("Deflate_" + tag, [rows](benchmark::State& st) {
                std::vector<uint8_t> out;
                for (auto _ : st) {
                    out.clear();
                    // The row length includes the filter byte, as zlib's and libdeflate's input
                    // does. The deflater is built anew in each iteration, takes exactly height
                    // rows and is closed by Finish, so its set-up is part of the time.
                    drawlib::CRowDeflater z(out, rows->rowBytes + 1, rows->height);
                    for (unsigned y = 0; y < rows->height; ++y) z.AddRow(rows->filtered.data() + y * (rows->rowBytes + 1));
                    z.Finish();
                    benchmark::DoNotOptimize(out.data());
                }
                st.counters["bytes"] = static_cast<double>(out.size());
            });
            Register("Deflate_" + tag + "_libpng", [rows](benchmark::State& st) {
                std::vector<uint8_t> out;
                size_t n = 0;
                for (auto _ : st) n = LibpngEncode(*rows, out);
                st.counters["bytes"] = static_cast<double>(n);
            });
            Register("Deflate_" + tag + "_zlib6", [rows](benchmark::State& st) {
                // compressBound gives the worst-case size, so compress2 has room even for rows
                // that do not shrink.
                std::vector<uint8_t> out(compressBound(static_cast<uLong>(rows->filtered.size())));
                uLongf n = 0;
                for (auto _ : st) {
                    // compress2 overwrites n with the compressed length, so the full capacity is
                    // put back before each call.
                    n = static_cast<uLongf>(out.size());
                    compress2(out.data(), &n, rows->filtered.data(), static_cast<uLong>(rows->filtered.size()), 6);
                }
                st.counters["bytes"] = static_cast<double>(n);
            });
            Register("Deflate_" + tag + "_libdeflate6", [rows](benchmark::State& st) {
                // The compressor is made once and reused, which leaves its allocation out of the
                // time. It is freed after the loop.
                libdeflate_compressor* c = libdeflate_alloc_compressor(6);
                std::vector<uint8_t> out(libdeflate_zlib_compress_bound(c, rows->filtered.size()));
                size_t n = 0;
                for (auto _ : st) n = libdeflate_zlib_compress(c, rows->filtered.data(), rows->filtered.size(), out.data(), out.size());
                libdeflate_free_compressor(c);
                st.counters["bytes"] = static_cast<double>(n);
            });
        }
}

// --- PDF beside our EPS ---------------------------------------------------------
void RegisterPdf()
{
    for (const Symbol& s : Symbols()) {
        const std::string tag = s.name;
        const Symbol* sym = &s;
        const tagRECT rect{0, 0, 50000, 30000};
        enum Kind { Eps, Fragment, Document };
        // One body serves all three kinds, so the symbol, the rectangle of 50 x 30 mm and the
        // buffer are identical and only the output call differs.
        for (Kind kind : {Eps, Fragment, Document}) {
            const char* what = kind == Eps ? "_eps" : kind == Fragment ? "_fragment" : "_document";
            Register("Pdf_" + tag + what, [sym, rect, kind](benchmark::State& st) {
                std::vector<char> buffer(1 << 22);
                long n = 0;
                for (auto _ : st) {
                    tag_BarCode* bc = Create(*sym, 0);
                    if (!bc) {
                        st.SkipWithError("create failed");
                        // SkipWithError does not leave a range-for loop by itself. Without the
                        // break the output calls below would run with a null bc.
                        break;
                    }
                    n = static_cast<long>(buffer.size());
                    const BCRESULT hr = kind == Eps        ? BCPostscriptToMemoryExt(bc, buffer.data(), &n, &rect, 1)
                                        : kind == Fragment ? BCPDFFragmentToMemory(bc, buffer.data(), &n, &rect)
                                                           : BCPDFToMemory(bc, buffer.data(), &n, &rect);
                    // Freed before the result is looked at, so the failing path releases the
                    // symbol too.
                    BCFree(bc);
                    if (hr != BCE_OK) {
                        st.SkipWithError("output failed");
                        break;
                    }
                }
                st.counters["bytes"] = static_cast<double>(n);
            });
        }
        // The EPS benchmark is the peer for both PDF forms, so these ratios compare our own
        // outputs with each other and not with zint.
        ExtraRatioPairs().push_back({"Pdf_" + tag + "_fragment", "Pdf_" + tag + "_eps", "our EPS"});
        ExtraRatioPairs().push_back({"Pdf_" + tag + "_document", "Pdf_" + tag + "_eps", "our EPS"});
    }
}

// --- Image size growth ----------------------------------------------------------
void RegisterGrowth()
{
    // Index 5 is the QR entry of Symbols(). Inserting or moving entries before it would silently
    // run the series on another symbology.
    const Symbol& qr = Symbols()[5];
    // 41 modules with zint's quiet zone of none: scale s gives 82 s pixels a side.
    for (double mp : {1.0, 4.0, 16.0, 50.0, 100.0}) {
        // Solves side = 82 * scale for the wanted area: 1 megapixel is 1000 pixels a side and a
        // scale of about 12.2, 100 megapixels are 10000 a side and about 122. The size actually
        // used is read from the probe image, so the MP in the name is nominal.
        const float scale = static_cast<float>(std::sqrt(mp * 1e6) / 82.0);
        const std::string tag = "Growth_QR_" + std::to_string(static_cast<int>(mp)) + "MP";
        const std::string probe = TempFile("_probe_" + tag + ".png");
        if (!ZintOnce(qr, 0, probe, scale)) continue;
        const auto size = PngSize(probe);
        std::remove(probe.c_str());
        // Px multiplies in unsigned 32-bit arithmetic. At 10000 pixels the product is 254,000,000,
        // well within range; it would wrap from about 169,000 pixels a side.
        const tagRECT rect{0, 0, Px(size.first), Px(size.second)};
        const std::string ofile = TempFile("_o_" + tag + ".png"), zfile = TempFile("_z_" + tag + ".png");
        const Symbol* sym = &qr;
        Register(tag, [sym, ofile, rect](benchmark::State& st) {
            for (auto _ : st)
                if (!OursOnce(*sym, 0, ofile, rect)) st.SkipWithError("output failed");
            st.counters["bytes"] = FileBytes(ofile);
            std::remove(ofile.c_str());
        });
        Register(tag + "_zint", [sym, zfile, scale](benchmark::State& st) {
            for (auto _ : st)
                if (!ZintOnce(*sym, 0, zfile, scale)) st.SkipWithError("zint failed");
            st.counters["bytes"] = FileBytes(zfile);
            std::remove(zfile.c_str());
        });
        std::printf("%s: %u x %u pixels\n", tag.c_str(), size.first, size.second);
    }
}

}  // namespace

// The library is initialised first because registration already encodes and draws trial images.
// All benchmarks and ratio pairs must be registered before RunWithRatios, and the library is
// closed only after the last one has run.
int main(int argc, char** argv)
{
    BCInitLibraryA(ZV_BENCH_TEMPLATE_DIR);  // where the PDF template is
    RegisterPipelines();
    RegisterDeflaters();
    RegisterPdf();
    RegisterGrowth();
    RunWithRatios(&argc, argv);
    BCDeInitLibrary();
    return 0;
}
