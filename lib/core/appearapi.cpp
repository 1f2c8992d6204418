// Appearance: background mode, bearer bars, mirror flag, notches, rotation.
#include "SetChecked.h"
#include "core/barcstruct.h"

BCRESULT BCSetBkMode(tag_BarCode* bc, int mode) { return SetChecked(bc, mode, InRange(1, 2), &tag_BarCode::nBkMode); }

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
    return SetChecked(bc, type, InRange(BEARER_NONE, BEARER_BOTTOM), &tag_BarCode::eBearerBar);
}

int BCGetBearerBarType(tag_BarCode* bc) { return bc ? bc->eBearerBar : 0; }

BCRESULT BCSetMirror(tag_BarCode* bc, int on) { return SetChecked(bc, on, AnyValue, &tag_BarCode::bMirror); }

int BCGetMirror(tag_BarCode* bc) { return bc ? bc->bMirror : 0; }

BCRESULT BCSetNotchHeight(tag_BarCode* bc, int height)
{
    return SetChecked(bc, height, AnyValue, &tag_BarCode::nNotchHeight);
}

int BCGetNotchHeight(tag_BarCode* bc) { return bc ? bc->nNotchHeight : 0; }

BCRESULT BCSetRotation(tag_BarCode* bc, int quarter)
{
    // A whole number of quarter turns from 0 to 3 gives 0 to 270 degrees.
    return SetChecked(bc, quarter * 90.0, InRange(0.0, 270.0), &tag_BarCode::dRotation);
}

int BCGetRotation(tag_BarCode* bc) { return bc ? static_cast<int>(bc->dRotation / 90.0) : 0; }
