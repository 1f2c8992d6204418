// Module width, resolution, decoder and size interface.
#pragma once

#include "core/barcstruct.h"

struct tag_DrawContext;

// The module width in mm that drawing starts from; -1.0: fit to the rectangle.
double GetModuleWidth(tag_BarCode* bc, tag_DrawContext* ctx);
// The smallest module width the record's decoder kind reads at the device resolution.
double GetOptimalModuleWidth(tag_BarCode* bc, tag_DrawContext* ctx);
// A length rounded to whole device pixels, at least one.
double AdjustToResolution(tag_BarCode* bc, tag_DrawContext* ctx, double mm);
