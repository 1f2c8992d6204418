// Module width, resolution, decoder and size interface.
#pragma once

#include "core/barcstruct.h"

// Writes the defaults of the record's sizeMode sub-record.
void InitializeSizeMode(tag_BarCode* bc);
