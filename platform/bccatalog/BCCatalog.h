// The symbology catalogue: per barcode type its standard check-digit method,
// default print ratio, width-class counts, fixed length and sample data, and
// the name lists of the types and of the check-digit methods. The lookup
// functions are declared in zorvanta.h.
#pragma once

#include "zorvanta.h"

// Release the wide lists built on demand; a later call of a list function
// builds them again. The library calls these when it stops.
void DeleteBCNameLists();
void DeleteBCDefaultDataLists();
void DeleteCDNameLists();
