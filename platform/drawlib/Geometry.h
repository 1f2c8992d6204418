// Plain geometry values shared by the drawing layer and the barcode record.
#pragma once

struct TPoint {
    double x;
    double y;
};

// Millimetres, y growing downwards.
struct TRectangle {
    double left;
    double top;
    double right;
    double bottom;
};
