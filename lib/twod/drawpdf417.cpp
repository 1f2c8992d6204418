// The rows of the PDF417 family as width letters, and the drawing of a
// created symbol row by row through the shared row drawing.
#include <cstdlib>
#include <cstring>

#include "render/barcsize.h"
#include "render/bcdraw.h"
#include "twod/pdf417.h"

namespace {

// Capital letters are bars and small letters spaces, with A or a one module wide. The start adds
// up to 8+1+1+1+1+1+1+3 = 17 modules, the stop below it to 18.
const char szStart[] = "HaAaAaAc";
const char szStop[] = "GaAcAaAbA";
const char szStopBar[] = "A";

// Copies no terminating zero and checks no room; a row gets its zero once, at the end of
// _ConvertToRowPDF417.
char* Append(char* p, const char* s)
{
    const size_t n = strlen(s);
    memcpy(p, s, n);
    return p + n;
}

char* Quiet(char* p, int n)
{
    for (int i = 0; i < n; ++i) *p++ = 'a';
    return p;
}

const char* Codeword(int block, int value)
{
    // An out-of-range value is drawn as codeword 0, which keeps the index inside the part of the
    // table that belongs to its block.
    if (value < 0 || value >= PDF_CODEWORD_VALUES) value = 0;
    return szCodePDF[block * PDF_CODEWORD_VALUES + value];
}

bool IsMicro(const tag_BarCode* bc) { return IsMicroPDF417Type(bc->eBCType); }

}  // namespace

int PDF417_RowBufferSize(const tag_BarCode* bc, int leftOffset, int rightOffset)
{
    // Every letter is at least one module wide.
    return PDF417_GetNumberOfModulesPerRow(bc) + leftOffset + rightOffset + 1;
}

// Writes without a bounds check, so PDF417_BuildRow compares the capacity first. A non-null
// version selects the MicroPDF417 layout, which ignores both indicators.
BCRESULT _ConvertToRowPDF417(const tag_BarCode* bc, char* out, const uint16_t* codewords, int leftIndicator,
                             int rightIndicator, int row, int columns, const tag_MPDFVersionInfo* version,
                             int centrePos, int leftOffset, int rightOffset)
{
    char* p = Quiet(out, leftOffset);
    if (version) {
        // The 52 row address patterns repeat cyclically: start 50 and row 3 give 53 % 52 = 1. The
        // codeword block follows this pattern number, not the row, so it is needed even where the
        // left pattern is omitted.
        const int left = (row + version->nLeftRAPStart) % 52;
        const int block = left % 3;
        const bool noLeft = bc->compSym.nCCTypeUsed == 2 && columns == 3;
        if (!noLeft) p = Append(p, szRAP_MPDF[left]);
        for (int c = 0; c < columns; ++c) {
            // Centre patterns sit behind the first 52 table entries. A centrePos of -1 never
            // equals c, so such versions get none.
            if (c == centrePos) p = Append(p, szRAP_MPDF[52 + (row + version->nCentreRAPStart) % 52]);
            p = Append(p, Codeword(block, codewords[c]));
        }
        p = Append(p, szRAP_MPDF[(row + version->nRightRAPStart) % 52]);
        p = Append(p, szStopBar);
    } else {
        const int block = row % 3;
        p = Append(p, szStart);
        p = Append(p, Codeword(block, leftIndicator));
        for (int c = 0; c < columns; ++c) p = Append(p, Codeword(block, codewords[c]));
        if (bc->eBCType == BCT_PDF417_TRUNCATED) {
            p = Append(p, szStopBar);
        } else {
            p = Append(p, Codeword(block, rightIndicator));
            p = Append(p, szStop);
        }
    }
    p = Quiet(p, rightOffset);
    *p = 0;
    return BCE_OK;
}

int PDF417_BuildRow(const tag_BarCode* bc, int row, char* out, int capacity, int leftOffset, int rightOffset)
{
    const int R = bc->pdf417.nRowsUsed, C = bc->pdf417.nColumnsUsed;
    if (!bc->pwPDFCodeWords || row < 0 || row >= R || C <= 0 || (row + 1) * C > PDF_MAX_CODEWORDS) return -1;
    if (capacity < PDF417_RowBufferSize(bc, leftOffset, rightOffset)) return -1;
    const uint16_t* cw = bc->pwPDFCodeWords + row * C;
    if (IsMicro(bc)) {
        const tag_MPDFVersionInfo* v = _GetUsedVersionInfo(bc);
        if (!v) return -1;
        // With three columns the centre pattern stands after the first codeword, otherwise after
        // the second.
        const int centre = v->nCentreRAPStart == -1 ? -1 : (C == 3 ? 1 : 2);
        _ConvertToRowPDF417(bc, out, cw, 0, 0, row, C, v, centre, leftOffset, rightOffset);
    } else {
        // Row indicators (ISO/IEC 15438 5.3.3.1).
        const int L = bc->pdf417.nECLevelUsed;
        const int b = 30 * (row / 3);
        // With 10 rows, 4 columns and level 2 the parts are 3, 6 and 3. Row 4 has b = 30 and
        // remainder 1, so left is 36 and right is 33. Over three consecutive rows each side
        // carries all three parts.
        const int rowsPart = (R - 1) / 3, levelPart = 3 * L + (R - 1) % 3, colsPart = C - 1;
        int left = 0, right = 0;
        switch (row % 3) {
        case 0: left = b + rowsPart; right = b + colsPart; break;
        case 1: left = b + levelPart; right = b + rowsPart; break;
        default: left = b + colsPart; right = b + levelPart; break;
        }
        _ConvertToRowPDF417(bc, out, cw, left, right, row, C, nullptr, -1, leftOffset, rightOffset);
    }
    return static_cast<int>(strlen(out));
}

BCRESULT SplitIntoRows(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, int composite, int leftOffset,
                       int rightOffset)
{
    const int R = bc->pdf417.nRowsUsed;
    if (R <= 0 || bc->pdf417.nColumnsUsed <= 0) return BCE_NOT_CREATED;
    const int W = PDF417_GetNumberOfModulesPerRow(bc) + leftOffset + rightOffset;
    TRectangle symbol = rect;
    double rowHeight;
    // A composite is fitted to the rectangle even when a row height is set. The fit counts a row
    // as 3 modules high, or 2 for MicroPDF417, so ten PDF417 rows ask for H = 30.
    if (bc->pdf417.nRowHeight == -1 || composite) {
        const int H = (IsMicro(bc) ? 2 : 3) * R;
        double height = 0.0;
        ComputeBoundingRect(bc, ctx, rect, W, H, composite ? 0 : 1, &symbol, &height, 0.0);
        rowHeight = height / R;
    } else {
        rowHeight = bc->pdf417.nRowHeight / 1000.0;
    }
    const int size = PDF417_RowBufferSize(bc, leftOffset, rightOffset);
    // One buffer serves all rows. Errors in the loop leave it through status, so the free below is
    // reached.
    char* row = static_cast<char*>(calloc(static_cast<size_t>(size), 1));
    if (!row) return BCE_OUT_OF_MEMORY;
    BCRESULT status = BCE_OK;
    for (int r = 0; r < R && status == BCE_OK; ++r) {
        if (PDF417_BuildRow(bc, r, row, size, leftOffset, rightOffset) < 0) {
            status = BCE_UNEXPECTED;
            break;
        }
        TRectangle rowRect{};
        GetRowBlockRectangle(bc, symbol, &rowRect, r, r + 1, 0.0, rowHeight);
        status = DrawRowPattern(bc, ctx, rowRect, row, 0);
    }
    free(row);
    return status;
}

BCRESULT DrawPDF417(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, int composite)
{
    // Rows carry no bearer bars.
    const int32_t bearer = bc->eBearerBar;
    // The saved value is put back whether or not drawing succeeds, so no return may come between.
    bc->eBearerBar = 0;
    const BCRESULT status = SplitIntoRows(bc, ctx, rect, composite, composite ? bc->compSym.nCCLeft : 0, 0);
    bc->eBearerBar = bearer;
    return status;
}

BCRESULT DrawPDF417Symbol(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect)
{
    return DrawPDF417(bc, ctx, rect, 0);
}
