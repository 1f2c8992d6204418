// Create plus PNG output of a 300-byte PDF417: this library beside zint 2.11
// doing the same work in the same run: the same data, 10 data columns, 30
// rows, level 5, the same image of 478 x 180 pixels (2 pixels a module,
// rows 3 modules high), written to a file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <zint.h>

#include "BenchSupport.h"
#include "zorvanta.h"

namespace {

const std::string c_data = [] {
    std::string s;
    char item[64];
    for (int i = 0; s.size() < 300; ++i) {
        snprintf(item, sizeof item, "Item %d: Widget-%03d, qty %d; ", i, i * 7, i + 3);
        s += item;
    }
    return s.substr(0, 300);
}();


void BM_PDF417_300Png(benchmark::State& state)
{
    const std::string file = TempFile("_pdf417.png");
    // 478 x 180 pixels at the images' 300 dpi, in thousandths of a millimetre.
    const tagRECT rect{0, 0, 40471, 15240};
    for (auto _ : state) {
        tag_BarCode* bc = nullptr;
        BCAlloc(&bc);
        BCSetBCType(bc, BCT_PDF417);
        BCSet_PDF417_Columns(bc, 10);
        BCSet_PDF417_Rows(bc, 30);
        BCSet_PDF417_ECLevel(bc, 5);
        BCSetTextA(bc, c_data.data(), static_cast<int>(c_data.size()));
        BCRESULT hr = BCCreate(bc);
        if (hr == BCE_OK) hr = BCBitmapToFileA(bc, file.c_str(), &rect);
        if (hr != BCE_OK) state.SkipWithError("output failed");
        BCFree(bc);
    }
    std::remove(file.c_str());
}

void BM_PDF417_300Png_zint(benchmark::State& state)
{
    const std::string file = TempFile("_pdf417_zint.png");
    for (auto _ : state) {
        zint_symbol* symbol = ZBarcode_Create();
        symbol->symbology = BARCODE_PDF417;
        symbol->option_1 = 5;   // level
        symbol->option_2 = 10;  // data columns
        symbol->option_3 = 30;  // rows
        snprintf(symbol->outfile, sizeof symbol->outfile, "%s", file.c_str());
        const int err = ZBarcode_Encode_and_Print(symbol, reinterpret_cast<const unsigned char*>(c_data.data()),
                                                  static_cast<int>(c_data.size()), 0);
        if (err >= ZINT_ERROR) state.SkipWithError(symbol->errtxt);
        ZBarcode_Delete(symbol);
    }
    std::remove(file.c_str());
}

BENCHMARK(BM_PDF417_300Png);
BENCHMARK(BM_PDF417_300Png_zint);

}  // namespace

int main(int argc, char** argv)
{
    BCInitLibraryA(nullptr);
    RunWithRatios(&argc, argv);
    BCDeInitLibrary();
    return 0;
}
