#include "linear/printratio.h"

#include "core/data.h"

#include "bccatalog/BCCatalog.h"

namespace {

// The classes a group of types uses, in the order of a ratio text: bar
// classes first (upper case), then space classes (lower case), with their
// default widths in modules.
struct RatioGroup {
    const char* fields;
    double bars[9];
    double spaces[9];
};

constexpr RatioGroup kCode11 = {"ABCab", {1, 2.24, 3.48}, {1, 2.24}};
constexpr RatioGroup kTwoOfFive = {"ABCab", {1, 3, 4.5}, {1, 3}};
constexpr RatioGroup kPlesseyBidi = {"ABCab", {1, 2, 3}, {1, 2}};
constexpr RatioGroup kTwoWidth = {"ABab", {1, 3}, {1, 3}};
constexpr RatioGroup kPZN = {"ABab", {1, 2.5}, {1, 2.5}};
constexpr RatioGroup kIATA = {"ABa", {1, 3}, {1}};
constexpr RatioGroup kPlessey = {"ABab", {1, 2}, {1, 2}};
constexpr RatioGroup kPharma = {"ABCDab", {1, 3, 2, 4}, {2, 3}};
constexpr RatioGroup kKorean = {"Aab", {1}, {3, 4}};
constexpr RatioGroup kModules4 = {"ABCDabcd", {1, 2, 3, 4}, {1, 2, 3, 4}};
constexpr RatioGroup kSingle = {"Aa", {1}, {1}};
constexpr RatioGroup kPDF417 = {"ABCDEFGHabcdef", {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6}};
constexpr RatioGroup kMicroPDF417 = {"ABCDEFabcdef", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}};
constexpr RatioGroup kDataBar = {"ABCDEFGHIabcdefghi", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}};

enum class GroupKind { Widths, Reserved, None };

GroupKind GroupOf(int eBCType, int type, const RatioGroup** group)
{
    // PDF417 and MicroPDF417 are told apart by the record's own type.
    switch (eBCType) {
    case 55: case 56: case 106: case 107: *group = &kPDF417; return GroupKind::Widths;
    case 84: case 108: case 109: *group = &kMicroPDF417; return GroupKind::Widths;
    default: break;
    }
    switch (type) {
    case 1: *group = &kCode11; break;
    case 2: case 5: *group = &kTwoOfFive; break;
    case 86: *group = &kPlesseyBidi; break;
    case 3: case 6: case 8: case 9: case 18: case 19: case 21: case 22: case 32: case 50: case 87: case 89:
    case 94: case 95: case 99: case 101:
        *group = &kTwoWidth;
        break;
    case 52: *group = &kPZN; break;
    case 4: case 7: *group = &kIATA; break;
    case 46: case 47: *group = &kPlessey; break;
    case 51: *group = &kPharma; break;
    case 77: *group = &kKorean; break;
    case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 20: case 25: case 33: case 34:
    case 35: case 36: case 37: case 38: case 39: case 48: case 59: case 60: case 61: case 62: case 69: case 72:
    case 74: case 75: case 88: case 96: case 98: case 100: case 110: case 111:
        *group = &kModules4;
        break;
    case 28: case 40: case 41: case 42: case 43: case 44: case 45: case 53: case 58: case 63: case 64: case 65:
    case 66: case 67: case 68: case 70: case 71: case 76: case 82: case 83: case 85: case 90: case 91: case 92:
    case 93: case 97: case 102: case 103: case 104: case 105:
        *group = &kSingle;
        break;
    case 29: case 30: case 31: case 78: case 79: case 80: case 81: *group = &kDataBar; break;
    case 23: case 24: case 26: case 27: case 49: case 54: case 73: return GroupKind::Reserved;
    default: return GroupKind::None;  // 0 and MaxiCode: no width classes
    }
    return GroupKind::Widths;
}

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

    const RatioGroup* group = nullptr;
    const GroupKind kind = GroupOf(bc->eBCType, type, &group);

    if (hasText) {
        if (kind == GroupKind::Reserved) return BCE_UNEXPECTED;
        if (kind == GroupKind::None) return BCE_OK;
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

    for (int i = 0; i < BC_WIDTH_CLASSES; ++i) bc->arrdBarWidth[i] = bc->arrdSpaceWidth[i] = 0.0;
    if (kind == GroupKind::Reserved) return BCE_NOT_IMPLEMENTED;
    if (kind == GroupKind::None) return BCE_OK;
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
