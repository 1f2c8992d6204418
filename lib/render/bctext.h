// The human-readable text of linear symbols.
#pragma once

#include "core/barcstruct.h"
#include "render/bcdraw.h"

struct tag_DrawContext;

// The font of the text for the drawing layer (height in HIMETRIC, negative).
LOGFONTA GenLogFont(tag_BarCode* bc, tag_DrawContext* ctx);
// Measures the text and takes its area out of the bar height.
BCRESULT _PrepareText(tag_BarCode* bc, tag_DrawContext* ctx, tagTextPos* textPos, tagBCSize* sizes, LOGFONTA* font);
BCRESULT _CalcTextPos(tag_BarCode* bc, tagTextPos* textPos);
BCRESULT _DrawStandardText(tag_BarCode* bc, tag_DrawContext* ctx, tagTextPos* textPos, tagBCSize* sizes, int align);
BCRESULT _DrawPartitionText(tag_BarCode* bc, tag_DrawContext* ctx, tagTextPos* textPos, tagBCSize* sizes);
