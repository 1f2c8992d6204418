// GS1 DataBar: tables against the standard's, every type against zint
// module for module, the decodable ones through zxing-cpp.
#include <fstream>
#include <sstream>

#include "databartest.h"
#include "linear/databar.h"
#include "linear/databartables.h"
#include "linear/gs1encode.h"
#include "lintest.h"
#include "support/RowCapture.h"
#include "support/StandardTable.h"
#include "support/SymbolHarness.h"

using namespace zvrss;
using namespace dbtest;

namespace {

// Each width becomes one digit, so widths 3, 1, 2 read "312", the form in which the standard's
// tables list them. One character per element holds for widths up to 9.
std::string WidthText(const unsigned char* w, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + w[i]);
    return s;
}

// A dark module gives '1' and a light one '0', so two rows compare as strings and a failure prints
// both patterns in full.
std::string Bits(const zvtest::ModuleRow& r)
{
    std::string s;
    for (auto b : r) s += b ? '1' : '0';
    return s;
}

// Encodes zintData with zint and compares it row by row with the symbol already created in bc. A
// failed ASSERT leaves this helper alone: the calling test runs on, so its later expectations
// still report.
void ExpectSameAsZint(tag_BarCode* bc, int zintType, const std::string& zintData, const zvtest::ZintOptions& o,
                      size_t compareWidth = 0)
{
    const auto ref = zvtest::ZintEncode(zintType, zintData, o);
    // zint numbers its warnings below 5 and still builds a symbol for them; from 5 on there is
    // none to compare with.
    ASSERT_LT(ref.error, 5) << ref.message << " " << zintData;
    const auto ours = SymbolRows(bc);
    // This has to stop the helper, because the loop below indexes ref.rows by our own row count.
    ASSERT_EQ(ours.size(), ref.rows.size()) << zintData;
    for (size_t r = 0; r < ours.size(); ++r) {
        std::string a = Bits(ours[r]), b = Bits(ref.rows[r]);
        // A width of 0 compares whole rows. Otherwise both strings are cut to that many modules,
        // so what either side lists beyond them is ignored. substr leaves a shorter row as it is,
        // so a row with modules missing still differs from a full one.
        if (compareWidth) {
            a = a.substr(0, compareWidth);
            b = b.substr(0, compareWidth);
        }
        EXPECT_EQ(a, b) << zintData << " row " << r;
    }
}

}  // namespace

// ---- Tables -----------------------------------------------------------------

TEST(DataBarTables, GroupsAreTheStandardsTables)
{
    const auto rows = zvtest::ReadStandardTable("databar-groups.tsv");
    ASSERT_EQ(rows.size(), 21u);
    int count[4] = {};
    for (const auto& r : rows) {
        // The table counts groups from 1 and s_aInfo from 0, hence the subtraction.
        const int loc = std::stoi(r[0]), g = std::stoi(r[2]) - 1;
        // The tally gives the number of groups per location, which the second loop needs to find
        // where the filler entries of s_aInfo begin.
        ++count[loc];
        const CRSSInfo& info = CRSSInfo::s_aInfo[loc][g];
        EXPECT_EQ(info.GetGroupSum(), std::stol(r[4]));
        EXPECT_EQ(info.m_nMaxValue, std::stol(r[5]));
        EXPECT_EQ(info.GetModules(RSSSUB_ODD), std::stol(r[6]));
        EXPECT_EQ(info.GetMaxWidth(RSSSUB_ODD), std::stol(r[7]));
        EXPECT_EQ(info.GetTotal(RSSSUB_ODD), std::stol(r[8]));
        EXPECT_EQ(info.GetModules(RSSSUB_EVEN), std::stol(r[10]));
        EXPECT_EQ(info.GetMaxWidth(RSSSUB_EVEN), std::stol(r[11]));
        EXPECT_EQ(info.GetTotal(RSSSUB_EVEN), std::stol(r[12]));
        // A value's group: its smallest and largest values, and one past.
        EXPECT_EQ(CRSSInfo::GetInfo(static_cast<tag_eRSSLocation>(loc), info.GetGroupSum()), &info);
        // Comparing addresses shows that the lookup returns the entry of s_aInfo itself, so a
        // neighbouring group with equal fields would not pass.
        EXPECT_EQ(CRSSInfo::GetInfo(static_cast<tag_eRSSLocation>(loc), info.m_nMaxValue), &info);
    }
    // Locations have fewer groups than the seven places kept for each. The places left over must
    // hold -1 as their largest value, and a value one above the last real group must find no
    // entry.
    for (int loc = 0; loc < 4; ++loc) {
        for (int g = count[loc]; g < 7; ++g) EXPECT_EQ(CRSSInfo::s_aInfo[loc][g].m_nMaxValue, -1);
        EXPECT_EQ(CRSSInfo::GetInfo(static_cast<tag_eRSSLocation>(loc),
                                    CRSSInfo::s_aInfo[loc][count[loc] - 1].m_nMaxValue + 1),
                  nullptr);
    }
}

// Each table row is run from value to widths and back from widths to value, so the two functions
// are held to the same numbering and not merely to each other.
TEST(DataBarTables, WidthsFollowTheStandardsOrderBothWays)
{
    const auto rows = zvtest::ReadStandardTable("databar-widths.tsv");
    ASSERT_EQ(rows.size(), 1870u);
    for (const auto& r : rows) {
        const int elements = std::stoi(r[3]), modules = std::stoi(r[4]), widest = std::stoi(r[5]);
        const int narrow = std::stoi(r[6]), value = std::stoi(r[8]);
        unsigned char w[8] = {};
        // The value comes third here, before the module count. _GetRSSValue below takes no module
        // count, as the widths already add up to it.
        _RSSWidths(w, elements, value, modules, widest, narrow);
        // Stops at the first wrong row, since reading a value back from wrong widths would only
        // add noise.
        ASSERT_EQ(WidthText(w, elements), r[9]) << r[0] << " " << r[1] << " " << r[2] << " " << value;
        EXPECT_EQ(_GetRSSValue(w, elements, widest, narrow), value);
    }
    // Binomial coefficients: 10 * 9 * 8 / (3 * 2 * 1) = 120 ways to choose 3 of 10.
    EXPECT_EQ(_CalcKFromN(10, 3), 120);
    EXPECT_EQ(_CalcKFromN(16, 8), 12870);
}

TEST(DataBarTables, FindersAndSequences)
{
    for (const auto& r : zvtest::ReadStandardTable("databar-finders.tsv")) {
        const int i = std::stoi(r[1]);
        // The omnidirectional finders are fetched through a function that answers null past the
        // last index, as 9 shows below; the Expanded ones are read straight from their array, with
        // no such guard.
        const unsigned char* w = r[0] == "omni" ? CRSSInfo::GetRSS14FinderPattern(i) : CRSSInfo::s_abRSSExpFinder[i];
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(WidthText(w, 5), r[3]) << r[0] << " " << i;
    }
    EXPECT_EQ(CRSSInfo::GetRSS14FinderPattern(9), nullptr);
    for (const auto& r : zvtest::ReadStandardTable("databar-expanded-finder-seq.tsv")) {
        // One table row serves a range of symbol character counts, so both ends, lo and hi, have
        // to give the same sequence of finders.
        const int lo = std::stoi(r[1]), hi = std::stoi(r[2]), finders = std::stoi(r[3]);
        std::stringstream ss(r[5]);
        for (int d = 1; d <= 11; ++d) {
            // Stays -1 for places beyond the row's number of finders, where the lookup has to
            // answer null. With 2 finders, d = 1 and 2 read an index from the list and d = 3 to 11
            // expect null.
            int letter = -1;
            if (d <= finders) ss >> letter;
            for (int n : {lo, hi}) {
                const unsigned char* w = CRSSInfo::GetRSSExpFinderPattern(n, d);
                if (letter < 0)
                    EXPECT_EQ(w, nullptr) << n << " " << d;
                else
                    EXPECT_EQ(w, CRSSInfo::s_abRSSExpFinder[letter]) << n << " " << d;
            }
        }
    }
    for (const auto& r : zvtest::ReadStandardTable("databar-expanded-checkseq.tsv")) {
        const int n = std::stoi(r[0]);
        for (int s = 0; s < 23; ++s) {
            // Column 0 holds the character count, so slot s stands in column s + 1. Where the
            // table has 128 the function answers -1.
            const int e = std::stoi(r[static_cast<size_t>(s) + 1]);
            EXPECT_EQ(CRSSInfo::GetRSSExpSymCharRelFinder(n, s), e == 128 ? -1 : e) << n << " " << s;
        }
    }
    // An Expanded symbol has 4 to 22 characters, check character included; 3 and 23 are the counts
    // just outside.
    EXPECT_EQ(CRSSInfo::GetRSSExpSymCharRelFinder(3, 0), -1);
    EXPECT_EQ(CRSSInfo::GetRSSExpSymCharRelFinder(23, 0), -1);
}

TEST(DataBarTables, WeightsAndLimitedCheckCharacters)
{
    // The Expanded weights are the powers of 3 modulo 211 in slot order: the
    // encoder steps them rather than storing them.
    const auto weights = zvtest::ReadStandardTable("databar-expanded-weights.tsv");
    ASSERT_EQ(weights.size(), 23u);
    // The running weight is carried from one table row into the next and never reset, so the rows
    // must be read in slot order. The first row runs 1, 3, 9, 27, 81, then 243 - 211 = 32, 96, and
    // 288 - 211 = 77.
    long w = 1;
    for (const auto& r : weights)
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(std::stol(r[static_cast<size_t>(k) + 3]), w) << r[1] << " " << k;
            w = 3 * w % 211;
        }
    const auto limited = zvtest::ReadStandardTable("databar-limited-check.tsv");
    ASSERT_EQ(limited.size(), 89u);
    for (const auto& r : limited) {
        // Maps a checksum of 0 to 88 to a sequence value x, which is then split into two width
        // patterns. For example, x = 25 gives odd value 25 / 21 = 1 and even value 25 % 21 = 4.
        const int x = CRSSInfo::GetRSSLtdFinderSequence(std::stoi(r[0]));
        EXPECT_EQ(x, std::stoi(r[1]));
        unsigned char odd[8] = {}, even[8] = {};
        // Six elements share 8 modules, so 2 are left once each has one. Both go to one element (6
        // ways) or to two different ones (15 ways), which makes the 21 patterns by which x is
        // divided.
        _RSSWidths(odd, 6, x / 21, 8, 3, 0);
        _RSSWidths(even, 6, x % 21, 8, 3, 0);
        std::string s;
        // Odd and even widths alternate, the odd one first. The two closing elements of one module
        // each are fixed and therefore added as "11" below.
        for (int k = 0; k < 6; ++k) s += std::string{static_cast<char>('0' + odd[k]), static_cast<char>('0' + even[k])};
        EXPECT_EQ(s + "11", r[2]) << r[0];
    }
    // The checksum is a remainder modulo 89, so 89 is the first value without a sequence.
    EXPECT_EQ(CRSSInfo::GetRSSLtdFinderSequence(89), -1);
}

// ---- Omnidirectional family and Limited ----------------------------------------------

namespace {
// Thirteen digits, without the check digit. The list holds the smallest and the largest item
// number, and also 1999999999999, the largest that Limited can carry; that test skips the items
// starting above 1.
const char* const kItems[] = {"0000000000000", "0001234567890", "2001234567890", "9999999999999",
                              "1234567890123", "0950110153000", "7612345678900", "1999999999999"};
}

TEST(DataBar, OmnidirectionalFamilyMatchesZintAndDecodes)
{
    for (const char* item : kItems) {
        for (int type : {BCT_RSS14, BCT_RSS14_TRUNCATED, BCT_RSS14_STACKED, BCT_RSS14_STACKED_OMNI}) {
            Sym s(type, item);
            ASSERT_EQ(s.hr, BCE_OK) << type << " " << item;
            // The check digit has been appended to the 13 digits given.
            ASSERT_EQ(s.bc->nIntDataLen, 14);
            // The truncated type differs from the full one in height and not in its modules, so it
            // is compared with zint's type 29. The other three numbers are passed to zint
            // unchanged.
            const int zintType = type == BCT_RSS14_TRUNCATED ? 29 : type;
            ExpectSameAsZint(s.bc, zintType, item, {});
            if (type == BCT_RSS14 || type == BCT_RSS14_TRUNCATED) {
                // Four characters of 8 elements, two finders of 5 and two guards of 2 make 46. The
                // stacked forms have a guard pair at both ends of each row, hence 2 * 25 = 50
                // below.
                EXPECT_EQ(s.bc->nPatternLen, 46);
                EXPECT_EQ(Mods(s.bc->pPattern).size(), 96u);
                const auto dec = zvtest::Decode(zvtest::PaintPattern(*s.bc), "DataBar");
                ASSERT_TRUE(dec.valid) << item;
                EXPECT_EQ(dec.text, std::string(static_cast<const char*>(s.bc->pIntData), 14));
                EXPECT_EQ(dec.symbologyId, "]e0");
            } else {
                EXPECT_EQ(s.bc->nPatternLen, 50);
                // Both rows stand one after the other in pPattern; a length of 25 takes the upper
                // one.
                EXPECT_EQ(Mods(s.bc->pPattern, 25).size(), 50u);
            }
        }
    }
}

namespace {

// The rows the drawer hands to the row callback, in drawing order.
zvtest::ModuleMatrix DrawnRows(tag_BarCode* bc)
{
    zvtest::ModuleMatrix rows;
    // SymbolRows calls the separator function itself, while here the separators come out of the
    // real drawing, so the arguments the drawer passes for them are tested too.
    for (const auto& b : zvtest::DrawnBands(bc, tagRECT{0, 0, 30000, 40000}))
        rows.push_back(zvtest::PatternModules(b.row.c_str()));
    return rows;
}

// The value of the finder whose five widths start at letter `first` of the
// pattern, read in the direction given; -1 for none.
int FinderValue(const char* pattern, int first, bool reversed)
{
    for (int v = 0; v < 9; ++v) {
        const unsigned char* w = CRSSInfo::GetRSS14FinderPattern(v);
        bool same = true;
        for (int k = 0; k < 5 && same; ++k) {
            // A reversed finder is read from its last element back: with first = 35, k = 0 looks
            // at place 39 and k = 4 at place 35.
            const char c = pattern[first + (reversed ? 4 - k : k)];
            // Letters give widths whether they stand for bars or spaces: 'C' and 'c' both mean 3
            // modules. Lower case lies above upper case in ASCII, so one comparison tells them
            // apart.
            same = (c >= 'a' ? c - 'a' : c - 'A') + 1 == w[k];
        }
        if (same) return v;
    }
    return -1;
}

}  // namespace

// Both stacked types as drawn, every row and separator row, against zint on
// values drawn with a fixed seed, so that every finder value stands in both
// rows: the separator beside the lower row's finder of value 3 (ISO/IEC
// 24724) differs from the plain complement.
TEST(DataBarStacked, EveryDrawnRowMatchesZintOnRandomValues)
{
    // The generator's output is fixed by the C++ standard but the distribution's is not, so
    // another standard library may draw other items. On any one library the run repeats exactly.
    std::mt19937_64 gen(24724);
    std::uniform_int_distribution<long long> values(0, 9999999999999LL);
    bool upper[9] = {}, lower[9] = {};
    for (int k = 0; k < 300; ++k) {
        char item[16];
        // Zero padding keeps small values at 13 digits; with the terminator that is 14 of the 16
        // bytes.
        snprintf(item, sizeof item, "%013lld", values(gen));
        for (int type : {BCT_RSS14_STACKED, BCT_RSS14_STACKED_OMNI}) {
            Sym s(type, item);
            ASSERT_EQ(s.hr, BCE_OK) << type << " " << item;
            ASSERT_EQ(s.bc->nPatternLen, 50);
            // Each row: guard, character, finder, character, guard.
            const int a = FinderValue(s.bc->pPattern, 10, false), b = FinderValue(s.bc->pPattern, 35, true);
            // Must come before the next line, where a -1 would index in front of the arrays.
            ASSERT_TRUE(a >= 0 && b >= 0) << item;
            upper[a] = lower[b] = true;
            const auto ref = zvtest::ZintEncode(type, item);
            ASSERT_EQ(ref.error, 0) << ref.message;
            const auto drawn = DrawnRows(s.bc);
            ASSERT_EQ(drawn.size(), ref.rows.size()) << type << " " << item;
            for (size_t r = 0; r < drawn.size(); ++r)
                EXPECT_EQ(Bits(drawn[r]), Bits(ref.rows[r])) << type << " " << item << " finders " << a << " " << b
                                                             << " row " << r;
        }
    }
    // Guards the coverage itself: with another seed or fewer rounds some finder might never turn
    // up in one of the rows, and the comparison above would pass without having tested it.
    for (int v = 0; v < 9; ++v) EXPECT_TRUE(upper[v] && lower[v]) << v;
}

TEST(DataBar, LimitedMatchesZint)
{
    for (const char* item : kItems) {
        if (item[0] > '1') continue;
        Sym s(BCT_RSS_LIMITED, item);
        ASSERT_EQ(s.hr, BCE_OK) << item;
        EXPECT_EQ(s.bc->nPatternLen, 46);
        EXPECT_EQ(Mods(s.bc->pPattern).size(), 74u);
        ExpectSameAsZint(s.bc, 30, item, {}, 74);
    }
}

TEST(DataBar, SizesPerType)
{
    struct Case { int type; int width, height, rows; };
    // The height of 69 is two rows of 33 modules, as in the full type, plus the three one-module
    // separator rows between them.
    const Case cases[] = {{BCT_RSS14, 96, 33, 1}, {BCT_RSS14_TRUNCATED, 96, 13, 1}, {BCT_RSS14_STACKED, 50, 13, 2},
                          {BCT_RSS14_STACKED_OMNI, 50, 69, 2}, {BCT_RSS_LIMITED, 74, 10, 1}};
    for (const auto& c : cases) {
        Sym s(c.type, "0001234567890");
        ASSERT_EQ(s.hr, BCE_OK);
        EXPECT_EQ(s.bc->rss.nWidth, c.width) << c.type;
        EXPECT_EQ(s.bc->rss.nHeight, c.height) << c.type;
        EXPECT_EQ(s.bc->rss.nRows, c.rows) << c.type;
    }
}

// ---- Expanded ----------------------------------------------------------------

namespace {

// Element strings with their AIs in brackets (zint's GS1 input) and
// parentheses (zxing's output); ours runs the AIs together with FNC1 after
// a variable-length field.
struct GS1Case {
    const char* bracketed;
    const char* method;  // what the case is about
    // When false, just the decoding is skipped; the comparison with zint and the size checks still
    // run.
    bool zxingReads = true;
};

// The bits in the second column name the encodation method and serve as failure text, not as an
// expectation. In "0101 + 10000" the weight 12345 is stored as 22345. The out-of-range case has
// 99999, more than the 32767 a 15-bit weight field holds, so the general method 1 takes over.
const GS1Case kExpanded[] = {
    {"[01]98898765432106[3103]000123", "0100"},
    {"[01]98898765432106[3202]001234", "0101"},
    {"[01]98898765432106[3203]012345", "0101 + 10000"},
    {"[01]98898765432106[3922]12345", "01100"},
    {"[01]98898765432106[3922]1234[10]ABC", "01100 then more"},
    {"[01]98898765432106[3932]978123", "01101"},
    {"[01]98898765432106[3102]001234", "0111000 without date"},
    {"[01]98898765432106[3102]001234[11]991231", "0111000 with AI 11"},
    {"[01]98898765432106[3202]012345[15]991231", "0111101"},
    {"[01]98898765432106[3105]123456[17]010203", "0111110"},
    {"[01]98898765432106[3103]123456[13]010203", "0111010"},
    {"[01]00012345678905[10]ABC123", "1"},
    // zxing-cpp 1.4 reads no symbol of method 1 with nothing after the item
    // number (zint's identical symbol neither).
    {"[01]00012345678905", "1 alone", false},
    {"[01]98898765432106[3103]099999", "0100 weight out of range: 1"},
    {"[10]1", "00, a single digit"},
    {"[10]12345", "00"},
    {"[21]abc-DEF", "00, ISO 646"},
    {"[90]XYZ*,-./Q", "00, alphanumeric"},
    {"[21]A!\"%&'()*+,-[22]./:;<=>?_z", "ISO 646 set"},
    {"[21]A B", "space"},
    {"[01]00012345678905[21]abcdefgh012345[10]ABC", "latches"},
    {"[10]AB1234[21]12345678", "alphanumeric to numeric"},
    {"[01]00012345678905[10]ABCDEFGHIJKLMNOPQRST[21]UVWXYZ12", "long"},
    {"[8004]1234567890ABCDEF", "00, AI 8004"},
};

}  // namespace

TEST(DataBarExpanded, MatchesZintAndDecodes)
{
    for (const auto& c : kExpanded) {
        // Plain writes FNC1 as the escape \F, so translation must be switched on as well, or the
        // backslash and the F would be taken as data.
        Sym s(BCT_RSS_EXPANDED, Plain(c.bracketed, true), 0, true);
        ASSERT_EQ(s.hr, BCE_OK) << c.bracketed;
        zvtest::ZintOptions o;
        // Mode 2 is zint's GS1 mode, which reads the bracketed numbers as application identifiers.
        o.inputMode = 2;
        ExpectSameAsZint(s.bc, 31, c.bracketed, o);
        // nDataWords leaves out the check character, which takes up room like the others.
        const int n = s.bc->rss.nDataWords + 1;
        // Seventeen modules per character, 15 per finder and 4 for the two guards. A finder serves
        // two characters, so an odd last one still needs its own: n = 7 gives 119 + 60 + 4 = 183.
        EXPECT_EQ(s.bc->rss.nWidth, 17 * n + 15 * ((n + 1) / 2) + 4) << c.bracketed;
        EXPECT_EQ(static_cast<int>(Mods(s.bc->pPattern).size()), s.bc->rss.nWidth);
        EXPECT_EQ(s.bc->rss.nHeight, 34);
        if (!c.zxingReads) continue;
        const auto dec = zvtest::Decode(zvtest::PaintPattern(*s.bc), "DataBarExpanded");
        ASSERT_TRUE(dec.valid) << c.bracketed;
        EXPECT_EQ(dec.text, Parenthesised(c.bracketed)) << c.method;
        EXPECT_EQ(dec.symbologyId, "]e0");
    }
}

// ---- Expanded Stacked -----------------------------------------------------------

namespace {

// The symbol as drawn, rows and separators one module each except the data
// rows, which are `rowHeight` modules high.
zvtest::ModuleMatrix Drawn(tag_BarCode* bc, int rowHeight)
{
    zvtest::ModuleMatrix out;
    const auto rows = SymbolRows(bc);
    for (size_t r = 0; r < rows.size(); ++r)
        for (int k = 0; k < (r % 4 == 0 ? rowHeight : 1); ++k) out.push_back(rows[r]);
    return out;
}

}  // namespace

TEST(DataBarExpandedStacked, MatchesZintAtEverySegmentCount)
{
    const char* const data[] = {
        "[01]98898765432106[3202]012345[15]991231",
        "[01]00012345678905[10]ABC123",
        "[01]00012345678905[10]ABCDEFGHIJKLMNOPQRST[21]UVWXYZ12",
        "[21]abcdefghijklmnopqrst[22]ABCDEFGH",
        "[10]12345",
        "[01]98898765432106[3103]000123",
        "[90]ABCDEFGHIJKLMNOPQRSTUVWXYZ0123[91]12345",
    };
    for (const char* d : data) {
        for (int segs : {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}) {
            Sym s(BCT_RSS_EXPANDED_STACKED, Plain(d, true), segs, true);
            ASSERT_EQ(s.hr, BCE_OK) << d << " " << segs;
            zvtest::ZintOptions o;
            o.inputMode = 2;
            // zint counts columns of two characters, not single characters.
            o.option2 = segs / 2;
            ExpectSameAsZint(s.bc, 81, d, o);
            const int n = s.bc->rss.nDataWords + 1;
            EXPECT_NE(n % segs, 1) << d << " " << segs;  // never a row of a single character
            const int rows = s.bc->rss.nRows;
            if (n > segs) {
                // A pair of characters with its finder takes 17 + 15 + 17 = 49 modules, and the
                // guards add 4.
                EXPECT_EQ(s.bc->rss.nWidth, segs / 2 * 49 + 4);
                EXPECT_EQ(rows, (n + segs - 1) / segs);
            } else {
                EXPECT_EQ(rows, 1);
                // A symbol that fits in one row reports the characters it has and not the number
                // asked for.
                EXPECT_EQ(s.bc->rss.nSegmPerRowUsed, n);
            }
            // Each row is 34 high with 3 separator modules between neighbours: 34 * rows + 3 *
            // (rows - 1).
            EXPECT_EQ(s.bc->rss.nHeight, 37 * rows - 3);
            const auto dec = zvtest::Decode(zvtest::PaintMatrix(Drawn(s.bc, 34)), "DataBarExpanded", true);
            ASSERT_TRUE(dec.valid) << d << " " << segs;
            EXPECT_EQ(dec.text, Parenthesised(d));
            EXPECT_EQ(dec.symbologyId, "]e0");
        }
    }
}

// ---- Rows, segments, linkage and refusals -------------------------------------------

TEST(DataBarExpandedStacked, SegmentsPerRowAreClamped)
{
    struct Case { int requested, composite, used; };
    // A request of -1 gives 4, odd numbers go up to the next even one, and the result ends at 22,
    // so 23 comes down. With a composite component the least is 4, which raises the 2 but leaves
    // the 6 alone.
    const Case cases[] = {{-1, 0, 4}, {3, 0, 4}, {1, 0, 2}, {21, 0, 22}, {23, 0, 22}, {2, 1, 4}, {6, 1, 6}, {8, 0, 8}};
    for (const auto& c : cases) {
        lintest::Rec r(BCT_RSS_EXPANDED_STACKED, "10123");
        r->rss.nSegmPerRow = c.requested;
        r->compSym.bCCPresent = c.composite;
        // Called without creating the symbol, so nSegmPerRowUsed still holds the adjusted request,
        // not yet cut down to the characters present.
        EXPECT_EQ(_RSSInit(r.get()), RSSFAM_EXPANDED);
        EXPECT_EQ(r->rss.nSegmPerRowUsed, c.used) << c.requested << " " << c.composite;
    }
    // The setter's request shapes the rows.
    for (int segs : {2, 6, 20}) {
        zvtest::Record r;
        tag_BarCode* bc = r.bc;
        BCSetBCType(bc, BCT_RSS_EXPANDED_STACKED);
        ASSERT_EQ(BCSet_RSS_SegmPerRow(bc, segs), BCE_OK);
        r.SetTextA("10ABCDEFGHIJKLMNOPQRST");
        ASSERT_EQ(r.Create(), BCE_OK);
        const int n = bc->rss.nDataWords + 1;
        // After a full creation the field is the smaller of the request and the character count.
        EXPECT_EQ(bc->rss.nSegmPerRowUsed, n > segs ? segs : n) << segs;
        EXPECT_EQ(bc->rss.nRows, (n + segs - 1) / segs) << segs;
    }
}

TEST(DataBarExpandedStacked, ShortLastRows)
{
    struct Case { std::string data; int chars, rows, width, height, shifted; };
    const Case cases[] = {
        // 7 characters at 4 a row: the last row's 3 characters and 2 finders
        // are reversed in place.
        {"10ABCDEFGHI", 7, 2, 102, 71, 0},
        // 6 characters: the last row of 2 (one finder) moves one module right.
        {"10ABCDEFG", 6, 2, 102, 71, 1},
        // Fewer characters than a row holds: one row as wide as they need.
        {"10A", 4, 1, 17 * 4 + 15 * 2 + 4, 34, 0},
    };
    for (const auto& c : cases) {
        Sym s(BCT_RSS_EXPANDED_STACKED, c.data, 4);
        ASSERT_EQ(s.hr, BCE_OK) << c.data;
        EXPECT_EQ(s.bc->rss.nDataWords + 1, c.chars) << c.data;
        EXPECT_EQ(s.bc->rss.nRows, c.rows) << c.data;
        EXPECT_EQ(s.bc->rss.nWidth, c.width) << c.data;
        EXPECT_EQ(s.bc->rss.nHeight, c.height) << c.data;
        EXPECT_EQ(s.bc->rss.bLastRowShifted, c.shifted) << c.data;
        EXPECT_EQ(s.bc->rss.bCanGrow, 0);
        zvtest::ZintOptions o;
        o.inputMode = 2;
        o.option2 = 2;
        // Drops the leading "10" and puts it back in brackets for zint. The 2 columns in option2
        // match the 4 characters a row requested from ours.
        ExpectSameAsZint(s.bc, 81, "[10]" + c.data.substr(2), o);
    }
}

TEST(DataBar, CompositeLinkageMatchesZintsLinearRow)
{
    // zint's composite symbols end with the linear row, placed beside its
    // component: ours must appear there with the linkage flag set.
    struct Case { int type, zintType; std::string data, primary; };
    // The third field is what our encoder gets; the last is the linear part for zint, whose main
    // input "[21]A" fills the component above it.
    const Case cases[] = {
        {BCT_RSS14, 132, "00012345678905", "0001234567890"},
        {BCT_RSS_LIMITED, 133, "10012345678902", "1001234567890"},
        {BCT_RSS_EXPANDED, 134, "0100012345678905", "[01]00012345678905"},
    };
    for (const auto& c : cases) {
        lintest::Rec r(c.type, c.data);
        r->compSym.bCCPresent = 1;
        ASSERT_EQ(_CreateRSS(r.get()), BCE_OK);
        zvtest::ZintOptions o;
        o.inputMode = 2;
        o.primary = c.primary;
        const auto ref = zvtest::ZintEncode(c.zintType, "[21]A", o);
        ASSERT_LT(ref.error, 5) << ref.message;
        std::string ours = Bits(Mods(r->pPattern));
        if (c.type == BCT_RSS_LIMITED) ours = ours.substr(0, 74);
        // A search and not a comparison, because the linear row may start at an offset within
        // zint's wider row.
        EXPECT_NE(Bits(ref.rows.back()).find(ours), std::string::npos) << c.type;
        // Without the flag the symbol differs.
        r->compSym.bCCPresent = 0;
        // Builds the same record again with the flag cleared. If this pattern were found too, the
        // search above would prove nothing about the linkage.
        ASSERT_EQ(_CreateRSS(r.get()), BCE_OK);
        EXPECT_EQ(Bits(ref.rows.back()).find(Bits(Mods(r->pPattern))), std::string::npos) << c.type;
    }
}

TEST(DataBar, BadDataAnswersItsCodes)
{
    struct Case { int type; std::string data; BCRESULT hr; int pos; };
    // Positions count from 0 and -1 means that the position is not looked at. In "00012345A7890"
    // the letter stands at 8. The data with the zero byte needs its explicit length of 7, or the
    // string would end after "10AB".
    const Case cases[] = {
        {BCT_RSS14, "00012345678906", BCE_WRONG_CHECK_DIGIT, -1},
        {BCT_RSS14, "0001234567", BCE_WRONG_LENGTH, -1},
        {BCT_RSS14, "000123456789012", BCE_WRONG_LENGTH, -1},
        {BCT_RSS14_STACKED, "00012345A7890", BCE_WRONG_CHARACTER, 8},
        {BCT_RSS_LIMITED, "2001234567890", BCE_WRONG_CHARACTER, 0},
        {BCT_RSS_EXPANDED, "10AB#C", BCE_WRONG_CHARACTER, 4},
        {BCT_RSS_EXPANDED, "10AB~C", BCE_WRONG_CHARACTER, 4},
        {BCT_RSS_EXPANDED_STACKED, "10ab@", BCE_WRONG_CHARACTER, 4},
        // A zero byte is a refused character, not the end of the data.
        {BCT_RSS_EXPANDED, std::string("10AB\0CD", 7), BCE_WRONG_CHARACTER, 4},
        {BCT_RSS_EXPANDED, "10" + std::string(60, 'a'), BCE_INPUT_TOO_LONG, -1},
        {BCT_RSS_EXPANDED_STACKED, "10" + std::string(70, 'Z'), BCE_INPUT_TOO_LONG, -1},
    };
    for (const auto& c : cases) {
        Sym s(c.type, c.data);
        EXPECT_EQ(s.hr, c.hr) << c.type << " " << c.data;
        if (c.pos >= 0) {
            EXPECT_EQ(s.bc->nInvalidDataPos, c.pos) << c.data;
        }
    }
    // The check road answers the same characters without building.
    for (const auto& c : cases) {
        // Length and check digit errors are left out here; this loop covers the refused characters
        // and their positions.
        if (c.hr != BCE_WRONG_CHARACTER) continue;
        lintest::Rec r(c.type, c.data);
        EXPECT_EQ(_CheckRSS(r.get(), 1), BCE_WRONG_CHARACTER) << c.data;
        EXPECT_EQ(r->nInvalidDataPos, c.pos) << c.data;
    }
}
