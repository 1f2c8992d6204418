// Pharmacode: one-track (a value or an explicit list of bars) and two-track.
#include <string>

#include "core/data.h"
#include "linear/linpriv.h"
#include "linear/postal.h"
#include "render/textformat.h"

using namespace zvlin;

namespace {

// Wider than a bar list allows: 'a' or 'F' passes the lenient check and is refused by the strict
// one.
bool IsHex(int c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The data as a decimal number without leading zero.
BCRESULT ReadValue(tag_BarCode* bc, long long* value)
{
    if (bc->nIntDataLen <= 0) return BCE_NO_INPUT;
    long long v = 0;
    const BCRESULT hr =
        _GenLongLong(static_cast<const char*>(bc->pIntData), bc->nIntDataLen, 1, 1, &v);
    // With this result v holds the position of the refused character, not a number. The caller's
    // value is written on success alone.
    if (hr == BCE_WRONG_CHARACTER) return Refuse(bc, static_cast<int>(v));
    if (hr != BCE_OK) return hr;
    *value = v;
    return BCE_OK;
}

// Both value encoders find the rightmost bar first, so they collect bars in that order and turn
// them round here in one go.
BCRESULT WriteReversed(tag_BarCode* bc, const std::string& rightToLeft)
{
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    const std::string p(rightToLeft.rbegin(), rightToLeft.rend());
    if (hr == BCE_OK) hr = Cat(bc, p.data(), static_cast<int>(p.size()), &off);
    return hr;
}

BCRESULT CreateBarList(tag_BarCode* bc)
{
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    // secondKind selects the bars C and D for '0' and '1', and wideGapNext widens a single gap.
    // For "01bc" the result is "AaBbCbD": the change from digit to letter sets both flags, and
    // secondKind keeps later gaps wide.
    bool secondKind = false, wideGapNext = false, lastWasDigit = true, colourJustReset = false, first = true;
    for (int i = 0; hr == BCE_OK && i < bc->nIntDataLen; ++i) {
        const int e = El(bc, i);
        if (e == FC_COLOR_END) {
            const char back = static_cast<char>(PAT_COLOR_FIRST);
            hr = Cat(bc, &back, 1, &off);
            // secondKind is cleared below, so the need for a wide gap has to be saved first: the
            // gap after a coloured bar is wide although the next bar is plain again.
            if (secondKind) wideGapNext = true;
            secondKind = false;
            colourJustReset = true;
            continue;
        }
        if (e >= FC_COLOR_FIRST) {
            const char colour = static_cast<char>(PAT_COLOR_FIRST + (e - FC_COLOR_FIRST));
            hr = Cat(bc, &colour, 1, &off);
            wideGapNext = secondKind = true;
            continue;
        }
        const bool digit = IsDigit(e);
        if (digit != lastWasDigit) {
            wideGapNext = secondKind = true;
            lastWasDigit = digit;
        }
        // Comes after the digit/letter test because that test may have just set secondKind again;
        // wideGapNext is left alone, so the gap stays wide.
        if (colourJustReset) secondKind = colourJustReset = false;
        // Gaps are written before a bar, not after it, so the pattern neither starts nor ends with
        // one.
        if (!first) hr = Cat(bc, (secondKind || wideGapNext) ? "b" : "a", &off);
        wideGapNext = false;
        first = false;
        const char* bar = nullptr;
        switch (e) {
        case '0': bar = secondKind ? "C" : "A"; break;
        case '1': bar = secondKind ? "D" : "B"; break;
        case 'b': bar = "C"; break;
        case 'c': bar = "D"; break;
        default: return Refuse(bc, i);
        }
        if (hr == BCE_OK) hr = Cat(bc, bar, &off);
    }
    return hr;
}

}  // namespace

BCRESULT _CheckPharma1(tag_BarCode* bc, int lenient)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (lenient) {
        // Both data forms before escape translation: digits, the bar letters
        // and colour escapes.
        for (int i = 0; i < bc->nIntDataLen; ++i)
            if (!IsHex(El(bc, i)) && El(bc, i) != '\\') return Refuse(bc, i);
        return BCE_OK;
    }
    if (bc->bPharmaBarList) {
        for (int i = 0; i < bc->nIntDataLen; ++i) {
            // A colour element is accepted if its index is below nEscColors: with three colours, 0
            // to 2.
            const int e = El(bc, i);
            const bool ok = e == '0' || e == '1' || e == 'b' || e == 'c' || e == FC_COLOR_END ||
                            (e >= FC_COLOR_FIRST && e - FC_COLOR_FIRST < bc->nEscColors);
            if (!ok) return Refuse(bc, i);
        }
        return BCE_OK;
    }
    // The number is read to find errors and then discarded; _CreatePharma1 reads it again.
    long long v = 0;
    return ReadValue(bc, &v);
}

BCRESULT _CreatePharma1(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    BCRESULT hr = _CheckPharma1(bc, 0);
    if (hr != BCE_OK) return hr;
    if (bc->bPharmaBarList) return CreateBarList(bc);
    long long n = 0;
    hr = ReadValue(bc, &n);
    if (hr != BCE_OK) return hr;
    // The bars come out from the right: odd values a narrow bar, even a wide one.
    std::string bars;
    // Counted from the right, a narrow bar at place k is worth 2^k and a wide one twice that. For
    // 4: even, so B and (4 - 2) / 2 = 1; odd, so A and 0. That collects "BaA", reversed to "AaB".
    while (n > 0) {
        if (!bars.empty()) bars += 'a';
        if (n % 2) {
            bars += 'A';
            n = (n - 1) / 2;
        } else {
            bars += 'B';
            n = (n - 2) / 2;
        }
    }
    return WriteReversed(bc, bars);
}

BCRESULT _CheckPharma2(tag_BarCode* bc, int lenient)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    (void)lenient;
    long long v = 0;
    return ReadValue(bc, &v);
}

BCRESULT _CreatePharma2(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    long long n = 0;
    const BCRESULT hr = ReadValue(bc, &n);
    if (hr != BCE_OK) return hr;
    // Base 3 with the digits 1, 2, 3: a full bar for 3, the lower half for
    // 1, the upper half for 2.
    std::string bars;
    // Remainder 0 stands for the digit 3, so 3 is taken off before dividing; otherwise 3 would
    // leave 1 and add a bar. For 15: '0' leaves 4, '1' leaves 1, '1' leaves 0, which reads "110"
    // once reversed, or 9 + 3 + 3.
    while (n > 0) {
        switch (n % 3) {
        case 0: bars += '0'; n = (n - 3) / 3; break;
        case 1: bars += '1'; n = (n - 1) / 3; break;
        default: bars += '2'; n = (n - 2) / 3; break;
        }
    }
    return WriteReversed(bc, bars);
}

namespace {

// Letters and widths pair in order: bars A 1, B 3, C 2, D 4, spaces a 2, b 3. A plain value uses
// A, B and a; the others come from bar lists.
constexpr BCRatioClasses kPharmaClasses = {"ABCDab", {1, 3, 2, 4}, {2, 3}};

}  // namespace

namespace {

// Two-track Pharmacode: full bars, and bars of the upper or the lower half.
constexpr BCHeightClasses kTwoTrackHeights = {{1.0, 0.5, 0.5, 0.0}, {0.0, 0.5, 0.0, 0.0}};

// 'D' in the format string: the data is a list of bars.
int PharmacodeSwitch(tag_BarCode* bc, char c)
{
    // The flag has to be set before the strict check and the create operation run, as both choose
    // between number and bar list by it.
    if (c != 'D') return 0;
    bc->bPharmaBarList = 1;
    return 1;
}

}  // namespace

extern const BCTypeDescriptor g_PharmacodeType = {.create = _CreatePharma1,
                                                  .check = LenientCheck<_CheckPharma1>,
                                                  .formatText = FormatPharmacodeText,
                                                  .ratio = &kPharmaClasses,
                                                  .formatSwitch = PharmacodeSwitch};
extern const BCTypeDescriptor g_Pharmacode2TrackType = {.create = _CreatePharma2,
                                                        .check = LenientCheck<_CheckPharma2>,
                                                        .ratio = &g_SingleModuleClasses,
                                                        .heights = &kTwoTrackHeights};
