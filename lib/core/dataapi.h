// Data input: the text as set and the prepared data.
#pragma once

#include "core/barcstruct.h"

// Prepares the record's data again from pText (encoding, first escape pass,
// compression); setters that change how data is prepared call it.
BCRESULT PrepareData(tag_BarCode* bc);
