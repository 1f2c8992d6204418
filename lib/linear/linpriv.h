// Helpers shared by the linear encoders in this folder.
#pragma once

#include <cstdlib>
#include <cstring>

#include "core/barcstruct.h"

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

// Resizes 1-byte internal data to n elements plus one (the terminator slot),
// keeping the existing elements; the old buffer stays on failure.
inline BCRESULT ResizeIntData(tag_BarCode* bc, int n)
{
    if (n < 0) return BCE_INVALID_PARAMETER;
    void* p = realloc(bc->pIntData, static_cast<size_t>(n) + 1);
    if (!p) return BCE_OUT_OF_MEMORY;
    bc->pIntData = p;
    if (n >= bc->nIntDataLen) memset(static_cast<unsigned char*>(p) + bc->nIntDataLen, 0,
                                     static_cast<size_t>(n - bc->nIntDataLen) + 1);
    static_cast<unsigned char*>(p)[n] = 0;
    bc->nIntDataLen = n;
    return BCE_OK;
}

// Bounded append to the pattern buffer: length bytes of text at *offset and
// a terminator; BCE_INPUT_TOO_LONG, changing nothing, when offset + length
// reaches the capacity.
inline BCRESULT Cat(tag_BarCode* bc, const char* text, int length, int* offset)
{
    if (!bc->pPattern || !offset || length < 0 || *offset < 0) return BCE_INVALID_PARAMETER;
    if (static_cast<long long>(*offset) + length >= bc->nPatternSize) return BCE_INPUT_TOO_LONG;
    memcpy(bc->pPattern + *offset, text, static_cast<size_t>(length));
    bc->pPattern[*offset + length] = 0;
    *offset += length;
    return BCE_OK;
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
