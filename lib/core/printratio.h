// Print ratio: what each bar and space width class of a pattern string is
// worth in modules.
#pragma once

#include "core/barcstruct.h"

// Fills nCountBars/nCountSpaces and the width tables arrdBarWidth and
// arrdSpaceWidth of the record for its type, from the record's ratio text
// (pszRatio) or, without one, from the defaults of the type's group. The
// create road calls it before the type's encoder runs; its error ends the
// create.
BCRESULT _InitPrintRatio(tag_BarCode* bc);
