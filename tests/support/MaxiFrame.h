// MaxiCode read back by zxing-cpp 1.4, which samples the symbol on its
// dark-pixel box: that box must be the symbol's 30 x 33 module box.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "support/OutputHarness.h"
#include "support/SymbolHarness.h"

namespace zvtest {

// With hexagons of f times the module the ink stops short of the module
// box: the box is found from the outermost hexagons (module 0 of an even
// row, module 29 and row 0, row 32) and marked by one-pixel lines above and
// below.
inline GreyImage FrameMaxiForReader(const GreyImage& rendered, double f)
{
    GreyImage img = WithMargin(rendered, 40);
    int x0 = img.width, x1 = -1, y0 = img.height, y1 = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.pixels[static_cast<size_t>(y * img.width + x)] < 128) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + 1);
            }
    const double m = (x1 - x0) / (29.0 + f);
    const double hex = 2.0 * m / std::sqrt(3.0);
    const double left = x0 - (1.0 - f) / 2.0 * m;
    const double top = y0 - (1.0 - f) / 2.0 * hex;
    const double bottom = top + 32.0 * m * std::sqrt(3.0) / 2.0 + hex;
    const int l = static_cast<int>(std::lround(left));
    const int r = static_cast<int>(std::lround(left + 30.0 * m));
    for (int x = l; x < r; ++x) {
        img.pixels[static_cast<size_t>((static_cast<int>(std::floor(top)) - 1) * img.width + x)] = 0;
        img.pixels[static_cast<size_t>(static_cast<int>(std::ceil(bottom)) * img.width + x)] = 0;
    }
    return img;
}

// The text of an upright MaxiCode drawn with hexagons of f times the module
// (0.7, the default undercut); "<none>" when nothing reads.
inline std::string DecodeMaxi(const GreyImage& rendered, double f = 0.7)
{
    const Decoded d = Decode(FrameMaxiForReader(rendered, f), "MaxiCode", true);
    return d.valid ? d.text : "<none>";
}

}  // namespace zvtest
