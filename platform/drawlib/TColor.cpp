/*
 * Stores a colour in the form it was set in and converts it only when a getter asks for another
 * form. The setters bring components into 0..1 and zero the unused ones. The RGB getter is the
 * hub: the CMYK, gray and packed getters go through it unless the stored form already answers
 * them. Nothing is shared between calls, and a null pointer makes a setter or a component getter
 * return without writing.
 */
#include "drawlib/TColor.h"

#include <algorithm>
#include <cmath>

namespace {

double Clamp01(double x)
{
    // NaN compares false both ways: treat it as 0 so that no NaN reaches output.
    if (!(x > 0.0)) return 0.0;
    return x > 1.0 ? 1.0 : x;
}

uint32_t ToByte(double x)
{
    return static_cast<uint32_t>(std::lround(Clamp01(x) * 255.0));
}

}  // namespace

void TSetColorRgb(TColor* c, double r, double g, double b)
{
    if (!c) return;
    *c = TColor{TCOLOR_RGB, {Clamp01(r), Clamp01(g), Clamp01(b), 0.0}, 0};
}

void TSetColorCmyk(TColor* c, double cy, double m, double y, double k)
{
    if (!c) return;
    *c = TColor{TCOLOR_CMYK, {Clamp01(cy), Clamp01(m), Clamp01(y), Clamp01(k)}, 0};
}

void TSetColorGray(TColor* c, double gray)
{
    if (!c) return;
    *c = TColor{TCOLOR_GRAY, {Clamp01(gray), 0.0, 0.0, 0.0}, 0};
}

// Red sits in the lowest byte: 0x0000FF80 gives red 128/255, green 1 and blue 0. The top byte is
// dropped.
void TSetColorDword(TColor* c, uint32_t colorref)
{
    if (!c) return;
    *c = TColor{TCOLOR_DWORD, {(colorref & 0xFF) / 255.0, ((colorref >> 8) & 0xFF) / 255.0,
                               ((colorref >> 16) & 0xFF) / 255.0, 0.0},
                colorref & 0x00FFFFFFu};
}

void TGetColorRgb(const TColor* c, double* r, double* g, double* b)
{
    if (!c || !r || !g || !b) return;
    switch (c->eKind) {
    // Black scales what each ink leaves: cyan 0.2 with black 0.5 gives red 0.8 * 0.5 = 0.4.
    case TCOLOR_CMYK: {
        const double k = c->v[3];
        *r = (1.0 - c->v[0]) * (1.0 - k);
        *g = (1.0 - c->v[1]) * (1.0 - k);
        *b = (1.0 - c->v[2]) * (1.0 - k);
        break;
    }
    case TCOLOR_GRAY:
        *r = *g = *b = c->v[0];
        break;
    default:  // RGB and DWORD keep their components as RGB
        *r = c->v[0];
        *g = c->v[1];
        *b = c->v[2];
        break;
    }
}

void TGetColorCmyk(const TColor* c, double* cy, double* m, double* y, double* k)
{
    if (!c || !cy || !m || !y || !k) return;
    if (c->eKind == TCOLOR_CMYK) {
        *cy = c->v[0];
        *m = c->v[1];
        *y = c->v[2];
        *k = c->v[3];
        return;
    }
    // Gray is expressed in black alone, without coloured inks.
    if (c->eKind == TCOLOR_GRAY) {
        *cy = *m = *y = 0.0;
        *k = 1.0 - c->v[0];
        return;
    }
    // Black takes up what the brightest component lacks: RGB 0.5, 0.25, 0 gives black 0.5, cyan 0,
    // magenta 0.5 and yellow 1.
    double r = 0, g = 0, b = 0;
    TGetColorRgb(c, &r, &g, &b);
    const double maxc = std::max({r, g, b});
    *k = 1.0 - maxc;
    // Pure black would otherwise divide by zero below.
    if (maxc <= 0.0) {
        *cy = *m = *y = 0.0;
        return;
    }
    *cy = (maxc - r) / maxc;
    *m = (maxc - g) / maxc;
    *y = (maxc - b) / maxc;
}

void TGetColorGray(const TColor* c, double* gray)
{
    if (!c || !gray) return;
    if (c->eKind == TCOLOR_GRAY) {
        *gray = c->v[0];
        return;
    }
    double r = 0, g = 0, b = 0;
    TGetColorRgb(c, &r, &g, &b);
    // ITU-R BT.601 luma, the weighting printers' gray conversions use.
    *gray = Clamp01(0.299 * r + 0.587 * g + 0.114 * b);
}

uint32_t TGetColorDword(const TColor* c)
{
    if (!c) return 0;
    // Returned as stored, with no rounding through doubles.
    if (c->eKind == TCOLOR_DWORD) return c->dw;
    double r = 0, g = 0, b = 0;
    TGetColorRgb(c, &r, &g, &b);
    return ToByte(r) | (ToByte(g) << 8) | (ToByte(b) << 16);
}

// Compares the stored form, not the look: the same red set as RGB and as a packed value counts as
// different.
bool TSameColor(const TColor& a, const TColor& b)
{
    return a.eKind == b.eKind && a.dw == b.dw && std::equal(a.v, a.v + 4, b.v);
}
