// HIBC (Health Industry Bar Code) LIC and PAS data structures: the checks
// the linear and the two-dimensional HIBC types share.
#pragma once

#include "core/barcstruct.h"

// HIBC (Health Industry Bar Code) checks. lenient 1 tests only that every
// element is a Code 39 character; lenient 0 checks the data structure.
BCRESULT _CheckHibcLic(tag_BarCode* bc, int lenient);
BCRESULT _CheckHibcPas(tag_BarCode* bc, int lenient);
BCRESULT _CheckHibcLicInt(tag_BarCode* bc, const char* s, long len);
BCRESULT _CheckHibcPasInt(tag_BarCode* bc, const char* s, long len);
BCRESULT _CheckHibcLicPrimary(tag_BarCode* bc, const char* s, long len, long pos);
BCRESULT _CheckHibcLicSecondary(tag_BarCode* bc, const char* s, long len, long pos, int linked);
// Structure checks for 16-bit internal data (two-dimensional HIBC types).
BCRESULT _CheckHibcLic_W(tag_BarCode* bc);
BCRESULT _CheckHibcPas_W(tag_BarCode* bc);
