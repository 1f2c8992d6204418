// QR Code create alone: the encoder and the finished module matrix, mask
// choice included, for 100 bytes (version 6 at level M, 41 modules a side)
// and for 1000 bytes (version 26 at level M, 121 a side), and Micro QR M4.
#include <benchmark/benchmark.h>

#include <string>

#include "zorvanta.h"

namespace {

std::string Data(size_t length)
{
    std::string s;
    for (int i = 0; s.size() < length; ++i) s += "zorvanta-" + std::to_string(i) + ";";
    return s.substr(0, length);
}

void Create(benchmark::State& state, int type, const std::string& data)
{
    tag_BarCode* bc = nullptr;
    BCAlloc(&bc);
    BCSetBCType(bc, type);
    BCSetTextA(bc, data.data(), static_cast<int>(data.size()));
    for (auto _ : state) {
        if (BCCreate(bc) != BCE_OK) state.SkipWithError("create failed");
    }
    BCFree(bc);
}

void BM_QRCreate100(benchmark::State& state) { Create(state, BCT_QRCODE, Data(100)); }
void BM_QRCreate1000(benchmark::State& state) { Create(state, BCT_QRCODE, Data(1000)); }
void BM_MicroQRCreate(benchmark::State& state) { Create(state, BCT_MICROQR, "ZORVANTA 0123"); }

BENCHMARK(BM_QRCreate100);
BENCHMARK(BM_QRCreate1000);
BENCHMARK(BM_MicroQRCreate);

}  // namespace

BENCHMARK_MAIN();
