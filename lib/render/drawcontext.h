// Opening and closing the drawing context of one output call.
#pragma once

#include "core/barcstruct.h"

struct tag_DrawContext;

enum TDrawFormat {
    DRAWFMT_DC = 0,
    DRAWFMT_POSTSCRIPT = 1,
    DRAWFMT_PCL = 2,
    DRAWFMT_PDF = 3,
    DRAWFMT_IMAGE = 4
};

enum TOutputTarget {
    OUTTARGET_MEMORY = 0,
    OUTTARGET_FILE = 1
};

BCRESULT OpenDrawingContext(tag_BarCode* bc, int kind, void* hdc, int target, const char* fileName, void* buffer,
                            long size, const tagRECT* rect, const char* format, int relative, int header,
                            tag_DrawContext** ctx, TRectangle* drawRect);
void CloseDrawingContext(tag_DrawContext* ctx);
BCRESULT DrawNonGdiBarcode(tag_BarCode* bc, int target, const char* fileName, void* buffer, long* ioSize,
                           const tagRECT* rect, int kind, const char* format, int relative, int header);
int _GetDefaultImageQuality(int kind);

