// Create alone, from text to the finished module matrix, for MaxiCode and
// Data Matrix beside zint 2.11, libdmtx and zxing-cpp's writer doing the
// same work in the same run, each with a fresh symbol object per create as
// ours gets a fresh record; then growth over the data length for QR Code
// (beside libqrencode), Data Matrix and PDF417 (beside zint), with the
// complexity fitted over the lengths.
//
// Every pair builds the same symbol: MaxiCode mode 4 and mode 2; Data
// Matrix 20 characters in 18 x 18, and 144 x 144 filled with digits
// (ASCII pairs, so no encoder has a choice) and with upper case (C40); QR
// Code at the version ours chooses at level M; Data Matrix growth at the
// size ours chooses; PDF417 with 10 data columns at level 5. zxing-cpp's
// writer cannot be given a size: it is run only where the data leaves it
// none, and the benchmark refuses to report a symbol of another size.
// libdmtx renders an image as part of its create: one pixel a module and
// no margin keep that small.
#include <benchmark/benchmark.h>
#include <dmtx.h>
#include <qrencode.h>
#include <zint.h>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "core/barcstruct.h"
#include "zorvanta.h"

namespace {

std::string Cycle(const std::string& set, size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i) s += set[(i * 7 + 3) % set.size()];
    return s;
}

const std::string c_maxiData = "ZORVANTA MaxiCode 1Z00004951, 12 Main Street, Springfield; parcel 3 of 7";
const std::string c_dmSmall = "Zorvanta DataMatrix!";  // 20 characters
const std::string c_dm144Digits(3116, '7');            // 1558 ASCII pairs: 144 x 144 exactly
const std::string c_dm144Upper = Cycle("ABCDEFGHIJKLMNOPQRSTUVWXYZ ", 2300);
const std::string c_text = "the quick brown fox jumps over the lazy dog; pack my box with five dozen liquor jugs. ";

// ---- ours ----

void CreateOurs(benchmark::State& state, int type, const std::string& data, void (*apply)(tag_BarCode*))
{
    for (auto _ : state) {
        tag_BarCode* bc = nullptr;
        BCAlloc(&bc);
        BCSetBCType(bc, type);
        if (apply) apply(bc);
        BCSetTextA(bc, data.data(), static_cast<int>(data.size()));
        if (BCCreate(bc) != BCE_OK) state.SkipWithError("create failed");
        benchmark::DoNotOptimize(bc->pPattern);
        BCFree(bc);
    }
}

// ---- zint ----

void CreateZint(benchmark::State& state, int symbology, const std::string& data, int option1, int option2,
                int option3 = 0, const char* primary = nullptr)
{
    for (auto _ : state) {
        zint_symbol* symbol = ZBarcode_Create();
        symbol->symbology = symbology;
        symbol->option_1 = option1;
        symbol->option_2 = option2;
        symbol->option_3 = option3;
        if (primary) snprintf(symbol->primary, sizeof symbol->primary, "%s", primary);
        const int err = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(data.data()),
                                        static_cast<int>(data.size()));
        if (err >= ZINT_ERROR) state.SkipWithError(symbol->errtxt);
        benchmark::DoNotOptimize(symbol->encoded_data);
        ZBarcode_Delete(symbol);
    }
}

// ---- libdmtx ----

void CreateDmtx(benchmark::State& state, const std::string& data, int ourSize, int scheme)
{
    std::vector<unsigned char> bytes(data.begin(), data.end());
    for (auto _ : state) {
        DmtxEncode* enc = dmtxEncodeCreate();
        dmtxEncodeSetProp(enc, DmtxPropSizeRequest, ourSize - 1);  // its sizes count from 0
        dmtxEncodeSetProp(enc, DmtxPropScheme, scheme);
        dmtxEncodeSetProp(enc, DmtxPropModuleSize, 1);
        dmtxEncodeSetProp(enc, DmtxPropMarginSize, 0);
        if (dmtxEncodeDataMatrix(enc, static_cast<int>(bytes.size()), bytes.data()) != DmtxPass)
            state.SkipWithError("libdmtx failed");
        benchmark::DoNotOptimize(enc->message);
        dmtxEncodeDestroy(&enc);
    }
}

// ---- zxing-cpp ----

void CreateZxing(benchmark::State& state, const std::string& data, int side)
{
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::DataMatrix);
    writer.setMargin(0);
    {
        const ZXing::BitMatrix m = writer.encode(data, 0, 0);
        if (m.width() != side || m.height() != side) {
            state.SkipWithError(("zxing-cpp chose " + std::to_string(m.width()) + " x " + std::to_string(m.height()))
                                    .c_str());
            return;
        }
    }
    for (auto _ : state) {
        ZXing::BitMatrix m = writer.encode(data, 0, 0);
        benchmark::DoNotOptimize(m);
    }
}

// ---- MaxiCode ----

void MaxiMode2(tag_BarCode* bc)
{
    BCSet_Maxi_Mode(bc, 2);
    BCSet_Maxi_SCMA(bc, "001", "840", "152382802");
}

void BM_MaxiMode4(benchmark::State& s) { CreateOurs(s, BCT_MAXICODE, c_maxiData, nullptr); }
void BM_MaxiMode4_zint(benchmark::State& s) { CreateZint(s, BARCODE_MAXICODE, c_maxiData, 4, 0); }
void BM_MaxiMode2(benchmark::State& s) { CreateOurs(s, BCT_MAXICODE, c_maxiData, MaxiMode2); }
void BM_MaxiMode2_zint(benchmark::State& s) { CreateZint(s, BARCODE_MAXICODE, c_maxiData, 2, 0, 0, "152382802840001"); }

BENCHMARK(BM_MaxiMode4);
BENCHMARK(BM_MaxiMode4_zint);
BENCHMARK(BM_MaxiMode2);
BENCHMARK(BM_MaxiMode2_zint);

// ---- Data Matrix ----

constexpr int kDm18 = 5;     // 18 x 18
constexpr int kDm144 = 24;   // 144 x 144

void Dm18(tag_BarCode* bc) { BCSet_DM_Size(bc, kDm18); }
void Dm144(tag_BarCode* bc) { BCSet_DM_Size(bc, kDm144); }

void BM_DMSmall(benchmark::State& s) { CreateOurs(s, BCT_DATAMATRIX, c_dmSmall, Dm18); }
void BM_DMSmall_zint(benchmark::State& s) { CreateZint(s, BARCODE_DATAMATRIX, c_dmSmall, 0, kDm18); }
void BM_DMSmall_dmtx(benchmark::State& s) { CreateDmtx(s, c_dmSmall, kDm18, DmtxSchemeText); }
void BM_DMSmall_zxing(benchmark::State& s) { CreateZxing(s, c_dmSmall, 18); }
void BM_DM144Digits(benchmark::State& s) { CreateOurs(s, BCT_DATAMATRIX, c_dm144Digits, Dm144); }
void BM_DM144Digits_zint(benchmark::State& s) { CreateZint(s, BARCODE_DATAMATRIX, c_dm144Digits, 0, kDm144); }
void BM_DM144Digits_dmtx(benchmark::State& s) { CreateDmtx(s, c_dm144Digits, kDm144, DmtxSchemeAscii); }
void BM_DM144Digits_zxing(benchmark::State& s) { CreateZxing(s, c_dm144Digits, 144); }
void BM_DM144Upper(benchmark::State& s) { CreateOurs(s, BCT_DATAMATRIX, c_dm144Upper, Dm144); }
void BM_DM144Upper_zint(benchmark::State& s) { CreateZint(s, BARCODE_DATAMATRIX, c_dm144Upper, 0, kDm144); }
void BM_DM144Upper_dmtx(benchmark::State& s) { CreateDmtx(s, c_dm144Upper, kDm144, DmtxSchemeC40); }
void BM_DM144Upper_zxing(benchmark::State& s) { CreateZxing(s, c_dm144Upper, 144); }

BENCHMARK(BM_DMSmall);
BENCHMARK(BM_DMSmall_zint);
BENCHMARK(BM_DMSmall_dmtx);
BENCHMARK(BM_DMSmall_zxing);
BENCHMARK(BM_DM144Digits);
BENCHMARK(BM_DM144Digits_zint);
BENCHMARK(BM_DM144Digits_dmtx);
BENCHMARK(BM_DM144Digits_zxing);
BENCHMARK(BM_DM144Upper);
BENCHMARK(BM_DM144Upper_zint);
BENCHMARK(BM_DM144Upper_dmtx);
BENCHMARK(BM_DM144Upper_zxing);

// ---- growth over the data length ----

// The version or size ours chooses for the data, for the peer to be given.
int OurChoice(int type, const std::string& data, void (*apply)(tag_BarCode*), int (*read)(const tag_BarCode*))
{
    tag_BarCode* bc = nullptr;
    BCAlloc(&bc);
    BCSetBCType(bc, type);
    if (apply) apply(bc);
    BCSetTextA(bc, data.data(), static_cast<int>(data.size()));
    const int choice = BCCreate(bc) == BCE_OK ? read(bc) : -1;
    BCFree(bc);
    return choice;
}

void QrLevelM(tag_BarCode* bc) { BCSet_QR_ECLevel(bc, 1); }
int QrVersion(const tag_BarCode* bc) { return bc->qr.nVersionUsed; }
int DmSize(const tag_BarCode* bc) { return bc->dm.nSizeUsed; }
void Pdf10(tag_BarCode* bc)
{
    BCSet_PDF417_Columns(bc, 10);
    BCSet_PDF417_ECLevel(bc, 5);
}

void BM_QRGrowth(benchmark::State& s)
{
    CreateOurs(s, BCT_QRCODE, Cycle(c_text, static_cast<size_t>(s.range(0))), QrLevelM);
    s.SetComplexityN(s.range(0));
}
void BM_QRGrowth_qrencode(benchmark::State& s)
{
    const std::string data = Cycle(c_text, static_cast<size_t>(s.range(0)));
    const int version = OurChoice(BCT_QRCODE, data, QrLevelM, QrVersion);
    for (auto _ : s) {
        QRcode* qr = QRcode_encodeString(data.c_str(), version, QR_ECLEVEL_M, QR_MODE_8, 1);
        if (!qr || qr->version != version) s.SkipWithError("libqrencode failed");
        benchmark::DoNotOptimize(qr);
        QRcode_free(qr);
    }
    s.SetComplexityN(s.range(0));
}

void BM_DMGrowth(benchmark::State& s)
{
    CreateOurs(s, BCT_DATAMATRIX, Cycle(c_text, static_cast<size_t>(s.range(0))), nullptr);
    s.SetComplexityN(s.range(0));
}
void BM_DMGrowth_zint(benchmark::State& s)
{
    const std::string data = Cycle(c_text, static_cast<size_t>(s.range(0)));
    CreateZint(s, BARCODE_DATAMATRIX, data, 0, OurChoice(BCT_DATAMATRIX, data, nullptr, DmSize));
    s.SetComplexityN(s.range(0));
}

void BM_PDF417Growth(benchmark::State& s)
{
    CreateOurs(s, BCT_PDF417, Cycle(c_text, static_cast<size_t>(s.range(0))), Pdf10);
    s.SetComplexityN(s.range(0));
}
void BM_PDF417Growth_zint(benchmark::State& s)
{
    CreateZint(s, BARCODE_PDF417, Cycle(c_text, static_cast<size_t>(s.range(0))), 5, 10);
    s.SetComplexityN(s.range(0));
}

BENCHMARK(BM_QRGrowth)->RangeMultiplier(4)->Range(16, 2048)->Complexity();
BENCHMARK(BM_QRGrowth_qrencode)->RangeMultiplier(4)->Range(16, 2048)->Complexity();
BENCHMARK(BM_DMGrowth)->RangeMultiplier(4)->Range(16, 1024)->Complexity();
BENCHMARK(BM_DMGrowth_zint)->RangeMultiplier(4)->Range(16, 1024)->Complexity();
BENCHMARK(BM_PDF417Growth)->RangeMultiplier(4)->Range(16, 1024)->Complexity();
BENCHMARK(BM_PDF417Growth_zint)->RangeMultiplier(4)->Range(16, 1024)->Complexity();

}  // namespace

int main(int argc, char** argv)
{
    RunWithRatios(&argc, argv);
    return 0;
}
