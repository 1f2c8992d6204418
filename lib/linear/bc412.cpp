// BC412: only the data check exists; the symbol itself is not built.
#include "linear/linear.h"
#include "linear/linpriv.h"

using namespace zvlin;

BCRESULT _CheckBC412(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    for (int i = 0; i < bc->nIntDataLen; ++i) {
        const int c = El(bc, i);
        if (!IsDigit(c) && !(c >= 'A' && c <= 'Z' && c != 'O')) return Refuse(bc, i);
    }
    return BCE_OK;
}

BCRESULT _CreateBC412(tag_BarCode* bc)
{
    const BCRESULT hr = _CheckBC412(bc);
    return hr != BCE_OK ? hr : BCE_NOT_IMPLEMENTED;
}

namespace {

constexpr BCRatioClasses kBC412Widths = {"Aa", {1}, {1}};

// Checked but not created: its create runs and is not trusted.
BCRESULT CreateUntrusted(tag_BarCode* bc)
{
    _CreateBC412(bc);
    return BCE_NOT_IMPLEMENTED;
}

}  // namespace

extern const BCTypeDescriptor g_BC412Type = {.create = CreateUntrusted, .check = _CheckBC412, .ratio = &kBC412Widths};
