// Code 128 (ISO/IEC 15417) with its GS1-128, SSCC-18, EAN-14, parcel-code and
// HIBC variants; the HIBC LIC/PAS data-structure checks that the Code 39
// and two-dimensional HIBC types share are in core/hibc.h.
#pragma once

#include "core/barcstruct.h"
#include "core/hibc.h"
#include "core/typeregistry.h"

// Meanings of a symbol character that are not an ASCII character.
enum : int {
    C128_FNC1 = -1,
    C128_FNC2 = -2,
    C128_FNC3 = -3,
    C128_FNC4 = -4,
    C128_SHIFT = -5,
    C128_CODE_A = -6,
    C128_CODE_B = -7,
    C128_CODE_C = -8,
    C128_START_A = -9,
    C128_START_B = -10,
    C128_START_C = -11,
    C128_STOP = -12,
};

// One symbol character of ISO/IEC 15417 Table 1: its element widths as
// pattern letters (bar first, 'A'/'a' = 1 module) and what it stands for in
// code sets A and B (an ASCII code, or one of the C128_ meanings). In code
// set C values 0 to 99 are the digit pairs 00 to 99.
struct Code128Symbol {
    const char* pattern;
    int setA;
    int setB;
};

inline constexpr int C128_SYMBOLS = 107;
inline constexpr int C128_VALUE_SHIFT = 98;
inline constexpr int C128_VALUE_FNC1 = 102;
inline constexpr int C128_VALUE_START_A = 103;
inline constexpr int C128_VALUE_STOP = 106;

// Code set states of the encoder, and the SHIFT answer of _DetermineSubSet.
inline constexpr int C128_SET_A = 0;
inline constexpr int C128_SET_B = 1;
inline constexpr int C128_SET_C = 2;
inline constexpr int C128_SET_NONE = 3;
inline constexpr int C128_SUBSET_SHIFT = 98;

extern const Code128Symbol g_Code128Symbols[C128_SYMBOLS];

// Data check of types 16, 20, 33, 59-61, 72, 88, 96 (and every Code 128
// type on the create road). lenient 1 skips the length tests.
BCRESULT _CheckCode128(tag_BarCode* bc, int lenient);
// Create operation of types 16, 20, 33, 48, 59, 60, 61, 72, 75, 88, 96, 98,
// 100: writes the symbol into pPattern from the 1-byte internal data.
BCRESULT _CreateCode128(tag_BarCode* bc);
// Type 72: puts the application identifier 01 in front of the 14 digits.
BCRESULT _PrepareEAN14(tag_BarCode* bc);
// Types 48, 75: "00", 17 digits and their check digit.
BCRESULT _CheckSSCC18(tag_BarCode* bc, int lenient);

// Code set (C128_SET_A/B/C, or C128_SUBSET_SHIFT for one character) for
// s[0], given the len characters from there to the end and the current set.
int _DetermineSubSet(const char* s, int len, int cur, tag_BarCType type);
// The same question while a code set is forced (internal data 200-202).
int _CheckSubSet(const char* s, int len, int cur, tag_BarCType type);

// The descriptors of the family; the comments name the types they serve.
extern const BCTypeDescriptor g_Code128Type;     // BCT_CODE128
extern const BCTypeDescriptor g_Code128AType;    // BCT_CODE128A
extern const BCTypeDescriptor g_Code128BType;    // BCT_CODE128B
extern const BCTypeDescriptor g_Code128CType;    // BCT_CODE128C
extern const BCTypeDescriptor g_GS1_128Type;     // BCT_GS1_128, BCT_EAN128
extern const BCTypeDescriptor g_GS1_128NoCCType; // BCT_GS1_128_NOCC: refuses CDM_GS1_128
extern const BCTypeDescriptor g_SSCC18Type;      // BCT_SSCC18, BCT_NVE18
extern const BCTypeDescriptor g_EAN14Type;       // BCT_EAN14
extern const BCTypeDescriptor g_DPDType;         // BCT_DPD
extern const BCTypeDescriptor g_HibcLic128Type;  // BCT_HIBC_LIC_128
extern const BCTypeDescriptor g_HibcPas128Type;  // BCT_HIBC_PAS_128
