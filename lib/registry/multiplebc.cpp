// Splitting one message over a grid of symbols: the layout of the grid and
// the chain of records, each with the structured append of its symbology.
// It lives above every symbology, since it measures through the drawing
// road and calls the symbologies' own setters.
#include "registry/multiplebc.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/data.h"
#include "core/multiplebc.h"
#include "core/typeregistry.h"
#include "registry/multilayout.h"
#include "render/sizeapi.h"
#include "zorvanta.h"

namespace {

// The largest count the four-byte header holds in its count byte.
constexpr int c_nMaxHeaderCount = 255;

// Puts index + 1, count and the identifier in front of the data.
BCRESULT PrependHeader(tag_BarCode* bc, int i, int n, const char* id)
{
    if (n > c_nMaxHeaderCount) return BCE_INVALID_PARAMETER;
    const int len = bc->nDataLen;
    char* data = static_cast<char*>(malloc(static_cast<size_t>(len) + 5));
    if (!data) {
        free(bc->pData);
        bc->pData = nullptr;
        bc->nDataLen = 0;
        return BCE_OUT_OF_MEMORY;
    }
    data[0] = static_cast<char>(i + 1);
    data[1] = static_cast<char>(n);
    data[2] = id[0];
    data[3] = id[1];
    if (len > 0) memcpy(data + 4, bc->pData, static_cast<size_t>(len));
    data[len + 4] = 0;
    free(bc->pData);
    bc->pData = data;
    bc->nDataLen = len + 4;
    return BCE_OK;
}

}  // namespace

BCRESULT MultiBC_SetStructuredAppend(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    const int i = bc->multiBC.nIndex, n = bc->multiBC.nCount;
    const unsigned id = static_cast<unsigned>(bc->multiBC.nFileID);
    const char text[3] = {ToLetterOrDigit(static_cast<unsigned char>((id >> 8) & 0xFF)),
                          ToLetterOrDigit(static_cast<unsigned char>(id & 0xFF)), 0};
    switch (bc->multiBC.eStructApp) {
    case STRUCTAPP_STANDARD: {
        if (n <= 1) return BCE_OK;
        const BCMultiTraits& multi = BCMultiOf(bc->eBCType);
        return multi.setAppend ? multi.setAppend(bc, i, n, text) : BCE_NOT_IMPLEMENTED;
    }
    case STRUCTAPP_ZORVANTA: return PrependHeader(bc, i, n, text);
    default: return BCE_OK;
    }
}

// ---- the split --------------------------------------------------------------

namespace {

long UsedSize(double value, bool perMille) { return static_cast<long>(std::ceil(perMille ? value * 1000.0 : value)); }

// Hangs a new chain of split records, each a copy of prev, with its piece of
// the data; *first receives the chain as far as it was built.
BCRESULT BuildChain(tag_BarCode* prev, const tagMultiBarcodeLayout& layout, int piece, tag_BarCode** first)
{
    const char* data = prev->pData;
    const int len = prev->nDataLen;
    int pos = 0, index = 0;
    BCRESULT hr = BCE_OK;
    *first = nullptr;
    while (hr == BCE_OK) {
        const int n = piece < len - pos ? piece : len - pos;
        if (n <= 0) break;
        tag_BarCode* rec = static_cast<tag_BarCode*>(malloc(sizeof(tag_BarCode)));
        if (!rec) {
            hr = BCE_OUT_OF_MEMORY;
            break;
        }
        hr = CopyBarcodeStructure(rec, prev);
        // The copy holds prev's link, which is not its own to free.
        rec->multiBC.pNext = nullptr;
        if (hr != BCE_OK) {
            BCFree(rec);
            break;
        }
        if (*first)
            prev->multiBC.pNext = rec;
        else
            *first = rec;
        rec->multiBC.nIndex = index++;
        if (layout.dModuleWidth > 0.0) rec->dModWidth = layout.dModuleWidth;
        if (layout.nVersion > 0)
            if (const auto use = BCMultiOf(rec->eBCType).useVersion) use(rec, layout.nVersion);
        hr = CopyDataToBarcode(data + pos, rec, n);
        pos += n;
        prev = rec;
    }
    if (hr == BCE_OK)
        for (tag_BarCode* p = *first; p; p = p->multiBC.pNext) p->multiBC.nCount = index;
    return hr;
}

}  // namespace

BCRESULT BC_MultiBC_CalculateLayout(tag_BarCode* bc, HDC hdc, const tagRECT* rect, long* usedWidth, long* usedHeight)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (bc->nDataLen <= 0) return BCE_NO_INPUT;

    // A working copy: the layout may change its settings, which then travel
    // into the split records, and leaves the head's alone. Its owned
    // pointers stay the head's and are never freed through it.
    tag_BarCode copy;
    memcpy(&copy, bc, sizeof copy);
    tagMultiBarcodeLayout layout{};
    BCRESULT hr;
    {
        // The records are measured before they are created: the context's
        // rectangle is what the grid is laid out in.
        MeasuringContext m(&copy, hdc, rect, false);
        hr = m.Status();
        if (hr == BCE_OK && (copy.multiBC.nColumns == 0 || copy.multiBC.nRows == 0)) hr = BCE_INVALID_PARAMETER;
        if (hr == BCE_OK) {
            // Multiple barcodes are laid out and drawn unrotated.
            copy.dRotation = 0.0;
            hr = MultiBC_CalculateLayout(&copy, &layout, m.Ctx(), m.Rect());
            tag_DrawContext* ctx = m.Ctx();
            if (THasFormatProperty(ctx, FMTPROP_DEVICE_CONTEXT)) {
                const double px = TPixelsToMillimetersDC(ctx, 1.0);
                if (copy.multiBC.eDynamicRect == DYNRECT_HORIZONTAL)
                    layout.dUsedWidth += px;
                else
                    layout.dUsedHeight += px;
            }
            const double w = layout.dUsedWidth / TGetMillimetersPerLogicalX(ctx);
            const double h = layout.dUsedHeight / TGetMillimetersPerLogicalY(ctx);
            if (usedWidth) *usedWidth = UsedSize(w, !hdc);
            if (usedHeight) *usedHeight = UsedSize(h, !hdc);
        }
    }
    if (hr != BCE_OK) return hr;

    copy.multiBC.nColumns = layout.nColumns;
    copy.multiBC.nRows = layout.nRows;
    copy.multiBC.dHDist = layout.dHDist;
    copy.multiBC.dVDist = layout.dVDist;
    if (copy.multiBC.eStructApp != STRUCTAPP_NONE) {
        srand(static_cast<unsigned>(time(nullptr)));
        copy.multiBC.nFileID = rand();
    }

    int piece;
    if (layout.nDataLimit != MULTIBC_NO_LIMIT) {
        if (layout.nDataLimit <= 0) return BCE_INPUT_TOO_LONG;
        piece = layout.nDataLimit;
    } else {
        const long long cells = static_cast<long long>(layout.nColumns) * layout.nRows;
        if (cells <= 0) return BCE_INVALID_PARAMETER;
        piece = static_cast<int>((copy.nDataLen + cells - 1) / cells);
    }

    tag_BarCode* first = nullptr;
    hr = BuildChain(&copy, layout, piece, &first);
    if (hr == BCE_OK && copy.multiBC.eStructApp != STRUCTAPP_NONE) {
        const auto begin = BCMultiOf(copy.eBCType).beginAppend;
        if (begin && copy.multiBC.eStructApp == STRUCTAPP_STANDARD) begin(first, copy.pData, copy.nDataLen);
        for (tag_BarCode* p = first; p && hr == BCE_OK; p = p->multiBC.pNext) hr = MultiBC_SetStructuredAppend(p);
    }
    if (first) {
        MultiBC_DeInitialize(bc);
        bc->multiBC.pNext = first;
    }
    return hr;
}
