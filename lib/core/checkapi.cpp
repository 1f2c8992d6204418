// Check digits: the method of a record, the lists of methods per type, the
// calculation for the record's data or any text, and the last result.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "bccatalog/BCCatalog.h"
#include "core/barcstruct.h"
#include "core/checkdigit.h"
#include "core/encoding.h"
#include "dataprep/DataPrep.h"

namespace {

// Every list ends with -1 and fits the five entries callers index.
constexpr int kListCode11[5] = {0, 1, 7, 8, -1};
constexpr int kListMod10[5] = {0, 1, 2, -1, -1};
constexpr int kListInterleaved[5] = {0, 1, 2, 25, -1};
constexpr int kListCode39[5] = {0, 1, 3, 21, -1};
constexpr int kListEAN8[5] = {0, 1, 13, -1, -1};
constexpr int kListEAN13[5] = {0, 1, 14, -1, -1};
constexpr int kListGS1_128[5] = {0, 1, 17, 2, -1};
constexpr int kListUPCA[5] = {0, 1, 15, -1, -1};
constexpr int kListCodabar[5] = {0, 1, 27, -1, -1};
constexpr int kListCode128[5] = {0, 1, 18, 2, -1};
constexpr int kListLeitcode[5] = {0, 1, 5, -1, -1};
constexpr int kListIdentcode[5] = {0, 1, 6, -1, -1};
constexpr int kListCode93[5] = {0, 1, 4, -1, -1};
constexpr int kListEAN14[5] = {0, 1, 22, -1, -1};
constexpr int kListExpanded[5] = {0, 1, 2, 22, -1};
constexpr int kListUPCE[5] = {0, 1, 16, -1, -1};
constexpr int kListPostNetFree[5] = {1, 9, -1, -1, -1};
constexpr int kListPostNetFixed[5] = {0, 1, 9, -1, -1};
constexpr int kListPlessey[5] = {0, 1, 12, -1, -1};
constexpr int kListMSI[5] = {0, 1, 10, 11, -1};
constexpr int kListPZN[5] = {0, 1, 20, -1, -1};
constexpr int kListStandardOnly[5] = {1, -1, -1, -1, -1};
constexpr int kListKorean[5] = {1, 23, -1, -1, -1};
constexpr int kListPlanet[5] = {0, 1, 24, -1, -1};
constexpr int kListItlPost[5] = {0, 1, 25, -1, -1};
constexpr int kListParcel[5] = {0, 1, 18, -1, -1};
constexpr int kListHIBC39[5] = {0, 1, 3, -1, -1};
constexpr int kListDefault[5] = {0, 1, -1, -1, -1};

}  // namespace

BCRESULT BCSetCDMethod(tag_BarCode* bc, int method)
{
    if (!bc || method < CDM_NONE || method >= CDM_COUNT) return BCE_INVALID_PARAMETER;
    bc->eCDMethod = method;
    return BCE_OK;
}

int BCGetCDMethod(tag_BarCode* bc) { return bc ? bc->eCDMethod : 0; }

BCRESULT BCCalcCD(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    // The data as the create road sees it.
    char* data = bc->pData;
    long len = data ? bc->nDataLen : 0;
    if (bc->nTrimMode) bc->nTrimmedLeading = static_cast<int>(_TrimSpaces(bc->nTrimMode, &data, &len));
    // With a composite component only the linear part has check digits; the
    // composite split (_CompSymCheck, _Get2DCompositeDataPos) belongs to the
    // composite road, which this build does not contain yet.
    return _BCCalcCD(bc, bc->eCDMethod, data, static_cast<int>(len));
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
    switch (type) {
    case 1: return kListCode11;
    case 2: case 4: case 5: case 6: case 7: case 48: case 75: return kListMod10;
    case 3: return kListInterleaved;
    case 8: case 9: case 50: return kListCode39;
    case 10: case 11: case 12: return kListEAN8;
    case 13: case 14: case 15: case 69: return kListEAN13;
    case 16: case 33: case 88: return kListGS1_128;
    case 17: case 34: case 35: case 36: return kListUPCA;
    case 18: return kListCodabar;
    case 20: case 59: case 60: case 61: return kListCode128;
    case 21: return kListLeitcode;
    case 22: return kListIdentcode;
    case 25: case 62: return kListCode93;
    case 29: case 30: case 72: case 78: case 79: case 80: case 89: return kListEAN14;
    case 31: case 81: return kListExpanded;
    case 37: case 38: case 39: return kListUPCE;
    case 40: case 42: case 44: return kListPostNetFree;
    case 41: case 43: case 45: return kListPostNetFixed;
    case 46: case 86: return kListPlessey;
    case 47: return kListMSI;
    case 52: return kListPZN;
    case 76: return kListStandardOnly;
    case 77: return kListKorean;
    case 82: case 83: return kListPlanet;
    case 94: return kListItlPost;
    case 96: return kListParcel;
    case 98: case 99: case 100: case 101: return kListHIBC39;
    default: return kListDefault;
    }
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
