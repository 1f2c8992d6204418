/*
 * Holds the one program-wide pointer to the composite operations, switches a record to its
 * component's symbology and splits input into linear and 2D parts.
 */
#include "core/compositeops.h"

#include <atomic>

#include "core/data.h"
#include "zorvanta.h"

namespace {
std::atomic<const BCCompositeOps*> g_ops{nullptr};
}

void BCInstallCompositeOps(const BCCompositeOps* ops) { g_ops.store(ops); }

const BCCompositeOps* BCCompositeOpsOf() { return g_ops.load(); }

int SwitchToCCSym(tag_BarCode* bc, int ccType)
{
    const int old = bc->eBCType;
    bc->eBCType = (ccType >= CC_AUTO && ccType <= CC_B) ? BCT_MICROPDF417 : ccType == CC_C ? BCT_PDF417 : BCT_NONE;
    return old;
}

int CompositeSplit(tag_BarCode* bc, const char* data, int len, int* linearLen)
{
    *linearLen = len;
    if (bc->compSym.eComponent <= 0) return 0;
    int separator = 0;
    const int pos = _Get2DCompositeDataPos(bc, data, len, &separator);
    // A '|' at index 5 gives pos 6 and a linear length of 5, so the '|' belongs to neither part.
    if (pos > 0) *linearLen = separator ? pos - 1 : pos;
    return pos;
}
