// Quiet zones as set; their geometry belongs to the drawing road.
#include <cmath>

#include "core/barcstruct.h"

BCRESULT BCSetQuietZone(tag_BarCode* bc, const double qz[4], int unit)
{
    if (!bc || unit == MU_PERCENT) return BCE_INVALID_PARAMETER;
    // Widths beyond any page (in any unit) or not finite cannot be drawn.
    for (int i = 0; qz && i < 4; ++i)
        if (!std::isfinite(qz[i]) || std::fabs(qz[i]) > 1e6) return BCE_INVALID_PARAMETER;
    bc->eQuietZoneUnit = unit;
    bc->quietZone = qz ? tagBCQuietZone{qz[0], qz[1], qz[2], qz[3]} : tagBCQuietZone{0.0, 0.0, 0.0, 0.0};
    return BCE_OK;
}

const tagBCQuietZone* BCGetQuietZone(tag_BarCode* bc) { return bc ? &bc->quietZone : nullptr; }

int BCGetQuietZoneUnit(tag_BarCode* bc) { return bc ? bc->eQuietZoneUnit : 0; }
