// Flattermarken: one nine-module field per digit, with a single bar in
// module d for the digit d and none for 0.
#include "linear/linear.h"
#include "linear/linpriv.h"
#include "linear/postal.h"

using namespace zvlin;

BCRESULT _CreateFlattermarken(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    if (hr == BCE_OK) hr = _CheckNumeric(bc, 0);
    for (int i = 0; hr == BCE_OK && i < bc->nIntDataLen; ++i) {
        char field[10] = "aaaaaaaaa";
        const int d = El(bc, i) - '0';
        if (d > 0) field[d - 1] = 'A';
        hr = Cat(bc, field, 9, &off);
    }
    return hr;
}

extern const BCTypeDescriptor g_FlattermarkenType = {
    .create = _CreateFlattermarken,
    .check = [](tag_BarCode* bc) { return _CheckNumeric(bc, 0); },
    .ratio = &g_SingleModuleClasses};
