// Geometry: module widths, symbol sizes, quiet zones and the three drawing
// rectangles of a record, in millimetres.
#pragma once

#include "core/barcstruct.h"

// The exported geometry (SetDrawRectangles, GetBarcodeSize, the quiet
// zones, module counts and height ratios) is declared in zorvanta.h.

BCRESULT _CheckRectangleSize(const TRectangle& rect);
// The sizes of the stacked symbologies from the fields their encoders fill,
// for their descriptors' symbolSize.
void SizeOfDataBar(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, double moduleWidth, double* width,
                   double* height, TRectangle* fit);
void SizeOfDataBarStacked(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, double moduleWidth, double* width,
                          double* height, TRectangle* fit);
void SizeOfPDF417(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, double moduleWidth, double* width,
                  double* height, TRectangle* fit);
void SizeOfCodablockF(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, double moduleWidth, double* width,
                      double* height, TRectangle* fit);

// The record's rotation as whole degrees.
inline int RotationOf(const tag_BarCode* bc) { return static_cast<int>(bc->dRotation); }
