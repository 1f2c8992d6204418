// The PDF417 family's encoder: compaction (ISO/IEC 15438 5.4), GLI/ECI,
// the Macro PDF417 control block, MicroPDF417 mode prefixes and versions
// (ISO/IEC 24728), the base-928 compaction of CC-A (ISO/IEC 24723), rows and
// columns, and the Reed-Solomon check codewords over GF(929).
#include "twod/pdf417.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/hibc.h"
#include "core/libstate.h"
#include "rslib/RSLib.h"

namespace {

// Check codewords are computed modulo 929. That is a prime with 3 as a primitive root, so the
// generator roots 3^1, 3^2 and so on up to degree 512 are all different.
constexpr int kModulus = 929;
constexpr int kLevels = 9;
// Check codewords of the highest level, more than any MicroPDF417 version has.
constexpr int kMaxChecks = 512;

// The latch codewords also serve as values of PDFEncode::nMode. BASE928 lies above the highest
// codeword, 928, because it is a mode value here and is not written to the symbol.
constexpr int TEXT_LATCH = 900;
constexpr int BYTE_LATCH = 901;
constexpr int NUMERIC_LATCH = 902;
constexpr int BYTE_SHIFT = 913;
constexpr int BYTE_LATCH_6 = 924;
constexpr int BASE928 = 1000;

enum { SUB_ALPHA = 0, SUB_LOWER = 1, SUB_MIXED = 2, SUB_PUNCT = 3 };
enum {
    // Rows of pcTC_PDF behind the 128 characters. The entry in the column of the current sub-mode
    // is the value that switches out of that sub-mode.
    SW_LATCH_LOWER = 128,
    SW_SHIFT_PUNCT = 129,
    SW_LATCH_MIXED = 130,
    SW_SHIFT_ALPHA = 131,
    SW_LATCH_ALPHA = 132,
    SW_LATCH_PUNCT = 133
};

// The generator polynomials: published once, read without a lock until the
// library stops.
std::atomic<int*> s_pnGenPoly[kLevels];
std::atomic<int*> s_pnPolyMPDF[MPDF_POLY_SLOTS];
// prod(x - 3^j), x^0 first, for j up to the degree of the highest level
// built: the levels are built in order on first need, each extending the
// product of the one below, so that a process making level 3 symbols does
// not pay the 512 multiplications of level 8. Under CS_PDF.
std::vector<int> s_genProduct;
int s_nGenDegree = 0;

// pwr928[k]: the seven base-928 digits of 2^k, most significant first.
int s_pwr928[69][7];
std::once_flag s_pwr928Once;

void init928()
{
    // Each row is the row before it doubled in base 928, carrying from the last digit towards the
    // first: 2^10 = 1024 becomes 1 and 96 in the last two digits. Seven digits are enough for
    // every row, since 928^7 is larger than 2^69.
    s_pwr928[0][6] = 1;
    for (int k = 1; k < 69; ++k) {
        int carry = 0;
        for (int j = 6; j >= 0; --j) {
            const int v = s_pwr928[k - 1][j] * 2 + carry;
            s_pwr928[k][j] = v % 928;
            carry = v / 928;
        }
    }
}

// A bounded writer into a codeword buffer: a write past its room is
// dropped and remembered, so the create answers BCE_INPUT_TOO_LONG instead
// of overrunning.
struct CWBuf {
    uint16_t* p;
    int pos;
    int cap;
    bool overflow;
    void put(int v)
    {
        if (pos < cap)
            p[pos++] = static_cast<uint16_t>(v);
        else
            overflow = true;
    }
};

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// A character counts as text when at least one sub-mode has a value for it; 255 marks a missing
// one. The range test must come first because function codes and bytes above 127 have no character
// row.
bool IsTextChar(int c)
{
    if (c < 0 || c > 127) return false;
    const unsigned char* t = pcTC_PDF[c];
    return t[0] != 255 || t[1] != 255 || t[2] != 255 || t[3] != 255;
}

// Whether sub-mode sub can write c. Without the range test a byte of 128 or more would read one of
// the switch rows, or run past the table.
bool Holds(int sub, int c) { return c >= 0 && c < 128 && pcTC_PDF[c][sub] != 255; }

// Length of the digit run from pos.
int GetNextNumbers(const uint16_t* d, int pos, int end)
{
    int n = 0;
    while (pos + n < end && IsDigit(d[pos + n])) ++n;
    return n;
}

// Length of the text run from pos: a digit run of 13 or more ends it.
int GetNextText(const uint16_t* d, int pos, int end)
{
    int n = 0;
    while (pos + n < end) {
        const int c = d[pos + n];
        if (IsDigit(c)) {
            const int a = GetNextNumbers(d, pos + n, end);
            // Runs of 13 digits or more are left to numeric compaction. A shorter run is taken
            // whole, so the text length of "AB12" is 4.
            if (a >= 13) break;
            n += a;
        } else if (IsTextChar(c)) {
            ++n;
        } else {
            break;
        }
    }
    return n;
}

// Length of the byte run from pos: it ends before a function code, before a
// digit run of 13, and before a run of text that is worth text compaction.
int GetNextByte(const uint16_t* d, int pos, int end)
{
    // s counts the text characters at the end of what was taken. When a fifth one arrives they are
    // handed back, so that text compaction can start at the first of them: for byte 0x80 followed
    // by "abcde", taken is 5 and s is 4 on reaching 'e', and the result is 1.
    int taken = 0, s = 0;
    while (pos + taken < end) {
        const int c = d[pos + taken];
        if (c >= 256) break;
        if (!IsTextChar(c)) {
            ++taken;
            s = 0;
        } else if (IsDigit(c)) {
            const int a = GetNextNumbers(d, pos + taken, end);
            if (a > 12) break;
            if (s + a > 4) {
                taken -= s;
                break;
            }
            s += a;
            taken += a;
        } else {
            if (s >= 4) {
                taken -= s;
                break;
            }
            ++s;
            ++taken;
        }
    }
    // The result is at least 1 because the encoding loop advances by it; with 0 it would stay at
    // the same element.
    return taken > 0 ? taken : 1;
}

// ---- Compaction steps -------------------------------------------------------

// Text compaction of len characters (ISO/IEC 15438 5.4.2); the sub-mode
// reached is left in e->nSubMode.
BCRESULT ComputeTextMode(CWBuf& cw, PDFEncode* e, const uint16_t* d, int start, int len)
{
    // A negative nSubMode asks for an explicit latch: 900 is written and the text starts in Alpha.
    // Otherwise the text goes on in the sub-mode given, without a latch.
    int cur = e->nSubMode;
    if (cur < 0) {
        cw.put(TEXT_LATCH);
        cur = SUB_ALPHA;
    }
    // Two values below 30 share a codeword, first * 30 + second: 7 and 4 make 214. half keeps the
    // first one until its partner arrives and is -1 when none is waiting.
    int half = -1;
    auto add = [&](int v) {
        if (half < 0) {
            half = v;
        } else {
            cw.put(half * 30 + v);
            half = -1;
        }
    };
    auto sw = [&](int code, int from) { add(pcTC_PDF[code][from]); };
    const int end = start + len;
    int i = start;
    while (i < end) {
        int run[4], ns[4];
        // For each sub-mode, run is the number of characters from i on that it can hold without a
        // break, and ns is the same run without its spaces. The best sub-mode is picked by ns, so
        // spaces do not weigh in the choice.
        for (int s = 0; s < 4; ++s) {
            run[s] = ns[s] = 0;
            while (i + run[s] < end && Holds(s, d[i + run[s]])) {
                if (d[i + run[s]] != ' ') ++ns[s];
                ++run[s];
            }
        }
        if (!run[0] && !run[1] && !run[2] && !run[3]) return BCE_WRONG_CHARACTER;
        int best = 0;
        for (int s = 1; s < 4; ++s)
            if (ns[s] > ns[best]) best = s;
        // Only Lower uses this look-ahead. It counts how many of the next four characters each
        // sub-mode holds, which decides between shifting for one character and latching.
        int cnt[4] = {0, 0, 0, 0};
        if (cur == SUB_LOWER) {
            const int look = end - i < 4 ? end - i : 4;
            for (int s = 0; s < 4; ++s)
                for (int j = 0; j < look; ++j)
                    if (Holds(s, d[i + j])) ++cnt[s];
        }
        int target = cur, k = 0;
        bool shift = false;
        // While the current sub-mode holds the next character, its whole run is taken and no
        // switch is written, even if another sub-mode has a longer run.
        if (run[cur] > 0) {
            k = run[cur];
        } else if (best == SUB_ALPHA) {
            target = SUB_ALPHA;
            // A short group of capitals within lower case is shifted one by one. In "aBcd" at 'B',
            // ns[0] is 1 and cnt[1] is 2, so 'B' gets a shift; four capitals in a row give ns[0] =
            // 4 and a latch.
            if (cur == SUB_LOWER && ns[0] <= 3 && (cnt[1] > 0 || cnt[0] <= 1)) {
                shift = true;
                k = 1;
            } else {
                k = run[0];
            }
        } else if (best == SUB_LOWER) {
            target = SUB_LOWER;
            k = run[1];
        } else if (ns[2] > 1 || (run[2] > 0 && run[3] == 0)) {
            // Here the best run is Mixed or Punctuation. Mixed is latched when it can write at
            // least two characters other than spaces, or when Punctuation cannot write the next
            // character at all.
            target = SUB_MIXED;
            k = run[2];
        } else if (run[3] > 0 && run[2] == 0) {
            target = SUB_PUNCT;
            // Latching Punctuation costs two switch values from Alpha or Lower, through Mixed, but
            // one from Mixed itself. So it takes a run of more than 3, or more than 2 from Mixed;
            // shorter runs pay one shift for each character.
            if (ns[best] > 3 || (cur == SUB_MIXED && ns[best] > 2)) {
                k = run[3];
            } else {
                shift = true;
                k = 1;
            }
        } else if (cur == SUB_LOWER && cnt[1] == 0 && cnt[0] > 1) {
            // Both sub-modes hold the character and capitals follow. Lower reaches Alpha only
            // through Mixed, so the latch to Mixed is a step that the capitals would need anyway.
            target = SUB_MIXED;
            k = run[2];
        } else {
            target = SUB_PUNCT;
            shift = true;
            k = 1;
        }
        if (target != cur) {
            if (shift) {
                sw(target == SUB_ALPHA ? SW_SHIFT_ALPHA : SW_SHIFT_PUNCT, cur);
            } else {
                // Some sub-modes have no direct latch between them: Lower reaches Alpha through
                // Mixed, Punctuation leaves through Alpha, and Punctuation is entered from Mixed.
                // Each value is looked up in the column of the sub-mode reached so far, so the
                // order of the two calls matters.
                switch (target) {
                case SUB_ALPHA:
                    if (cur == SUB_LOWER) {
                        sw(SW_LATCH_MIXED, SUB_LOWER);
                        sw(SW_LATCH_ALPHA, SUB_MIXED);
                    } else {
                        sw(SW_LATCH_ALPHA, cur);
                    }
                    break;
                case SUB_LOWER:
                    if (cur == SUB_PUNCT) {
                        sw(SW_LATCH_ALPHA, SUB_PUNCT);
                        sw(SW_LATCH_LOWER, SUB_ALPHA);
                    } else {
                        sw(SW_LATCH_LOWER, cur);
                    }
                    break;
                case SUB_MIXED:
                    if (cur == SUB_PUNCT) {
                        sw(SW_LATCH_ALPHA, SUB_PUNCT);
                        sw(SW_LATCH_MIXED, SUB_ALPHA);
                    } else {
                        sw(SW_LATCH_MIXED, cur);
                    }
                    break;
                default:
                    if (cur != SUB_MIXED) sw(SW_LATCH_MIXED, cur);
                    sw(SW_LATCH_PUNCT, SUB_MIXED);
                    break;
                }
            }
        }
        // A target that cannot hold the next character must be refused here, because the loop
        // below would otherwise pack the table's 255 as if it were a value. A k of 0 would leave i
        // where it is.
        if (k <= 0 || !Holds(target, d[i])) return BCE_WRONG_CHARACTER;
        for (int j = 0; j < k; ++j) add(pcTC_PDF[d[i + j]][target]);
        i += k;
        // A shift covers a single value, after which the reader is back in the old sub-mode, so
        // cur changes for latches only.
        if (!shift) cur = target;
    }
    // An odd number of values leaves half a codeword, which is filled up with 29: a waiting 5
    // becomes 5 * 30 + 29 = 179.
    if (half >= 0) add(29);
    e->nSubMode = cur;
    return BCE_OK;
}

// Six bytes as a base-256 number to five base-900 codewords.
void Base256To900(CWBuf& cw, const uint16_t* d)
{
    // 256^6 is below 900^5, so five digits hold any six bytes. The remainders come lowest first
    // and fill out from its end: the bytes 0, 0, 0, 0, 4, 1 are 1025 and give 0, 0, 0, 1, 125.
    uint64_t v = 0;
    for (int i = 0; i < 6; ++i) v = (v << 8) | (d[i] & 0xFF);
    int out[5];
    for (int i = 4; i >= 0; --i) {
        out[i] = static_cast<int>(v % 900);
        v /= 900;
    }
    for (int x : out) cw.put(x);
}

BCRESULT ComputeByteMode(CWBuf& cw, PDFEncode* e, const uint16_t* d, int start, int len, bool shift)
{
    // All elements are tested before the first write, so a refused run adds no codewords. Function
    // codes lie above 255 and are refused here too.
    for (int i = 0; i < len; ++i)
        if (d[start + i] > 255) return BCE_WRONG_CHARACTER;
    if (shift) {
        for (int i = 0; i < len; ++i) {
            cw.put(BYTE_SHIFT);
            cw.put(d[start + i]);
        }
        // 913 applies to one byte, after which the reader is in text compaction again. Setting the
        // mode back spares the next text run a latch.
        e->nMode = TEXT_LATCH;
        return BCE_OK;
    }
    // 924 announces that the bytes divide evenly into groups of six, 901 that some may be left
    // over. Twelve bytes take 924 and ten codewords; eight bytes take 901, five codewords and then
    // two bytes written as they are.
    cw.put(len % 6 == 0 ? BYTE_LATCH_6 : BYTE_LATCH);
    int i = 0;
    for (; i + 6 <= len; i += 6) Base256To900(cw, d + start + i);
    for (; i < len; ++i) cw.put(d[start + i]);
    return BCE_OK;
}

// Decimal digits (with the leading 1 already in front) to base 900, as many
// codewords as the value needs, or at least minCount.
void Base10To900(CWBuf& cw, std::vector<int> digits, int minCount)
{
    // Long division by 900 on the list of digits: every pass gives one base-900 digit, lowest
    // first, until the quotient is 0. The digits 1, 2, 3, 4 leave 334 with quotient 1, then 1 with
    // quotient 0, and are written in reverse as 1, 334.
    std::vector<int> out;
    while (!(digits.size() == 1 && digits[0] == 0) && !digits.empty()) {
        std::vector<int> q;
        int rem = 0;
        for (int dg : digits) {
            const int cur = rem * 10 + dg;
            const int qd = cur / 900;
            rem = cur % 900;
            // Leading zeros of the quotient are dropped, so the list shrinks and the loop ends.
            if (!q.empty() || qd) q.push_back(qd);
        }
        out.push_back(rem);
        digits = q.empty() ? std::vector<int>{0} : q;
    }
    while (static_cast<int>(out.size()) < minCount) out.push_back(0);
    for (auto it = out.rbegin(); it != out.rend(); ++it) cw.put(*it);
}

// Numeric compaction of len digit characters (ISO/IEC 15438 5.4.4).
void NumericDigits(CWBuf& cw, const char* digits, int len)
{
    int i = 0;
    while (len - i > 0) {
        const int take = len - i > 43 ? 44 : len - i;
        std::vector<int> v;
        v.reserve(static_cast<size_t>(take) + 1);
        // The 1 in front preserves leading zeros, which a plain number would lose: "0012" is
        // encoded as 10012 and gives 11, 112.
        v.push_back(1);
        for (int j = 0; j < take; ++j) v.push_back(digits[i + j] - '0');
        // A 1 followed by 44 digits lies between 900^14 and 900^15, so a full group always takes
        // 15 codewords.
        Base10To900(cw, v, take == 44 ? 15 : 0);
        i += take;
    }
}

void ComputeNumberMode(CWBuf& cw, PDFEncode* e, const uint16_t* d, int start, int len)
{
    // bNumLatch is 0 where numeric compaction is already in force, after a mode prefix that
    // implies it or behind another numeric run.
    if (e->bNumLatch) cw.put(NUMERIC_LATCH);
    std::string s;
    s.reserve(static_cast<size_t>(len));
    for (int i = 0; i < len; ++i) s.push_back(static_cast<char>(d[start + i]));
    NumericDigits(cw, s.data(), len);
}

// Base-928 compaction of the CC-A bit string (ISO/IEC 24723 5.4.3): groups
// of 69 bits, b bits giving b / 10 + 1 codewords.
BCRESULT Encode928(CWBuf& cw, const tag_BarCode* bc)
{
    std::call_once(s_pwr928Once, init928);
    const uint16_t* d = static_cast<const uint16_t*>(bc->pIntData);
    const int bits = bc->nIntDataBits;
    // The elements carry eight bits apiece, most significant first, and the last one may be used
    // in part. The bit count therefore has to stay within 8 times the element count.
    if (bits < 0 || bits > bc->nIntDataLen * 8) return BCE_INVALID_PARAMETER;
    auto bit = [&](int i) { return (d[i / 8] >> (7 - i % 8)) & 1; };
    for (int g = 0; g < bits; g += 69) {
        const int b = bits - g < 69 ? bits - g : 69;
        // Only the last group can be shorter than 69 bits. 25 bits give 25 / 10 + 1 = 3 codewords,
        // and for every b up to 69 the n digits are enough, since 928^n exceeds 2^b.
        const int n = b / 10 + 1;
        int acc[7] = {0, 0, 0, 0, 0, 0, 0};
        for (int i = 0; i < b; ++i) {
            if (!bit(g + i)) continue;
            const int k = b - 1 - i;
            // The digits of the powers are summed without carrying. At most 69 rows of digits up
            // to 927 add up to 63963 in a cell, so one carry pass afterwards is enough.
            for (int j = 0; j < 7; ++j) acc[j] += s_pwr928[k][j];
        }
        for (int j = 6; j > 0; --j) {
            acc[j - 1] += acc[j] / 928;
            acc[j] %= 928;
        }
        // The first 7 - n digits of a short group are zero and are left out.
        for (int j = 7 - n; j < 7; ++j) cw.put(acc[j]);
    }
    return BCE_OK;
}

// Runs the compaction named by nMode on nLen elements from nPos. It does not move nPos, so the
// caller has to advance it.
BCRESULT EncodeStep(CWBuf& cw, PDFEncode* e, tag_BarCode* bc, const uint16_t* d, bool byteShift)
{
    switch (e->nMode) {
    case TEXT_LATCH: return ComputeTextMode(cw, e, d, e->nPos, e->nLen);
    case BYTE_LATCH: return ComputeByteMode(cw, e, d, e->nPos, e->nLen, byteShift);
    case NUMERIC_LATCH: ComputeNumberMode(cw, e, d, e->nPos, e->nLen); return BCE_OK;
    case BASE928: return Encode928(cw, bc);
    default: return BCE_INVALID_PARAMETER;
    }
}

// GLI / ECI (ISO/IEC 15438 5.5): the marker at pos and up to 6 digits;
// *used receives the elements consumed.
BCRESULT GenGLI(CWBuf& cw, const uint16_t* d, int pos, int end, int* used)
{
    if (end - pos < 2) return BCE_INVALID_PARAMETER;
    int n = 0;
    long v = 0;
    while (n < 6 && pos + 1 + n < end && IsDigit(d[pos + 1 + n])) {
        v = v * 10 + (d[pos + 1 + n] - '0');
        ++n;
    }
    *used = 1 + n;
    // The size of the number selects the marker codeword: 927 with one codeword up to 899, 926
    // with two up to 810899, and 925 with one up to 811799.
    if (v <= 899) {
        cw.put(927);
        cw.put(static_cast<int>(v));
    } else if (v <= 810899) {
        // Always both codewords: a single one would make a reader take the
        // next data codeword as the second half of the number.
        cw.put(926);
        // For 30000 this gives 30000 / 900 - 1 = 32 and then 300. The 1 is taken off because this
        // form starts at 900.
        cw.put(static_cast<int>(v / 900 - 1));
        cw.put(static_cast<int>(v % 900));
    } else if (v <= 811799) {
        cw.put(925);
        cw.put(static_cast<int>(v - 810900));
    }
    return BCE_OK;
}

// FNC1 or the symbol separator in the emulation modes (ISO/IEC 24728 5.4.1).
BCRESULT InsertFNC1orSEP(CWBuf& cw, PDFEncode* e, tag_BarCode* bc, const uint16_t* d, int end, bool separator)
{
    ++e->nPos;  // the function element
    // A separator is the same codeword written twice in a row.
    const int times = separator ? 2 : 1;
    const int c = GetNextNumbers(d, e->nPos, end);
    // Ten digits are enough for numeric compaction here, against 13 in the encoding loop.
    if (c >= 10) {
        for (int i = 0; i < times; ++i) cw.put(905);
        e->nMode = NUMERIC_LATCH;
        e->nLen = c;
        const BCRESULT hr = EncodeStep(cw, e, bc, d, false);
        e->nPos += c;
        return hr;
    }
    const int t = GetNextText(d, e->nPos, end);
    e->nMode = TEXT_LATCH;
    const int next = e->nPos < end ? d[e->nPos] : 0;
    const bool letter = (next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z');
    // 903 stands before text that starts with a letter and 904 before anything else. They set the
    // reader to Alpha and Mixed, which nSubMode follows, so the text needs no latch.
    for (int i = 0; i < times; ++i) cw.put(t > 0 && letter ? 903 : 904);
    e->nSubMode = t > 0 && letter ? SUB_ALPHA : SUB_MIXED;
    // With no text behind the function element nPos already stands on the next one, and the
    // encoding loop carries on from there.
    if (t == 0) return BCE_OK;
    e->nLen = t;
    const BCRESULT hr = EncodeStep(cw, e, bc, d, false);
    e->nPos += t;
    return hr;
}

// GS1 mod-10 check digit of digits[0..n-1] (the digit that follows them).
int GS1CheckDigit(const uint16_t* digits, int n)
{
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        // The weights 3 and 1 alternate from the right, starting with 3 on the last digit. For a 1
        // followed by twelve zeros the sum is 3 and the check digit 7; the outer remainder turns a
        // 10 into 0.
        const int w = ((n - i) % 2 == 1) ? 3 : 1;
        sum += (digits[i] - '0') * w;
    }
    return (10 - sum % 10) % 10;
}

// A composite component overrides the mode set in the record: type 2 uses the CC-A prefix, types 3
// and 4 share the CC-B one.
int EffectiveMode(const tag_BarCode* bc)
{
    if (bc->compSym.nCCTypeUsed == 2) return MPDFMODE_CC_A;
    if (bc->compSym.nCCTypeUsed == 3 || bc->compSym.nCCTypeUsed == 4) return MPDFMODE_CC_B;
    return bc->mpdf417.eMode;
}

// The MicroPDF417 / composite mode prefix (ISO/IEC 24728 5.4.1, ISO/IEC
// 24723 5.4); may encode a first run.
BCRESULT GenMPDFModePrefixes(tag_BarCode* bc, CWBuf& cw, const uint16_t* d, int end, PDFEncode* e)
{
    const int mode = EffectiveMode(bc);
    const int dlen = GetNextNumbers(d, 0, end);
    const int tlen = GetNextText(d, 0, end);
    // The prefix codeword already puts the reader into numeric compaction, so bNumLatch is cleared
    // to leave out 902. nPos moves past the run, and the encoding loop continues behind it.
    auto numeric = [&](int pos, int n) {
        e->nMode = NUMERIC_LATCH;
        e->bNumLatch = 0;
        e->nPos = pos;
        e->nLen = n;
        ComputeNumberMode(cw, e, d, pos, n);
        e->nPos = pos + n;
        return BCE_OK;
    };
    auto text = [&]() {
        e->nMode = TEXT_LATCH;
        e->nSubMode = SUB_ALPHA;
        e->nPos = 0;
        e->nLen = tlen;
        const BCRESULT hr = ComputeTextMode(cw, e, d, 0, tlen);
        e->nPos = tlen;
        return hr;
    };
    auto wrong = [&]() {
        bc->nInvalidDataPos = 0;
        return BCE_WRONG_CHARACTER;
    };
    // The encoding loop accepts FNC1 and separator elements only while bFuncChars is set;
    // otherwise it answers BCE_WRONG_CHARACTER.
    if (mode >= 1 && mode <= 4) e->bFuncChars = 1;
    switch (mode) {
    case MPDFMODE_NONE: e->nMode = BYTE_LATCH; return BCE_OK;
    case MPDFMODE_903_905:
        if (dlen > 15 && d[0] == '0' && d[1] == '1') {
            // The 14-digit item number's check digit is implied: it must be
            // the right one, or the reader would restore a different number.
            if (d[15] - '0' != GS1CheckDigit(d + 2, 13)) return BCE_WRONG_CHECK_DIGIT;
            cw.put(905);
            std::string s;
            // The codeword implies the leading 01, and the check digit at index 15 can be computed
            // again, so both are left out: 16 digits shrink to 13.
            for (int i = 2; i < dlen; ++i)
                if (i != 15) s.push_back(static_cast<char>(d[i]));
            e->nMode = NUMERIC_LATCH;
            e->bNumLatch = 0;
            NumericDigits(cw, s.data(), static_cast<int>(s.size()));
            e->nPos = dlen;
            return BCE_OK;
        }
        if (dlen > 12) {
            cw.put(904);
            return numeric(0, dlen);
        }
        if (tlen > 0) {
            cw.put(903);
            return text();
        }
        return wrong();
    case MPDFMODE_910_911:
    case MPDFMODE_908_909: {
        const int base = mode == MPDFMODE_910_911 ? 910 : 908;
        if (dlen > 12) {
            cw.put(base + 1);
            return numeric(0, dlen);
        }
        if (tlen > 0) {
            cw.put(base);
            return text();
        }
        return wrong();
    }
    case MPDFMODE_906_915:
        if (dlen > 7 && d[0] == '1' && (d[1] == '1' || d[1] == '3' || d[1] == '5' || d[1] == '7')) {
            // The kind of date and a following 10 or 21 are folded into month and day. ev is 0 for
            // 17, 1 for 15, 2 for 13 and 3 for 11, and adds 13 each to the month; x adds 32 each
            // to the day. 11 with December 24 and a following 21 gives 12 + 39 = 51 and 24 + 64 =
            // 88.
            const int ev = 3 - (d[1] - '1') / 2;
            int x = 0;
            if (dlen > 9 && d[8] == '1' && d[9] == '0') x = 1;
            if (dlen > 9 && d[8] == '2' && d[9] == '1') x = 2;
            const int month = (d[4] - '0') * 10 + (d[5] - '0') + 13 * ev;
            const int day = (d[6] - '0') * 10 + (d[7] - '0') + 32 * x;
            // Both numbers must fit in two digits. A real date stays below that limit, with at
            // most 12 + 39 = 51 and 31 + 64 = 95.
            if (month > 99 || day > 99) return wrong();
            cw.put(912);
            std::string s;
            s.push_back(static_cast<char>(d[2]));
            s.push_back(static_cast<char>(d[3]));
            s.push_back(static_cast<char>('0' + month / 10));
            s.push_back(static_cast<char>('0' + month % 10));
            s.push_back(static_cast<char>('0' + day / 10));
            s.push_back(static_cast<char>('0' + day % 10));
            // A folded 10 or 21 at index 8 is skipped, as the day already carries it.
            for (int i = x > 0 ? 10 : 8; i < dlen; ++i) s.push_back(static_cast<char>(d[i]));
            e->nMode = NUMERIC_LATCH;
            e->bNumLatch = 0;
            NumericDigits(cw, s.data(), static_cast<int>(s.size()));
            e->nPos = dlen;
            return BCE_OK;
        }
        if (dlen > 1 && d[0] == '1' && d[1] == '0') {
            cw.put(914);
            // The codeword stands for the two leading digits, so they are not encoded. If nothing
            // follows them, the codeword stands alone.
            return numeric(2, dlen - 2);
        }
        if (dlen > 1 && d[0] == '2' && d[1] == '1') {
            cw.put(915);
            return numeric(2, dlen - 2);
        }
        if (dlen > 12) {
            cw.put(907);
            return numeric(0, dlen);
        }
        if (tlen > 0) {
            cw.put(906);
            e->bNumLatch = 1;
            return text();
        }
        return wrong();
    case MPDFMODE_916:
        cw.put(916);
        // Nothing is encoded yet and nPos stays 0. The encoding loop finds numeric compaction in
        // force, so a first run of 13 digits or more gets no 902.
        e->nMode = NUMERIC_LATCH;
        e->bNumLatch = 0;
        e->bFuncChars = 0;
        return BCE_OK;
    case MPDFMODE_917:
        cw.put(917);
        e->nMode = TEXT_LATCH;
        e->nSubMode = SUB_ALPHA;
        e->bFuncChars = 0;
        return BCE_OK;
    case MPDFMODE_CC_A: {
        e->nMode = BASE928;
        const BCRESULT hr = Encode928(cw, bc);
        // The bit string is used up here. Moving nPos to the end keeps GenPDF417Data from encoding
        // the same elements a second time.
        e->nPos = end;
        return hr;
    }
    case MPDFMODE_CC_B: {
        cw.put(920);
        e->nMode = BYTE_LATCH;
        e->nLen = end;
        const BCRESULT hr = ComputeByteMode(cw, e, d, 0, end, false);
        e->nPos = end;
        return hr;
    }
    default: return BCE_INVALID_PARAMETER;
    }
}

// The high-level encoding of the data (the compaction choice).
BCRESULT GenPDF417Data(tag_BarCode* bc, CWBuf& cw)
{
    const uint16_t* d = static_cast<const uint16_t*>(bc->pIntData);
    const int end = d ? bc->nIntDataLen : 0;
    // The encoder starts in text compaction and Alpha, as a PDF417 reader does, so text at the
    // start of the data needs no latch.
    PDFEncode e{0, 0, TEXT_LATCH, SUB_ALPHA, 0, 1};
    BCRESULT hr = BCE_OK;
    const int type = bc->eBCType;
    // Type 4 takes the composite prefix too, even though its symbol is of the PDF417 kind.
    if (IsMicroPDF417Type(type) || bc->compSym.nCCTypeUsed == 4) {
        hr = GenMPDFModePrefixes(bc, cw, d, end, &e);
        if (hr != BCE_OK) return hr;
    }
    // Forced binary writes the rest as one byte run and returns. Since function codes cannot be
    // bytes, the first element above 255 is reported as the invalid position.
    if (e.nPos < end && (bc->eCompression != 0 || bc->pdf417.eEncodingMode == PDFMODE_BINARY)) {
        e.nMode = BYTE_LATCH;
        e.bFuncChars = 0;
        e.nLen = end - e.nPos;
        hr = ComputeByteMode(cw, &e, d, e.nPos, e.nLen, false);
        if (hr == BCE_WRONG_CHARACTER)
            for (int i = e.nPos; i < end; ++i)
                if (d[i] > 255) {
                    bc->nInvalidDataPos = i;
                    break;
                }
        return hr;
    }
    if (bc->pdf417.eEncodingMode != PDFMODE_AUTO && bc->pdf417.eEncodingMode != PDFMODE_BINARY)
        return BCE_INVALID_PARAMETER;
    bool lastShift = false;
    while (e.nPos < end && hr == BCE_OK && !cw.overflow) {
        const int c = d[e.nPos];
        if (c >= 256) {
            if (c == FC_ECI || c == FC_GLI) {
                if (e.nMode == NUMERIC_LATCH) cw.put(NUMERIC_LATCH);
                int used = 0;
                // The marker and its digits span at most seven elements.
                const int lim = end - e.nPos > 7 ? e.nPos + 7 : end;
                hr = GenGLI(cw, d, e.nPos, lim, &used);
                e.nPos += used;
            } else if ((c == FC_FNC1 || c == FC_SYMBOL_SEPARATOR) && e.bFuncChars) {
                // Unlike EncodeStep, this call moves nPos itself.
                hr = InsertFNC1orSEP(cw, &e, bc, d, end, c == FC_SYMBOL_SEPARATOR);
            } else {
                bc->nInvalidDataPos = e.nPos;
                hr = BCE_WRONG_CHARACTER;
            }
            lastShift = false;
            continue;
        }
        const int dl = GetNextNumbers(d, e.nPos, end);
        bool shift = false;
        // The order of the tests is the choice of compaction: numeric from 13 digits on, then text
        // from 5 characters, or from 2 when text is already in force, and bytes for the rest.
        if (dl >= 13) {
            e.bNumLatch = e.nMode != NUMERIC_LATCH;
            e.nMode = NUMERIC_LATCH;
            e.nLen = dl;
        } else {
            const int t = GetNextText(d, e.nPos, end);
            if (t > 4 || (e.nMode == TEXT_LATCH && t > 1)) {
                // -1 makes ComputeTextMode write 900 and start again in Alpha. This happens on
                // leaving another compaction, and after a byte shift that interrupted Punctuation.
                if (e.nMode != TEXT_LATCH || (lastShift && e.nSubMode == SUB_PUNCT)) e.nSubMode = -1;
                e.nMode = TEXT_LATCH;
                e.nLen = t;
            } else {
                const int b = GetNextByte(d, e.nPos, end);
                // Decided before nMode is overwritten below. A lone byte within text costs two
                // codewords with the shift; a byte latch would take two as well, plus a 900 to get
                // back to text.
                shift = b == 1 && e.nMode == TEXT_LATCH;
                e.nMode = BYTE_LATCH;
                e.nLen = b;
            }
        }
        hr = EncodeStep(cw, &e, bc, d, shift);
        lastShift = shift;
        e.nPos += e.nLen;
    }
    return hr;
}

// Text of a control-block field: every character must be text.
BCRESULT GenString(CWBuf& cw, const char* s)
{
    std::vector<uint16_t> v;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) {
        if (!IsTextChar(*p)) return BCE_WRONG_CHARACTER;
        v.push_back(*p);
    }
    // Each field has an encoder state of its own, so it starts in Alpha whatever sub-mode the
    // field before it ended in.
    PDFEncode e{0, 0, TEXT_LATCH, SUB_ALPHA, 0, 0};
    return ComputeTextMode(cw, &e, v.data(), 0, static_cast<int>(v.size()));
}

// Pads with zeros to width, while a longer number keeps all its digits. 12 at width 5 is "00012",
// which becomes 100012 and the codewords 111, 112; any five digits give two codewords. Negative
// values are refused, since a sign is no digit.
BCRESULT GenNumber(CWBuf& cw, long value, int width)
{
    if (value < 0) return BCE_INVALID_PARAMETER;
    char digits[32];
    const int n = snprintf(digits, sizeof digits, "%0*ld", width, value);
    if (n <= 0 || n >= static_cast<int>(sizeof digits)) return BCE_INVALID_PARAMETER;
    NumericDigits(cw, digits, n);
    return BCE_OK;
}

// The Macro PDF417 control block (ISO/IEC 15438 Annex H).
BCRESULT GenPDF417ControlBlock(const tag_BarCode* bc, CWBuf& cw)
{
    const tagBCMacroPDF417& m = bc->pdf417.macro;
    cw.put(928);
    // The record counts segments from 1 and the symbol from 0. An index of 0 becomes -1 here, and
    // GenNumber refuses it.
    BCRESULT hr = GenNumber(cw, m.nSegIndex - 1, 5);
    if (hr == BCE_OK) hr = GenString(cw, m.pszFileID);
    auto field = [&](int designator) {
        cw.put(923);
        cw.put(designator);
    };
    if (hr == BCE_OK && m.pszFileName && *m.pszFileName) {
        field(0);
        hr = GenString(cw, m.pszFileName);
    }
    // A number of -1 and a null or empty text mean that the field is absent. The test of hr in
    // front of each field keeps the first error until the return.
    if (hr == BCE_OK && m.nSegCount != -1) {
        field(1);
        hr = GenNumber(cw, m.nSegCount, 5);
    }
    if (hr == BCE_OK && m.nTimeStamp != -1) {
        field(2);
        hr = GenNumber(cw, m.nTimeStamp, 10);
    }
    if (hr == BCE_OK && m.pszSender && *m.pszSender) {
        field(3);
        hr = GenString(cw, m.pszSender);
    }
    if (hr == BCE_OK && m.pszAddressee && *m.pszAddressee) {
        field(4);
        hr = GenString(cw, m.pszAddressee);
    }
    if (hr == BCE_OK && m.nFileSize != -1) {
        field(5);
        hr = GenNumber(cw, m.nFileSize, 1);
    }
    if (hr == BCE_OK && m.nCheckSum != -1) {
        field(6);
        hr = GenNumber(cw, m.nCheckSum, 5);
    }
    if (hr == BCE_OK && m.bSegLast) cw.put(922);
    return hr;
}

// Extends working, prod(x - 3^j) for j = 1..previousDegree with x^0 first,
// to degree k and returns a copy of it with the highest power first.
int* BuildGenerator(int k, int previousDegree, int* working)
{
    // a is brought back to 3^previousDegree, so only the new factors are multiplied in. From
    // degree 0 to 2 the product is (x - 3)(x - 9) = x^2 - 12x + 27, returned as 1, 917, 27 modulo
    // 929.
    int a = 1;
    for (int j = 1; j <= previousDegree; ++j) a = a * 3 % kModulus;
    for (int j = previousDegree + 1; j <= k; ++j) {
        a = a * 3 % kModulus;
        PolyMulXMinA(working, j, a, working, 0, kModulus);
    }
    // Taken from malloc because _DeInitGeneratorPolynomsPDF417 releases the published arrays with
    // free.
    int* out = static_cast<int*>(malloc(sizeof(int) * static_cast<size_t>(k + 1)));
    if (!out) return nullptr;
    for (int i = 0; i <= k; ++i) out[i] = working[k - i];
    return out;
}

}  // namespace

bool IsPDF417Type(int t)
{
    return t == BCT_PDF417 || t == BCT_PDF417_TRUNCATED || t == BCT_HIBC_LIC_PDF417 || t == BCT_HIBC_PAS_PDF417;
}

bool IsMicroPDF417Type(int t)
{
    return t == BCT_MICROPDF417 || t == BCT_HIBC_LIC_MICROPDF417 || t == BCT_HIBC_PAS_MICROPDF417;
}

int _IsMacroPDF417(const tag_BarCode* bc)
{
    return bc && bc->pdf417.macro.nSegIndex != -1 && bc->pdf417.macro.pszFileID != nullptr;
}

// The automatic level for n codewords before checks: 100 gives level 3, that is 16 check
// codewords. Above 863 it is level 0, whose 2 checks leave the most room for data. MicroPDF417
// answers -1 because its version fixes the checks.
int PDF417_ComputeEclFromCodewords(int type, int n)
{
    if (IsMicroPDF417Type(type)) return -1;
    if (!IsPDF417Type(type)) return 0;
    if (n <= 40) return 2;
    if (n <= 160) return 3;
    if (n <= 320) return 4;
    if (n <= 863) return 5;
    return 0;
}

// The same limits with the checks of the level included: 40 + 8 = 48, 160 + 16 = 176, 320 + 32 =
// 352 and 863 + 64 = 927.
int PDF417_ComputeEclFromTotalCodewords(int type, int n)
{
    if (IsMicroPDF417Type(type)) return -1;
    if (!IsPDF417Type(type)) return 0;
    if (n <= 48) return 2;
    if (n <= 176) return 3;
    if (n <= 352) return 4;
    if (n <= 927) return 5;
    return 0;
}

int PDF417_CountErrorCorrectionCodewords(int level) { return (level >= 0 && level <= 8) ? 2 << level : 0; }

const tag_MPDFVersionInfo* _GetCCVersionInfo(int cca, int* count)
{
    if (count) *count = cca ? CCA_VERSION_COUNT : MPDF_VERSION_COUNT;
    return cca ? CCAVersionInfo : MPDFVersionInfo;
}

// CC-A has a table of its own, so nVersionUsed means something only together with nCCTypeUsed. An
// index outside the table in use gives null, which callers must test.
const tag_MPDFVersionInfo* _GetUsedVersionInfo(const tag_BarCode* bc)
{
    int count = 0;
    const tag_MPDFVersionInfo* t = _GetCCVersionInfo(bc->compSym.nCCTypeUsed == 2, &count);
    const int v = bc->mpdf417.nVersionUsed;
    return (v >= 0 && v < count) ? &t[v] : nullptr;
}

int _GetCountPDFErrorCode(const tag_BarCode* bc)
{
    if (IsMicroPDF417Type(bc->eBCType)) {
        const tag_MPDFVersionInfo* v = _GetUsedVersionInfo(bc);
        return v ? v->nECCodeWords : 0;
    }
    return PDF417_CountErrorCorrectionCodewords(bc->pdf417.nECLevelUsed);
}

// -1 leaves a dimension free. If both are given they are merely clamped, so rows times columns can
// be less than n; _CreatePDF417 answers that with BCE_INPUT_TOO_LONG.
int ComputeRowsColsOfPDF417(int n, double ratioRows, double ratioCols, int* rows, int* columns)
{
    auto clamp = [](int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; };
    auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
    int r = *rows, c = *columns;
    if (r != -1) r = clamp(r, 3, 90);
    if (c != -1) c = clamp(c, 1, 30);
    if (r != -1 && c != -1) {
        // both kept
    } else if (r != -1) {
        c = clamp(ceilDiv(n, r), 1, 30);
    } else if (c != -1) {
        r = clamp(ceilDiv(n, c), 3, 90);
    } else {
        if (ratioRows <= 0.0 || ratioCols <= 0.0) {
            ratioRows = 3.0;
            ratioCols = 1.0;
        }
        // With c columns and c * ratioRows / ratioCols rows the area has to reach n. For n = 100
        // at 3 to 1 the root is about 5.8, giving 6 columns and 17 rows with 102 cells.
        c = clamp(static_cast<int>(std::ceil(std::sqrt(n * ratioCols / ratioRows))), 1, 30);
        r = clamp(ceilDiv(n, c), 3, 90);
        // Rounding the rows up can push the area past what a symbol may hold. A narrower symbol
        // wastes fewer cells in its last row.
        while (r * c > PDF_SYMBOL_CODEWORDS && c > 1) {
            --c;
            r = clamp(ceilDiv(n, c), 3, 90);
        }
    }
    *rows = r;
    *columns = c;
    return c;
}

// On entry *n counts the codewords before checks, on return it includes the check codewords of the
// chosen version.
BCRESULT ComputeRowsColsOfMicroPDF(tag_BarCode* bc, int* n)
{
    const bool cca = bc->compSym.nCCTypeUsed == 2;
    int count = 0;
    const tag_MPDFVersionInfo* table = _GetCCVersionInfo(cca, &count);
    if (bc->compSym.nCCTypeUsed == 2 || bc->compSym.nCCTypeUsed == 3) {
        // the composite builder chose the version
    } else if (bc->mpdf417.eVersion >= 1 && bc->mpdf417.eVersion <= MPDF_VERSION_COUNT) {
        // eVersion counts from 1 and the table from 0. Whether the data fits a version chosen this
        // way is tested later, in _CreatePDF417.
        bc->mpdf417.nVersionUsed = bc->mpdf417.eVersion - 1;
    } else {
        int cols;
        if (bc->pdf417.nColumns == -1) {
            // The amount of data sets the columns, and the first version in the table with that
            // many columns and enough data codewords is used. 30 codewords lead to 3 columns.
            cols = *n <= 12 ? 1 : *n <= 24 ? 2 : *n <= 58 ? 3 : 4;
        } else {
            cols = bc->pdf417.nColumns < 1 ? 1 : bc->pdf417.nColumns > 4 ? 4 : bc->pdf417.nColumns;
            bc->pdf417.nColumns = cols;
        }
        int found = -1;
        for (int i = 0; i < count && found < 0; ++i)
            if (table[i].nColumns == cols && table[i].nDataCodeWords >= *n) found = i;
        // No version of these columns holds the data: the largest symbol
        // (4 columns, 44 rows) takes it, or the capacity test refuses it.
        bc->mpdf417.nVersionUsed = found < 0 ? count - 1 : found;
    }
    const int v = bc->mpdf417.nVersionUsed;
    if (v < 0 || v >= count) return BCE_INVALID_PARAMETER;
    bc->pdf417.nColumnsUsed = table[v].nColumns;
    bc->pdf417.nRowsUsed = table[v].nRows;
    *n += table[v].nECCodeWords;
    return BCE_OK;
}

// The meaning of *n differs between the two kinds: for PDF417 it must already include the check
// codewords, for MicroPDF417 they are added here.
BCRESULT _ComputeRowCol(tag_BarCode* bc, int pdf417, int* n)
{
    if (!pdf417) return ComputeRowsColsOfMicroPDF(bc, n);
    int rows = bc->pdf417.nRows, cols = bc->pdf417.nColumns;
    ComputeRowsColsOfPDF417(*n, bc->pdf417.dRatioRows, bc->pdf417.dRatioCols, &rows, &cols);
    bc->pdf417.nRowsUsed = rows;
    bc->pdf417.nColumnsUsed = cols;
    return BCE_OK;
}

namespace {

// Builds the generators of the levels up to level that are not built yet.
// Under CS_PDF.
BCRESULT BuildGeneratorsUpTo(int level)
{
    if (s_genProduct.empty()) {
        // 513 cells hold the coefficients x^0 to x^512 of the highest level. The 1 in the first
        // cell is the empty product of degree 0.
        s_genProduct.assign(513, 0);
        s_genProduct[0] = 1;
        s_nGenDegree = 0;
    }
    for (int l = 0; l <= level; ++l) {
        // Levels are built in order, so those already present are the lowest ones and s_genProduct
        // stands at the degree of the last of them. Level 3, of degree 16, therefore starts from
        // degree 8.
        if (s_pnGenPoly[l].load(std::memory_order_relaxed)) continue;
        const int k = 2 << l;
        int* p = BuildGenerator(k, s_nGenDegree, s_genProduct.data());
        if (!p) return BCE_OUT_OF_MEMORY;
        s_nGenDegree = k;
        // Stored last and with release order, so a thread that sees the pointer without the lock
        // also sees the finished coefficients.
        s_pnGenPoly[l].store(p, std::memory_order_release);
    }
    return BCE_OK;
}

}  // namespace

// Takes no lock of its own, although BuildGeneratorsUpTo relies on CS_PDF.
BCRESULT _InitGeneratorPolynomsPDF417() { return BuildGeneratorsUpTo(kLevels - 1); }

// k matters only when the slot is first built. Later calls get the stored polynomial whatever k
// they pass, so a slot has to stand for one fixed degree.
const int* _GetGeneratorPolynomMPDF(int slot, int k)
{
    if (slot < 0 || slot >= MPDF_POLY_SLOTS || k <= 0 || k > 512) return nullptr;
    int* p = s_pnPolyMPDF[slot].load(std::memory_order_acquire);
    if (p) return p;
    qcl::CCSGuard guard(CS_MPDF);
    // Read again under the lock, because another thread may have built the polynomial between the
    // first look and the lock.
    p = s_pnPolyMPDF[slot].load(std::memory_order_relaxed);
    if (!p) {
        std::vector<int> working(static_cast<size_t>(k) + 1, 0);
        working[0] = 1;
        p = BuildGenerator(k, 0, working.data());
        if (p) s_pnPolyMPDF[slot].store(p, std::memory_order_release);
    }
    return p;
}

const int* _GetGeneratorPolynomPDF417(const tag_BarCode* bc)
{
    if (IsMicroPDF417Type(bc->eBCType)) {
        const tag_MPDFVersionInfo* v = _GetUsedVersionInfo(bc);
        return v ? _GetGeneratorPolynomMPDF(v->nPolySlot, v->nECCodeWords) : nullptr;
    }
    int level = bc->pdf417.nECLevelUsed;
    if (level < 0) return nullptr;
    // The clamp protects the index only. For a level above 8 PDF417_CountErrorCorrectionCodewords
    // returns 0, and _AddErrorCorrection refuses that count.
    if (level > 8) level = 8;
    int* p = s_pnGenPoly[level].load(std::memory_order_acquire);
    if (p) return p;
    qcl::CCSGuard guard(CS_PDF);
    p = s_pnGenPoly[level].load(std::memory_order_relaxed);
    if (!p && BuildGeneratorsUpTo(level) == BCE_OK) p = s_pnGenPoly[level].load(std::memory_order_relaxed);
    return p;
}

// Pointers handed out earlier dangle after this, so no create may still be running. Product and
// degree are reset along with the slots, which lets a later build start again from level 0.
void _DeInitGeneratorPolynomsPDF417()
{
    {
        qcl::CCSGuard guard(CS_PDF);
        for (auto& slot : s_pnGenPoly) free(slot.exchange(nullptr));
        s_genProduct.clear();
        s_nGenDegree = 0;
    }
    {
        qcl::CCSGuard guard(CS_MPDF);
        for (auto& slot : s_pnPolyMPDF) free(slot.exchange(nullptr));
    }
}

// The shift register of ISO/IEC 15438's error correction codeword
// calculation, held in output order (r[0] the first check codeword) so that
// a step reads the cell after the one it writes. The register is reduced
// only where a value leaves it: a cell collects at most e products below
// 929 * 929 on its way to r[0], and 512 of them stay below 2^32; the
// additive inverse of a coefficient g is 929 - g, which is 929 for g = 0 and
// so still adds nothing modulo 929. The generator is monic, as built here.
BCRESULT _AddErrorCorrection(uint16_t* cw, int m, int e, const int* generator)
{
    // The buffer needs room for m + e codewords, as the checks are written right behind the data.
    if (!generator || m <= 0 || e <= 0 || e > kMaxChecks) return BCE_INVALID_PARAMETER;
    constexpr uint32_t p = kModulus;
    uint32_t r[kMaxChecks] = {};
    const int* g = generator + 1;  // g[i]: the coefficient of x^(e - 1 - i)
    for (int i = 0; i < m; ++i) {
        // For one data codeword 5 and the generator 1, 917, 27, t is 5 and the register becomes 5
        // * 12 = 60 and 5 * 902 = 4510.
        const uint32_t t = (cw[i] + r[0]) % p;
        for (int j = 0; j < e - 1; ++j) r[j] = r[j + 1] + t * (p - static_cast<uint32_t>(g[j]));
        r[e - 1] = t * (p - static_cast<uint32_t>(g[e - 1]));
    }
    for (int j = 0; j < e; ++j) {
        // The checks are the negated remainder: 60 gives 869, and 4510, which is 794 modulo 929,
        // gives 135. Then 5x^2 + 869x + 135 is divisible by 929 at x = 3 and x = 9. A zero stays
        // 0, since 929 is no codeword.
        const uint32_t v = r[j] % p;
        cw[m + j] = static_cast<uint16_t>(v ? p - v : 0);
    }
    return BCE_OK;
}

// The symbol is laid out as data, pads, control block and checks. Their lengths are settled before
// any pad is written, because the level depends on the data and the block, and the size on all of
// these together.
BCRESULT _CreatePDF417(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    const int type = bc->eBCType;
    const bool pdf = !IsMicroPDF417Type(type);
    BCRESULT hr = BCE_OK;
    if (type == BCT_HIBC_LIC_PDF417 || type == BCT_HIBC_LIC_MICROPDF417) hr = _CheckHibcLic_W(bc);
    if (type == BCT_HIBC_PAS_PDF417 || type == BCT_HIBC_PAS_MICROPDF417) hr = _CheckHibcPas_W(bc);
    if (hr != BCE_OK) return hr;
    if (!bc->pwPDFCodeWords) {
        bc->pwPDFCodeWords = static_cast<uint16_t*>(calloc(PDF_MAX_CODEWORDS, sizeof(uint16_t)));
        if (!bc->pwPDFCodeWords) return BCE_OUT_OF_MEMORY;
    }
    const int cc = bc->compSym.nCCTypeUsed;
    CWBuf cw{bc->pwPDFCodeWords, 0, PDF_MAX_CODEWORDS, false};
    // The place is reserved now so that it is counted in n; its value is known only after padding.
    if (pdf) cw.put(0);  // the symbol length descriptor
    hr = GenPDF417Data(bc, cw);
    if (hr == BCE_OK && cw.overflow) hr = BCE_INPUT_TOO_LONG;
    if (hr != BCE_OK) return hr;
    bc->nPDFCodeWords = cw.pos;
    int n = cw.pos;

    // The control block is encoded into a separate buffer: its length is needed to choose the
    // size, but the pads have to go in front of it.
    uint16_t block[PDF_MAX_CONTROL_BLOCK];
    CWBuf cb{block, 0, PDF_MAX_CONTROL_BLOCK, false};
    if (_IsMacroPDF417(bc) && cc == 0) {
        hr = GenPDF417ControlBlock(bc, cb);
        if (hr == BCE_OK && cb.overflow) hr = BCE_INPUT_TOO_LONG;
        if (hr != BCE_OK) return hr;
        n += cb.pos;
    }
    if (pdf) {
        // A CC-C's level and size come from the composite builder.
        if (cc != 4)
            bc->pdf417.nECLevelUsed =
                bc->pdf417.nECLevel != -1 ? bc->pdf417.nECLevel : PDF417_ComputeEclFromCodewords(type, n);
        // From here on n also counts the checks, so it can be compared with the cells of the
        // symbol.
        n += PDF417_CountErrorCorrectionCodewords(bc->pdf417.nECLevelUsed);
    }
    if (cc != 4) {
        hr = _ComputeRowCol(bc, pdf ? 1 : 0, &n);
        if (hr != BCE_OK) return hr;
    }
    const int e = _GetCountPDFErrorCode(bc);
    const int R = bc->pdf417.nRowsUsed, C = bc->pdf417.nColumnsUsed;
    if (R <= 0 || C <= 0) return BCE_INVALID_PARAMETER;
    if (R * C < n) return BCE_INPUT_TOO_LONG;
    // First the last row in use is filled, then the empty rows. With n = 50 in 15 rows of 4
    // columns, 2 pads complete row 13 and 8 fill two more rows, so 50 + 10 = 60 cells. The outer
    // remainder gives 0 for a row that is already full.
    int pads = (C - n % C) % C;
    const int rowGap = R - (n + C - 1) / C;
    if (rowGap > 0) pads += C * rowGap;
    for (int i = 0; i < pads; ++i) cw.put(TEXT_LATCH);
    for (int i = 0; i < cb.pos; ++i) cw.put(block[i]);
    // Tested before the checks are computed, because _AddErrorCorrection writes e cells behind
    // cw.pos without knowing the size of the buffer.
    if (cw.overflow || cw.pos + e > PDF_MAX_CODEWORDS) return BCE_INPUT_TOO_LONG;
    if (pdf) {
        if (cw.pos + e > PDF_SYMBOL_CODEWORDS) return BCE_INPUT_TOO_LONG;
        // The descriptor counts itself, the data, the pads and the control block, but not the
        // checks. It must be set before the checks are computed, since they cover it too.
        bc->pwPDFCodeWords[0] = static_cast<uint16_t>(cw.pos);
    }
    hr = _AddErrorCorrection(bc->pwPDFCodeWords, cw.pos, e, _GetGeneratorPolynomPDF417(bc));
    if (hr != BCE_OK) return hr;
    bc->nPDFCodeWords = cw.pos + e;
    return BCE_OK;
}
