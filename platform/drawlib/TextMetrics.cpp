// Advance widths of the standard sans-serif printer font (Helvetica; Arial
// and Univers-class PCL fonts share them), for aligning text on outputs
// whose interpreters cannot measure a string themselves (PDF, PCL).
#include <cstdint>

#include "drawlib/DrawContext.h"

namespace drawlib {

namespace {

// Widths in 1/1000 em of the CP1252 bytes 0x20..0xFF; 0 for bytes that have
// no glyph in CP1252 (drawn as nothing).
constexpr uint16_t s_widths[224] = {
    // 0x20
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,
    // 0x30
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,
    // 0x40
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
    // 0x50
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,
    // 0x60
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
    // 0x70
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584, 0,
    // 0x80
    556, 0, 222, 556, 333, 1000, 556, 556, 333, 1000, 667, 333, 1000, 0, 611, 0,
    // 0x90
    0, 222, 222, 333, 333, 350, 556, 1000, 333, 1000, 500, 333, 944, 0, 500, 667,
    // 0xA0
    278, 333, 556, 556, 556, 556, 260, 556, 333, 737, 370, 556, 584, 333, 737, 333,
    // 0xB0
    400, 584, 333, 333, 333, 556, 537, 278, 333, 333, 365, 556, 834, 834, 834, 611,
    // 0xC0
    667, 667, 667, 667, 667, 667, 1000, 722, 667, 667, 667, 667, 278, 278, 278, 278,
    // 0xD0
    722, 722, 778, 778, 778, 778, 778, 584, 778, 722, 722, 722, 722, 667, 667, 611,
    // 0xE0
    556, 556, 556, 556, 556, 556, 889, 500, 556, 556, 556, 556, 278, 278, 278, 278,
    // 0xF0
    556, 556, 556, 556, 556, 556, 556, 584, 611, 556, 556, 556, 556, 500, 556, 500,
};

}  // namespace

double TextWidthEm(const uint8_t* text, size_t length)
{
    double w = 0.0;
    for (size_t i = 0; i < length; ++i)
        if (text[i] >= 0x20) w += s_widths[text[i] - 0x20];
    return w / 1000.0;
}

}  // namespace drawlib

namespace drawlib {

TextPlacement PlaceText(double x, double y, double widthMM, double emMM, int hAlign, int vAlign, int rotation)
{
    static const int s_cos[4] = {1, 0, -1, 0};
    static const int s_sin[4] = {0, 1, 0, -1};
    TextPlacement t{};
    t.cos = s_cos[rotation & 3];
    t.sin = s_sin[rotation & 3];
    // u runs along the baseline, w down the glyphs; a counter-clockwise turn
    // on a page whose y grows downwards.
    auto px = [&](double u, double w) { return x + u * t.cos + w * t.sin; };
    auto py = [&](double u, double w) { return y - u * t.sin + w * t.cos; };
    const double du = hAlign == 1 ? -widthMM : hAlign == 2 ? -widthMM / 2.0 : 0.0;
    const double dw = vAlign == 1 ? 0.8 * emMM : vAlign == 2 ? -0.2 * emMM : 0.0;
    t.originX = px(du, dw);
    t.originY = py(du, dw);
    const double u0 = du, u1 = du + widthMM, w0 = dw - 0.8 * emMM, w1 = dw + 0.2 * emMM;
    const double xs[4] = {px(u0, w0), px(u1, w0), px(u0, w1), px(u1, w1)};
    const double ys[4] = {py(u0, w0), py(u1, w0), py(u0, w1), py(u1, w1)};
    t.boxLeft = t.boxRight = xs[0];
    t.boxTop = t.boxBottom = ys[0];
    for (int i = 1; i < 4; ++i) {
        if (xs[i] < t.boxLeft) t.boxLeft = xs[i];
        if (xs[i] > t.boxRight) t.boxRight = xs[i];
        if (ys[i] < t.boxTop) t.boxTop = ys[i];
        if (ys[i] > t.boxBottom) t.boxBottom = ys[i];
    }
    return t;
}

}  // namespace drawlib
