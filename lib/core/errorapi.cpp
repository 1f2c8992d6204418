// Result codes, their texts and the message with context.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "core/barcstruct.h"
#include "core/typeregistry.h"

namespace {

struct ErrorText {
    BCRESULT code;
    const char* text;
};

// The texts are exact, trailing blanks included: callers append details.
constexpr ErrorText c_errorTexts[] = {
    {BCE_OK, "No error"},
    {BCE_NOT_IMPLEMENTED, "Method or barcode type not implemented"},
    {BCE_UNEXPECTED, "Unexpected error"},
    {BCE_DOES_NOT_FIT, "Barcode does not fit into bounding rectangle "},
    {BCE_INVALID_FORMAT, "Invalid data format. Please examine the specification"},
    {BCE_WRONG_CHARACTER, "Wrong character "},
    {BCE_OUT_OF_MEMORY, "Out of memory"},
    {BCE_NOT_SUPPORTED, "Not supported "},
    {BCE_INVALID_PARAMETER, "Invalid parameter / unsupported value "},
    {BCE_INPUT_TOO_LONG, "Input string too long "},
    {BCE_LIBRARY_MISSING, "External library is missing"},
    {BCE_NOT_CREATED, "BCCreate must be called before"},
    {BCE_NO_INPUT, "No input characters "},
    {BCE_INVALID_CODEPAGE, "Invalid code page or invalid characters"},
    {BCE_WRONG_LENGTH, "Wrong number of input characters "},
    {BCE_COMPOSITE_LENGTH, "Invalid number of input characters in combination with Composite "},
    {BCE_WRONG_CHECK_DIGIT, "Wrong check digit"},
};

// Codes travel as long; only their low 32 bits are the code.
uint32_t Code32(long code) { return static_cast<uint32_t>(static_cast<unsigned long>(code) & 0xFFFFFFFFul); }

// Longer than any text of the table or "Unknown Error Code: ...".
constexpr int c_nMaxErrorText = 255;

// Converts an 8-bit message into the caller's wide buffer, never writing past
// size characters and always terminating. A message quotes the byte it
// refused as it came, which may be no character of the locale's encoding:
// that byte stands for itself (Latin-1) so the rest of the message survives.
void ToWide(const char* text, wchar_t* buf, int size)
{
    if (!buf || size <= 0) return;
    const size_t room = static_cast<size_t>(size) - 1;
    mbstate_t state{};
    const char* src = text;
    size_t left = strlen(text);
    size_t n = 0;
    while (n < room && left > 0) {
        wchar_t wc = 0;
        size_t used = mbrtowc(&wc, src, left, &state);
        if (used == static_cast<size_t>(-1) || used == static_cast<size_t>(-2)) {
            wc = static_cast<unsigned char>(*src);
            used = 1;
            state = mbstate_t{};
        }
        buf[n++] = wc;
        src += used;
        left -= used;
    }
    buf[n] = 0;
}

}  // namespace

void BCGetErrorTextA(long code, char* buf, int size)
{
    if (!buf || size <= 0) return;
    const uint32_t c = Code32(code);
    for (const ErrorText& e : c_errorTexts) {
        if (static_cast<uint32_t>(e.code) == c) {
            snprintf(buf, static_cast<size_t>(size), "%s", e.text);
            return;
        }
    }
    snprintf(buf, static_cast<size_t>(size), "Unknown Error Code: %08lX", static_cast<unsigned long>(c));
}

void BCGetErrorTextW(long code, wchar_t* buf, int size)
{
    if (!buf || size <= 0) return;
    // The texts are short: the 8-bit text needs no more room than this, and
    // a caller's size near INT_MAX must neither overflow nor be allocated.
    char tmp[c_nMaxErrorText + 1];
    BCGetErrorTextA(code, tmp, static_cast<int>(sizeof tmp));
    ToWide(tmp, buf, size);
}

int BCGetInvalidDataPos(tag_BarCode* bc)
{
    if (!bc) return -1;
    if (bc->nInvalidDataPos < 0) return bc->nInvalidDataPos;
    return bc->nInvalidDataPos + (bc->nTrimMode ? bc->nTrimmedLeading : 0);
}

int BCGetErrorTextExtA(tag_BarCode* bc, long code, char* buf, int size)
{
    char text[128];
    BCGetErrorTextA(code, text, sizeof text);
    const uint32_t c = Code32(code);
    // Writing nothing into a buffer of size 0 still reports the full length.
    char dummy[1];
    char* out = (buf && size > 0) ? buf : dummy;
    const size_t outSize = (buf && size > 0) ? static_cast<size_t>(size) : 1;

    if (c == 0 || !bc) return snprintf(out, outSize, c == 0 ? "%s" : "Error: %s!", text);

    const char* component = "";
    if (bc->compSym.eComponent != 0) {
        component = bc->compSym.bErrorInCC ? " in 2D Composite Component" : " in linear component";
        if (bc->compSym.bErrorInCC && c == static_cast<uint32_t>(BCE_NOT_SUPPORTED)) {
            component = " in Composite Symbology";
            snprintf(text, sizeof text, "%s", "Composite Component not supported for the selected bar code type");
        }
    }

    char detail[96] = "";
    if (c == static_cast<uint32_t>(BCE_WRONG_CHARACTER) || c == static_cast<uint32_t>(BCE_WRONG_CHECK_DIGIT)) {
        const int p = BCGetInvalidDataPos(bc);
        const unsigned char* data = reinterpret_cast<const unsigned char*>(bc->pData);
        int length = bc->nDataLen;
        if (!data) {
            data = static_cast<const unsigned char*>(bc->pText);
            length = bc->nTextLen;
            // Wide text is read byte by byte only when it is 8-bit text.
            if (bc->bTextUnicode) data = nullptr;
        }
        if (data && p >= 0 && p < length) {
            const unsigned char ch = data[p];
            char extra[24] = "";
            if (!isgraph(ch)) snprintf(extra, sizeof extra, " (ASCII Code 0x%X)", ch);
            snprintf(detail, sizeof detail, " '%c' at position %d%s", ch, p + 1, extra);
        }
    } else if (c == static_cast<uint32_t>(BCE_WRONG_LENGTH)) {
        if (BCTypeHas(bc->eBCType, BCF_DIGIT_PAIRS)) {
            snprintf(detail, sizeof detail, "%s", " (an even number of chars needed)");
        } else {
            const int maxLen = BCGetMaxLenOfData(bc->eBCType);
            if (maxLen > 0) {
                int digits = BCGetCheckDigitsA(bc, nullptr, 0);
                if (digits < 0) digits = 0;
                snprintf(detail, sizeof detail, " (%d chars needed)", maxLen - digits);
            }
        }
    }
    return snprintf(out, outSize, "Error%s: %s%s!", component, text, detail);
}

int BCGetErrorTextExtW(tag_BarCode* bc, long code, wchar_t* buf, int size)
{
    const int needed = BCGetErrorTextExtA(bc, code, nullptr, 0);
    if (!buf || size <= 0) return needed;
    // Room for the whole 8-bit text, whatever the caller's size: a size
    // near INT_MAX must neither overflow nor be allocated.
    const size_t room = static_cast<size_t>(needed > 0 ? needed : 0) + 1;
    char* tmp = static_cast<char*>(malloc(room));
    if (!tmp) {
        buf[0] = 0;
        return needed;
    }
    BCGetErrorTextExtA(bc, code, tmp, static_cast<int>(room));
    ToWide(tmp, buf, size);
    free(tmp);
    return needed;
}
