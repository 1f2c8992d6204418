// MaxiCode (ISO/IEC 16023): the encoder that turns the internal data into
// the 144 codewords of the record's pattern buffer and the hexagon grid kept
// in the record, and the drawing of that grid with its bull's-eye.
#pragma once

#include <cstdint>

#include "core/barcstruct.h"
#include "core/typeregistry.h"

struct tag_DrawContext;

inline constexpr int MAXI_SETS = 5;  // code sets A to E, numbered 0 to 4
inline constexpr int MAXI_SET_A = 0;
inline constexpr int MAXI_SET_B = 1;
inline constexpr int MAXI_SET_C = 2;
inline constexpr int MAXI_SET_D = 3;
inline constexpr int MAXI_SET_E = 4;

// Function codes of the encoder: rows 256 and up of the code-set table.
enum : int {
    MAXI_LATCH_A = 256,
    MAXI_LATCH_B = 257,
    MAXI_SHIFT_A = 258,
    MAXI_SHIFT_B = 259,
    MAXI_SHIFT_C = 260,
    MAXI_SHIFT_D = 261,
    MAXI_SHIFT_E = 262,
    MAXI_2SHIFT_A = 263,
    MAXI_3SHIFT_A = 264,
    MAXI_LOCK_C = 265,
    MAXI_LOCK_D = 266,
    MAXI_LOCK_E = 267,
    MAXI_NUMERIC_SHIFT = 268,
    MAXI_ECI = 269,  // FC_MAXI_ECI in the internal data
    MAXI_PAD = 270,
};
inline constexpr int MAXI_TABLE_ROWS = 273;

inline constexpr int MAXI_CODEWORDS = 144;
inline constexpr int MAXI_ROWS = 33;
inline constexpr int MAXI_COLUMNS = 30;  // odd rows use 29 of them

// The codeword of a byte value (0-255) or function code (256-272) in each
// set, -1 where the set lacks it.
extern const int8_t pcMaxi[MAXI_TABLE_ROWS][MAXI_SETS];

// The table entry; -1 for a value above 272 or a set outside 0 to 4.
int _FindInTable(int set, int value);

// The descriptor of BCT_MAXICODE.
extern const BCTypeDescriptor g_MaxiCodeType;

// Create operation of BCT_MAXICODE: codewords into pPattern (index k holds
// codeword k) and their modules into maxi.pGrid.
BCRESULT _CreateMaxi(tag_BarCode* bc);

// The module grid of 144 codewords after the standard's symbol character
// placement: grid[row][module] is 1 for a dark module, the 13 fixed dark
// modules of the orientation pattern included.
BCRESULT MaxiBuildGrid(const unsigned char* codewords, uint8_t grid[MAXI_ROWS][MAXI_COLUMNS]);

BCRESULT DrawMaxi(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect);
double _GetMaxiModWidth(tag_BarCode* bc, tag_DrawContext* ctx);
double _GetMaxiWidth(tag_BarCode* bc, tag_DrawContext* ctx);
double _GetMaxiHeight(tag_BarCode* bc, tag_DrawContext* ctx);
