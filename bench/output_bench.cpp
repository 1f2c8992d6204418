// This library beside zint 2.11 doing the same work in the same run: the same
// data, the same options pinned, and images of the same size in pixels (zint's
// scale and height chosen to match our rectangle at 300 dpi; checked before
// the run by reading both PNGs' sizes). Each work is timed as create alone
// (allocate, set, encode, free) and as create plus a PNG or EPS file written
// to the same file system, /dev/shm where there is one (zint 2.11 writes
// files only). The summary gives our rate as a multiple of zint's per pair
// and the bytes each wrote.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <zint.h>

#include "BenchSupport.h"
#include "zorvanta.h"

namespace {

enum class Output { Create, Png, Eps };

struct Work {
    const char* name;
    tag_BarCType type;
    int symbology;  // zint's
    std::string data;
    tagRECT rect;       // ours, in thousandths of a millimetre
    float scale;        // zint: half the pixels a module
    float height;       // zint: bar height in modules, 0 for its default
    bool text;          // human-readable text in the EPS (images have none)
    void (*pinOurs)(tag_BarCode*);
    void (*pinZint)(zint_symbol*);
    std::vector<Output> outputs;
};

// 100 bytes that QR Code at level M holds in version 6 (41 modules a side).
std::string Data100()
{
    std::string s;
    for (int i = 0; s.size() < 100; ++i) s += "zorvanta-" + std::to_string(i) + ";";
    return s.substr(0, 100);
}

// 100 digits: Data Matrix has then no choice of encodation.
std::string Digits100()
{
    std::string s;
    for (int i = 0; i < 100; ++i) s += static_cast<char>('0' + (i * 7 + 3) % 10);
    return s;
}

// Pixels at 300 dpi to thousandths of a millimetre, rounded so that our
// image comes out exactly that many pixels wide.
constexpr int32_t Px(int pixels) { return (pixels * 25400 + 150) / 300; }

const std::vector<Work>& Works()
{
    static const std::vector<Work> works = {
        // 266 modules at 3 pixels, 80 modules high: 798 x 240 pixels.
        {"Code128", BCT_CODE128, BARCODE_CODE128, "ZORVANTA-BENCH-0123456789", {0, 0, Px(798), Px(240)}, 1.5f,
         80.0f, true, nullptr, nullptr, {Output::Create, Output::Png, Output::Eps}},
        // 113 modules with the quiet zones at 3 pixels: 339 x 180 pixels
        // (zint's 55 modules high include its longer guard bars).
        {"EAN13", BCT_EAN13, BARCODE_EANX, "4006381333931", {0, 0, Px(339), Px(180)}, 1.5f, 55.0f, true, nullptr,
         nullptr, {Output::Create, Output::Png, Output::Eps}},
        // 41 modules at 8 pixels: 328 x 328 pixels; level M in both.
        {"QR100", BCT_QRCODE, BARCODE_QRCODE, Data100(), {0, 0, Px(328), Px(328)}, 4.0f, 0.0f, false,
         [](tag_BarCode* bc) { BCSet_QR_ECLevel(bc, QRECL_M); }, [](zint_symbol* s) { s->option_1 = 2; },
         {Output::Create, Output::Png, Output::Eps}},
        // 48 x 48 modules (size pinned in both) at 8 pixels: 384 x 384.
        {"DataMatrix100", BCT_DATAMATRIX, BARCODE_DATAMATRIX, Digits100(), {0, 0, Px(384), Px(384)}, 4.0f, 0.0f,
         false, [](tag_BarCode* bc) { BCSet_DM_Size(bc, 14); }, [](zint_symbol* s) { s->option_2 = 14; },
         {Output::Png}},
    };
    return works;
}

const char* Suffix(Output output)
{
    return output == Output::Png ? ".png" : output == Output::Eps ? ".eps" : "";
}

BCRESULT OursOnce(const Work& w, Output output, const std::string& file)
{
    tag_BarCode* bc = nullptr;
    BCAlloc(&bc);
    BCSetBCType(bc, w.type);
    if (w.pinOurs) w.pinOurs(bc);
    BCSetTextA(bc, w.data.data(), static_cast<int>(w.data.size()));
    BCRESULT hr = BCCreate(bc);
    if (hr == BCE_OK && output == Output::Png) hr = BCBitmapToFileA(bc, file.c_str(), &w.rect);
    if (hr == BCE_OK && output == Output::Eps) hr = BCPostscriptToFileA(bc, file.c_str(), &w.rect);
    BCFree(bc);
    return hr;
}

// The error text, empty on success.
std::string ZintOnce(const Work& w, Output output, const std::string& file)
{
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = w.symbology;
    symbol->scale = w.scale;
    if (w.height > 0.0f) symbol->height = w.height;
    symbol->show_hrt = output == Output::Eps && w.text ? 1 : 0;
    if (w.pinZint) w.pinZint(symbol);
    snprintf(symbol->outfile, sizeof symbol->outfile, "%s", file.c_str());
    const auto* data = reinterpret_cast<const unsigned char*>(w.data.data());
    const int length = static_cast<int>(w.data.size());
    const int err = output == Output::Create ? ZBarcode_Encode(symbol, data, length)
                                             : ZBarcode_Encode_and_Print(symbol, data, length, 0);
    std::string error = err >= ZINT_ERROR ? std::string(symbol->errtxt) + " " : std::string();
    ZBarcode_Delete(symbol);
    return error;
}

void Ours(benchmark::State& state, const Work& w, Output output)
{
    const std::string file = TempFile(std::string("_") + w.name + Suffix(output));
    for (auto _ : state)
        if (OursOnce(w, output, file) != BCE_OK) state.SkipWithError("create or output failed");
    if (output != Output::Create) state.counters["bytes"] = FileBytes(file);
    std::remove(file.c_str());
}

void Zint(benchmark::State& state, const Work& w, Output output)
{
    const std::string file = TempFile(std::string("_") + w.name + "_zint" + Suffix(output));
    for (auto _ : state)
        if (!ZintOnce(w, output, file).empty()) state.SkipWithError("zint failed");
    if (output != Output::Create) state.counters["bytes"] = FileBytes(file);
    std::remove(file.c_str());
}

const bool c_registered = [] {
    for (const Work& w : Works())
        for (Output output : w.outputs) {
            const std::string name = std::string("BM_") + w.name +
                                     (output == Output::Png ? "Png" : output == Output::Eps ? "Eps" : "Create");
            benchmark::RegisterBenchmark(name.c_str(), [&w, output](benchmark::State& s) { Ours(s, w, output); });
            benchmark::RegisterBenchmark((name + "_zint").c_str(),
                                         [&w, output](benchmark::State& s) { Zint(s, w, output); });
        }
    return true;
}();

// Equal work needs equal images: both PNGs of every work are written once and
// their sizes compared before anything is timed.
bool SameImageSizes()
{
    bool same = true;
    for (const Work& w : Works()) {
        const std::string ours = TempFile(std::string("_check_") + w.name + ".png");
        const std::string zint = TempFile(std::string("_check_") + w.name + "_zint.png");
        const BCRESULT hr = OursOnce(w, Output::Png, ours);
        const std::string error = ZintOnce(w, Output::Png, zint);
        const auto a = PngSize(ours);
        const auto b = PngSize(zint);
        if (hr != BCE_OK || !error.empty() || a != b || a.first == 0) {
            std::fprintf(stderr, "%s: our image %u x %u (0x%08x), zint's %u x %u %s\n", w.name, a.first, a.second,
                         static_cast<unsigned>(hr), b.first, b.second, error.c_str());
            same = false;
        } else {
            std::printf("%s: images of %u x %u pixels from both\n", w.name, a.first, a.second);
        }
        std::remove(ours.c_str());
        std::remove(zint.c_str());
    }
    return same;
}

}  // namespace

int main(int argc, char** argv)
{
    BCInitLibraryA(nullptr);
    if (!c_registered || !SameImageSizes()) {
        BCDeInitLibrary();
        return 1;
    }
    RunWithRatios(&argc, argv);
    BCDeInitLibrary();
    return 0;
}
