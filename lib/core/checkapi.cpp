// Check digits: the method of a record, the lists of methods per type, the
// calculation for the record's data or any text, and the last result.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "SetChecked.h"
#include "bccatalog/BCCatalog.h"
#include "core/barcstruct.h"
#include "core/checkdigit.h"
#include "core/compositeops.h"
#include "core/encoding.h"
#include "core/typeregistry.h"
#include "dataprep/DataPrep.h"

namespace {

constexpr int kListDefault[5] = {0, 1, -1, -1, -1};

}  // namespace

BCRESULT BCSetCDMethod(tag_BarCode* bc, int method)
{
    return SetChecked(bc, method, InRange(CDM_NONE, CDM_COUNT - 1), &tag_BarCode::eCDMethod);
}

int BCGetCDMethod(tag_BarCode* bc) { return bc ? bc->eCDMethod : 0; }

BCRESULT BCCalcCD(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    // The data as the create road sees it.
    char* data = bc->pData;
    long len = data ? bc->nDataLen : 0;
    if (bc->nTrimMode) bc->nTrimmedLeading = static_cast<int>(_TrimSpaces(bc->nTrimMode, &data, &len));
    // With a composite component only the linear part has check digits.
    int linearLen = static_cast<int>(len);
    if (bc->compSym.eComponent > 0 && BCCompositeOpsOf() && BCCompositeOpsOf()->check(bc) == BCE_OK)
        CompositeSplit(bc, data, static_cast<int>(len), &linearLen);
    return _BCCalcCD(bc, bc->eCDMethod, data, linearLen);
}

BCRESULT BCCalcCDExtA(tag_BarCode* bc, const char* text, int method, char* out, int* ioSize)
{
    if (!bc || !text || !ioSize) return BCE_INVALID_PARAMETER;
    const int savedCount = bc->nCheckDigits;
    int saved[BC_MAX_CHECKDIGITS];
    std::memcpy(saved, bc->arrnCheckDigits, sizeof saved);

    // Anything beyond the limit is refused as too long; the exact length
    // does not matter then.
    const size_t len = strnlen(text, 10001);
    const BCRESULT hr = _BCCalcCD(bc, method, text, static_cast<int>(len));
    if (hr == BCE_OK) *ioSize = BCGetCheckDigitsA(bc, out, *ioSize);

    bc->nCheckDigits = savedCount;
    std::memcpy(bc->arrnCheckDigits, saved, sizeof saved);
    return hr;
}

BCRESULT BCCalcCDExtW(tag_BarCode* bc, const wchar_t* text, int method, wchar_t* out, int* ioSize)
{
    if (!bc || !text || !ioSize) return BCE_INVALID_PARAMETER;
    char* converted = nullptr;
    int convertedLen = 0;
    BCRESULT hr = ConvertUnicodeToCodePageExt("CP1252", text, -1, &converted, &convertedLen);
    if (hr != BCE_OK) return hr;

    // At most ten digits and the terminator are ever written, so a larger
    // buffer answers the same as one of eleven.
    const int size = std::clamp(*ioSize, 0, BC_MAX_CHECKDIGITS + 1);
    char tmp[BC_MAX_CHECKDIGITS + 2] = {};
    int tmpSize = size;
    hr = BCCalcCDExtA(bc, converted, method, out ? tmp : nullptr, &tmpSize);
    if (hr == BCE_OK) *ioSize = tmpSize;
    if (hr == BCE_OK && out && *ioSize > 0)
        for (int i = 0; i <= *ioSize; ++i) out[i] = static_cast<unsigned char>(tmp[i]);
    free(converted);
    return hr;
}

int BCGetCheckDigitsA(tag_BarCode* bc, char* out, int size)
{
    if (!bc) return -1;
    const int n = std::clamp(bc->nCheckDigits, 0, BC_MAX_CHECKDIGITS);
    if (!out || n == 0) return n;
    if (n >= size) return -1;
    for (int i = 0; i < n; ++i) out[i] = static_cast<char>(bc->arrnCheckDigits[i]);
    out[n] = 0;
    return n;
}

int BCGetCheckDigitsW(tag_BarCode* bc, wchar_t* out, int size)
{
    char tmp[BC_MAX_CHECKDIGITS + 1];
    if (!bc) return -1;
    if (!out) return BCGetCheckDigitsA(bc, nullptr, 0);
    const int n = BCGetCheckDigitsA(bc, tmp, std::min(size, static_cast<int>(sizeof tmp)));
    if (n > 0)
        for (int i = 0; i <= n; ++i) out[i] = static_cast<unsigned char>(tmp[i]);
    return n;
}

const int* BCGetCDListByType(int type)
{
    const int* own = BCTypeOf(type).checkDigitMethods;
    return own ? own : kListDefault;
}

const char* const* BCGetCDListA() { return BCGetCDNameListA(); }

const wchar_t* const* BCGetCDListW() { return BCGetCDNameListW(); }

int BCGetCDCount() { return BCGetCDTypeCount(); }

const char* BCGetNameFromEnumA(int method)
{
    if (method < 0 || method >= BCGetCDCount()) return nullptr;
    const char* const* list = BCGetCDListA();
    return list ? list[method] : nullptr;
}

const wchar_t* BCGetNameFromEnumW(int method)
{
    if (method < 0 || method >= BCGetCDCount()) return nullptr;
    const wchar_t* const* list = BCGetCDListW();
    return list ? list[method] : nullptr;
}
