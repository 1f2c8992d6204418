// Check-digit calculation and verification.
#pragma once

#include "core/barcstruct.h"

// Computes the check characters of len bytes of data with the method (or
// verifies the check digit that fixed-length data already holds) and stores
// them in the record's nCheckDigits/arrnCheckDigits.
BCRESULT _BCCalcCD(tag_BarCode* bc, int method, const char* data, int len);
