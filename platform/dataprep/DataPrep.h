// Data preparation helpers: trimming white space off the data and turning
// EBCDIC data into the 8-bit text the rest of the library reads.
#pragma once

// Trim modes of _TrimSpaces.
enum tagE_TrimMode {
    TRIM_NONE = 0,
    TRIM_LEADING = 1,
    TRIM_TRAILING = 2,
    TRIM_BOTH = 3
};

// Narrows *data / *len by the mode (white space: blank, tab, CR, LF, VT, FF);
// returns the number of characters cut at the front. Other modes cut nothing.
long _TrimSpaces(int mode, char** data, long* len);

// Converts len EBCDIC bytes in place to ISO 8859-1 (the same bytes as CP1252
// for every printable character of the page). Code pages: 37, 273, 277, 278,
// 280, 284, 297, 500, 871, 1047; 0 means 37. BCE_INVALID_CODEPAGE for any
// other page, leaving the data unchanged.
int ConvertEBCDICtoASCII(int codePage, char* data, long len);
bool IsKnownEBCDICCodePage(int codePage);
