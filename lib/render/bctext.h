// The human-readable text of linear symbols.
#pragma once

#include "core/barcstruct.h"
#include "render/bcdraw.h"

struct tag_DrawContext;

// The text of the record as it is printed, NUL-terminated, cut at size - 1
// characters; *length receives its length. Empty when the text is off.
BCRESULT _FormatOutput(const tag_BarCode* bc, char* buffer, long size, long* length);
// The digits of the GS1 application identifier that starts data (0: not
// one of the known ones); *maxData receives the longest data it takes.
long _FormatAI(const char* data, long length, long* maxData);

// The font of the text for the drawing layer (height in HIMETRIC, negative).
LOGFONTA GenLogFont(tag_BarCode* bc, tag_DrawContext* ctx = nullptr);
// Formats and measures the text and takes its area out of the bar height.
BCRESULT _PrepareText(tag_BarCode* bc, tag_DrawContext* ctx, tagTextPos* textPos, tagBCSize* sizes, LOGFONTA* font);
// The digit groups of EAN/UPC text between the guard bars.
BCRESULT _CalcTextPos(tag_BarCode* bc, tagTextPos* textPos);
BCRESULT _DrawStandardText(tag_BarCode* bc, tag_DrawContext* ctx, tagTextPos* textPos, tagBCSize* sizes, int align);
// startAlong and endAlong: the symbol's origin and the drawer's cursor along
// the reading direction; originAcross: the origin across it; textLine: where
// the text under the bars hangs from.
BCRESULT _DrawPartitionText(tag_BarCode* bc, tag_DrawContext* ctx, const tagTextPos* textPos, double startAlong,
                            double originAcross, double endAlong, double textLine);
// align: 0 left, 1 right, 2 centre; setAlign 0 keeps the layer's alignment.
BCRESULT DrawTextWrapper(tag_BarCode* bc, tag_DrawContext* ctx, double x, double y, TRectangle box, const char* text,
                         long length, int align, int setAlign);
