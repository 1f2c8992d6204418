// Composite symbols (ISO/IEC 24723): a linear GS1 symbol with a CC-A, CC-B
// or CC-C component above it, joined by a separator pattern.
#pragma once

#include "core/barcstruct.h"
#include "core/compositeops.h"
struct tag_DrawContext;

struct tagCompSymInfo {
    int32_t eLinearType;
    int32_t nCCType;
    int32_t nCCColumns;
    int32_t nLinearDataLen;
    int32_t nLinearWidth;
    int32_t nLinearHeight;
    int32_t nCCWidth;
    int32_t nSepRows;
    int32_t nSepRowHeight;
};

inline constexpr int COMP_SYM_INFO_ROWS = 28;
extern "C" const tagCompSymInfo COMP_SYM_INFO[COMP_SYM_INFO_ROWS];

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
