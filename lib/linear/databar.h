// GS1 DataBar (ISO/IEC 24724): Omnidirectional, Truncated, Stacked, Stacked
// Omnidirectional, Limited, Expanded and Expanded Stacked. The create writes
// the whole symbol as one pattern string ('a' + k a space, 'A' + k a bar of
// k + 1 modules) and the rss sub-record; the stacked types are drawn row by
// row with the separator rows between them.
#pragma once

#include "core/barcstruct.h"

struct tag_DrawContext;

enum tag_eRSSFamily : int { RSSFAM_14 = 0, RSSFAM_LIMITED = 1, RSSFAM_EXPANDED = 2 };

BCRESULT _CheckRSS(tag_BarCode* bc, int lenient);
BCRESULT _CreateRSS(tag_BarCode* bc);
tag_eRSSFamily _RSSInit(tag_BarCode* bc);

// The width algorithm: the widths of `value` among the combinations of
// `elements` widths over `modules` modules, none wider than maxWidth;
// narrowRule 1 counts only combinations that hold a one-module element.
// Returns the last width.
int _RSSWidths(unsigned char* widths, int elements, int value, int modules, int maxWidth, int narrowRule);
int _GetRSSValue(const unsigned char* widths, int elements, int maxWidth, int narrowRule);
int _CalcKFromN(int n, int k);

// One separator row of `size` modules from pattern rows (see kinds in the
// source); kind 3 takes the number of rows rowA covers as its last argument.
BCRESULT _GetRSSSeparator(int kind, const char* rowA, const char* rowB, int lenA, int lenB, int size, char* out,
                          int offset, ...);
int _compactRSSSeparator(int kind, char* str, int size, int offset);
BCRESULT _AddBCPxImage(char* image, unsigned letter, int* pos, int size);

BCRESULT _GenRSSExpStSeparator(tag_BarCode* bc);
BCRESULT _ReverseRowsRSSExpSt(tag_BarCode* bc);
BCRESULT _compactRSSExpStSeparator(tag_BarCode* bc);

BCRESULT DrawRSS14Stacked(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, double moduleHeight, double height);
BCRESULT DrawRSSExpStacked(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, double moduleHeight);
// The stacked types' drawing entry: places the symbol in the rectangle and
// draws it with the drawer of its type.
BCRESULT DrawRSSStackedSymbol(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect);

struct BCTypeDescriptor;
// 29, 30, 78; 31; 79, 80; 81.
extern const BCTypeDescriptor g_DataBarType;         // 29
extern const BCTypeDescriptor g_DataBarLimitedType;  // 30, 78
extern const BCTypeDescriptor g_DataBarExpandedType;
extern const BCTypeDescriptor g_DataBarStackedType;
extern const BCTypeDescriptor g_DataBarExpandedStackedType;
