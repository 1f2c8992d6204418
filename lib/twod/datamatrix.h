// Data Matrix ECC 200 (ISO/IEC 16022): size table, encoder, placement and
// the module matrix the create leaves in the record.
#pragma once

#include <cstdint>

#include "core/barcstruct.h"

// Function codes of the 16-bit internal data that the encoder reads.
inline constexpr int DM_FC_ECI = 256;
inline constexpr int DM_FC_RESERVED = 257;
inline constexpr int DM_FC_FNC1 = 262;

enum tagE_DMSizes { DMSIZE_AUTO = 0, DMSIZE_144 = 24, DMSIZE_COUNT = 31 };

enum tagE_DMFormat {
    DMFMT_NONE = 0,
    DMFMT_FNC1_FIRST = 1,
    DMFMT_FNC1_SECOND = 2,
    DMFMT_MACRO05 = 3,
    DMFMT_MACRO06 = 4,
    DMFMT_READER_PROGRAMMING = 5
};

enum tagDMEncodation {
    DMENC_ASCII = 0,
    DMENC_C40 = 1,
    DMENC_BASE256 = 2,
    DMENC_EDIFACT = 3,
    DMENC_TEXT = 4,
    DMENC_X12 = 5
};

// One symbol size (ISO/IEC 16022 Table 7). Squares have nRegionsH regions
// above one another too, rectangles one.
struct tagDMSize {
    int32_t nDataWords;
    int32_t nECWords;
    int32_t nRows;
    int32_t nCols;
    int32_t nBlocks;
    int32_t nRegionRows;
    int32_t nRegionCols;
    int32_t nRegionsH;
    const char* pszName;
};

// A character's place in the C40, Text and X12 sets (ISO/IEC 16022 Annex C,
// 5.2.7): set 0 basic, 1..3 Shift 1..3, -1 not encodable.
struct tagDMCharSet {
    int8_t c40Set, c40Value;
    int8_t textSet, textValue;
    int8_t x12Set, x12Value;
};

// Entry 0 (automatic) for an index outside 0..30.
const tagDMSize* GetDatamatrixSize(int index);
bool _DMIsRectangle(int index);
int _GetDataRows(int index);
int _GetDataCols(int index);

inline constexpr int DM_CHAR_FNC1 = 128;
inline constexpr int DM_CHAR_UPPER_SHIFT = 129;

// Characters 32..127, then FNC1 and Upper Shift: C40, Text and X12
// (set, value).
inline constexpr tagDMCharSet s_DMEncodation[98] = {
    {0, 3, 0, 3, 0, 3},  // SP
    {2, 0, 2, 0, -1, -1},  // !
    {2, 1, 2, 1, -1, -1},  // DQUOTE
    {2, 2, 2, 2, -1, -1},  // #
    {2, 3, 2, 3, -1, -1},  // $
    {2, 4, 2, 4, -1, -1},  // %
    {2, 5, 2, 5, -1, -1},  // &
    {2, 6, 2, 6, -1, -1},  // '
    {2, 7, 2, 7, -1, -1},  // (
    {2, 8, 2, 8, -1, -1},  // )
    {2, 9, 2, 9, 0, 1},  // *
    {2, 10, 2, 10, -1, -1},  // +
    {2, 11, 2, 11, -1, -1},  // ,
    {2, 12, 2, 12, -1, -1},  // -
    {2, 13, 2, 13, -1, -1},  // .
    {2, 14, 2, 14, -1, -1},  // /
    {0, 4, 0, 4, 0, 4},  // 0
    {0, 5, 0, 5, 0, 5},  // 1
    {0, 6, 0, 6, 0, 6},  // 2
    {0, 7, 0, 7, 0, 7},  // 3
    {0, 8, 0, 8, 0, 8},  // 4
    {0, 9, 0, 9, 0, 9},  // 5
    {0, 10, 0, 10, 0, 10},  // 6
    {0, 11, 0, 11, 0, 11},  // 7
    {0, 12, 0, 12, 0, 12},  // 8
    {0, 13, 0, 13, 0, 13},  // 9
    {2, 15, 2, 15, -1, -1},  // :
    {2, 16, 2, 16, -1, -1},  // ;
    {2, 17, 2, 17, -1, -1},  // <
    {2, 18, 2, 18, -1, -1},  // =
    {2, 19, 2, 19, 0, 2},  // >
    {2, 20, 2, 20, -1, -1},  // ?
    {2, 21, 2, 21, -1, -1},  // @
    {0, 14, 3, 1, 0, 14},  // A
    {0, 15, 3, 2, 0, 15},  // B
    {0, 16, 3, 3, 0, 16},  // C
    {0, 17, 3, 4, 0, 17},  // D
    {0, 18, 3, 5, 0, 18},  // E
    {0, 19, 3, 6, 0, 19},  // F
    {0, 20, 3, 7, 0, 20},  // G
    {0, 21, 3, 8, 0, 21},  // H
    {0, 22, 3, 9, 0, 22},  // I
    {0, 23, 3, 10, 0, 23},  // J
    {0, 24, 3, 11, 0, 24},  // K
    {0, 25, 3, 12, 0, 25},  // L
    {0, 26, 3, 13, 0, 26},  // M
    {0, 27, 3, 14, 0, 27},  // N
    {0, 28, 3, 15, 0, 28},  // O
    {0, 29, 3, 16, 0, 29},  // P
    {0, 30, 3, 17, 0, 30},  // Q
    {0, 31, 3, 18, 0, 31},  // R
    {0, 32, 3, 19, 0, 32},  // S
    {0, 33, 3, 20, 0, 33},  // T
    {0, 34, 3, 21, 0, 34},  // U
    {0, 35, 3, 22, 0, 35},  // V
    {0, 36, 3, 23, 0, 36},  // W
    {0, 37, 3, 24, 0, 37},  // X
    {0, 38, 3, 25, 0, 38},  // Y
    {0, 39, 3, 26, 0, 39},  // Z
    {2, 22, 2, 22, -1, -1},  // [
    {2, 23, 2, 23, -1, -1},  // backslash
    {2, 24, 2, 24, -1, -1},  // ]
    {2, 25, 2, 25, -1, -1},  // ^
    {2, 26, 2, 26, -1, -1},  // _
    {3, 0, 3, 0, -1, -1},  // `
    {3, 1, 0, 14, -1, -1},  // a
    {3, 2, 0, 15, -1, -1},  // b
    {3, 3, 0, 16, -1, -1},  // c
    {3, 4, 0, 17, -1, -1},  // d
    {3, 5, 0, 18, -1, -1},  // e
    {3, 6, 0, 19, -1, -1},  // f
    {3, 7, 0, 20, -1, -1},  // g
    {3, 8, 0, 21, -1, -1},  // h
    {3, 9, 0, 22, -1, -1},  // i
    {3, 10, 0, 23, -1, -1},  // j
    {3, 11, 0, 24, -1, -1},  // k
    {3, 12, 0, 25, -1, -1},  // l
    {3, 13, 0, 26, -1, -1},  // m
    {3, 14, 0, 27, -1, -1},  // n
    {3, 15, 0, 28, -1, -1},  // o
    {3, 16, 0, 29, -1, -1},  // p
    {3, 17, 0, 30, -1, -1},  // q
    {3, 18, 0, 31, -1, -1},  // r
    {3, 19, 0, 32, -1, -1},  // s
    {3, 20, 0, 33, -1, -1},  // t
    {3, 21, 0, 34, -1, -1},  // u
    {3, 22, 0, 35, -1, -1},  // v
    {3, 23, 0, 36, -1, -1},  // w
    {3, 24, 0, 37, -1, -1},  // x
    {3, 25, 0, 38, -1, -1},  // y
    {3, 26, 0, 39, -1, -1},  // z
    {3, 27, 3, 27, -1, -1},  // {
    {3, 28, 3, 28, -1, -1},  // |
    {3, 29, 3, 29, -1, -1},  // }
    {3, 30, 3, 30, -1, -1},  // ~
    {3, 31, 3, 31, -1, -1},  // DEL
    {2, 27, 2, 27, -1, -1},  // FNC1
    {2, 30, 2, 30, -1, -1},  // UPPER_SHIFT
};

// Rows for the characters 32..127 and the pseudo characters 128 (FNC1) and
// 129 (Upper Shift); null outside. In the header so that the encoder's
// character tables are worked out at compile time.
constexpr const tagDMCharSet* _DMCharSet(int c)
{
    return (c >= 32 && c <= DM_CHAR_UPPER_SHIFT) ? &s_DMEncodation[c - 32] : nullptr;
}

// The encodation the look-ahead chooses for values[0..count) coming from
// `current`. 0 or a result code.
BCRESULT LookupMode(const uint16_t* values, long count, tagDMEncodation current, tagDMEncodation* next);

// Encodes the record's 16-bit internal data into data and check codewords
// (pPattern; nPatternLen data codewords including pads) and builds the
// module matrix (dm.modules). 0 or a result code.
BCRESULT _CreateDataMatrix(tag_BarCode* bc);

// The ECC 200 placement (ISO/IEC 16022 Annex F) of codewords over an
// nrow x ncol mapping matrix: grid[r * ncol + c] becomes 1 dark, 0 light.
void _DMPlaceCodewords(const uint8_t* codewords, int nrow, int ncol, uint8_t* grid);

struct tag_DrawContext;
struct BCTypeDescriptor;

// The descriptors of BCT_DATAMATRIX and of the two HIBC Data Matrix types,
// which have no structured append.
extern const BCTypeDescriptor g_DataMatrixType;
extern const BCTypeDescriptor g_HibcDataMatrixType;

BCRESULT DrawDataMatrix(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect);
BCRESULT Datamatrix_ComputeBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, TRectangle* out);
// Rows and columns of the symbol the last create built; 0 when none.
int DM_GetSymbolRows(const tag_BarCode* bc);
int DM_GetSymbolCols(const tag_BarCode* bc);

// Datamatrix_GetSize, Datamatrix_GetCapacity and
// Datamatrix_GetRequiredVersion are exported (zorvanta.h).
void DeleteDataMatrixSizes();
