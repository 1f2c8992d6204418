// Composite symbols (ISO/IEC 24723): a linear GS1 symbol with a CC-A, CC-B
// or CC-C component above it, joined by a separator pattern.
#pragma once

#include "core/barcstruct.h"
#include "core/compositeops.h"
#include "zorvanta.h"

struct tag_DrawContext;

int _GetCompSymInfo(int type, int ccType);
int _GetCCABMaximumBits(int isCCA, int version);
int _FindCCABVersion(int isCCA, int columns, int bits, int* capacity);
BCRESULT _CompSymCheck(tag_BarCode* bc);
BCRESULT _PrepareBinaryString(tag_BarCode* bc, char* scratch, int target, unsigned char* buffer, int* bytes,
                              int* bits);
BCRESULT _CreateCompositeComponent(tag_BarCode* bc, int dataOffset);
BCRESULT _CompSymCalcQZ(tag_BarCode* bc);
BCRESULT _CompSymCalcSize(tag_BarCode* bc);
BCRESULT _CompSymSeparator(tag_BarCode* bc);
// The whole composite road of one create, after the linear symbol: data
// holds len bytes, the linear part the first linearLen, the 2D part from pos.
BCRESULT _CreateCompositeBarCode(tag_BarCode* bc, const char* data, int len, int linearLen, int pos);
BCRESULT DrawCompositeBarcode(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect);
struct BCCompositeOps;
extern const BCCompositeOps g_compositeOps;
