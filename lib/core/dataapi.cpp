#include "core/dataapi.h"

#include "bccatalog/BCCatalog.h"

BCRESULT PrepareData(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    // Data input is not built yet: nothing to prepare.
    return BCE_OK;
}

int BCGetMaxLenOfData(int type)
{
    return BCGetBCInfoByType(type)->nMaxLen;
}

const char* BCGetDefaultDataByTypeA(int type)
{
    return BCGetBCInfoByType(type)->pszDefaultData;
}

const wchar_t* BCGetDefaultDataByTypeW(int type)
{
    if (type < 0 || type >= BCGetBCTypeCount()) return nullptr;
    const wchar_t* const* list = BCGetBCDefaultDataListW();
    return list ? list[type] : nullptr;
}
