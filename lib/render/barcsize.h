// Geometry: module widths, symbol sizes, quiet zones and the three drawing
// rectangles of a record, in millimetres.
#pragma once

#include "core/barcstruct.h"

struct tag_DrawContext;

struct TSize {
    double width;
    double height;
};

BCRESULT SetDrawRectangles(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect);
double CalculateModuleWidth(tag_BarCode* bc, TRectangle rect, tag_DrawContext* ctx, int unit);
double OptimizeForPixels(tag_BarCode* bc, tag_DrawContext* ctx, double mm, int atLeastOne);
TSize GetBarcodeSize(tag_BarCode* bc, TRectangle rect, tag_DrawContext* ctx, int optimise);
BCRESULT GetBarcodeRect(tag_BarCode* bc, TRectangle* rect, tag_DrawContext* ctx);
int CheckBarCodeSize(tag_BarCode* bc, TRectangle rect, tag_DrawContext* ctx);
double GetTextAreaHeight(tag_BarCode* bc, tag_DrawContext* ctx);
tagBCQuietZone GetQuietZoneInMM(tag_BarCode* bc, tag_DrawContext* ctx, int fixedModule, double moduleWidth,
                                double symbolWidth, double symbolHeight, TRectangle rect);
double MMToUnit(tag_DrawContext* ctx, double mm, int unit);
double GetRectangleExtent(const tag_BarCode* bc, TRectangle rect, int along);
BCRESULT _CheckRectangleSize(const TRectangle& rect);
double AddQuietZoneToValue(const tag_BarCode* bc, double length, int vertical);
double RemoveQuietZoneFromValue(double length, const tagBCQuietZone* qz, int vertical);
BCRESULT AddQuietZoneToSize(const tag_BarCode* bc, double size[2]);
double GetCountModules1D(const tag_BarCode* bc, const char* pattern);
int PDF417_GetNumberOfModulesPerRow(const tag_BarCode* bc);
int CountModulesPerRowOfPDF417(int type, int columns);
int PDF417_GetNumberOfRows(const tag_BarCode* bc);
void GetHeightRatio(const tag_BarCode* bc, double ratios[8]);
// The sizes of the stacked symbologies whose encoders are not built yet,
// from the fields those encoders fill (their descriptors' symbolSize).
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
