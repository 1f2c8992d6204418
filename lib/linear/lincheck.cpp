// Character and length checks shared by the linear and postal encoders.
#include "linear/linear.h"
#include "linear/linpriv.h"

#include "zorvanta.h"

using namespace zvlin;

BCRESULT _CheckNumeric(tag_BarCode* bc, int n)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    const int len = bc->nIntDataLen;
    // With empty data n becomes 0 and the check succeeds; callers that need input have to test for
    // it themselves.
    if (n <= 0 || n > len) n = len;
    for (int i = 0; i < n; ++i)
        if (!IsDigit(El(bc, i))) return Refuse(bc, i);
    return BCE_OK;
}

BCRESULT _CheckNumeric_EvenNumberOfDigits(tag_BarCode* bc, int lenient)
{
    BCRESULT hr = _CheckNumeric(bc, 0);
    if (hr != BCE_OK) return hr;
    const int len = bc->nIntDataLen;
    // An odd count is no error here: without auto-correct, or in a lenient call, the data stays
    // odd and the result is still BCE_OK.
    if ((len % 2) == 0 || lenient || !bc->bAutoCorrect) return BCE_OK;
    hr = ResizeIntData(bc, len + 1);
    if (hr != BCE_OK) return hr;
    // Fetched after the resize, which may replace the buffer. The ranges overlap, hence memmove:
    // "123" becomes "0123", with the terminator at index 4, one past the counted data.
    unsigned char* d = IntBytes(bc);
    memmove(d + 1, d, static_cast<size_t>(len));
    d[0] = '0';
    d[len + 1] = 0;
    return BCE_OK;
}

BCRESULT _CheckLenNumeric(tag_BarCode* bc, int lenient)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (!lenient) {
        const int need = BCGetMaxLenOfData(bc->eBCType);
        // A catalogue length of 0 or less means no fixed length, and just the digits are tested.
        if (need > 0 && bc->nIntDataLen != need) return BCE_WRONG_LENGTH;
    }
    return _CheckNumeric(bc, 0);
}

BCRESULT _CheckASCII(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    for (int i = 0; i < bc->nIntDataLen; ++i)
        if (El(bc, i) >= 128) return Refuse(bc, i);
    return BCE_OK;
}

BCRESULT _CheckAlnumUpper(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    for (int i = 0; i < bc->nIntDataLen; ++i) {
        const int c = El(bc, i);
        if (!IsDigit(c) && !(c >= 'A' && c <= 'Z')) return Refuse(bc, i);
    }
    return BCE_OK;
}

BCRESULT _CheckAlnum(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    for (int i = 0; i < bc->nIntDataLen; ++i) {
        const int c = El(bc, i);
        if (!IsDigit(c) && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z')) return Refuse(bc, i);
    }
    return BCE_OK;
}

BCRESULT _TrimLeadingTrailing(tag_BarCode* bc, int ch, long* nLeading, long* nTrailing)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    const int len = bc->nIntDataLen;
    int lead = 0;
    while (lead < len && El(bc, lead) == ch) ++lead;
    // Bounded by what the leading scan left, so an element is not counted twice: for "***" lead is
    // 3 and trail stays 0.
    int trail = 0;
    while (trail < len - lead && El(bc, len - 1 - trail) == ch) ++trail;
    if (nLeading) *nLeading = lead;
    if (nTrailing) *nTrailing = trail;
    if (lead == 0 && trail == 0) return BCE_OK;
    const int rest = len - lead - trail;
    // The kept elements move to the front and are terminated before the length shrinks; d is not
    // used after the resize.
    unsigned char* d = IntBytes(bc);
    memmove(d, d + lead, static_cast<size_t>(rest));
    d[rest] = 0;
    const BCRESULT hr = ResizeIntData(bc, rest);
    if (hr != BCE_OK) {
        // Shrinking cannot really fail, but keep the length honest if it does.
        bc->nIntDataLen = rest;
    }
    return rest == 0 ? BCE_NO_INPUT : BCE_OK;
}
