// Multiple barcodes: one message split over a grid of symbols.
#pragma once

#include "core/barcstruct.h"

// Writes the defaults of the record's multiBC sub-record.
void MultiBC_Initialize(tag_BarCode* bc);
// Frees the chain of split records hanging from bc->multiBC.pNext.
void MultiBC_DeInitialize(tag_BarCode* bc);
