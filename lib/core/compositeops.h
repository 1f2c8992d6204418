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
    // The fixed length of the linear part of the type's composites: -1
    // variable, 0 when the type takes no component.
    int (*linearLength)(int type);
};

void BCInstallCompositeOps(const BCCompositeOps* ops);
// The installed operations; null before the library started.
const BCCompositeOps* BCCompositeOpsOf();

// Sets the record's type to the symbology its component of type ccType is
// built as (MicroPDF417 for CC-A and CC-B, PDF417 for CC-C, none for
// anything else) and returns the type it had.
int SwitchToCCSym(tag_BarCode* bc, int ccType);

// Where the 2D part of the data begins (<= 0: none, which happens too when
// no component is set), *linearLen the characters of the linear part.
int CompositeSplit(tag_BarCode* bc, const char* data, int len, int* linearLen);
