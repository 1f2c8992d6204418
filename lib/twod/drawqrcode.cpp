// QR Code and Micro QR Code module matrix (ISO/IEC 18004 clause 7.7-7.9):
// function patterns, codeword placement, data masks and the choice among
// them, format and version information. The matrix only reads the record,
// so the caller's settings (the mask above all) never change; the create
// keeps the finished modules in the record.
#include <cstdlib>
#include <cstring>
#include <new>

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

// The neighbour rule scores n - 2 for more than five like neighbours, so it
// needs no weight of its own.
constexpr int c_N2 = 3;
// Charged per matching run and direction, so a module that starts both a horizontal and a vertical
// run costs 80.
constexpr int c_N3 = 40;
constexpr int c_N4 = 10;

// Writes the value into all eight mask planes and marks the cell fixed. Placement then skips the
// cell, and no mask inverts it.
void SetFixed(CQRMatrix& m, int x, int y, uint8_t value) { m.GetMatrixPos(x, y)->SetAll(value, 1); }

// Returns 1 where the mask inverts the module at column x, row y. For mask 4 at x = 5, y = 3 the
// sum is 3/2 + 5/3 = 1 + 1 = 2, which is even, so the module is inverted.
int MaskCondition(int mask, int x, int y)
{
    switch (mask) {
    case 0: return (x + y) % 2 == 0;
    case 1: return y % 2 == 0;
    case 2: return x % 3 == 0;
    case 3: return (x + y) % 3 == 0;
    case 4: return (y / 2 + x / 3) % 2 == 0;
    case 5: return (x * y) % 2 + (x * y) % 3 == 0;
    case 6: return ((x * y) % 2 + (x * y) % 3) % 2 == 0;
    default: return ((x + y) + (x * y) % 3) % 2 == 0;
    }
}

// ApplyMaskQR inverts on a condition of 0, hence the negation. All eight planes are filled for
// Micro QR as well, because its four masks are read out of the same planes.
void _ApplyMasks(CQRMatrixPos* pos, int x, int y)
{
    for (int k = 0; k < 8; ++k)
        pos->ApplyMaskQR(k, !MaskCondition(k, x, y));
}

BCRESULT _GenFinder(CQRMatrix& m)
{
    const int size = m.GetSize();
    if (size <= 0)
        return BCE_UNEXPECTED;
    // The table is mirrored for the top right and bottom left corners, so that the light separator
    // faces inwards there too. Micro QR has the top left finder alone.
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
    // Micro QR runs its timing along row 0 and column 0 out to the edge. QR Code uses row 6 and
    // column 6 between the separators, which is 8 to 12 for a size of 21. Even positions are dark
    // in both.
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
            // Skips the centres that would fall on the three finders. With size 25 and positions 6
            // and 18, only the pattern at (18, 18) is drawn. Other patterns may cross the timing
            // lines; with even centres their modules there have the same colours as the timing.
            if ((cx <= 7 && cy <= 7) || (cx > size - 8 && cy <= 7) || (cx <= 7 && cy > size - 8))
                continue;
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 5; ++j)
                    SetFixed(m, cx - 2 + i, cy - 2 + j, arrbAlign[j][i]);
        }
    }
}

// Builds the 15 format bits: five data bits, ten check bits and the final XOR. The mask must have
// been chosen by then, as an open mask of -1 would be cut to 7, or to 3 for Micro QR, and pass as
// a real one.
BCRESULT FormatBits(CQRMatrix& m, int* out)
{
    const tag_BarCode* bc = m.GetBC();
    int data;
    if (m.IsMicro()) {
        // Level 1 in version 2 gives index 9 and symbol number 2; with mask 3 the data is 2 << 2 |
        // 3 = 11.
        const int idx = bc->qr.nECLevelUsed + 4 * m.GetVersion();
        if (idx < 0 || idx >= 20)
            return BCE_UNEXPECTED;
        data = (m.GetMask() & 3) | (arrbECLevelMQR[idx] << 2);
    } else {
        if (bc->qr.nECLevelUsed < 0 || bc->qr.nECLevelUsed > 3)
            return BCE_UNEXPECTED;
        // Level L has the bits 1, so with mask 5 the data is 1 << 3 | 5 = 13.
        data = (m.GetMask() & 7) | (arrbECLevelQR[bc->qr.nECLevelUsed] << 3);
    }
    int ecc = 0;
    const int s = _GenFormatVersionECC(data, &ecc, 5, 10, arrnGenPolFormat, 11);
    if (s)
        return s;
    *out = ((data << 10) | ecc) ^ (m.IsMicro() ? c_wMaskFormatMQR : c_wMaskFormatQR);
    return 0;
}

// Scores of one mask: the system's penalty rules.
// Scores one mask over its own plane of masked values (v[x + y * size]),
// marking the block rule's visits in the matching plane.
void ScorePlane(const uint8_t* v, const uint8_t* padded, uint8_t* visited, int size, tagQRMaskResult& r)
{
    // The padded plane has a border one module wide, so the eight neighbours can be read at the
    // symbol's edge without range checks.
    const int ps = size + 2;
    static const uint8_t finder[7] = {1, 0, 1, 1, 1, 0, 1};
    auto at = [v, size](int x, int y) { return v[x + y * size]; };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int c = at(x, y);
            // dark / light balance
            if (c)
                ++r.nDark;
            else
                ++r.nLight;
            // neighbours of the same colour; the padded plane's border
            // (value 2) matches neither colour
            const uint8_t* p = padded + (x + 1) + (y + 1) * ps;
            const int same = (p[-ps - 1] == c) + (p[-ps] == c) + (p[-ps + 1] == c) + (p[-1] == c) + (p[1] == c) +
                             (p[ps - 1] == c) + (p[ps] == c) + (p[ps + 1] == c);
            // Six, seven or eight like neighbours, diagonals included, add 4, 5 or 6.
            if (same > 5)
                r.nAdjacent += same - 2;
            // finder-like runs 1:1:3:1:1, which start dark
            if (c && x <= size - 7) {
                bool match = true;
                // The limit on x keeps all seven modules inside the row: with size 21 the last
                // start is x = 14.
                for (int i = 0; i < 7 && match; ++i)
                    match = at(x + i, y) == finder[i];
                if (match)
                    r.nFinder += c_N3;
            }
            if (c && y <= size - 7) {
                bool match = true;
                for (int i = 0; i < 7 && match; ++i)
                    match = at(x, y + i) == finder[i];
                if (match)
                    r.nFinder += c_N3;
            }
            // blocks of one colour
            if (x < size - 1 && y < size - 1 && !visited[x + y * size]) {
                visited[x + y * size] = 1;
                int w = 0;
                // Widens the block while this row and the next both have the colour. The width
                // stays 0 if the module below differs, and then just the starting module is
                // marked.
                while (x + w < size && at(x + w, y) == c && at(x + w, y + 1) == c) {
                    visited[x + w + y * size] = 1;
                    visited[x + w + (y + 1) * size] = 1;
                    ++w;
                }
                if (w >= 2) {
                    int h = 2;
                    while (y + h < size) {
                        int i = 0;
                        for (; i < w; ++i) {
                            if (at(x + i, y + h) != c)
                                break;
                            visited[x + i + (y + h) * size] = 1;
                        }
                        // The row broke off before the full width and does not belong to the
                        // block, so its marks are taken back and its modules can start blocks of
                        // their own.
                        if (i < w) {
                            for (int j = 0; j <= i; ++j)
                                visited[x + j + (y + h) * size] = 0;
                            break;
                        }
                        ++h;
                    }
                    // Equals 3 for each 2 x 2 square inside the block: 4 wide and 3 high gives 3 *
                    // 2 * 3 = 18.
                    r.nBlocks += c_N2 * (h - 1) * (w - 1);
                }
            }
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------

void CQRMatrixPos::SetAll(uint8_t value, uint8_t fixed)
{
    bValue = value;
    for (uint8_t& v : arrbMasked)
        v = value;
    bFixed = fixed;
}

// Leaves the masked planes as they are, so a data module needs ApplyMaskQR for each mask
// afterwards.
void CQRMatrixPos::SetValue(uint8_t value, uint8_t fixed)
{
    bValue = value;
    bFixed = fixed;
}

int CQRMatrixPos::SetMaskQR(int mask, uint8_t value)
{
    if (mask < 0 || mask > 7)
        return BCE_INVALID_PARAMETER;
    arrbMasked[mask] = value;
    return 0;
}

void CQRMatrixPos::ApplyMaskQR(int mask, int condition)
{
    // A condition of 0 stores the inverted bit, any other value the bit itself. It reads bValue,
    // which must be set first.
    arrbMasked[mask] = condition == 0 ? static_cast<uint8_t>(!bValue) : bValue;
}

// Micro QR masks 0 to 3 are the QR Code conditions 1, 4, 6 and 7, so Micro mask 2 reads plane 6.
// Other numbers give -1.
int MaskMQRToQR(int mask)
{
    static const int map[4] = {1, 4, 6, 7};
    return (mask >= 0 && mask < 4) ? map[mask] : -1;
}

uint8_t CQRMatrixPos::GetMaskMQR(int mask) const { return GetMaskQR(MaskMQRToQR(mask)); }

CQRMatrix::CQRMatrix(const tag_BarCode* bc) : pBC(bc), nType(bc->eBCType)
{
    // Version and mask come from the Micro QR part of the record or from the QR part, depending on
    // the type. A mask chosen later is kept in the matrix.
    nVersion = IsMicro() ? bc->mqr.nVersionUsed : bc->qr.nVersionUsed;
    nMask = IsMicro() ? bc->mqr.eMask : bc->qr.eMask;
    pVersionInfo = CQRVersionInfo::GetQRVersionInfo(nVersion, nType);
    if (pVersionInfo && pVersionInfo->GetRows() > 0) {
        const int rows = pVersionInfo->GetRows();
        // The allocation does not throw, and the size is set only once the cells exist. The
        // building steps test the size to detect a failed construction.
        pCells = new (std::nothrow) CQRMatrixPos[static_cast<size_t>(rows) * rows];
        if (pCells)
            nSize = rows;
    }
}

CQRMatrix::~CQRMatrix() { delete[] pCells; }

// Reads the plane of the chosen mask, so it gives the final colour only after the mask check and
// the last format and version passes.
int CQRMatrix::GetModule(int x, int y) const
{
    const CQRMatrixPos* pos = GetMatrixPos(x, y);
    return IsMicro() ? pos->GetMaskMQR(nMask) : pos->GetMaskQR(nMask);
}

// Computes BCH check bits as the remainder of a polynomial division modulo 2. The data bits are
// placed above checkBits zero coefficients, lowest first, which multiplies the value by
// x^checkBits. The result is written only on success.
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
    // A failed allocation also ends up here, since free accepts null.
    free(num);
    free(quot);
    free(rem);
    return s;
}

// Runs twice over the same cells. The reserve pass sets them light and fixed so that placement
// keeps out of them; the second pass, once the mask is known, overwrites them with the real bits.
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
    // Micro QR has a single copy: bits 0 to 7 go down column 8 from row 1, bits 8 to 14 run left
    // along row 8 from column 7.
    if (m.IsMicro()) {
        for (int i = 0; i < 8; ++i)
            SetFixed(m, 8, 1 + i, bit(i));
        for (int i = 8; i < 15; ++i)
            SetFixed(m, 7 - (i - 8), 8, bit(i));
        return 0;
    }
    // Row 6 belongs to the timing pattern and is stepped over, so bits 6 and 7 land in rows 7 and
    // 8.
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
    // The second copy is split between the other two finders: bits 0 to 7 run in from the right
    // edge, bits 8 to 14 go down the last seven rows of column 8.
    for (int i = 0; i < 8; ++i)
        SetFixed(m, size - 1 - i, 8, bit(i));
    for (int i = 8; i < 15; ++i)
        SetFixed(m, 8, size - 7 + (i - 8), bit(i));
    return 0;
}

BCRESULT _GenVersionInfo(CQRMatrix& m, bool reserve)
{
    // Version information exists from version 7 upwards; smaller symbols and Micro QR leave these
    // cells to the data.
    if (m.IsMicro() || m.GetVersion() < 7)
        return 0;
    const int size = m.GetSize();
    int bits = 0;
    if (!reserve) {
        int ecc = 0;
        const int s = _GenFormatVersionECC(m.GetVersion(), &ecc, 6, 12, arrnGenPolVersion, 13);
        if (s)
            return s;
        // Version 7 has the check bits 0xC94, which gives 0x7C94.
        bits = (m.GetVersion() << 12) | ecc;
    }
    // Bit 3 * i + j goes into a block beside the top right finder and, with x and y swapped, into
    // one above the bottom left finder.
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 3; ++j) {
            const uint8_t b = static_cast<uint8_t>((bits >> (3 * i + j)) & 1);
            SetFixed(m, size - 11 + j, i, b);
            SetFixed(m, i, size - 11 + j, b);
        }
    }
    return 0;
}

// Every function module has to be fixed here before _ComputePlacement runs, because that skips
// nothing but fixed cells.
BCRESULT _GenFuncPatterns(CQRMatrix& m)
{
    int s = _GenFinder(m);
    if (s)
        return s;
    _GenTimingPattern(m);
    s = _GenFormatInfo(m, true);
    if (s)
        return s;
    // This one module is always dark; with size 21 it is at (8, 13), just above the second copy of
    // the format bits.
    if (!m.IsMicro())
        SetFixed(m, 8, m.GetSize() - 8, 1);
    s = _GenVersionInfo(m, true);
    if (s)
        return s;
    if (!m.IsMicro())
        _GenAlignPatterns(m);
    return 0;
}

// Walks pairs of columns from the right edge, alternately up and down, and gives each free cell
// the next bit of the codewords, highest bit first. Fixed cells use up no bit.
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
        // With size 21 the pairs start at columns 20, 18 and so on to 8, then at 5, 3 and 1. For
        // Micro QR the timing column is 0, which the loop never reaches.
        if (c == timing)
            --c;  // the vertical timing column is no part of any pair
        if (c <= 0)
            break;
        for (int r = 0; r < size; ++r) {
            const int y = upward ? size - 1 - r : r;
            for (int side = 0; side < 2; ++side) {
                const int x = c - side;
                CQRMatrixPos* pos = m.GetMatrixPos(x, y);
                if (pos->GetFixed())
                    continue;
                // Cells left over in the pair after the last codeword get a 0 bit, which is masked
                // like data.
                uint8_t value = 0;
                if (word < count) {
                    // The codeword at index half has just four bits, taken from the low half of
                    // its byte.
                    const int len = (word == half) ? 4 : 8;
                    value = static_cast<uint8_t>((cw[word] >> (len - 1 - bitInWord)) & 1);
                    if (++bitInWord == len) {
                        bitInWord = 0;
                        ++word;
                    }
                }
                pos->SetValue(value, 0);
                _ApplyMasks(pos, x, y);
            }
        }
        upward = !upward;
        if (word >= count)
            break;
    }
    return 0;
}

BCRESULT _ScoreMasksQR(CQRMatrix& m, int* scores)
{
    const int size = m.GetSize();
    if (size <= 0)
        return BCE_UNEXPECTED;
    tagQRMaskResult res[8];
    // ScorePlane adds to these counters, so they must start at zero.
    memset(res, 0, sizeof res);
    // Each mask is scored over a plane of its own: the rules walk one byte
    // array instead of striding through the cells eight times.
    const size_t cells = static_cast<size_t>(size) * static_cast<size_t>(size);
    const int ps = size + 2;
    uint8_t* values = static_cast<uint8_t*>(malloc(cells));
    uint8_t* visited = static_cast<uint8_t*>(malloc(cells));
    uint8_t* padded = static_cast<uint8_t*>(malloc(static_cast<size_t>(ps) * static_cast<size_t>(ps)));
    if (!values || !visited || !padded) {
        free(values);
        free(visited);
        free(padded);
        return BCE_OUT_OF_MEMORY;
    }
    // Only the inner cells are rewritten for each mask, so the border value 2 set here lasts for
    // all eight.
    memset(padded, 2, static_cast<size_t>(ps) * static_cast<size_t>(ps));
    for (int k = 0; k < 8; ++k) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                values[x + y * size] = padded[(x + 1) + (y + 1) * ps] = m.GetMatrixPos(x, y)->GetMaskQR(k);
        memset(visited, 0, cells);
        ScorePlane(values, padded, visited, size, res[k]);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                m.GetMatrixPos(x, y)->SetVisitedQR(k, visited[x + y * size]);
    }
    free(values);
    free(visited);
    free(padded);
    for (int k = 0; k < 8; ++k) {
        const double p = 100.0 * res[k].nDark / (res[k].nDark + res[k].nLight);
        // Counts full steps of 5 percent away from an even balance, truncated towards zero: 58
        // percent dark is 1.6, so one step and 10 points; 47 percent costs nothing.
        const int dev = static_cast<int>((p - 50.0) / 5.0);
        scores[k] = res[k].nFinder + res[k].nAdjacent + res[k].nBlocks + abs(c_N4 * dev);
    }
    return 0;
}

// Keeps a mask of 0 to 7 set by the caller, chooses one for -1 and rejects other values.
BCRESULT CheckMasksQR(CQRMatrix& m)
{
    const int mask = m.GetMask();
    if (mask >= 0 && mask <= 7)
        return 0;
    if (mask != -1)
        return BCE_INVALID_PARAMETER;
    int scores[8];
    const int s = _ScoreMasksQR(m, scores);
    if (s)
        return s;
    int best = 0;
    // The lowest penalty wins, and a tie goes to the lower mask number.
    for (int k = 1; k < 8; ++k)
        if (scores[k] < scores[best])
            best = k;
    m.SetMask(best);
    return 0;
}

BCRESULT CheckMasksMQR(CQRMatrix& m)
{
    const int mask = m.GetMask();
    if (mask >= 0 && mask <= 3)
        return 0;
    if (mask != -1)
        return BCE_INVALID_PARAMETER;
    const int size = m.GetSize();
    int best = 0, bestScore = -1;
    // Unlike QR Code, the highest score wins here. It counts the dark modules in the right column
    // and the bottom row and weights the smaller count by 16: 6 and 9 give 16 * 6 + 9 = 105. The
    // start value -1 lets the first mask win at once.
    for (int k = 0; k < 4; ++k) {
        int s1 = 0, s2 = 0;
        for (int i = 0; i < size; ++i) {
            s1 += m.GetMatrixPos(size - 1, i)->GetMaskMQR(k);
            s2 += m.GetMatrixPos(i, size - 1)->GetMaskMQR(k);
        }
        const int score = s1 < s2 ? 16 * s1 + s2 : 16 * s2 + s1;
        if (score > bestScore) {
            bestScore = score;
            best = k;
        }
    }
    m.SetMask(best);
    return 0;
}

// The order matters: cells are reserved before data is placed, data is placed before masks are
// scored, and the mask is known before the format bits are written. Scoring therefore sees the
// reserved cells as light. The first error ends the work.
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

// The buffer needs size + 1 characters: one letter per module, A for dark and a for light, and the
// final zero.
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

// Resets the pointer after freeing it, so a second call does no harm.
void _QRFreeModules(tag_BarCode* bc)
{
    free(bc->qr.pModules);
    bc->qr.pModules = nullptr;
    bc->qr.nModules = 0;
    bc->qr.nMaskUsed = -1;
}

BCRESULT _QRStoreModules(tag_BarCode* bc)
{
    // The old modules go first, so a failed build leaves the record with none and a used mask of
    // -1.
    _QRFreeModules(bc);
    CQRMatrix m(bc);
    BCRESULT s = _QRBuildMatrix(m);
    if (s != BCE_OK)
        return s;
    const int size = m.GetSize();
    uint8_t* cells = static_cast<uint8_t*>(malloc(static_cast<size_t>(size) * static_cast<size_t>(size)));
    if (!cells)
        return BCE_OUT_OF_MEMORY;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            cells[x + y * size] = static_cast<uint8_t>(m.GetModule(x, y) ? 1 : 0);
    // The record takes over the buffer, which _QRFreeModules releases. The fields are set
    // together, after nothing more can fail.
    bc->qr.pModules = cells;
    bc->qr.nModules = size;
    bc->qr.nMaskUsed = m.GetMask();
    return BCE_OK;
}
