// Barcode type of a record and the catalogue's type lists.
#include "bccatalog/BCCatalog.h"
#include "core/barcstruct.h"
#include "core/dataapi.h"

BCRESULT BCSetBCType(tag_BarCode* bc, int type)
{
    if (!bc || type < 0 || type >= BCT_COUNT) return BCE_INVALID_PARAMETER;
    bc->eBCType = type;
    // The element size and default code page follow the type.
    return PrepareData(bc);
}

int BCGetBCType(tag_BarCode* bc) { return bc ? bc->eBCType : 0; }

int BCGetBCCount() { return BCGetBCTypeCount(); }

const char* const* BCGetBCListA() { return BCGetBCNameListA(); }

const wchar_t* const* BCGetBCListW() { return BCGetBCNameListW(); }
