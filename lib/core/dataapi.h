// Data input: the text as set and the prepared data.
#pragma once

#include "SetChecked.h"
#include "core/barcstruct.h"

// Prepares the record's data again from pText (encoding, first escape pass,
// compression); setters that change how data is prepared call it.
BCRESULT PrepareData(tag_BarCode* bc);

// A setting that the prepared data depends on: stored as SetChecked stores
// it, then the data is prepared again.
template <typename Value, typename Check, typename... Path>
BCRESULT SetAndPrepare(tag_BarCode* bc, Value value, Check ok, Path... path)
{
    const BCRESULT hr = SetChecked(bc, value, ok, path...);
    return hr == BCE_OK ? PrepareData(bc) : hr;
}

// The bytes as the record's compression mode wants them: a new malloc'ed
// buffer followed by one zero byte.
BCRESULT CompressData(tag_BarCode* bc, const char* bytes, int len, char** out, int* outLen);
