// Process-wide state of the library: its four recursive locks and base path.
#pragma once

#include "CriticalSection.h"

// Serialises library start and stop.
extern qcl::CCriticalSection CSECTION;
// The PDF417 generator-polynomial cache.
extern qcl::CCriticalSection CS_PDF;
// The MicroPDF417 and CC-A generator-polynomial slots.
extern qcl::CCriticalSection CS_MPDF;
// The lazily built name and size lists.
extern qcl::CCriticalSection CS_STATICS;

inline constexpr int BC_PATH_SIZE = 1024;

void _SetPath(const char* path);
const char* _GetAppPath();
