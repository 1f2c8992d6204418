// Print ratio of a record and the catalogue's default ratios.
#include "bccatalog/BCCatalog.h"
#include "core/barcstruct.h"
#include "core/encoding.h"

// Takes the ratio as text; _InitPrintRatio reads the numbers from it later, when the symbol is
// created.
BCRESULT BCSetRatioA(tag_BarCode* bc, const char* ratio) { return SetOwnedText(bc, ratio, &tag_BarCode::pszRatio); }

BCRESULT BCSetRatioW(tag_BarCode* bc, const wchar_t* ratio) { return SetWithCP1252(bc, ratio, BCSetRatioA); }

const char* BCGetRatioA(tag_BarCode* bc) { return bc ? bc->pszRatio : nullptr; }

// The wide text is kept in the record's wideCache, so the caller does not own it.
const wchar_t* BCGetRatioW(tag_BarCode* bc)
{
    return bc ? CacheWideCopy(&bc->wideCache.pwszRatio, bc->pszRatio) : nullptr;
}

const char* BCGetRatioString(int type) { return BCGetBCInfoByType(type)->pszRatio; }
const char* BCGetRatioHint(int type) { return BCGetBCInfoByType(type)->pszRatioHint; }
// _InitPrintRatio copies these two counts into the record's nCountBars and nCountSpaces.
int BCGetCountBars(int type) { return BCGetBCInfoByType(type)->nCountBars; }
int BCGetCountSpaces(int type) { return BCGetBCInfoByType(type)->nCountSpaces; }
