// Splitting a message over a chain of records (above every symbology).
#pragma once

#include "core/barcstruct.h"

// Gives one split record the structured append of its mode and symbology.
BCRESULT MultiBC_SetStructuredAppend(tag_BarCode* bc);
