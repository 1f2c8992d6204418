// Data input: the text as set and the prepared data.
#pragma once

#include "core/barcstruct.h"

// Prepares the record's data again from pText (encoding, first escape pass,
// compression); setters that change how data is prepared call it.
BCRESULT PrepareData(tag_BarCode* bc);

// The bytes as the record's compression mode wants them: a new malloc'ed
// buffer followed by one zero byte.
BCRESULT CompressData(tag_BarCode* bc, const char* bytes, int len, char** out, int* outLen);
