#include "twod/qrsize.h"

#include "twod/qrcode.h"

int QR_GetCapacity(int version, int level, int structAppMode)
{
    if (version == 0)
        version = 40;
    const CQRVersionInfo* info = CQRVersionInfo::GetQRVersionInfo(version, BCT_QRCODE);
    if (!info || version < 1 || level < 0 || level > 3)
        return 0;
    // One byte segment: mode indicator 4 bits and its count indicator.
    int bits = 8 * info->GetDataWords(level) - 4 - (version <= 9 ? 8 : 16);
    if (structAppMode == 1)
        bits -= 20;
    int bytes = bits / 8;
    if (structAppMode == 2)
        bytes -= 4;
    return bytes < 0 ? 0 : bytes;
}

int QR_GetModules(int version)
{
    if (version == 0)
        version = 40;
    return (version >= 1 && version <= 40) ? 17 + 4 * version : 0;
}

int QR_GetRequiredVersion(int length, int level, int structAppMode)
{
    for (int v = 1; v <= 40; ++v)
        if (QR_GetCapacity(v, level, structAppMode) >= length)
            return v;
    return -1;
}
