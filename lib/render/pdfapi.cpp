// The exported PDF document functions.
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/encoding.h"
#include "render/pdf.h"
#include "zorvanta.h"

// Draws the fragment, then lets EmbedPdfInto build the document, either straight in the caller's
// buffer (document stays null) or in a heap block that is copied here if it fits. *ioSize goes in
// as the capacity and comes out as the document's length.
BCRESULT BCPDFToMemory(tag_BarCode* bc, void* buffer, long* ioSize, const tagRECT* rect)
{
    if (!ioSize) return BCE_INVALID_PARAMETER;
    // The fragment is drawn once into a buffer of the thread kept from the
    // last document, and drawn again only when it did not fit: asking for
    // its size first would draw every symbol twice.
    thread_local std::vector<char> t_fragment;
    if (t_fragment.size() < 65536) t_fragment.resize(65536);
    long size = static_cast<long>(t_fragment.size());
    BCRESULT r = BCPDFFragmentToMemory(bc, t_fragment.data(), &size, rect);
    // The second test tells a short buffer from other memory failures, where growing would gain
    // nothing. A fragment of 70000 bytes, for example, enlarges the buffer from 65536 and is drawn
    // a second time.
    if (r == BCE_OUT_OF_MEMORY && size > static_cast<long>(t_fragment.size())) {
        try {
            t_fragment.resize(static_cast<size_t>(size));
        } catch (const std::bad_alloc&) {
            return BCE_OUT_OF_MEMORY;
        }
        r = BCPDFFragmentToMemory(bc, t_fragment.data(), &size, rect);
    }
    char* document = nullptr;
    int length = 0;
    if (r == BCE_OK)
        r = EmbedPdfInto(bc, static_cast<char*>(buffer), *ioSize, &document, &length, t_fragment.data(),
                         static_cast<int>(size));
    if (r == BCE_OK && document) {
        // The size is tested before the buffer, so a null buffer with size 1 yields
        // BCE_OUT_OF_MEMORY and the needed length. PDFToFile relies on this to size its
        // allocation.
        if (*ioSize < length) {
            r = BCE_OUT_OF_MEMORY;
        } else if (!buffer) {
            r = BCE_INVALID_HANDLE;
        } else {
            memcpy(buffer, document, static_cast<size_t>(length));
        }
    }
    *ioSize = length;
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

// Null can also mean that no template was set; LoadTemplate then uses the default one.
const char* BCPDFGetTemplateA(tag_BarCode* bc) { return bc ? bc->pszPDFTemplate : nullptr; }

const wchar_t* BCPDFGetTemplateW(tag_BarCode* bc)
{
    return bc ? CacheWideCopy(&bc->wideCache.pwszPDFTemplate, bc->pszPDFTemplate) : nullptr;
}
