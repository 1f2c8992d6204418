// Appearance: background mode, bearer bars, mirror flag, notches, rotation.
#include "core/barcstruct.h"

BCRESULT BCSetBkMode(tag_BarCode* bc, int mode)
{
    if (!bc || (mode != 1 && mode != 2)) return BCE_INVALID_PARAMETER;
    bc->nBkMode = mode;
    return BCE_OK;
}

int BCGetBkMode(tag_BarCode* bc) { return bc ? bc->nBkMode : 0; }

BCRESULT BCSetBearerBarWidth(tag_BarCode* bc, int width)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    // -1 restores the default; other negative widths are ignored.
    if (width >= -1) bc->nBearerBarWidth = width;
    return BCE_OK;
}

int BCGetBearerBarWidth(tag_BarCode* bc) { return bc ? bc->nBearerBarWidth : 0; }

BCRESULT BCSetBearerBarType(tag_BarCode* bc, int type)
{
    if (!bc || type < BEARER_NONE || type > BEARER_BOTTOM) return BCE_INVALID_PARAMETER;
    bc->eBearerBar = type;
    return BCE_OK;
}

int BCGetBearerBarType(tag_BarCode* bc) { return bc ? bc->eBearerBar : 0; }

BCRESULT BCSetMirror(tag_BarCode* bc, int on)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    bc->bMirror = on;
    return BCE_OK;
}

int BCGetMirror(tag_BarCode* bc) { return bc ? bc->bMirror : 0; }

BCRESULT BCSetNotchHeight(tag_BarCode* bc, int height)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    bc->nNotchHeight = height;
    return BCE_OK;
}

int BCGetNotchHeight(tag_BarCode* bc) { return bc ? bc->nNotchHeight : 0; }

BCRESULT BCSetRotation(tag_BarCode* bc, int quarter)
{
    if (!bc || quarter < 0 || quarter > 3) return BCE_INVALID_PARAMETER;
    bc->dRotation = quarter * 90.0;
    return BCE_OK;
}

int BCGetRotation(tag_BarCode* bc) { return bc ? static_cast<int>(bc->dRotation / 90.0) : 0; }
