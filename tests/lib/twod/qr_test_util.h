// Shared fixtures of the QR tests: a record set up as the create road does,
// the module matrix, a grey image for zxing-cpp and zint's modules.
#pragma once

#include <gtest/gtest.h>

#include <ZXing/ReadBarcode.h>
#include <zint.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "support/IntDataRecord.h"
#include "twod/qrcode.h"

namespace qrtest {

using Modules = std::vector<std::vector<int>>;

// Takes a created QR record to something that can be checked from outside. BuildModules turns the
// record's codewords into a matrix indexed [y][x], which Decode paints into an image for
// zxing-cpp, and Bytes takes the raw content from the result. Zint builds the same kind of matrix
// with another encoder, so two symbols compare with ==, and Show prints either one.
struct Record : zvtest::IntDataRecord {
    explicit Record(int type) : IntDataRecord(type, true) {}
};

// The record must already hold codewords from a successful _CreateQRCode. A failed build is
// recorded by EXPECT_EQ but does not stop the function, so a matrix still comes back.
inline Modules BuildModules(const tag_BarCode* bc, int* maskUsed = nullptr)
{
    CQRMatrix m(bc);
    EXPECT_EQ(_QRBuildMatrix(m), BCE_OK);
    Modules out(static_cast<size_t>(m.GetSize()), std::vector<int>(static_cast<size_t>(m.GetSize())));
    for (int y = 0; y < m.GetSize(); ++y)
        for (int x = 0; x < m.GetSize(); ++x)
            out[y][x] = m.GetModule(x, y);
    if (maskUsed)
        *maskUsed = m.GetMask();
    return out;
}

inline ZXing::Result Decode(const Modules& mods, bool micro)
{
    // Four pixels per module and a margin of four modules, QR's required quiet zone: a 21-module
    // symbol becomes (21 + 8) * 4 = 116 pixels square.
    const int scale = 4, quiet = 4;
    const int n = static_cast<int>(mods.size());
    const int side = (n + 2 * quiet) * scale;
    std::vector<uint8_t> img(static_cast<size_t>(side) * side, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (mods[y][x])
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        img[static_cast<size_t>((quiet + y) * scale + dy) * side + (quiet + x) * scale + dx] = 0;
    ZXing::DecodeHints hints;
    hints.setFormats(micro ? ZXing::BarcodeFormat::MicroQRCode : ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    return ZXing::ReadBarcode(ZXing::ImageView(img.data(), side, side, ZXing::ImageFormat::Lum), hints);
}

// Uses bytes() rather than text(), so no character set conversion can hide a changed byte.
inline std::string Bytes(const ZXing::Result& r)
{
    const auto& b = r.bytes();
    return std::string(b.begin(), b.end());
}

// zint with version, level (0..3 = L..H) and mask pinned.
// kanji: let zint compact Shift JIS pairs; eci: its ECI number (0 none).
inline Modules Zint(bool micro, const std::string& data, int version, int level, int mask, bool kanji = false,
                    int eci = 0)
{
    zint_symbol* s = ZBarcode_Create();
    s->symbology = micro ? BARCODE_MICROQR : BARCODE_QRCODE;
    s->input_mode = DATA_MODE;
    s->option_1 = level + 1;
    s->option_2 = version;
    // zint reads 0 in the upper byte as automatic masking, hence mask + 1: mask 0 becomes 0x100.
    s->option_3 = ((mask + 1) << 8) | (kanji ? ZINT_FULL_MULTIBYTE : 0);
    s->eci = eci;
    const int rc = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()),
                                   static_cast<int>(data.size()));
    Modules out;
    // Codes below ZINT_ERROR are success or warnings. An error leaves the matrix empty, which
    // matches no real symbol.
    if (rc < ZINT_ERROR) {
        for (int y = 0; y < s->rows; ++y) {
            std::vector<int> row;
            for (int x = 0; x < s->width; ++x)
                row.push_back((s->encoded_data[y][x / 8] >> (x % 8)) & 1);
            out.push_back(row);
        }
    }
    ZBarcode_Delete(s);
    return out;
}

inline std::string Show(const Modules& m)
{
    std::string s;
    for (const auto& row : m) {
        for (int v : row)
            s += v ? '#' : '.';
        s += '\n';
    }
    return s;
}

}  // namespace qrtest
