// The exported output functions: PostScript/EPS, PCL, PDF page fragments,
// raster images, device contexts and drawing callbacks.
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "SetChecked.h"
#include "core/encoding.h"
#include "drawlib/DrawLib.h"
#include "render/bcdraw.h"
#include "render/drawcontext.h"

// PostScript, like PDF, draws at the rectangle's place on the page: its
// coordinates are page coordinates, so a barcode placed at (0, 0) keeps its
// bounding box at the origin.

// The W functions convert a non-null wide name to CP1252 and call the A form.

BCRESULT BCPostscriptToFileA(tag_BarCode* bc, const char* file, const tagRECT* rect)
{
    // The closing 0 and 1 are the relative and header flags: BCPCLToFileExtA and
    // BCPostscriptToMemoryExt pass their own parameters in those places. A file target needs
    // neither buffer nor size.
    return DrawNonGdiBarcode(bc, OUTTARGET_FILE, file, nullptr, nullptr, rect, DRAWFMT_POSTSCRIPT, nullptr, 0, 1);
}

BCRESULT BCPostscriptToFileW(tag_BarCode* bc, const wchar_t* file, const tagRECT* rect)
{
    return CallWithCP1252(file, [&](const char* f) { return BCPostscriptToFileA(bc, f, rect); });
}

BCRESULT BCPostscriptToMemory(tag_BarCode* bc, char* buffer, long size, const tagRECT* rect)
{
    // The size arrives by value, but DrawNonGdiBarcode takes a pointer to it. Whatever comes back
    // in the local is dropped; a caller that has to learn the needed size uses
    // BCPostscriptToMemoryExt.
    long ioSize = size;
    return DrawNonGdiBarcode(bc, OUTTARGET_MEMORY, nullptr, buffer, &ioSize, rect, DRAWFMT_POSTSCRIPT, nullptr, 0, 1);
}

BCRESULT BCPostscriptToMemoryExt(tag_BarCode* bc, char* buffer, long* ioSize, const tagRECT* rect, int header)
{
    if (!ioSize) return BCE_INVALID_PARAMETER;
    return DrawNonGdiBarcode(bc, OUTTARGET_MEMORY, nullptr, buffer, ioSize, rect, DRAWFMT_POSTSCRIPT, nullptr, 0,
                             header);
}

BCRESULT BCPCLToFileA(tag_BarCode* bc, const char* file, const tagRECT* rect)
{
    return BCPCLToFileExtA(bc, file, rect, 0);
}

BCRESULT BCPCLToFileW(tag_BarCode* bc, const wchar_t* file, const tagRECT* rect)
{
    return CallWithCP1252(file, [&](const char* f) { return BCPCLToFileA(bc, f, rect); });
}

BCRESULT BCPCLToFileExtA(tag_BarCode* bc, const char* file, const tagRECT* rect, int relative)
{
    return DrawNonGdiBarcode(bc, OUTTARGET_FILE, file, nullptr, nullptr, rect, DRAWFMT_PCL, nullptr, relative, 1);
}

BCRESULT BCPCLToFileExtW(tag_BarCode* bc, const wchar_t* file, const tagRECT* rect, int relative)
{
    return CallWithCP1252(file, [&](const char* f) { return BCPCLToFileExtA(bc, f, rect, relative); });
}

BCRESULT BCPCLToMemory(tag_BarCode* bc, char* buffer, long size, const tagRECT* rect)
{
    long ioSize = size;
    return DrawNonGdiBarcode(bc, OUTTARGET_MEMORY, nullptr, buffer, &ioSize, rect, DRAWFMT_PCL, nullptr, 0, 1);
}

BCRESULT BCPCLToMemoryExt(tag_BarCode* bc, char* buffer, long* ioSize, const tagRECT* rect, int relative)
{
    if (!ioSize) return BCE_INVALID_PARAMETER;
    return DrawNonGdiBarcode(bc, OUTTARGET_MEMORY, nullptr, buffer, ioSize, rect, DRAWFMT_PCL, nullptr, relative, 1);
}

BCRESULT BCPDFFragmentToMemory(tag_BarCode* bc, char* buffer, long* ioSize, const tagRECT* rect)
{
    if (!ioSize) return BCE_INVALID_PARAMETER;
    // The header flag is 0 because the result is page content that BCPDFToMemory puts into a
    // template. When the buffer is too short, BCPDFToMemory reads the needed size from *ioSize and
    // draws again.
    return DrawNonGdiBarcode(bc, OUTTARGET_MEMORY, nullptr, buffer, ioSize, rect, DRAWFMT_PDF, nullptr, 0, 0);
}

BCRESULT BCBitmapToFileA(tag_BarCode* bc, const char* file, const tagRECT* rect)
{
    return DrawNonGdiBarcode(bc, OUTTARGET_FILE, file, nullptr, nullptr, rect, DRAWFMT_IMAGE, nullptr, 0, 1);
}

BCRESULT BCBitmapToFileW(tag_BarCode* bc, const wchar_t* file, const tagRECT* rect)
{
    return CallWithCP1252(file, [&](const char* f) { return BCBitmapToFileA(bc, f, rect); });
}

BCRESULT BCBitmapToMemoryA(tag_BarCode* bc, void* buffer, const char* format, long* ioSize, const tagRECT* rect)
{
    if (!ioSize) return BCE_INVALID_PARAMETER;
    return DrawNonGdiBarcode(bc, OUTTARGET_MEMORY, nullptr, buffer, ioSize, rect, DRAWFMT_IMAGE, format, 0, 1);
}

BCRESULT BCBitmapToMemoryW(tag_BarCode* bc, void* buffer, const wchar_t* format, long* ioSize, const tagRECT* rect)
{
    // The wide text converted here is the image format, not a file name. The null check on ioSize
    // is left to the A form.
    return CallWithCP1252(format, [&](const char* f) { return BCBitmapToMemoryA(bc, buffer, f, ioSize, rect); });
}

BCRESULT BCDraw(tag_BarCode* bc, HDC hdc, const tagRECT* rect)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    // A barcode whose creation failed answers with the stored creation error, so the caller sees
    // the cause; BCE_NOT_CREATED remains for one with no error on record.
    if (!bc->bCreated) return bc->nCreateResult != BCE_OK ? bc->nCreateResult : BCE_NOT_CREATED;
    // With multiBC enabled, bc itself may lack a pattern; DrawMultipleBarcodes then has to cope
    // with that.
    if (!bc->pPattern && !bc->multiBC.bEnabled) return BCE_UNEXPECTED;
    tag_DrawContext* ctx = nullptr;
    TRectangle drawRect{};
    BCRESULT status =
        OpenDrawingContext(bc, DRAWFMT_DC, hdc, OUTTARGET_MEMORY, nullptr, nullptr, 0, rect, nullptr, 0, 0, &ctx,
                           &drawRect);
    if (status == BCE_OK) {
        TBeginDrawing(ctx);
        status = DrawMultipleBarcodes(bc, ctx, drawRect);
        TEndDrawing(ctx);
    }
    // This also runs when opening failed, so ctx must start as null: it then holds either null or
    // what OpenDrawingContext stored before failing.
    CloseDrawingContext(ctx);
    return status;
}

// Runs the same drawing pass as BCDraw, but calls TDisable on the context before drawing begins.
// It also works without a device: a null hdc selects a PostScript context with a one-byte memory
// target, whose content is not read here.
BCRESULT BCDrawCB(tag_BarCode* bc, HDC hdc, const tagRECT* rect)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (!bc->pPattern && !bc->multiBC.bEnabled) return BCE_UNEXPECTED;
    char oneByte[1];
    tag_DrawContext* ctx = nullptr;
    TRectangle drawRect{};
    const int kind = hdc ? DRAWFMT_DC : DRAWFMT_POSTSCRIPT;
    BCRESULT status = OpenDrawingContext(bc, kind, hdc, OUTTARGET_MEMORY, nullptr, oneByte, 1, rect, nullptr, 0, 0,
                                         &ctx, &drawRect);
    if (status == BCE_OK) {
        // The number drawn before the pass becomes the seed after it, so the rand() sequence the
        // caller sees next depends on v alone, however many numbers are used up while drawing.
        const int v = rand();
        TDisable(ctx);
        TBeginDrawing(ctx);
        status = DrawMultipleBarcodes(bc, ctx, drawRect);
        TEndDrawing(ctx);
        srand(static_cast<unsigned>(v));
    }
    CloseDrawingContext(ctx);
    return status;
}

// The result of SetChecked is dropped, so a caller can learn of a refused mode only by reading it
// back with BCGetPCLMode.
void BCSetPCLMode(tag_BarCode* bc, int mode) { SetChecked(bc, mode, InRange(0, 1), &tag_BarCode::ePCLMode); }

int BCGetPCLMode(tag_BarCode* bc) { return bc ? bc->ePCLMode : 0; }

BCRESULT BCSetDrawMode(tag_BarCode* bc, int flag)
{
    // A non-zero flag is stored as 1 and zero as 2, so mode 0 cannot be set from here.
    // BCSetDrawModeExt takes the mode number itself.
    return SetChecked(bc, flag ? 1 : 2, AnyValue, &tag_BarCode::nDrawMode);
}

// Folds the stored mode into a flag: 1 and 3 give 1, other values give 0. After
// BCSetDrawModeExt(bc, 3) this returns 1, and writing that flag back with BCSetDrawMode would turn
// mode 3 into 1.
int BCGetDrawMode(tag_BarCode* bc) { return (bc && (bc->nDrawMode == 1 || bc->nDrawMode == 3)) ? 1 : 0; }

BCRESULT BCSetDrawModeExt(tag_BarCode* bc, int mode) { return SetChecked(bc, mode, AnyValue, &tag_BarCode::nDrawMode); }

int BCGetDrawModeExt(tag_BarCode* bc) { return bc ? bc->nDrawMode : 0; }

BCRESULT BCSetDCConversion(tag_BarCode* bc, int flag)
{
    return SetChecked(bc, flag, AnyValue, &tag_BarCode::bDCConversion);
}

int BCGetDCConversion(tag_BarCode* bc) { return bc ? bc->bDCConversion : 0; }

BCRESULT BCSetEpsSubstwDeviceFonts(tag_BarCode* bc, int flag)
{
    return SetChecked(bc, flag, AnyValue, &tag_BarCode::bEpsSubstwDeviceFonts);
}

int BCGetEpsSubstwDeviceFonts(tag_BarCode* bc) { return bc ? bc->bEpsSubstwDeviceFonts : 0; }

BCRESULT BCGetPostscriptMacrosA(char* buffer, long* ioSize)
{
    if (!buffer || !ioSize) return BCE_INVALID_PARAMETER;
    const long n = TGetMacroHeaderLength(1);
    // To ask for the size, pass a non-null buffer and a size that is too small, such as 0: the
    // needed length lands in *ioSize along with BCE_OUT_OF_MEMORY. On success *ioSize keeps the
    // capacity passed in, not the length copied.
    if (*ioSize < n) {
        *ioSize = n;
        return BCE_OUT_OF_MEMORY;
    }
    char* text = TGetMacroHeader(1);
    if (!text) return BCE_OUT_OF_MEMORY;
    memcpy(buffer, text, static_cast<size_t>(n));
    free(text);
    return BCE_OK;
}

BCRESULT BCGetPostscriptMacrosW(wchar_t* buffer, long* ioSize)
{
    if (!buffer || !ioSize) return BCE_INVALID_PARAMETER;
    // At least one byte is requested because malloc(0) may return null, which would look like a
    // failed allocation. The size counts characters, so one number serves both the narrow copy and
    // the wide buffer.
    char* text = static_cast<char*>(malloc(static_cast<size_t>(*ioSize > 0 ? *ioSize : 1)));
    if (!text) return BCE_OUT_OF_MEMORY;
    // Fetched separately because BCGetPostscriptMacrosA does not report the length on success.
    const long n = TGetMacroHeaderLength(1);
    const BCRESULT hr = BCGetPostscriptMacrosA(text, ioSize);
    // The header is ASCII: each byte is one wide character.
    if (hr == BCE_OK)
        for (long i = 0; i < n; ++i) buffer[i] = static_cast<unsigned char>(text[i]);
    free(text);
    return hr;
}

int BCIsImageMagickAvailable() { return 1; }

BCRESULT BCSetFuncDrawRow(tag_BarCode* bc, FuncDrawRow fn)
{
    // AnyValue sets no limit, so null can be passed too; the getter then returns null, just as it
    // does for a null bc. The other callback setters work alike.
    return SetChecked(bc, fn, AnyValue, &tag_BarCode::pfnDrawRow);
}
BCRESULT BCSetFuncDrawBar(tag_BarCode* bc, FuncDrawBar fn)
{
    return SetChecked(bc, fn, AnyValue, &tag_BarCode::pfnDrawBar);
}
BCRESULT BCSetFuncDrawText(tag_BarCode* bc, FuncDrawText fn)
{
    return SetChecked(bc, fn, AnyValue, &tag_BarCode::pfnDrawText);
}
BCRESULT BCSetFuncDrawRing(tag_BarCode* bc, FuncDrawRing fn)
{
    return SetChecked(bc, fn, AnyValue, &tag_BarCode::pfnDrawRing);
}
BCRESULT BCSetFuncDrawHexagon(tag_BarCode* bc, FuncDrawHexagon fn)
{
    return SetChecked(bc, fn, AnyValue, &tag_BarCode::pfnDrawHexagon);
}
FuncDrawRow BCGetFuncDrawRow(tag_BarCode* bc) { return bc ? bc->pfnDrawRow : nullptr; }
FuncDrawBar BCGetFuncDrawBar(tag_BarCode* bc) { return bc ? bc->pfnDrawBar : nullptr; }
FuncDrawText BCGetFuncDrawText(tag_BarCode* bc) { return bc ? bc->pfnDrawText : nullptr; }
FuncDrawRing BCGetFuncDrawRing(tag_BarCode* bc) { return bc ? bc->pfnDrawRing : nullptr; }
FuncDrawHexagon BCGetFuncDrawHexagon(tag_BarCode* bc) { return bc ? bc->pfnDrawHexagon : nullptr; }

void BCSetCBData(tag_BarCode* bc, void* data) { SetChecked(bc, data, AnyValue, &tag_BarCode::pCBData); }

void* BCGetCBData(tag_BarCode* bc) { return bc ? bc->pCBData : nullptr; }

// This is the barcode's own string, not a copy, so the caller must not free it. The wide form is
// likewise held by the barcode, in its wideCache.
const char* BCGetMetaDataA(tag_BarCode* bc) { return bc ? bc->pszMetaData : nullptr; }

const wchar_t* BCGetMetaDataW(tag_BarCode* bc)
{
    return bc ? CacheWideCopy(&bc->wideCache.pwszMetaData, bc->pszMetaData) : nullptr;
}
