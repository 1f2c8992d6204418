// Codabar.
#include "linear/linear.h"
#include "linear/linpriv.h"

using namespace zvlin;

namespace {

// Indexed by CodabarIndex. A pattern has seven elements, bars in capitals and spaces in small
// letters, and both starts and ends with a bar.
const char* const kCodabar[20] = {
    "AaAaAbB", "AaAaBbA", "AaAbAaB", "BbAaAaA", "AaBaAbA", "BaAaAbA", "AbAaAaB",
    "AbAaBaA", "AbBaAaA", "BaAbAaA", "AaAbBaA", "AaBbAaA", "BaAaBaB", "BaBaAaB",
    "BaBaBaA", "AaBaBaB", "AaBbAbA", "AbAbAaB", "AaAbAbB", "AaAbBbA"};

// 0..9 digits, 10.. "-$:/.+", 16..19 the start/stop letters A..D.
int CodabarIndex(int c)
{
    if (IsDigit(c)) return c - '0';
    static const char kPunct[] = "-$:/.+";
    for (int k = 0; kPunct[k]; ++k)
        if (c == kPunct[k]) return 10 + k;
    if (c >= 'A' && c <= 'D') return 16 + (c - 'A');
    // Callers must test for -1 before they index kCodabar with the result.
    return -1;
}

bool IsStartStop(int c) { return c >= 'A' && c <= 'D'; }

}  // namespace

// Start/stop letters may stand only at the two ends, but their absence is not an error here, and
// empty data passes. _CreateCodaBar2 is stricter and demands both.
BCRESULT _CheckCodaBar2(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    const int len = bc->nIntDataLen;
    for (int i = 0; i < len; ++i) {
        const int c = El(bc, i);
        const int v = CodabarIndex(c);
        if (v < 0) return Refuse(bc, i);
        if (IsStartStop(c) && i != 0 && i != len - 1) return Refuse(bc, i);
    }
    return BCE_OK;
}

BCRESULT _CreateCodaBar2(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    if (hr == BCE_OK) hr = _CheckCodaBar2(bc);
    if (hr != BCE_OK) return hr;
    // The start and stop letters are data; a symbol without both cannot be
    // read (every reader needs them to find the symbol), so refuse it instead of drawing
    // it.
    const int len = bc->nIntDataLen;
    // A lone "A" would pass both tests below as its own start and stop, and empty data has no
    // element to test.
    if (len < 2) return BCE_WRONG_LENGTH;
    if (!IsStartStop(El(bc, 0))) return Refuse(bc, 0);
    if (!IsStartStop(El(bc, len - 1))) return Refuse(bc, len - 1);
    for (int i = 0; hr == BCE_OK && i < len; ++i) {
        // The index cannot be -1, because _CheckCodaBar2 has passed every element.
        hr = Cat(bc, kCodabar[CodabarIndex(El(bc, i))], &off);
        // A narrow space parts this character's last bar from the next one's first.
        if (hr == BCE_OK) hr = Cat(bc, "a", &off);
    }
    return hr;
}

namespace {

constexpr int kCodabarChecks[5] = {0, 1, 27, -1, -1};

// The check digit goes before the stop character.
int BeforeCodabarStop(const char* data, int len)
{
    // "A123B" gives 4, in front of the B; "123" gives 3, the end of the data.
    return (len > 0 && data[len - 1] >= 'A' && data[len - 1] <= 'D') ? len - 1 : len;
}

}  // namespace

extern const BCTypeDescriptor g_CodabarType = {.create = _CreateCodaBar2,
                                               .check = _CheckCodaBar2,
                                               .ratio = &g_TwoWidthClasses,
                                               .checkDigitMethods = kCodabarChecks,
                                               .checkDigitPos = BeforeCodabarStop};
