// Which drawer serves which stacked or matrix barcode type.
#include "render/bcdraw.h"
#include "twod/qrcode.h"

DrawOp DrawerOf(int type)
{
    switch (type) {
    case BCT_QRCODE:
    case BCT_MICROQR:
    case BCT_HIBC_LIC_QRCODE:
    case BCT_HIBC_PAS_QRCODE: return DrawQRCode;
    default: return nullptr;
    }
}
