// Helpers shared by the linear encoders in this folder.
#pragma once

#include <cstdlib>
#include <cstring>

#include "core/barcstruct.h"
#include "core/data.h"

namespace zvlin {

// Element i of the record's 1-byte internal data.
inline int El(const tag_BarCode* bc, int i)
{
    return static_cast<const unsigned char*>(bc->pIntData)[i];
}

inline unsigned char* IntBytes(tag_BarCode* bc)
{
    return static_cast<unsigned char*>(bc->pIntData);
}

inline bool IsDigit(int c) { return c >= '0' && c <= '9'; }

inline BCRESULT Refuse(tag_BarCode* bc, int pos)
{
    bc->nInvalidDataPos = pos;
    return BCE_WRONG_CHARACTER;
}

// The shared internal-data and pattern helpers under the names the encoders
// of this folder use.
inline BCRESULT ResizeIntData(tag_BarCode* bc, int n) { return _ResizeIntData(bc, n); }

inline BCRESULT Cat(tag_BarCode* bc, const char* text, int length, int* offset)
{
    return _CatPattern(bc, text, length, offset);
}

inline BCRESULT Cat(tag_BarCode* bc, const char* text, int* offset)
{
    return Cat(bc, text, static_cast<int>(strlen(text)), offset);
}

// Starts an empty pattern.
inline BCRESULT BeginPattern(tag_BarCode* bc, int* offset)
{
    if (!bc->pPattern || bc->nPatternSize <= 0) return BCE_INVALID_PARAMETER;
    bc->pPattern[0] = 0;
    *offset = 0;
    return BCE_OK;
}

}  // namespace zvlin
