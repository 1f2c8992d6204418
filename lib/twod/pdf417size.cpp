// Sizes, capacities and codeword estimates of the PDF417 family for the
// size interface and the layouts of multiple barcodes.
#include <cmath>
#include <cstring>

#include "core/data.h"
#include "render/barcsize.h"
#include "twod/pdf417.h"

namespace {

// Byte capacity of MicroPDF417 versions 0 (automatic: the largest) to 34.
const int kMPDFByteCapacity[MPDF_VERSION_COUNT + 1] = {
    150, 3, 7, 10, 13, 18, 22, 8, 14, 21, 27, 33, 38, 43, 6, 10, 15, 20, 27, 39, 54, 68, 82, 97,
    8, 13, 20, 27, 34, 45, 63, 85, 106, 128, 150};

// An explicit nECLevel wins and -1 asks for a computed one. fromTotal tells whether n counts the
// codewords of the whole symbol, as in PDF417_EstimateCapacity, or those before error correction,
// as in PDF417_EstimateRows.
int Level(const tag_BarCode* bc, int fromTotal, int n)
{
    if (bc->pdf417.nECLevel != -1) return bc->pdf417.nECLevel;
    return fromTotal ? PDF417_ComputeEclFromTotalCodewords(bc->eBCType, n)
                     : PDF417_ComputeEclFromCodewords(bc->eBCType, n);
}

// 2^(level + 1); a MicroPDF417 type's level -1 gives 1.
int ECCount(int level) { return level < -1 ? 0 : 1 << (level + 1); }

int Length(const char* s) { return s ? static_cast<int>(strlen(s)) : 0; }

}  // namespace

uint32_t PDF417_GetSize(int rows, int columns, double moduleWidth, double rowHeight, int truncated)
{
    const int width = CountModulesPerRowOfPDF417(truncated ? BCT_PDF417_TRUNCATED : BCT_PDF417, columns);
    // The row height is rounded to whole modules before the multiplication: 10 rows of 0.9 at a
    // module width of 0.33 give 3 modules a row, 30 in all. The caller finds this in the high 16
    // bits and the width in the low 16.
    const int height = moduleWidth > 0.0 ? rows * RoundToInt(rowHeight / moduleWidth) : 0;
    return (static_cast<uint32_t>(width) & 0xFFFFu) | (static_cast<uint32_t>(height) << 16);
}

// Byte compaction packs 6 bytes into 5 codewords, and 6 more are added as a fixed reserve: 12
// bytes give 10 + 6 = 16.
int PDF417_EstimateNumberOfCodewords(int n) { return n * 5 / 6 + 6; }

int PDF417_EstimateCodewordsOfStructApp(const tag_BarCode* bc)
{
    if (!bc) return 0;
    if (_IsMacroPDF417(bc)) {
        // In the macro fields -1 marks an optional number as absent, and each string is counted at
        // one codeword per character.
        const tagBCMacroPDF417& m = bc->pdf417.macro;
        int n = 1 + 5 + Length(m.pszFileID);
        if (m.pszFileName) n += Length(m.pszFileName);
        if (m.nSegCount != -1) n += 5;
        if (m.nTimeStamp != -1) n += 10;
        n += Length(m.pszSender) + Length(m.pszAddressee);
        if (m.nFileSize != -1) n += 4;
        if (m.nCheckSum != -1) n += 5;
        if (m.bSegLast == 1) n += 1;
        return n;
    }
    return bc->multiBC.eStructApp == 2 ? PDF417_EstimateNumberOfCodewords(4) : 0;
}

int PDF417_MaxColumnsBySpace(int modules, int truncated)
{
    // Inverse of PDF417_RequiredHorizontalModules, whose 69 is 4 * 17 + 1 and 35 is 2 * 17 + 1. 5
    // columns need 154 modules, and 153 / 17 - 4 gives 5 again.
    const int c = (modules - 1) / 17 - (truncated ? 2 : 4);
    return c < 0 ? 0 : c > 30 ? 30 : c;
}

int PDF417_RequiredHorizontalModules(int columns, int truncated) { return 17 * columns + (truncated ? 35 : 69); }

int PDF417_MaxRowsBySpace(tag_BarCode* bc, int modules, double moduleWidth)
{
    if (!bc) return 0;
    int rows;
    if (bc->pdf417.nRowHeight == -1) {
        rows = modules / 3;
    } else {
        // nRowHeight is in thousandths of the unit of moduleWidth: 1000 at a width of 0.25 makes a
        // row 4 modules high.
        const double h = bc->pdf417.nRowHeight / 1000.0 / moduleWidth;
        rows = h > 0.0 ? static_cast<int>(modules / h) : 0;
    }
    return rows > 90 ? 90 : rows;
}

int PDF417_RequiredVerticalModules(const tag_BarCode* bc, int rows, double moduleWidth)
{
    // An automatic row height counts as 3 modules, and so does a module width that cannot be
    // divided by.
    const double h = (bc->pdf417.nRowHeight == -1 || moduleWidth <= 0.0) ? 3.0 : bc->pdf417.nRowHeight / 1000.0 / moduleWidth;
    return static_cast<int>(std::ceil(rows * h));
}

int PDF417_MaxColumnsFromRows(int rows) { return rows > 0 ? PDF_SYMBOL_CODEWORDS / rows : 0; }

int PDF417_MaxRowsFromColumns(int columns) { return columns > 0 ? PDF_SYMBOL_CODEWORDS / columns : 0; }

int PDF417_EstimateCapacity(tag_BarCode* bc, int rows, int columns)
{
    if (!bc) return 0;
    const int total = rows * columns;
    // With 10 rows, 4 columns, level 2 and no structured append, 40 - 8 - 5 leaves 27 codewords,
    // and (27 * 6 - 6) / 5 gives 31 bytes.
    int a = total - PDF417_EstimateCodewordsOfStructApp(bc) - ECCount(Level(bc, 1, total)) - 5;
    if (a <= 0) a = 2;
    return (a * 6 - 6) / 5;
}

int PDF417_EstimateRows(tag_BarCode* bc, int bytes, int columns)
{
    if (!bc || columns <= 0) return 0;
    const int c = PDF417_EstimateNumberOfCodewords(bytes) + PDF417_EstimateCodewordsOfStructApp(bc);
    const int n = c + ECCount(Level(bc, 0, c));
    // Rounds up, so that a partly filled last row is counted.
    return (n + columns - 1) / columns;
}

// Rows and columns are interchangeable in that division, so the known row count takes the place of
// the columns.
int PDF417_EstimateColumns(tag_BarCode* bc, int bytes, int rows) { return PDF417_EstimateRows(bc, bytes, rows); }

uint32_t MicroPDF_GetSize(int version)
{
    // Version 0 has a capacity but no size of its own, so it gets the error value too.
    if (version < 1 || version > MPDF_VERSION_COUNT) return 0xFFFDFFFFu;
    const tag_MPDFVersionInfo& v = MPDFVersionInfo[version - 1];
    // The row and one light module on each side.
    const int width = 17 * v.nColumns + (v.nColumns > 2 ? 31 : 21) + 2;
    return static_cast<uint32_t>(width) | (static_cast<uint32_t>(2 * v.nRows) << 16);
}

int MicroPDF_GetCapacity(int version, int structAppMode)
{
    if (version < 0 || version > MPDF_VERSION_COUNT) return 0;
    int c = kMPDFByteCapacity[version];
    if (structAppMode == 1) c -= 10;
    if (structAppMode == 2) c -= 4;
    return c < 0 ? 0 : c;
}

int MicroPDF_GetRequiredVersion(int length, int structAppMode)
{
    // The first match in table order wins, not the tightest: 8 bytes give version 3 with 10,
    // although version 7 holds exactly 8. Version 0 is skipped, and -1 means that no version is
    // large enough.
    for (int v = 1; v <= MPDF_VERSION_COUNT; ++v)
        if (MicroPDF_GetCapacity(v, structAppMode) >= length) return v;
    return -1;
}
