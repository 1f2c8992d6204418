// Code 128 family: the symbol table, the code set choice, the check
// character, every error answer, and round trips through zxing-cpp and
// module comparisons with libzint.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "linear/code128.h"
#include "support/IntDataRecord.h"
#include "support/SymbolHarness.h"

namespace {

// zint symbologies.
constexpr int kZintGS1_128 = 16;
constexpr int kZintCode128 = 20;
constexpr int kZintCode128B = 60;
constexpr int kZintEAN14 = 72;
constexpr int kZintNVE18 = 75;
constexpr int kZintHibc128 = 98;

// Internal-data codes.
constexpr char kSetA = static_cast<char>(200);
// The casts are needed because these codes exceed the range of a signed char. Being above 127,
// they cannot collide with ASCII data in the same string.
constexpr char kSetB = static_cast<char>(201);
constexpr char kSetC = static_cast<char>(202);
constexpr char kFnc1 = static_cast<char>(210);

constexpr int kPatternSize = 10240;

// A record set up as the create road leaves it before the type's create
// operation: 1-byte internal data with its terminating element, a zeroed
// pattern buffer of 10240 bytes (followed here by a guard area that must stay
// untouched).
struct Record : zvtest::Record {
    // Bytes behind the stated buffer end that show an overrun instead of letting it hit foreign
    // memory.
    static constexpr int kGuard = 64;

    Record(int type, const std::string& data)
    {
        bc->eBCType = type;
        SetData(data);
        AllocPattern(kPatternSize + kGuard);
        std::memset(bc->pPattern + kPatternSize, 0x5A, kGuard);
        // The encoder is told 10240 bytes although 64 more are allocated, so a write just past the
        // limit lands in the 0x5A area and is found by the destructor.
        bc->nPatternSize = kPatternSize;
    }
    ~Record()
    {
        // This runs whenever a record goes out of scope, before the base class destructor. 0x5A is
        // 'Z', which is neither a pattern letter (A to D, a to d) nor the terminator, so a stray
        // pattern write changes it.
        for (int i = 0; i < kGuard; ++i) EXPECT_EQ(bc->pPattern[kPatternSize + i], 0x5A) << "pattern overrun";
    }
    void SetData(const std::string& data) { SetIntData(data); }
    std::string Data() const { return IntData(); }

    // The create road's dispatch for the family.
    BCRESULT Create()
    {
        // A position left by an earlier call would otherwise pass for this one's.
        bc->nInvalidDataPos = -1;
        // EAN-14 data is prepared in the record before encoding (the value cases show 01 put in
        // front of the 14 digits); if that fails, its result is returned and nothing is encoded.
        if (bc->eBCType == BCT_EAN14) {
            const BCRESULT r = _PrepareEAN14(bc);
            if (r != BCE_OK) return r;
        }
        return _CreateCode128(bc);
    }
};

// Symbol character values of a pattern, read back with the table.
std::vector<int> Values(const char* pattern)
{
    std::vector<int> out;
    const size_t n = std::strlen(pattern);
    for (size_t pos = 0; pos < n;) {
        // A character takes 6 elements and the stop 7, so exactly 7 elements left over are taken
        // as the stop: a pattern of 25 is cut into 6, 6, 6 and 7.
        const size_t len = (n - pos == 7) ? 7 : 6;
        const std::string piece(pattern + pos, len);
        // An unknown piece stays in the list as -1, so that it fails the later comparison and
        // keeps the other values in their places.
        int found = -1;
        for (int v = 0; v < C128_SYMBOLS; ++v)
            if (piece == g_Code128Symbols[v].pattern) found = v;
        out.push_back(found);
        pos += len;
    }
    return out;
}

// Values between the start character and the check character, start
// included; checks the check character and the stop on the way.
std::vector<int> Body(const char* pattern)
{
    std::vector<int> v = Values(pattern);
    // Start, check and stop are the least a symbol can have; returning early keeps the indexes and
    // iterators counted from the end in range.
    if (v.size() < 3) {
        ADD_FAILURE() << "pattern too short: " << pattern;
        return {};
    }
    EXPECT_EQ(v.back(), C128_VALUE_STOP);
    // The start counts once and each later value times its place, leaving out the check and the
    // stop. For 105, 12, 34, 56 the sum is 105 + 12 + 68 + 168 = 353, and 353 % 103 = 44 must
    // stand before the stop.
    long sum = v[0];
    for (size_t i = 1; i + 2 < v.size(); ++i) sum += static_cast<long>(i) * v[i];
    EXPECT_EQ(v[v.size() - 2], sum % 103) << "check character";
    return {v.begin(), v.end() - 2};
}

// Taking int lets codes above 127 be written in a list without a narrowing error, and a zero byte
// does not end the string.
std::string Str(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

// GS1 mod 10 check digit of a digit string.
char Mod10(const std::string& digits)
{
    int sum = 0;
    // Weights run 3, 1, 3 from the right-hand digit. 0401234567890 gives 89, so the check digit is
    // 1; the outer % 10 turns the 10 of a sum such as 90 into 0.
    for (size_t i = 0; i < digits.size(); ++i) {
        const int d = digits[digits.size() - 1 - i] - '0';
        sum += (i % 2 == 0) ? 3 * d : d;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// HIBC mod 43 check character (the Code 39 values).
char Mod43(const std::string& s)
{
    static const char* kSet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    int sum = 0;
    // The value of a character is its place in kSet (A is 10, + is 41). strchr answers null for a
    // character outside the set, so callers must pass Code 39 characters only.
    for (char c : s) sum += static_cast<int>(std::strchr(kSet, c) - kSet);
    return kSet[sum % 43];
}

zvtest::Decoded Decode(const tag_BarCode& bc)
{
    return zvtest::Decode(zvtest::PaintPattern(bc), "Code128");
}

// ---------------------------------------------------------------------------
// The symbol table against ISO/IEC 15417 Table 1 (tests/lib/linear/data holds
// the standard's table as delivered) and against the rules of the standard.

TEST(Code128Table, MatchesStandardTable)
{
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/tests/lib/linear/data/code128.tsv");
    ASSERT_TRUE(in) << "table file missing";
    std::string line;
    std::getline(in, line);
    int rows = 0;
    const std::map<std::string, int> names = {
        {"FNC1", C128_FNC1},       {"FNC2", C128_FNC2},       {"FNC3", C128_FNC3},
        {"FNC4", C128_FNC4},       {"SHIFT", C128_SHIFT},     {"CODE_A", C128_CODE_A},
        {"CODE_B", C128_CODE_B},   {"CODE_C", C128_CODE_C},   {"START_A", C128_START_A},
        {"START_B", C128_START_B}, {"START_C", C128_START_C}, {"STOP", C128_STOP}};
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string field;
        while (std::getline(ss, field, '\t')) f.push_back(field);
        ASSERT_EQ(f.size(), 8u) << line;
        const int v = std::stoi(f[0]);
        // Rows must come in value order without a gap, as the value is used as the table index.
        ASSERT_EQ(v, rows);
        const Code128Symbol& sym = g_Code128Symbols[v];
        EXPECT_EQ(std::string(sym.pattern), f[2]) << v;
        std::string widths;
        // Setting bit 0x20 gives bars and spaces the same lower-case letter, so both B and b
        // become '2' and BaBbBb becomes 212222.
        for (const char* p = sym.pattern; *p; ++p) widths += static_cast<char>('1' + (*p | 0x20) - 'a');
        EXPECT_EQ(widths, f[1]) << v;
        // A dash in the number column means a function character, named in the next column; at()
        // throws on a name missing from the map, which fails the test.
        EXPECT_EQ(sym.setA, f[3] == "-" ? names.at(f[4]) : std::stoi(f[3])) << v;
        EXPECT_EQ(sym.setB, f[5] == "-" ? names.at(f[6]) : std::stoi(f[5])) << v;
        ++rows;
    }
    EXPECT_EQ(rows, C128_SYMBOLS);
}

TEST(Code128Table, FollowsTheStandardsRules)
{
    std::set<std::string> seen;
    for (int v = 0; v < C128_SYMBOLS; ++v) {
        const std::string p = g_Code128Symbols[v].pattern;
        ASSERT_EQ(p.size(), v == C128_VALUE_STOP ? 7u : 6u) << v;
        int modules = 0;
        int barModules = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            const bool bar = i % 2 == 0;
            // Elements alternate and start with a bar, so even places hold capitals and odd ones
            // small letters.
            ASSERT_EQ(bar, p[i] >= 'A' && p[i] <= 'D') << v;
            ASSERT_TRUE(bar || (p[i] >= 'a' && p[i] <= 'd')) << v;
            const int w = (p[i] | 0x20) - 'a' + 1;
            modules += w;
            if (bar) barModules += w;
        }
        EXPECT_EQ(modules, v == C128_VALUE_STOP ? 13 : 11) << v;
        EXPECT_EQ(barModules % 2, 0) << v;  // even parity of the bars
        // insert reports false for a repeat. The stop is compared by its first six elements, so it
        // must also differ from every other character there.
        EXPECT_TRUE(seen.insert(p.substr(0, 6)).second) << v;
        // Sets A and B: the meanings fixed by the standard's rule.
        if (v < 64) {
            EXPECT_EQ(g_Code128Symbols[v].setA, v + 32);
        } else if (v < 96) {
            // In set A the values 64 to 95 are the control characters, in set B the characters 96
            // to 127: value 73 is a tab in A and 'i' in B.
            EXPECT_EQ(g_Code128Symbols[v].setA, v - 64);
        }
        if (v < 96) {
            EXPECT_EQ(g_Code128Symbols[v].setB, v + 32);
        }
    }
}

// ---------------------------------------------------------------------------
// Code set choice: the exact symbol characters.

struct ValueCase {
    const char* name;
    int type;
    // One byte per element as the encoder sees it, so set selections and function characters stand
    // in it as codes from 200 up rather than as text.
    std::string data;
    std::vector<int> body;  // start ... last data value (check and stop verified separately)
};

// googletest finds this overload by the argument's namespace and prints the case name in place of
// the raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class Code128Values : public ::testing::TestWithParam<ValueCase> {};

TEST_P(Code128Values, Encodes)
{
    const ValueCase& c = GetParam();
    Record r(c.type, c.data);
    ASSERT_EQ(r.Create(), BCE_OK);
    // Body has its own expectations, so each case also proves the check character and the stop.
    EXPECT_EQ(Body(r.bc->pPattern), c.body);
}

const std::string kGtin = std::string("0401234567890") + Mod10("0401234567890");

// The cases fix the choice of code set. 12345 starts in C with 12 and 34, then takes Code B (100)
// and '5' as 53 - 32 = 21. A run of four digits inside text is worth the change to C (99), a run
// of two is not. A single control character between small letters takes SHIFT (98), a last one
// Code A (101), and 73 is the tab, 9 + 64. Byte 228 becomes value 91, the place of '{' in set B,
// as in the German 7-bit set.
INSTANTIATE_TEST_SUITE_P(
    Cases, Code128Values,
    ::testing::Values(
        ValueCase{"EvenDigits", BCT_CODE128, "123456", {105, 12, 34, 56}},
        ValueCase{"OddDigitsLeaveCForTheLast", BCT_CODE128, "12345", {105, 12, 34, 100, 21}},
        ValueCase{"DigitsThenLetter", BCT_CODE128, "1234A", {105, 12, 34, 100, 33}},
        ValueCase{"DigitRunInside", BCT_CODE128, "AB1234CD", {104, 33, 34, 99, 12, 34, 100, 35, 36}},
        ValueCase{"ShortDigitRunStays", BCT_CODE128, "A12B", {104, 33, 17, 18, 34}},
        ValueCase{"ControlBeforeLowerStartsA", BCT_CODE128, "A\tB", {103, 33, 73, 34}},
        ValueCase{"ShiftForOneControl", BCT_CODE128, "a\tb", {104, 65, 98, 73, 66}},
        ValueCase{"CodeAForTrailingControl", BCT_CODE128, "a\t", {104, 65, 101, 73}},
        ValueCase{"LowerThenCR", BCT_CODE128, "a\r", {104, 65, 101, 77}},
        ValueCase{"ShiftForOneLowerInA", BCT_CODE128, "\ta\tB", {103, 73, 98, 65, 73, 34}},
        ValueCase{"CLeftForControl", BCT_CODE128, "12345\t", {105, 12, 34, 101, 21, 73}},
        ValueCase{"LatinUmlautSmall", BCT_CODE128, Str({228}), {104, 91}},
        ValueCase{"LatinUmlautCapital", BCT_CODE128, Str({196}), {104, 59}},
        ValueCase{"LatinGermanSet", BCT_CODE128, Str({167, 196, 214, 220, 228, 246, 252, 223}),
                  {104, 32, 59, 60, 61, 91, 92, 93, 94}},
        ValueCase{"FunctionCharactersInB", BCT_CODE128, Str({'a', 211, 212, 213, 'b'}), {104, 65, 97, 96, 100, 66}},
        ValueCase{"Fnc4InA", BCT_CODE128, Str({'\t', 213, 'A'}), {103, 73, 101, 33}},
        ValueCase{"Fnc1InC", BCT_CODE128, std::string("1234") + kFnc1 + "5678", {105, 12, 34, 102, 56, 78}},
        ValueCase{"ForcedA", BCT_CODE128A, std::string(1, kSetA) + "AB12", {103, 33, 34, 17, 18}},
        ValueCase{"ForcedALowerGoesB", BCT_CODE128A, std::string(1, kSetA) + "AbC", {103, 33, 100, 66, 35}},
        ValueCase{"ForcedB", BCT_CODE128B, std::string(1, kSetB) + "123456", {104, 17, 18, 19, 20, 21, 22}},
        ValueCase{"ForcedC", BCT_CODE128C, std::string(1, kSetC) + "123", {105, 12, 100, 19}},
        ValueCase{"ForcedMidData", BCT_CODE128, std::string("AB") + kSetC + "12", {104, 33, 34, 99, 12}},
        ValueCase{"GS1OneFnc1AfterStart", BCT_GS1_128, std::string(1, kFnc1) + "0112345678901231",
                  {105, 102, 1, 12, 34, 56, 78, 90, 12, 31}},
        ValueCase{"GS1NoCC", BCT_GS1_128_NOCC, "10AB", {104, 102, 17, 16, 33, 34}},
        ValueCase{"EAN14", BCT_EAN14, kGtin,
                  {105, 102, 1, 4, 1, 23, 45, 67, 89, (kGtin[12] - '0') * 10 + (kGtin[13] - '0')}},
        ValueCase{"ParcelOddDigitRun", BCT_DPD, "%000393206219912345678101040",
                  {104, 5, 16, 99, 0, 39, 32, 6, 21, 99, 12, 34, 56, 78, 10, 10, 40}}),
    [](const ::testing::TestParamInfo<ValueCase>& p) { return std::string(p.param.name); });

TEST(Code128Values, SSCCStartsWithFnc1)
{
    const std::string sscc = std::string("00") + "34012345" + "123456789";
    // The two zeros of the application identifier are left out of the check digit.
    Record r(BCT_SSCC18, sscc + Mod10(sscc.substr(2)));
    ASSERT_EQ(r.Create(), BCE_OK);
    const std::vector<int> body = Body(r.bc->pPattern);
    // Start and FNC1, then 20 digits as 10 pairs.
    ASSERT_EQ(body.size(), 12u);
    EXPECT_EQ(body[0], 105);
    EXPECT_EQ(body[1], 102);
    EXPECT_EQ(body[2], 0);
    EXPECT_EQ(body[3], 34);
}

TEST(Code128Values, AutoCorrectRemovesOuterFnc1Only)
{
    Record r(BCT_CODE128, std::string(2, kFnc1) + "12" + kFnc1 + "34" + kFnc1);
    ASSERT_EQ(r.Create(), BCE_OK);
    // Create changes the record's own data: the FNC1 at both ends are gone, the one between stays
    // as a separator.
    EXPECT_EQ(r.Data(), std::string("12") + kFnc1 + "34");
    // Two digits before the FNC1 do not start C; the last two end in it.
    EXPECT_EQ(Body(r.bc->pPattern), (std::vector<int>{104, 17, 18, 102, 99, 34}));

    // Without auto-correction the leading FNC1 stays as data.
    Record k(BCT_CODE128, std::string(1, kFnc1) + "12");
    k.bc->bAutoCorrect = 0;
    ASSERT_EQ(k.Create(), BCE_OK);
    // 102 is the kept FNC1, in B; the two digits at the very end are then worth the change to C
    // (99).
    EXPECT_EQ(Body(k.bc->pPattern), (std::vector<int>{104, 102, 99, 12}));
}

TEST(Code128Values, DefaultPrintRatioGivesElevenModulesPerCharacter)
{
    Record r(BCT_CODE128, "ABC");
    // Widths of 1 to 4 make each element a whole number of modules, so the modules can be counted.
    for (int i = 0; i < 4; ++i) r.bc->arrdBarWidth[i] = r.bc->arrdSpaceWidth[i] = i + 1;
    ASSERT_EQ(r.Create(), BCE_OK);
    // Start, three letters and check make five characters of 11 modules, and the stop has 13: 68
    // in all.
    EXPECT_EQ(zvtest::PatternModules(*r.bc).size(), 11u * 5 + 13);
}

// ---------------------------------------------------------------------------
// Composite linkage flag (ISO/IEC 24723) and the minimum length.

TEST(Code128Composite, LinkageCharacterAndMinimumLength)
{
    // The linkage character is a code set character placed after the data; which one depends on
    // the set in use at the end and on the component type.
    struct Case {
        std::string data;
        int ccType;
        int linkage;
    } cases[] = {
        {"0112345678901231", 1, 101},     // ends in C: Code A for CC-A/CC-B
        {"0112345678901231", 4, 100},     // Code B for CC-C
        {"01123456789012311A", 1, 99},    // ends in B: Code C
        {"01123456789012311A", 4, 101},   // Code A
    };
    for (const Case& c : cases) {
        Record r(BCT_GS1_128, c.data);
        r.bc->compSym.bCCPresent = 1;
        r.bc->compSym.nCCTypeUsed = c.ccType;
        ASSERT_EQ(r.Create(), BCE_OK) << c.data;
        const std::vector<int> body = Body(r.bc->pPattern);
        // It stands directly before the check character, so it is the last value that Body
        // returns.
        EXPECT_EQ(body.back(), c.linkage) << c.data;
    }
    // Start, FNC1, 2 data values, linkage, check: 6 characters before the stop.
    Record s(BCT_GS1_128, "0112");
    s.bc->compSym.bCCPresent = 1;
    s.bc->compSym.nCCTypeUsed = 1;
    EXPECT_EQ(s.Create(), BCE_COMPOSITE_LENGTH);
    // 7 before the stop still fails, 8 passes.
    Record seven(BCT_GS1_128, "011234");
    seven.bc->compSym.bCCPresent = 1;
    EXPECT_EQ(seven.Create(), BCE_COMPOSITE_LENGTH);
    Record eight(BCT_GS1_128, "01123456");
    eight.bc->compSym.bCCPresent = 1;
    // Start, FNC1, the pairs 01, 12, 34 and 56, linkage and check are 8.
    EXPECT_EQ(eight.Create(), BCE_OK);
}

// ---------------------------------------------------------------------------
// Errors: codes and positions.

struct ErrorCase {
    const char* name;
    int type;
    std::string data;
    int lenient;  // -1: create, else the check with this flag
    BCRESULT result;
    int pos;  // expected nInvalidDataPos (-1: none recorded)
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class Code128Errors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(Code128Errors, Answers)
{
    const ErrorCase& c = GetParam();
    Record r(c.type, c.data);
    // Create does this itself; the check functions below are called without it.
    r.bc->nInvalidDataPos = -1;
    BCRESULT got;
    // A lenient value of 0 or more picks the check function of the type instead of Create. With 1
    // the data may be unfinished: 0401 passes as EAN-14 there, while Create refuses a wrong
    // length.
    if (c.lenient < 0) got = r.Create();
    else if (c.type == BCT_SSCC18 || c.type == BCT_NVE18) got = _CheckSSCC18(r.bc, c.lenient);
    else if (c.type == BCT_HIBC_LIC_128) got = _CheckHibcLic(r.bc, c.lenient);
    else if (c.type == BCT_HIBC_PAS_128) got = _CheckHibcPas(r.bc, c.lenient);
    else got = _CheckCode128(r.bc, c.lenient);
    EXPECT_EQ(got, c.result);
    EXPECT_EQ(r.bc->nInvalidDataPos, c.pos);
}

// Positions count from 0, and the length and no-input faults here record none. For the parcel type
// the place matters: letters at 8 and 9 pass, whereas a letter at 16 or an FNC1 at 12 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, Code128Errors,
    ::testing::Values(
        ErrorCase{"HighCharacter", BCT_CODE128, Str({'A', 'B', 'C', 0x80, 'D'}), -1, BCE_WRONG_CHARACTER, 3},
        ErrorCase{"HighCharacterCheck", BCT_CODE128, Str({'A', 0xE9}), 1, BCE_WRONG_CHARACTER, 1},
        ErrorCase{"UnknownFunctionCode", BCT_CODE128, Str({'1', 203}), -1, BCE_WRONG_CHARACTER, 1},
        ErrorCase{"FunctionCode214", BCT_CODE128A, Str({200, 'A', 214 + 0}), -1, BCE_OK, -1},
        ErrorCase{"Only Fnc1", BCT_CODE128, Str({210, 210}), -1, BCE_NO_INPUT, -1},
        ErrorCase{"OnlySetSelections", BCT_CODE128, Str({200, 202}), -1, BCE_NO_INPUT, -1},
        ErrorCase{"EAN14Short", BCT_EAN14, "0401234567890", -1, BCE_WRONG_LENGTH, -1},
        ErrorCase{"EAN14Long", BCT_EAN14, "040123456789012", -1, BCE_WRONG_LENGTH, -1},
        ErrorCase{"EAN14LetterCreate", BCT_EAN14, "0401A345678901", -1, BCE_WRONG_CHARACTER, 4},
        ErrorCase{"EAN14LetterCheck", BCT_EAN14, "0401A345678901", 1, BCE_WRONG_CHARACTER, 4},
        ErrorCase{"EAN14Fnc1", BCT_EAN14, std::string("040123") + kFnc1 + "4567890", -1, BCE_WRONG_CHARACTER, 6},
        ErrorCase{"ParcelFnc1InTail", BCT_DPD, std::string("%000000AB123") + kFnc1 + std::string(15, '1'), -1,
                  BCE_WRONG_CHARACTER, 12},
        ErrorCase{"SSCCFnc1", BCT_SSCC18, std::string(5, '0') + kFnc1 + std::string(14, '0'), -1, BCE_WRONG_CHARACTER,
                  5},
        ErrorCase{"EAN14CheckAnyLength", BCT_EAN14, "0401", 1, BCE_OK, -1},
        ErrorCase{"ParcelShort", BCT_DPD, std::string(27, '1'), -1, BCE_WRONG_LENGTH, -1},
        ErrorCase{"ParcelControlInHead", BCT_DPD, std::string("%0000\t") + std::string(22, '1'), -1,
                  BCE_WRONG_CHARACTER, 5},
        ErrorCase{"ParcelLetterInTail", BCT_DPD, std::string("%000000AB123") + "1234A" + std::string(11, '1'), -1,
                  BCE_WRONG_CHARACTER, 16},
        ErrorCase{"ParcelCheckAnyLength", BCT_DPD, "%0", 1, BCE_OK, -1},
        ErrorCase{"SSCCShort", BCT_SSCC18, std::string(19, '0'), -1, BCE_WRONG_LENGTH, -1},
        ErrorCase{"SSCCLetter", BCT_SSCC18, std::string(10, '0') + "X" + std::string(9, '0'), -1,
                  BCE_WRONG_CHARACTER, 10},
        ErrorCase{"SSCCCheckAnyLength", BCT_SSCC18, "0012", 1, BCE_OK, -1},
        ErrorCase{"NVE18Long", BCT_NVE18, std::string(21, '0'), -1, BCE_WRONG_LENGTH, -1},
        ErrorCase{"HibcLicTooShort", BCT_HIBC_LIC_128, "+A999", -1, BCE_INVALID_FORMAT, -1},
        ErrorCase{"HibcLicNoPlus", BCT_HIBC_LIC_128, "A99912345/$$52001510X3", -1, BCE_INVALID_FORMAT, 1},
        ErrorCase{"HibcLicCheckCode39Only", BCT_HIBC_LIC_128, "+A999", 1, BCE_OK, -1},
        ErrorCase{"HibcLicCheckLower", BCT_HIBC_LIC_128, "+A99x", 1, BCE_WRONG_CHARACTER, 4},
        ErrorCase{"HibcPasTooShort", BCT_HIBC_PAS_128, "+/A1X", -1, BCE_WRONG_LENGTH, -1},
        ErrorCase{"HibcPasCheckLower", BCT_HIBC_PAS_128, "+/a", 1, BCE_WRONG_CHARACTER, 2}),
    [](const ::testing::TestParamInfo<ErrorCase>& p) {
        // googletest allows only letters, digits and underscores in a test name, and one case name
        // holds a space.
        std::string n = p.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// Data up to the create road's limit of 10000 characters creates or fails
// cleanly; the pattern buffer is never written past its end.
TEST(Code128Limits, PatternBufferBound)
{
    // Start, n characters, check, stop and the terminator: 6n + 20 bytes.
    Record fits(BCT_CODE128, std::string(1703, 'a'));
    // 1703 characters need 6 x 1703 + 20 = 10238 of the 10240 bytes; 1704 would need 10244.
    ASSERT_EQ(fits.Create(), BCE_OK);
    // The 19 elements beside the data are start and check with 6 each and the stop with 7.
    EXPECT_EQ(std::strlen(fits.bc->pPattern), 6u * 1703 + 19);
    EXPECT_EQ(Decode(*fits.bc).text, std::string(1703, 'a'));

    Record over(BCT_CODE128, std::string(1704, 'a'));
    EXPECT_EQ(over.Create(), BCE_INPUT_TOO_LONG);

    for (const std::string& data : {std::string(10000, 'a'), std::string(10000, '7'), std::string(10000, '\t'),
                                    std::string(10000, kFnc1) + "x"}) {
        Record r(BCT_CODE128, data);
        const BCRESULT res = r.Create();
        // Only the fourth string ends in x. Its 10000 FNC1 are dropped first, so the length is
        // judged after the correction, not on the input.
        if (data.back() == 'x') {
            EXPECT_EQ(res, BCE_OK);  // auto-correction leaves one character
        } else {
            EXPECT_EQ(res, BCE_INPUT_TOO_LONG);
        }
        // This holds after a failure too: the terminator must lie inside the buffer, so that a
        // partial pattern can still be read as a string.
        EXPECT_LT(std::strlen(r.bc->pPattern), static_cast<size_t>(kPatternSize));
    }
    // All digits: 3406 pairs fit (3406 values + start, check, stop).
    Record digits(BCT_CODE128, std::string(2 * 1703, '5'));
    // A pair of digits shares one character: 3406 digits need the 10238 bytes of 1703 values, 3408
    // digits need 10244.
    EXPECT_EQ(digits.Create(), BCE_OK);
    Record digitsOver(BCT_CODE128, std::string(2 * 1704, '5'));
    EXPECT_EQ(digitsOver.Create(), BCE_INPUT_TOO_LONG);
}

// ---------------------------------------------------------------------------
// Round trips through zxing-cpp.

struct DecodeCase {
    const char* name;
    int type;
    std::string data;
    std::string text;          // decoded text (zxing turns an inner FNC1 into GS)
    // The reader reports ]C1 when an FNC1 follows the start, as in the GS1 cases, and ]C0 for the
    // others here.
    std::string symbologyId;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Code128Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Code128Decode, ReadsBack)
{
    const DecodeCase& c = GetParam();
    Record r(c.type, c.data);
    ASSERT_EQ(r.Create(), BCE_OK);
    const zvtest::Decoded d = Decode(*r.bc);
    ASSERT_TRUE(d.valid) << c.name;
    EXPECT_EQ(d.format, "Code128");
    EXPECT_EQ(d.text, c.text);
    EXPECT_EQ(d.symbologyId, c.symbologyId);
}

const std::string kSscc17 = "34012345123456789";
// The check digit covers the 17 digits without the leading 00, and the zint case passes only those
// 17, since zint adds the rest.
const std::string kSscc = std::string("00") + kSscc17 + Mod10(kSscc17);
// The check character counts the leading + as well.
const std::string kLic = std::string("+A99912345/$$52001510X") + Mod43("+A99912345/$$52001510X");
const std::string kPas = std::string("+/A12345/B678") + Mod43("+/A12345/B678");

// The expected text is what a scanner hands on: EAN-14 gains its 01, an FNC1 inside becomes 0x1D,
// and the German letters appear as ASCII signs such as { and [. The literal with \x1d is split
// because the 21 behind it would otherwise be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, Code128Decode,
    ::testing::Values(
        DecodeCase{"Digits", BCT_CODE128, "0123456789", "0123456789", "]C0"},
        DecodeCase{"Mixed", BCT_CODE128, "AB1234CDe 12345 x", "AB1234CDe 12345 x", "]C0"},
        DecodeCase{"Controls", BCT_CODE128, "A\tB\r\nc\td\x7f", "A\tB\r\nc\td\x7f", "]C0"},
        DecodeCase{"Nul", BCT_CODE128, std::string("A\0B", 3), std::string("A\0B", 3), "]C0"},
        DecodeCase{"LatinGerman", BCT_CODE128, Str({'x', 228, 246, 252, 223, 196, 214, 220, 167}), "x{|}~[\\]@", "]C0"},
        DecodeCase{"ForcedA", BCT_CODE128A, std::string(1, kSetA) + "HELLO 12", "HELLO 12", "]C0"},
        DecodeCase{"ForcedB", BCT_CODE128B, std::string(1, kSetB) + "hello 1234", "hello 1234", "]C0"},
        DecodeCase{"ForcedC", BCT_CODE128C, std::string(1, kSetC) + "1234567", "1234567", "]C0"},
        DecodeCase{"GS1", BCT_GS1_128, "0112345678901231", "0112345678901231", "]C1"},
        DecodeCase{"GS1TwoAIs", BCT_GS1_128, std::string("10ABC") + kFnc1 + "21x", "10ABC\x1d" "21x", "]C1"},
        DecodeCase{"GS1NoCC", BCT_GS1_128_NOCC, "0112345678901231", "0112345678901231", "]C1"},
        DecodeCase{"SSCC18", BCT_SSCC18, kSscc, kSscc, "]C1"},
        DecodeCase{"NVE18", BCT_NVE18, kSscc, kSscc, "]C1"},
        DecodeCase{"EAN14", BCT_EAN14, kGtin, "01" + kGtin, "]C1"},
        DecodeCase{"Parcel", BCT_DPD, "%000393206219912345678101040", "%000393206219912345678101040", "]C0"},
        DecodeCase{"HibcLic", BCT_HIBC_LIC_128, kLic, kLic, "]C0"},
        DecodeCase{"HibcPas", BCT_HIBC_PAS_128, kPas, kPas, "]C0"}),
    [](const ::testing::TestParamInfo<DecodeCase>& p) { return std::string(p.param.name); });

TEST(Code128Decode, FunctionCharacters)
{
    // FNC4 sets the high bit of the next character (ISO/IEC 15417 4.3.4.2).
    Record fnc4(BCT_CODE128, Str({'a', 213, 'A', 'b'}));
    ASSERT_EQ(fnc4.Create(), BCE_OK);
    zvtest::Decoded d = Decode(*fnc4.bc);
    ASSERT_TRUE(d.valid);
    // The high bit turns 'A' (0x41) into 0xC1. Bytes are compared, as that one is not ASCII and
    // its text form depends on a character set.
    EXPECT_EQ(d.bytes, (std::vector<uint8_t>{'a', 0xC1, 'b'}));

    // FNC3 first marks a reader-initialisation symbol.
    Record fnc3(BCT_CODE128, Str({212, 'A', 'B'}));
    ASSERT_EQ(fnc3.Create(), BCE_OK);
    d = Decode(*fnc3.bc);
    ASSERT_TRUE(d.valid);
    // The FNC3 itself is not part of the text; it shows only in this flag.
    EXPECT_TRUE(d.readerInit);
    EXPECT_EQ(d.text, "AB");
}

TEST(Code128Decode, RandomData)
{
    // A fixed seed gives the same 300 strings in each run, so a failing n can be repeated.
    std::mt19937 rng(128);
    for (int n = 0; n < 300; ++n) {
        const int len = 1 + static_cast<int>(rng() % 40);
        std::string s;
        for (int i = 0; i < len; ++i) {
            // About four in ten are digits, so that runs long enough for set C turn up, one in ten
            // is a control character for set A, and the rest lies between 32 and 127; this mixes
            // the changes between sets.
            const unsigned pick = rng() % 10;
            if (pick < 4) s += static_cast<char>('0' + rng() % 10);
            else if (pick < 5) s += static_cast<char>(rng() % 32);
            else s += static_cast<char>(32 + rng() % 96);
        }
        Record r(BCT_CODE128, s);
        ASSERT_EQ(r.Create(), BCE_OK) << n;
        const zvtest::Decoded d = Decode(*r.bc);
        ASSERT_TRUE(d.valid) << n;
        // The string is built from both ends of the bytes, since the data may hold zeros.
        EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), s) << n;
        Body(r.bc->pPattern);  // check character
    }
}

// ---------------------------------------------------------------------------
// Module-for-module against libzint, on data where the code set choice is
// forced (all digits, one set, zint's own fixed-structure types).

struct ZintCase {
    const char* name;
    int type;
    std::string data;
    int zintType;
    // zint builds part of the structure itself, so its input can differ: GS1 identifiers go in
    // brackets, and check digits or the leading + of HIBC are left out.
    std::string zintData;
    int zintMode;
};

void PrintTo(const ZintCase& c, std::ostream* os) { *os << c.name; }

class Code128Zint : public ::testing::TestWithParam<ZintCase> {};

TEST_P(Code128Zint, SameModules)
{
    const ZintCase& c = GetParam();
    Record r(c.type, c.data);
    ASSERT_EQ(r.Create(), BCE_OK);
    zvtest::ZintOptions o;
    o.inputMode = c.zintMode;
    const zvtest::ZintResult z = zvtest::ZintEncode(c.zintType, c.zintData, o);
    // In zint, codes below 5 are warnings, with which a symbol is still made.
    ASSERT_LT(z.error, 5) << z.message;
    ASSERT_EQ(z.rows.size(), 1u);
    EXPECT_EQ(zvtest::PatternModules(*r.bc), z.rows[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Code128Zint,
    ::testing::Values(
        ZintCase{"EvenDigits", BCT_CODE128, "12345678901234", kZintCode128, "12345678901234", 0},
        ZintCase{"UpperCase", BCT_CODE128, "CODE ONE TWENTY-EIGHT", kZintCode128, "CODE ONE TWENTY-EIGHT", 0},
        ZintCase{"LowerCase", BCT_CODE128, "barcode", kZintCode128, "barcode", 0},
        ZintCase{"ControlsAndUpper", BCT_CODE128, "AB\tCD\r", kZintCode128, "AB\tCD\r", 0},
        ZintCase{"ForcedB", BCT_CODE128B, std::string(1, kSetB) + "Mixed 1234 text 5678", kZintCode128B,
                 "Mixed 1234 text 5678", 0},
        ZintCase{"GS1Digits", BCT_GS1_128, "0112345678901231", kZintGS1_128, "[01]12345678901231", 2},
        ZintCase{"GS1ThreeAIs", BCT_GS1_128, std::string("0112345678901231101234") + kFnc1 + "215678", kZintGS1_128,
                 "[01]12345678901231[10]1234[21]5678", 2},
        ZintCase{"SSCC18", BCT_SSCC18, kSscc, kZintNVE18, kSscc17, 0},
        ZintCase{"EAN14", BCT_EAN14, kGtin, kZintEAN14, kGtin.substr(0, 13), 0},
        ZintCase{"HibcLicPrimary", BCT_HIBC_LIC_128, std::string("+A123BJC5D6E71") + Mod43("+A123BJC5D6E71"), kZintHibc128,
                 "A123BJC5D6E71", 0},
        ZintCase{"PartEven", BCT_CODE128, "123456", kZintCode128, "123456", 0},
        ZintCase{"PartOdd", BCT_CODE128, "12345", kZintCode128, "12345", 0},
        ZintCase{"PartDigitsLetter", BCT_CODE128, "1234A", kZintCode128, "1234A", 0},
        ZintCase{"PartRunInside", BCT_CODE128, "AB1234CD", kZintCode128, "AB1234CD", 0},
        ZintCase{"PartControl", BCT_CODE128, "A\tB", kZintCode128, "A\tB", 0},
        ZintCase{"PartShift", BCT_CODE128, "a\tb", kZintCode128, "a\tb", 0},
        // Not compared: a lower-case letter followed by one last control
        // character, where SHIFT and Code A are equally long and zint picks
        // SHIFT (the values test above pins this library's Code A).
        ZintCase{"Parcel", BCT_DPD, "%000393206219912345678101040", 96, "%000393206219912345678101040", 0}),
    [](const ::testing::TestParamInfo<ZintCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// HIBC data structures.

struct HibcCase {
    const char* name;
    bool pas;
    std::string data;
    BCRESULT result;
    int pos;
};

void PrintTo(const HibcCase& c, std::ostream* os) { *os << c.name; }

class HibcStructure : public ::testing::TestWithParam<HibcCase> {};

TEST_P(HibcStructure, Checks)
{
    const HibcCase& c = GetParam();
    Record r(c.pas ? BCT_HIBC_PAS_128 : BCT_HIBC_LIC_128, c.data);
    // Flag 0 asks for the complete structure, so data that is just unfinished, such as +A999, is
    // refused here though the lenient check accepts it.
    EXPECT_EQ(c.pas ? _CheckHibcPas(r.bc, 0) : _CheckHibcLic(r.bc, 0), c.result);
    EXPECT_EQ(r.bc->nInvalidDataPos, c.pos);

    // The 16-bit form of the two-dimensional HIBC types gives the same answer.
    zvtest::IntDataRecord w(BCT_NONE);
    w.SetText(c.data);
    EXPECT_EQ(c.pas ? _CheckHibcPas_W(w.bc) : _CheckHibcLic_W(w.bc), c.result);
    EXPECT_EQ(w.bc->nInvalidDataPos, c.pos);
}

// The check character is tested for its set, not its value: +A123BJC5D6E71 passes with G and with
// / behind it. A slash at the very end is therefore a check character, not the start of another
// segment. Positions count from 0: in +A123AB.C51 the dot at 7 is reported, in +/A12-45X the dash
// at 5, and in +A99912345/$$5200X3 the X at 17, where the date still needs digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, HibcStructure,
    ::testing::Values(
        HibcCase{"LicConcatenated", false, "+A99912345/$$52001510X3", BCE_OK, -1},
        HibcCase{"LicPrimary", false, "+A123BJC5D6E71G", BCE_OK, -1},
        HibcCase{"LicPrimarySlashCheck", false, "+A123BJC5D6E71/", BCE_OK, -1},
        HibcCase{"LicSecondaryJulian", false, "+12345ABCL3", BCE_OK, -1},
        HibcCase{"LicSecondaryLot", false, "+$LOT123L3", BCE_OK, -1},
        HibcCase{"LicSecondaryQuantity", false, "+$$812052001510XL3", BCE_OK, -1},
        HibcCase{"LicSecondaryQuantity5", false, "+$$9123453020115LOTL3", BCE_OK, -1},
        HibcCase{"LicSecondaryMMYY", false, "+$$0125LOT5L3", BCE_OK, -1},
        HibcCase{"LicSecondaryNoDate", false, "+$$7LOT5L3", BCE_OK, -1},
        HibcCase{"LicSecondaryDateHour", false, "+$$420011512LOTL3", BCE_OK, -1},
        HibcCase{"LicTooShort", false, "+A999", BCE_INVALID_FORMAT, -1},
        HibcCase{"LicNoPlus", false, "*A99912345/$$52001510X3", BCE_INVALID_FORMAT, 1},
        HibcCase{"LicBadSecond", false, "+-99912345/$$52001510X3", BCE_INVALID_FORMAT, 1},
        HibcCase{"LicLabelerDigitFirst", false, "+AA-912345", BCE_INVALID_FORMAT, 3},
        HibcCase{"LicUnitNotDigit", false, "+A123BJC5D6EX1", BCE_INVALID_FORMAT, 12},
        HibcCase{"LicProductTooLong", false, "+A12312345678901234561", BCE_INVALID_FORMAT, 18},
        HibcCase{"LicProductEmpty", false, "+A1231/$$52001510X3", BCE_INVALID_FORMAT, 6},
        HibcCase{"LicProductBad", false, "+A123AB.C51", BCE_INVALID_FORMAT, 7},
        HibcCase{"LicCheckNotCode39", false, "+A123BJC5D6E71a", BCE_INVALID_FORMAT, 14},
        HibcCase{"LicBadDateFlag", false, "+A99912345/$$A2001510X3", BCE_INVALID_FORMAT, 13},
        HibcCase{"LicShortDate", false, "+A99912345/$$5200X3", BCE_INVALID_FORMAT, 17},
        HibcCase{"LicBadLot", false, "+A99912345/$$520015-10X3", BCE_INVALID_FORMAT, 19},
        HibcCase{"LicSecondaryTooLong", false, "+A99912345/$$52001" + std::string(30, '1') + "3", BCE_WRONG_LENGTH,
                 -1},
        HibcCase{"PasSingle", true, "+/A12345X", BCE_OK, -1},
        HibcCase{"PasSegments", true, "+/A123/B456C", BCE_OK, -1},
        HibcCase{"PasLongIdentifier", true, "+/YAB12345X", BCE_OK, -1},
        HibcCase{"PasFlag1", true, "+/1A12345X", BCE_OK, -1},
        HibcCase{"PasFlag2", true, "+/2123456LC", BCE_OK, -1},
        HibcCase{"PasSlashCheck", true, "+/A12345/", BCE_OK, -1},
        HibcCase{"PasTooShort", true, "+/A1X", BCE_WRONG_LENGTH, -1},
        HibcCase{"PasNoSlash", true, "+A12345X", BCE_INVALID_FORMAT, 1},
        HibcCase{"PasNoIdentifier", true, "+/112345X", BCE_INVALID_FORMAT, 3},
        HibcCase{"PasSegmentTooLong", true, "+/A1234567890123456/B1X", BCE_INVALID_FORMAT, 19},
        HibcCase{"PasEmptySegment", true, "+/A/B12X", BCE_INVALID_FORMAT, 3},
        HibcCase{"PasLastTooLong", true, "+/A12345678901234567", BCE_INVALID_FORMAT, 18},
        HibcCase{"PasFlagOneSegment", true, "+/1A123/B12X", BCE_INVALID_FORMAT, 7},
        HibcCase{"PasBadCharacter", true, "+/A12-45X", BCE_INVALID_FORMAT, 5}),
    [](const ::testing::TestParamInfo<HibcCase>& p) { return std::string(p.param.name); });

TEST(HibcStructure, WideElementAboveByte)
{
    zvtest::IntDataRecord w(BCT_NONE);
    // 262 is above any byte value, so using it as an index into a table of 256 entries would read
    // outside; it has to be refused at its place, 3.
    w.SetData({'+', 'A', '9', 262, '9', '1', '2', '3', '4', '5'});
    EXPECT_EQ(_CheckHibcLic_W(w.bc), BCE_INVALID_FORMAT);
    EXPECT_EQ(w.bc->nInvalidDataPos, 3);
    // This record also lacks the slash that PAS data needs after the +.
    EXPECT_EQ(_CheckHibcPas_W(w.bc), BCE_INVALID_FORMAT);
}

}  // namespace
