// QR Code and Micro QR Code module matrix (ISO/IEC 18004 clause 7.7-7.9):
// function patterns, codeword placement, format and version information;
// the data masks and the choice among them are in qrmask.cpp. The matrix
// only reads the record, so the caller's settings (the mask above all) never
// change; the create keeps the finished modules in the record.
#include <cstdlib>
#include <cstring>

#include "rslib/RSLib.h"
#include "twod/qrcode.h"

namespace {

// 7 x 7 finder with its light separator row and column.
const uint8_t arrbFinder[8][8] = {
    {1, 1, 1, 1, 1, 1, 1, 0}, {1, 0, 0, 0, 0, 0, 1, 0}, {1, 0, 1, 1, 1, 0, 1, 0}, {1, 0, 1, 1, 1, 0, 1, 0},
    {1, 0, 1, 1, 1, 0, 1, 0}, {1, 0, 0, 0, 0, 0, 1, 0}, {1, 1, 1, 1, 1, 1, 1, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
};

const uint8_t arrbAlign[5][5] = {
    {1, 1, 1, 1, 1}, {1, 0, 0, 0, 1}, {1, 0, 1, 0, 1}, {1, 0, 0, 0, 1}, {1, 1, 1, 1, 1},
};

// Error-correction level bits of the format information, by level L, M, Q, H.
const uint8_t arrbECLevelQR[4] = {1, 0, 3, 2};
// Micro QR symbol number by level + 4 x version.
const uint8_t arrbECLevelMQR[20] = {
    0, 0, 0, 0,  // none
    0, 0, 0, 0,  // M1
    1, 2, 0, 0,  // M2
    3, 4, 0, 0,  // M3
    5, 6, 7, 0,  // M4
};

// BCH generators, x^0 first: x^10 + x^8 + x^5 + x^4 + x^2 + x + 1 and
// x^12 + x^11 + x^10 + x^9 + x^8 + x^5 + x^2 + 1.
const int arrnGenPolFormat[11] = {1, 1, 1, 0, 1, 1, 0, 0, 1, 0, 1};
const int arrnGenPolVersion[13] = {1, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1};

constexpr int c_wMaskFormatQR = 0x5412;
constexpr int c_wMaskFormatMQR = 0x4445;

void SetFixed(CQRMatrix& m, int x, int y, uint8_t value) { m.SetFixed(x, y, value); }

BCRESULT _GenFinder(CQRMatrix& m)
{
    const int size = m.GetSize();
    if (size <= 0)
        return BCE_UNEXPECTED;
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            SetFixed(m, i, j, arrbFinder[j][i]);
            if (!m.IsMicro()) {
                SetFixed(m, size - 1 - i, j, arrbFinder[j][i]);
                SetFixed(m, i, size - 1 - j, arrbFinder[j][i]);
            }
        }
    }
    return 0;
}

void _GenTimingPattern(CQRMatrix& m)
{
    const int size = m.GetSize();
    if (m.IsMicro()) {
        for (int i = 8; i < size; ++i) {
            SetFixed(m, i, 0, i % 2 == 0);
            SetFixed(m, 0, i, i % 2 == 0);
        }
    } else {
        for (int i = 8; i <= size - 9; ++i) {
            SetFixed(m, i, 6, i % 2 == 0);
            SetFixed(m, 6, i, i % 2 == 0);
        }
    }
}

void _GenAlignPatterns(CQRMatrix& m)
{
    const int size = m.GetSize();
    const CQRVersionInfo* info = m.GetVersionInfo();
    const int dim = info->GetAlignDim();
    for (int a = 0; a < dim; ++a) {
        for (int b = 0; b < dim; ++b) {
            const int cx = info->GetAlignPos(a), cy = info->GetAlignPos(b);
            if ((cx <= 7 && cy <= 7) || (cx > size - 8 && cy <= 7) || (cx <= 7 && cy > size - 8))
                continue;
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 5; ++j)
                    SetFixed(m, cx - 2 + i, cy - 2 + j, arrbAlign[j][i]);
        }
    }
}

BCRESULT FormatBits(CQRMatrix& m, int* out)
{
    const tag_BarCode* bc = m.GetBC();
    int data;
    if (m.IsMicro()) {
        const int idx = bc->qr.nECLevelUsed + 4 * m.GetVersion();
        if (idx < 0 || idx >= 20)
            return BCE_UNEXPECTED;
        data = (m.GetMask() & 3) | (arrbECLevelMQR[idx] << 2);
    } else {
        if (bc->qr.nECLevelUsed < 0 || bc->qr.nECLevelUsed > 3)
            return BCE_UNEXPECTED;
        data = (m.GetMask() & 7) | (arrbECLevelQR[bc->qr.nECLevelUsed] << 3);
    }
    int ecc = 0;
    const int s = _GenFormatVersionECC(data, &ecc, 5, 10, arrnGenPolFormat, 11);
    if (s)
        return s;
    *out = ((data << 10) | ecc) ^ (m.IsMicro() ? c_wMaskFormatMQR : c_wMaskFormatQR);
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------

CQRMatrix::CQRMatrix(const tag_BarCode* bc) : pBC(bc), nType(bc->eBCType)
{
    nVersion = IsMicro() ? bc->mqr.nVersionUsed : bc->qr.nVersionUsed;
    nMask = IsMicro() ? bc->mqr.eMask : bc->qr.eMask;
    pVersionInfo = CQRVersionInfo::GetQRVersionInfo(nVersion, nType);
    if (pVersionInfo && pVersionInfo->GetRows() > 0 && pVersionInfo->GetRows() <= QR_MAX_SIZE) {
        const int rows = pVersionInfo->GetRows();
        if (placed.Reset(rows, rows) && dataArea.Reset(rows, rows)) {
            dataArea.FillDark();
            nSize = rows;
        }
    }
}

void CQRMatrix::GetMaskedRow(int y, int mask, uint64_t* out) const
{
    const uint64_t* pattern = QRMaskPatternRow(mask, y);
    const uint64_t* values = placed.Row(y);
    const uint64_t* area = dataArea.Row(y);
    for (int w = 0; w < placed.Words(); ++w)
        out[w] = values[w] ^ (pattern[w] & area[w]);
}

int CQRMatrix::GetMasked(int x, int y, int mask) const
{
    if (mask < 0 || mask > 7)
        return 0;
    const int flip = static_cast<int>((QRMaskPatternRow(mask, y)[x >> 6] >> (x & 63)) & 1u);
    return placed.Get(x, y) ^ (flip & dataArea.Get(x, y));
}

int CQRMatrix::GetModule(int x, int y) const { return GetMasked(x, y, IsMicro() ? MaskMQRToQR(nMask) : nMask); }

BCRESULT _GenFormatVersionECC(int value, int* out, int dataBits, int checkBits, const int* generator,
                              int generatorLength)
{
    const int len = dataBits + checkBits;
    int* num = static_cast<int*>(calloc(static_cast<size_t>(len), sizeof(int)));
    int* quot = static_cast<int*>(calloc(static_cast<size_t>(len), sizeof(int)));
    int* rem = static_cast<int*>(calloc(static_cast<size_t>(len), sizeof(int)));
    int s = (num && quot && rem) ? 0 : BCE_OUT_OF_MEMORY;
    if (s == 0) {
        for (int i = 0; i < dataBits; ++i)
            num[checkBits + i] = (value >> i) & 1;
        s = PolyDiv(num, len, generator, generatorLength, quot, rem, 0, 2);
    }
    if (s == 0) {
        int r = 0;
        for (int i = 0; i < checkBits; ++i)
            r |= (rem[i] & 1) << i;
        *out = r;
    }
    free(num);
    free(quot);
    free(rem);
    return s;
}

BCRESULT _GenFormatInfo(CQRMatrix& m, bool reserve)
{
    const int size = m.GetSize();
    int bits = 0;
    if (!reserve) {
        const int s = FormatBits(m, &bits);
        if (s)
            return s;
    }
    auto bit = [&](int i) { return static_cast<uint8_t>(reserve ? 0 : (bits >> i) & 1); };
    if (m.IsMicro()) {
        for (int i = 0; i < 8; ++i)
            SetFixed(m, 8, 1 + i, bit(i));
        for (int i = 8; i < 15; ++i)
            SetFixed(m, 7 - (i - 8), 8, bit(i));
        return 0;
    }
    for (int i = 0, y = 0; i < 8; ++i, ++y) {
        if (y == 6)
            ++y;
        SetFixed(m, 8, y, bit(i));
    }
    for (int i = 8, x = 7; i < 15; ++i, --x) {
        if (x == 6)
            --x;
        SetFixed(m, x, 8, bit(i));
    }
    for (int i = 0; i < 8; ++i)
        SetFixed(m, size - 1 - i, 8, bit(i));
    for (int i = 8; i < 15; ++i)
        SetFixed(m, 8, size - 7 + (i - 8), bit(i));
    return 0;
}

BCRESULT _GenVersionInfo(CQRMatrix& m, bool reserve)
{
    if (m.IsMicro() || m.GetVersion() < 7)
        return 0;
    const int size = m.GetSize();
    int bits = 0;
    if (!reserve) {
        int ecc = 0;
        const int s = _GenFormatVersionECC(m.GetVersion(), &ecc, 6, 12, arrnGenPolVersion, 13);
        if (s)
            return s;
        bits = (m.GetVersion() << 12) | ecc;
    }
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 3; ++j) {
            const uint8_t b = static_cast<uint8_t>((bits >> (3 * i + j)) & 1);
            SetFixed(m, size - 11 + j, i, b);
            SetFixed(m, i, size - 11 + j, b);
        }
    }
    return 0;
}

BCRESULT _GenFuncPatterns(CQRMatrix& m)
{
    int s = _GenFinder(m);
    if (s)
        return s;
    _GenTimingPattern(m);
    s = _GenFormatInfo(m, true);
    if (s)
        return s;
    if (!m.IsMicro())
        SetFixed(m, 8, m.GetSize() - 8, 1);
    s = _GenVersionInfo(m, true);
    if (s)
        return s;
    if (!m.IsMicro())
        _GenAlignPatterns(m);
    return 0;
}

BCRESULT _ComputePlacement(CQRMatrix& m)
{
    const int size = m.GetSize();
    if (size <= 0)
        return BCE_UNEXPECTED;
    const tag_BarCode* bc = m.GetBC();
    const uint8_t* cw = reinterpret_cast<const uint8_t*>(bc->pPattern);
    const int count = cw ? bc->nPatternLen : 0;
    const int half = CQRVersionInfo::GetPositionOfHalfword(m.GetVersion(), bc->qr.nECLevelUsed, bc->eBCType);
    const int timing = m.IsMicro() ? 0 : 6;
    int word = 0, bitInWord = 0;
    bool upward = true;
    for (int c = size - 1; c > 0; c -= 2) {
        if (c == timing)
            --c;  // the vertical timing column is no part of any pair
        if (c <= 0)
            break;
        for (int r = 0; r < size; ++r) {
            const int y = upward ? size - 1 - r : r;
            for (int side = 0; side < 2; ++side) {
                const int x = c - side;
                if (m.IsFixed(x, y))
                    continue;
                uint8_t value = 0;
                if (word < count) {
                    const int len = (word == half) ? 4 : 8;
                    value = static_cast<uint8_t>((cw[word] >> (len - 1 - bitInWord)) & 1);
                    if (++bitInWord == len) {
                        bitInWord = 0;
                        ++word;
                    }
                }
                m.SetData(x, y, value);
            }
        }
        upward = !upward;
        if (word >= count)
            break;
    }
    return 0;
}

BCRESULT _QRBuildMatrix(CQRMatrix& m)
{
    int s = _GenFuncPatterns(m);
    if (s == 0)
        s = _ComputePlacement(m);
    if (s == 0)
        s = m.IsMicro() ? CheckMasksMQR(m) : CheckMasksQR(m);
    if (s == 0)
        s = _GenFormatInfo(m, false);
    if (s == 0)
        s = _GenVersionInfo(m, false);
    return s;
}

BCRESULT _QRBuildRow(const CQRMatrix& m, int y, char* row)
{
    static const char cCode[2] = {'a', 'A'};
    const int size = m.GetSize();
    if (!row || y < 0 || y >= size)
        return BCE_INVALID_PARAMETER;
    for (int x = 0; x < size; ++x)
        row[x] = cCode[m.GetModule(x, y) ? 1 : 0];
    row[size] = 0;
    return 0;
}

void _QRFreeModules(tag_BarCode* bc)
{
    free(bc->qr.modules.pWords);
    bc->qr.modules = tagPackedModules{};
    bc->qr.nMaskUsed = -1;
}

BCRESULT _QRStoreModules(tag_BarCode* bc)
{
    _QRFreeModules(bc);
    CQRMatrix m(bc);
    BCRESULT s = _QRBuildMatrix(m);
    if (s != BCE_OK)
        return s;
    const int size = m.GetSize();
    CPackedMatrix modules(size, size);
    if (modules.Empty())
        return BCE_OUT_OF_MEMORY;
    const int mask = m.IsMicro() ? MaskMQRToQR(m.GetMask()) : m.GetMask();
    for (int y = 0; y < size; ++y)
        m.GetMaskedRow(y, mask, modules.Row(y));
    bc->qr.modules = modules.Release();
    bc->qr.nMaskUsed = m.GetMask();
    return BCE_OK;
}
