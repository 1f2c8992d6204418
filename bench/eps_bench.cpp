// Create plus EPS of QR Code 40 x 40 mm and of Code 128: this library to memory and to a file, beside
// zint 2.11 writing the same symbol (version, level and mask pinned) to a file on the same file system.
// zint writes vector output to files only, so both pairs, X_Memory and X_File, set ours beside zint's
// file; the file pair is the equal work. Each run reports the bytes written.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <zint.h>

#include "BenchSupport.h"
#include "zorvanta.h"

namespace {

// 100 bytes at level M, version 7 (45 modules), mask 4 in both.
const std::string c_qrData = [] {
    std::string s;
    for (int i = 0; s.size() < 100; ++i) s += "zorvanta-" + std::to_string(i) + ";";
    return s.substr(0, 100);
}();
constexpr int c_qrModules = 45;
constexpr double c_qrSideMM = 40.0;
const char* const c_code128Data = "ZORVANTA-BENCH-0123456789";

tag_BarCode* Create(bool qr)
{
    tag_BarCode* bc = nullptr;
    BCAlloc(&bc);
    if (qr) {
        BCSetBCType(bc, BCT_QRCODE);
        BCSet_QR_Version(bc, QRVER_7);
        BCSet_QR_ECLevel(bc, QRECL_M);
        BCSet_QR_Mask(bc, QRMASK_4);
        BCSetTextA(bc, c_qrData.data(), static_cast<int>(c_qrData.size()));
    } else {
        BCSetBCType(bc, BCT_CODE128);
        BCSetTextA(bc, c_code128Data, static_cast<int>(strlen(c_code128Data)));
    }
    return bc;
}

const tagRECT& RectOf(bool qr)
{
    static const tagRECT qrRect{0, 0, 40000, 40000};
    static const tagRECT linear{0, 0, 80000, 20000};
    return qr ? qrRect : linear;
}


void OursToMemory(benchmark::State& state, bool qr)
{
    std::vector<char> buffer(1 << 20);
    long size = 0;
    for (auto _ : state) {
        tag_BarCode* bc = Create(qr);
        BCRESULT hr = BCCreate(bc);
        size = static_cast<long>(buffer.size());
        if (hr == BCE_OK) hr = BCPostscriptToMemoryExt(bc, buffer.data(), &size, &RectOf(qr), 1);
        if (hr != BCE_OK) state.SkipWithError("output failed");
        benchmark::DoNotOptimize(buffer.data());
        BCFree(bc);
    }
    state.counters["bytes"] = static_cast<double>(size);
}

void OursToFile(benchmark::State& state, bool qr)
{
    const std::string file = TempFile(qr ? "_qr.eps" : "_c128.eps");
    for (auto _ : state) {
        tag_BarCode* bc = Create(qr);
        BCRESULT hr = BCCreate(bc);
        if (hr == BCE_OK) hr = BCPostscriptToFileA(bc, file.c_str(), &RectOf(qr));
        if (hr != BCE_OK) state.SkipWithError("output failed");
        BCFree(bc);
    }
    state.counters["bytes"] = FileBytes(file);
    std::remove(file.c_str());
}

void ZintToFile(benchmark::State& state, bool qr)
{
    const std::string file = TempFile(qr ? "_qr_zint.eps" : "_c128_zint.eps");
    for (auto _ : state) {
        zint_symbol* symbol = ZBarcode_Create();
        if (qr) {
            symbol->symbology = BARCODE_QRCODE;
            symbol->option_1 = 2;             // level M
            symbol->option_2 = 7;             // version 7
            symbol->option_3 = (4 + 1) << 8;  // mask 4
            // zint draws a module 2 points wide at scale 1.
            symbol->scale = static_cast<float>(c_qrSideMM / 25.4 * 72.0 / c_qrModules / 2.0);
        } else {
            symbol->symbology = BARCODE_CODE128;
        }
        snprintf(symbol->outfile, sizeof symbol->outfile, "%s", file.c_str());
        const std::string data = qr ? c_qrData : std::string(c_code128Data);
        const int err = ZBarcode_Encode_and_Print(symbol, reinterpret_cast<const unsigned char*>(data.data()),
                                                  static_cast<int>(data.size()), 0);
        if (err >= ZINT_ERROR) state.SkipWithError(symbol->errtxt);
        ZBarcode_Delete(symbol);
    }
    state.counters["bytes"] = FileBytes(file);
    std::remove(file.c_str());
}

// The create alone, to tell what of the time the output takes.
void BM_QrCreate(benchmark::State& state)
{
    for (auto _ : state) {
        tag_BarCode* bc = Create(true);
        if (BCCreate(bc) != BCE_OK) state.SkipWithError("create failed");
        BCFree(bc);
    }
}

void BM_QrEpsMemory(benchmark::State& state) { OursToMemory(state, true); }
void BM_QrEpsMemory_zint(benchmark::State& state) { ZintToFile(state, true); }
void BM_QrEpsFile(benchmark::State& state) { OursToFile(state, true); }
void BM_QrEpsFile_zint(benchmark::State& state) { ZintToFile(state, true); }
void BM_Code128EpsMemory(benchmark::State& state) { OursToMemory(state, false); }
void BM_Code128EpsMemory_zint(benchmark::State& state) { ZintToFile(state, false); }
void BM_Code128EpsFile(benchmark::State& state) { OursToFile(state, false); }
void BM_Code128EpsFile_zint(benchmark::State& state) { ZintToFile(state, false); }

BENCHMARK(BM_QrCreate);
BENCHMARK(BM_QrEpsMemory);
BENCHMARK(BM_QrEpsMemory_zint);
BENCHMARK(BM_QrEpsFile);
BENCHMARK(BM_QrEpsFile_zint);
BENCHMARK(BM_Code128EpsMemory);
BENCHMARK(BM_Code128EpsMemory_zint);
BENCHMARK(BM_Code128EpsFile);
BENCHMARK(BM_Code128EpsFile_zint);

}  // namespace

int main(int argc, char** argv)
{
    BCInitLibraryA(nullptr);
    RunWithRatios(&argc, argv);
    BCDeInitLibrary();
    return 0;
}
