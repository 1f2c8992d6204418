// PDF417, truncated PDF417, Macro PDF417, MicroPDF417 and the 2D components
// of composite symbols: the encoder that turns 16-bit internal data into the
// codewords of one symbol (kept in pwPDFCodeWords with rows, columns and
// level or version in the record), the rows the drawer and the composite
// builder lay out, and the size and capacity functions.
#pragma once

#include <cstdint>

#include "core/barcstruct.h"
#include "pdftables/PDFTables.h"

struct tag_DrawContext;
struct BCTypeDescriptor;

// The family's type descriptors: PDF417, its HIBC types, truncated
// PDF417, MicroPDF417, HIBC MicroPDF417.
extern const BCTypeDescriptor g_PDF417Type;
extern const BCTypeDescriptor g_HibcPDF417Type;
extern const BCTypeDescriptor g_PDF417TruncatedType;
extern const BCTypeDescriptor g_MicroPDF417Type;
extern const BCTypeDescriptor g_HibcMicroPDF417Type;
// The family's process-wide lists: generator polynomials and version names.
void _DeInitGeneratorPolynomsPDF417();
void DeletePDFVersionNames();

// Room of pwPDFCodeWords and of the Macro PDF417 control block.
inline constexpr int PDF_MAX_CODEWORDS = PDF_CODEWORDS_BYTES / 2;
inline constexpr int PDF_MAX_CONTROL_BLOCK = 1024;
// A PDF417 symbol holds at most this many codewords, error correction
// included (ISO/IEC 15438 5.8.1).
inline constexpr int PDF_SYMBOL_CODEWORDS = 928;

bool IsPDF417Type(int type);       // 55, 56, 106, 107
bool IsMicroPDF417Type(int type);  // 84, 108, 109

// The encoder's working state of one create.
struct PDFEncode {
    int32_t nPos;
    int32_t nLen;
    int32_t nMode;     // 900 text, 901 byte, 902 numeric, 1000 base 928
    int32_t nSubMode;  // 0 Alpha, 1 Lower, 2 Mixed, 3 Punctuation, -1 latch first
    int32_t bFuncChars;
    int32_t bNumLatch;
};

BCRESULT _CreatePDF417(tag_BarCode* bc);
int _IsMacroPDF417(const tag_BarCode* bc);

int PDF417_CountErrorCorrectionCodewords(int level);
int _GetCountPDFErrorCode(const tag_BarCode* bc);
// Rows and data columns for n codewords; requested values (-1 automatic) in,
// the chosen ones out. Returns the columns.
int ComputeRowsColsOfPDF417(int n, double ratioRows, double ratioCols, int* rows, int* columns);
BCRESULT _ComputeRowCol(tag_BarCode* bc, int pdf417, int* n);
BCRESULT ComputeRowsColsOfMicroPDF(tag_BarCode* bc, int* n);

// The version table a MicroPDF417 record (or CC-A, cca non-zero) uses.
const tag_MPDFVersionInfo* _GetCCVersionInfo(int cca, int* count);
// The version row the record's last create used, or null.
const tag_MPDFVersionInfo* _GetUsedVersionInfo(const tag_BarCode* bc);

// Generator polynomials over GF(929), highest power first, built once per
// process and kept until library stop: _GetGeneratorPolynomPDF417 builds
// the levels up to the record's on first need, _InitGeneratorPolynomsPDF417
// (under CS_PDF) every level.
BCRESULT _InitGeneratorPolynomsPDF417();
const int* _GetGeneratorPolynomPDF417(const tag_BarCode* bc);
// The generator of k check codewords for a MicroPDF417 / CC-A slot.
const int* _GetGeneratorPolynomMPDF(int slot, int k);
// Appends e (at most 512) check codewords over the m codewords in cw.
BCRESULT _AddErrorCorrection(uint16_t* cw, int m, int e, const int* generator);

// ---- Rows ----------------------------------------------------------------

// Builds row `row` of a created symbol as width letters (with leftOffset and
// rightOffset light modules around it) into out, which holds capacity
// bytes; returns the letters written (terminated) or -1 when out is short.
int PDF417_BuildRow(const tag_BarCode* bc, int row, char* out, int capacity, int leftOffset, int rightOffset);
// One row from explicit parts; centrePos: the codeword position the centre
// RAP goes before (-1 none). Always 0.
BCRESULT _ConvertToRowPDF417(const tag_BarCode* bc, char* out, const uint16_t* codewords, int leftIndicator,
                             int rightIndicator, int row, int columns, const tag_MPDFVersionInfo* version,
                             int centrePos, int leftOffset, int rightOffset);
// Letters needed for one row (terminator included).
int PDF417_RowBufferSize(const tag_BarCode* bc, int leftOffset, int rightOffset);

BCRESULT DrawPDF417(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, int composite);
BCRESULT DrawPDF417Symbol(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect);
BCRESULT SplitIntoRows(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, int composite, int leftOffset,
                       int rightOffset);

// ---- Sizes ---------------------------------------------------------------

// The exported size functions are declared in zorvanta.h.
int PDF417_EstimateNumberOfCodewords(int n);
int PDF417_EstimateCodewordsOfStructApp(const tag_BarCode* bc);
int PDF417_RequiredHorizontalModules(int columns, int truncated);
int PDF417_RequiredVerticalModules(const tag_BarCode* bc, int rows, double moduleWidth);

// Version-name lists (35 entries, entry 0 the automatic choice), built on
// first use under CS_STATICS.
const char* const* _GetMicroPDFVersionNamesA(int* count);
const wchar_t* const* _GetMicroPDFVersionNamesW(int* count);
