/*
 * Turns the caller's text into the bytes the encoders start from. The text setters store a private
 * copy in pText and then run PrepareData, which rebuilds pData by encoding, escape translation and
 * compression, in that order. Setters for options that this chain reads run it again from the
 * stored text, so text and options may be set in either order. A failed run leaves pText in place
 * but pData null with length 0.
 */
#include "core/dataapi.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "bccatalog/BCCatalog.h"
#include "core/encoding.h"
#include "core/escseq.h"
#include "dataprep/DataPrep.h"
#include "zplugin/ZLibPlugin.h"

// On BCE_OK the caller owns *out and releases it with free. The outputs are cleared before the
// mode is looked at, so an unsupported mode leaves null and 0 behind.
BCRESULT CompressData(tag_BarCode* bc, const char* bytes, int len, char** out, int* outLen)
{
    if (!bc || !out || !outLen || len < 0 || (!bytes && len > 0)) return BCE_INVALID_PARAMETER;
    *out = nullptr;
    *outLen = 0;
    const int mode = bc->eCompression;
    if (mode == COMPRESS_NONE) {
        // The extra byte holds the terminator and also makes an empty input give a real one-byte
        // buffer instead of a zero-size allocation.
        char* copy = static_cast<char*>(malloc(static_cast<size_t>(len) + 1));
        if (!copy) return BCE_OUT_OF_MEMORY;
        if (len > 0) memcpy(copy, bytes, static_cast<size_t>(len));
        copy[len] = 0;
        *out = copy;
        *outLen = len;
        return BCE_OK;
    }
    if (mode < COMPRESS_DEFLATE || mode > COMPRESS_ZLIB) return BCE_INVALID_PARAMETER;
    return CZLibPlugin::doCompress(cZLibPlugin, bytes, len, out, outLen, mode);
}

// Three local buffers carry the data through the steps, and each is either null or owned here. A
// step that has nothing to do passes its input on by moving the pointer and nulling the source, so
// the free after each step releases only what was not handed on.
BCRESULT PrepareData(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    // The old result goes first, so data from earlier text or settings can't survive a failure
    // further down.
    free(bc->pData);
    bc->pData = nullptr;
    bc->nDataLen = 0;
    if (!bc->pText) {
        bc->bEscPending = 0;
        return BCE_OK;
    }

    char* encoded = nullptr;
    int encodedLen = 0;
    // -1 stands for no position, because 0 is a valid index of a failing character.
    int failPos = -1;
    BCRESULT hr = ApplyEncodingMode(bc, &encoded, &encodedLen, &failPos);
    // The character the code page cannot take is reported like a wrong one.
    if (hr == BCE_INVALID_CODEPAGE && failPos >= 0) bc->nInvalidDataPos = failPos;

    // Text without escape translation or compression goes on as it is: the
    // steps would only copy it.
    char* translated = nullptr;
    int translatedLen = 0;
    if (hr == BCE_OK && !bc->bTranslateEsc) {
        bc->bEscPending = 0;
        translated = encoded;
        translatedLen = encodedLen;
        // Ownership has moved to translated; without this the free below would release the buffer
        // still in use.
        encoded = nullptr;
    } else if (hr == BCE_OK) {
        hr = TranslateEscapeSequences(bc, encoded, encodedLen, &translated, &translatedLen);
    }
    free(encoded);

    char* prepared = nullptr;
    int preparedLen = 0;
    // With COMPRESS_NONE the buffer is moved here, which spares the copy CompressData would make.
    if (hr == BCE_OK && bc->eCompression == COMPRESS_NONE) {
        prepared = translated;
        preparedLen = translatedLen;
        translated = nullptr;
    } else if (hr == BCE_OK) {
        hr = CompressData(bc, translated, translatedLen, &prepared, &preparedLen);
    }
    free(translated);

    if (hr == BCE_OK) {
        bc->pData = prepared;
        bc->nDataLen = preparedLen;
    } else {
        free(prepared);
    }
    return hr;
}

namespace {

// Replaces pText with size bytes of text and a terminating character of
// charSize zero bytes.
BCRESULT StoreText(tag_BarCode* bc, const void* text, size_t size, size_t charSize)
{
    // The copy is complete before the old pText is freed, so the source may lie inside the
    // record's own text, and running out of memory leaves the previous text intact.
    void* copy = malloc(size + charSize);
    if (!copy) return BCE_OUT_OF_MEMORY;
    if (size) memcpy(copy, text, size);
    memset(static_cast<char*>(copy) + size, 0, charSize);
    free(bc->pText);
    bc->pText = copy;
    return BCE_OK;
}

}  // namespace

// A len below 1 means zero-terminated text, so text with embedded zero bytes needs its length
// passed. Null with such a len is stored as an empty string, not as a null pText, and PrepareData
// therefore still runs all its steps.
BCRESULT BCSetTextA(tag_BarCode* bc, const char* text, int len)
{
    if (!bc || (!text && len > 0)) return BCE_INVALID_PARAMETER;
    if (!text) text = "";
    if (len < 1) {
        const size_t n = strlen(text);
        if (n > INT_MAX / 4) return BCE_INPUT_TOO_LONG;
        len = static_cast<int>(n);
    }
    const BCRESULT hr = StoreText(bc, text, static_cast<size_t>(len), 1);
    if (hr != BCE_OK) return hr;
    bc->nTextLen = len;
    bc->nTextSize = len;
    bc->bTextUnicode = 0;
    return PrepareData(bc);
}

BCRESULT BCSetTextW(tag_BarCode* bc, const wchar_t* text, int len)
{
    if (!bc || (!text && len > 0)) return BCE_INVALID_PARAMETER;
    if (!text) text = L"";
    if (len < 1) {
        const size_t n = wcslen(text);
        if (n > INT_MAX / 4) return BCE_INPUT_TOO_LONG;
        len = static_cast<int>(n);
    }
    // Also bounds a length given by the caller: nTextSize is 4 * len in an int, so 3 characters
    // give 12 and a len above INT_MAX / 4 would overflow.
    if (len > INT_MAX / 4) return BCE_INPUT_TOO_LONG;
    const BCRESULT hr = StoreText(bc, text, static_cast<size_t>(len) * sizeof(wchar_t), sizeof(wchar_t));
    if (hr != BCE_OK) return hr;
    bc->nTextLen = len;
    bc->nTextSize = 4 * len;
    bc->bTextUnicode = 1;
    return PrepareData(bc);
}

BCRESULT BCSetTextEBCDIC(int codePage, tag_BarCode* bc, const char* data, long len)
{
    if (!bc || (!data && len > 0)) return BCE_INVALID_PARAMETER;
    if (!data) data = "";
    if (len < 1) len = static_cast<long>(strlen(data));
    if (len > INT_MAX / 4) return BCE_INPUT_TOO_LONG;
    // The bytes become text before anything reads them: the code-page
    // conversion and the escape scanner read 8-bit text, and EBCDIC letters
    // are bytes that CP1252 refuses or that mean other characters there
    // (0x81 is 'a', 0x5C is '*'). The record keeps the converted text, so that
    // preparing it again gives the same data.
    char* text = static_cast<char*>(malloc(static_cast<size_t>(len) + 1));
    if (!text) return BCE_OUT_OF_MEMORY;
    if (len > 0) memcpy(text, data, static_cast<size_t>(len));
    text[len] = 0;
    // Converts the private copy in place, leaving the caller's bytes alone. The record is touched
    // only once this has succeeded, so a failed conversion keeps its previous text and data.
    BCRESULT hr = ConvertEBCDICtoASCII(codePage, text, len);
    if (hr == BCE_OK) hr = BCSetTextA(bc, text, static_cast<int>(len));
    free(text);
    return hr;
}

// Gives the record's own buffer, which the next text setter frees. Text set as wide characters
// yields null here, as 8-bit text does in BCGetTextW; nothing is converted.
const char* BCGetTextA(tag_BarCode* bc)
{
    return (bc && !bc->bTextUnicode) ? static_cast<const char*>(bc->pText) : nullptr;
}

const wchar_t* BCGetTextW(tag_BarCode* bc)
{
    return (bc && bc->bTextUnicode) ? static_cast<const wchar_t*>(bc->pText) : nullptr;
}

int BCIsTextUnicode(tag_BarCode* bc) { return bc ? bc->bTextUnicode : 0; }

int BCGetTextLen(tag_BarCode* bc) { return bc ? bc->nTextLen : 0; }

// The length of the prepared data in bytes, whether or not compression is on; it is 0 after a
// failed preparation.
int BCGetTextLenCompressed(tag_BarCode* bc) { return bc ? bc->nDataLen : 0; }

BCRESULT BCSetEncodingMode(tag_BarCode* bc, int mode)
{
    return SetAndPrepare(bc, mode, AnyValue, &tag_BarCode::eEncodingMode);
}

int BCGetEncodingMode(tag_BarCode* bc) { return bc ? bc->eEncodingMode : 0; }

BCRESULT BCSetCodePage(tag_BarCode* bc, int codePage)
{
    return SetAndPrepare(bc, codePage, AnyValue, &tag_BarCode::eCodePage);
}

int BCGetCodePage(tag_BarCode* bc) { return bc ? bc->eCodePage : CODEPAGE_DEFAULT; }

BCRESULT BCSetCodePageCustom(tag_BarCode* bc, int codePage)
{
    return SetAndPrepare(bc, codePage, AnyValue, &tag_BarCode::nCodePageCustom);
}

int BCGetCodePageCustom(tag_BarCode* bc) { return bc ? bc->nCodePageCustom : 0; }

BCRESULT BCSetTranslateEsc(tag_BarCode* bc, int translate)
{
    return SetAndPrepare(bc, translate, AnyValue, &tag_BarCode::bTranslateEsc);
}

int BCGetTranslateEsc(tag_BarCode* bc) { return bc ? bc->bTranslateEsc : 0; }

BCRESULT BCSetCompression(tag_BarCode* bc, int compression)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (compression != COMPRESS_NONE && !cZLibPlugin.IsAvailable()) return BCE_PLUGIN_MISSING;
    // An unchanged mode returns without preparing the data again.
    if (compression == bc->eCompression) return BCE_OK;
    bc->eCompression = compression;
    return PrepareData(bc);
}

int BCGetCompression(tag_BarCode* bc) { return bc ? bc->eCompression : 0; }

// PrepareData doesn't read this setting or the format below, so storing them leaves pData as it
// is.
BCRESULT BCSetAutoCorrect(tag_BarCode* bc, int on) { return SetChecked(bc, on, AnyValue, &tag_BarCode::bAutoCorrect); }

int BCGetAutoCorrect(tag_BarCode* bc) { return bc ? bc->bAutoCorrect : 0; }

BCRESULT BCSetFormatA(tag_BarCode* bc, const char* format) { return SetOwnedText(bc, format, &tag_BarCode::pszFormat); }

BCRESULT BCSetFormatW(tag_BarCode* bc, const wchar_t* format) { return SetWithCP1252(bc, format, BCSetFormatA); }

const char* BCGetFormatA(tag_BarCode* bc) { return bc ? bc->pszFormat : nullptr; }

const wchar_t* BCGetFormatW(tag_BarCode* bc)
{
    // The wide copy is kept in the record's wideCache, so the caller doesn't own the result.
    return bc ? CacheWideCopy(&bc->wideCache.pwszFormat, bc->pszFormat) : nullptr;
}

int BCGetMaxLenOfData(int type)
{
    return BCGetBCInfoByType(type)->nMaxLen;
}

const char* BCGetDefaultDataByTypeA(int type)
{
    return BCGetBCInfoByType(type)->pszDefaultData;
}

const wchar_t* BCGetDefaultDataByTypeW(int type)
{
    // The list is indexed directly by type, so the range has to be checked first.
    if (type < 0 || type >= BCGetBCTypeCount()) return nullptr;
    const wchar_t* const* list = BCGetBCDefaultDataListW();
    return list ? list[type] : nullptr;
}
