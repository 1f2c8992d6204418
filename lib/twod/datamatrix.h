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

// Rows for the characters 32..127 and the pseudo characters 128 (FNC1) and
// 129 (Upper Shift); null outside.
const tagDMCharSet* _DMCharSet(int c);
inline constexpr int DM_CHAR_FNC1 = 128;
inline constexpr int DM_CHAR_UPPER_SHIFT = 129;

// The encodation the look-ahead chooses for values[0..count) coming from
// `current`. 0 or a result code.
int LookupMode(const uint16_t* values, long count, tagDMEncodation current, tagDMEncodation* next);

// Encodes the record's 16-bit internal data into data and check codewords
// (pPattern; nPatternLen data codewords including pads) and builds the
// module matrix (dm.modules). 0 or a result code.
int _CreateDataMatrix(tag_BarCode* bc);

// The ECC 200 placement (ISO/IEC 16022 Annex F) of codewords over an
// nrow x ncol mapping matrix: grid[r * ncol + c] becomes 1 dark, 0 light.
void _DMPlaceCodewords(const uint8_t* codewords, int nrow, int ncol, uint8_t* grid);

struct tag_DrawContext;
struct BCTypeDescriptor;

// The descriptors of BCT_DATAMATRIX and of the two HIBC Data Matrix types,
// which have no structured append.
extern const BCTypeDescriptor g_DataMatrixType;
extern const BCTypeDescriptor g_HibcDataMatrixType;

int DrawDataMatrix(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect);
int Datamatrix_ComputeBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, TRectangle* out);
// Rows and columns of the symbol the last create built; 0 when none.
int DM_GetSymbolRows(const tag_BarCode* bc);
int DM_GetSymbolCols(const tag_BarCode* bc);

// Datamatrix_GetSize, Datamatrix_GetCapacity and
// Datamatrix_GetRequiredVersion are exported (zorvanta.h).
void DeleteDataMatrixSizes();
