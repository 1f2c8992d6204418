// Aztec Code create alone (the module matrix in memory, no drawing): this
// library beside zint 2.11 and zxing-cpp 1.4's writer building the same
// symbol from the same data in the same run, and the growth of the create
// time with the length of the data.
//
// - 3000 upper-case letters in words between spaces: the 151 x 151 symbol of 32 layers for all
//   three (zint's size 36; zxing-cpp's writer chooses it itself).
// - Compact: 80 upper-case letters and digits in the 27 x 27 compact symbol
//   (zint's size 4).
// - Growth: upper-case text with spaces, full stops, commas and line ends
//   (every one a character whose mode the encoder decides by looking ahead
//   for digits or Mixed characters, of which there are none), 100 to 3000
//   characters, the symbol size chosen by the data.
#include <benchmark/benchmark.h>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <cstdio>
#include <string>
#include <zint.h>

#include "BenchSupport.h"
#include "zorvanta.h"

namespace {

// Upper-case words between single spaces.
std::string Upper(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += i % 6 == 5 ? ' ' : static_cast<char>('A' + i * 7 % 26);
    return s;
}

const std::string c_upper3000 = Upper(3000);

const std::string c_compact = [] {
    std::string s;
    for (int i = 0; static_cast<int>(s.size()) < 80; ++i) s += i % 3 ? "AZTECCODE" : "0123456789";
    return s.substr(0, 80);
}();

std::string Text(int n)
{
    std::string s;
    while (static_cast<int>(s.size()) < n) s += "AZTEC TEXT, MORE WORDS. END OF LINE\r\n";
    return s.substr(0, static_cast<size_t>(n));
}

// Our create on a record set up once, as a caller making many symbols does.
void CreateOurs(benchmark::State& state, const std::string& data, int size, int expectSide)
{
    tag_BarCode* bc = nullptr;
    BCAlloc(&bc);
    BCSetBCType(bc, BCT_AZTEC);
    BCSet_Aztec_Size(bc, size);
    BCSetTextA(bc, data.data(), static_cast<int>(data.size()));
    for (auto _ : state) {
        if (BCCreate(bc) != BCE_OK) {
            state.SkipWithError("create failed");
            break;
        }
    }
    if (expectSide > 0 && BCGetCountRows(bc) != expectSide) state.SkipWithError("not the expected symbol size");
    BCFree(bc);
}

void CreateZint(benchmark::State& state, const std::string& data, int zintSize, int expectSide)
{
    for (auto _ : state) {
        zint_symbol* symbol = ZBarcode_Create();
        symbol->symbology = BARCODE_AZTEC;
        symbol->option_2 = zintSize;
        const int err = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(data.data()),
                                        static_cast<int>(data.size()));
        const bool wrong = err >= ZINT_ERROR || symbol->width != expectSide;
        if (wrong) state.SkipWithError(err >= ZINT_ERROR ? symbol->errtxt : "not the expected symbol size");
        ZBarcode_Delete(symbol);
        if (wrong) break;
    }
}

void BM_AztecUpper3000(benchmark::State& state) { CreateOurs(state, c_upper3000, AZSIZE_AUTO, 151); }
void BM_AztecUpper3000_zint(benchmark::State& state) { CreateZint(state, c_upper3000, 36, 151); }

void BM_AztecCompact(benchmark::State& state) { CreateOurs(state, c_compact, AZSIZE_C27, 27); }
void BM_AztecCompact_zint(benchmark::State& state) { CreateZint(state, c_compact, 4, 27); }

void BM_Aztec32Layers(benchmark::State& state) { CreateOurs(state, c_upper3000, AZSIZE_F151, 151); }
void BM_Aztec32Layers_zxing(benchmark::State& state)
{
    const ZXing::MultiFormatWriter writer = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Aztec).setMargin(0);
    for (auto _ : state) {
        const ZXing::BitMatrix m = writer.encode(c_upper3000, 0, 0);
        if (m.width() != 151) {
            state.SkipWithError("not the expected symbol size");
            break;
        }
        benchmark::DoNotOptimize(m);
    }
}

void BM_AztecGrowth(benchmark::State& state)
{
    const std::string data = Text(static_cast<int>(state.range(0)));
    CreateOurs(state, data, AZSIZE_AUTO, 0);
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_AztecUpper3000);
BENCHMARK(BM_AztecUpper3000_zint);
BENCHMARK(BM_AztecCompact);
BENCHMARK(BM_AztecCompact_zint);
BENCHMARK(BM_Aztec32Layers);
BENCHMARK(BM_Aztec32Layers_zxing);
BENCHMARK(BM_AztecGrowth)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Arg(1200)->Arg(1600)->Arg(2000)->Arg(2500)->Arg(3000)->Complexity();

}  // namespace

int main(int argc, char** argv)
{
    BCInitLibraryA(nullptr);
    RunWithRatios(&argc, argv);
    BCDeInitLibrary();
    return 0;
}
