// Internal data and the pattern buffer: the record's working forms of the
// data between the caller's text and the symbology encoders, the format
// string that arranges the internal data, and the helpers every encoder uses
// on them.
#pragma once

#include <cstring>

#include "core/barcstruct.h"

// Bytes per internal-data element of a type: 2 for the stacked and matrix
// symbologies, whose function characters travel as codes above 255; else 1.
int GetIntDataElementSize(int type);

// ---- Internal data ---------------------------------------------------------

int _GetIntElemSize(const tag_BarCode* bc);
// The input data is always read as bytes.
int _GetInputElemSize(const tag_BarCode* bc);

// nIntDataLen = n; pIntData resized to n + 1 elements, keeping the existing
// ones. BCE_OUT_OF_MEMORY leaves the previous buffer and length.
BCRESULT _AllocIntData(tag_BarCode* bc, int n);
// Element pos = value (its low byte in 1-byte data); pos must lie in
// 0..nIntDataLen (the last being the terminator), else nothing happens.
void _CopyToInt(tag_BarCode* bc, int pos, int value);
// _AllocIntData, then the terminating element after the last one: what an
// encoder that lengthens or shortens the data in place needs.
BCRESULT _ResizeIntData(tag_BarCode* bc, int n);
// Element pos of a buffer in the record's element size, or by width:
// 0 the record's size, 1 a byte, 2 a 16-bit element.
int _GetIntData(const tag_BarCode* bc, const void* data, int pos);
int _GetIntData(const tag_BarCode* bc, const void* data, int pos, int width);
// count elements from src (srcElemSize bytes each) from srcIndex on to dst
// (the record's element size) from dstIndex on.
void _IntMemCpy(const tag_BarCode* bc, void* dst, int dstIndex, const void* src, int count, int srcIndex,
                int srcElemSize);

// Type predicates on the type number.
bool IsMultiRow(int type);        // no human-readable text area
bool _Is2DBarcode(int type);
bool _IsAISymbology(int type);    // GS1 application identifiers in the data
bool _IsEanUpcBarcode(int type);

// Where the composite (2D) part of the data begins: after the first '|'
// (*separatorFound = 1), else after the linear part's fixed length when that
// is below len; <= 0 means no composite part.
int _Get2DCompositeDataPos(const tag_BarCode* bc, const char* data, int len, int* separatorFound);

// ---- Pattern buffer --------------------------------------------------------

// A pattern buffer of at least size bytes that a record of this thread
// released, handed over with whatever it held; null when there is none.
char* _TakeSparePattern(int size);
// Capacity the type's pattern needs: its descriptor's, else 10240.
int _GetPatternSize(int type);
// Makes pPattern hold at least the type's capacity (allocating it zero-filled,
// or enlarging it), sets nPatternSize to that capacity and empties the
// pattern. BCE_OUT_OF_MEMORY keeps the old buffer.
BCRESULT _AllocPattern(tag_BarCode* bc);

// Appends length bytes of text at *offset (and a terminator) and advances
// *offset; BCE_INPUT_TOO_LONG, changing nothing, when it would not fit.
// Inline: the encoders call it for every few modules.
inline BCRESULT _CatPattern(tag_BarCode* bc, const char* text, int length, int* offset)
{
    if (!bc || !offset || length < 0 || (!text && length > 0) || *offset < 0) return BCE_INVALID_PARAMETER;
    if (!bc->pPattern || static_cast<long long>(*offset) + length >= bc->nPatternSize) return BCE_INPUT_TOO_LONG;
    if (length > 0) memcpy(bc->pPattern + *offset, text, static_cast<size_t>(length));
    bc->pPattern[*offset + length] = 0;
    *offset += length;
    return BCE_OK;
}

// Run-length compaction of a per-module letter string in place.
int _compactPattern(char* buffer, int length, int maxRun);
int _reversePattern(char* buffer, int length);
// right quiet-zone spaces after, left before the pattern.
BCRESULT _AddQZPatternHorz(tag_BarCode* bc, int left, int right);

// ---- Parsers and rounding --------------------------------------------------

// One number of a ratio text such as "1:2.5:3"; the cursor moves past it.
BCRESULT _GetRatio(char** cursor, double* value);
// Decimal value of length digits; with check, a bad character or overflow
// leaves its index in *value.
BCRESULT _GenLongLong(const char* digits, int length, int check, int noLeadingZero, long long* value);
long RoundToLong(double x);
int RoundToInt(double x);

// ---- Format string and building the internal data ------------------------

// The effective format string of the record's type in a new buffer (null
// when there is none).
BCRESULT _PrepareFormatString(tag_BarCode* bc, char** out);
// Arranges data, check digits and control characters into the internal data
// by the format; *nothingEmitted = 1 when the format itself produced nothing.
BCRESULT _ProcessFormatString(tag_BarCode* bc, const char* data, int len, const char* format, int* nothingEmitted);
// The data as elements, with the check digits of the type inserted.
BCRESULT _DefaultProcessIntData(tag_BarCode* bc, const char* data, int len, int withCheckDigits);
// The check-digit calculation the format string and the default processing
// call (_BCCalcCD); a test may put a double in its place. Returns the one
// replaced.
using CalcCDFn = BCRESULT (*)(tag_BarCode* bc, int method, const char* data, int len);
CalcCDFn _SetCalcCD(CalcCDFn fn);

// Builds the internal data from len bytes of data: format string and check
// digits (withFormat 1), then the second escape pass; a 0 element follows.
BCRESULT _PrepareIntData(tag_BarCode* bc, const char* data, int len, int withFormat);
