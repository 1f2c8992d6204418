// Process-wide state of the library: its four recursive locks and base path.
#pragma once

#include <string>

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
// Whether the caller gave a base path; without one the library's own files
// come from its data directory, never from the working directory.
bool _HasAppPath();

// The installed library's data directory with a trailing '/': the path from
// the library's own directory to it, fixed when the library was configured
// (ZV_DATADIR_FROM_LIBDIR), taken from the folder the library was loaded
// from, so that a staged or moved install tree still finds its own files.
// An absolute configured path is used as it stands. Empty when the
// library's location cannot be found.
const char* _GetDataDir();
// The data directory for a library file and a configured path: the folder
// of libraryFile joined with relative, or relative itself when absolute.
// Empty for a library file without a folder.
std::string _DataDirFor(const char* libraryFile, const char* relative);
