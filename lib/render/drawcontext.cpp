#include "render/drawcontext.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "drawlib/DrawLib.h"
#include "render/barcsize.h"
#include "render/bcdraw.h"

namespace {

constexpr const char c_szCreator[] = "zorvanta barcode library libzorvanta9";

// The extension of an image file name: the text after the last '.' that
// stands before the name's last character; null when there is none.
const char* ImageExtension(const char* fileName)
{
    const size_t len = strlen(fileName);
    // Names of up to four characters count as having no extension: "a.bm" gives null, "a.png"
    // gives "png". The test also keeps len - 1 from wrapping on an empty name.
    if (len <= 4) return nullptr;
    for (size_t i = len - 1; i-- > 0;)
        if (fileName[i] == '.') return fileName + i + 1;
    return nullptr;
}

}  // namespace

int _GetDefaultImageQuality(int kind) { return (TGetFormatProperties(kind) & FMTPROP_IMAGE_FILE) ? 100 : 0; }

void CloseDrawingContext(tag_DrawContext* ctx)
{
    if (ctx) TFreeDrawContext(ctx);
}

BCRESULT OpenDrawingContext(tag_BarCode* bc, int kind, HDC hdc, int target, const char* fileName, void* buffer,
                            long size, const tagRECT* rect, const char* format, int relative, int header,
                            tag_DrawContext** ctx, TRectangle* drawRect)
{
    BCRESULT status = OpenContextRectangle(bc, kind, hdc, target, fileName, buffer, size, rect, format, relative,
                                           header, ctx, drawRect);
    if (status == BCE_OK) {
        status = SetDrawRectangles(bc, *ctx, *drawRect);
        *drawRect = bc->rectSymbol;
    }
    return status;
}

BCRESULT OpenContextRectangle(tag_BarCode* bc, int kind, HDC hdc, int target, const char* fileName, void* buffer,
                              long size, const tagRECT* rect, const char* format, int relative, int header,
                              tag_DrawContext** ctx, TRectangle* drawRect)
{
    if (!bc || !ctx) return BCE_INVALID_PARAMETER;
    const uint32_t props = TGetFormatProperties(kind);
    const bool onDC = (props & FMTPROP_DEVICE_CONTEXT) != 0;
    const bool image = (props & FMTPROP_IMAGE_FILE) != 0;
    if (onDC) {
        if (!hdc) return BCE_INVALID_HANDLE;
    } else if (target == OUTTARGET_FILE) {
        if (!fileName || !*fileName) return BCE_INVALID_PARAMETER;
    } else if (target == OUTTARGET_MEMORY) {
        if (!buffer || size <= 0) return BCE_INVALID_HANDLE;
    } else {
        return BCE_UNEXPECTED;
    }
    if (!rect || rect->right == rect->left || rect->bottom == rect->top || !drawRect) return BCE_INVALID_PARAMETER;

    BCRESULT hr = TCreateDrawContext(kind, ctx);
    if (hr != BCE_OK) return hr;
    tag_DrawContext* c = *ctx;
    BCRESULT status = BCE_OK;

    if (onDC) {
        TSetWindowsDC(c, hdc);
        TSetWindowsTargetDC(c, static_cast<HDC>(bc->hTargetDC));
    } else if (target == OUTTARGET_MEMORY) {
        status = TSetOutputBuffer(c, OUTTARGET_MEMORY, buffer, size);
    } else {
        status = TSetOutputBuffer(c, OUTTARGET_FILE, const_cast<char*>(fileName), 0);
    }
    TSetCreator(c, c_szCreator);
    if (bc->dDPIHorz > 0.0) TSetResolution(c, bc->dDPIHorz);
    if (!onDC) {
        TSetFontSize(c, std::abs(bc->lfFont.lfHeight));
        TSetRelativePositioning(c, relative);
        TSetHeader(c, header);
        if (image && target == OUTTARGET_FILE) {
            if (const char* ext = ImageExtension(fileName)) TSetImageFormat(c, ext);
        } else if (image && format && *format) {
            TSetImageFormat(c, format);
        }
        TSetPCLMode(c, bc->ePCLMode);  // read by PCL alone
    } else {
        TSetGdiDrawMode(c, bc->nDrawMode == 1 ? 0 : bc->nDrawMode == 3 ? 2 : 1);
    }

    const bool yUp = (props & FMTPROP_Y_UP) != 0;
    TRectangle bounds{static_cast<double>(std::min(rect->left, rect->right)),
                      static_cast<double>(yUp ? std::max(rect->top, rect->bottom) : rect->top),
                      static_cast<double>(std::max(rect->left, rect->right)),
                      static_cast<double>(yUp ? std::min(rect->top, rect->bottom) : rect->bottom)};
    if (!onDC) {
        bounds.left /= 1000.0;
        bounds.top /= 1000.0;
        bounds.right /= 1000.0;
        bounds.bottom /= 1000.0;
    }
    TSetBoundingRect(c, bounds);

    TRectangle r{};
    if (!onDC) {
        // Both axes are measured as lengths: a rectangle given right to left
        // or bottom to top draws like its mirror-ordered twin.
        r = {0.0, 0.0, std::abs(bounds.right - bounds.left), std::abs(bounds.bottom - bounds.top)};
    } else if (bc->bDCConversion) {
        TSetIgnoreDpiFromDC(c, bc->bIgnoreDpiFromDC);
        TNormalizeDC(c);
        TGetBoundingRect(c, &r);
    } else {
        r = {THimetricToMillimeters(bounds.left), THimetricToMillimeters(bounds.top),
             THimetricToMillimeters(bounds.right), THimetricToMillimeters(bounds.bottom)};
    }
    *drawRect = r;
    return status;
}

BCRESULT DrawNonGdiBarcode(tag_BarCode* bc, int target, const char* fileName, void* buffer, long* ioSize,
                           const tagRECT* rect, int kind, const char* format, int relative, int header)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (!bc->pPattern && !bc->multiBC.bEnabled) return BCE_UNEXPECTED;
    // Nothing is drawn from a failed or missing create: a stale symbol must
    // not reach paper.
    if (!bc->bCreated) return bc->nCreateResult != BCE_OK ? bc->nCreateResult : BCE_NOT_CREATED;

    const int print = BCGetPrintText(bc);
    const int above = BCGetTextAbove(bc);
    const bool image = (TGetFormatProperties(kind) & FMTPROP_IMAGE_FILE) != 0;
    if (image) BCSetPrintText(bc, 0, 0);  // raster images carry no text

    const long size = ioSize ? *ioSize : 0;
    tag_DrawContext* ctx = nullptr;
    TRectangle drawRect{};
    BCRESULT status = OpenDrawingContext(bc, kind, nullptr, target, fileName, buffer, size, rect, format, relative,
                                         header, &ctx, &drawRect);
    if (status == BCE_OK) {
        const int v = rand();
        TBeginDrawing(ctx);
        status = DrawMultipleBarcodes(bc, ctx, drawRect);
        const BCRESULT e = TEndDrawing(ctx);
        if (status == BCE_OK) status = e;
        if (ioSize) *ioSize = TGetRequiredMemorySize(ctx);
        srand(static_cast<unsigned>(v));
    }
    CloseDrawingContext(ctx);
    if (image) BCSetPrintText(bc, print, above);
    return status;
}
