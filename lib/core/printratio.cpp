#include "core/printratio.h"

#include "core/bytecopy.h"
#include "core/data.h"
#include "core/typeregistry.h"

#include "bccatalog/BCCatalog.h"

namespace {

double* Slot(tag_BarCode* bc, char field)
{
    if (field >= 'A' && field <= 'Z') return &bc->arrdBarWidth[field - 'A'];
    return &bc->arrdSpaceWidth[field - 'a'];
}

}  // namespace

BCRESULT _InitPrintRatio(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    const bool hasText = bc->pszRatio && bc->pszRatio[0];
    // A linear symbol that carries a composite component is measured in the
    // modules of 1 to 9 of GS1 DataBar.
    const int type = bc->compSym.bCCPresent ? static_cast<int>(BCT_RSS14) : bc->eBCType;
    if (type < 0 || type >= BCT_COUNT) return hasText ? BCE_UNEXPECTED : BCE_INVALID_PARAMETER;

    bc->nCountBars = BCGetCountBars(type);
    bc->nCountSpaces = BCGetCountSpaces(type);

    // Composite components attach to linear symbols only: a 2D type keeps
    // its own classes.
    const BCTypeDescriptor& own = BCTypeOf(bc->eBCType);
    const BCTypeDescriptor& d = own.ratio && (own.flags & BCF_2D) ? own : BCTypeOf(type);
    const BCRatioClasses* group = d.ratio;
    // A number without a symbology has no classes to set; the others without
    // classes (MaxiCode, no type) need none.
    const bool reserved = !group && (d.flags & BCF_UNASSIGNED);

    if (hasText) {
        if (reserved) return BCE_UNEXPECTED;
        if (!group) return BCE_OK;
        char* cursor = bc->pszRatio;
        for (const char* f = group->fields; *f; ++f) {
            double v = 0.0;
            // Classes the text does not reach get no width.
            if (*cursor) {
                const BCRESULT hr = _GetRatio(&cursor, &v);
                if (hr != BCE_OK) return hr;
            }
            *Slot(bc, *f) = v;
        }
        return BCE_OK;
    }

    static_assert(sizeof bc->arrdBarWidth == BC_WIDTH_CLASSES * sizeof(double), "26 bar classes");
    _ClearBytes(bc->arrdBarWidth, sizeof bc->arrdBarWidth);
    _ClearBytes(bc->arrdSpaceWidth, sizeof bc->arrdSpaceWidth);
    if (reserved) return BCE_NOT_IMPLEMENTED;
    if (!group) return BCE_OK;
    int bar = 0;
    int space = 0;
    for (const char* f = group->fields; *f; ++f) {
        if (*f >= 'A' && *f <= 'Z')
            *Slot(bc, *f) = group->bars[bar++];
        else
            *Slot(bc, *f) = group->spaces[space++];
    }
    return BCE_OK;
}
