// Code-page conversions shared by every W setter and getter.
#pragma once

#include <cstdlib>

#include "SetChecked.h"
#include "zorvanta.h"

struct tag_BarCode;

// Converts inBytes bytes of input from fromName to toName with iconv into a
// new malloc'ed, NUL-terminated buffer; transliteration is on.
BCRESULT ConvertEncoding(const char* toName, const char* fromName, const char* input, int inBytes, char** out,
                         int* outLen, int factor);

// ConvertEncoding that also reports, on BCE_INVALID_CODEPAGE, the byte offset
// in the input of the character that could not be converted (else -1).
BCRESULT ConvertEncodingAt(const char* toName, const char* fromName, const char* input, int inBytes, char** out,
                           int* outLen, int factor, int* failOffset);

// The converter name of the record's code page (by barcode type for
// CODEPAGE_DEFAULT), at most size - 1 characters and a terminator.
void GetEncoding(const tag_BarCode* bc, char* name, long size);

// Wide text (nChars 4-byte characters) or 8-bit CP1252 text (len bytes) to
// the record's code page; BCE_UNEXPECTED unless the encoding mode is
// ENCMODE_CODEPAGE. failOffset (may be null) as for ConvertEncodingAt.
BCRESULT ConvertUnicodeToCodePage(const tag_BarCode* bc, const wchar_t* text, int nChars, char** out, int* outLen,
                                  int* failOffset = nullptr);
BCRESULT ConvertAnsiToCodePage(const tag_BarCode* bc, const char* text, int len, char** out, int* outLen,
                               int* failOffset = nullptr);

// The characters of the record's text (pText) become bytes by the encoding
// mode: a new malloc'ed, NUL-terminated buffer in *out. On
// BCE_INVALID_CODEPAGE *failPos receives the 0-based position of the
// character that the code page cannot take.
BCRESULT ApplyEncodingModeOnUnicode(const tag_BarCode* bc, const wchar_t* text, int nChars, char** out, int* outLen,
                                    int* failPos);
BCRESULT ApplyEncodingModeOnAnsi(const tag_BarCode* bc, const char* text, int len, char** out, int* outLen,
                                 int* failPos);
BCRESULT ApplyEncodingMode(const tag_BarCode* bc, char** out, int* outLen, int* failPos);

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

// The common shape of an owned text's setter: a missing record is
// BCE_INVALID_PARAMETER, else the text that path leads to (as for
// SetChecked) is replaced.
template <typename Record, typename... Path>
BCRESULT SetOwnedText(Record* record, const char* text, Path... path)
{
    if (!record) return BCE_INVALID_PARAMETER;
    return ReplaceOwnedText(&FieldOf(*record, path...), text);
}

// A W setter that refuses a missing record before it converts the text,
// then calls the A setter setA(record, converted).
template <typename Record, typename SetterA>
BCRESULT SetWithCP1252(Record* record, const wchar_t* text, SetterA setA)
{
    if (!record) return BCE_INVALID_PARAMETER;
    return CallWithCP1252(text, [record, setA](const char* converted) { return setA(record, converted); });
}
