// Escape sequences in barcode data: a backslash and what follows put control
// characters and function codes into the data. They are translated in two
// passes: the first on the prepared bytes when the data is set, the second on
// the internal data when a barcode is created.
#pragma once

#include "core/barcstruct.h"

// One escape read by ScanEscapeSeq.
struct tagEscape {
    int nValue;       // the code it stands for
    int nLength;      // characters it takes, the backslash included
    int bSecondPass;  // 1 when only the second pass translates it
};

// Reads the escape whose backslash is elems[pos] (len elements in all).
// Colour escapes register their colours (the bar colour first) in the
// record. BCE_WRONG_CHARACTER for a malformed escape or when the colour
// table is full.
BCRESULT ScanEscapeSeq(tag_BarCode* bc, const int* elems, int len, int pos, tagEscape* esc);

// FC_COLOR_FIRST + the index of colour in arrnEscColors, adding it when it is
// not there yet; -1 when the table is full.
int SaveColor(tag_BarCode* bc, uint32_t colour);

// First pass, on the encoded bytes of the data: a new malloc'ed,
// NUL-terminated buffer in *out. Clears and sets bEscPending; on an error
// nInvalidDataPos receives the index of the failing backslash.
BCRESULT TranslateEscapeSequences(tag_BarCode* bc, const char* src, int len, char** out, int* outLen);

// Second pass, on the internal data: runs when bTranslateEsc and
// bEscPending are set and the data is not compressed.
BCRESULT _TranslateEscapeSequences(tag_BarCode* bc);
