/*
 * Keeps the settings for splitting a message over several symbols and manages the records and data
 * involved. Settings live in the record's multiBC sub-record: MultiBC_Initialize fills in the
 * defaults, the setters check and store, and the getters answer a fixed value for a null record.
 * The split records form a chain through pNext that the first record owns and MultiBC_DeInitialize
 * frees. The remaining functions replace a record's data and turn bytes into letters or digits.
 */
#include "core/multiplebc.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "SetChecked.h"
#include "core/data.h"
#include "zorvanta.h"

// Overwrites pNext without freeing it, so a record that already has a chain must go through
// MultiBC_DeInitialize first.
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
    // Detaching the chain first leaves the record without dangling links, and a second call finds
    // nothing to free.
    bc->multiBC.pNext = nullptr;
    while (next) {
        // The successor is read before BCFree, and the link is cut so that BCFree receives a
        // record without a chain.
        tag_BarCode* after = next->multiBC.pNext;
        next->multiBC.pNext = nullptr;
        BCFree(next);
        next = after;
    }
}

// ---- settings ----------------------------------------------------------------

namespace {

BCRESULT SetDistance(double& field, long value)
{
    if (value < -1) return BCE_INVALID_PARAMETER;
    field = value == -1 ? -1.0 : value / 1000.0;
    return BCE_OK;
}

// Rounds because a stored fraction is not always exact, and truncation could lose one thousandth.
long GetDistance(double field) { return field < 0.0 ? -1 : RoundToLong(field * 1000.0); }

}  // namespace

BCRESULT BCSet_MultiBC_Enabled(tag_BarCode* bc, int enabled)
{
    return SetChecked(bc, enabled, AnyValue, &tag_BarCode::multiBC, &tagBCMultiBC::bEnabled);
}
int BCGet_MultiBC_Enabled(tag_BarCode* bc) { return bc ? bc->multiBC.bEnabled : -1; }

BCRESULT BCSet_MultiBC_Rows(tag_BarCode* bc, int rows)
{
    return SetChecked(bc, rows, InRangeOrAuto(1, INT_MAX), &tag_BarCode::multiBC, &tagBCMultiBC::nRows);
}
int BCGet_MultiBC_Rows(tag_BarCode* bc) { return bc ? bc->multiBC.nRows : -1; }

BCRESULT BCSet_MultiBC_Columns(tag_BarCode* bc, int columns)
{
    return SetChecked(bc, columns, InRangeOrAuto(1, INT_MAX), &tag_BarCode::multiBC, &tagBCMultiBC::nColumns);
}
int BCGet_MultiBC_Columns(tag_BarCode* bc) { return bc ? bc->multiBC.nColumns : -1; }

BCRESULT BCSet_MultiBC_HDist(tag_BarCode* bc, long distance)
{
    return bc ? SetDistance(bc->multiBC.dHDist, distance) : BCE_INVALID_PARAMETER;
}
// The answer -1 can mean a null record or a distance that is not set.
long BCGet_MultiBC_HDist(tag_BarCode* bc) { return bc ? GetDistance(bc->multiBC.dHDist) : -1; }

BCRESULT BCSet_MultiBC_VDist(tag_BarCode* bc, long distance)
{
    return bc ? SetDistance(bc->multiBC.dVDist, distance) : BCE_INVALID_PARAMETER;
}
long BCGet_MultiBC_VDist(tag_BarCode* bc) { return bc ? GetDistance(bc->multiBC.dVDist) : -1; }

BCRESULT BCSet_MultiBC_DataLimit(tag_BarCode* bc, int limit)
{
    return SetChecked(bc, limit, InRange(-1, INT_MAX), &tag_BarCode::multiBC, &tagBCMultiBC::nDataLimit);
}
int BCGet_MultiBC_DataLimit(tag_BarCode* bc) { return bc ? bc->multiBC.nDataLimit : -1; }

BCRESULT BCSet_MultiBC_StructApp(tag_BarCode* bc, int mode)
{
    return SetChecked(bc, mode, AnyValue, &tag_BarCode::multiBC, &tagBCMultiBC::eStructApp);
}
// A null record gets the default mode here, not -1.
int BCGet_MultiBC_StructApp(tag_BarCode* bc) { return bc ? bc->multiBC.eStructApp : STRUCTAPP_STANDARD; }

BCRESULT BCSet_MultiBC_DynamicBoundingRect(tag_BarCode* bc, int growth)
{
    return SetChecked(bc, growth, AnyValue, &tag_BarCode::multiBC, &tagBCMultiBC::eDynamicRect);
}
int BCGet_MultiBC_DynamicBoundingRect(tag_BarCode* bc) { return bc ? bc->multiBC.eDynamicRect : DYNRECT_NONE; }

// ---- structured append ------------------------------------------------------

bool IsLetterOrDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Letters and digits stay as they are; others are folded by remainder, so '-' (45) gives '5', '@'
// (64) 'M' and '_' (95) 'r'. Different bytes can share a result, so it cannot be reversed.
char ToLetterOrDigit(unsigned char c)
{
    if (IsLetterOrDigit(static_cast<char>(c))) return static_cast<char>(c);
    if (c <= 61) return static_cast<char>('0' + c % 10);
    if (c <= 94) return static_cast<char>('A' + c % 26);
    return static_cast<char>('a' + c % 26);
}

// The old data is freed before the copy, so source must not point into bc->pData. Length 0 stores
// an empty terminated string, not null.
BCRESULT CopyDataToBarcode(const char* source, tag_BarCode* bc, int length)
{
    if (!bc || length < 0 || (length > 0 && !source)) return BCE_INVALID_PARAMETER;
    free(bc->pData);
    bc->pData = static_cast<char*>(malloc(static_cast<size_t>(length) + 1));
    if (!bc->pData) {
        bc->nDataLen = 0;
        return BCE_OUT_OF_MEMORY;
    }
    if (length > 0) memcpy(bc->pData, source, static_cast<size_t>(length));
    bc->pData[length] = 0;
    bc->nDataLen = length;
    return BCE_OK;
}
