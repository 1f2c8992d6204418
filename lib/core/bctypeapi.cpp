// Barcode type of a record and the catalogue's type lists.
#include "bccatalog/BCCatalog.h"
#include "core/barcstruct.h"
#include "core/dataapi.h"

BCRESULT BCSetBCType(tag_BarCode* bc, int type)
{
    // The element size and default code page follow the type.
    return SetAndPrepare(bc, type, InRange(0, BCT_COUNT - 1), &tag_BarCode::eBCType);
}

int BCGetBCType(tag_BarCode* bc) { return bc ? bc->eBCType : 0; }

int BCGetBCCount() { return BCGetBCTypeCount(); }

const char* const* BCGetBCListA() { return BCGetBCNameListA(); }

const wchar_t* const* BCGetBCListW() { return BCGetBCNameListW(); }
