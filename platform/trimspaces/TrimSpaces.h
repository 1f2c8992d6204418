// White-space trimming of barcode data before it is checked or encoded.
#pragma once

// Trim modes of a record's nTrimMode.
enum tagE_TrimMode {
    TRIM_NONE = 0,
    TRIM_LEADING = 1,
    TRIM_TRAILING = 2,
    TRIM_BOTH = 3
};

// Narrows *data/*len (the buffer itself is not changed) by the mode: white
// space (blank, tab, CR, LF, VT, FF) is cut at the front for modes 1 and 3
// and at the end for modes 2 and 3; other modes cut nothing. Returns the
// number of characters cut at the front.
long _TrimSpaces(int mode, char** data, long* len);
