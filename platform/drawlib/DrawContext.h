// Inside of the drawing layer: the context record and the pieces the kinds
// share (raster surface, FreeType text, PostScript text, image encoders).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FileOutput.h"
#include "drawlib/DrawLib.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

// The library's own device context (public handle HDC).
struct tagZVDeviceContext {
    int32_t nWidth;
    int32_t nHeight;
    double dDpi;
    uint8_t* pPixels;  // nWidth * nHeight * 3, RGB, rows from the top; malloc'd
};

namespace drawlib {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Checks a raster size in 64 bits before anything is allocated.
// BCE_INVALID_PARAMETER for a side below 1, and for a surface beyond the
// caps at bits a pixel (rows of whole bytes): too large to draw, which is
// no lack of memory.
BCRESULT CheckRasterSize(int64_t width, int64_t height, int bits);

// A raster surface: an image of the context's own or a device context's
// pixels. Coordinates handed in are millimetres; pixel = (mm - origin) *
// scale. A surface of its own is kept in the fewest bits its colours allow:
// 1 bit a pixel while it holds two colours, 8-bit indices into a palette of
// up to 256, RGB beyond that; a device context's pixels are always RGB.
// Fills write whole spans of a row (bytes, or bits with masks at the ends).
class CRaster {
public:
    CRaster() = default;
    CRaster(const CRaster&) = delete;
    CRaster& operator=(const CRaster&) = delete;
    ~CRaster();

    BCRESULT Allocate(int32_t width, int32_t height, Rgb fill);  // owned pixels
    void Borrow(tagZVDeviceContext* dc);                          // a device context's pixels
    void Release();
    void SetMapping(double pxPerMM, double originXmm, double originYmm);

    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }
    bool IsValid() const { return m_pPixels != nullptr; }
    double ToPxX(double mm) const { return (mm - m_dOriginX) * m_dScale; }
    double ToPxY(double mm) const { return (mm - m_dOriginY) * m_dScale; }
    double Scale() const { return m_dScale; }

    // How the pixels are held: 1 or 8 bits (indices into Palette(); 1-bit
    // rows have the leftmost pixel in the highest bit) or 24 (RGB).
    int Bits() const { return m_nBits; }
    const uint8_t* Row(int32_t y) const { return m_pPixels + static_cast<size_t>(y) * m_nStride; }
    size_t Stride() const { return m_nStride; }
    const Rgb* Palette() const { return m_palette; }
    int PaletteSize() const { return m_nColours; }  // entries, some perhaps no longer used
    // Fills of an indexed surface wait and are drawn together, row band by
    // row band; Row() shows them after Flush().
    void Flush();
    // Row y is known to hold what row y - 1 holds (after Flush()).
    bool SameAsAbove(int32_t y) const { return y > 0 && !m_same.empty() && m_same[static_cast<size_t>(y)]; }
    // The first failure while drawing (a surface that could not grow to more
    // bits); drawing stops at it.
    BCRESULT Failure() const { return m_nFailure; }

    void FillRect(double x1, double y1, double x2, double y2, Rgb c);  // mm
    void FillRects(const TRectangle* rects, size_t count, Rgb c);     // each as FillRect
    void FillRing(double cx, double cy, double rInner, double rOuter, Rgb c);
    void FillPolygon(const TPoint* points, int count, Rgb c);
    void FillPixelRect(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Rgb c);  // [x0,x1) x [y0,y1)
    void Blend(int64_t x, int64_t y, Rgb c, unsigned alpha);                     // alpha 0..255

private:
    struct Pending {
        int32_t x0, x1, y0, y1;
        uint8_t index;
    };
    Rgb PixelAt(int64_t x, int64_t y);  // inside the raster
    // Palette index of c, grown or widened as needed; -1 on RGB. Shapes come
    // in runs of one colour: an index holds its colour until the palette is
    // rebuilt.
    int IndexFor(Rgb c)
    {
        if (m_nBits != 24 && m_nLastIndex >= 0 && m_lastColour == c) return m_nLastIndex;
        return NewIndexFor(c);
    }
    int NewIndexFor(Rgb c);
    int FreeIndex() const;
    void RebuildLookup();
    bool Widen(int bits);
    void FillRows(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Rgb c, int index);
    void Span(uint8_t* row, size_t x0, size_t x1, uint8_t index) const;

    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    uint8_t* m_pPixels = nullptr;
    size_t m_nStride = 0;
    size_t m_nCapacity = 0;  // bytes allocated
    int m_nBits = 24;
    bool m_bOwned = false;
    bool m_bBlank = false;  // owned, 1 bit a pixel, no pixel written since it was cleared (fills may wait)
    BCRESULT m_nFailure = 0;
    int m_nFreeScans = 0;  // searches for a colour no longer shown, bounded
    Rgb m_palette[256]{};
    int m_nColours = 0;
    int16_t m_lookup[512]{};  // open addressing: palette index + 1, 0 empty
    Rgb m_lastColour{};       // the colour last looked up and its index (-1: none)
    int m_nLastIndex = -1;
    std::vector<Pending> m_pending;
    // m_same[y]: row y holds what row y - 1 holds (kept for indexed
    // surfaces; a false may be only a "not known").
    std::vector<uint8_t> m_same;
    double m_dScale = 1.0;
    double m_dOriginX = 0.0;
    double m_dOriginY = 0.0;
};

// Nearest pixel edge of a coordinate in pixels, ties upwards. The value is
// first put on a grid of 1/1024 pixel, so that edges which lie a whole
// number of pixels apart but carry different rounding noise still land a
// whole number of pixels apart: whole-pixel modules stay exact.
int64_t SnapEdge(double px);

struct TextStyle {
    std::string face;
    bool bold = false;
    bool italic = false;
};

// Text on a raster through fontconfig and FreeType; one per context.
class CFontRaster {
public:
    CFontRaster() = default;
    CFontRaster(const CFontRaster&) = delete;
    CFontRaster& operator=(const CFontRaster&) = delete;
    ~CFontRaster();

    // Anchor in pixels; em in pixels; rotation in quarter turns
    // counter-clockwise; alignments as TSetHorizontal/VerticalTextAlignment.
    BCRESULT Draw(CRaster& raster, const TextStyle& style, double anchorX, double anchorY, double emPx,
                  int rotation, int hAlign, int vAlign, const uint8_t* text, size_t length, Rgb color,
                  const Rgb* background);

private:
    BCRESULT Select(const TextStyle& style);
    FT_LibraryRec_* m_lib = nullptr;
    FT_FaceRec_* m_face = nullptr;
    std::string m_key;
};

// Releases the layer's font configuration (library stop); the next text
// reads it again.
void ReleaseFontConfig();

// CP1252 byte to Unicode (undefined bytes give U+FFFD).
uint32_t Cp1252ToUnicode(uint8_t b);

// --- PostScript --------------------------------------------------------------
// A number in PostScript (and any C locale) form: at most `decimals`
// decimals, trailing zeros dropped, never "-0", never an exponent.
std::string FormatNumber(double v, int decimals);
// The same number written into buf (kMaxNumberChars at least); its length.
inline constexpr size_t kMaxNumberChars = 32;
size_t FormatNumberTo(char* buf, double v, int decimals);
// A count of units of the last of `decimals` (0 to 6) decimals, the same way.
size_t FormatUnits(char* buf, int64_t units, int decimals);

// A coordinate of the PostScript body as it is written: four decimals.
struct PsNumber {
    char s[kMaxNumberChars];
    uint8_t n = 0;
    bool operator==(const PsNumber& o) const { return n == o.n && std::char_traits<char>::compare(s, o.s, n) == 0; }
};
// A PostScript string literal of bytes: ( ) \ and every byte outside
// 0x20..0x7E written as \ooo, so nothing in it can end the string.
std::string PsString(const uint8_t* bytes, size_t length);
// A DSC comment value: bytes outside 0x20..0x7E become '?', at most 200.
std::string DscText(const std::string& text);
const std::string& PsMacroHeader();
// The PostScript font name for a face: with substitution the standard
// printer font that stands in for a common face, else the face itself.
std::string PsFontName(const TextStyle& style, bool substitute);

// --- Text placement (outputs that place glyphs themselves) -----------------
// Sum of the advance widths of CP1252 text in the standard sans-serif
// printer font, in em.
double TextWidthEm(const uint8_t* text, size_t length);

// Where a text piece goes, in drawing coordinates (mm, y down): the start of
// its baseline and the box of its em (for an opaque background).
struct TextPlacement {
    double originX, originY;
    double boxLeft, boxTop, boxRight, boxBottom;
    int cos, sin;  // of the rotation (quarter turns counter-clockwise)
};
TextPlacement PlaceText(double x, double y, double widthMM, double emMM, int hAlign, int vAlign, int rotation);

// --- Image encoders ------------------------------------------------------------
enum ImageFormat : int32_t { IMG_BMP = 0, IMG_PNG = 1, IMG_JPEG = 2, IMG_TIFF = 3, IMG_GIF = 4 };
// -1 for a name that is not one of the formats.
int ImageFormatFromName(const char* name);
BCRESULT EncodeImage(int format, CRaster& raster, double dpi, std::vector<uint8_t>& out);  // flushes it

// The state of each kind, apart: a context uses the part of its kind.

// A page description (PostScript, PCL, PDF content): the body and the page.
struct PageState {
    std::string sBody;
    // The fill colour last written into the body, its text, and the colour
    // mode it was made in (-1: none written yet).
    std::string sBodyColor;
    TColor clrBody{};
    int32_t nBodyColorMode = -1;
    double dPageW = 0.0, dPageH = 0.0;  // mm
    double dPageX = 0.0, dPageY = 0.0;  // mm, lower left on the page
};

// PostScript: what the body last set, and the shapes held back.
struct PsState {
    std::string sBodyFont;
    // The font sBodyFont was made for, and its PostScript name: texts in
    // the same font skip making the command again.
    bool bBodyFontFor = false;
    TextStyle bodyFontFor;
    double dBodyFontMMFor = 0.0;
    bool bBodyFontSubstituteFor = false;
    std::string sBodyFontName;
    // Rectangles not yet written: a single one (nGroup 1, its x y w h in
    // rect), or a row sharing y and h (2) or a column sharing x and w (3)
    // whose array of nGroupCount rectangles is open at the end of the body.
    int32_t nGroup = 0;
    int32_t nGroupCount = 0;
    size_t nLineStart = 0;  // where the open array's last line starts
    PsNumber rect[4];
    // The last x, y, w and h a rectangle had, and their text.
    double dLast[4]{};
    bool bLast[4]{};
    PsNumber last[4];
    // The sides of the hexagons last written, in ten-thousandths of a point.
    int64_t shape[10]{};
    bool bShape = false;
    uint32_t nParts = 0;  // the procedures of the prolog the body calls
};

// PCL: the mode, and the cursor as the body leaves it, in decipoints from
// where the output starts (relative positioning) or from the page origin.
struct PclState {
    int32_t nMode = 0;
    double dX = 0.0, dY = 0.0;
    bool bPlaced = false;  // absolute positioning: the cursor has been set
};

// Pixels (raster image, device context): the surface and its text.
struct RasterState {
    RasterState() = default;
    RasterState(const RasterState&) = delete;
    RasterState& operator=(const RasterState&) = delete;
    ~RasterState() { delete pFonts; }

    CRaster raster;
    CFontRaster* pFonts = nullptr;
    // The pixel colour of the last fill and what it was made of: shapes
    // come in long runs of one colour.
    TColor clrPixel{};
    int32_t nPixelColorMode = -1;
    Rgb rgbPixel{};
    int32_t nImageFormat = IMG_BMP;  // what a raster image is encoded as
};

// The device context's settings.
struct DcState {
    int32_t nGdiDrawMode = 1;
    bool bIgnoreDpiFromDC = false;
    bool bNormalized = false;  // the bounding rectangle is in mm already
};

// What a kind does: its properties (TFormatProperty) and its operations.
// The shapes and text get checked, finite coordinates in mm; a ring has
// 0 <= rInner <= rOuter and rOuter > 0. Operations may throw
// std::bad_alloc, which the caller answers with BCE_OUT_OF_MEMORY.
struct KindOps {
    int32_t nKind;
    uint32_t nProperties;
    // Forgets the last drawing; at every TBeginDrawing, enabled or not.
    void (*Reset)(tag_DrawContext& ctx);
    BCRESULT (*Begin)(tag_DrawContext& ctx);
    BCRESULT (*End)(tag_DrawContext& ctx);  // writes the output
    BCRESULT (*Rect)(tag_DrawContext& ctx, double x1, double y1, double x2, double y2);
    // Finite rectangles in one colour, as Rect draws each (NULL: Rect does).
    BCRESULT (*Rects)(tag_DrawContext& ctx, const TRectangle* rects, size_t count);
    BCRESULT (*Ring)(tag_DrawContext& ctx, double cx, double cy, double rInner, double rOuter);
    BCRESULT (*Hexagon)(tag_DrawContext& ctx, const TPoint* points);
    BCRESULT (*Text)(tag_DrawContext& ctx, double x, double y, const uint8_t* text, size_t length);
    // Whether the bounding rectangle can be drawn (NULL: any can).
    BCRESULT (*CheckBounds)(const tag_DrawContext& ctx);
    // The kind's macro header (NULL: it has none).
    const std::string& (*MacroHeader)();
};
extern const KindOps c_dcOps;     // DeviceContext.cpp
extern const KindOps c_psOps;     // PostScript.cpp
extern const KindOps c_pclOps;    // Pcl.cpp
extern const KindOps c_pdfOps;    // PdfContent.cpp
extern const KindOps c_imageOps;  // RasterImage.cpp
// The table of a kind; NULL for a number that is no kind.
const KindOps* KindOpsFor(int kind);

}  // namespace drawlib

struct tag_DrawContext {
    const drawlib::KindOps* pOps = nullptr;
    bool bEnabled = true;
    bool bDrawing = false;   // between TBeginDrawing and TEndDrawing
    BCRESULT nSticky = 0;    // a failure to report at TEndDrawing

    int32_t nTarget = -1;
    uint8_t* pBuffer = nullptr;  // caller's memory
    long nBufferSize = 0;
    std::string sFileName;
    long nRequired = 0;

    std::string sCreator;
    double dDpi = 0.0;  // 0: not set
    bool bRelative = false;
    bool bHeader = true;
    TRectangle rectBound{};
    bool bBoundSet = false;
    HDC hDC = nullptr;
    HDC hTargetDC = nullptr;

    int32_t nColorMode = 0;
    TColor clrSlot[2]{};     // as set
    TColor clrApplied[2]{};  // in effect
    int32_t nBkMode = 1;     // transparent

    drawlib::TextStyle font{"Helvetica", false, false};
    bool bSubstituteFonts = false;
    double dFontMM = 10.0 * 25.4 / 72.0;
    int32_t nFontRotation = 0;
    int32_t nHAlign = 0;
    int32_t nVAlign = 1;

    drawlib::PageState page;
    drawlib::PsState ps;
    drawlib::PclState pcl;
    drawlib::RasterState px;
    drawlib::DcState dc;
};

namespace drawlib {
// Shared by the kinds' operations.

// Writes the output, given as pieces that follow each other, to the
// context's target; sets the required size.
using OutputPiece = qcl::FilePiece;
BCRESULT Deliver(tag_DrawContext& ctx, const OutputPiece* pieces, size_t count);
// Sets up the page of a page description from the bounding rectangle.
BCRESULT BeginPage(tag_DrawContext& ctx);
// Forgets the page body.
void ResetPage(tag_DrawContext& ctx);
// Writes the fill colour into the page body, as text() makes it, when it
// differs from what the body last set; before(), when there is one, runs
// first. Shapes come in long runs of one colour: its text is made only when
// the colour changes.
void SetBodyFill(tag_DrawContext& ctx, std::string (*text)(const tag_DrawContext&, const TColor&),
                 void (*before)(tag_DrawContext&));
// A colour of the context's colour mode as pixels.
Rgb ToRgb(const tag_DrawContext& ctx, const TColor& c);

// Raster operations, on the surface the kind's Begin set up.
void ResetRaster(tag_DrawContext& ctx);
BCRESULT RasterRect(tag_DrawContext& ctx, double x1, double y1, double x2, double y2);
BCRESULT RasterRects(tag_DrawContext& ctx, const TRectangle* rects, size_t count);
BCRESULT RasterRing(tag_DrawContext& ctx, double cx, double cy, double rInner, double rOuter);
BCRESULT RasterHexagon(tag_DrawContext& ctx, const TPoint* points);
BCRESULT RasterText(tag_DrawContext& ctx, double x, double y, const uint8_t* text, size_t length);

// PostScript body (kind 1), in points of the page. Rectangles are held back
// so that neighbours sharing a row (or a column) go out as one call.
void PsRect(tag_DrawContext& ctx, double x, double y, double w, double h);
void PsRing(tag_DrawContext& ctx, double cx, double cy, double rInner, double rOuter);
void PsHexagon(tag_DrawContext& ctx, const double (*points)[2]);
// Writes what is held back; before anything else goes into the body.
void PsFlush(tag_DrawContext& ctx);
void PsUse(tag_DrawContext& ctx, uint32_t part);
inline constexpr uint32_t kPsText = 1, kPsRing = 2, kPsHexagon = 4, kPsRows = 8, kPsColumns = 16, kPsEncoding = 32,
                          kPsTextBox = 64;
// Whether a text in a font needs the CP1252 encoding to show its glyphs.
bool PsNeedsEncoding(const std::string& font, const uint8_t* text, size_t length);

// The whole PostScript output of a context (flushed): an EPS document with
// the prolog the body needs, or (header off) the page body alone, which
// needs the macros. The document is the three pieces in order.
struct PsDocument {
    std::string head;
    const std::string* body;
    const char* tail;
};
PsDocument BuildPostScript(const tag_DrawContext& ctx);

}  // namespace drawlib
