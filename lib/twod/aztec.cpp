// Aztec Code encoder (ISO/IEC 24778): the bit stream of mode-encoded
// characters, the size choice, codewords with bit stuffing, Reed-Solomon
// check words, the mode message, runes and the module matrix.
#include "twod/aztec.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/bitstream.h"
#include "rslib/RSLib.h"

namespace {

bool IsCompact(int size) { return Aztec_IsSymbolCompact(size) != 0; }

// ---- Bit buffer -------------------------------------------------------------

int WidthOf(int mode) { return mode == AZMODE_DIGIT ? 4 : mode == AZMODE_BINARY ? 8 : 5; }

// Appends value, most significant bit first, in `width` bits; the whole
// field or, past the end of the buffer, nothing and BCE_INPUT_TOO_LONG. The
// buffer is kept from one create to the next and not cleared: a write keeps
// the bits before the write position and sets every bit after it, up to the
// bytes it takes.
BCRESULT AddFirstBits(tag_BarCode* bc, AztecState* st, int value, int width);

inline BCRESULT AddBits(tag_BarCode* bc, AztecState* st, int value, int width)
{
    tagBCAztec& a = bc->aztec;
    if (!a.pBitBuffer) return AddFirstBits(bc, st, value, width);
    BitStream bits(a.pBitBuffer, 8 * static_cast<size_t>(AZTEC_BITBUFFER_BYTES), 8 * static_cast<size_t>(st->nByte) + static_cast<size_t>(st->nBit));
    if (!bits.Append(static_cast<uint32_t>(value), width)) return BCE_INPUT_TOO_LONG;
    st->nByte = static_cast<int32_t>(bits.Length() >> 3);
    st->nBit = static_cast<int32_t>(bits.Length() & 7);
    return BCE_OK;
}

// The record's first write: its buffer is made first.
[[gnu::noinline]] BCRESULT AddFirstBits(tag_BarCode* bc, AztecState* st, int value, int width)
{
    bc->aztec.pBitBuffer = static_cast<uint8_t*>(calloc(AZTEC_BITBUFFER_BYTES, 1));
    return bc->aztec.pBitBuffer ? AddBits(bc, st, value, width) : BCE_OUT_OF_MEMORY;
}

BCRESULT _AddCodeWord(tag_BarCode* bc, AztecState* st, int mode, int value, int width = 0)
{
    return AddBits(bc, st, value, mode == AZMODE_RAW ? width : WidthOf(mode));
}

// A switch code written from `mode`.
BCRESULT AddControl(tag_BarCode* bc, AztecState* st, int mode, int code)
{
    const uint8_t v = pcTC_Aztec[code][mode];
    if (v == AZTEC_NONE) return BCE_INVALID_PARAMETER;
    return _AddCodeWord(bc, st, mode, v);
}

int BitCount(const AztecState* st) { return st->nByte * 8 + st->nBit; }

// ---- Characters and switches ------------------------------------------------

bool IsFunction(int c) { return c >= 256; }
bool IsDigitChar(int c) { return c >= '0' && c <= '9'; }

// The value of one of the pairs CR LF, ". ", ", ", ": " in Punctuation, or 0.
int PairValue(int c, int d)
{
    if (c == 13 && d == 10) return 2;
    if (d != ' ') return 0;
    return c == '.' ? 3 : c == ',' ? 4 : c == ':' ? 5 : 0;
}

// Elements a function code takes: FNC1 alone, ECI with up to 6 digits.
int FunctionLength(const uint16_t* data, int pos, int len)
{
    if (data[pos] != FC_ECI) return 1;
    int n = 1;
    while (n <= 6 && pos + n < len && IsDigitChar(data[pos + n])) ++n;
    return n;
}

// FLG(n) in Punctuation: FNC1 as FLG(0), an ECI as FLG(digits) and its
// digits without leading zeros. An ECI of zeros only is written as FLG(1)
// and the digit 0, since FLG(0) would read as FNC1.
BCRESULT EncodeFunction(tag_BarCode* bc, AztecState* st, const uint16_t* data, int pos, int len, int* used)
{
    const int code = data[pos];
    if (code != FC_ECI && code != FC_FNC1) return BCE_INVALID_PARAMETER;
    *used = FunctionLength(data, pos, len);
    BCRESULT status = AddControl(bc, st, AZMODE_PUNCT, AZCTRL_FLG);
    if (status != BCE_OK) return status;
    if (code == FC_FNC1) return _AddCodeWord(bc, st, AZMODE_RAW, 0, 3);
    int first = pos + 1;
    const int end = pos + *used;
    while (first < end && data[first] == '0') ++first;
    if (first == end) {
        status = _AddCodeWord(bc, st, AZMODE_RAW, 1, 3);
        return status == BCE_OK ? _AddCodeWord(bc, st, AZMODE_DIGIT, pcTC_Aztec[static_cast<unsigned char>('0')][AZMODE_DIGIT]) : status;
    }
    status = _AddCodeWord(bc, st, AZMODE_RAW, end - first, 3);
    for (int i = first; i < end && status == BCE_OK; ++i)
        status = _AddCodeWord(bc, st, AZMODE_DIGIT, pcTC_Aztec[data[i]][AZMODE_DIGIT]);
    return status;
}

// One character (or Punctuation pair) of a run of `left` elements in `mode`;
// *used receives the elements taken.
BCRESULT _AddCharacter(tag_BarCode* bc, AztecState* st, int mode, const uint16_t* data, int pos, int left, int* used)
{
    const int c = data[pos];
    *used = 1;
    if (mode == AZMODE_BINARY) {
        if (IsFunction(c)) return BCE_WRONG_CHARACTER;
        return _AddCodeWord(bc, st, mode, c);
    }
    if (IsFunction(c)) {
        if (mode != AZMODE_PUNCT) return BCE_WRONG_CHARACTER;
        return EncodeFunction(bc, st, data, pos, pos + left, used);
    }
    if (mode == AZMODE_PUNCT && left >= 2) {
        if (const int pair = PairValue(c, data[pos + 1])) {
            *used = 2;
            return _AddCodeWord(bc, st, mode, pair);
        }
    }
    // Bytes above 127 are binary only: the table's rows there are the switches.
    const uint8_t v = c < 128 ? pcTC_Aztec[c][mode] : AZTEC_NONE;
    if (v == AZTEC_NONE) return BCE_UNEXPECTED;
    return _AddCodeWord(bc, st, mode, v);
}

BCRESULT _EncodeDataInMode(tag_BarCode* bc, AztecState* st, int mode, const uint16_t* data, int pos, int count)
{
    BCRESULT status = BCE_OK;
    if (mode != AZMODE_PUNCT && mode != AZMODE_BINARY) {
        // Upper, Lower, Mixed and Digit hold single characters only.
        const int width = WidthOf(mode);
        for (int i = 0; i < count && status == BCE_OK; ++i) {
            const int c = data[pos + i];
            const uint8_t v = c < 128 ? pcTC_Aztec[c][mode] : AZTEC_NONE;
            status = v == AZTEC_NONE ? (IsFunction(c) ? BCE_WRONG_CHARACTER : BCE_UNEXPECTED)
                                     : AddBits(bc, st, v, width);
        }
        return status;
    }
    for (int i = 0; i < count && status == BCE_OK;) {
        int used = 1;
        status = _AddCharacter(bc, st, mode, data, pos + i, count - i, &used);
        i += used;
    }
    return status;
}

// The length field after B/S: 5 bits below 32, else 5 zero bits and 11 bits
// of length - 31.
BCRESULT AddBinaryLength(tag_BarCode* bc, AztecState* st, int run)
{
    if (run < 32) return _AddCodeWord(bc, st, AZMODE_RAW, run, 5);
    const BCRESULT status = _AddCodeWord(bc, st, AZMODE_RAW, 0, 5);
    return status == BCE_OK ? _AddCodeWord(bc, st, AZMODE_RAW, run - 31, 11) : status;
}

// Switch from mode `from` to `to`, as a latch or a shift; a binary shift is
// followed by the run length.
BCRESULT _AddSwitch(tag_BarCode* bc, AztecState* st, int from, int to, bool shift, int run)
{
    if (from == AZMODE_BINARY) from = st->ePrevMode;
    if (to == from) return BCE_OK;
    struct Step {
        int mode;
        int code;
    };
    Step steps[3];
    int n = 0;
    auto add = [&](int mode, int code) { steps[n++] = {mode, code}; };
    const int U = AZMODE_UPPER, L = AZMODE_LOWER, M = AZMODE_MIXED, P = AZMODE_PUNCT, D = AZMODE_DIGIT;
    switch (to) {
    case AZMODE_UPPER:
        if (from == M || from == P) add(from, AZCTRL_UL);
        else if (from == L && shift) add(L, AZCTRL_US);
        else if (from == L) { add(L, AZCTRL_ML); add(M, AZCTRL_UL); }
        else if (from == D) add(D, shift ? AZCTRL_US : AZCTRL_UL);
        break;
    case AZMODE_LOWER:
        if (from == U || from == M) add(from, AZCTRL_LL);
        else if (from == P || from == D) { add(from, AZCTRL_UL); add(U, AZCTRL_LL); }
        break;
    case AZMODE_MIXED:
        if (from == U || from == L) add(from, AZCTRL_ML);
        else if (from == P || from == D) { add(from, AZCTRL_UL); add(U, AZCTRL_ML); }
        break;
    case AZMODE_PUNCT:
        if (shift && from != P) add(from, AZCTRL_PS);
        else if (from == U || from == L) { add(from, AZCTRL_ML); add(M, AZCTRL_PL); }
        else if (from == M) add(M, AZCTRL_PL);
        else if (from == D) { add(D, AZCTRL_UL); add(U, AZCTRL_ML); add(M, AZCTRL_PL); }
        break;
    case AZMODE_DIGIT:
        if (from == U || from == L) add(from, AZCTRL_DL);
        else if (from == M || from == P) { add(from, AZCTRL_UL); add(U, AZCTRL_DL); }
        break;
    case AZMODE_BINARY:
        if (from == P || from == D) { add(from, AZCTRL_UL); add(U, AZCTRL_BS); st->ePrevMode = U; }
        else if (from == U || from == L || from == M) { add(from, AZCTRL_BS); st->ePrevMode = from; }
        break;
    default: break;
    }
    if (n == 0) return BCE_INVALID_PARAMETER;
    BCRESULT status = BCE_OK;
    for (int i = 0; i < n && status == BCE_OK; ++i) status = AddControl(bc, st, steps[i].mode, steps[i].code);
    if (status == BCE_OK && to == AZMODE_BINARY) status = AddBinaryLength(bc, st, run);
    return status;
}

// One binary shift covers at most this many bytes.
constexpr int kMaxBinaryRun = 2078;

// Writes a pending run: the switch into its mode, then its elements. A
// binary run longer than one shift can carry is written as several shifts.
BCRESULT WriteRun(tag_BarCode* bc, AztecState* st, int from, int mode, bool shift, const uint16_t* data)
{
    BCRESULT status = BCE_OK;
    if (mode != AZMODE_BINARY) {
        status = _AddSwitch(bc, st, from, mode, shift, st->nRun);
        if (status == BCE_OK) status = _EncodeDataInMode(bc, st, mode, data, st->nPos, st->nRun);
        return status;
    }
    for (int done = 0; done < st->nRun && status == BCE_OK;) {
        const int part = st->nRun - done < kMaxBinaryRun ? st->nRun - done : kMaxBinaryRun;
        status = _AddSwitch(bc, st, done == 0 ? from : st->ePrevMode, AZMODE_BINARY, false, part);
        if (status == BCE_OK) status = _EncodeDataInMode(bc, st, mode, data, st->nPos + done, part);
        done += part;
    }
    return status;
}

// ---- Mode selection -----------------------------------------------------------

// Latch costs in bits (rows from U, L, M, P, D; columns to U, L, M, P, D, B,
// the binary column with its 5-bit length).
const int pnSwitchLen[5][6] = {
    {0, 5, 5, 10, 5, 10}, {9, 0, 5, 10, 5, 10}, {5, 5, 0, 5, 10, 10}, {5, 10, 10, 0, 10, 15}, {4, 9, 9, 14, 0, 14}};
// Shift costs in bits; -1: no such shift.
const int pnShiftLen[5][5] = {
    {0, -1, -1, 5, -1}, {5, 0, -1, 5, -1}, {-1, -1, 0, 5, -1}, {-1, -1, -1, 0, -1}, {4, -1, -1, 4, 0}};
// A run of r Punctuation entries is shifted one by one when the entry for
// the current mode and the mode after the run is greater than r.
const int pnPunctLatchDecider[5][5] = {
    {3, 3, 3, -1, 3}, {2, 4, 3, -1, 3}, {1, 2, 3, -1, 1}, {-1, -1, -1, -1, -1}, {8, 8, 8, 8, 8}};

int _GetLatchCost(int from, int to, int effective, bool shift)
{
    if (from == to) return 0;
    if (from == AZMODE_BINARY) from = effective;
    if (from == to) return 0;
    if (shift) return to < AZMODE_BINARY ? pnShiftLen[from][to] : -1;
    return pnSwitchLen[from][to];
}

enum CharClass { CL_PAIR_CRLF = 6, CL_PAIR_DOT, CL_PAIR_COLON, CL_SPACE, CL_CR, CL_DOT, CL_FUNCTION };

struct ClassUnit {
    int cls;
    int length;
};

// Marks the characters that may begin a Punctuation pair in the class table.
constexpr uint8_t kPairStart = 0x80;

ClassUnit _GetCharSet(const uint16_t* data, int pos, int len, const uint8_t* classes)
{
    const int c = data[pos];
    if (c >= 128) {
        if (IsFunction(c)) return {CL_FUNCTION, FunctionLength(data, pos, len)};
        return {AZMODE_BINARY, 1};
    }
    const int cls = classes[c];
    if ((cls & kPairStart) != 0 && pos + 1 < len) {
        const int d = data[pos + 1];
        if (c == 13 && d == 10) return {CL_PAIR_CRLF, 2};
        if ((c == '.' || c == ',') && d == ' ') return {CL_PAIR_DOT, 2};
        if (c == ':' && d == ' ') return {CL_PAIR_COLON, 2};
    }
    return {cls & ~kPairStart, 1};
}

// The class of each character 0..127 standing alone: space, CR, full stop
// and comma their own, the others the first of Upper, Lower, Mixed,
// Punctuation, Digit that holds them, else Binary; kPairStart on those
// that may begin a pair.
const uint8_t* _CharClasses()
{
    static const struct Classes {
        uint8_t cls[128];
        Classes()
        {
            for (int ch = 0; ch < 128; ++ch) {
                int c = AZMODE_BINARY;
                for (int m = AZMODE_DIGIT; m >= AZMODE_UPPER; --m)
                    if (pcTC_Aztec[ch][m] != AZTEC_NONE) c = m;
                if (ch == ' ') c = CL_SPACE;
                if (ch == 13) c = CL_CR;
                if (ch == '.' || ch == ',') c = CL_DOT;
                if (ch == 13 || ch == '.' || ch == ',' || ch == ':') c |= kPairStart;
                cls[ch] = static_cast<uint8_t>(c);
            }
        }
    } s_classes;
    return s_classes.cls;
}

// Flags of the look-ahead test: a later class unit, walking from a
// position by units, has the class Digit or Mixed.
constexpr uint8_t kLaterDigit = 1, kLaterMixed = 2;

// What the mode selection asks of each position of the data: the class unit
// that starts there and the answers of the look-ahead test after it.
struct Unit {
    uint8_t cls;
    uint8_t length;
    uint8_t later;  // kLaterDigit, kLaterMixed: of the walk from this position
};

// The units of every position and the look-ahead test answered for all of
// them at once, walking back from the end: the walk from p takes the unit at
// p, then goes on as the walk from the end of that unit, whose answer is
// already known. Entry len (past the end) has no unit. A pair hides its
// second character (the LF of CR LF) and an ECI its digits, as a walk from
// before them does.
// Returns whether every function code is one the encoder knows (ECI, FNC1).
bool _ScanUnits(const uint16_t* data, int len, Unit* units)
{
    units[len] = Unit{};
    bool known = true;
    const uint8_t* classes = _CharClasses();
    for (int p = len - 1; p >= 0; --p) {
        if (IsFunction(data[p]) && data[p] != FC_ECI && data[p] != FC_FNC1) known = false;
        const ClassUnit u = _GetCharSet(data, p, len, classes);
        const uint8_t own = u.cls == AZMODE_DIGIT ? kLaterDigit : u.cls == AZMODE_MIXED ? kLaterMixed : 0;
        units[p] = {static_cast<uint8_t>(u.cls), static_cast<uint8_t>(u.length),
                    static_cast<uint8_t>(own | units[p + u.length].later)};
    }
    return known;
}

// Whether a later class unit from pos on has class `target` (Digit or Mixed).
bool _IsSuccessor(int target, const Unit* units, int pos)
{
    return (units[pos].later & (target == AZMODE_DIGIT ? kLaterDigit : kLaterMixed)) != 0;
}

struct Entry {
    int mode;
    int length;
    bool function;
};

BCRESULT _DetermineMode(int prev, const uint16_t* data, int pos, const Unit* units, Entry* out)
{
    const Unit u = units[pos];
    const int after = pos + u.length;
    out->function = false;
    out->length = 1;
    switch (u.cls) {
    case CL_PAIR_COLON:
        out->mode = AZMODE_PUNCT;
        out->length = 2;
        break;
    case CL_PAIR_DOT:
    case CL_DOT:
        if (prev == AZMODE_PUNCT || prev == AZMODE_DIGIT) out->mode = prev;
        else out->mode = _IsSuccessor(AZMODE_DIGIT, units, after) ? AZMODE_DIGIT : AZMODE_PUNCT;
        if (u.cls == CL_PAIR_DOT && out->mode == AZMODE_PUNCT) out->length = 2;
        break;
    case CL_PAIR_CRLF:
    case CL_CR:
        if (prev == AZMODE_MIXED || prev == AZMODE_PUNCT) out->mode = prev;
        else if (u.cls == CL_PAIR_CRLF) out->mode = AZMODE_PUNCT;
        else out->mode = _IsSuccessor(AZMODE_MIXED, units, after) ? AZMODE_MIXED : AZMODE_PUNCT;
        if (u.cls == CL_PAIR_CRLF && out->mode == AZMODE_PUNCT) out->length = 2;
        break;
    case CL_SPACE:
        if (prev == AZMODE_PUNCT) out->mode = AZMODE_UPPER;
        else out->mode = _IsSuccessor(AZMODE_DIGIT, units, after) ? AZMODE_DIGIT : prev;
        break;
    case CL_FUNCTION:
        if (data[pos] != FC_ECI && data[pos] != FC_FNC1) return BCE_INVALID_PARAMETER;
        out->mode = AZMODE_PUNCT;
        out->function = true;
        out->length = u.length;
        break;
    default: out->mode = u.cls; break;
    }
    return BCE_OK;
}

constexpr int kWindow = 8;

struct Latch {
    int mode;
    bool shift;
    int run;
    int cost;
};

bool _IsBinaryShorter(const Entry* w, int k, int C, int E, int m, int limit, int c, int r);

Latch _CalculateLatch(const Entry* w, int k, int C, int E, int limit, bool binaryTest)
{
    const int m = w[0].mode;
    if (m == C || m == E) return {m, false, 1, 0};
    int r = 1;
    bool shift = false;
    if (m == AZMODE_UPPER) {
        if (E != AZMODE_MIXED && E != AZMODE_PUNCT) {
            while (r < k && w[r].mode == AZMODE_UPPER) ++r;
            shift = r <= 2 && (r == k || (E == AZMODE_LOWER && w[r].mode == AZMODE_LOWER) ||
                               (E == AZMODE_DIGIT && (w[r].mode == AZMODE_PUNCT || w[r].mode == AZMODE_DIGIT)));
        }
    } else if (m == AZMODE_PUNCT) {
        r = 0;
        while (r < k && w[r].mode == AZMODE_PUNCT) ++r;
        // Before a binary entry a shift keeps the way to B/S short: no U/L back first.
        shift = (r <= 4 || E == AZMODE_DIGIT) &&
                (r == k || w[r].mode == AZMODE_BINARY || pnPunctLatchDecider[E][w[r].mode] > r);
    }
    const int cost = _GetLatchCost(C, m, E, shift);
    if (binaryTest && m != AZMODE_BINARY && r < k && _IsBinaryShorter(w + r, k - r, C, E, m, limit, cost, r))
        return {AZMODE_BINARY, false, r, cost};
    return {m, shift, r, cost};
}

bool _IsBinaryShorter(const Entry* w, int k, int C, int E, int m, int limit, int c, int r)
{
    int B = _GetLatchCost(C, AZMODE_BINARY, E, false);
    if (C == AZMODE_DIGIT) B += 4 * r;
    else if (C != AZMODE_BINARY) B += 3 * r;
    int N = c;
    int end = k;
    if (limit > 0 && limit - 1 < end) end = limit - 1;
    int s = m;
    for (int i = 0; i < end;) {
        if (s != AZMODE_BINARY) E = s;
        const Latch next = _CalculateLatch(w + i, k - i, s, E, -1, false);
        if (s == AZMODE_DIGIT) B += 4 * next.run;
        else if (C != AZMODE_BINARY) B += 3 * next.run;
        N += next.cost;
        i += next.run;
        s = next.mode;
        if (C != AZMODE_BINARY && N >= B) return true;
    }
    return C == AZMODE_BINARY && N >= B;
}

// The mode of the stretch that starts at pos, reached from C; *n receives
// the elements of its first entry.
// With `known` (no function code the encoder refuses in the data) the rest
// of the window is not collected when its first entry stays in the current
// mode, which then decides alone; a refused code is otherwise reported as
// soon as it enters the window.
BCRESULT _CalcDestinationMode(AztecState* st, int C, const uint16_t* data, int pos, int len, const Unit* units,
                              bool known, int* dest, int* n)
{
    // A character of a single mode (classes Upper .. Binary) that the
    // current mode holds stays in it, as _DetermineMode and the shortcut
    // below decide: most characters of a text take this way.
    const int own = units[pos].cls;
    if (known && own <= AZMODE_BINARY && (own == C || (C == AZMODE_BINARY && own == st->ePrevMode))) {
        *dest = own;
        st->bShift = 0;
        *n = 1;
        return BCE_OK;
    }
    if (IsFunction(data[pos])) {
        if (data[pos] != FC_ECI && data[pos] != FC_FNC1) return BCE_INVALID_PARAMETER;
        *dest = AZMODE_PUNCT;
        st->bShift = 1;
        *n = units[pos].length;
        return BCE_OK;
    }
    Entry w[kWindow];
    const int E = C == AZMODE_BINARY ? st->ePrevMode : C;
    BCRESULT status = _DetermineMode(C, data, pos, units, &w[0]);
    if (status != BCE_OK) return status;
    *n = w[0].length;
    if (known && (w[0].mode == C || w[0].mode == E)) {
        *dest = w[0].mode;
        st->bShift = 0;
        return BCE_OK;
    }
    int k = 1, limit = -1, prev = w[0].mode;
    for (int p = pos + w[0].length; k < kWindow && p < len; ++k) {
        status = _DetermineMode(prev, data, p, units, &w[k]);
        if (status != BCE_OK) return status;
        if (w[k].function && limit < 0) limit = k;
        prev = w[k].mode;
        p += w[k].length;
    }
    const Latch l = _CalculateLatch(w, k, C, E, limit, true);
    *dest = l.mode;
    st->bShift = l.shift;
    return BCE_OK;
}

}  // namespace

BCRESULT _AztecEncodeData(tag_BarCode* bc, AztecState* st, const uint16_t* data, int len)
{
    BCRESULT status = BCE_OK;
    int L = st->eMode;
    bool shiftRun = false, held = false;
    int dest = st->eMode;
    // The mode the writer is in after the last run written.
    int written = st->eMode;
    // Short data's units on the stack: the scan writes every entry.
    constexpr int kSmall = 512;
    Unit small[kSmall + 1];
    std::vector<Unit> big(len >= kSmall ? static_cast<size_t>(len) + 1 : 0);
    Unit* const units = len >= kSmall ? big.data() : small;
    const bool known = _ScanUnits(data, len > 0 ? len : 0, units);
    while (status == BCE_OK && st->nPos < len) {
        const int e = st->nPos + st->nRun;
        const bool atEnd = e >= len;
        int n = 0;
        if (!atEnd) {
            status = _CalcDestinationMode(st, shiftRun ? L : st->eMode, data, e, len, units, known, &dest, &n);
            if (status != BCE_OK) break;
        }
        if (st->eMode == dest && !held && !atEnd) {
            st->nRun += n;
            if (shiftRun) held = true;
        } else {
            if (st->nRun > 0) {
                status = WriteRun(bc, st, L, st->eMode, shiftRun, data);
                st->nPos += st->nRun;
                st->nRun = 0;
                if (shiftRun) st->eMode = L;
                written = st->eMode == AZMODE_BINARY ? st->ePrevMode : st->eMode;
            } else {
                // A run that took no element (its destination was decided again
                // from another mode) writes no switch: a shift or latch without
                // characters would change what the reader takes the next ones for.
                st->eMode = L;
            }
            if (!atEnd) {
                if (dest == AZMODE_BINARY) st->ePrevMode = st->eMode;
                if (st->eMode == AZMODE_BINARY) st->eMode = st->ePrevMode;
                shiftRun = st->bShift != 0;
                L = st->eMode;
                held = false;
            }
        }
        st->eMode = dest;
    }
    // What follows (the data after a header) goes on from the writer's mode.
    st->eMode = written;
    return status;
}

namespace {

void _InitState(AztecState* st, int pos, int byte, int bit, int mode)
{
    memset(st, 0, sizeof *st);
    st->nPos = pos;
    st->nByte = byte;
    st->nBit = bit;
    st->eMode = mode;
}

// ---- Headers -----------------------------------------------------------------

std::vector<uint16_t> Elements(const char* text)
{
    std::vector<uint16_t> v;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); p && *p; ++p) v.push_back(*p);
    return v;
}

// Structured append (ISO/IEC 24778): M/L U/L, then " ID " when an ID is
// set, the position and the count, encoded from Upper.
BCRESULT _AddStructuredAppend(tag_BarCode* bc, AztecState* st)
{
    tagBCAztec& a = bc->aztec;
    const char* id = a.pszMessageID;
    if (id && strchr(id, ' ')) return BCE_WRONG_CHARACTER;
    BCRESULT status = _AddSwitch(bc, st, st->eMode, AZMODE_MIXED, false, 0);
    if (status == BCE_OK) status = _AddSwitch(bc, st, AZMODE_MIXED, AZMODE_UPPER, false, 0);
    if (status != BCE_OK) return status;
    std::vector<uint16_t> text;
    if (id && *id) {
        text.push_back(' ');
        const std::vector<uint16_t> idElems = Elements(id);
        text.insert(text.end(), idElems.begin(), idElems.end());
        text.push_back(' ');
    }
    text.push_back(a.cAppendIndex);
    text.push_back(a.cAppendTotal);
    AztecState head;
    _InitState(&head, 0, st->nByte, st->nBit, AZMODE_UPPER);
    status = _AztecEncodeData(bc, &head, text.data(), static_cast<int>(text.size()));
    st->nByte = head.nByte;
    st->nBit = head.nBit;
    st->eMode = head.eMode;
    st->ePrevMode = head.ePrevMode;
    return status;
}

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLowerLetter(char c) { return c >= 'a' && c <= 'z'; }

// FNC1 in first or second position (ISO/IEC 24778); the second carries
// its application indicator before the FLG(0).
BCRESULT _AddFormatHeader(tag_BarCode* bc, AztecState* st)
{
    tagBCAztec& a = bc->aztec;
    if (a.eFormat == 0) return BCE_OK;
    BCRESULT status = BCE_OK;
    if (a.eFormat == 2) {
        const char* s = a.szFormatSpecifier;
        const size_t n = strnlen(s, sizeof a.szFormatSpecifier);
        if (n == 2 && IsDigitChar(s[0]) && IsDigitChar(s[1])) {
            status = _AddSwitch(bc, st, st->eMode, AZMODE_DIGIT, false, 0);
            for (int i = 0; i < 2 && status == BCE_OK; ++i)
                status = _AddCodeWord(bc, st, AZMODE_DIGIT, pcTC_Aztec[static_cast<int>(s[i])][AZMODE_DIGIT]);
            st->eMode = AZMODE_DIGIT;
        } else if (n == 1 && IsUpperLetter(s[0])) {
            // A letter is written in Upper; the mode is Upper at this point
            // unless a header before left another.
            status = _AddSwitch(bc, st, st->eMode, AZMODE_UPPER, false, 0);
            if (status == BCE_OK) status = _AddCodeWord(bc, st, AZMODE_UPPER, pcTC_Aztec[static_cast<int>(s[0])][0]);
            st->eMode = AZMODE_UPPER;
        } else if (n == 1 && IsLowerLetter(s[0])) {
            status = _AddSwitch(bc, st, st->eMode, AZMODE_LOWER, false, 0);
            if (status == BCE_OK)
                status = _AddCodeWord(bc, st, AZMODE_LOWER, pcTC_Aztec[static_cast<int>(s[0])][AZMODE_LOWER]);
            st->eMode = AZMODE_LOWER;
        } else {
            return BCE_INVALID_PARAMETER;
        }
    } else if (a.eFormat != 1) {
        return BCE_INVALID_PARAMETER;
    }
    if (status == BCE_OK) status = _AddSwitch(bc, st, st->eMode, AZMODE_PUNCT, true, 0);
    if (status == BCE_OK) status = AddControl(bc, st, AZMODE_PUNCT, AZCTRL_FLG);
    if (status == BCE_OK) status = _AddCodeWord(bc, st, AZMODE_RAW, 0, 3);
    return status;
}

// ---- Size, codewords, error correction ----------------------------------------

int CeilDiv(long long a, long long b) { return static_cast<int>((a + b - 1) / b); }

// Data bits plus the error correction they ask for: 23 % of the symbol and 3
// codewords by default, else the given percentage.
BCRESULT _CalculateTotalBitCount(const tag_BarCode* bc, int dataBits, int wordBits, int* total)
{
    const int p = bc->aztec.nECPercent;
    const long long need = 3LL * wordBits + dataBits;
    if (p >= 100) return BCE_INVALID_PARAMETER;
    if (p < 0) *total = CeilDiv(need * 100, 77);
    else *total = CeilDiv(need * 100, 100 - p);
    return BCE_OK;
}

int Bits(int size) { return GetAztecSize(size).nCodeWords * GetAztecSize(size).nBits; }

bool Holds(int size, int total, int dataWords)
{
    return total <= Bits(size) && (size > 4 || dataWords <= 64);
}

// The size for `total` bits and `dataWords` codewords, never below `from`.
BCRESULT _SetSymbolSize(const tag_BarCode* bc, int total, int dataWords, int from, int* size)
{
    const int requested = bc->aztec.eSize;
    if (requested != 0) {
        if (requested < 1 || requested > 36 || !Holds(requested, total, dataWords)) return BCE_INPUT_TOO_LONG;
        *size = requested;
        return BCE_OK;
    }
    int s = dataWords > 64 ? 5 : 1;
    if (s < from) s = from;
    for (; s <= 33; ++s)
        if (total < Bits(s)) {
            *size = s;
            return BCE_OK;
        }
    return BCE_INPUT_TOO_LONG;
}

// Cuts the bit stream into codewords of b bits; a codeword whose first b - 1
// bits are all equal gets the complement as its last bit and takes one
// stream bit fewer (ISO/IEC 24778).
BCRESULT _SplitIntoCodeWords(tag_BarCode* bc, int size, int streamBits)
{
    tagBCAztec& a = bc->aztec;
    const int b = GetAztecSize(size).nBits;
    // Stuffing may need more codewords than the size has: the array takes
    // them all, and the size loop then moves on to a larger size.
    int need = GetAztecSize(size).nCodeWords;
    const int most = streamBits / (b - 1) + 1;
    if (most > need) need = most;
    if (a.nCapacityCodeWords < need) {
        void* grown = realloc(a.pwCodeWords, static_cast<size_t>(need) * sizeof(uint16_t));
        if (!grown) return BCE_OUT_OF_MEMORY;
        a.pwCodeWords = static_cast<uint16_t*>(grown);
        a.nCapacityCodeWords = need;
    }
    // `count` (at most 16) stream bits from pos, 1 bits past the end (the
    // buffer's bytes there are read and then replaced).
    const uint8_t* buf = a.pBitBuffer;
    auto bits = [buf, streamBits](int pos, int count) {
        int v = static_cast<int>(BitStream::ReadBits(buf, 8 * static_cast<size_t>(AZTEC_BITBUFFER_BYTES), static_cast<size_t>(pos), count));
        const int over = pos + count - streamBits;
        if (over > 0) v |= (1 << (over < count ? over : count)) - 1;
        return v;
    };
    const int top = (1 << (b - 1)) - 1;
    int count = 0;
    for (int pos = 0; pos < streamBits;) {
        // All b bits (at most 12) at once; the first b - 1 decide the
        // stuffing.
        int word = bits(pos, b);
        const int head = word >> 1;
        if (head == 0 || head == top) {
            word = (head << 1) | (head == 0 ? 1 : 0);
            pos += b - 1;
        } else {
            pos += b;
        }
        a.pwCodeWords[count++] = static_cast<uint16_t>(word);
    }
    a.nLenCodeWords = count;
    return BCE_OK;
}

BCRESULT _ConsiderSymbolSize(tag_BarCode* bc, AztecState* st)
{
    tagBCAztec& a = bc->aztec;
    const int streamBits = BitCount(st);
    int total = 0;
    BCRESULT status = _CalculateTotalBitCount(bc, streamBits, 6, &total);
    int size = 0;
    if (status == BCE_OK) status = _SetSymbolSize(bc, total, 0, 1, &size);
    int dataBits = streamBits;
    while (status == BCE_OK) {
        status = _SplitIntoCodeWords(bc, size, streamBits);
        const int b = GetAztecSize(size).nBits;
        dataBits = a.nLenCodeWords * b;
        if (status == BCE_OK) status = _CalculateTotalBitCount(bc, dataBits, b, &total);
        if (status != BCE_OK || Holds(size, total, a.nLenCodeWords)) break;
        status = _SetSymbolSize(bc, total, a.nLenCodeWords, size, &size);
        if (status == BCE_OK && bc->aztec.eSize != 0) status = BCE_INPUT_TOO_LONG;
    }
    if (status != BCE_OK) return status;
    const int b = GetAztecSize(size).nBits;
    a.nSizeUsed = size;
    st->nECWords = GetAztecSize(size).nCodeWords - CeilDiv(dataBits, b);
    if (st->nECWords < CeilDiv(total - dataBits, b)) return BCE_UNEXPECTED;
    return BCE_OK;
}

// Field polynomials, x^0 first.
const int kPoly4[] = {1, 1, 0, 0, 1};
const int kPoly6[] = {1, 1, 0, 0, 0, 0, 1};
const int kPoly8[] = {1, 0, 1, 1, 0, 1, 0, 0, 1};
const int kPoly10[] = {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
const int kPoly12[] = {1, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 1};

const int* FieldPoly(int m)
{
    return m == 4 ? kPoly4 : m == 6 ? kPoly6 : m == 8 ? kPoly8 : m == 10 ? kPoly10 : kPoly12;
}

// The power and log tables of the fields of the standard, built once each.
struct Field {
    std::vector<int> powers, logs;
    BCRESULT status = BCE_UNEXPECTED;
};

const Field& _AztecField(int m)
{
    static std::once_flag s_once[13];
    static Field s_fields[13];
    std::call_once(s_once[m], [m] {
        const int* poly = FieldPoly(m);
        Field& f = s_fields[m];
        f.powers.assign(1u << m, 0);
        f.logs.assign(1u << m, 0);
        f.status = _GenGalois(f.powers.data(), f.logs.data(), poly, m);
    });
    return s_fields[m];
}

// The fields of at most 8 bits through an encoder of products: a symbol
// then costs a few shifts and XORs, where building the multiples of the
// generator for each symbol would cost more than the division itself. The
// encoders of the check counts last used on this thread are kept, a few
// for each width, so that symbols of a few sizes made in turn reuse theirs.
BCRESULT AddCheckSymbolsByTable(uint16_t* words, int n, int k, int m)
{
    constexpr int kKept = 4;
    struct Kept {
        CRSTable tables[kKept];
        int next = 0;
    };
    thread_local Kept t_kept[9];
    Kept& kept = t_kept[m];
    const CRSTable* rs = nullptr;
    for (const CRSTable& t : kept.tables)
        if (t.Checks() == k) rs = &t;
    if (!rs) {
        CRSTable& t = kept.tables[kept.next];
        kept.next = (kept.next + 1) % kKept;
        const BCRESULT status = t.Init(FieldPoly(m), m, k, 0);
        if (status != BCE_OK) return status;
        rs = &t;
    }
    // A field of 2^m elements has codes of at most 2^m - 1 symbols.
    uint8_t data[256], checks[256];
    if (n + k >= (1 << m)) return BCE_UNEXPECTED;
    for (int i = 0; i < n; ++i) {
        if (words[i] >> m) return BCE_UNEXPECTED;
        data[i] = static_cast<uint8_t>(words[i]);
    }
    const BCRESULT status = rs->Encode(data, n, 1, checks);
    if (status != BCE_OK) return status;
    for (int i = 0; i < k; ++i) words[n + i] = checks[i];
    return BCE_OK;
}

// Appends k check symbols over GF(2^m) (roots alpha^1..alpha^k) to n symbols.
BCRESULT AddCheckSymbols(uint16_t* words, int n, int k, int m)
{
    if (m != 4 && m != 6 && m != 8 && m != 10 && m != 12) return BCE_UNEXPECTED;
    if (k <= 0) return BCE_OK;
    if (m <= 8) return AddCheckSymbolsByTable(words, n, k, m);
    const Field& f = _AztecField(m);
    if (f.status != BCE_OK) return f.status;
    // The generator of each word width last used on this thread: symbols
    // made one after another mostly share their size and check count.
    struct Generator {
        int k = 0;
        std::vector<int> gen;
    };
    thread_local Generator t_generators[13];
    Generator& g = t_generators[m];
    BCRESULT status = BCE_OK;
    if (g.k != k) {
        g.k = 0;
        g.gen.resize(static_cast<size_t>(k) + 1);
        status = _GenGenPolynom(g.gen.data(), f.powers.data(), f.logs.data(), m, k, 0);
        if (status != BCE_OK) return status;
        g.k = k;
    }
    return _ComputeRS_Word(words + n, k, words, n, f.powers.data(), f.logs.data(), g.gen.data(), m, 1, 1);
}

BCRESULT _AddErrorCorrectionWords(tag_BarCode* bc, const AztecState* st)
{
    tagBCAztec& a = bc->aztec;
    const tagAztecSize size = GetAztecSize(a.nSizeUsed);
    const int b = size.nBits;
    if (b != 6 && b != 8 && b != 10 && b != 12) return BCE_UNEXPECTED;
    const BCRESULT status = AddCheckSymbols(a.pwCodeWords, a.nLenCodeWords, st->nECWords, b);
    if (status == BCE_OK) a.nLenCodeWords = size.nCodeWords;
    return status;
}

// value as `nibbles` 4-bit values followed by `checks` GF(16) check values,
// packed two a byte, the first in the high half.
BCRESULT PackModeMessage(tag_BarCode* bc, int value, int nibbles, int checks)
{
    uint16_t v[10] = {};
    for (int i = 0; i < nibbles; ++i) v[i] = static_cast<uint16_t>((value >> (4 * (nibbles - 1 - i))) & 15);
    const BCRESULT status = AddCheckSymbols(v, nibbles, checks, 4);
    if (status != BCE_OK) return status;
    memset(bc->aztec.arrbModeMessage, 0, sizeof bc->aztec.arrbModeMessage);
    for (int i = 0; i < nibbles + checks; ++i)
        bc->aztec.arrbModeMessage[i / 2] |= static_cast<uint8_t>(i % 2 == 0 ? v[i] << 4 : v[i]);
    return BCE_OK;
}

BCRESULT _CalculateModeMessage(tag_BarCode* bc, const AztecState* st)
{
    const tagBCAztec& a = bc->aztec;
    const tagAztecSize size = GetAztecSize(a.nSizeUsed);
    const int layers = size.nLayers;
    const int data = size.nCodeWords - st->nECWords;
    if (IsCompact(a.nSizeUsed)) return PackModeMessage(bc, (layers - 1) * 64 + (data - 1), 2, 5);
    // The reader sizes are reader initialisation symbols: the top bit of the
    // data-codeword count is set (ISO/IEC 24778), which their few
    // codewords never reach.
    const int readerInit = a.nSizeUsed >= 34 ? 0x400 : 0;
    return PackModeMessage(bc, ((layers - 1) * 2048 + (data - 1)) | readerInit, 4, 6);
}

// A rune: a value 0..255 given in decimal digits, its mode message
// inverted in every other bit (ISO/IEC 24778).
BCRESULT _CalculateRune(tag_BarCode* bc)
{
    const uint16_t* data = static_cast<const uint16_t*>(bc->pIntData);
    int value = 0;
    for (int i = 0; i < bc->nIntDataLen; ++i) {
        if (!IsDigitChar(data[i])) {
            bc->nInvalidDataPos = i;
            return BCE_WRONG_CHARACTER;
        }
    }
    for (int i = 0; i < bc->nIntDataLen; ++i) {
        value = value * 10 + (data[i] - '0');
        if (value > 255) return BCE_INVALID_PARAMETER;
    }
    bc->aztec.nRuneValue = static_cast<uint8_t>(value);
    const BCRESULT status = PackModeMessage(bc, value, 2, 5);
    if (status != BCE_OK) return status;
    for (int i = 0; i < 4; ++i) bc->aztec.arrbModeMessage[i] ^= 0xAA;
    return BCE_OK;
}

// ---- Module matrix --------------------------------------------------------------

const char* const szFinder_Compact[11] = {
    "AA       aA", "AAAAAAAAAAA", " AaaaaaaaA ", " AaAAAAAaA ", " AaAaaaAaA ", " AaAaAaAaA ",
    " AaAaaaAaA ", " AaAAAAAaA ", " AaaaaaaaA ", "aAAAAAAAAAA", "aa       aa"};
const char* const szFinder_FullRange[15] = {
    "AA     a     aA", "AAAAAAAAAAAAAAA", " AaaaaaaaaaaaA ", " AaAAAAAAAAAaA ", " AaAaaaaaaaAaA ",
    " AaAaAAAAAaAaA ", " AaAaAaaaAaAaA ", "aAaAaAaAaAaAaAa", " AaAaAaaaAaAaA ", " AaAaAAAAAaAaA ",
    " AaAaaaaaaaAaA ", " AaAAAAAAAAAaA ", " AaaaaaaaaaaaA ", "aAAAAAAAAAAAAAA", "aa     a     aa"};

// Side position (along a, across b) of side 0 top, 1 right, 2 bottom, 3
// left, each walked clockwise, as an offset (x, y) from the centre.
void _TransformCoordinatesToSide(int side, int a, int b, int* x, int* y)
{
    switch (side) {
    case 0: *x = a, *y = -b; break;
    case 1: *x = b, *y = a; break;
    case 2: *x = -a, *y = b; break;
    default: *x = -b, *y = -a; break;
    }
}

class Matrix {
public:
    // x and y count from the centre module of the packed matrix `cells`.
    explicit Matrix(CPackedMatrix& cells) : m_cells(cells), m_c(cells.Cols() / 2) {}

    void Set(int x, int y, bool dark)
    {
        if (x < -m_c || x > m_c || y < -m_c || y > m_c) return;
        m_cells.Set(x + m_c, y + m_c, dark);
    }
    void SetOnSide(int side, int a, int b, bool dark)
    {
        int x, y;
        _TransformCoordinatesToSide(side, a, b, &x, &y);
        Set(x, y, dark);
    }
    // The bit index in the packed words of a side position; -1 outside.
    int Index(int side, int a, int b) const
    {
        int x, y;
        _TransformCoordinatesToSide(side, a, b, &x, &y);
        if (x < -m_c || x > m_c || y < -m_c || y > m_c) return -1;
        return (y + m_c) * m_cells.Words() * 64 + x + m_c;
    }

private:
    CPackedMatrix& m_cells;
    int m_c;
};

void _GenFinder(Matrix& m, bool compact)
{
    const int n = compact ? 11 : 15;
    const char* const* rows = compact ? szFinder_Compact : szFinder_FullRange;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (rows[y][x] != ' ') m.Set(x - n / 2, y - n / 2, rows[y][x] == 'A');
}

void _GenModeMessage(Matrix& m, const uint8_t* msg, bool compact)
{
    const int width = compact ? 7 : 10;
    auto bit = [msg](int i) { return (msg[i >> 3] >> (7 - (i & 7))) & 1; };
    for (int side = 0; side < 4; ++side) {
        int i = side * width;
        if (compact) {
            for (int a = -3; a <= 3; ++a) m.SetOnSide(side, a, 5, bit(i++));
        } else {
            for (int a = -5; a <= 5; ++a) {
                if (a == 0) m.SetOnSide(side, 0, 7, false);
                else m.SetOnSide(side, a, 7, bit(i++));
            }
        }
    }
}

void _GenReferenceGrid(Matrix& m, int side)
{
    for (int o = 0; o <= side / 2; o += 16)
        for (int i = 0; i <= side / 2; ++i)
            for (int s = 0; s < 4; ++s) {
                m.SetOnSide(s, o, i, i % 2 == 0);
                m.SetOnSide(s, i, o, i % 2 == 0);
            }
}

bool OnGrid(int v) { return v % 16 == 0; }

// Outer distance of layer l from the centre, grid lines counted in.
int Reach(int l) { return 2 * (l - 1) + (2 * (l - 1)) / 15 + 1; }

// The modules of the data bits in placing order: the codewords from the
// last to the first, each from its least significant bit, along the layers
// from the innermost outward, side by side clockwise. `bits` of them, each
// as its bit index in the packed words.
void _ComputeCharPlacement(const Matrix& m, int bits, bool compact, std::vector<int32_t>* out)
{
    out->clear();
    out->reserve(static_cast<size_t>(bits));
    int n = 0;
    for (int l = compact ? 4 : 5; n < bits; ++l) {
        const int outer = Reach(l);
        for (int side = 0; side < 4 && n < bits; ++side) {
            int along = -Reach(l - 1);
            int across = OnGrid(outer - 1) ? outer - 2 : outer - 1;
            while (along <= outer && across <= outer && n < bits) {
                out->push_back(m.Index(side, along, across));
                ++n;
                if (((across & 1) != 0) != (((across / 16) & 1) != 0)) {
                    if (OnGrid(--across)) --across;
                    ++along;
                    if (!compact && OnGrid(along)) ++along;
                } else {
                    if (OnGrid(++across)) ++across;
                }
            }
        }
    }
}

// What every symbol of a size has in common, built once per size: the
// finder, orientation marks and reference grid with every other module
// light, and for each word of the packed matrix the data bits that land in
// it (codeword, bit of the codeword, bit of the word), so that a create
// gathers each word's data bits in a register.
struct Layout {
    struct Source {
        uint16_t codeword;
        uint8_t shift;
        uint8_t bit;
    };
    std::vector<uint64_t> words;
    std::vector<Source> sources;    // by word
    std::vector<uint32_t> offsets;  // first source of each word, and the end
};

const Layout& _SizeLayout(int size)
{
    static std::once_flag s_once[AZTEC_SIZE_RECORDS];
    static Layout s_layouts[AZTEC_SIZE_RECORDS];
    std::call_once(s_once[size], [size] {
        const tagAztecSize rec = GetAztecSize(size);
        const bool compact = IsCompact(size);
        CPackedMatrix cells(rec.nSide, rec.nSide);
        if (cells.Empty()) return;
        Matrix m(cells);
        _GenFinder(m, compact);
        Layout& layout = s_layouts[size];
        const size_t nWords = static_cast<size_t>(cells.Words()) * static_cast<size_t>(rec.nSide);
        std::vector<int32_t> places;
        if (size != AZTEC_SIZE_RUNE) {
            if (!compact) _GenReferenceGrid(m, rec.nSide);
            _ComputeCharPlacement(m, rec.nCodeWords * rec.nBits, compact, &places);
        }
        // A place outside the symbol would be a fault of the walk: no layout then.
        if (std::any_of(places.begin(), places.end(), [](int32_t p) { return p < 0; })) return;
        layout.offsets.assign(nWords + 1, 0);
        for (int32_t p : places) ++layout.offsets[static_cast<size_t>(p >> 6) + 1];
        for (size_t w = 0; w < nWords; ++w) layout.offsets[w + 1] += layout.offsets[w];
        layout.sources.resize(places.size());
        std::vector<uint32_t> fill(layout.offsets.begin(), layout.offsets.end() - 1);
        for (size_t n = 0; n < places.size(); ++n) {
            const size_t word = static_cast<size_t>(places[n]) >> 6;
            layout.sources[fill[word]++] = {static_cast<uint16_t>(rec.nCodeWords - 1 - static_cast<int>(n) / rec.nBits),
                                            static_cast<uint8_t>(static_cast<int>(n) % rec.nBits),
                                            static_cast<uint8_t>(places[n] & 63)};
        }
        const uint64_t* w = cells.Row(0);
        layout.words.assign(w, w + nWords);
    });
    return s_layouts[size];
}

// The mode message and the data bits go where the size's layout leaves
// light modules, so only their dark bits are written.
BCRESULT _GenerateMatrix(tag_BarCode* bc)
{
    tagBCAztec& a = bc->aztec;
    const int size = a.nSizeUsed;
    const tagAztecSize rec = GetAztecSize(size);
    const bool compact = IsCompact(size);
    free(a.modules.pWords);
    a.modules = tagPackedModules{};
    const Layout& layout = _SizeLayout(size);
    if (layout.words.empty()) return BCE_OUT_OF_MEMORY;
    if (size != AZTEC_SIZE_RUNE && a.nLenCodeWords != rec.nCodeWords) return BCE_UNEXPECTED;
    CPackedMatrix cells(rec.nSide, rec.nSide);
    if (cells.Empty()) return BCE_OUT_OF_MEMORY;
    uint64_t* words = cells.Row(0);
    const uint16_t* cw = a.pwCodeWords;
    const Layout::Source* src = layout.sources.data();
    for (size_t w = 0; w + 1 < layout.offsets.size(); ++w) {
        uint64_t v = layout.words[w];
        for (uint32_t i = layout.offsets[w]; i < layout.offsets[w + 1]; ++i)
            v |= static_cast<uint64_t>((cw[src[i].codeword] >> src[i].shift) & 1) << src[i].bit;
        words[w] = v;
    }
    Matrix m(cells);
    _GenModeMessage(m, a.arrbModeMessage, compact);
    a.modules = cells.Release();
    return BCE_OK;
}

}  // namespace

int Aztec_GetSymbolModules(const tag_BarCode* bc) { return bc && bc->aztec.modules.pWords ? bc->aztec.modules.nRows : 0; }

BCRESULT _CreateAztec(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    tagBCAztec& a = bc->aztec;
    AztecState st;
    _InitState(&st, 0, 0, 0, AZMODE_UPPER);
    a.nSizeUsed = 0;
    a.nLenCodeWords = 0;
    free(a.modules.pWords);
    a.modules = tagPackedModules{};
    a.bBinary = a.bEnforceBinary;

    BCRESULT status = BCE_OK;
    if (a.bRuneMode) {
        a.nSizeUsed = AZTEC_SIZE_RUNE;
        status = _CalculateRune(bc);
        return status == BCE_OK ? _GenerateMatrix(bc) : status;
    }
    const uint16_t* data = static_cast<const uint16_t*>(bc->pIntData);
    const int len = data ? bc->nIntDataLen : 0;
    if (a.bAppendActive) status = _AddStructuredAppend(bc, &st);
    if (status == BCE_OK) status = _AddFormatHeader(bc, &st);
    if (status == BCE_OK) {
        if (a.bBinary) {
            for (int i = 0; i < len; ++i)
                if (IsFunction(data[i])) return BCE_WRONG_CHARACTER;
            st.nRun = len;
            st.nPos = 0;
            if (len > 0) status = WriteRun(bc, &st, st.eMode, AZMODE_BINARY, false, data);
        } else {
            status = _AztecEncodeData(bc, &st, data, len);
        }
    }
    // A symbol holds at least one data codeword.
    if (status == BCE_OK && BitCount(&st) == 0) status = BCE_NO_INPUT;
    if (status == BCE_OK) status = _ConsiderSymbolSize(bc, &st);
    if (status == BCE_OK) status = _AddErrorCorrectionWords(bc, &st);
    if (status == BCE_OK) status = _CalculateModeMessage(bc, &st);
    if (status == BCE_OK) status = _GenerateMatrix(bc);
    return status;
}
