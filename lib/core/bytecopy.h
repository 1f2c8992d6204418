// Copies and clears of some hundred bytes to a few kilobytes whose size the
// compiler knows: it expands those into "rep movs" and "rep stos", whose
// start-up costs more than the work itself on the processors measured, while
// the C library's routines, told the size at run time, use vector moves.
#pragma once

#include <cstddef>
#include <cstring>

inline void _CopyBytes(void* dst, const void* src, size_t size)
{
    const volatile size_t n = size;  // a size the compiler cannot fold in
    memcpy(dst, src, n);
}

inline void _ClearBytes(void* dst, size_t size)
{
    const volatile size_t n = size;
    memset(dst, 0, n);
}
