#include "core/checkdigit.h"

BCRESULT _BCCalcCD(tag_BarCode* bc, int method, const char* data, int len)
{
    (void)method;
    (void)data;
    (void)len;
    if (!bc) return BCE_INVALID_PARAMETER;
    // No method is built yet: no check characters.
    bc->nCheckDigits = 0;
    return BCE_OK;
}
