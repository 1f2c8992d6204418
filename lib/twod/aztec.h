// Aztec Code (ISO/IEC 24778): sizes, character sets, encoder, module matrix
// and drawing.
#pragma once

#include <cstdint>

#include "core/barcstruct.h"
#include "twod/packedmatrix.h"

struct tag_DrawContext;

inline constexpr int AZTEC_SIZE_RUNE = 37;
inline constexpr int AZTEC_SIZE_RECORDS = 38;

// GetAztecSize and Aztec_IsSymbolCompact (compact sizes 1..4 and the
// rune) are exported: include/zorvanta.h.
// Sizes a caller may request or list: 0..36.
int _GetAztecSizeCount();

// Encoding modes; the column order of the character-set table.
enum tagAztecEncModes {
    AZMODE_RAW = -2,
    AZMODE_UPPER = 0,
    AZMODE_LOWER = 1,
    AZMODE_MIXED = 2,
    AZMODE_PUNCT = 3,
    AZMODE_DIGIT = 4,
    AZMODE_BINARY = 5
};

// Codes of the switch characters, the rows after the 128 character rows.
enum tagAztecCtrlChars {
    AZCTRL_LL = 128,
    AZCTRL_ML = 129,
    AZCTRL_DL = 130,
    AZCTRL_US = 131,
    AZCTRL_UL = 132,
    AZCTRL_PS = 133,
    AZCTRL_PL = 134,
    AZCTRL_BS = 135,
    AZCTRL_FLG = 136
};

inline constexpr int AZTEC_CHARSET_ROWS = 137;
inline constexpr uint8_t AZTEC_NONE = 255;
// Value of each code 0..136 in the modes Upper, Lower, Mixed, Punctuation,
// Digit and Binary (AZTEC_NONE: not in that mode).
extern const uint8_t pcTC_Aztec[AZTEC_CHARSET_ROWS][6];
extern const uint16_t pwAztecControlChars[9];

// The encoder's working state.
struct AztecState {
    int32_t nPos;
    int32_t nByte;
    int32_t nBit;
    int32_t nRun;
    int32_t eMode;
    int32_t ePrevMode;
    int32_t bShift;
    int32_t nECWords;
};

// Bytes of the record's data: byte capacity of size `index`, 0 when out of range.
int _AztecCapacity(int index);

// The whole create: bit stream, size, codewords, error correction, mode
// message and the module matrix (kept in the record for the drawer).
BCRESULT _CreateAztec(tag_BarCode* bc);

// Encodes len elements of data with the mode selection from the state's
// position and mode (the record supplies the bit buffer).
BCRESULT _AztecEncodeData(tag_BarCode* bc, AztecState* st, const uint16_t* data, int len);

// Module (x column, y row) of the created symbol: 1 dark, 0 light.
inline int Aztec_Module(const tag_BarCode* bc, int x, int y) { return PackedModule(bc->aztec.modules, x, y); }

// Modules per side of the created symbol; 0 when none was created.
int Aztec_GetSymbolModules(const tag_BarCode* bc);

BCRESULT DrawAztec(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect);
// The type registry's descriptor of BCT_AZTEC.
struct BCTypeDescriptor;
extern const BCTypeDescriptor g_AztecType;
BCRESULT Aztec_ComputeBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, TRectangle* out);
// The list of size names, built on first use.
void DeleteAztecSizes();
