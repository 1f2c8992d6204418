#include "core/multiplebc.h"

void MultiBC_Initialize(tag_BarCode* bc)
{
    tagBCMultiBC& m = bc->multiBC;
    m.bEnabled = 0;
    m.nColumns = -1;
    m.nRows = -1;
    m.nCount = 0;
    m.nIndex = 0;
    m.dHDist = -1.0;
    m.dVDist = -1.0;
    m.eDynamicRect = DYNRECT_NONE;
    m.nDataLimit = -1;
    m.eStructApp = STRUCTAPP_STANDARD;
    m.nFileID = 0;
    m.pNext = nullptr;
}

void MultiBC_DeInitialize(tag_BarCode* bc)
{
    // Walk the chain iteratively: a long split must not recurse deeply.
    tag_BarCode* next = bc->multiBC.pNext;
    bc->multiBC.pNext = nullptr;
    while (next) {
        tag_BarCode* after = next->multiBC.pNext;
        next->multiBC.pNext = nullptr;
        BCFree(next);
        next = after;
    }
}
