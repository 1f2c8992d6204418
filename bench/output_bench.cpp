// Create plus output for Code 128, QR Code and Data Matrix: this library beside zint 2.11 doing the
// same work (encode, then write an EPS or a PNG file) in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <zint.h>

#include "BenchSupport.h"
#include "zorvanta.h"

namespace {

const char* const c_data = "ZORVANTA-BENCH-0123456789";


void Ours(benchmark::State& state, bool png)
{
    const std::string file = TempFile(png ? ".png" : ".eps");
    const tagRECT rect{0, 0, 80000, 20000};
    for (auto _ : state) {
        tag_BarCode* bc = nullptr;
        BCAlloc(&bc);
        BCSetBCType(bc, BCT_CODE128);
        BCSetTextA(bc, c_data, static_cast<int>(strlen(c_data)));
        BCRESULT hr = BCCreate(bc);
        if (hr == BCE_OK) hr = png ? BCBitmapToFileA(bc, file.c_str(), &rect) : BCPostscriptToFileA(bc, file.c_str(), &rect);
        if (hr != BCE_OK) state.SkipWithError("output failed");
        BCFree(bc);
    }
    std::remove(file.c_str());
}

void Zint(benchmark::State& state, bool png)
{
    const std::string file = TempFile(png ? "_zint.png" : "_zint.eps");
    for (auto _ : state) {
        zint_symbol* symbol = ZBarcode_Create();
        symbol->symbology = BARCODE_CODE128;
        snprintf(symbol->outfile, sizeof symbol->outfile, "%s", file.c_str());
        const int err = ZBarcode_Encode_and_Print(symbol, reinterpret_cast<const unsigned char*>(c_data),
                                                  static_cast<int>(strlen(c_data)), 0);
        if (err >= ZINT_ERROR) state.SkipWithError(symbol->errtxt);
        ZBarcode_Delete(symbol);
    }
    std::remove(file.c_str());
}

// 100 bytes of QR Code data at level M (version 7, 45 modules a side),
// drawn about 8 pixels a module by both.
const std::string c_qrData = [] {
    std::string s;
    for (int i = 0; s.size() < 100; ++i) s += "zorvanta-" + std::to_string(i) + ";";
    return s.substr(0, 100);
}();

void BM_QR100Png(benchmark::State& state)
{
    const std::string file = TempFile("_qr.png");
    const tagRECT rect{0, 0, 30480, 30480};  // 360 pixels at 300 dpi
    for (auto _ : state) {
        tag_BarCode* bc = nullptr;
        BCAlloc(&bc);
        BCSetBCType(bc, BCT_QRCODE);
        BCSetTextA(bc, c_qrData.data(), static_cast<int>(c_qrData.size()));
        BCRESULT hr = BCCreate(bc);
        if (hr == BCE_OK) hr = BCBitmapToFileA(bc, file.c_str(), &rect);
        if (hr != BCE_OK) state.SkipWithError("output failed");
        BCFree(bc);
    }
    std::remove(file.c_str());
}

void BM_QR100Png_zint(benchmark::State& state)
{
    const std::string file = TempFile("_qr_zint.png");
    for (auto _ : state) {
        zint_symbol* symbol = ZBarcode_Create();
        symbol->symbology = BARCODE_QRCODE;
        symbol->option_1 = 2;  // level M
        symbol->scale = 4.0f;  // 8 pixels a module
        snprintf(symbol->outfile, sizeof symbol->outfile, "%s", file.c_str());
        const int err = ZBarcode_Encode_and_Print(symbol, reinterpret_cast<const unsigned char*>(c_qrData.data()),
                                                  static_cast<int>(c_qrData.size()), 0);
        if (err >= ZINT_ERROR) state.SkipWithError(symbol->errtxt);
        ZBarcode_Delete(symbol);
    }
    std::remove(file.c_str());
}

BENCHMARK(BM_QR100Png);
BENCHMARK(BM_QR100Png_zint);

// 100 digits as Data Matrix 48 x 48 (size pinned in both), 8 pixels a
// module: 384 pixels a side. Digits leave neither encoder a choice, so both
// write the same pixels.
constexpr int c_dmSize = 14;
const std::string c_dmData = [] {
    std::string s;
    for (int i = 0; i < 100; ++i) s += static_cast<char>('0' + (i * 7 + 3) % 10);
    return s;
}();

void BM_DataMatrix100Png(benchmark::State& state)
{
    const std::string file = TempFile("_dm.png");
    const tagRECT rect{0, 0, 32512, 32512};  // 384 pixels at 300 dpi
    for (auto _ : state) {
        tag_BarCode* bc = nullptr;
        BCAlloc(&bc);
        BCSetBCType(bc, BCT_DATAMATRIX);
        BCSet_DM_Size(bc, c_dmSize);
        BCSetTextA(bc, c_dmData.data(), static_cast<int>(c_dmData.size()));
        BCRESULT hr = BCCreate(bc);
        if (hr == BCE_OK) hr = BCBitmapToFileA(bc, file.c_str(), &rect);
        if (hr != BCE_OK) state.SkipWithError("output failed");
        BCFree(bc);
    }
    std::remove(file.c_str());
}

void BM_DataMatrix100Png_zint(benchmark::State& state)
{
    const std::string file = TempFile("_dm_zint.png");
    for (auto _ : state) {
        zint_symbol* symbol = ZBarcode_Create();
        symbol->symbology = BARCODE_DATAMATRIX;
        symbol->option_2 = c_dmSize;
        symbol->scale = 4.0f;  // 8 pixels a module
        snprintf(symbol->outfile, sizeof symbol->outfile, "%s", file.c_str());
        const int err = ZBarcode_Encode_and_Print(symbol, reinterpret_cast<const unsigned char*>(c_dmData.data()),
                                                  static_cast<int>(c_dmData.size()), 0);
        if (err >= ZINT_ERROR) state.SkipWithError(symbol->errtxt);
        ZBarcode_Delete(symbol);
    }
    std::remove(file.c_str());
}

BENCHMARK(BM_DataMatrix100Png);
BENCHMARK(BM_DataMatrix100Png_zint);

void BM_Code128Eps(benchmark::State& state) { Ours(state, false); }
void BM_Code128Png(benchmark::State& state) { Ours(state, true); }
void BM_Code128Eps_zint(benchmark::State& state) { Zint(state, false); }
void BM_Code128Png_zint(benchmark::State& state) { Zint(state, true); }

BENCHMARK(BM_Code128Eps);
BENCHMARK(BM_Code128Eps_zint);
BENCHMARK(BM_Code128Png);
BENCHMARK(BM_Code128Png_zint);

}  // namespace

int main(int argc, char** argv)
{
    BCInitLibraryA(nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BCDeInitLibrary();
    return 0;
}
