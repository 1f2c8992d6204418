// The create road: internal data, check digits and print ratio, then the
// create operation of the record's type; and the check road beside it.
#include "core/createbc.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/compositeops.h"
#include "core/data.h"
#include "core/printratio.h"
#include "core/typeregistry.h"
#include "dataprep/DataPrep.h"

namespace {

// _PrepareIntData applies the same limit as a literal 10000; the two have to change together, or
// check and create would disagree on the longest input.
constexpr int c_nMaxDataChars = 10000;

// The prepared data, narrowed by trimming when a host asked for it.
void DataToCreateFrom(tag_BarCode* bc, const char** data, int* len)
{
    *data = bc->pData;
    *len = bc->nDataLen;
    if (bc->nTrimMode) {
        // Trimming gets local copies of pointer and length, so the record's pData and nDataLen
        // fields keep their values.
        char* p = bc->pData;
        long n = bc->nDataLen;
        bc->nTrimmedLeading = static_cast<int32_t>(_TrimSpaces(bc->nTrimMode, &p, &n));
        *data = p;
        *len = static_cast<int>(n);
    }
}

}  // namespace

BCRESULT _BCCreate(tag_BarCode* bc)
{
    bc->nInvalidDataPos = -1;
    // The range test has to come before BCTypeOf is asked for the type's descriptor.
    if (bc->eBCType < 0 || bc->eBCType >= BCT_COUNT) return BCE_INVALID_PARAMETER;
    BCRESULT hr = _InitPrintRatio(bc);
    if (hr != BCE_OK) return hr;
    // No type is a success without a symbol: after CreateBarcode's _AllocPattern the pattern is
    // simply empty.
    if (bc->eBCType == BCT_NONE) return BCE_OK;
    const BCTypeDescriptor& type = BCTypeOf(bc->eBCType);
    if (type.flags & BCF_RESERVED) return BCE_NOT_IMPLEMENTED;
    const auto create = type.create;
    return create ? create(bc) : BCE_NOT_IMPLEMENTED;
}

BCRESULT CreateBarcode(tag_BarCode* bc)
{
    // The buffer is sized for the current type and emptied here, before anything is encoded.
    BCRESULT hr = _AllocPattern(bc);
    if (hr != BCE_OK) return hr;
    // The pattern and internal data about to be made belong to this type.
    bc->eCreatedBCType = bc->eBCType;

    const char* data = nullptr;
    int len = 0;
    DataToCreateFrom(bc, &data, &len);

    bc->compSym.nCCTypeUsed = 0;
    bc->compSym.bErrorInCC = 0;
    bc->compSym.bCCPresent = 0;
    int linearLen = len;
    // pos is -1 for a type of variable linear length without a '|', so the tests here ask for > 0
    // and not for nonzero.
    const int pos = CompositeSplit(bc, data, len, &linearLen);
    if (pos > 0) bc->compSym.bCCPresent = 1;

    // Only the linear part becomes internal data. The 2D part is built afterwards from the full
    // data, and only when the linear symbol succeeded.
    hr = _PrepareIntData(bc, data, linearLen, 1);
    if (hr == BCE_OK) hr = _BCCreate(bc);
    if (hr != BCE_OK || pos <= 0) return hr;
    const BCCompositeOps* ops = BCCompositeOpsOf();
    return ops ? ops->create(bc, data, len, linearLen, pos) : BCE_NOT_IMPLEMENTED;
}

BCRESULT CreateMultipleBarcodes(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (!bc->multiBC.bEnabled) return CreateBarcode(bc);
    // The walk starts at pNext: with bEnabled set, the record passed in only heads the list and
    // gets no symbol itself. The first failure ends the walk, leaving later records as they were;
    // an empty list is a success.
    for (tag_BarCode* p = bc->multiBC.pNext; p; p = p->multiBC.pNext) {
        const BCRESULT hr = CreateBarcode(p);
        if (hr != BCE_OK) return hr;
    }
    return BCE_OK;
}

BCRESULT BCCreate(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    const BCRESULT hr = CreateMultipleBarcodes(bc);
    // The outcome is kept on the record passed in, not on the chained ones.
    bc->nCreateResult = hr;
    bc->bCreated = hr == BCE_OK ? 1 : 0;
    return hr;
}

BCRESULT _BCCheck(tag_BarCode* bc, const char* data, int len, int compositeOffset)
{
    if (len > c_nMaxDataChars) return BCE_INPUT_TOO_LONG;
    if (!data || len <= 0) return BCE_NO_INPUT;
    bc->nInvalidDataPos = -1;
    if (bc->eBCType < 0 || bc->eBCType >= BCT_COUNT) return BCE_INVALID_PARAMETER;
    const BCTypeDescriptor& type = BCTypeOf(bc->eBCType);
    if (type.flags & BCF_RESERVED) return BCE_NOT_IMPLEMENTED;
    if (type.flags & BCF_NOCHECK) return BCE_OK;

    // The check operations read the internal data: lend them a temporary one
    // holding the characters as they are.
    void* savedData = bc->pIntData;
    const int savedLen = bc->nIntDataLen;
    // With a null pointer _AllocIntData allocates a new buffer; otherwise it would resize the one
    // just saved.
    bc->pIntData = nullptr;
    BCRESULT hr = _AllocIntData(bc, len);
    if (hr == BCE_OK) {
        for (int i = 0; i < len; ++i) _CopyToInt(bc, i, static_cast<unsigned char>(data[i]));
        _CopyToInt(bc, len, 0);
        if (compositeOffset > 0) {
            // A 2D part is only checked for the GS1 character set.
            std::vector<unsigned char> bytes(static_cast<size_t>(len) + 1, 0);
            for (int i = 0; i < len; ++i) bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(_GetIntData(bc, bc->pIntData, i));
            int pos = 0;
            const BCCompositeOps* ops = BCCompositeOpsOf();
            if (!ops || !ops->checkSet(bytes.data(), len, bc->bTranslateEsc, &pos)) {
                // checkSet counts from the start of the 2D part, so the offset turns its position
                // into one in the whole data: offset 6 and position 2 give 8.
                bc->nInvalidDataPos = compositeOffset + pos;
                hr = BCE_WRONG_CHARACTER;
            }
        } else {
            const auto check = type.check;
            hr = check ? check(bc) : BCE_NOT_IMPLEMENTED;
        }
    }
    // Both success and failure pass through here. A return between the swap above and this point
    // would leak the temporary buffer and lose the record's own.
    free(bc->pIntData);
    bc->pIntData = savedData;
    bc->nIntDataLen = savedLen;
    return hr;
}

BCRESULT BCCheck(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    const char* data = nullptr;
    int len = 0;
    DataToCreateFrom(bc, &data, &len);
    bc->compSym.bCCPresent = 0;
    int linearLen = len;
    if (bc->compSym.eComponent > 0) {
        const BCCompositeOps* ops = BCCompositeOpsOf();
        BCRESULT hr = ops ? ops->check(bc) : BCE_NOT_IMPLEMENTED;
        if (hr == BCE_OK) {
            const int pos = CompositeSplit(bc, data, len, &linearLen);
            if (pos > 0) {
                // The 2D part is checked before the linear part. A nonzero offset selects the
                // character-set check in _BCCheck, and bCCPresent is set even if that check fails.
                hr = _BCCheck(bc, data + pos, len - pos, pos);
                bc->compSym.bCCPresent = 1;
            }
        }
        // Covers both a component not allowed for the type and a wrong character in the 2D part;
        // either one ends the check before the linear part is looked at.
        bc->compSym.bErrorInCC = hr != BCE_OK ? 1 : 0;
        if (hr != BCE_OK) return hr;
    }
    return _BCCheck(bc, data, linearLen, 0);
}
