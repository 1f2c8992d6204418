// Code-page conversions shared by every W setter and getter.
#pragma once

#include <cstdlib>

#include "zorvanta.h"

// Converts inBytes bytes of input from fromName to toName with iconv into a
// new malloc'ed, NUL-terminated buffer; transliteration is on.
BCRESULT ConvertEncoding(const char* toName, const char* fromName, const char* input, int inBytes, char** out,
                         int* outLen, int factor);

// Wide text (nChars characters, or up to its terminator when nChars < 0) to
// the code page toName.
BCRESULT ConvertUnicodeToCodePageExt(const char* toName, const wchar_t* text, int nChars, char** out, int* outLen);

// 8-bit text in the current locale's multibyte encoding to a new wide text.
BCRESULT ConvertAnsiToUnicode(const char* text, int len, wchar_t** out, int* outLen);

// The common shape of a W getter: frees *slot, stores a wide copy of text
// there (null when text is null) and returns it.
const wchar_t* CacheWideCopy(wchar_t** slot, const char* text);

// The common shape of a W setter: converts a non-null wide text to CP1252,
// calls setter with it (null for null) and releases the converted copy.
template <typename Setter>
BCRESULT CallWithCP1252(const wchar_t* text, Setter setter)
{
    if (!text) return setter(nullptr);
    char* converted = nullptr;
    int len = 0;
    BCRESULT hr = ConvertUnicodeToCodePageExt("CP1252", text, -1, &converted, &len);
    if (hr != BCE_OK) return hr;
    hr = setter(converted);
    free(converted);
    return hr;
}

// Replaces an owned text with a malloc'ed copy of text; null clears it.
BCRESULT ReplaceOwnedText(char** field, const char* text);
