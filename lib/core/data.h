// Internal data: the record's working copy of the data.
#pragma once

#include "zorvanta.h"

// Bytes per internal-data element of a type: 2 for the stacked and matrix
// symbologies, whose function characters travel as codes above 255; else 1.
int GetIntDataElementSize(int type);
