// The create road and the check road, dispatched by barcode type through
// the type registry.
#pragma once

#include "core/barcstruct.h"

BCRESULT _BCCreate(tag_BarCode* bc);
BCRESULT CreateBarcode(tag_BarCode* bc);
BCRESULT CreateMultipleBarcodes(tag_BarCode* bc);
BCRESULT _BCCheck(tag_BarCode* bc, const char* data, int len, int compositeOffset);
