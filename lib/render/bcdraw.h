// The drawing dispatch and the drawing of linear patterns and rows.
#pragma once

#include "core/barcstruct.h"

struct tag_DrawContext;

inline constexpr int BC_MAX_GUARDS = 10;

// Geometry of one linear symbol or row, in mm.
struct tagBCSize {
    double dBarHeight;
    double dLength;
    double dDrawX0, dDrawX1;
    double dFrameX0, dFrameX1;
    double dOriginX, dCursorX;
    double dDrawY0, dDrawY1;
    double dFrameY0, dFrameY1;
    double dOriginY, dCursorY;
    double dNormalBarHeight;
    double dGuardBarHeight;
    double dTextArea;
    double dBarOffset;
    double dTextDist;
    int32_t bNoDisplayText;
};

inline constexpr int BC_TEXT_GROUPS = 5;
inline constexpr int BC_TEXT_SIZE = 4096;

// Where the human-readable text goes; the pattern drawer records the
// positions of guard bars and of an add-on for it.
struct tagTextPos {
    double dTextStart;  // along the reading direction; 0: the symbol's origin
    double arrdGuardPos[BC_MAX_GUARDS];
    int32_t nGuards;
    double dAddOnPos;
    int32_t bAddOn;
    int32_t nFirstGuard;
    int32_t arrnGroupStart[BC_TEXT_GROUPS];
    int32_t arrnGroupLen[BC_TEXT_GROUPS];
    int32_t bPartition;
    int32_t bRightGroup;
    int32_t bLeadingGroup;
    // The text goes above the bars (never for EAN/UPC, whose digits belong
    // between the guard bars).
    int32_t bTextAbove;
    TRectangle rectBox;
    int32_t nTextLen;
    char szText[BC_TEXT_SIZE];
};

BCRESULT DrawMultipleBarcodes(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect);
BCRESULT DrawSingleBarcode(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect);
BCRESULT DrawNonCompositeBarcode(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect);
BCRESULT DrawLinearBarcode(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect);
BCRESULT DrawLinearPattern(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, const char* pattern,
                           tagBCSize* sizes, tagTextPos* textPos);
BCRESULT InitBarcodeSizes(tag_BarCode* bc, tagBCSize* sizes, TRectangle rect);
BCRESULT DrawBar(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle bar);
BCRESULT DrawBearerBars(tag_BarCode* bc, tag_DrawContext* ctx, const tagBCSize* sizes, double moduleWidth);
int _CheckVerticalBearerBars(const tag_BarCode* bc, double moduleWidth);
double _GetBarWidthReductionInMM(const tag_BarCode* bc, double moduleWidth);
BCRESULT DrawRowPattern(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rowRect, char* row, long length);
void GetRowBlockRectangle(const tag_BarCode* bc, TRectangle rect, TRectangle* out, int firstRow, int endRow,
                          double offset, double rowHeight);
double ComputeBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, int columns, int rows, int grow,
                           TRectangle* outRect, double* outHeight, double textHeight);
int CanBarCodeGrowVertical(const tag_BarCode* bc, int type);

// The fit-mode bounding rectangle of a square-module matrix symbol: the
// type's own; a type without one leaves the rectangle as it is.
void Compute2DBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, TRectangle* out);
