// Create plus PNG output of a 100-byte Aztec Code: this library beside zint
// 2.11 doing the same work in the same run. Both build the 37 x 37 symbol
// (zint numbers that size 9) at 6 pixels a module: 222 x 222 pixels.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <zint.h>

#include "BenchSupport.h"
#include "zorvanta.h"

namespace {

const std::string c_aztecData = [] {
    std::string s;
    for (int i = 0; s.size() < 100; ++i) s += "zorvanta-" + std::to_string(i) + ";";
    return s.substr(0, 100);
}();

void BM_Aztec100Png(benchmark::State& state)
{
    const std::string file = TempFile("_aztec.png");
    const tagRECT rect{0, 0, 18796, 18796};  // 222 pixels at 300 dpi
    for (auto _ : state) {
        tag_BarCode* bc = nullptr;
        BCAlloc(&bc);
        BCSetBCType(bc, BCT_AZTEC);
        BCSet_Aztec_Size(bc, AZSIZE_F37);
        BCSetTextA(bc, c_aztecData.data(), static_cast<int>(c_aztecData.size()));
        BCRESULT hr = BCCreate(bc);
        if (hr == BCE_OK) hr = BCBitmapToFileA(bc, file.c_str(), &rect);
        if (hr != BCE_OK) state.SkipWithError("output failed");
        BCFree(bc);
    }
    std::remove(file.c_str());
}

void BM_Aztec100Png_zint(benchmark::State& state)
{
    const std::string file = TempFile("_aztec_zint.png");
    for (auto _ : state) {
        zint_symbol* symbol = ZBarcode_Create();
        symbol->symbology = BARCODE_AZTEC;
        symbol->option_2 = 9;  // 37 x 37
        symbol->scale = 3.0f;  // 6 pixels a module
        snprintf(symbol->outfile, sizeof symbol->outfile, "%s", file.c_str());
        const int err = ZBarcode_Encode_and_Print(symbol, reinterpret_cast<const unsigned char*>(c_aztecData.data()),
                                                  static_cast<int>(c_aztecData.size()), 0);
        if (err >= ZINT_ERROR) state.SkipWithError(symbol->errtxt);
        ZBarcode_Delete(symbol);
    }
    std::remove(file.c_str());
}

BENCHMARK(BM_Aztec100Png);
BENCHMARK(BM_Aztec100Png_zint);

}  // namespace
