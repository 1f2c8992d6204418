// Placement and row drawing shared by the matrix symbologies.
#pragma once

#include "core/barcstruct.h"

struct tag_DrawContext;

// The square of `side` modules in rect (QR Code, Aztec Code): a fixed module
// width gives its size; fit mode takes the largest square at the
// rectangle's left-top.
BCRESULT ComputeSquareBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, int side, TRectangle rect, TRectangle* out);

// The square that the module matrix a create kept in the record (QR Code,
// Aztec Code) takes in rect; rect itself, and BCE_UNEXPECTED, while the
// record keeps none.
BCRESULT ComputeMatrixBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, const tagPackedModules& modules,
                                   TRectangle rect, TRectangle* out);

// Writes module row y of a symbol as cols letters 'A' (dark) or 'a' (light)
// and a terminating NUL; 0 or a result code.
using MatrixRowFill = BCRESULT (*)(const void* symbol, int y, char* row);

// Steps the rows x cols modules of a symbol through `out` in the direction
// of the record's rotation, one module row at a time, and hands each row to
// the shared row drawing, which draws a run of touching dark modules as one
// rectangle (unless a bar callback or a width reduction wants every module
// apart). The first failure is the result.
BCRESULT DrawMatrixRows(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle out, int rows, int cols, MatrixRowFill fill,
                        const void* symbol);
