// Codablock-F settings: requested rows and columns, format, row and
// separator heights.
#include <climits>

#include "SetChecked.h"
#include "core/barcstruct.h"

extern "C" {

// Stores and reads back the Codablock-F settings in the record, with each setter checking its
// range and no symbol being computed. The encoder reads rows, columns and format on the next
// create, and takes -1 for rows or columns as leave to choose them.
ZV_API BCRESULT BCSet_CBF_Rows(tag_BarCode* bc, int rows)
{
    return SetChecked(bc, rows, InRangeOrAuto(2, 44), &tag_BarCode::cbf, &tagBCCBF::nRows);
}
ZV_API int BCGet_CBF_Rows(tag_BarCode* bc) { return bc ? bc->cbf.nRows : 0; }

ZV_API BCRESULT BCSet_CBF_Columns(tag_BarCode* bc, int columns)
{
    return SetChecked(bc, columns, InRangeOrAuto(4, 62), &tag_BarCode::cbf, &tagBCCBF::nColumns);
}
ZV_API int BCGet_CBF_Columns(tag_BarCode* bc) { return bc ? bc->cbf.nColumns : 0; }

ZV_API BCRESULT BCSet_CBF_RowHeight(tag_BarCode* bc, int height)
{
    // A height of -1 is also what lets the symbol grow vertically when drawn, see
    // CodablockCanGrow.
    return SetChecked(bc, height, InRangeOrAuto(1, INT_MAX), &tag_BarCode::cbf, &tagBCCBF::nRowHeight);
}
ZV_API int BCGet_CBF_RowHeight(tag_BarCode* bc) { return bc ? bc->cbf.nRowHeight : 0; }

ZV_API BCRESULT BCSet_CBF_RowSeparatorHeight(tag_BarCode* bc, int height)
{
    // Unlike the row height, 0 is accepted here.
    return SetChecked(bc, height, InRange(-1, INT_MAX), &tag_BarCode::cbf, &tagBCCBF::nRowSepHeight);
}
ZV_API int BCGet_CBF_RowSeparatorHeight(tag_BarCode* bc) { return bc ? bc->cbf.nRowSepHeight : 0; }

ZV_API BCRESULT BCSet_CBF_Format(tag_BarCode* bc, int format)
{
    return SetChecked(bc, format, InRange(0, 1), &tag_BarCode::cbf, &tagBCCBF::eFormat);
}
ZV_API int BCGet_CBF_Format(tag_BarCode* bc) { return bc ? bc->cbf.eFormat : 0; }

}  // extern "C"
