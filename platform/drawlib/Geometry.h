// Plain geometry values shared by the drawing layer and the barcode record.
#pragma once

#include "zorvanta.h"

struct TPoint {
    double x;
    double y;
};

// TRectangle (millimetres, y growing downwards) is in the public header:
// the geometry functions of the library take it.
