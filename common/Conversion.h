// Character-set conversions and the overlap test shared by the string classes.
//
// The z-forms convert NUL-terminated text and always terminate what they
// write. `size` counts output units (bytes or wide characters) including the
// terminator; the result is the number written including the terminator, or
// -1 when the source holds a sequence the target cannot represent or the
// output does not fit. Nothing is ever written at or beyond dst[size].
//
// The N-forms convert exactly `n` source units, NUL units included, so that
// length-counted strings keep embedded NULs; the caller counts the source's
// terminator in `n` when it wants the output terminated.
#pragma once

#include <cstddef>
#include <cwchar>

#include "QclApi.h"

namespace qcl {

// Wide text <-> the multibyte encoding of the current LC_CTYPE locale.
QCL_API int _wcstombsz(char* dst, const wchar_t* src, unsigned int size);
QCL_API int _mbstowcsz(wchar_t* dst, const char* src, unsigned int size);
// Wide text (UTF-32) <-> UTF-8 as RFC 3629 defines it: no surrogates, nothing
// above U+10FFFF, shortest form only.
QCL_API int _wcstoutf8(char* dst, const wchar_t* src, unsigned int size);
QCL_API int _utf8towcsz(wchar_t* dst, const char* src, unsigned int size);

QCL_API bool IsBufferOverlaping(const void* a, unsigned long aLen, const void* b, unsigned long bLen);

// Length-counted forms: the result is the number of units written, or -1.
QCL_API long WideToMultiByteN(char* dst, size_t size, const wchar_t* src, size_t n);
QCL_API long MultiByteToWideN(wchar_t* dst, size_t size, const char* src, size_t n);
QCL_API long WideToUtf8N(char* dst, size_t size, const wchar_t* src, size_t n);
QCL_API long Utf8ToWideN(wchar_t* dst, size_t size, const char* src, size_t n);

}  // namespace qcl
