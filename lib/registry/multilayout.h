// The grid of symbols that carries one message split over multiple barcodes:
// how many rows and columns, at what distances, how much data in each, and
// the size the grid needs. All lengths are millimetres.
#pragma once

#include <cstdint>

#include "core/barcstruct.h"

struct tag_DrawContext;

// A data limit of this value means no limit.
inline constexpr int32_t MULTIBC_NO_LIMIT = 2147483647;

struct tagMultiBarcodeLayout {
    int32_t nRows;
    int32_t nColumns;
    double dWidth;        // of the bounding rectangle
    double dHeight;
    double dModuleWidth;  // set when optimising for the device; 0.0 when fitting
    double dHDist;
    double dVDist;
    int32_t nDataLimit;   // data bytes per symbol, MULTIBC_NO_LIMIT for none
    int32_t nVersion;     // matrix symbols: the version chosen, 0 for none
    int32_t bSettled;     // the layout gave up on its grid
    double dUsedWidth;    // what the grid needs
    double dUsedHeight;
};

// Lays out the grid for rect on bc, a working copy of the record: the device
// strategy may set its size mode, and the PDF417 one its row height and
// symbol columns, which then travel into the split symbols.
BCRESULT MultiBC_CalculateLayout(tag_BarCode* bc, tagMultiBarcodeLayout* layout, tag_DrawContext* ctx,
                                 TRectangle rect);
BCRESULT MultiBC_OptimizeForDevice(tag_BarCode* bc, tagMultiBarcodeLayout* layout, tag_DrawContext* ctx,
                                   TRectangle rect);
BCRESULT MultiBC_FitBoundingRectangle(tag_BarCode* bc, tagMultiBarcodeLayout* layout, tag_DrawContext* ctx,
                                      TRectangle rect);

// Modules of one grid cell across and down at the layout's module width.
int MultiBC_MaxModulesX(const tagMultiBarcodeLayout* layout);
int MultiBC_MaxModulesY(const tagMultiBarcodeLayout* layout);
// Symbols needed along the other side when lines of symbols hold limit bytes
// each; 1 without a limit, 0 for a limit of 0 or less (no answer).
int CalculateRowsFromData(int lines, int limit, int length);
