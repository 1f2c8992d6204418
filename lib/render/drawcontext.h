// Opening and closing the drawing context of one output call.
#pragma once

#include "core/barcstruct.h"
#include "drawlib/DrawLib.h"

struct tag_DrawContext;

BCRESULT OpenDrawingContext(tag_BarCode* bc, int kind, HDC hdc, int target, const char* fileName, void* buffer,
                            long size, const tagRECT* rect, const char* format, int relative, int header,
                            tag_DrawContext** ctx, TRectangle* drawRect);
// The same without placing the symbol: drawRect receives the context's whole
// rectangle in mm, for measuring before anything is created.
BCRESULT OpenContextRectangle(tag_BarCode* bc, int kind, HDC hdc, int target, const char* fileName, void* buffer,
                              long size, const tagRECT* rect, const char* format, int relative, int header,
                              tag_DrawContext** ctx, TRectangle* drawRect);
void CloseDrawingContext(tag_DrawContext* ctx);
BCRESULT DrawNonGdiBarcode(tag_BarCode* bc, int target, const char* fileName, void* buffer, long* ioSize,
                           const tagRECT* rect, int kind, const char* format, int relative, int header);
int _GetDefaultImageQuality(int kind);

