// GS1 application-identifier bit encodation (ISO/IEC 24724 7.2.5,
// ISO/IEC 24723 5.4).
#include "linear/gs1encode.h"

#include <cstdlib>
#include <initializer_list>
#include <cstring>

#include "core/bitstream.h"
#include "zorvanta.h"

namespace {

constexpr unsigned char kFnc1 = 210;

// A byte carries the bit of each mode able to encode it: '7' has three mode bits, 'a' only kIso.
// kEnd belongs to the zero byte alone, so the terminator fails IsNum and IsAlnum and lookahead
// loops stop on it.
constexpr unsigned char kNum = 0x01, kFnc = 0x02, kAlnum = 0x04, kIso = 0x08, kEnd = 0x80;

constexpr auto MakeClasses()
{
    // The array sits in a struct because a function cannot return a bare array. Bytes not assigned
    // below, such as '#' or '@', stay 0 and belong to no mode.
    struct T {
        unsigned char v[256];
    } t{};
    t.v[0] = kEnd;
    for (int c = '0'; c <= '9'; ++c) t.v[c] = kNum | kAlnum | kIso;
    t.v[kFnc1] = kNum | kFnc | kAlnum | kIso;
    for (int c = 'A'; c <= 'Z'; ++c) t.v[c] = kAlnum | kIso;
    for (unsigned char c : {'*', ',', '-', '.', '/', '^'}) t.v[c] = kAlnum | kIso;
    for (unsigned char c : {' ', '!', '"', '%', '&', '\'', '(', ')', '+', ':', ';', '<', '=', '>', '?', '_'})
        t.v[c] = kIso;
    for (int c = 'a'; c <= 'z'; ++c) t.v[c] = kIso;
    return t;
}
constexpr auto kClasses = MakeClasses();

// While this is null, getUnusedBitCnt answers -1 for the component targets, so insertPad fails and
// _packData returns -1.
GS1ComponentCapacityFn g_componentCapacity = nullptr;

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsNum(int c) { return (iswhat[c] & kNum) != 0; }
bool IsAlnum(int c) { return (iswhat[c] & kAlnum) != 0; }
bool IsUpper(int c) { return c >= 'A' && c <= 'Z'; }

// Does no length check, but the terminator is not a digit, so the scan ends there as long as from
// lies within the string.
bool Digits(const unsigned char* s, int from, int count)
{
    for (int i = from; i < from + count; ++i)
        if (!IsDigit(s[i])) return false;
    return true;
}

// Expects digits already checked by the caller. The callers pass at most six, which keeps the
// result well inside an int.
int Number(const unsigned char* s, int from, int count)
{
    int v = 0;
    for (int i = from; i < from + count; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

// Appends n bits to the encodation; false (mode ENCT_ERROR) when they do not fit.
bool Put(encodeT* e, int n, unsigned value)
{
    BitStream bits(e->pbBuffer, GS1_MAX_BITS, static_cast<size_t>(e->nBits));
    if (!e->pbBuffer || n < 0 || !bits.Write(static_cast<size_t>(e->nBits), value, n)) {
        // Callers such as e->eMode = procNUM(e) overwrite this mode with the return value, so each
        // of them must also return ENCT_ERROR when Put fails.
        e->eMode = ENCT_ERROR;
        return false;
    }
    // The count moves only after a successful write.
    e->nBits += n;
    return true;
}

// Packs twelve digits into 40 bits, ten for each group of three, since 999 is below 1024:
// "123456789012" becomes 123, 456, 789, 12. It writes through putBits, so it has to advance the
// bit count itself.
void cnv12(const unsigned char* s, int* pos, unsigned char* buffer, int* bits, bool* ok)
{
    for (int g = 0; g < 4 && *ok; ++g) {
        *ok = putBits(buffer, *bits, 10, static_cast<unsigned>(Number(s, *pos, 3))) == BCE_OK;
        *pos += 3;
        *bits += 10;
    }
}

// Thirteen digits in 44 bits: the first digit alone in four bits, then the twelve of cnv12.
void cnv13(const unsigned char* s, int* pos, unsigned char* buffer, int* bits, bool* ok)
{
    *ok = putBits(buffer, *bits, 4, static_cast<unsigned>(s[*pos] - '0')) == BCE_OK;
    *pos += 1;
    *bits += 4;
    cnv12(s, pos, buffer, bits, ok);
}

// Room left in the smallest symbol that holds the bits written so far. It must be asked again
// after each write, because more bits can move the data to a larger symbol.
int Free(encodeT* e)
{
    int result = 0;
    return getUnusedBitCnt(e, e->nBits, &result, static_cast<int>(e->nParam), static_cast<int>(e->eTarget));
}

// ---- Method fields ---------------------------------------------------------

// DataBar Expanded: the encodation method field and what it compresses.
int doLinMethods(encodeT* e)
{
    const unsigned char* s = e->pszData;
    const int L = static_cast<int>(strlen(reinterpret_cast<const char*>(s)));
    const bool gtin = L > 15 && s[0] == '0' && s[1] == '1' && Digits(s, 2, 14);
    // The compressed weight and price methods do not store the indicator digit, so they apply only
    // when it is the implied 9.
    const bool ind9 = gtin && s[2] == '9';
    const bool wOk = L > 25 && Digits(s, 20, 6);
    const int w = wOk ? Number(s, 20, 6) : -1;
    // The length is compared first, so memcmp stays inside the string.
    auto at = [&](int p, const char* text) { return L >= p + static_cast<int>(strlen(text)) && memcmp(s + p, text, strlen(text)) == 0; };
    bool ok = true;
    int pos = 0;
    // Starts at index 3, after "01" and the indicator, and ends at index 14. The check digit at
    // index 15 is left out because a reader can compute it from the others.
    auto gtin12 = [&] {
        int p = 3;
        cnv12(s, &p, e->pbBuffer, &e->nBits, &ok);
    };
    // After the first failure the later writes are skipped, and ok carries the result to the end.
    auto put = [&](int n, unsigned v) { ok = ok && Put(e, n, v); };

    // The narrowest methods are tried first and the general ones last. A 3103 weight of 40000 does
    // not fit 15 bits, so it falls through to the seven-bit method below.
    if (ind9 && L == 26 && at(16, "3103") && wOk && w <= 32767) {
        put(4, 0x4);
        gtin12();
        put(15, static_cast<unsigned>(w));
        pos = 26;
    } else if (ind9 && L == 26 && at(16, "3202") && wOk && w <= 9999) {
        put(4, 0x5);
        gtin12();
        put(15, static_cast<unsigned>(w));
        pos = 26;
    } else if (ind9 && L == 26 && at(16, "3203") && wOk && w <= 22767) {
        put(4, 0x5);
        gtin12();
        // AI 3202 and 3203 share one method and are told apart by value: 3202 uses 0 to 9999, 3203
        // is shifted by 10000. A weight of 1234 becomes 11234, and the limit 22767 becomes 32767,
        // the largest 15-bit value.
        put(15, static_cast<unsigned>(w + 10000));
        pos = 26;
    } else if (ind9 && L > 20 && at(16, "392") && s[19] >= '0' && s[19] <= '3') {
        put(5, 0x0C);
        // Two zero bits hold the place of the variable-length field. _GenDataWordsRSSExp fills
        // them in once the word count is known.
        put(2, 0);
        gtin12();
        put(2, static_cast<unsigned>(s[19] - '0'));
        // Only the AI and its decimal digit are compressed; the price from index 20 on goes
        // through the general modes.
        pos = 20;
    } else if (ind9 && L >= 24 && at(16, "393") && s[19] >= '0' && s[19] <= '3' && Digits(s, 20, 3)) {
        put(5, 0x0D);
        put(2, 0);
        gtin12();
        put(2, static_cast<unsigned>(s[19] - '0'));
        // The three-digit currency code takes ten bits, and general compaction resumes after it at
        // index 23.
        put(10, static_cast<unsigned>(Number(s, 20, 3)));
        pos = 23;
    } else if (ind9 && (L == 26 || L == 34) && s[16] == '3' && (s[17] == '1' || s[17] == '2') && s[18] == '0' &&
               IsDigit(s[19]) && wOk && w <= 99999 &&
               (L == 26 || (s[26] == '1' && (s[27] == '1' || s[27] == '3' || s[27] == '5' || s[27] == '7') &&
                            Digits(s, 28, 6)))) {
        // j tells weight AI 320x from 310x, and k maps the date AIs 11, 13, 15, 17 to 0 to 3. The
        // method code therefore runs from 56 to 63: 320x with AI 17 gives 56 + 6 + 1 = 63.
        const unsigned j = s[17] == '2' ? 1 : 0;
        const unsigned k = L == 34 ? static_cast<unsigned>(s[27] - '1') / 2 : 0;
        put(7, L == 26 ? 56 + j : 56 + 2 * k + j);
        gtin12();
        // With w at most 99999 the leading weight digit is zero, so the AI's decimal digit takes
        // its place: 3105 with 001234 becomes 501234. The maximum, 999999, fits 20 bits.
        put(20, static_cast<unsigned>((s[19] - '0') * 100000 + w));
        // 38400 means no date. It is one more than yymmdd gives for 991231, so it cannot be
        // mistaken for a real date.
        put(16, L == 26 ? 38400u : static_cast<unsigned>(yymmdd(s + 28)));
        pos = L;
    } else if (gtin) {
        put(1, 1);
        put(2, 0);
        int p = 2;
        cnv13(s, &p, e->pbBuffer, &e->nBits, &ok);
        pos = 16;
    } else {
        put(2, 0);
        put(2, 0);
        pos = 0;
    }
    e->nPos = pos;
    return ok ? ENCT_NUMERIC : ENCT_ERROR;
}

// ---- AI 90 (composite method 11) --------------------------------------------

int procNUM(encodeT* e);
int procALNU(encodeT* e);
int procISO(encodeT* e);

// Looks after "90" for up to three digits and a capital letter. "9012K" gives number 12, letter K
// and moves nPos by five; a letter without digits counts as number 0. Without a match nPos stays
// put and doMethods falls back to the general method.
bool testAI90(encodeT* e)
{
    const unsigned char* s = e->pszData + e->nPos + 2;
    e->nDINumber = -1;
    int k = 0;
    while (k < 3 && IsDigit(s[k])) ++k;
    if (IsUpper(s[k])) {
        e->nDINumber = k == 0 ? 0 : Number(s, 0, k);
        e->nDILetter = s[k];
        e->nPos += 3 + k;
    }
    return e->nDINumber >= 0;
}

// What an FNC1 at position f is followed by: 2 AI 21, 3 AI 8004, else 0.
int nextAI(const unsigned char* s, int f)
{
    // The comparisons run left to right and stop at the first mismatch, so a short string is not
    // read past its terminator.
    if (s[f + 1] == '2' && s[f + 2] == '1') return 2;
    if (s[f + 1] == '8' && s[f + 2] == '0' && s[f + 3] == '0' && s[f + 4] == '4') return 3;
    return 0;
}

// Letters take the five-bit values 0 to 25 and FNC1 takes 31. Digits take six bits, 52 to 61,
// whose first five bits are 26 to 30, so a reader can tell the three apart.
int procALPH(encodeT* e)
{
    const int c = e->pszData[e->nPos];
    if (IsUpper(c)) {
        if (!Put(e, 5, static_cast<unsigned>(c - 'A'))) return ENCT_ERROR;
        ++e->nPos;
        return ENCT_AI90ALPHA;
    }
    if (IsDigit(c)) {
        if (!Put(e, 6, static_cast<unsigned>(c + 4))) return ENCT_ERROR;
        ++e->nPos;
        return ENCT_AI90ALPHA;
    }
    if (c == kFnc1) {
        if (!Put(e, 5, 31)) return ENCT_ERROR;
        ++e->nPos;
        return ENCT_NUMERIC;
    }
    // At the end of the field the FNC1 pattern of five ones returns to numeric mode, cut short
    // when the symbol has less room. No character is consumed.
    const int free = Free(e);
    const int n = free < 5 ? free : 5;
    if (n > 0 && !Put(e, n, (1u << n) - 1)) return ENCT_ERROR;
    return ENCT_NUMERIC;
}

// Encodes up to and including the separator that ends the AI 90 field, or to the end of the data,
// then hands the current mode back to the main loop.
int encodeAI90(encodeT* e)
{
    unsigned char* s = e->pszData;
    while (e->eMode != ENCT_END) {
        const int p = e->nPos;
        if (p >= 1 && (s[p - 1] == kFnc1 || s[p - 1] == '^')) break;
        // Numeric mode can encode FNC1 and the digit after it as one pair, which leaves the
        // separator two places back.
        if (p >= 2 && s[p - 2] == kFnc1) break;
        switch (e->eMode) {
        case ENCT_NUMERIC:
            // The header already announces AI 21 or 8004, so its digits are not encoded. Copying
            // the first data character next to FNC1 lets procNUM pair them: for FNC1 "2156" it
            // encodes FNC1 with 5, stops two places on, and procAI90 skips two more to reach 6.
            if (s[p] == kFnc1 && (e->nFollowAI == 2 || e->nFollowAI == 3)) {
                const int from = e->nFollowAI == 2 ? 3 : 5;
                bool present = true;  // the implied AI's first data character, if the data reaches it
                for (int k = 1; k <= from; ++k) present = present && s[p + k] != 0;
                if (present) s[p + 1] = s[p + from];
            }
            e->eMode = procNUM(e);
            break;
        case ENCT_ALNUM: e->eMode = procALNU(e); break;
        case ENCT_ISO646: e->eMode = procISO(e); break;
        case ENCT_AI90ALPHA: e->eMode = procALPH(e); break;
        default:
            if (e->pBarCode) e->pBarCode->nInvalidDataPos = e->nPos;
            return ENCT_ERROR;
        }
        if (e->eMode == ENCT_ERROR) {
            if (e->pBarCode) e->pBarCode->nInvalidDataPos = e->nPos;
            return ENCT_ERROR;
        }
    }
    return e->eMode;
}

int procAI90(encodeT* e)
{
    static const char alphaTbl[] = "BDHIJKLNPQRSTVWZ";
    const unsigned char* s = e->pszData;
    int end = e->nPos;
    int firstNonDigit = 10000;
    int balance = 0;
    // balance counts capitals minus digits. Any other character drives it far below zero, which
    // rules out alpha mode because procALPH has no code for it.
    while (s[end] != 0 && s[end] != kFnc1 && s[end] != '^') {
        const int c = s[end];
        if (IsDigit(c)) {
            --balance;
        } else {
            if (firstNonDigit == 10000) firstNonDigit = end;
            if (IsUpper(c)) {
                ++balance;
            } else {
                balance = -10000;
            }
        }
        ++end;
    }
    e->nFollowAI = s[end] == kFnc1 ? nextAI(s, end) : 0;

    bool ok = true;
    auto put = [&](int n, unsigned v) { ok = ok && Put(e, n, v); };
    // Chooses the starting mode. "AB12C" has balance 1 and takes alpha; "12-A" has a non-digit
    // within its first four characters and takes alphanumeric; "1234A" starts numeric.
    if (balance >= 1) {
        put(2, 3);
        e->eMode = ENCT_AI90ALPHA;
    } else if (firstNonDigit < end && firstNonDigit - e->nPos < 4) {
        put(1, 0);
        e->eMode = ENCT_ALNUM;
    } else {
        put(2, 2);
        e->eMode = ENCT_NUMERIC;
    }
    if (e->nFollowAI == 0)
        put(1, 0);
    else
        put(2, e->nFollowAI == 2 ? 2u : 3u);
    // Numbers below 31 with a listed letter use nine bits: 12K becomes 12 and index 5. Otherwise
    // 31 serves as an escape, followed by ten bits of number and five of letter.
    const char* letter = e->nDINumber < 31 ? strchr(alphaTbl, e->nDILetter) : nullptr;
    if (letter && e->nDILetter != 0) {
        put(5, static_cast<unsigned>(e->nDINumber));
        put(4, static_cast<unsigned>(letter - alphaTbl));
    } else {
        put(5, 31);
        put(10, static_cast<unsigned>(e->nDINumber));
        put(5, static_cast<unsigned>(e->nDILetter - 'A'));
    }
    if (!ok) return ENCT_ERROR;
    const int mode = encodeAI90(e);
    if (mode == ENCT_ERROR) return mode;
    // Steps over the AI digits that the header has replaced.
    if (e->nFollowAI == 2) e->nPos += 2;
    if (e->nFollowAI == 3) e->nPos += 4;
    return mode;
}

// Composite components: the encodation method field.
int doMethods(encodeT* e)
{
    unsigned char* s = e->pszData;
    const int L = static_cast<int>(strlen(reinterpret_cast<const char*>(s)));
    e->nBits = 0;
    if (L >= 8 && s[0] == '1' && (s[1] == '1' || s[1] == '7') && Digits(s, 2, 6)) {
        // The date must be encoded before s[7], its last digit, can be overwritten below.
        if (!Put(e, 2, 2) || !Put(e, 16, static_cast<unsigned>(yymmdd(s + 2))) || !Put(e, 1, s[1] == '7' ? 1 : 0))
            return ENCT_ERROR;
        // A batch AI 10 with data directly after the date is implied by the method, so its two
        // digits are skipped. Otherwise an FNC1 put in place of the date's last digit tells the
        // reader that no batch follows.
        if (s[8] == '1' && s[9] == '0' && s[10] != kFnc1) {
            e->nPos = 10;
        } else {
            s[7] = kFnc1;
            e->nPos = 7;
        }
        return ENCT_NUMERIC;
    }
    if (s[0] == '9' && s[1] == '0') {
        e->nPos = 0;
        if (testAI90(e)) {
            if (!Put(e, 2, 3)) return ENCT_ERROR;
            return procAI90(e);
        }
    }
    e->nPos = 0;
    if (!Put(e, 1, 0)) return ENCT_ERROR;
    return ENCT_NUMERIC;
}

// ---- General-purpose modes --------------------------------------------------

int NumValue(int c) { return c == kFnc1 ? 10 : c - '0'; }

int procNUM(encodeT* e)
{
    const unsigned char* s = e->pszData;
    const int c = s[e->nPos];
    const int free = Free(e);
    if (c == 0) {
        // Up to four zero bits, the latch to alphanumeric, precede the pad that insertPad adds.
        const int n = free < 4 ? free : 4;
        if (n > 0 && !Put(e, n, 0)) return ENCT_ERROR;
        return ENCT_END;
    }
    if (IsDigit(c) && s[e->nPos + 1] == 0) {
        ++e->nPos;
        bool ok;
        // With four to six bits left, a lone last digit uses a four-bit form, digit plus one,
        // because 0000 is the latch.
        if (free >= 4 && free <= 6) {
            ok = Put(e, 4, static_cast<unsigned>(c - '0' + 1)) && (free == 4 || Put(e, free - 4, 0));
        } else {
            // Otherwise the digit is paired with an implied FNC1 of value 10: '5' gives 5 * 11 +
            // 10 + 8 = 73.
            ok = Put(e, 7, static_cast<unsigned>((c - '0') * 11 + 18));
            const int rest = free - 7;
            if (ok && rest >= 1 && rest <= 4)
                ok = Put(e, rest, 0);
            else if (ok && rest != 0)
                ok = Put(e, 4, 0);
        }
        return ok ? ENCT_END : ENCT_ERROR;
    }
    const int d = s[e->nPos + 1];
    // A pair becomes 11 * first + second + 8, so "12" gives 21. The offset keeps values from
    // starting with 0000, the latch, and two FNC1 are excluded because they would give 128, too
    // large for seven bits.
    if (IsNum(c) && IsNum(d) && !(c == kFnc1 && d == kFnc1)) {
        if (!Put(e, 7, static_cast<unsigned>(NumValue(c) * 11 + NumValue(d) + 8))) return ENCT_ERROR;
        e->nPos += 2;
        return ENCT_NUMERIC;
    }
    return Put(e, 4, 0) ? ENCT_ALNUM : ENCT_ERROR;
}

int procALNU(encodeT* e)
{
    const unsigned char* s = e->pszData;
    const int c = s[e->nPos];
    if (c == 0) return ENCT_END;
    if (!IsAlnum(c)) return Put(e, 5, 4) ? ENCT_ISO646 : ENCT_ERROR;
    // Returns to numeric mode for six numeric characters ahead, or for four or five that reach the
    // end of the data. A digit right before FNC1 stays here, since FNC1 itself switches to
    // numeric.
    if (IsDigit(c) && s[e->nPos + 1] != kFnc1) {
        int run = 0;
        while (run < 6 && IsNum(s[e->nPos + run])) ++run;
        if (run >= 6 || (run >= 4 && s[e->nPos + run] == 0)) return Put(e, 3, 0) ? ENCT_NUMERIC : ENCT_ERROR;
    }
    // Latches return before this point, so the character that caused one is still there for the
    // next mode.
    ++e->nPos;
    int mode = ENCT_ALNUM;
    bool ok;
    if (c == kFnc1) {
        ok = Put(e, 5, 15);
        mode = ENCT_NUMERIC;
    } else if (IsDigit(c)) {
        ok = Put(e, 5, static_cast<unsigned>(c - '0' + 5));
    } else if (IsUpper(c)) {
        ok = Put(e, 6, static_cast<unsigned>(32 + c - 'A'));
    } else {
        static const char kPunct[] = "*,-./^";
        const char* p = strchr(kPunct, c);
        ok = Put(e, 6, static_cast<unsigned>(58 + (p - kPunct)));
        if (c == '^') mode = ENCT_NUMERIC;
    }
    return ok ? mode : ENCT_ERROR;
}

int procISO(encodeT* e)
{
    const unsigned char* s = e->pszData;
    const int c = s[e->nPos];
    if (c == 0) return ENCT_END;
    // Looks at up to nine characters after the current one. Ten encodable in alphanumeric mode
    // justify leaving, as do five or more that reach the end; four leading digits choose numeric
    // instead. A character outside that set, such as 'x' in "AB1234x", ends the scan without a
    // latch.
    if (IsAlnum(c) && c != kFnc1) {
        int run = IsDigit(c) ? 1 : 0;
        bool inRun = run == 1;
        int latch = 0;  // 0 none, ENCT_NUMERIC or ENCT_ALNUM
        int k = 1;
        for (; k <= 9; ++k) {
            const int d = s[e->nPos + k];
            if (d == 0) {
                latch = run >= 4 ? ENCT_NUMERIC : (k >= 5 ? ENCT_ALNUM : 0);
                break;
            }
            if (!IsAlnum(d)) break;
            if (inRun && IsDigit(d))
                ++run;
            else
                inRun = false;
        }
        if (k > 9) latch = run >= 4 ? ENCT_NUMERIC : ENCT_ALNUM;
        if (latch == ENCT_NUMERIC) return Put(e, 3, 0) ? ENCT_NUMERIC : ENCT_ERROR;
        if (latch == ENCT_ALNUM) return Put(e, 5, 4) ? ENCT_ALNUM : ENCT_ERROR;
    }
    ++e->nPos;
    int mode = ENCT_ISO646;
    bool ok;
    if (c == kFnc1) {
        ok = Put(e, 5, 15);
        mode = ENCT_NUMERIC;
    } else if (IsDigit(c)) {
        ok = Put(e, 5, static_cast<unsigned>(c - '0' + 5));
    } else if (IsUpper(c)) {
        // Capitals map to 64 to 89 and small letters to 90 to 115 in seven bits. The eight-bit
        // values of the other characters start at 232, whose first seven bits are 116, so the
        // ranges do not collide.
        ok = Put(e, 7, static_cast<unsigned>(c - 1));
    } else if (c >= 'a' && c <= 'z') {
        ok = Put(e, 7, static_cast<unsigned>(c - 7));
    } else {
        static const char kOther[] = "!\"%&'()*+,-./:;<=>?_ ^";
        const char* p = strchr(kOther, c);
        // Bytes that no mode can encode arrive here through the latches, are not found, and end
        // the encodation with ENCT_ERROR.
        ok = p && Put(e, 8, static_cast<unsigned>(232 + (p - kOther)));
        if (c == '^') mode = ENCT_NUMERIC;
    }
    return ok ? mode : ENCT_ERROR;
}

// Fills the symbol with repeated 00100 and returns its size. The last group is cut to its leading
// bits, so three free bits receive 001.
int insertPad(encodeT* e)
{
    int result = 0;
    int free = getUnusedBitCnt(e, e->nBits, &result, static_cast<int>(e->nParam), static_cast<int>(e->eTarget));
    if (free < 0) return -1;
    for (; free > 4; free -= 5)
        if (!Put(e, 5, 4)) return -1;
    if (free > 0 && !Put(e, free, 4u >> (5 - free))) return -1;
    return result;
}

}  // namespace

// Expanded from kClasses at compile time, so the public table and the constexpr one cannot differ.
const unsigned char iswhat[256] = {
#define ZV_ROW(r) kClasses.v[r * 16 + 0], kClasses.v[r * 16 + 1], kClasses.v[r * 16 + 2], kClasses.v[r * 16 + 3], \
    kClasses.v[r * 16 + 4], kClasses.v[r * 16 + 5], kClasses.v[r * 16 + 6], kClasses.v[r * 16 + 7],            \
    kClasses.v[r * 16 + 8], kClasses.v[r * 16 + 9], kClasses.v[r * 16 + 10], kClasses.v[r * 16 + 11],          \
    kClasses.v[r * 16 + 12], kClasses.v[r * 16 + 13], kClasses.v[r * 16 + 14], kClasses.v[r * 16 + 15]
    ZV_ROW(0), ZV_ROW(1), ZV_ROW(2), ZV_ROW(3), ZV_ROW(4), ZV_ROW(5), ZV_ROW(6), ZV_ROW(7),
    ZV_ROW(8), ZV_ROW(9), ZV_ROW(10), ZV_ROW(11), ZV_ROW(12), ZV_ROW(13), ZV_ROW(14), ZV_ROW(15)
#undef ZV_ROW
};

// Returns the previous function so that a caller can restore it; null removes the current one.
GS1ComponentCapacityFn GS1SetComponentCapacity(GS1ComponentCapacityFn fn)
{
    const GS1ComponentCapacityFn old = g_componentCapacity;
    g_componentCapacity = fn;
    return old;
}

int _checkISO646data(const unsigned char* data, int len, int allowBackslash, int* position)
{
    int i = 0;
    // The length counts: a zero byte inside the data is a refused byte, not
    // its end.
    while (i < len && data && ((iswhat[data[i]] & ~kEnd) != 0 || (allowBackslash && data[i] == '\\'))) ++i;
    if (position) *position = i;
    return i == len ? 1 : 0;
}

// Writes at an absolute position without touching any encodeT, which lets _GenDataWordsRSSExp
// patch bits after packing. It takes at most 16 bits, so the 20-bit weight field has to go through
// Put.
BCRESULT putBits(unsigned char* buffer, int position, int n, unsigned value)
{
    if (!buffer || n < 0 || n > 16 || position < 0) return BCE_INPUT_TOO_LONG;
    BitStream bits(buffer, GS1_MAX_BITS);
    return bits.Write(static_cast<size_t>(position), value, n) ? BCE_OK : BCE_INPUT_TOO_LONG;
}

int getVal12(const unsigned char* buffer, int i)
{
    return static_cast<int>(BitStream::ReadBits(buffer, GS1_MAX_BITS, 12 * static_cast<size_t>(i), 12));
}

// Each month has 32 day slots and each year 384: 250314 becomes 25 * 384 + 2 * 32 + 14 = 9678.
int yymmdd(const unsigned char* d)
{
    return Number(d, 0, 2) * 384 + (Number(d, 2, 2) - 1) * 32 + Number(d, 4, 2);
}

int getUnusedBitCnt(encodeT* e, int bitsUsed, int* result, int param, int target)
{
    if (target == static_cast<int>(ENCTGT_EXPANDED)) {
        // The limit is 21 words of twelve bits. Beyond it the result is negative, by the number of
        // excess bits.
        if (bitsUsed > 252) {
            if (result) *result = 0;
            return 252 - bitsUsed;
        }
        int w = (bitsUsed + 11) / 12;
        if (w < 3) w = 3;
        // The check character makes w + 1 characters, and a stacked row may not hold just one.
        // With param 4, 90 bits need 8 words, and 9 % 4 == 1 raises that to 9, leaving 18 bits
        // free. The step can reach 22, which _GenDataWordsRSSExp refuses.
        if (param > 0 && (w + 1) % param == 1) ++w;
        if (result) *result = w;
        return 12 * w - bitsUsed;
    }
    if (target >= static_cast<int>(ENCTGT_CC_A) && target <= static_cast<int>(ENCTGT_CC_C) && g_componentCapacity)
        return g_componentCapacity(e, bitsUsed, result, param, target);
    return -1;
}

int _packData(tag_BarCode* bc, unsigned char* data, unsigned char* buffer, int param, int target)
{
    if (!data || !buffer) return -1;
    encodeT e{};
    e.pszData = data;
    e.pbBuffer = buffer;
    e.nDINumber = -1;
    e.nParam = static_cast<unsigned>(param);
    e.eTarget = static_cast<unsigned>(target);
    e.pBarCode = bc;
    if (target == static_cast<int>(ENCTGT_EXPANDED)) {
        // Starts behind bit 0, so the linkage flag already in the buffer is kept.
        e.nBits = 1;
        e.eMode = doLinMethods(&e);
    } else {
        e.eMode = doMethods(&e);
    }
    // Each call encodes one step or one latch and returns the next mode, until the end or an
    // error.
    for (;;) {
        switch (e.eMode) {
        case ENCT_NUMERIC: e.eMode = procNUM(&e); break;
        case ENCT_ALNUM: e.eMode = procALNU(&e); break;
        case ENCT_ISO646: e.eMode = procISO(&e); break;
        case ENCT_END:
            // insertPad has to run before nBits is read, because padding raises the count to the
            // full symbol size.
            if (target == static_cast<int>(ENCTGT_CC_C)) return insertPad(&e) > 0 ? e.nBits / 8 : -1;
            return insertPad(&e);
        default: return -1;
        }
    }
}

BCRESULT _GenDataWordsRSSExp(tag_BarCode* bc, int segments)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    const int len = bc->nIntDataLen;
    // Packing changes the data in place and needs a terminator, so it works on a private copy.
    unsigned char* copy = static_cast<unsigned char*>(malloc(static_cast<size_t>(len) + 1));
    if (!copy) return BCE_OUT_OF_MEMORY;
    if (len > 0) memcpy(copy, bc->pIntData, static_cast<size_t>(len));
    copy[len] = 0;
    unsigned char buffer[GS1_BUFFER_BYTES] = {};
    putBits(buffer, 0, 1, bc->compSym.bCCPresent ? 1u : 0u);
    const int w = _packData(bc, copy, buffer, segments, ENCTGT_EXPANDED);
    // Where the method left the variable-length field.
    int vlf = -1;
    // The method bits are read back to find the field. The fixed-length weight methods match none
    // of these tests and leave vlf at -1.
    if (getVal12(buffer, 0) >> 10 & 1)
        vlf = 2;  // method 1
    else if ((getVal12(buffer, 0) >> 9 & 1) == 0)
        vlf = 3;  // method 00
    else if ((getVal12(buffer, 0) >> 6 & 0xF) == 0xC || (getVal12(buffer, 0) >> 6 & 0xF) == 0xD)
        vlf = 6;  // methods 01100 and 01101
    free(copy);
    if (w < 0 || w > 21) return BCE_INPUT_TOO_LONG;
    if (vlf >= 0) {
        // The first bit is set when the character count w + 1 is odd, the second when it exceeds
        // 14. For w = 8 that gives 1 and 0.
        putBits(buffer, vlf, 1, (w + 1) % 2 ? 1u : 0u);
        putBits(buffer, vlf + 1, 1, w > 13 ? 1u : 0u);
    }
    // The array is allocated once and reused by later calls, so entries from nDataWords on may
    // hold old words.
    if (!bc->rss.pwDataWords) {
        bc->rss.pwDataWords = static_cast<uint16_t*>(calloc(1, RSS_DATAWORDS_BYTES));
        if (!bc->rss.pwDataWords) return BCE_OUT_OF_MEMORY;
    }
    for (int i = 0; i < w; ++i) bc->rss.pwDataWords[i] = static_cast<uint16_t>(getVal12(buffer, i));
    bc->rss.nDataWords = w;
    return BCE_OK;
}
