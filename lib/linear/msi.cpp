// MSI and Plessey: four bits per character, one bar/space pair per bit.
#include "linear/linear.h"
#include "linear/linpriv.h"

using namespace zvlin;

namespace {

int HexValue(int c)
{
    // Lower-case hex letters give -1, so _CheckPlessey refuses them.
    if (IsDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return 10 + (c - 'A');
    return -1;
}

}  // namespace

BCRESULT _CreateMSI(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    if (hr == BCE_OK) hr = _CheckNumeric(bc, 0);
    if (hr == BCE_OK) hr = Cat(bc, "Ba", &off);
    // Encodes the digits as they stand and adds no check digit. A failed append ends the loop, and
    // its code is returned.
    for (int i = 0; hr == BCE_OK && i < bc->nIntDataLen; ++i) {
        const int v = El(bc, i) - '0';
        // Two letters for each of four bits, plus the terminator that Cat needs to measure the
        // text. The digit 5 is 0101 and gives "AbBaAbBa".
        char piece[9];
        for (int k = 0; k < 4; ++k) {  // most significant bit first
            const bool one = (v >> (3 - k)) & 1;
            piece[2 * k] = one ? 'B' : 'A';
            piece[2 * k + 1] = one ? 'a' : 'b';
        }
        piece[8] = 0;
        hr = Cat(bc, piece, &off);
    }
    if (hr == BCE_OK) hr = Cat(bc, "AbA", &off);
    return hr;
}

BCRESULT _CheckPlessey(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    for (int i = 0; i < bc->nIntDataLen; ++i)
        if (HexValue(El(bc, i)) < 0) return Refuse(bc, i);
    return BCE_OK;
}

BCRESULT _CreatePlessey(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    if (hr == BCE_OK) hr = _CheckPlessey(bc);
    if (hr == BCE_OK) hr = Cat(bc, "BaBaAbBa", &off);
    for (int i = 0; hr == BCE_OK && i < bc->nIntDataLen; ++i) {
        // Cannot be -1 here, since _CheckPlessey has passed the same data.
        const int v = HexValue(El(bc, i));
        char piece[9];
        // The bit order is the reverse of _CreateMSI: 'D' is 13, binary 1101, and is written 1, 0,
        // 1, 1 as "BaAbBaBa".
        for (int k = 0; k < 4; ++k) {  // least significant bit first
            const bool one = (v >> k) & 1;
            piece[2 * k] = one ? 'B' : 'A';
            piece[2 * k + 1] = one ? 'a' : 'b';
        }
        piece[8] = 0;
        hr = Cat(bc, piece, &off);
    }
    if (hr != BCE_OK) return hr;
    if (bc->eBCType == BCT_PLESSEY_BIDIRECTIONAL) {
        // Just the first character of the format string counts, and a null string is the same as
        // one without 'R'.
        const bool reversed = bc->pszFormat && bc->pszFormat[0] == 'R';
        return Cat(bc, reversed ? "CaBbAaBaB" : "CbAbAaBaB", &off);
    }
    return Cat(bc, "BaB", &off);
}

namespace {

constexpr BCRatioClasses kPlesseyWidths = {"ABab", {1, 2}, {1, 2}};
constexpr BCRatioClasses kPlesseyBidiWidths = {"ABCab", {1, 2, 3}, {1, 2}};
constexpr int kPlesseyChecks[5] = {0, 1, 12, -1, -1};
constexpr int kMSIChecks[5] = {0, 1, 10, 11, -1};

// Plessey reads a leading 'R' from the format string itself.
int PlesseyBidiSwitch(tag_BarCode*, char c) { return c == 'R'; }

constexpr BCTypeDescriptor kPlessey = {
    .create = _CreatePlessey, .check = _CheckPlessey, .ratio = &kPlesseyWidths, .checkDigitMethods = kPlesseyChecks};

}  // namespace

extern const BCTypeDescriptor g_PlesseyType = kPlessey;
extern const BCTypeDescriptor g_PlesseyBidiType = BCLike(kPlessey, [](BCTypeDescriptor& d) {
    d.ratio = &kPlesseyBidiWidths;
    d.formatSwitch = PlesseyBidiSwitch;
});
extern const BCTypeDescriptor g_MSIType = {.create = _CreateMSI,
                                           .check = BCCheckWith<_CheckNumeric, 0>,
                                           .ratio = &kPlesseyWidths,
                                           .checkDigitMethods = kMSIChecks};
