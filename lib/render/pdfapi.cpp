// The exported PDF document functions.
#include <cstdlib>
#include <cstring>

#include "core/encoding.h"
#include "render/pdf.h"
#include "zorvanta.h"

// Fetches the fragment in two steps, first into a single byte to learn its size and then into a
// buffer of that size, and wraps it into the template. The caller's buffer is filled only when the
// whole document fits; *ioSize then carries the document's length, or 0 if none was made.
BCRESULT BCPDFToMemory(tag_BarCode* bc, void* buffer, long* ioSize, const tagRECT* rect)
{
    if (!ioSize) return BCE_INVALID_PARAMETER;
    char one[1];
    long size = 1;
    char* fragment = nullptr;
    BCRESULT r = BCPDFFragmentToMemory(bc, one, &size, rect);
    if (r == BCE_OUT_OF_MEMORY && size > 1) {
        fragment = static_cast<char*>(malloc(static_cast<size_t>(size)));
        if (!fragment) return BCE_OUT_OF_MEMORY;
        r = BCPDFFragmentToMemory(bc, fragment, &size, rect);
    }
    char* document = nullptr;
    int length = 0;
    if (r == BCE_OK) r = EmbedPdfIntoTemplate(bc, &document, &length, fragment ? fragment : one, static_cast<int>(size));
    if (r == BCE_OK) {
        // Size is tested before the buffer, so a null buffer with a small size works as a size
        // query. PDFToFile relies on this order.
        if (*ioSize < length) {
            r = BCE_OUT_OF_MEMORY;
        } else if (!buffer) {
            r = BCE_INVALID_HANDLE;
        } else {
            memcpy(buffer, document, static_cast<size_t>(length));
        }
    }
    *ioSize = length;
    free(fragment);
    free(document);
    return r;
}

BCRESULT BCPDFToFileA(tag_BarCode* bc, const char* fileName, const tagRECT* rect)
{
    return PDFToFile(bc, fileName, rect);
}

BCRESULT BCPDFToFileW(tag_BarCode* bc, const wchar_t* fileName, const tagRECT* rect)
{
    return CallWithCP1252(fileName, [&](const char* f) { return BCPDFToFileA(bc, f, rect); });
}

BCRESULT BCPDFSetTemplateA(tag_BarCode* bc, const char* path) { return SetTemplate(bc, path); }

BCRESULT BCPDFSetTemplateW(tag_BarCode* bc, const wchar_t* path) { return SetWithCP1252(bc, path, SetTemplate); }

const char* BCPDFGetTemplateA(tag_BarCode* bc) { return bc ? bc->pszPDFTemplate : nullptr; }

const wchar_t* BCPDFGetTemplateW(tag_BarCode* bc)
{
    // The wide text is cached in the record, so the caller does not free it.
    return bc ? CacheWideCopy(&bc->wideCache.pwszPDFTemplate, bc->pszPDFTemplate) : nullptr;
}
