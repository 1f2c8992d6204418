// The published tables of the PDF417 family: the bar-space pattern of every
// codeword in the three clusters (ISO/IEC 15438 Annex A), the text
// compaction values (ISO/IEC 15438 5.4.2), the row address patterns and
// versions of MicroPDF417 (ISO/IEC 24728) and the CC-A sizes
// (ISO/IEC 24723). Patterns are width letters: upper case a bar, lower case
// a space, 'A'/'a' one module.
#pragma once

#include <cstdint>

inline constexpr int PDF_CODEWORD_VALUES = 929;
inline constexpr int PDF_CODEWORD_PATTERNS = 3 * PDF_CODEWORD_VALUES;
inline constexpr int PDF_RAP_PATTERNS = 104;
inline constexpr int PDF_TEXT_CODES = 134;
inline constexpr int MPDF_VERSION_COUNT = 34;
inline constexpr int CCA_VERSION_COUNT = 17;
// Distinct EC codeword counts over both version tables: the generator slots.
inline constexpr int MPDF_POLY_SLOTS = 20;

// One MicroPDF417 version or CC-A size.
struct tag_MPDFVersionInfo {
    int32_t nColumns;
    int32_t nRows;
    int32_t nLeftRAPStart;
    int32_t nRightRAPStart;
    int32_t nCentreRAPStart;  // -1: no centre RAP
    int32_t nECCodeWords;
    int32_t nPolySlot;
    int32_t nDataCodeWords;
    int32_t nMaxBits;
    const char* pszName;
};

// Pattern of codeword v in block k (cluster 3k): entry k x 929 + v, 8
// elements of 17 modules.
extern const char szCodePDF[PDF_CODEWORD_PATTERNS][9];
// Entries 0..51 the left and right row address patterns, 52..103 the centre
// ones; 6 elements of 10 modules.
extern const char szRAP_MPDF[PDF_RAP_PATTERNS][7];
// Index = version - 1.
extern const tag_MPDFVersionInfo MPDFVersionInfo[MPDF_VERSION_COUNT];
extern const tag_MPDFVersionInfo CCAVersionInfo[CCA_VERSION_COUNT];
// [code][sub-mode]: sub-modes Alpha, Lower, Mixed, Punctuation; codes 0..127
// are characters, 128..133 the switches (latch Lower, shift Punctuation,
// latch Mixed, shift Alpha, latch Alpha, latch Punctuation); 255 not held.
extern const unsigned char pcTC_PDF[PDF_TEXT_CODES][4];
