// MaxiCode encoder (ISO/IEC 16023): primary message with the structured
// carrier message of modes 2 and 3, the secondary message in code sets A to
// E with shifts, latches, locks and the numeric shift, pads, and the
// Reed-Solomon error correction over GF(64).
#include "twod/maxicode.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "core/bitstream.h"
#include "core/data.h"
#include "rslib/RSLib.h"
#include "twod/lazyrs.h"
#include "zorvanta.h"

namespace {

constexpr int GS = 29;
constexpr int RS = 30;
// "[)>" RS "01" GS: the transport preamble in front of the two-digit year.
constexpr int kPreamble[7] = {'[', ')', '>', RS, '0', '1', GS};
constexpr int kPreambleLen = 9;  // with the year

struct MaxiEncoder {
    tag_BarCode* bc;
    unsigned char* cw;  // the pattern buffer: 144 codewords
    int pos = 0;

    int Limit() const { return bc->maxi.nMode == 5 ? 88 : 104; }
    bool HasAppend() const { return bc->maxi.nAppendIndex != -1 && bc->maxi.nAppendSum != -1; }
};

BCRESULT _AddAppend(MaxiEncoder& e);

// A codeword of the table entry of value in set 0-4, or value itself for
// any other set; positions 10 to 19 belong to the primary error correction.
BCRESULT _AddWord(MaxiEncoder& e, int set, int value)
{
    int word = value;
    if (set >= 0 && set < MAXI_SETS) {
        word = _FindInTable(set, value);
        if (word < 0) return BCE_UNEXPECTED;
    }
    if (e.pos >= MAXI_CODEWORDS) return BCE_INPUT_TOO_LONG;
    e.cw[e.pos++] = static_cast<unsigned char>(word & 63);
    if (e.pos == 10) {
        e.pos = 20;
        const int mode = e.bc->maxi.nMode;
        if ((mode == 2 || mode == 3) && e.HasAppend()) {
            const BCRESULT hr = _AddAppend(e);
            if (hr != BCE_OK) return hr;
        }
    }
    return e.pos > e.Limit() ? BCE_INPUT_TOO_LONG : BCE_OK;
}

// ISO/IEC 16023 structured append: a pad in set A, then position and count.
BCRESULT _AddAppend(MaxiEncoder& e)
{
    BCRESULT hr = _AddWord(e, MAXI_SET_A, MAXI_PAD);
    if (hr == BCE_OK) hr = _AddWord(e, -1, (e.bc->maxi.nAppendIndex - 1) * 8 + (e.bc->maxi.nAppendSum - 1));
    return hr;
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Nine digits as one number: 30 bits in five codewords, most significant first.
BCRESULT _AddNumber(MaxiEncoder& e, const int* digits)
{
    long v = 0;
    for (int k = 0; k < 9; ++k) v = v * 10 + (digits[k] - '0');
    BCRESULT hr = BCE_OK;
    for (int shift = 24; shift >= 0 && hr == BCE_OK; shift -= 6) hr = _AddWord(e, -1, static_cast<int>((v >> shift) & 63));
    return hr;
}

// The ECI marker and up to six digits after it; *used gets the elements taken.
BCRESULT _AddECI(MaxiEncoder& e, const int* data, int count, int set, int* used)
{
    if (count < 1 || data[0] != MAXI_ECI) return BCE_UNEXPECTED;
    long v = 0;
    int n = 1;
    while (n < count && n <= 6 && IsDigit(data[n])) v = v * 10 + (data[n++] - '0');
    *used = n;
    BCRESULT hr = _AddWord(e, set, MAXI_ECI);
    if (hr != BCE_OK) return hr;
    if (v <= 31) return _AddWord(e, -1, static_cast<int>(v));
    if (v <= 1023) {
        hr = _AddWord(e, -1, static_cast<int>(32 + (v >> 6)));
        return hr == BCE_OK ? _AddWord(e, -1, static_cast<int>(v & 63)) : hr;
    }
    if (v <= 32767) {
        hr = _AddWord(e, -1, static_cast<int>(48 + (v >> 12)));
        if (hr == BCE_OK) hr = _AddWord(e, -1, static_cast<int>((v >> 6) & 63));
        return hr == BCE_OK ? _AddWord(e, -1, static_cast<int>(v & 63)) : hr;
    }
    hr = _AddWord(e, -1, static_cast<int>(56 + ((v >> 18) & 3)));
    if (hr == BCE_OK) hr = _AddWord(e, -1, static_cast<int>((v >> 12) & 63));
    if (hr == BCE_OK) hr = _AddWord(e, -1, static_cast<int>((v >> 6) & 63));
    return hr == BCE_OK ? _AddWord(e, -1, static_cast<int>(v & 63)) : hr;
}

bool InSet(int set, int c) { return c >= 0 && c <= 255 && pcMaxi[c][set] >= 0; }

int DigitRun(const int* data, int count)
{
    int k = 0;
    while (k < count && IsDigit(data[k])) ++k;
    return k;
}

struct RunInfo {
    int run = 0;      // elements set t takes in a row
    int foreign = 0;  // how many of them the current set cannot take
    int digits = 0;   // a leading run of 9 or more digits
    // The data starts with an ECI marker. An int like the rest: a record of
    // four whole words is copied as two, where a trailing byte made the
    // compiler copy it with overlapping loads that stall on the stores.
    int eci = 0;
};

// How far set t reaches from the start of the data, digit runs of up to 8
// taken as one block, an ECI marker or a longer digit run ending it.
RunInfo _GetNextNForTab(const int* data, int count, int t, int cur)
{
    RunInfo r;
    int i = 0;
    while (i < count) {
        const int c = data[i];
        if (c == MAXI_ECI) {
            r.eci = i == 0;
            break;
        }
        if (IsDigit(c)) {
            const int k = DigitRun(data + i, count - i);
            if (k > 8) {
                if (i == 0) r.digits = k;
                break;
            }
            if (!InSet(t, c)) break;
            r.run += k;
            if (!InSet(cur, c)) r.foreign += k;
            i += k;
            continue;
        }
        if (!InSet(t, c)) break;
        ++r.run;
        if (!InSet(cur, c)) ++r.foreign;
        ++i;
    }
    return r;
}

enum class Switch { None, Numeric, Eci, Shift, Shift2, Shift3, Latch, Lock };

struct SubMode {
    Switch sw = Switch::None;
    int set = MAXI_SET_A;
    int n = 0;
};

// Elements among the first k that set A takes and set B does not.
int OnlyInA(const int* data, int count, int k)
{
    int n = 0;
    for (int i = 0; i < k && i < count; ++i)
        if (InSet(MAXI_SET_A, data[i]) && !InSet(MAXI_SET_B, data[i])) ++n;
    return n;
}

SubMode _DetermineSubMode(const int* data, int count, int cur)
{
    RunInfo info[MAXI_SETS];
    int best = -1;
    for (int t = 0; t < MAXI_SETS; ++t) {
        info[t] = _GetNextNForTab(data, count, t, cur);
        if (best < 0 || info[t].run > info[best].run) best = t;
        if (info[t].digits >= 9) break;
    }
    for (const RunInfo& r : info)
        if (r.digits >= 9) return {Switch::Numeric, cur, r.digits};
    if (info[0].eci) return {Switch::Eci, cur, 0};
    if (info[cur].run > 0) return {Switch::None, cur, info[cur].run};
    const RunInfo& b = info[best];
    if (b.run == 0) return {Switch::None, best, 0};  // nothing takes the element: the caller refuses it
    switch (best) {
    case MAXI_SET_A:
        if (cur != MAXI_SET_B || b.foreign >= 4) return {Switch::Latch, best, b.run};
        if (b.run == 3 || (b.run > 2 && OnlyInA(data, count, 3) == b.foreign)) return {Switch::Shift3, best, 3};
        if (b.run == 2 || (b.run > 1 && b.foreign < 3 && OnlyInA(data, count, 2) == b.foreign))
            return {Switch::Shift2, best, 2};
        if (b.run == 1 || b.foreign == 1) return {Switch::Shift, best, 1};
        return {Switch::Latch, best, b.run};
    case MAXI_SET_B:
        if (cur == MAXI_SET_A && (b.run == 1 || b.foreign == 1)) return {Switch::Shift, best, 1};
        return {Switch::Latch, best, b.run};
    default:
        if (b.run < 3 || b.foreign < 3) return {Switch::Shift, best, 1};
        return {Switch::Lock, best, b.run};
    }
}

BCRESULT WriteSwitch(MaxiEncoder& e, const SubMode& s, int* cur)
{
    const int c = *cur;
    switch (s.set) {
    case MAXI_SET_A:
        switch (s.sw) {
        case Switch::Shift: return _AddWord(e, c, MAXI_SHIFT_A);
        case Switch::Shift2: return _AddWord(e, c, MAXI_2SHIFT_A);
        case Switch::Shift3: return _AddWord(e, c, MAXI_3SHIFT_A);
        default: *cur = MAXI_SET_A; return _AddWord(e, c, MAXI_LATCH_A);
        }
    case MAXI_SET_B:
        if (s.sw == Switch::Shift) return _AddWord(e, c, MAXI_SHIFT_B);
        *cur = MAXI_SET_B;
        return _AddWord(e, c, MAXI_LATCH_B);
    default: {
        const int k = s.set - MAXI_SET_C;
        BCRESULT hr = _AddWord(e, c, MAXI_SHIFT_C + k);
        if (hr == BCE_OK && s.sw == Switch::Lock) {
            hr = _AddWord(e, s.set, MAXI_LOCK_C + k);
            *cur = s.set;
        }
        return hr;
    }
    }
}

BCRESULT _AddPads(MaxiEncoder& e, int cur)
{
    BCRESULT hr = BCE_OK;
    if (e.pos >= e.Limit()) return hr;
    if (_FindInTable(cur, MAXI_PAD) < 0) {
        hr = _AddWord(e, cur, MAXI_LATCH_A);
        cur = MAXI_SET_A;
    }
    while (hr == BCE_OK && e.pos < e.Limit()) hr = _AddWord(e, cur, MAXI_PAD);
    return hr;
}

// The value of a text of decimal digits; false when another character is in it.
bool DecimalField(const char* s, long* value)
{
    long v = 0;
    for (const char* p = s; *p; ++p) {
        if (!IsDigit(static_cast<unsigned char>(*p))) return false;
        v = v * 10 + (*p - '0');
    }
    *value = v;
    return true;
}

// The fields are numbers of a few digits, never negative.
int BitLength(long v) { return v > 0 ? static_cast<int>(std::bit_width(static_cast<unsigned long>(v))) : 0; }

// value into a field of width bits, most significant first: padded with 0
// in front, or cut to its first bits.
void PutNumber(BitStream& bits, long value, int width)
{
    const int len = BitLength(value);
    bits.Append(static_cast<uint64_t>(len > width ? value >> (len - width) : value), width);
}

// The first non-digit of a field, -1 when it is all digits.
int FirstNonDigit(const char* s)
{
    for (int i = 0; s[i]; ++i)
        if (!IsDigit(static_cast<unsigned char>(s[i]))) return i;
    return -1;
}

struct ScmOrigin {
    int postal = -1;  // where each field began in the internal data, -1: from the record
    int country = -1;
    int service = -1;
};

// Modes 2 and 3: the structured carrier message, 60 bits in codewords 0-9.
BCRESULT _AddPrimaryMsg(MaxiEncoder& e, const ScmOrigin& origin)
{
    tagBCMaxi& m = e.bc->maxi;
    if (m.nMode != 2 && m.nMode != 3) return BCE_UNEXPECTED;
    const char* postal = m.szSCMPostalCode;
    const int len = static_cast<int>(strlen(postal));
    if (FirstNonDigit(postal) >= 0)
        m.nMode = 3;
    else if (len > 6)
        m.nMode = 2;

    // A field that is not a number is refused at the character that spoils it.
    struct Field {
        const char* text;
        int origin;
        long value;
    } fields[2] = {{m.szSCMServClass, origin.service, 0}, {m.szSCMCountryCode, origin.country, 0}};
    for (Field& f : fields) {
        const int bad = FirstNonDigit(f.text);
        if (bad >= 0) {
            e.bc->nInvalidDataPos = f.origin >= 0 ? f.origin + bad : bad;
            return BCE_WRONG_CHARACTER;
        }
        DecimalField(f.text, &f.value);
    }

    // Room beyond the 60 bits: the stream writes and reads eight bytes at once.
    uint8_t bytes[16] = {};
    BitStream bits(bytes, 8 * sizeof bytes);
    PutNumber(bits, fields[0].value, 10);
    PutNumber(bits, fields[1].value, 10);
    if (m.nMode == 2) {
        long v = 0;
        DecimalField(postal, &v);
        PutNumber(bits, len, 6);
        PutNumber(bits, v, 30);
    } else {
        for (int i = 0; i < 6; ++i) {
            const int c = i < len ? static_cast<unsigned char>(postal[i]) : ' ';
            const int word = _FindInTable(MAXI_SET_A, c);
            if (word < 0 || word >= 64) return BCE_INVALID_PARAMETER;
            bits.Append(static_cast<uint64_t>(word), 6);
        }
    }
    bits.Append(static_cast<uint64_t>(m.nMode), 4);
    // Codeword 0 ends with the mode: codeword k holds bits 54 - 6k to 59 - 6k.
    BCRESULT hr = BCE_OK;
    for (int k = 0; k < 10 && hr == BCE_OK; ++k) {
        const int v = static_cast<int>(bits.Read(static_cast<size_t>(54 - 6 * k), 6));
        hr = _AddWord(e, -1, v);
    }
    return hr;
}

// The primary message's 10 check codewords, the standard secondary's 20
// and the enhanced secondary's 28 (two interleaved blocks each), over
// GF(64) with x^6 + x + 1: constants, so that nothing runs at load or at
// exit.
constexpr int kMaxiPoly[7] = {1, 1, 0, 0, 0, 0, 1};
struct MaxiRS {
    CLazyRS primary{kMaxiPoly, 6, 10}, standard{kMaxiPoly, 6, 20}, enhanced{kMaxiPoly, 6, 28};
};
constinit Forever<MaxiRS> s_maxiRS;

BCRESULT _AddErrorCorrection(MaxiEncoder& e)
{
    MaxiRS* rs = &s_maxiRS.value;
    BCRESULT hr = rs->primary.Encode(e.cw, 10, 1, e.cw + 10);
    const bool enhanced = e.bc->maxi.nMode == 5;
    const int E = enhanced ? 88 : 104;
    const int d = enhanced ? 34 : 42;
    CLazyRS& secondary = enhanced ? rs->enhanced : rs->standard;
    if (hr == BCE_OK) hr = secondary.EncodePair(e.cw + 20, e.cw + 21, d, 2, e.cw + E, e.cw + E + 1);
    return hr;
}

// Replaces the internal data by len elements of v.
BCRESULT SetIntData(tag_BarCode* bc, const int* v, int len)
{
    const BCRESULT hr = _ResizeIntData(bc, len);
    if (hr != BCE_OK) return hr;
    for (int i = 0; i < len; ++i) _CopyToInt(bc, i, v[i]);
    return BCE_OK;
}

int* ReadIntData(const tag_BarCode* bc, int extra)
{
    const int n = bc->nIntDataLen;
    int* v = static_cast<int*>(malloc(static_cast<size_t>(n + extra + 1) * sizeof(int)));
    if (!v) return nullptr;
    for (int i = 0; i < n; ++i) v[i] = _GetIntData(bc, bc->pIntData, i);
    return v;
}

bool StartsWithPreamble(const int* v, int n)
{
    if (n < 7) return false;
    for (int i = 0; i < 7; ++i)
        if (v[i] != kPreamble[i]) return false;
    return true;
}

// One carrier-message field of at most max characters, ended by GS.
BCRESULT _ScanSCMField(tag_BarCode* bc, const int* v, int n, int* at, char* out, int max)
{
    int k = 0;
    while (*at + k < n && v[*at + k] != GS) {
        const int c = v[*at + k];
        if (c > 255) {
            // Function codes have no place in these 8-bit fields.
            bc->nInvalidDataPos = *at + k;
            return BCE_WRONG_CHARACTER;
        }
        if (k >= max) return BCE_INVALID_PARAMETER;
        out[k] = static_cast<char>(c);
        ++k;
    }
    if (*at + k >= n) return BCE_INVALID_PARAMETER;
    out[k] = 0;
    *at += k + 1;
    return BCE_OK;
}

void WritePreamble(int* out, const char* date)
{
    for (int i = 0; i < 7; ++i) out[i] = kPreamble[i];
    out[7] = static_cast<unsigned char>(date[0]);
    out[8] = static_cast<unsigned char>(date[1]);
}

bool HasDate(const char* date) { return date[0] != 0 && date[1] != 0; }

// The carrier message at the start of the data (format character S): an
// optional preamble, then postal code, country code and service class,
// each ended by GS. The data keeps the preamble and what follows the fields.
BCRESULT _MaxiScanSCM(tag_BarCode* bc, ScmOrigin* origin)
{
    const int n = bc->nIntDataLen;
    int* v = ReadIntData(bc, kPreambleLen);
    if (!v) return BCE_OUT_OF_MEMORY;
    tagBCMaxi& m = bc->maxi;
    int at = 0;
    BCRESULT hr = BCE_OK;
    const bool inData = StartsWithPreamble(v, n);
    if (inData) {
        if (n < kPreambleLen || v[7] > 255 || v[8] > 255) {
            hr = BCE_INVALID_PARAMETER;
        } else {
            m.bUsePreamble = 1;
            m.szPreambleDate[0] = static_cast<char>(v[7]);
            m.szPreambleDate[1] = static_cast<char>(v[8]);
            m.szPreambleDate[2] = 0;
            at = kPreambleLen;
        }
    }
    char postal[10] = {}, country[4] = {}, service[4] = {};
    if (hr == BCE_OK) {
        origin->postal = at;
        hr = _ScanSCMField(bc, v, n, &at, postal, 9);
    }
    if (hr == BCE_OK) {
        origin->country = at;
        hr = _ScanSCMField(bc, v, n, &at, country, 3);
    }
    if (hr == BCE_OK) {
        origin->service = at;
        hr = _ScanSCMField(bc, v, n, &at, service, 3);
    }
    if (hr == BCE_OK && m.bUsePreamble && !inData && !HasDate(m.szPreambleDate)) hr = BCE_INVALID_PARAMETER;
    if (hr == BCE_OK) {
        memcpy(m.szSCMPostalCode, postal, sizeof postal);
        memcpy(m.szSCMCountryCode, country, sizeof country);
        memcpy(m.szSCMServClass, service, sizeof service);
        // The data that follows the fields, behind the preamble when there
        // is one: the data's own, or one made from the record's year.
        int* out = static_cast<int*>(malloc(static_cast<size_t>(n + kPreambleLen + 1) * sizeof(int)));
        if (!out) {
            hr = BCE_OUT_OF_MEMORY;
        } else {
            int len = 0;
            if (inData) {
                for (int i = 0; i < kPreambleLen; ++i) out[len++] = v[i];
            } else if (m.bUsePreamble) {
                WritePreamble(out, m.szPreambleDate);
                len = kPreambleLen;
            }
            for (int i = at; i < n; ++i) out[len++] = v[i];
            hr = SetIntData(bc, out, len);
            free(out);
        }
    }
    free(v);
    return hr;
}

BCRESULT EncodeSecondary(MaxiEncoder& e, const int* data, int length)
{
    int cur = MAXI_SET_A;
    int i = 0;
    BCRESULT hr = BCE_OK;
    while (hr == BCE_OK && i < length) {
        const SubMode s = _DetermineSubMode(data + i, length - i, cur);
        int n = s.n;
        if (s.sw == Switch::Numeric) {
            while (hr == BCE_OK && n > 8) {
                hr = _AddWord(e, cur, MAXI_NUMERIC_SHIFT);
                if (hr == BCE_OK) hr = _AddNumber(e, data + i);
                i += 9;
                n -= 9;
            }
            continue;
        }
        if (s.sw == Switch::Eci) {
            int used = 0;
            const int count = length - i < 7 ? length - i : 7;
            hr = _AddECI(e, data + i, count, cur, &used);
            i += used;
            continue;
        }
        if (n <= 0) {
            // No code set holds this element (a function code MaxiCode lacks).
            e.bc->nInvalidDataPos = i;
            return BCE_WRONG_CHARACTER;
        }
        if (s.set != cur) hr = WriteSwitch(e, s, &cur);
        const int set = s.set;
        for (int k = 0; k < n && hr == BCE_OK; ++k) hr = _AddWord(e, set, data[i + k]);
        i += n;
    }
    if (hr == BCE_OK) hr = _AddPads(e, cur);
    return hr;
}

}  // namespace

int _FindInTable(int set, int value)
{
    if (set < 0 || set >= MAXI_SETS || value < 0 || value >= MAXI_TABLE_ROWS) return -1;
    return pcMaxi[value][set];
}

BCRESULT _CreateMaxi(tag_BarCode* bc)
{
    if (!bc || !bc->pPattern || bc->nPatternSize < MAXI_CODEWORDS) return BCE_UNEXPECTED;
    tagBCMaxi& m = bc->maxi;
    if (m.nMode < 2 || m.nMode > 5) return BCE_INVALID_PARAMETER;
    BCRESULT hr = BCE_OK;
    ScmOrigin origin;
    if (m.bSCMInData && (m.nMode == 2 || m.nMode == 3)) {
        hr = _MaxiScanSCM(bc, &origin);
    } else if (m.bUsePreamble) {
        // A year that is not two characters would put NUL bytes into the symbol.
        if (!HasDate(m.szPreambleDate)) return BCE_INVALID_PARAMETER;
        int* v = ReadIntData(bc, kPreambleLen);
        if (!v) return BCE_OUT_OF_MEMORY;
        const int n = bc->nIntDataLen;
        memmove(v + kPreambleLen, v, static_cast<size_t>(n) * sizeof(int));
        WritePreamble(v, m.szPreambleDate);
        hr = SetIntData(bc, v, n + kPreambleLen);
        free(v);
    }
    if (hr != BCE_OK) return hr;

    memset(bc->pPattern, 0, MAXI_CODEWORDS);
    MaxiEncoder e{bc, reinterpret_cast<unsigned char*>(bc->pPattern)};
    if (m.nMode == 2 || m.nMode == 3) {
        hr = _AddPrimaryMsg(e, origin);
    } else {
        hr = _AddWord(e, -1, m.nMode);
        if (hr == BCE_OK && e.HasAppend()) hr = _AddAppend(e);
    }
    if (hr == BCE_OK) {
        int* data = ReadIntData(bc, 0);
        if (!data) return BCE_OUT_OF_MEMORY;
        hr = EncodeSecondary(e, data, bc->nIntDataLen);
        free(data);
    }
    if (hr == BCE_OK) hr = _AddErrorCorrection(e);
    if (hr == BCE_OK && !m.pGrid) {
        m.pGrid = static_cast<uint8_t(*)[MAXI_ROWS][MAXI_COLUMNS]>(malloc(sizeof *m.pGrid));
        if (!m.pGrid) hr = BCE_OUT_OF_MEMORY;
    }
    if (hr == BCE_OK) hr = MaxiBuildGrid(e.cw, *m.pGrid);
    return hr;
}

namespace {

// The fixed grid: 33 rows of 30 modules.
int MaxiColumns(tag_BarCode*) { return MAXI_COLUMNS; }
int MaxiRows(tag_BarCode*) { return MAXI_ROWS; }
double MaxiModules(tag_BarCode*) { return MAXI_ROWS * MAXI_COLUMNS; }

// The symbol's fixed size, whatever the rectangle.
void MaxiSize(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle, double, double* width, double* height, TRectangle*)
{
    *width = _GetMaxiWidth(bc, ctx);
    *height = _GetMaxiHeight(bc, ctx);
}

// 'S' in the format string: the data holds the structured carrier message.
int MaxiFormatSwitch(tag_BarCode* bc, char c)
{
    if (c != 'S') return 0;
    bc->maxi.bSCMInData = 1;
    return 1;
}

size_t GridBytes(const tag_BarCode* bc, const void*) { return sizeof *bc->maxi.pGrid; }
constexpr BCOwnedBuffer kMaxiOwned[] = {{offsetof(tag_BarCode, maxi.pGrid), GridBytes}, {}};

void InitMaxi(tagBCMaxi& m)
{
    memset(&m, 0, sizeof m);
    m.nMode = 4;
    m.nAppendIndex = -1;
    m.nAppendSum = -1;
    m.nUnderCut = -1;
    memcpy(m.szPreambleDate, "96", 3);
}

void InitMaxiRecord(tag_BarCode* bc) { InitMaxi(bc->maxi); }

constexpr BCMultiTraits kMaxiMulti = {
    .setAppend = [](tag_BarCode* bc, int i, int n, const char*) { return BCSet_Maxi_Append(bc, n, i + 1); }};

}  // namespace

extern const BCTypeDescriptor g_MaxiCodeType = {.create = _CreateMaxi,
                                                .draw = DrawMaxi,
                                                .columns = MaxiColumns,
                                                .rows = MaxiRows,
                                                .countModules = MaxiModules,
                                                .countRows = MaxiRows,
                                                .elementSize = 2,
                                                .defaultCodePage = "LATIN1",
                                                .fnc1 = BCFNC1_GS,
                                                .flags = BCF_2D | BCF_NOCHECK | BCF_ESC_MAXI_ECI | BCF_FIXED_SIZE,
                                                .symbolSize = MaxiSize,
                                                .formatSwitch = MaxiFormatSwitch,
                                                .multi = &kMaxiMulti,
                                                .owned = kMaxiOwned,
                                                .initRecord = InitMaxiRecord};
