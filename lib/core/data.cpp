#include "core/data.h"

int GetIntDataElementSize(int type)
{
    switch (type) {
    case BCT_PDF417:
    case BCT_PDF417_TRUNCATED:
    case BCT_MAXICODE:
    case BCT_QRCODE:
    case BCT_DATAMATRIX:
    case BCT_CODABLOCKF:
    case BCT_MICROPDF417:
    case BCT_AZTEC:
    case BCT_MICROQR:
        return 2;
    default:
        return (type >= BCT_HIBC_LIC_DATAMATRIX && type <= BCT_HIBC_PAS_CODABLOCKF) ? 2 : 1;
    }
}
