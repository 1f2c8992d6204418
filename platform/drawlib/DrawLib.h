// The drawing layer: drawing contexts per output kind, shapes, text, units.
//
// One tag_DrawContext serves one output call: create it for its kind, set
// the target and the page, TBeginDrawing, draw, TEndDrawing (which writes the
// output), free it. Drawing coordinates are millimetres in the drawing
// rectangle, y growing downwards, whatever the kind. A context keeps all of
// its state itself, so threads that each use their own contexts can draw at
// the same time.
//
// Kinds: 0 device context (the library's own raster surface, HDC), 1
// PostScript/EPS, 2 PCL 5 (TSetPCLMode 0, the default: shapes in HP-GL/2;
// 1: PCL rectangles and rectangle strips only), 3 PDF page content (a
// fragment for a page whose font resource /F1 is Helvetica in
// WinAnsiEncoding), 4 raster image (BMP, PNG, JPEG, TIFF, GIF).
#pragma once

#include "zorvanta.h"
#include "drawlib/Geometry.h"
#include "drawlib/TColor.h"

struct tag_DrawContext;

enum TDrawFormat : int32_t {
    DRAWFMT_DC = 0,
    DRAWFMT_POSTSCRIPT = 1,
    DRAWFMT_PCL = 2,
    DRAWFMT_PDF = 3,
    DRAWFMT_IMAGE = 4
};

// What a kind is, for the callers that treat kinds alike by what they are
// rather than by their number (TGetFormatProperties, THasFormatProperty).
enum TFormatProperty : uint32_t {
    // A page description (PostScript, PCL, PDF content) rather than pixels.
    FMTPROP_VECTOR = 1,
    // Page coordinates grow upwards: the bounding rectangle's top is its
    // larger y.
    FMTPROP_Y_UP = 2,
    // Draws on a caller's device context, whose logical units are HIMETRIC;
    // it has no output of its own to write.
    FMTPROP_DEVICE_CONTEXT = 4,
    // Writes its pixels as an image file in the format of TSetImageFormat.
    FMTPROP_IMAGE_FILE = 8,
    // Goes onto a page the print job has already begun: what lies beneath
    // stays, so no background colour is painted.
    FMTPROP_OVERLAY = 16
};

enum TOutputTarget : int32_t {
    OUTTARGET_MEMORY = 0,
    OUTTARGET_FILE = 1
};

// Largest raster the layer allocates: each side, and the bytes of its
// pixels, which are 1 bit a pixel while it has two colours and 8 or 24 as
// more come: 2^26 pixels of RGB, or 1.6 billion of 1 bit.
inline constexpr int64_t c_nMaxRasterSide = 65500;
inline constexpr int64_t c_nMaxRasterBytes = int64_t(3) << 26;
// Resolution used when none was set (and no device context gives one).
inline constexpr double c_dDefaultDpi = 300.0;

BCRESULT TInitDrawLib();
BCRESULT TDeInitDrawLib();

// --- Context ---------------------------------------------------------------
BCRESULT TCreateDrawContext(int kind, tag_DrawContext** ctx);
BCRESULT TFreeDrawContext(tag_DrawContext* ctx);
int TGetFormat(const tag_DrawContext* ctx);  // the kind; -1 for NULL
uint32_t TGetFormatProperties(int kind);      // TFormatProperty flags; 0 for no kind
// 1 when the context's kind has all of the properties, else 0 (also for NULL).
int THasFormatProperty(const tag_DrawContext* ctx, uint32_t properties);
BCRESULT TBeginDrawing(tag_DrawContext* ctx);
// Writes the output. BCE_OUT_OF_MEMORY when it does not fit the memory
// target (nothing is copied then); TGetRequiredMemorySize gives the size of
// the whole output either way (0 while output is disabled).
BCRESULT TEndDrawing(tag_DrawContext* ctx);
long TGetRequiredMemorySize(const tag_DrawContext* ctx);
BCRESULT TDisable(tag_DrawContext* ctx);  // no output; queries still answer
int TIsEnabled(const tag_DrawContext* ctx);

// --- Set-up ----------------------------------------------------------------
// target 0: buffer is the caller's memory of size bytes; target 1: buffer is
// the file name (const char*), size unused.
BCRESULT TSetOutputBuffer(tag_DrawContext* ctx, int target, void* buffer, long size);
BCRESULT TSetWindowsDC(tag_DrawContext* ctx, HDC dc);
BCRESULT TSetWindowsTargetDC(tag_DrawContext* ctx, HDC dc);
HDC TGetWindowsDC(const tag_DrawContext* ctx);  // NULL when none
HDC TGetWindowsTargetDC(const tag_DrawContext* ctx);
BCRESULT TSetCreator(tag_DrawContext* ctx, const char* text);
BCRESULT TSetResolution(tag_DrawContext* ctx, double dpi);  // (0, 100000]
double TGetResolution(const tag_DrawContext* ctx);
BCRESULT TSetFontSize(tag_DrawContext* ctx, double points);
// PostScript and PDF: with relative positioning the page's lower left
// corner is the origin (the embedding translates to its current point),
// without it the page stands where the bounding rectangle says. PCL: with
// it the drawing starts at the printer's cursor, without it at the
// bounding rectangle's top left corner; either way the cursor is saved and
// restored around the output. Default off.
BCRESULT TSetRelativePositioning(tag_DrawContext* ctx, int flag);
// PostScript: on (default), a whole EPSF-3.0 document with the macro header;
// off, only the drawing, which needs the macros of TGetMacroHeader.
BCRESULT TSetHeader(tag_DrawContext* ctx, int flag);
// "BMP" or a file extension: bmp, dib, png, jpg, jpeg, jpe, jfif, tif,
// tiff, gif (any case). Others give BCE_NOT_SUPPORTED, which an image
// context also reports at TEndDrawing. Without a format an image is a BMP.
BCRESULT TSetImageFormat(tag_DrawContext* ctx, const char* name);
BCRESULT TSetPCLMode(tag_DrawContext* ctx, int mode);
BCRESULT TSetGdiDrawMode(tag_DrawContext* ctx, int mode);  // 0..2, stored
// In mm (on a device context in its logical units, HIMETRIC). For kinds 1
// and 3 top is the larger y (page coordinates grow upwards).
BCRESULT TSetBoundingRect(tag_DrawContext* ctx, TRectangle rect);
BCRESULT TGetBoundingRect(const tag_DrawContext* ctx, TRectangle* rect);
BCRESULT TSetIgnoreDpiFromDC(tag_DrawContext* ctx, int flag);
// Device context: turns the bounding rectangle from logical units into mm.
BCRESULT TNormalizeDC(tag_DrawContext* ctx);

// --- Colour ----------------------------------------------------------------
BCRESULT TSetColorMode(tag_DrawContext* ctx, int mode);  // 0 RGB, 1 gray, 2 CMYK
// Slot 0 fill and text, 1 background; takes effect at TApplyColors.
BCRESULT TSetColor(tag_DrawContext* ctx, int slot, TColor color);
BCRESULT TApplyColors(tag_DrawContext* ctx);
BCRESULT TSetBackgroundMode(tag_DrawContext* ctx, int mode);  // 1 transparent, 0 opaque

// --- Filled shapes in slot 0, mm ------------------------------------------
BCRESULT TDrawRect(tag_DrawContext* ctx, double x1, double y1, double x2, double y2);
// The rectangles one after the other, as TDrawRect draws each (one that is
// not finite is left out): a row of bars pays for the checks and the colour
// once. The first failure, or 0.
BCRESULT TDrawRects(tag_DrawContext* ctx, const TRectangle* rects, size_t count);
BCRESULT TDrawRing(tag_DrawContext* ctx, double cx, double cy, double rInner, double rOuter);
BCRESULT TDrawHexagon(tag_DrawContext* ctx, const TPoint points[6]);

// --- Text -------------------------------------------------------------------
// Text is CP1252. The font's em is its height: TGetTextHeight answers it
// (mm) for any text; with vertical alignment 1 the em box hangs from the
// anchor (the baseline 0.8 em below it), 0 puts the baseline on the anchor,
// 2 the em box's bottom.
// lfHeight in HIMETRIC (its sign is not looked at), lfWeight >= 600 bold,
// lfItalic, lfFaceName when not empty; the rotation comes from
// TSetFontRotation alone.
BCRESULT TSetWindowsFont(tag_DrawContext* ctx, const tagLOGFONTA* font);
BCRESULT TSetFontname(tag_DrawContext* ctx, const char* face, int substituteDeviceFonts);
BCRESULT TSetFontRotation(tag_DrawContext* ctx, int quarterTurns);  // counter-clockwise, 0..3
BCRESULT TSetHorizontalTextAlignment(tag_DrawContext* ctx, int align);  // 0 left, 1 right, 2 centre
BCRESULT TSetVerticalTextAlignment(tag_DrawContext* ctx, int align);    // 0 baseline, 1 top, 2 bottom
// The box is accepted for the callers' sake and does not clip. A negative
// length means a NUL-terminated text. On rasters the em may be at most 4096
// pixels (BCE_INVALID_PARAMETER above); the font comes from fontconfig.
BCRESULT TDrawTextExt(tag_DrawContext* ctx, double x, double y, const TRectangle* box, const char* text,
                      long length);
double TGetTextHeight(tag_DrawContext* ctx, const char* text, long length);
BCRESULT TFontSizeBugWorkAround(tag_DrawContext* ctx);  // nothing to work around here: 0

// --- Units ------------------------------------------------------------------
double THimetricToMillimeters(double himetric);
double TMillimetersToHimetric(double mm);
double TMillimetersToPixels(double mm, double dpi);
double TPixelsToMillimeters(double px, double dpi);
double TMillimetersToPixelsDC(const tag_DrawContext* ctx, double mm);
double TPixelsToMillimetersDC(const tag_DrawContext* ctx, double px);
// mm per logical unit: 0.01 on a device context (HIMETRIC), else 1.0.
double TGetMillimetersPerLogicalX(const tag_DrawContext* ctx);
double TGetMillimetersPerLogicalY(const tag_DrawContext* ctx);

// --- PostScript macro header (kind 1) -------------------------------------
long TGetMacroHeaderLength(int kind);  // NUL counted; 0 for other kinds
char* TGetMacroHeader(int kind);       // malloc'd, release with free; NULL for other kinds
