// Which create and check operations serve which barcode type numbers.
#include <initializer_list>

#include "core/createbc.h"
#include "linear/code128.h"
#include "linear/linear.h"
#include "twod/qrcode.h"

namespace {

// Gives every listed type the same operations, replacing the whole entry. The numbers index the
// table unchecked, so each must lie in 0..BCT_COUNT - 1.
void Assign(TypeOps table[BCT_COUNT], std::initializer_list<int> types, TypeOps ops)
{
    for (int t : types) table[t] = ops;
}

// Fixes a check's second argument at compile time, so that it can be called with the record alone
// as the table needs. Each pair of check and argument becomes a function of its own.
template <BCRESULT (*Check)(tag_BarCode*, int), int Arg>
BCRESULT CheckWith(tag_BarCode* bc)
{
    return Check(bc, Arg);
}

}  // namespace

// Each entry names the create operation first and the check second. No type number is listed
// twice, so the order of the calls doesn't matter; a type not listed keeps what the table held on
// entry.
void RegisterSymbologies(TypeOps t[BCT_COUNT])
{
    constexpr auto numeric = CheckWith<_CheckNumeric, 0>;
    // For example, type 13 ends up calling _CheckLenNumeric(bc, 1).
    constexpr auto lenNumeric = CheckWith<_CheckLenNumeric, 1>;

    Assign(t, {1}, {_CreateCode11, _CheckCode11});
    Assign(t, {2, 5}, {_Create2of5, numeric});
    Assign(t, {3, 21, 22}, {_Create2of5IL, CheckWith<_CheckNumeric_EvenNumberOfDigits, 1>});
    Assign(t, {4}, {_Create2of5IATA, numeric});
    Assign(t, {6}, {_Create2of5DL, numeric});
    Assign(t, {7}, {_Create2of5IND, numeric});
    Assign(t, {8, 50}, {_Create3of9, _Check3of9});
    // Shares its create operation with types 8 and 50 and differs only in the check.
    Assign(t, {52}, {_Create3of9, CheckWith<_CheckPZN, 1>});
    Assign(t, {9}, {_Create3of9Ext, _CheckASCII});
    Assign(t, {10, 11, 12}, {_CreateEAN8, lenNumeric});
    Assign(t, {13, 14, 15, 69}, {_CreateEAN13, lenNumeric});
    Assign(t, {17, 34, 35, 36}, {_CreateUPCA, lenNumeric});
    Assign(t, {18}, {_CreateCodaBar2, _CheckCodaBar2});
    Assign(t, {25}, {_CreateCode93, _CheckCode93});
    // A null create operation: this type has a check only, as have 70 and 90.
    Assign(t, {28}, {nullptr, numeric});
    Assign(t, {32}, {_CreateTelepenAlpha, _CheckASCII});
    Assign(t, {37, 38, 39}, {_CreateUPCE, CheckWith<_CheckUPCE, 1>});
    Assign(t, {46, 86}, {_CreatePlessey, _CheckPlessey});
    Assign(t, {47}, {_CreateMSI, numeric});
    Assign(t, {62}, {_CreateCode93Ext, _CheckCode93Ext});
    Assign(t, {70}, {nullptr, _CheckAlnumUpper});
    Assign(t, {87}, {_CreateTelepen, _CheckTelepen});
    // Type 94 below uses the same pair of functions, but passes 12 to the check instead of 14.
    Assign(t, {89}, {_Create2of5IL, CheckWith<_CheckNumeric, 14>});
    Assign(t, {90}, {nullptr, _CheckAlnum});
    Assign(t, {94}, {_Create2of5IL, CheckWith<_CheckNumeric, 12>});
    constexpr auto code128 = CheckWith<_CheckCode128, 1>;
    Assign(t, {16, 20, 33, 59, 60, 61, 88, 96}, {_CreateCode128, code128});
    Assign(t, {48, 75}, {_CreateCode128, CheckWith<_CheckSSCC18, 1>});
    // The data must be prepared before the bars are created; if that fails, its error is returned
    // and _CreateCode128 doesn't run.
    Assign(t, {72}, {[](tag_BarCode* bc) {
                         const BCRESULT hr = _PrepareEAN14(bc);
                         return hr == BCE_OK ? _CreateCode128(bc) : hr;
                     },
                     code128});
    Assign(t, {98}, {_CreateCode128, CheckWith<_CheckHibcLic, 1>});
    Assign(t, {99}, {_Create3of9, CheckWith<_CheckHibcLic, 1>});
    Assign(t, {100}, {_CreateCode128, CheckWith<_CheckHibcPas, 1>});
    Assign(t, {101}, {_Create3of9, CheckWith<_CheckHibcPas, 1>});

    // The reverse case: these types have a create operation and no check in the table.
    Assign(t, {58, 97, 104, 105}, {_CreateQRCode, nullptr});

    // BC412 is checked but not created: its create runs and is not trusted.
    Assign(t, {91}, {[](tag_BarCode* bc) {
                         _CreateBC412(bc);
                         return BCE_NOT_IMPLEMENTED;
                     },
                     _CheckBC412});
}
