// The create road and the check road, dispatched by barcode type.
#pragma once

#include "core/barcstruct.h"

// The operations of one barcode type. A null operation means the symbology
// is not built: creating or checking it answers BCE_NOT_IMPLEMENTED.
struct TypeOps {
    BCRESULT (*create)(tag_BarCode*);
    BCRESULT (*check)(tag_BarCode*);  // over the internal data, lenient where the operation has the flag
};

// Fills the dispatch table, one entry per type number; the one place where
// symbologies are wired to their type numbers.
void RegisterSymbologies(TypeOps table[BCT_COUNT]);

BCRESULT _BCCreate(tag_BarCode* bc);
BCRESULT CreateBarcode(tag_BarCode* bc);
BCRESULT CreateMultipleBarcodes(tag_BarCode* bc);
BCRESULT _BCCheck(tag_BarCode* bc, const char* data, int len, int compositeOffset);
