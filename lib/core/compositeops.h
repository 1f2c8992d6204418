// The composite road as the core sees it: the layer that builds composite
// components installs its operations when the library starts.
#pragma once

#include "core/barcstruct.h"

struct tag_DrawContext;

struct BCCompositeOps {
    BCRESULT (*check)(tag_BarCode* bc);  // the component allowed for the type
    // data holds len bytes, the linear part the first linearLen, the 2D part from pos.
    BCRESULT (*create)(tag_BarCode* bc, const char* data, int len, int linearLen, int pos);
    BCRESULT (*draw)(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect);
    // 1 when the len bytes are all in the GS1 set, else 0 and *position.
    int (*checkSet)(const unsigned char* data, int len, int allowBackslash, int* position);
};

void BCInstallCompositeOps(const BCCompositeOps* ops);
// The installed operations; null before the library started.
const BCCompositeOps* BCCompositeOpsOf();

// Where the 2D part of the data begins (<= 0: none, which happens too when
// no component is set), *linearLen the characters of the linear part.
int CompositeSplit(tag_BarCode* bc, const char* data, int len, int* linearLen);
