// Colour values of the drawing layer: one value holds a colour as it was set
// (RGB, CMYK, gray or a packed Windows COLORREF) and converts on request.
#pragma once

#include <cstdint>

enum TColorKind : int32_t {
    TCOLOR_RGB = 0,
    TCOLOR_CMYK = 1,
    TCOLOR_GRAY = 2,
    TCOLOR_DWORD = 3
};

struct TColor {
    int32_t eKind;   // TColorKind: the form the colour was set in
    double v[4];     // r,g,b | c,m,y,k | gray; components 0..1
    uint32_t dw;     // the packed value when set as 0x00BBGGRR
};

void TSetColorRgb(TColor* c, double r, double g, double b);
void TSetColorCmyk(TColor* c, double cy, double m, double y, double k);
void TSetColorGray(TColor* c, double gray);
void TSetColorDword(TColor* c, uint32_t colorref);

void TGetColorRgb(const TColor* c, double* r, double* g, double* b);
void TGetColorCmyk(const TColor* c, double* cy, double* m, double* y, double* k);
void TGetColorGray(const TColor* c, double* gray);
uint32_t TGetColorDword(const TColor* c);
// The same colour set the same way (what a page description's colour
// operator is made of).
bool TSameColor(const TColor& a, const TColor& b);
