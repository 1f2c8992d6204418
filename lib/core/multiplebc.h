// Multiple barcodes: one message split over a grid of symbols.
#pragma once

#include "core/barcstruct.h"

// Writes the defaults of the record's multiBC sub-record.
void MultiBC_Initialize(tag_BarCode* bc);
// Frees the chain of split records hanging from bc->multiBC.pNext.
void MultiBC_DeInitialize(tag_BarCode* bc);

// Replaces the record's prepared data with length bytes of source; without
// memory the record is left without data.
BCRESULT CopyDataToBarcode(const char* source, tag_BarCode* bc, int length);

bool IsLetterOrDigit(char c);
// A letter or digit standing for any byte, for the file identifier text.
char ToLetterOrDigit(unsigned char c);
