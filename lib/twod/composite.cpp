// Composite symbols (ISO/IEC 24723): the component choice, the bit string
// of the 2D part, the layout of linear part and component, the separator
// pattern and the drawing of the whole.
#include "twod/composite.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "SetChecked.h"
#include "core/compositeops.h"
#include "core/data.h"
#include "linear/code128.h"
#include "linear/databar.h"
#include "linear/gs1encode.h"
#include "pdftables/PDFTables.h"
#include "render/barcsize.h"
#include "render/bcdraw.h"
#include "twod/pdf417.h"
#include "zorvanta.h"

// Builds and draws a linear symbol with a 2D component above it, using one table row per pair of
// linear type and component type. A create encodes the 2D part first, trying larger component
// types when the choice is automatic, then restores the linear data, works out margins and sizes,
// and makes the separator. The steps share the record's compSym fields: nInfoRow selects the table
// row that later steps read, and nCCTypeUsed tells them which component was made. Drawing relies
// on the sizes and separator a successful create left there. While the component is created or
// drawn, eBCType is switched to its type and then put back.
extern "C" const tagCompSymInfo COMP_SYM_INFO[COMP_SYM_INFO_ROWS] = {
    {BCT_UPCA, 2, 4, 12, 113, 80, 101, 3, 2},
    {BCT_UPCA, 3, 4, 12, 113, 80, 101, 3, 2},
    {BCT_EAN13, 2, 4, 13, 113, 80, 101, 3, 2},
    {BCT_EAN13, 3, 4, 13, 113, 80, 101, 3, 2},
    {BCT_UPCE, 2, 2, 8, 69, 55, 57, 3, 2},
    {BCT_UPCE, 3, 2, 8, 69, 55, 57, 3, 2},
    {BCT_EAN8, 2, 3, 8, 81, 66, 74, 3, 2},
    {BCT_EAN8, 3, 3, 8, 81, 66, 84, 3, 2},
    {BCT_GS1_128, 2, 4, -1, -1, -1, 101, 1, 1},
    {BCT_GS1_128, 3, 4, -1, -1, -1, 101, 1, 1},
    {BCT_GS1_128, 4, -1, -1, -1, -1, -1, 1, 1},
    {BCT_RSS14, 2, 4, 14, 96, 33, 101, 1, 1},
    {BCT_RSS14, 3, 4, 14, 96, 33, 101, 1, 1},
    {BCT_RSS14_TRUNCATED, 2, 4, 14, 96, 13, 101, 1, 1},
    {BCT_RSS14_TRUNCATED, 3, 4, 14, 96, 13, 101, 1, 1},
    {BCT_RSS14_STACKED, 2, 2, 14, 50, 13, 57, 1, 1},
    {BCT_RSS14_STACKED, 3, 2, 14, 50, 13, 57, 1, 1},
    {BCT_RSS14_STACKED_OMNI, 2, 2, 14, 50, 69, 57, 1, 1},
    {BCT_RSS14_STACKED_OMNI, 3, 2, 14, 50, 69, 57, 1, 1},
    {BCT_RSS_LIMITED, 2, 3, 14, 74, 10, 74, 1, 1},
    {BCT_RSS_LIMITED, 3, 3, 14, 74, 10, 84, 1, 1},
    {BCT_RSS_EXPANDED, 2, 4, -1, -1, 34, 101, 1, 1},
    {BCT_RSS_EXPANDED, 3, 4, -1, -1, 34, 101, 1, 1},
    {BCT_RSS_EXPANDED_STACKED, 2, 4, -1, 0, -1, 101, 1, 1},
    {BCT_RSS_EXPANDED_STACKED, 3, 4, -1, 0, -1, 101, 1, 1},
    {BCT_EAN128, 2, 4, -1, -1, -1, 101, 1, 1},
    {BCT_EAN128, 3, 4, -1, -1, -1, 101, 1, 1},
    {BCT_EAN128, 4, -1, -1, -1, -1, -1, 1, 1},
};

namespace {

// These values match the second column of COMP_SYM_INFO, and the automatic choice counts upwards
// through them.
constexpr int kCCA = 2, kCCB = 3, kCCC = 4;
// The most data and error correction codewords a CC-C of error correction
// level 2, 3, 4 and 5 is chosen for.
constexpr int kCCCMaxCodewords[] = {48, 176, 352, 927};
constexpr int kPDFMaxRows = 90;

bool IsGS1128(int type) { return type == BCT_GS1_128 || type == BCT_EAN128; }

// Counts modules from the current pattern, so call it before _AddQZPatternHorz widens that
// pattern; afterwards the margins would be counted too.
int LinearModules(const tag_BarCode* bc) { return static_cast<int>(GetCountModules1D(bc, bc->pPattern)); }

// The room of the component the encodation targets (see GS1SetComponentCapacity).
int ComponentCapacity(encodeT* e, int bits, int* result, int param, int target)
{
    // CC-C has no version table, so the symbol is dimensioned here. For 80 bits: 10 bytes give 9
    // codewords, level 2 adds 8, and with the 3 leading ones the total is 20.
    if (target == ENCTGT_CC_C) {
        tag_BarCode* bc = e ? e->pBarCode : nullptr;
        if (!bc) return -1;
        // Five codewords hold six bytes.
        const int bytes = (bits + 7) / 8;
        const int c = bytes / 6 * 5 + bytes % 6;
        int k = 8, level = 2;
        // Automatic level: k doubles with each level until data and check codewords fit the limit.
        // 100 bytes make 84 codewords; 84 + 8 exceeds 48, so level 3 with k = 16 is taken, as 100
        // is within 176.
        if (bc->pdf417.nECLevel == -1) {
            int i = 0;
            while (k <= 64 && kCCCMaxCodewords[i] < k + c) {
                ++i;
                k *= 2;
            }
            if (k > 64) return -1;
            level = i + 2;
        } else {
            level = bc->pdf417.nECLevel;
            // A PDF417 level n has 2^(n+1) check codewords, so level 2 gives 8, the same pairing
            // the automatic branch starts from.
            k = 2 << level;
        }
        bc->pdf417.nECLevelUsed = level;
        // Length descriptor, the 920 and the byte latch come first.
        const int total = k + c + 3;
        int n = total;
        _ComputeRowCol(bc, 1, &n);
        int columns = bc->pdf417.nColumnsUsed > 0 ? bc->pdf417.nColumnsUsed : 1;
        // Rounds up, with the PDF417 minimum of 3 rows.
        const auto rowsFor = [total](int cols) { return std::max(3, (total + cols - 1) / cols); };
        int rows = rowsFor(columns);
        // Columns give way to rows while the symbol, row indicators and all,
        // would be more than four times as wide as high in codewords.
        while (rows <= kPDFMaxRows && columns + 4 > 4 * rows) rows = rowsFor(--columns);
        if (rows > kPDFMaxRows) return -1;
        // At the minimum height, unneeded columns are dropped: a total of 20 needs 7 columns,
        // since 3 x 7 = 21. Fewer than 4 columns are not used here.
        if (rows == 3) columns = std::max(4, (total + 2) / 3);
        // A PDF417 symbol holds at most 928 codewords in rows times columns.
        if (rows * columns > PDF_SYMBOL_CODEWORDS) return -1;
        bc->pdf417.nRowsUsed = rows;
        bc->pdf417.nColumnsUsed = columns;
        if (result) *result = 1;
        // The bit string fills the data room the symbol leaves.
        const int room = rows * columns - k - 3;
        // Returns the spare bits, so zero is still a fit and -1 means none. With 21 codewords, k =
        // 8 and 80 bits, the room is 10 codewords or 96 bits, which leaves 16.
        return (room / 5 * 6 + room % 5) * 8 - bits;
    }
    int capacity = 0;
    const int v = _FindCCABVersion(target == ENCTGT_CC_A, param, bits, &capacity);
    if (v < 0) return -1;
    if (result) *result = v;
    return capacity - bits;
}

// Registers ComponentCapacity from a constructor, so the encodation can ask for component room
// without calling into this code by name.
struct CapacityInstaller {
    CapacityInstaller() { GS1SetComponentCapacity(ComponentCapacity); }
};
// Exists for its constructor's effect during static initialisation; removing it as an unused
// object would drop the registration.
const CapacityInstaller g_installer;

// Null when nInfoRow is outside the table, as with the -1 stored for a pair that has no row.
// Callers turn that into an error code.
const tagCompSymInfo* RowOf(const tag_BarCode* bc)
{
    const int r = bc->compSym.nInfoRow;
    return (r >= 0 && r < COMP_SYM_INFO_ROWS) ? &COMP_SYM_INFO[r] : nullptr;
}

}  // namespace

// Returns the row index or -1. EAN-13 with component type 4 gives -1, because the rows with a 4
// belong to the two GS1-128 type codes.
int _GetCompSymInfo(int type, int ccType)
{
    for (int i = 0; i < COMP_SYM_INFO_ROWS; ++i)
        if (COMP_SYM_INFO[i].eLinearType == type && COMP_SYM_INFO[i].nCCType == ccType) return i;
    return -1;
}

int _GetCCABMaximumBits(int isCCA, int version)
{
    if (isCCA) return (version >= 0 && version < CCA_VERSION_COUNT) ? CCAVersionInfo[version].nMaxBits : 0;
    if (version < 0 || version >= MPDF_VERSION_COUNT) return 0;
    // Two data codewords are held back and the rest packed as bytes, five codewords to six bytes:
    // 21 data codewords leave 19, which hold 3 * 6 + 4 = 22 bytes or 176 bits.
    const int n = MPDFVersionInfo[version].nDataCodeWords - 2;
    return ((n / 5) * 6 + n % 5) * 8;
}

// Takes the first version in table order with the wanted column count and enough bits, so the
// order of the table decides the choice. On -1, capacity is left unwritten.
int _FindCCABVersion(int isCCA, int columns, int bits, int* capacity)
{
    int count = 0;
    const tag_MPDFVersionInfo* t = _GetCCVersionInfo(isCCA, &count);
    for (int i = 0; i < count; ++i) {
        if (t[i].nColumns != columns) continue;
        const int m = _GetCCABMaximumBits(isCCA, i);
        if (m >= bits) {
            if (capacity) *capacity = m;
            return i;
        }
    }
    return -1;
}

BCRESULT _CompSymCheck(tag_BarCode* bc)
{
    // The automatic choice starts at CC-A, so that is the row which must exist for the type.
    const int t = bc->compSym.eComponent == CC_AUTO ? CC_A : bc->compSym.eComponent;
    return BCIsCompositeComponentAllowed(bc->eBCType, t) ? BCE_OK : BCE_NOT_SUPPORTED;
}

// Encodes the current internal data for one target and reports the size of the bit string. A
// scratch buffer, when given, needs nIntDataLen + 1 bytes; nInfoRow must already be set for the
// component type being tried.
BCRESULT _PrepareBinaryString(tag_BarCode* bc, char* scratch, int target, unsigned char* buffer, int* bytes,
                              int* bits)
{
    const tagCompSymInfo* row = RowOf(bc);
    if (!row) return BCE_NOT_SUPPORTED;
    const int columns = row->nCCColumns;
    const int n = bc->nIntDataLen;
    // The encodation changes its data in place: it works on a copy, so that
    // every attempt of an automatic choice sees the data unchanged.
    std::vector<unsigned char> local;
    unsigned char* data = reinterpret_cast<unsigned char*>(scratch);
    if (!data) {
        local.assign(static_cast<size_t>(n) + 1, 0);
        data = local.data();
    }
    for (int i = 0; i < n; ++i) data[i] = static_cast<unsigned char>(_GetIntData(bc, bc->pIntData, i));
    data[n] = 0;
    const bool ccc = target == ENCTGT_CC_C;
    const bool setColumns = ccc && bc->pdf417.nColumns == -1;
    if (setColumns) {
        const int m = LinearModules(bc);
        // Picks the column count whose symbol comes closest to the linear one. A CC-C is 17 *
        // (columns + 4) + 1 modules wide, so 145 linear modules give 149 / 17 = 8.76, rounded to
        // 9, and 5 columns.
        bc->pdf417.nColumns = static_cast<int>((m + 9 - 5) / 17.0 + 0.5) - 4;
    }
    const int r = _packData(bc, data, buffer, columns, target);
    // Puts the automatic setting back before the result is tested, so a failed attempt doesn't
    // leave a fixed column count behind.
    if (setColumns) bc->pdf417.nColumns = -1;
    // This code is what makes the automatic choice try the next larger component.
    if (r < 0) return BCE_INPUT_TOO_LONG;
    if (ccc) {
        *bytes = r;
        *bits = 8 * r;
    } else {
        // For CC-A and CC-B the result is a version index, not a byte count. The whole capacity of
        // that version is reported, with bytes rounded up: 59 bits take 8 bytes.
        bc->mpdf417.nVersionUsed = r;
        *bits = _GetCCABMaximumBits(target == ENCTGT_CC_A, r);
        *bytes = (*bits + 7) / 8;
    }
    return BCE_OK;
}

// Replaces the record's internal data with the component's bit string, so the caller must prepare
// the linear data again afterwards. dataOffset is where the 2D part starts in the full input.
BCRESULT _CreateCompositeComponent(tag_BarCode* bc, int dataOffset)
{
    const int n = bc->nIntDataLen;
    std::vector<unsigned char> elems(static_cast<size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i) elems[static_cast<size_t>(i)] = static_cast<unsigned char>(_GetIntData(bc, bc->pIntData, i));
    int pos = 0;
    if (!_checkISO646data(elems.data(), n, 0, &pos)) {
        // pos counts from the start of the 2D part; the offset turns it into a position in the
        // caller's whole input.
        bc->nInvalidDataPos = dataOffset + pos;
        return BCE_WRONG_CHARACTER;
    }
    const bool automatic = bc->compSym.eComponent == CC_AUTO;
    int t = automatic ? kCCA : bc->compSym.eComponent;
    // CC-C is open to the GS1-128 types alone, so for the others the automatic choice ends at
    // CC-B.
    const int last = IsGS1128(bc->eBCType) ? kCCC : kCCB;
    std::vector<unsigned char> buffer(GS1_BUFFER_BYTES > 1033 ? GS1_BUFFER_BYTES : 1033, 0);
    int bytes = 0, bits = 0;
    BCRESULT hr;
    for (;;) {
        bc->compSym.nInfoRow = _GetCompSymInfo(bc->eBCType, t);
        if (bc->compSym.nInfoRow < 0) {
            hr = BCE_NOT_SUPPORTED;
            break;
        }
        std::vector<char> scratch(static_cast<size_t>(n) + 1, 0);
        // A failed attempt may have written part of its bits; the next one starts from zeros.
        std::fill(buffer.begin(), buffer.end(), 0);
        // Component types 2, 3 and 4 map to encodation targets 1, 2 and 3.
        hr = _PrepareBinaryString(bc, scratch.data(), t - 1, buffer.data(), &bytes, &bits);
        // Too much data is the one failure that moves on to a larger type. A fixed component type,
        // or any other error, ends the loop at once.
        if (hr != BCE_INPUT_TOO_LONG || !automatic || t >= last) break;
        ++t;
    }
    if (hr != BCE_OK) return hr;

    const int old = SwitchToCCSym(bc, t);
    bc->compSym.nCCTypeUsed = t;
    hr = _AllocIntData(bc, bytes);
    if (hr == BCE_OK) {
        bc->nIntDataBits = bits;
        for (int i = 0; i < bytes; ++i) _CopyToInt(bc, i, buffer[static_cast<size_t>(i)]);
        _CopyToInt(bc, bytes, 0);
        hr = _CreatePDF417(bc);
    }
    // Reached on failure as well, so the record never keeps the component's type after this point.
    bc->eBCType = old;
    return hr;
}

// Aligns the two parts by giving each a left offset in modules. It needs the finished linear
// pattern without margins and the component's type and columns.
BCRESULT _CompSymCalcQZ(tag_BarCode* bc)
{
    const tagCompSymInfo* row = RowOf(bc);
    if (!row) return BCE_INVALID_PARAMETER;
    auto& cs = bc->compSym;
    const int type = bc->eBCType;
    const int m = LinearModules(bc);
    // In the table -1 means the width is counted from the pattern and 0 means it comes from the
    // rss fields.
    cs.nLinearWidth = row->nLinearWidth == -1 ? m : row->nLinearWidth == 0 ? bc->rss.nWidth : row->nLinearWidth;
    cs.nCCWidth = cs.nCCTypeUsed == kCCC ? bc->pdf417.nColumnsUsed * 17 + 69 : row->nCCWidth - 2;
    cs.nLinearLeft = cs.nLinearRight = cs.nCCLeft = 0;
    switch (type) {
    // For EAN-13 this is 113 - 99 - 6 = 8. EAN-8 with CC-B gives 81 - 82 - 6 = -7, which is
    // resolved below by moving the linear part instead.
    case BCT_EAN8: case BCT_EAN13: cs.nCCLeft = cs.nLinearWidth - cs.nCCWidth - 6; break;
    case BCT_UPCA: case BCT_UPCE: cs.nCCLeft = cs.nLinearWidth - cs.nCCWidth - 8; break;
    case BCT_GS1_128: case BCT_EAN128:
        if (cs.nCCTypeUsed == kCCC) {
            cs.nLinearLeft = 7;
            // Fills the linear row up to the component's width: 5 columns make 154 modules, so a
            // 145-module symbol with 7 on the left gets 2 on the right.
            cs.nLinearRight = cs.nCCWidth - (m + 7) > 0 ? cs.nCCWidth - (m + 7) : 0;
        } else {
            // ISO/IEC 24723: from 9 symbol characters on, the component ends
            // over character (c - 9) / 2 counted from the right, the stop
            // being 0. The stop is 13 modules wide, every other character 11.
            const int c = (cs.nLinearWidth - 1) / 11;
            if (c > 8) {
                // At 145 modules c is 13 and p is 2, so end = 145 - 13 - 11 = 121 and the
                // component starts at 121 - 99 - 1 = 21.
                const int p = (c - 9) / 2;
                const int end = p ? cs.nLinearWidth - 13 - 11 * (p - 1) : cs.nLinearWidth;
                cs.nCCLeft = end - cs.nCCWidth - 1;
            }
        }
        break;
    case BCT_RSS14: case BCT_RSS_LIMITED: case BCT_RSS14_TRUNCATED:
        cs.nLinearLeft = cs.nCCWidth - cs.nLinearWidth + 1;
        break;
    case BCT_RSS_EXPANDED: case BCT_RSS_EXPANDED_STACKED: cs.nCCLeft = 2; break;
    case BCT_RSS14_STACKED: case BCT_RSS14_STACKED_OMNI: cs.nCCLeft = 1; break;
    default: return BCE_INVALID_PARAMETER;
    }
    // A negative offset can't be drawn, so the other part moves right by the same amount and their
    // relative position stays. The EAN-8 value of -7 becomes a linear offset of 7.
    if (cs.nCCLeft < 0) {
        cs.nLinearLeft -= cs.nCCLeft;
        cs.nCCLeft = 0;
    }
    // The same in the other direction: a limited symbol with CC-A gets 72 - 74 + 1 = -1, so the
    // component moves one module right.
    if (cs.nLinearLeft < 0) {
        cs.nCCLeft -= cs.nLinearLeft;
        cs.nLinearLeft = 0;
    }
    return BCE_OK;
}

// Uses the widths and offsets set by _CompSymCalcQZ, so it must run after it. Heights are in
// modules.
BCRESULT _CompSymCalcSize(tag_BarCode* bc)
{
    const tagCompSymInfo* row = RowOf(bc);
    if (!row) return BCE_INVALID_PARAMETER;
    auto& cs = bc->compSym;
    cs.nLinearHeight = row->nLinearHeight;
    if (cs.nLinearHeight == -1)
        cs.nLinearHeight = IsGS1128(bc->eBCType) ? cs.nLinearWidth * 15 / 100 : bc->rss.nHeight;
    // A component row is 3 modules high for CC-C and 2 for CC-A and CC-B.
    cs.nCCHeight = bc->pdf417.nRowsUsed * (cs.nCCTypeUsed == kCCC ? 3 : 2);
    cs.nSepRows = row->nSepRows;
    cs.nSepRowHeight = row->nSepRowHeight;
    // The symbol reaches to whichever part ends further right. For EAN-13 the component ends at 99
    // + 8 = 107 and the linear part at 113, so the width is 113.
    const int a = cs.nCCWidth + cs.nCCLeft, b = cs.nLinearWidth + cs.nLinearLeft;
    cs.nWidth = a > b ? a : b;
    cs.nHeight = cs.nSepRows * cs.nSepRowHeight + cs.nLinearHeight + cs.nCCHeight;
    return BCE_OK;
}

// Writes all separator rows one after another into a single string, which drawing cuts into
// nSepRows equal pieces. The linear pattern must already carry its left margin.
BCRESULT _CompSymSeparator(tag_BarCode* bc)
{
    auto& cs = bc->compSym;
    if (!bc->pPattern) return BCE_OUT_OF_MEMORY;
    int L = static_cast<int>(strlen(bc->pPattern));
    const int size = cs.nWidth * (cs.nSepRows > 0 ? cs.nSepRows : 1) + 2;
    // The buffer belongs to the record and grows when needed; if realloc fails, the old buffer and
    // its size stay valid.
    if (cs.nSeparatorSize < size) {
        char* p = static_cast<char*>(realloc(cs.pszSeparator, static_cast<size_t>(size)));
        if (!p) return BCE_OUT_OF_MEMORY;
        cs.pszSeparator = p;
        cs.nSeparatorSize = size;
    }
    memset(cs.pszSeparator, 0, static_cast<size_t>(cs.nSeparatorSize));
    const int type = bc->eBCType;
    // A pattern of several rows is one string, so the length is divided to cover a single row.
    // GS1-128 is left out because its pattern is one row.
    if (!IsGS1128(type) && bc->rss.nRows > 0) L /= bc->rss.nRows;
    char* out = cs.pszSeparator;
    BCRESULT hr = BCE_OK;
    switch (type) {
    case BCT_EAN13: case BCT_EAN8: case BCT_UPCA: case BCT_UPCE: {
        // a is the column of the left guard bar and b the number of modules between the outermost
        // bars. For EAN-13 these bars stand at 11 and 11 + 93 + 1 = 105.
        int a = 11, b = 93;
        if (type == BCT_EAN8) {
            // With CC-B the linear part was moved 7 modules right, so its guard bar is at 14
            // rather than 7.
            a = cs.nCCTypeUsed == kCCB ? 14 : 7;
            b = 65;
        } else if (type == BCT_UPCA) {
            a = 9;
        } else if (type == BCT_UPCE) {
            a = 9;
            b = 49;
        }
        const int c = cs.nWidth - a - b - 2;
        // Guarantees that the rightmost dark module, at a + b + 2 in the middle row, still lies
        // inside the row.
        if (c < 1) return BCE_UNEXPECTED;
        // The dark modules of the outer rows stand over the outermost guard
        // bars, those of the middle row one module outside them.
        const int shift[3] = {0, 1, 0};
        for (int r = 0; r < 3; ++r) {
            char* p = out + r * cs.nWidth;
            memset(p, 'a', static_cast<size_t>(cs.nWidth));
            p[a - shift[r]] = 'A';
            p[a + b + 1 + shift[r]] = 'A';
        }
        out[3 * cs.nWidth] = 0;
        return BCE_OK;
    }
    case BCT_GS1_128: case BCT_EAN128:
        // The left margin is part of the pattern by now, so the length handed over includes
        // nLinearLeft and the separator lines up with the bars.
        hr = _GetRSSSeparator(5, bc->pPattern, nullptr, L, 0, cs.nLinearLeft + cs.nLinearWidth, out, cs.nLinearLeft, 1);
        break;
    case BCT_RSS14: case BCT_RSS14_TRUNCATED:
        hr = _GetRSSSeparator(6, bc->pPattern, nullptr, L, 0, cs.nLinearLeft + cs.nLinearWidth, out, cs.nLinearLeft, 1);
        break;
    case BCT_RSS_LIMITED:
        hr = _GetRSSSeparator(4, bc->pPattern, nullptr, L, 0, cs.nLinearLeft + cs.nLinearWidth, out, cs.nLinearLeft, 1);
        break;
    case BCT_RSS_EXPANDED: case BCT_RSS_EXPANDED_STACKED:
        // No left margin is passed, because _CompSymCalcQZ leaves nLinearLeft at 0 for the
        // expanded types and offsets the component instead.
        hr = _GetRSSSeparator(3, bc->pPattern, nullptr, L, 0, cs.nLinearWidth, out, 0, 1);
        if (hr == BCE_OK) _compactRSSSeparator(3, out, cs.nLinearWidth, 0);
        break;
    case BCT_RSS14_STACKED: case BCT_RSS14_STACKED_OMNI:
        hr = _GetRSSSeparator(1, bc->pPattern, nullptr, L, 0, cs.nLinearWidth, out, 0, 1);
        break;
    default: return BCE_INVALID_PARAMETER;
    }
    if (hr != BCE_OK) return hr;
    // Light modules up to the symbol's width, so that the row has the
    // module width of the rows around it. The row is pattern letters now,
    // several modules a letter: count modules, not letters.
    int i = static_cast<int>(strlen(out));
    for (int m = static_cast<int>(GetCountModules1D(bc, out)); m < cs.nWidth && i < size - 1; ++m) out[i++] = 'a';
    out[i] = 0;
    return BCE_OK;
}

// Runs each step only if those before it succeeded, and returns the first error.
BCRESULT _CreateCompositeBarCode(tag_BarCode* bc, const char* data, int len, int linearLen, int pos)
{
    BCRESULT hr = _CompSymCheck(bc);
    if (hr == BCE_OK) hr = _PrepareIntData(bc, data + pos, len - pos, 0);
    if (hr == BCE_OK) hr = _CreateCompositeComponent(bc, pos);
    // The component's bit string took the place of the internal data, so the linear part is loaded
    // again here.
    if (hr == BCE_OK) hr = _PrepareIntData(bc, data, linearLen, 1);
    // The GS1-128 linkage character tells CC-C from CC-A and CC-B, so the linear pattern is made
    // again once CC-C is chosen. This must precede _CompSymCalcQZ, which counts its modules.
    if (hr == BCE_OK && bc->compSym.nCCTypeUsed == kCCC) hr = _CreateCode128(bc);
    if (hr == BCE_OK) hr = _CompSymCalcQZ(bc);
    if (hr == BCE_OK) hr = _CompSymCalcSize(bc);
    // The left margin goes in before the separator is derived, to keep the two aligned; the right
    // margin follows afterwards, so it doesn't enter the separator's source.
    if (hr == BCE_OK) hr = _AddQZPatternHorz(bc, bc->compSym.nLinearLeft, 0);
    if (hr == BCE_OK) hr = _CompSymSeparator(bc);
    if (hr == BCE_OK) hr = _AddQZPatternHorz(bc, 0, bc->compSym.nLinearRight);
    // Set for a failure in any step, including those of the linear part, and cleared by a
    // successful create.
    bc->compSym.bErrorInCC = hr != BCE_OK ? 1 : 0;
    return hr;
}

// Draws from top to bottom: component, separator rows, linear symbol. Drawing stops at the first
// error.
BCRESULT DrawCompositeBarcode(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect)
{
    auto& cs = bc->compSym;
    const double text = GetTextAreaHeight(bc, ctx);
    TRectangle box = rect;
    cs.dModuleHeight = ComputeBoundingRect(bc, ctx, rect, cs.nWidth, cs.nHeight, CanBarCodeGrowVertical(bc, bc->eBCType),
                                           &box, &cs.dSymbolHeight, text);
    const double m = cs.dModuleHeight;
    TRectangle band{};
    GetRowBlockRectangle(bc, box, &band, 0, cs.nCCHeight, 0.0, m);
    const int old = SwitchToCCSym(bc, cs.nCCTypeUsed);
    BCRESULT hr = DrawPDF417(bc, ctx, band, 1);
    // The linear type must be back before DrawNonCompositeBarcode runs, and also when drawing the
    // component failed.
    bc->eBCType = old;
    if (hr == BCE_OK && cs.pszSeparator && cs.nSepRows > 0) {
        // Letters per separator row. With three rows each has one letter per module; a single row
        // takes the whole string, whose letters can span several modules.
        const int L = static_cast<int>(strlen(cs.pszSeparator)) / cs.nSepRows;
        for (int i = 0; i < cs.nSepRows && hr == BCE_OK; ++i) {
            GetRowBlockRectangle(bc, box, &band, cs.nCCHeight + i * cs.nSepRowHeight,
                                 cs.nCCHeight + (i + 1) * cs.nSepRowHeight, 0.0, m);
            hr = DrawRowPattern(bc, ctx, band, cs.pszSeparator + i * L, L);
        }
    }
    if (hr == BCE_OK) {
        // The linear part takes all the height left below the component and separator. For EAN-13
        // with 10 component rows it starts at (3 * 2 + 20) * m = 26 module heights.
        const double y = (cs.nSepRows * cs.nSepRowHeight + cs.nCCHeight) * m;
        GetRowBlockRectangle(bc, box, &band, 0, 1, y, cs.dSymbolHeight - y);
        hr = DrawNonCompositeBarcode(bc, ctx, band);
    }
    return hr;
}

// ---- Interface -------------------------------------------------------------

int BCGet2DCompositeComponent(tag_BarCode* bc) { return bc ? bc->compSym.eComponent : 0; }

BCRESULT BCSet2DCompositeComponent(tag_BarCode* bc, int component)
{
    const BCRESULT hr =
        SetChecked(bc, component, InRange(CC_NONE, CC_C), &tag_BarCode::compSym, &tagBCCompSym::eComponent);
    // Choosing no component also clears the presence flag; choosing one doesn't set it here.
    if (hr == BCE_OK && component == CC_NONE) bc->compSym.bCCPresent = 0;
    return hr;
}

int BCGet_CompSym_IsCCPresent(tag_BarCode* bc) { return bc ? bc->compSym.bCCPresent : 0; }

int BCGet_CompSym_IsCCAvailable(tag_BarCode* bc, int ccType)
{
    return bc && _GetCompSymInfo(bc->eBCType, ccType) >= 0 ? 1 : 0;
}

int BCGet_CompSym_ErrorInCC(tag_BarCode* bc) { return bc ? bc->compSym.bErrorInCC : 0; }

// True when the type has a row for at least one component type.
int BCIsCompositeAllowed(int type)
{
    for (const tagCompSymInfo& r : COMP_SYM_INFO)
        if (r.eLinearType == type) return 1;
    return 0;
}

int BCIsCompositeComponentAllowed(int type, int ccType) { return _GetCompSymInfo(type, ccType) >= 0 ? 1 : 0; }


namespace {

// The fixed data length of the linear part, such as 13 for EAN-13, -1 for types of variable length
// such as GS1-128, and 0 for a type that can't be composite.
int LinearDataLength(int type)
{
    const int row = _GetCompSymInfo(type, CC_A);
    return row < 0 ? 0 : COMP_SYM_INFO[row].nLinearDataLen;
}

}  // namespace

// The initialisers are positional, so their order must follow the members of BCCompositeOps.
const BCCompositeOps g_compositeOps = {_CompSymCheck, _CreateCompositeBarCode, DrawCompositeBarcode, _checkISO646data,
                                       LinearDataLength};
