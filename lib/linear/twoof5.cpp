// 2 of 5 family: Matrix, Data Logic, Industrial, IATA and Interleaved
// (with ITF-14, Leitcode, Identcode and the Italian postal code).
#include "linear/linear.h"
#include "linear/linpriv.h"
#include "render/textformat.h"

using namespace zvlin;

namespace {

// Element widths of each digit, 1 = wide.
const char* const kBits[10] = {"00110", "10001", "01001", "11000", "00101",
                               "10100", "01100", "00011", "10010", "01010"};

// Selects the start and stop patterns and the digit layout in CreateSeparate.
enum class Kind { Matrix, DataLogic, Industrial, Iata };

// One digit as five alternating elements, bar first (Matrix, Data Logic).
void AlternatingDigit(int digit, char out[6])
{
    // Even positions are bars in upper case, odd ones spaces in lower case. Digit 3 is 11000 and
    // gives BbAaA. The result begins and ends with a bar, so the caller has to put a space between
    // two digits.
    for (int k = 0; k < 5; ++k) {
        const bool wide = kBits[digit][k] == '1';
        out[k] = (k % 2 == 0) ? (wide ? 'B' : 'A') : (wide ? 'b' : 'a');
    }
    out[5] = 0;
}

// One digit as five bars with narrow spaces between (Industrial, IATA).
void BarsDigit(int digit, char out[10])
{
    // Only the bars carry the digit: 3 gives BaBaAaAaA. No space follows the fifth bar, because
    // the caller supplies the gap between digits.
    for (int k = 0; k < 5; ++k) {
        out[2 * k] = kBits[digit][k] == '1' ? 'B' : 'A';
        if (k < 4) out[2 * k + 1] = 'a';
    }
    out[9] = 0;
}

// Joins start, digits and stop. Each digit brings the narrow space in front of it, and one more
// separates the last digit from the stop. An Industrial 3 is BaBaA, aBaBaAaAaA, a, BaAaB.
BCRESULT CreateSeparate(tag_BarCode* bc, Kind kind)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    if (hr == BCE_OK) hr = _CheckNumeric(bc, 0);
    if (hr != BCE_OK) return hr;

    const char* start = "";
    const char* stop = "";
    switch (kind) {
    // Matrix alone uses the extra wide bar C, so its descriptor needs a ratio table that has this
    // letter.
    case Kind::Matrix: start = "CaAaA"; stop = "CaAaA"; break;
    case Kind::DataLogic: start = "AaA"; stop = "BaA"; break;
    case Kind::Industrial: start = "BaBaA"; stop = "BaAaB"; break;
    case Kind::Iata: start = "AaA"; stop = "BaA"; break;
    }
    hr = Cat(bc, start, &off);
    for (int i = 0; hr == BCE_OK && i < bc->nIntDataLen; ++i) {
        // Room for the leading space, up to nine elements and the terminator.
        char piece[11];
        piece[0] = 'a';
        // This indexes kBits without a range test of its own, so the numeric check has to come
        // before the loop.
        const int digit = El(bc, i) - '0';
        if (kind == Kind::Matrix || kind == Kind::DataLogic)
            AlternatingDigit(digit, piece + 1);
        else
            BarsDigit(digit, piece + 1);
        hr = Cat(bc, piece, &off);
    }
    if (hr == BCE_OK) hr = Cat(bc, "a", &off);
    if (hr == BCE_OK) hr = Cat(bc, stop, &off);
    return hr;
}

}  // namespace

// A descriptor's create function takes just the record, so each of these wrappers fixes the kind.
BCRESULT _Create2of5(tag_BarCode* bc) { return CreateSeparate(bc, Kind::Matrix); }
BCRESULT _Create2of5DL(tag_BarCode* bc) { return CreateSeparate(bc, Kind::DataLogic); }
BCRESULT _Create2of5IND(tag_BarCode* bc) { return CreateSeparate(bc, Kind::Industrial); }
BCRESULT _Create2of5IATA(tag_BarCode* bc) { return CreateSeparate(bc, Kind::Iata); }

// Codes the digits in pairs: the first sets five bars, the second the five spaces between them. 12
// merges 10001 and 01001 into BaAbAaAaBb.
BCRESULT _Create2of5IL(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    if (hr != BCE_OK) return hr;

    // These two types have a fixed length, repeated in the checks of their descriptors below;
    // change both places together. The other types that share this function go through the check
    // for an even number of digits.
    if (bc->eBCType == BCT_ITF14 || bc->eBCType == BCT_ITALIAN_POSTAL_2OF5) {
        const int need = bc->eBCType == BCT_ITF14 ? 14 : 12;
        hr = _CheckNumeric(bc, need);
        if (hr == BCE_OK && bc->nIntDataLen != need) hr = BCE_WRONG_LENGTH;
    } else {
        hr = _CheckNumeric_EvenNumberOfDigits(bc, 0);
    }
    if (hr != BCE_OK) return hr;

    // The start ends with a space, and so does each pair, so pairs and stop follow without a
    // separator.
    hr = Cat(bc, "AaAa", &off);
    const int len = bc->nIntDataLen;
    for (int i = 0; hr == BCE_OK && i < len; i += 2) {
        const char* bars = kBits[El(bc, i) - '0'];
        // A last digit without a partner (odd count, auto-correct off) gets
        // narrow spaces.
        const char* spaces = i + 1 < len ? kBits[El(bc, i + 1) - '0'] : "00000";
        char piece[11];
        for (int k = 0; k < 5; ++k) {
            piece[2 * k] = bars[k] == '1' ? 'B' : 'A';
            piece[2 * k + 1] = spaces[k] == '1' ? 'b' : 'a';
        }
        piece[10] = 0;
        hr = Cat(bc, piece, &off);
    }
    if (hr == BCE_OK) hr = Cat(bc, "BaA", &off);
    return hr;
}

namespace {

// The widths follow the order of the letters, bars before spaces: A, B and C are 1, 3 and 4.5, a
// and b are 1 and 3.
constexpr BCRatioClasses kTwoOfFiveWidths = {"ABCab", {1, 3, 4.5}, {1, 3}};
// There is no b, since BarsDigit and the start and stop patterns of Industrial and IATA contain
// narrow spaces only.
constexpr BCRatioClasses kIATAWidths = {"ABa", {1, 3}, {1}};
// The lists have a fixed size of five, with -1 in the places left over.
constexpr int kInterleavedChecks[5] = {0, 1, 2, 25, -1};
constexpr int kLeitcodeChecks[5] = {0, 1, 5, -1, -1};
constexpr int kIdentcodeChecks[5] = {0, 1, 6, -1, -1};
constexpr int kItalianPostChecks[5] = {0, 1, 25, -1, -1};

constexpr auto kNumeric = BCCheckWith<_CheckNumeric, 0>;

// The base of four variants below. They replace the fields they name and keep _Create2of5IL, which
// looks at eBCType to find the two with a fixed length.
constexpr BCTypeDescriptor kInterleaved = {.create = _Create2of5IL,
                                           .check = BCCheckWith<_CheckNumeric_EvenNumberOfDigits, 1>,
                                           .ratio = &g_TwoWidthClasses,
                                           .checkDigitMethods = kInterleavedChecks};

}  // namespace

extern const BCTypeDescriptor g_Matrix2of5Type = {
    .create = _Create2of5, .check = kNumeric, .ratio = &kTwoOfFiveWidths, .checkDigitMethods = g_CheckListMod10};
extern const BCTypeDescriptor g_Interleaved2of5Type = kInterleaved;
extern const BCTypeDescriptor g_LeitcodeType = BCLike(kInterleaved, [](BCTypeDescriptor& d) {
    d.formatText = FormatLeitcodeText;
    d.checkDigitMethods = kLeitcodeChecks;
});
extern const BCTypeDescriptor g_IdentcodeType = BCLike(kInterleaved, [](BCTypeDescriptor& d) {
    d.formatText = FormatIdentcodeText;
    d.checkDigitMethods = kIdentcodeChecks;
});
extern const BCTypeDescriptor g_ITF14Type = BCLike(kInterleaved, [](BCTypeDescriptor& d) {
    // The same 14 as in _Create2of5IL.
    d.check = BCCheckWith<_CheckNumeric, 14>;
    d.flags = BCF_CD_VERIFIED;
    d.checkDigitMethods = g_CheckListEAN14;
});
extern const BCTypeDescriptor g_ItalianPostal2of5Type = BCLike(kInterleaved, [](BCTypeDescriptor& d) {
    // The same 12 as in _Create2of5IL.
    d.check = BCCheckWith<_CheckNumeric, 12>;
    d.formatText = FormatItalianPostText;
    d.flags = BCF_CD_VERIFIED;
    d.checkDigitMethods = kItalianPostChecks;
});
extern const BCTypeDescriptor g_IATA2of5Type = {
    .create = _Create2of5IATA, .check = kNumeric, .ratio = &kIATAWidths, .checkDigitMethods = g_CheckListMod10};
extern const BCTypeDescriptor g_DataLogic2of5Type = {
    .create = _Create2of5DL, .check = kNumeric, .ratio = &g_TwoWidthClasses, .checkDigitMethods = g_CheckListMod10};
extern const BCTypeDescriptor g_Industrial2of5Type = {
    .create = _Create2of5IND, .check = kNumeric, .ratio = &kIATAWidths, .checkDigitMethods = g_CheckListMod10};
