// Codablock-F settings: requested rows and columns, format, row and
// separator heights.
#include "core/barcstruct.h"

namespace {

BCRESULT Store(tag_BarCode* bc, int32_t tagBCCBF::*field, int value, bool ok)
{
    if (!bc || !ok) return BCE_INVALID_PARAMETER;
    bc->cbf.*field = value;
    return BCE_OK;
}

}  // namespace

extern "C" {

ZV_API BCRESULT BCSet_CBF_Rows(tag_BarCode* bc, int rows)
{
    return Store(bc, &tagBCCBF::nRows, rows, rows == -1 || (rows >= 2 && rows <= 44));
}
ZV_API int BCGet_CBF_Rows(tag_BarCode* bc) { return bc ? bc->cbf.nRows : 0; }

ZV_API BCRESULT BCSet_CBF_Columns(tag_BarCode* bc, int columns)
{
    return Store(bc, &tagBCCBF::nColumns, columns, columns == -1 || (columns >= 4 && columns <= 62));
}
ZV_API int BCGet_CBF_Columns(tag_BarCode* bc) { return bc ? bc->cbf.nColumns : 0; }

ZV_API BCRESULT BCSet_CBF_RowHeight(tag_BarCode* bc, int height)
{
    return Store(bc, &tagBCCBF::nRowHeight, height, height == -1 || height > 0);
}
ZV_API int BCGet_CBF_RowHeight(tag_BarCode* bc) { return bc ? bc->cbf.nRowHeight : 0; }

ZV_API BCRESULT BCSet_CBF_RowSeparatorHeight(tag_BarCode* bc, int height)
{
    return Store(bc, &tagBCCBF::nRowSepHeight, height, height >= -1);
}
ZV_API int BCGet_CBF_RowSeparatorHeight(tag_BarCode* bc) { return bc ? bc->cbf.nRowSepHeight : 0; }

ZV_API BCRESULT BCSet_CBF_Format(tag_BarCode* bc, int format)
{
    return Store(bc, &tagBCCBF::eFormat, format, format == 0 || format == 1);
}
ZV_API int BCGet_CBF_Format(tag_BarCode* bc) { return bc ? bc->cbf.eFormat : 0; }

}  // extern "C"
