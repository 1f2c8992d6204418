// Create plus output for Code 128: this library beside zint 2.11 doing the
// same work (encode, then write an EPS or a PNG file) in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <zint.h>

#include "zorvanta.h"

namespace {

const char* const c_data = "ZORVANTA-BENCH-0123456789";

std::string TempFile(const char* ext)
{
    return "/tmp/zv_bench_" + std::to_string(getpid()) + ext;
}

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
