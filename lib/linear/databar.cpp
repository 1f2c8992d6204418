// GS1 DataBar encoder (ISO/IEC 24724).
#include "linear/databar.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "bccatalog/BCCatalog.h"
#include "linear/databartables.h"
#include "linear/gs1encode.h"
#include "linear/linear.h"
#include "linear/linpriv.h"
#include "zorvanta.h"

using namespace zvrss;

namespace {

// A symbol character as two interleaved subsets, indexed by RSSSUB_ODD and RSSSUB_EVEN. Limited
// fills seven widths in each subset, the other families four.
struct tagRSSChar {
    int nValue = 0;
    struct {
        int nValue = 0;
        unsigned char abWidths[8] = {};
    } tSubset[2];
};

// The symbol being built: its characters, check character and finders.
class CRSSValue {
public:
    // Splits the input into symbol characters and works out their widths. The 14 and Limited
    // families use value, Expanded uses dataWords. CalcCheckSum has to follow before
    // ConcatPattern, which needs the finder choice or the check character.
    CRSSValue(long long value, int composite, tag_eRSSFamily family, unsigned short* dataWords, int dataWordCount)
        : m_eFamily(family)
    {
        switch (family) {
        case RSSFAM_14: {
            // Drops the last decimal digit, which the symbol does not carry: 1234567890128 becomes
            // 123456789012.
            long long v = value / 10;
            if (composite) v += CRSSInfo::RSS14_LINKAGE;
            // The value is taken apart twice, first into a left and a right half, then each half
            // into an outside and an inside character. Characters 0 and 1 belong to the left half,
            // 2 and 3 to the right.
            const long long left = v / CRSSInfo::PAIR, right = v % CRSSInfo::PAIR;
            m_nChars = 4;
            m_nElements = 4;
            m_nModulus = 79;
            m_nFinderElements = 5;
            FillRSSChar(m_pChars[0], RSSLOC_OUTSIDE, static_cast<long>(left / CRSSInfo::INSIDE));
            FillRSSChar(m_pChars[1], RSSLOC_INSIDE, static_cast<long>(left % CRSSInfo::INSIDE));
            FillRSSChar(m_pChars[2], RSSLOC_OUTSIDE, static_cast<long>(right / CRSSInfo::INSIDE));
            FillRSSChar(m_pChars[3], RSSLOC_INSIDE, static_cast<long>(right % CRSSInfo::INSIDE));
            break;
        }
        case RSSFAM_LIMITED: {
            long long v = value / 10;
            if (composite) v += CRSSInfo::RSSLTD_LINKAGE;
            m_nChars = 2;
            m_nElements = 7;
            m_nModulus = 89;
            m_nFinderElements = 0;
            FillRSSChar(m_pChars[0], RSSLOC_LIMITED, static_cast<long>(v / CRSSInfo::RSSLTD_SPLIT));
            FillRSSChar(m_pChars[1], RSSLOC_LIMITED, static_cast<long>(v % CRSSInfo::RSSLTD_SPLIT));
            break;
        }
        case RSSFAM_EXPANDED:
            m_nElements = 4;
            m_nModulus = 211;
            m_nFinderElements = 5;
            // 21 is the size of m_pChars, and fewer than three words would make the check value's
            // term 211 * (m_nChars - 3) negative. Outside the range m_nChars stays 0, which
            // CalcCheckSum answers with false.
            if (dataWords && dataWordCount >= 3 && dataWordCount <= 21) {
                // Sets the flag in the caller's own array; repeating it changes nothing.
                if (composite) dataWords[0] |= CRSSInfo::RSSEXP_LINKAGE;
                m_nChars = dataWordCount;
                for (int i = 0; i < m_nChars; ++i) FillRSSChar(m_pChars[i], RSSLOC_EXPANDED, dataWords[i] & 0xFFF);
            }
            break;
        }
    }

    // The check character and finder choice; false when there is nothing to check.
    bool CalcCheckSum()
    {
        if (m_nChars == 0) return false;
        long sum = 0;
        if (m_eFamily != RSSFAM_EXPANDED) {
            long w = 1;
            for (int c = 0; c < m_nChars; ++c)
                for (int k = 0; k < m_nElements; ++k) {
                    // Successive elements are weighted by powers of 3 modulo m_nModulus: odd
                    // elements take w, even ones 3w, and w then grows by 9. With modulus 79 the
                    // weights run 1, 3, 9, 27, 2, 6, since 81 % 79 is 2.
                    sum += w * Odd(c, k) + (3 * w % m_nModulus) * Even(c, k);
                    w = 9 * w % m_nModulus;
                }
            long v = sum % m_nModulus;
            if (m_eFamily == RSSFAM_14) {
                // Skips 8 and 72, spreading 0..78 over 0..80, so the finder pairs (0, 8) and (8,
                // 0) do not occur. The order matters: 71 becomes 72, then 73, giving left 8 and
                // right 1.
                if (v >= 8) ++v;
                if (v >= 72) ++v;
                m_bLeftFinder = static_cast<unsigned char>(v / 9);
                m_bRightFinder = static_cast<unsigned char>(v % 9);
            } else {
                // The sequence number is split in base 21 because 8 modules can be laid over 6
                // elements in 21 ways. The seventh element of each subset is fixed at one module,
                // which makes the check character 18 modules wide.
                const int x = CRSSInfo::GetRSSLtdFinderSequence(static_cast<int>(v));
                _RSSWidths(m_tCheckChar.tSubset[RSSSUB_ODD].abWidths, 6, x / 21, 8, 3, 0);
                _RSSWidths(m_tCheckChar.tSubset[RSSSUB_EVEN].abWidths, 6, x % 21, 8, 3, 0);
                m_tCheckChar.tSubset[RSSSUB_ODD].abWidths[6] = 1;
                m_tCheckChar.tSubset[RSSSUB_EVEN].abWidths[6] = 1;
            }
            m_nCheckSum = static_cast<int>(v);
            return true;
        }
        // Counts the check character too, as do the finder lookups in ConcatPattern.
        const int n = m_nChars + 1;
        long w = 1;
        for (int s = 0;; ++s) {
            const int e = CRSSInfo::GetRSSExpSymCharRelFinder(n, s);
            if (e == -1) break;
            for (int k = 0; k < 4; ++k) {
                // An e of 0 adds nothing but still uses up its four weights; higher numbers stand
                // for data character e - 1. The order of the weights thus follows the finders, not
                // the array.
                if (e >= 1) sum += w * Odd(e - 1, k) + (3 * w % 211) * Even(e - 1, k);
                w = 9 * w % 211;
            }
        }
        // The check value also carries the number of data characters. With a sum of 500 and four
        // characters it is 78 + 211 = 289.
        m_nCheckSum = static_cast<int>(sum % 211 + 211 * (m_nChars - 3));
        FillRSSChar(m_tCheckChar, RSSLOC_EXPANDED, m_nCheckSum);
        return true;
    }

    // Writes the pattern: one row, or for a stacked symbol every row of
    // `segs` segments (Stacked: the two rows of 25 elements each).
    BCRESULT ConcatPattern(tag_BarCode* bc, int stacked, int segs)
    {
        int off = 0;
        BCRESULT hr = zvlin::BeginPattern(bc, &off);
        // Once hr holds an error, further appends do nothing, so the sequences below need no test
        // after each step.
        auto cat = [&](const char* t) {
            if (hr == BCE_OK) hr = zvlin::Cat(bc, t, &off);
        };
        // Writes the two subsets interleaved. Forward starts with the first odd element, reversed
        // with the last even one, giving a mirror image. swap makes the first element a bar;
        // without it widths 3 and 2 become "cB".
        auto addChar = [&](const tagRSSChar& ch, bool forward, bool swap) {
            char buf[2 * 8 + 1];
            int p = 0;
            for (int j = 0; j < m_nElements; ++j) {
                const int k = forward ? j : m_nElements - 1 - j;
                const int first = forward ? ch.tSubset[RSSSUB_ODD].abWidths[k] : ch.tSubset[RSSSUB_EVEN].abWidths[k];
                const int second = forward ? ch.tSubset[RSSSUB_EVEN].abWidths[k] : ch.tSubset[RSSSUB_ODD].abWidths[k];
                buf[p++] = static_cast<char>((swap ? 'A' : 'a') + first - 1);
                buf[p++] = static_cast<char>((swap ? 'a' : 'A') + second - 1);
            }
            buf[p] = 0;
            cat(buf);
        };
        // A forward finder begins and ends with a space, a reversed one with a bar. Its neighbours
        // must be coloured to match, which is why characters take a separate swap argument.
        auto addFinder = [&](const unsigned char* widths, bool forward) {
            if (!widths) {
                if (hr == BCE_OK) hr = BCE_UNEXPECTED;
                return;
            }
            char buf[6];
            for (int j = 0; j < 5; ++j) {
                const int w = forward ? widths[j] : widths[4 - j];
                const bool space = (j % 2 == 0) == forward;
                buf[j] = static_cast<char>((space ? 'a' : 'A') + w - 1);
            }
            buf[5] = 0;
            cat(buf);
        };
        switch (m_eFamily) {
        case RSSFAM_14:
            // The right half is written mirrored, inside character first, so the order is 0, 1, 3,
            // 2. Stacked puts "AaAa" between the halves, the right guard of the first row and the
            // left guard of the second; each row then has 2 + 8 + 5 + 8 + 2 = 25 letters.
            cat("aA");
            addChar(m_pChars[0], true, false);
            addFinder(CRSSInfo::GetRSS14FinderPattern(m_bLeftFinder), true);
            addChar(m_pChars[1], false, true);
            if (stacked) cat("AaAa");
            addChar(m_pChars[3], true, true);
            addFinder(CRSSInfo::GetRSS14FinderPattern(m_bRightFinder), false);
            addChar(m_pChars[2], false, false);
            cat("aA");
            break;
        case RSSFAM_LIMITED:
            cat("aA");
            addChar(m_pChars[0], true, false);
            // Limited has no finder, so the check character stands between the two data characters
            // in its place.
            addChar(m_tCheckChar, true, false);
            addChar(m_pChars[1], true, false);
            cat("aA");
            break;
        case RSSFAM_EXPANDED: {
            const int n = m_nChars + 1;
            cat("aA");
            addChar(m_tCheckChar, true, false);
            int d = 1;
            for (int i = 0; i < m_nChars; ++i) {
                d = i / 2 + 1;
                // The check character comes before the first finder, so data characters with an
                // even index open a new block and need the finder first. Odd-numbered finders run
                // forward, even ones reversed, and the bar colours of the characters switch along
                // with them.
                if (i % 2 == 0) addFinder(CRSSInfo::GetRSSExpFinderPattern(n, d), d % 2 == 1);
                addChar(m_pChars[i], i % 2 == 1, d % 2 == 1);
                // i + 2 is the number of characters written so far, check character included. A
                // full row gets its closing guard and the next row's opening guard, but not after
                // the last character, whose guard is added below.
                if (stacked && (i + 2) % segs == 0 && i + 2 != n) cat(d % 2 ? "AaAa" : "aAaA");
            }
            // With an odd n the last character still lacks the finder of its block. For n 5 that
            // is finder 3, after four data characters.
            if (n % 2 == 1) {
                d = m_nChars / 2 + 1;
                addFinder(CRSSInfo::GetRSSExpFinderPattern(n, d), d % 2 == 1);
            }
            // After an odd finder the last element is a space, so the guard starts with a bar, and
            // the other way round after an even one.
            cat(d % 2 ? "Aa" : "aA");
            if (stacked) {
                // Fills the last row with spaces so that rows have equal numbers of letters and
                // modules, which _ReverseRowsRSSExpSt relies on. A missing character is 8 letters
                // and 17 modules, a missing finder 5 letters and 15 modules. With segs 4 and n 5,
                // p is 3, and 3*17 + 15 = 66 modules complete the 36 written to 102.
                const int p = (segs - n % segs) % segs;
                for (int k = 0; k < p; ++k) cat("aabbeada");
                for (int k = 0; k < p / 2; ++k) cat("ahdaa");
            }
            break;
        }
        }
        bc->nPatternLen = off;
        return hr;
    }

    int Chars() const { return m_nChars; }

private:
    int Odd(int c, int k) const { return m_pChars[c].tSubset[RSSSUB_ODD].abWidths[k]; }
    int Even(int c, int k) const { return m_pChars[c].tSubset[RSSSUB_EVEN].abWidths[k]; }

    // Finds the table group that holds value, takes off the group's starting sum and splits the
    // rest into one number per subset. _RSSWidths then turns each number into element widths.
    void FillRSSChar(tagRSSChar& ch, tag_eRSSLocation location, long value)
    {
        ch.nValue = static_cast<int>(value);
        const CRSSInfo* g = CRSSInfo::GetInfo(location, value);
        if (!g) return;
        const long d = value - g->GetGroupSum();
        auto& odd = ch.tSubset[RSSSUB_ODD];
        auto& even = ch.tSubset[RSSSUB_EVEN];
        // Inside characters use the odd subset as the remainder, the other locations as the
        // quotient.
        if (location == RSSLOC_INSIDE) {
            even.nValue = static_cast<int>(d / g->GetTotal(RSSSUB_ODD));
            odd.nValue = static_cast<int>(d % g->GetTotal(RSSSUB_ODD));
        } else {
            odd.nValue = static_cast<int>(d / g->GetTotal(RSSSUB_EVEN));
            even.nValue = static_cast<int>(d % g->GetTotal(RSSSUB_EVEN));
        }
        // One of the two subsets must contain a one-module element: the even one for outside and
        // Limited characters, the odd one for the rest.
        const bool narrowEven = location == RSSLOC_OUTSIDE || location == RSSLOC_LIMITED;
        // Relies on RSSSUB_EVEN coming directly before RSSSUB_ODD in the enum.
        for (int s = RSSSUB_EVEN; s <= RSSSUB_ODD; ++s) {
            const auto sub = static_cast<tag_eRSSSubset>(s);
            const bool narrow = (sub == RSSSUB_EVEN) == narrowEven;
            _RSSWidths(ch.tSubset[s].abWidths, m_nElements, ch.tSubset[s].nValue, static_cast<int>(g->GetModules(sub)),
                       static_cast<int>(g->GetMaxWidth(sub)), narrow ? 1 : 0);
        }
    }

    tag_eRSSFamily m_eFamily;
    tagRSSChar m_pChars[21];
    tagRSSChar m_tCheckChar;
    int m_nCheckSum = 0;
    unsigned char m_bLeftFinder = 0;
    unsigned char m_bRightFinder = 0;
    int m_nElements = 4;
    int m_nChars = 0;
    int m_nModulus = 79;
    int m_nFinderElements = 5;
};

// Turns the requested setting into an even number from 2 to 22: -1 becomes 4, 1 becomes 2, 5
// becomes 6. With a composite component at least 4 are used. Rounding up after the limit is
// harmless because 22 is already even.
int SegmentsPerRow(const tag_BarCode* bc)
{
    int s = bc->rss.nSegmPerRow;
    if (s == -1 || (bc->compSym.bCCPresent && s <= 3)) s = 4;
    if (s < 2) s = 2;
    if (s > 22) s = 22;
    if (s % 2) ++s;
    return s;
}

bool IsBar(char c) { return c >= 'A' && c <= 'Z'; }

// Lays the first len letters of a pattern row into a module image of size modules.
BCRESULT Image(const char* row, int len, char* image, int size)
{
    // The image holds one byte per module, 1 dark and 0 light. Modules beyond the row's end are
    // set light, and a row wider than size is refused.
    int pos = 0;
    for (int i = 0; i < len; ++i) {
        const BCRESULT hr = _AddBCPxImage(image, static_cast<unsigned char>(row[i]), &pos, size);
        if (hr != BCE_OK) return hr;
    }
    if (pos < size) memset(image + pos, 0, static_cast<size_t>(size - pos));
    return BCE_OK;
}

// The complement of a row, with the light modules inside the finder window
// alternating (the first of a run dark).
void Complement(const char* a, char* out, int from, int to, bool (*inZone)(int, const void*), const void* ctx)
{
    for (int i = from; i < to; ++i) {
        // Inside the zone a light run of five modules becomes "AaAaA"; outside it the result is
        // "AAAAA". A dark module gives 'a' in both cases and restarts the alternation.
        if (!a[i] && inZone(i, ctx))
            out[i] = (i > from && !a[i - 1] && inZone(i - 1, ctx) && out[i - 1] == 'A') ? 'a' : 'A';
        else
            out[i] = a[i] ? 'a' : 'A';
    }
}

// ISO/IEC 24724: beside a finder of value 3 written right to left (a bar of
// 9 modules, a space of one, a bar of 3) the separator's dark module over
// that space moves one module to the right. Characters have no element
// wider than 8 modules, and the only other finder with a 9-module bar (8)
// follows it with a 3-module space, so the first such run is that finder's.
void ShiftBesideReversedFinder3(char* out)
{
    char* p = strstr(out, "aaaaaaaaaAaaa");
    if (p) memcpy(p, "aaaaaaaaaaA", 11);
}

struct ZoneCtx {
    int offset;
    bool second;  // the zone beside the right finder (composite on the omnidirectional types)
};

// Both windows are 14 modules long with their ends included, counted from offset, where the linear
// symbol begins.
bool OmniZone(int i, const void* p)
{
    const auto* z = static_cast<const ZoneCtx*>(p);
    const int t = i - z->offset;
    return (t >= 18 && t <= 31) || (z->second && t >= 65 && t <= 78);
}

struct ExpZoneCtx {
    int width;    // modules of a row
    int blocks;   // character-finder-character blocks of a row, the last
                  // one only a character and its finder when the row holds
                  // an odd number of characters
};

// Expanded Stacked: the 13 modules beside a finder, by the finder's own
// number: an odd finder is written forward and takes modules 17..29 of its
// 49-module block, an even one reversed and takes modules 19..31.
bool ExpandedZone(int i, const void* p)
{
    const auto* z = static_cast<const ExpZoneCtx*>(p);
    // The 2 skips the row's left guard. With width 102 and two blocks, module 173 lies in row 1 at
    // x 69, so block is 1, t is 20 and the finder number is 4; 20 is within 19..31, so the module
    // is in the zone.
    const int row = i / z->width, x = i % z->width - 2;
    if (x < 0) return false;
    const int block = x / 49, t = x % 49;
    if (block >= z->blocks) return false;
    const int finder = row * z->blocks + block + 1;
    return finder % 2 ? (t >= 17 && t < 30) : (t >= 19 && t < 32);
}

}  // namespace

// ---- Widths -----------------------------------------------------------------

int _CalcKFromN(int n, int k)
{
    // Impossible choices count as 0, which lets WiderCombinations pass arguments that fall below
    // zero.
    if (k < 0 || n < k) return 0;
    int maxDenom = k, minDenom = n - k;
    if (maxDenom < minDenom) {
        maxDenom = n - k;
        minDenom = k;
    }
    long long val = 1;
    int j = 1;
    for (int i = n; i > maxDenom; --i) {
        val *= i;
        // Dividing during the loop keeps the product small, and it stays exact because j
        // consecutive factors are divisible by j!. For n 7 and k 5: 7 / 1 = 7, then 7 * 6 / 2 =
        // 21.
        if (j <= minDenom) {
            val /= j;
            ++j;
        }
    }
    for (; j <= minDenom; ++j) val /= j;
    return static_cast<int>(val);
}

// ISO/IEC 24724 Annex B.
namespace {

// The element widths of the remaining `elements - bar` elements over `n`
// modules whose element `bar` is wider than `elmWidth` modules (ISO/IEC 24724
// Annex B): the step both the value-to-widths and widths-to-value walks take.
int WiderCombinations(int n, int elmWidth, int elements, int bar, int maxWidth, int noNarrow, int narrowMask)
{
    // The ways to spread the n - elmWidth modules left over the elements after bar, when bar
    // itself takes elmWidth. For 8 modules, 6 elements, bar 0 and width 1 this is 6 over 4 = 15.
    int subVal = _CalcKFromN(n - elmWidth - 1, elements - bar - 2);
    // When a one-module element is required and none has been placed yet, the arrangements in
    // which the remaining elements are all two modules or wider are taken off. Six modules over
    // two elements have three of these: 2+4, 3+3 and 4+2.
    if (!noNarrow && !narrowMask && n - elmWidth - (elements - bar - 1) >= elements - bar - 1)
        subVal -= _CalcKFromN(n - elmWidth - (elements - bar), elements - bar - 2);
    if (elements - bar - 1 > 1) {
        int lessVal = 0;
        // Takes off the arrangements with an element over maxWidth. The loop counts them for one
        // position and each too-large width; the product with the number of remaining elements
        // covers the other positions.
        for (int mxw = n - elmWidth - (elements - bar - 2); mxw > maxWidth; --mxw)
            lessVal += _CalcKFromN(n - elmWidth - mxw - 1, elements - bar - 3);
        subVal -= lessVal * (elements - 1 - bar);
    } else if (n - elmWidth > maxWidth) {
        // With a single element left its width is fixed at n - elmWidth, so there is just one
        // arrangement to drop.
        --subVal;
    }
    return subVal;
}

}  // namespace

// Value counts through the permitted arrangements in order of the first width, then the second and
// so on. For 6 elements, 8 modules, maxWidth 3, rule 0 and value 20, width 1 takes off 15 and
// width 2 takes off 5, so the first element is 3 and the others are 1.
int _RSSWidths(unsigned char* widths, int elements, int value, int modules, int maxWidth, int narrowRule)
{
    const int noNarrow = narrowRule ? 0 : 1;
    int n = modules, val = value;
    int narrowMask = 0;
    int bar = 0;
    for (; bar < elements - 1; ++bar) {
        int elmWidth = 1;
        int subVal = 0;
        // The bit stays set only while this element is one module wide, telling WiderCombinations
        // whether the narrow requirement is already met.
        narrowMask |= 1 << bar;
        for (;;) {
            subVal = WiderCombinations(n, elmWidth, elements, bar, maxWidth, noNarrow, narrowMask);
            val -= subVal;
            if (val < 0) break;
            ++elmWidth;
            narrowMask &= ~(1 << bar);
        }
        // Undoes the subtraction that went below zero; what remains is the number within the
        // chosen width.
        val += subVal;
        n -= elmWidth;
        widths[bar] = static_cast<unsigned char>(elmWidth);
    }
    // The last element has no choice and takes the modules left over.
    widths[bar] = static_cast<unsigned char>(n);
    return n;
}

// The inverse of _RSSWidths: adds up the arrangements that come before the given widths, by the
// same count. Widths 3, 1, 1, 1, 1, 1 give 15 + 5 = 20. Both functions must be called with the
// same maxWidth and narrowRule.
int _GetRSSValue(const unsigned char* widths, int elements, int maxWidth, int narrowRule)
{
    const int noNarrow = narrowRule ? 0 : 1;
    int n = 0;
    for (int i = 0; i < elements; ++i) n += widths[i];
    int val = 0;
    int narrowMask = 0;
    for (int bar = 0; bar < elements - 1; ++bar) {
        int elmWidth = 1;
        narrowMask |= 1 << bar;
        for (; elmWidth < widths[bar]; ++elmWidth, narrowMask &= ~(1 << bar)) {
            const int subVal = WiderCombinations(n, elmWidth, elements, bar, maxWidth, noNarrow, narrowMask);
            val += subVal;
        }
        n -= elmWidth;
    }
    return val;
}

// ---- Check and create --------------------------------------------------------

tag_eRSSFamily _RSSInit(tag_BarCode* bc)
{
    // Fills in the geometry the type alone decides and names the family. Expanded widths, and the
    // row count when stacked, depend on the data and are set in _CreateRSS.
    tagBCRSS& r = bc->rss;
    switch (bc->eBCType) {
    case BCT_RSS14: r.nWidth = 96; r.nHeight = 33; r.nRows = 1; r.bCanGrow = 1; return RSSFAM_14;
    case BCT_RSS14_TRUNCATED: r.nWidth = 96; r.nHeight = 13; r.nRows = 1; r.bCanGrow = 1; return RSSFAM_14;
    case BCT_RSS14_STACKED:
        // The heights add up to the total: 5 + 1 + 7 = 13 here, and 33 + 3 + 33 = 69 for the
        // omnidirectional form.
        r.nWidth = 50; r.nHeight = 13; r.nRows = 2; r.nRowHeight = 5; r.nRowHeight2 = 7; r.nSepHeight = 1;
        r.bCanGrow = 0;
        return RSSFAM_14;
    case BCT_RSS14_STACKED_OMNI:
        r.nWidth = 50; r.nHeight = 69; r.nRows = 2; r.nRowHeight = 33; r.nRowHeight2 = 33; r.nSepHeight = 3;
        r.bCanGrow = 1;
        return RSSFAM_14;
    case BCT_RSS_LIMITED: r.nWidth = 74; r.nHeight = 10; r.nRows = 1; r.bCanGrow = 1; return RSSFAM_LIMITED;
    case BCT_RSS_EXPANDED: r.nRows = 1; r.nRowHeight = 34; r.bCanGrow = 1; return RSSFAM_EXPANDED;
    case BCT_RSS_EXPANDED_STACKED:
        r.nRowHeight = 34; r.nRowHeight2 = 34; r.nSepHeight = 3; r.bCanGrow = 0;
        // Stored before the data words are generated, because _CreateRSS passes this number to
        // _GenDataWordsRSSExp.
        r.nSegmPerRowUsed = SegmentsPerRow(bc);
        return RSSFAM_EXPANDED;
    default: r.nRows = 1; r.bCanGrow = 1; return RSSFAM_14;
    }
}

BCRESULT _CheckRSS(tag_BarCode* bc, int lenient)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (!lenient && bc->eBCType >= 0 && bc->eBCType < BCT_COUNT) {
        const int fixed = BCGetBCInfoByType(bc->eBCType)->nMaxLen;
        // A catalogue length of 0 or less means no fixed length, and the test is skipped.
        if (fixed > 0 && fixed != bc->nIntDataLen) return BCE_WRONG_LENGTH;
    }
    const auto* data = static_cast<const unsigned char*>(bc->pIntData);
    if (bc->eBCType == BCT_RSS_EXPANDED || bc->eBCType == BCT_RSS_EXPANDED_STACKED) {
        int pos = 0;
        if (!_checkISO646data(data, bc->nIntDataLen, lenient && bc->bTranslateEsc, &pos)) return zvlin::Refuse(bc, pos);
        return BCE_OK;
    }
    // Limited covers only numbers that start with 0 or 1; other first digits are refused at
    // position 0.
    if (bc->eBCType == BCT_RSS_LIMITED && bc->nIntDataLen > 0 && data[0] != '0' && data[0] != '1')
        return zvlin::Refuse(bc, 0);
    return _CheckNumeric(bc, 0);
}

BCRESULT _CreateRSS(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    const tag_eRSSFamily family = _RSSInit(bc);
    BCRESULT hr = _CheckRSS(bc, 0);
    if (hr != BCE_OK) return hr;
    long long value = 0;
    int segs = 0, n = 0;
    if (family != RSSFAM_EXPANDED) {
        hr = _GenLongLong(static_cast<const char*>(bc->pIntData), bc->nIntDataLen, 1, 0, &value);
    } else {
        segs = bc->eBCType == BCT_RSS_EXPANDED_STACKED ? bc->rss.nSegmPerRowUsed : 0;
        hr = _GenDataWordsRSSExp(bc, segs);
        // The symbol characters with the check character, which nDataWords leaves out.
        n = bc->rss.nDataWords + 1;
    }
    if (hr != BCE_OK) return hr;
    CRSSValue sym(value, bc->compSym.bCCPresent, family, bc->rss.pwDataWords, bc->rss.nDataWords);
    // An Expanded Stacked symbol that fits into one row is written and measured like a plain
    // Expanded one.
    const bool stacked = bc->eBCType == BCT_RSS14_STACKED || bc->eBCType == BCT_RSS14_STACKED_OMNI ||
                         (bc->eBCType == BCT_RSS_EXPANDED_STACKED && n > segs);
    if (!sym.CalcCheckSum()) return BCE_UNEXPECTED;
    hr = sym.ConcatPattern(bc, stacked, segs);
    if (hr != BCE_OK || family != RSSFAM_EXPANDED) return hr;
    tagBCRSS& r = bc->rss;
    if (stacked) {
        // A block of two characters and a finder takes 2*17 + 15 = 49 modules, and the guards add
        // 4. Four segments give 102.
        r.nWidth = segs / 2 * 49 + 4;
        r.nRows = (n + segs - 1) / segs;
        // The order is fixed: the separators are computed from the rows as first written, both are
        // then reversed together while the separators still have one letter per module, and only
        // then are the separators compacted.
        hr = _GenRSSExpStSeparator(bc);
        if (hr == BCE_OK) hr = _ReverseRowsRSSExpSt(bc);
        if (hr == BCE_OK) hr = _compactRSSExpStSeparator(bc);
    } else {
        r.nSegmPerRowUsed = n;
        // A finder serves up to two characters, so n 5 has three: 85 + 45 + 4 = 134 modules.
        r.nWidth = 17 * n + 15 * ((n + 1) / 2) + 4;
        r.nRows = 1;
        r.bLastRowShifted = 0;
    }
    // Separators lie between rows only: three rows of 34 with separators of 3 make 108.
    r.nHeight = r.nRows * r.nRowHeight + (r.nRows - 1) * (r.nRows > 1 ? r.nSepHeight : 0);
    return hr;
}

// ---- Separators ---------------------------------------------------------------

BCRESULT _AddBCPxImage(char* image, unsigned letter, int* pos, int size)
{
    int w;
    char v;
    if (letter >= 'a' && letter <= 'z') {
        w = static_cast<int>(letter - 'a') + 1;
        v = 0;
    } else if (letter >= 'A' && letter <= 'Z') {
        w = static_cast<int>(letter - 'A') + 1;
        v = 1;
    } else {
        return BCE_OK;  // guard, add-on and colour bytes take no room
    }
    // Tested before writing, so a letter that does not fit leaves the image and *pos as they were.
    if (*pos + w > size) return BCE_INPUT_TOO_LONG;
    memset(image + *pos, v, static_cast<size_t>(w));
    *pos += w;
    return BCE_OK;
}

int _compactRSSSeparator(int kind, char* str, int size, int offset)
{
    if (!str || size <= 0) return 0;
    if (kind != 5) {
        // The ends of a separator stay light: the first offset + 4 modules and the last 4. This
        // has to be done while a letter still stands for one module, before _compactPattern.
        for (int i = 0; i <= offset + 3 && i < size; ++i) str[i] = 'a';
        for (int i = size - 4 > 0 ? size - 4 : 0; i < size; ++i) str[i] = 'a';
        _compactPattern(str, size, 9);
    } else {
        _compactPattern(str, size, 4);
    }
    return 0;
}

BCRESULT _GetRSSSeparator(int kind, const char* rowA, const char* rowB, int lenA, int lenB, int size, char* out,
                          int offset, ...)
{
    int rows = 1;
    if (kind == 3) {
        va_list ap;
        va_start(ap, offset);
        rows = va_arg(ap, int);
        va_end(ap);
    }
    if (!out || size <= 0) return BCE_OUT_OF_MEMORY;
    char* a = static_cast<char*>(calloc(static_cast<size_t>(size), 1));
    char* b = static_cast<char*>(calloc(static_cast<size_t>(size), 1));
    BCRESULT hr = a && b ? BCE_OK : BCE_OUT_OF_MEMORY;
    if (hr == BCE_OK && kind != 2) {
        if (!rowA) hr = BCE_UNEXPECTED;
        if (hr == BCE_OK) hr = Image(rowA, lenA, a, size);
    }
    if (hr == BCE_OK && kind == 0) hr = rowB ? Image(rowB, lenB, b, size) : BCE_UNEXPECTED;
    if (hr == BCE_OK) {
        switch (kind) {
        case 0:
            out[0] = 'a';
            for (int i = 1; i < size; ++i) {
                if (!a[i] && !b[i])
                    out[i] = 'A';
                else if (a[i] && b[i])
                    out[i] = 'a';
                else
                    out[i] = out[i - 1] == 'A' ? 'a' : 'A';
            }
            break;
        case 1:
        case 6: {
            const ZoneCtx z{offset, kind == 6};
            for (int i = 0; i < offset && i < size; ++i) out[i] = 'a';
            Complement(a, out, offset < 0 ? 0 : offset, size, OmniZone, &z);
            break;
        }
        case 2:
            for (int i = 0; i < size; ++i) out[i] = i % 2 ? 'A' : 'a';
            break;
        case 3: {
            const int maxLen = lenA > lenB ? lenA : lenB;
            if (maxLen < 25 || rows < 1) {
                hr = BCE_UNEXPECTED;
                break;
            }
            const int W = size / rows;
            int E = size;
            if (!IsBar(rowA[maxLen - 1]) && !IsBar(rowA[maxLen - 2])) {
                // A padded last row ends with its right guard: after the last
                // dark module, or one further when the guard ends in its
                // one-module space (then three spaces follow the last bar,
                // the guard's and the padding's first two).
                E = 0;
                for (int i = size - 1; i >= 0; --i)
                    if (a[i]) {
                        E = i + 1;
                        break;
                    }
                int last = maxLen - 1;
                while (last >= 0 && !IsBar(rowA[last])) --last;
                if (last >= 0 && last + 3 < maxLen && strncmp(rowA + last + 1, "aaa", 3) == 0) ++E;
            }
            const ExpZoneCtx z{W, (W - 4 + 48) / 49};
            Complement(a, out, 0, E, ExpandedZone, &z);
            for (int i = E; i < size; ++i) out[i] = 'a';
            if (E < size && E > 4) {
                const int last = (rows - 1) * W;
                for (int i = last; i < last + 4 && i < size; ++i) out[i] = 'a';
                for (int i = E - 4; i < size; ++i) out[i] = 'a';
            }
            break;
        }
        case 4:
        case 5:
            for (int i = 0; i < size; ++i) out[i] = i < offset ? 'a' : (a[i] ? 'a' : 'A');
            break;
        default: hr = BCE_UNEXPECTED; break;
        }
    }
    if (hr == BCE_OK) {
        out[size] = 0;
        if (kind == 1 || kind == 6) ShiftBesideReversedFinder3(out);
        if (kind != 3) _compactRSSSeparator(kind, out, size, offset);
    }
    free(a);
    free(b);
    return hr;
}

// ---- Expanded Stacked rows -------------------------------------------------------

BCRESULT _GenRSSExpStSeparator(tag_BarCode* bc)
{
    tagBCRSS& r = bc->rss;
    if (!bc->pPattern || r.nWidth <= 0 || r.nRows <= 0) return BCE_OUT_OF_MEMORY;
    // One letter per module for each row, with a single terminating zero after the last.
    const int need = r.nWidth * r.nRows + 1;
    if (!r.pszSeparators || r.nSeparatorsSize < need) {
        // The result is checked before it replaces the old pointer, so after a failure the old
        // buffer still belongs to r.
        char* p = static_cast<char*>(realloc(r.pszSeparators, static_cast<size_t>(need)));
        if (!p) return BCE_OUT_OF_MEMORY;
        r.pszSeparators = p;
        r.nSeparatorsSize = need;
    }
    memset(r.pszSeparators, 0, static_cast<size_t>(need));
    return _GetRSSSeparator(3, bc->pPattern, nullptr, bc->nPatternLen, 0, r.nWidth * r.nRows, r.pszSeparators, 0,
                            r.nRows);
}

BCRESULT _ReverseRowsRSSExpSt(tag_BarCode* bc)
{
    tagBCRSS& r = bc->rss;
    if (!bc->pPattern || !r.pszSeparators) return BCE_OUT_OF_MEMORY;
    // Letters per row; the division holds because the last row was padded to the length of the
    // others.
    const int e = bc->nPatternLen / r.nRows;
    const int segs = r.nSegmPerRowUsed;
    const int n = r.nDataWords + 1;
    const int d = n % segs;
    r.bLastRowShifted = 0;
    for (int row = 1; row < r.nRows; ++row) {
        // Only rows with an odd index are turned, and only when a row holds an even number of
        // finders. Row 0 stays as written.
        const bool reverse = segs % 4 == 0 && row % 2 == 1;
        char* letters = bc->pPattern + row * e;
        char* sep = r.pszSeparators + row * r.nWidth;
        if (row == r.nRows - 1 && d != 0) {
            const int h = (d + 1) / 2;
            // A partly filled row with an odd number of finders is moved one module to the right
            // instead of reversed. The letter pushed out is the one-module space at the end of the
            // padding, so the row keeps its width.
            if (reverse && h % 2 == 1) {
                r.bLastRowShifted = 1;
                memmove(letters + 1, letters, static_cast<size_t>(e - 1));
                letters[0] = 'a';
                memmove(sep + 1, sep, static_cast<size_t>(r.nWidth - 1));
                sep[0] = 'a';
            } else if (reverse) {
                // Reverses the used part only and leaves the padding at the end. Three characters
                // with two finders are 24 + 10 + 4 = 38 letters, or 51 + 30 + 4 = 85 modules.
                _reversePattern(letters, 8 * d + 5 * h + 4);
                _reversePattern(sep, 17 * d + 15 * h + 4);
            }
        } else if (reverse) {
            _reversePattern(letters, e);
            _reversePattern(sep, r.nWidth);
        }
    }
    return BCE_OK;
}

BCRESULT _compactRSSExpStSeparator(tag_BarCode* bc)
{
    tagBCRSS& r = bc->rss;
    if (!r.pszSeparators) return BCE_OUT_OF_MEMORY;
    // Each row is compacted in place and still begins at row * nWidth, so readers must step by
    // that width rather than by string length.
    for (int row = 0; row < r.nRows; ++row) _compactRSSSeparator(3, r.pszSeparators + row * r.nWidth, r.nWidth, 0);
    return BCE_OK;
}
