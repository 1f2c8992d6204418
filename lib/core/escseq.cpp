/*
 * Turns backslash escapes in barcode data into byte values or FC_ codes, in two passes that share
 * one scanner, ScanEscapeSeq. TranslateEscapeSequences runs first on the raw bytes: it replaces
 * escapes that yield a byte, copies the others through as text and sets bEscPending.
 * _TranslateEscapeSequences then works on the record's int data and replaces what was left with
 * codes, doing nothing unless that flag is set. Colours named by escapes go into a table in the
 * record, and the codes refer to their slots.
 */
#include "core/escseq.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/data.h"
#include "core/typeregistry.h"
#include "drawlib/TColor.h"

namespace {

// Plain range tests are defined for every int, while isdigit and its kin accept only unsigned char
// values and EOF; the elements scanned here are ints.
bool IsOctal(int c) { return c >= '0' && c <= '7'; }
bool IsDecimal(int c) { return c >= '0' && c <= '9'; }

// The -1 doubles as the end-of-digits test in the hex loops below.
int HexValue(int c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// MicroPDF417 modes 1 to 4 carry function characters as the 2D codes do.
bool InMicroPDFCodeMode(const tag_BarCode* bc) { return bc->mpdf417.eMode >= 1 && bc->mpdf417.eMode <= 4; }

// What "\F" stands for on the record's type.
int FNC1Code(const tag_BarCode* bc)
{
    switch (BCTypeOf(bc->eBCType).fnc1) {
    case BCFNC1_FUNCTION: return FC_FNC1;
    case BCFNC1_GS: return FC_GS;
    case BCFNC1_MICROPDF_MODE: return InMicroPDFCodeMode(bc) ? FC_FNC1 : FC_GS;
    default: return FC_FNC1_BYTE;
    }
}

}  // namespace

// Returns the code of the colour's slot, adding the colour if it is new, or -1 when the table is
// full. The search comes before the full check, so a known colour still gets its code from a full
// table. Both passes scan the same colour escapes, and this reuse of slots keeps the second scan
// from adding duplicates.
int SaveColor(tag_BarCode* bc, uint32_t colour)
{
    const int used = bc->nEscColors < 0 ? 0 : (bc->nEscColors > BC_MAX_ESCCOLORS ? BC_MAX_ESCCOLORS : bc->nEscColors);
    for (int i = 0; i < used; ++i)
        if (bc->arrnEscColors[i] == colour) return FC_COLOR_FIRST + i;
    if (used >= BC_MAX_ESCCOLORS) return -1;
    bc->arrnEscColors[used] = colour;
    bc->nEscColors = used + 1;
    return FC_COLOR_FIRST + used;
}

// Decodes one escape; the caller has already found the backslash at elems[pos], which is not
// tested here. nLength counts elements from that backslash on, so the caller can step over the
// escape. The record changes only for \C, which may add colours.
BCRESULT ScanEscapeSeq(tag_BarCode* bc, const int* elems, int len, int pos, tagEscape* esc)
{
    if (!bc || !elems || !esc || pos < 0 || pos >= len) return BCE_INVALID_PARAMETER;
    esc->nValue = 0;
    // Backslash plus one letter is the default length; cases that take more elements overwrite it.
    esc->nLength = 2;
    esc->bSecondPass = 0;
    if (pos + 1 >= len) return BCE_WRONG_CHARACTER;  // a backslash as the last character
    const int c = elems[pos + 1];
    // Past the end this is -1, which equals no letter, so the cases can compare it without a
    // bounds check.
    const int next = pos + 2 < len ? elems[pos + 2] : -1;
    switch (c) {
    // Octal, with up to three digits after the 0: "\0101" gives 65 with length 5.
    case '0': {
        int n = 0;
        int value = 0;
        while (n < 3 && pos + 2 + n < len && IsOctal(elems[pos + 2 + n])) value = value * 8 + (elems[pos + 2 + n++] - '0');
        if (n == 0) return BCE_WRONG_CHARACTER;
        esc->nValue = value;
        esc->nLength = 2 + n;
        return BCE_OK;
    }
    // Decimal, up to three digits counting this one: "\65" gives 65 with length 3. Values above
    // 255 are not refused here.
    case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9': {
        int n = 0;
        int value = c - '0';
        while (n < 2 && pos + 2 + n < len && IsDecimal(elems[pos + 2 + n])) value = value * 10 + (elems[pos + 2 + n++] - '0');
        esc->nValue = value;
        esc->nLength = 2 + n;
        return BCE_OK;
    }
    case 'x': {
        int n = 0;
        int value = 0;
        while (n < 2 && pos + 2 + n < len && HexValue(elems[pos + 2 + n]) >= 0) value = value * 16 + HexValue(elems[pos + 2 + n++]);
        if (n == 0) return BCE_WRONG_CHARACTER;
        esc->nValue = value;
        esc->nLength = 2 + n;
        return BCE_OK;
    }
    case 'a': esc->nValue = 7; return BCE_OK;
    case 'b': esc->nValue = 8; return BCE_OK;
    case 'f': esc->nValue = 12; return BCE_OK;
    case 'n': esc->nValue = 10; return BCE_OK;
    case 'r': esc->nValue = 13; return BCE_OK;
    case 't': esc->nValue = 9; return BCE_OK;
    case 'v': esc->nValue = 11; return BCE_OK;
    case 'F':
        esc->nValue = FNC1Code(bc);
        // Only FC_FNC1 has to wait for the int data; the other results are written as a byte by
        // the first pass.
        esc->bSecondPass = esc->nValue == FC_FNC1;
        return BCE_OK;
    case 'C': {
        esc->bSecondPass = 1;
        // Escape colour 0 is always the bar colour.
        if (SaveColor(bc, TGetColorDword(&bc->clrBarcode)) < 0) return BCE_WRONG_CHARACTER;
        // Tested before the hex digits, so a lower-case e right after \C ends the colour and
        // cannot start a colour value; an upper-case E can.
        if (next == 'e') {
            esc->nValue = FC_COLOR_END;
            esc->nLength = 3;
            return BCE_OK;
        }
        int n = 0;
        uint32_t value = 0;
        // Takes as many hex digits as follow, up to six, so a shorter colour also swallows data
        // characters that happen to be hex digits.
        while (n < 6 && pos + 2 + n < len && HexValue(elems[pos + 2 + n]) >= 0)
            value = value * 16 + static_cast<uint32_t>(HexValue(elems[pos + 2 + n++]));
        if (n == 0) return BCE_WRONG_CHARACTER;
        // An eleventh distinct colour has no place in the table.
        const int code = SaveColor(bc, value);
        if (code < 0) return BCE_WRONG_CHARACTER;
        esc->nValue = code;
        esc->nLength = 2 + n;
        return BCE_OK;
    }
    case 'E':
        esc->bSecondPass = 1;
        esc->nValue = FC_ECI;
        // Only \EB and \EE on types with the QR flag take a third element. Otherwise the length
        // stays 2 and whatever follows remains in the data.
        if (BCTypeHas(bc->eBCType, BCF_ESC_MAXI_ECI)) {
            esc->nValue = FC_MAXI_ECI;
        } else if (BCTypeHas(bc->eBCType, BCF_ESC_QR_MODES) && (next == 'B' || next == 'E')) {
            esc->nValue = next == 'B' ? static_cast<int>(FC_QR_MODE14) : static_cast<int>(FC_QR_MODE15);
            esc->nLength = 3;
        }
        return BCE_OK;
    case 'G':
        esc->bSecondPass = 1;
        esc->nValue = FC_GLI;
        return BCE_OK;
    case 'S':
        esc->bSecondPass = 1;
        esc->nValue = (BCTypeHas(bc->eBCType, BCF_ESC_SEPARATOR) && InMicroPDFCodeMode(bc)) ? static_cast<int>(FC_SYMBOL_SEPARATOR) : 'S';
        return BCE_OK;
    default:
        esc->nValue = c;  // the backslash is dropped; "\\" gives one backslash
        return BCE_OK;
    }
}

BCRESULT TranslateEscapeSequences(tag_BarCode* bc, const char* src, int len, char** out, int* outLen)
{
    if (!bc || !out || !outLen || len < 0 || (!src && len > 0)) return BCE_INVALID_PARAMETER;
    *out = nullptr;
    *outLen = 0;
    // Cleared before anything can fail, so that a flag from earlier data cannot trigger the second
    // pass.
    bc->bEscPending = 0;
    // Each step of the loop below consumes at least one input byte and writes exactly one, so the
    // result never outgrows len bytes plus the terminator.
    char* buf = static_cast<char*>(malloc(static_cast<size_t>(len) + 1));
    if (!buf) return BCE_OUT_OF_MEMORY;
    if (!bc->bTranslateEsc) {
        if (len > 0) memcpy(buf, src, static_cast<size_t>(len));
        buf[len] = 0;
        *out = buf;
        *outLen = len;
        return BCE_OK;
    }
    std::vector<int> elems(static_cast<size_t>(len));
    // Going through unsigned char keeps bytes above 127 positive.
    for (int i = 0; i < len; ++i) elems[static_cast<size_t>(i)] = static_cast<unsigned char>(src[i]);
    int n = 0;
    for (int i = 0; i < len;) {
        if (src[i] != '\\') {
            buf[n++] = src[i++];
            continue;
        }
        tagEscape esc;
        const BCRESULT hr = ScanEscapeSeq(bc, elems.data(), len, i, &esc);
        if (hr != BCE_OK) {
            // The offset of the backslash in src, not in the shortened output.
            bc->nInvalidDataPos = i;
            free(buf);
            return hr;
        }
        // The scan has already checked the escape and stored its colour, so a malformed one is
        // reported in this pass, with its position.
        if (esc.bSecondPass) {
            // Only the backslash is kept here; the rest of the escape follows
            // as ordinary bytes, so the second pass finds it whole.
            buf[n++] = '\\';
            bc->bEscPending = 1;
            ++i;
        } else {
            // Only the low byte is kept: "\300" becomes 300 - 256 = 44, a comma.
            buf[n++] = static_cast<char>(esc.nValue & 0xFF);
            i += esc.nLength;
        }
    }
    buf[n] = 0;
    *out = buf;
    *outLen = n;
    return BCE_OK;
}

BCRESULT _TranslateEscapeSequences(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (!bc->bTranslateEsc || !bc->bEscPending || bc->eCompression != COMPRESS_NONE) return BCE_OK;
    const int len = bc->nIntDataLen;
    if (len <= 0 || !bc->pIntData) return BCE_OK;
    std::vector<int> elems(static_cast<size_t>(len));
    for (int i = 0; i < len; ++i) elems[static_cast<size_t>(i)] = _GetIntData(bc, bc->pIntData, i);
    // Built aside, so that a failing escape leaves the internal data whole.
    std::vector<int> result;
    result.reserve(static_cast<size_t>(len));
    for (int i = 0; i < len;) {
        const int c = elems[static_cast<size_t>(i)];
        if (c != '\\') {
            result.push_back(c);
            ++i;
            continue;
        }
        tagEscape esc;
        const BCRESULT hr = ScanEscapeSeq(bc, elems.data(), len, i, &esc);
        if (hr != BCE_OK) return hr;
        // One element per escape, however long it was; as an int it can hold codes that a byte
        // could not.
        result.push_back(esc.nValue);
        i += esc.nLength;
    }
    const int n = static_cast<int>(result.size());
    // The result is no longer than the data it replaces, so these writes stay within the old
    // length; the new count is passed on only afterwards.
    for (int i = 0; i < n; ++i) _CopyToInt(bc, i, result[static_cast<size_t>(i)]);
    return _AllocIntData(bc, n);
}
