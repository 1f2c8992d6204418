/*
 * Tests a record's internal data against character classes and lengths, and edits it in two cases:
 * a '0' put before an odd digit count, and a given character stripped from both ends. The barcode
 * type decides whether an element has one byte or two, so access goes through Elem, SetElem or
 * CheckEvery and not through a plain byte pointer. The character tests run through CheckEvery,
 * which stops at the first misfit and has _RefuseCharacter record its position. Missing data
 * counts as length 0, and empty data passes the character tests.
 */
#include "linear/linearcheck.h"

#include <cstdlib>
#include <cstring>

#include "bccatalog/BCCatalog.h"
#include "core/data.h"

namespace {

int ElemSize(const tag_BarCode* bc) { return GetIntDataElementSize(bc->eBCType); }

int Elem(const tag_BarCode* bc, int i)
{
    if (ElemSize(bc) == 2) return static_cast<const uint16_t*>(bc->pIntData)[i];
    return static_cast<const uint8_t*>(bc->pIntData)[i];
}

void SetElem(tag_BarCode* bc, int i, int v)
{
    if (ElemSize(bc) == 2)
        static_cast<uint16_t*>(bc->pIntData)[i] = static_cast<uint16_t>(v);
    else
        static_cast<uint8_t*>(bc->pIntData)[i] = static_cast<uint8_t>(v);
}

int Len(const tag_BarCode* bc) { return bc->pIntData ? bc->nIntDataLen : 0; }

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsUpper(int c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(int c) { return c >= 'a' && c <= 'z'; }

// The element size is the type's: looked up once, not per element.
template <typename Pred>
BCRESULT CheckEvery(tag_BarCode* bc, int n, Pred ok)
{
    const bool wide = ElemSize(bc) == 2;
    // Both views are of the same buffer; just the one that matches the element size is read.
    const auto* narrow = static_cast<const uint8_t*>(bc->pIntData);
    const auto* words = static_cast<const uint16_t*>(bc->pIntData);
    for (int i = 0; i < n; ++i)
        if (!ok(wide ? words[i] : narrow[i])) return _RefuseCharacter(bc, i);
    return BCE_OK;
}

}  // namespace

BCRESULT _RefuseCharacter(tag_BarCode* bc, int pos)
{
    bc->nInvalidDataPos = pos;
    return BCE_WRONG_CHARACTER;
}

BCRESULT _CheckNumeric(tag_BarCode* bc, int n)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    const int len = Len(bc);
    if (n <= 0 || n > len) n = len;
    return CheckEvery(bc, n, IsDigit);
}

BCRESULT _CheckNumeric_EvenNumberOfDigits(tag_BarCode* bc, int lenient)
{
    BCRESULT hr = _CheckNumeric(bc, 0);
    if (hr != BCE_OK) return hr;
    const int len = Len(bc);
    if (len % 2 == 0 || lenient || !bc->bAutoCorrect) return BCE_OK;
    hr = _ResizeIntData(bc, len + 1);
    if (hr != BCE_OK) return hr;
    // Runs from the end down so that an element is copied before its place is overwritten;
    // upwards, the first digit would spread over the whole data.
    for (int i = len; i > 0; --i) SetElem(bc, i, Elem(bc, i - 1));
    SetElem(bc, 0, '0');
    return BCE_OK;
}

BCRESULT _CheckLenNumeric(tag_BarCode* bc, int lenient)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    // The type is range-tested before it is used for the catalogue lookup. With a type outside the
    // range the length test is skipped and the digits are still tested.
    if (!lenient && bc->eBCType >= 0 && bc->eBCType < BCT_COUNT) {
        const int fixed = BCGetBCInfoByType(bc->eBCType)->nMaxLen;
        if (fixed > 0 && Len(bc) != fixed) return BCE_WRONG_LENGTH;
    }
    return _CheckNumeric(bc, 0);
}

BCRESULT _CheckASCII(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    return CheckEvery(bc, Len(bc), [](int c) { return c < 128; });
}

BCRESULT _CheckAlnumUpper(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    return CheckEvery(bc, Len(bc), [](int c) { return IsDigit(c) || IsUpper(c); });
}

BCRESULT _CheckAlnum(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    return CheckEvery(bc, Len(bc), [](int c) { return IsDigit(c) || IsUpper(c) || IsLower(c); });
}

BCRESULT _TrimLeadingTrailing(tag_BarCode* bc, int ch, long* nLeading, long* nTrailing)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    const int len = Len(bc);
    int lead = 0;
    while (lead < len && Elem(bc, lead) == ch) ++lead;
    int trail = 0;
    while (trail < len - lead && Elem(bc, len - 1 - trail) == ch) ++trail;
    if (nLeading) *nLeading = lead;
    if (nTrailing) *nTrailing = trail;
    if (lead == 0 && trail == 0) return BCE_OK;

    const int rest = len - lead - trail;
    if (lead > 0) {
        const size_t es = static_cast<size_t>(ElemSize(bc));
        char* base = static_cast<char*>(bc->pIntData);
        // Offsets and sizes are in bytes: with lead 2, rest 5 and two-byte elements, 10 bytes move
        // down from offset 4. Trimming at the end alone needs no move.
        memmove(base, base + static_cast<size_t>(lead) * es, static_cast<size_t>(rest) * es);
    }
    // Shrinking keeps the buffer, which already has room for the terminator.
    bc->nIntDataLen = rest;
    // Something was removed, so index rest lies within the old data. SetElem writes a terminator
    // as wide as the element.
    SetElem(bc, rest, 0);
    return rest == 0 ? BCE_NO_INPUT : BCE_OK;
}
