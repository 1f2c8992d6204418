// Code 11.
#include "linear/linear.h"
#include "linear/linpriv.h"

using namespace zvlin;

namespace {

// '0'..'9' then '-'. The characters with a single wide element take it in
// class C so that every character has the same width with the default ratio.
const char* const kCode11[11] = {"AaAaC", "BaAaB", "AbAaB", "BbAaA", "AaBaB", "BaBaA",
                                 "AbBaA", "AaAbB", "BaAbA", "CaAaA", "AaCaA"};

int Code11Index(int c)
{
    if (IsDigit(c)) return c - '0';
    return c == '-' ? 10 : -1;
}

}  // namespace

// Must pass before _CreateCode11 looks up patterns, since that indexes kCode11 without testing for
// -1.
BCRESULT _CheckCode11(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    for (int i = 0; i < bc->nIntDataLen; ++i)
        if (Code11Index(El(bc, i)) < 0) return Refuse(bc, i);
    return BCE_OK;
}

// The same pattern opens and closes the symbol, and a narrow space precedes each character. Data
// "1" becomes AaBbA a BaAaB a AaBbA; empty data gives just the two outer patterns with one space
// between.
BCRESULT _CreateCode11(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    if (hr == BCE_OK) hr = _CheckCode11(bc);
    if (hr == BCE_OK) hr = Cat(bc, "AaBbA", &off);
    for (int i = 0; hr == BCE_OK && i < bc->nIntDataLen; ++i) {
        hr = Cat(bc, "a", &off);
        if (hr == BCE_OK) hr = Cat(bc, kCode11[Code11Index(El(bc, i))], &off);
    }
    if (hr == BCE_OK) hr = Cat(bc, "a", &off);
    if (hr == BCE_OK) hr = Cat(bc, "AaBbA", &off);
    return hr;
}

namespace {

// With these widths two B-class elements equal one C: 3 + 2 x 2.24 = 7.48 for '1', and 4 + 3.48 =
// 7.48 for '0'.
constexpr BCRatioClasses kCode11Widths = {"ABCab", {1, 2.24, 3.48}, {1, 2.24}};
constexpr int kCode11Checks[5] = {0, 1, 7, 8, -1};

}  // namespace

extern const BCTypeDescriptor g_Code11Type = {
    .create = _CreateCode11, .check = _CheckCode11, .ratio = &kCode11Widths, .checkDigitMethods = kCode11Checks};
