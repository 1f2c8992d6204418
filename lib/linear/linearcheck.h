// Conventions shared by the linear and postal encoders.
//
// Every symbology has a data check and a create operation named after it.
// Where the check takes a lenient flag, the check road passes 1 (length and
// structure tests skipped, character tests kept) and the create operation
// calls it with 0. Checks work on the internal data (pIntData/nIntDataLen).
// A refused character gives BCE_WRONG_CHARACTER with its 0-based position in
// nInvalidDataPos; a wrong count gives BCE_WRONG_LENGTH.
//
// Auto-correction (bAutoCorrect) changes data only where a symbology allows
// it: an odd Interleaved 2 of 5 digit count (_CheckNumeric_EvenNumberOfDigits),
// leading and trailing '*' of Code 39 and FC_FNC1_BYTE of the Code 128 family
// (_TrimLeadingTrailing, called by those encoders when bAutoCorrect is on).
#pragma once

#include "core/barcstruct.h"

// Records pos as the refused character's position and returns
// BCE_WRONG_CHARACTER.
BCRESULT _RefuseCharacter(tag_BarCode* bc, int pos);

// The first n elements must be decimal digits; n <= 0 or beyond the data
// means all of them.
BCRESULT _CheckNumeric(tag_BarCode* bc, int n);
// All digits; with an odd count, lenient 0 and auto-correct on, a '0' is put
// in front.
BCRESULT _CheckNumeric_EvenNumberOfDigits(tag_BarCode* bc, int lenient);
// With lenient 0 and a fixed catalogue length (nMaxLen > 0) of the type the
// element count must equal it; then all digits.
BCRESULT _CheckLenNumeric(tag_BarCode* bc, int lenient);
// Every element below 128.
BCRESULT _CheckASCII(tag_BarCode* bc);
// Every element a digit or 'A' to 'Z'.
BCRESULT _CheckAlnumUpper(tag_BarCode* bc);
// Every element a digit or a letter of either case.
BCRESULT _CheckAlnum(tag_BarCode* bc);
// Removes every leading and every trailing element equal to ch and reports
// how many went at each end (either pointer may be null). BCE_NO_INPUT when
// something was removed and nothing is left.
BCRESULT _TrimLeadingTrailing(tag_BarCode* bc, int ch, long* nLeading, long* nTrailing);
