// Check digits: the record's last calculated check characters.
#include <algorithm>
#include <cwchar>

#include "core/barcstruct.h"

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
