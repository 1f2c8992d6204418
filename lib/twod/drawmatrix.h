// Drawing of square module matrices (QR Code, Aztec Code): the square the
// symbol takes in its rectangle, and the module rows handed one by one to
// the shared row drawing in the direction of the rotation.
#pragma once

#include "core/barcstruct.h"

struct tag_DrawContext;

// The square of `side` modules in rect: a fixed module width gives its
// size; fit mode takes the largest square at the rectangle's left-top.
int ComputeSquareBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, int side, TRectangle rect, TRectangle* out);

// Fills row y of the matrix: side letters 'A' (dark) or 'a' (light) and a NUL.
using MatrixRowFn = int (*)(const void* matrix, int y, char* row);

// Draws the side rows of the matrix into out, the square from
// ComputeSquareBoundingRect; the first drawing error ends it.
int DrawSquareMatrixRows(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle out, int side, MatrixRowFn rowOf,
                         const void* matrix);
