/*
 * Tests the helpers that turn prepared text into internal data and hold the pattern string.
 * _PrepareIntData runs the format string, inserts check digits and stores elements of one or two
 * bytes, depending on the type. The tests write eBCType straight into the record and read the
 * result back as a list of ints. Where the position of a check digit matters, a fixture swaps the
 * calculator for a double that reveals the length it was given. The remaining tests cover the
 * limits of the pattern buffer, run compaction and the small number parsers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "core/data.h"
#include "support/Record.h"

namespace {

using zvtest::Record;

using zvtest::Elements;

// Goes through unsigned char so that bytes above 0x7F become 128 to 255, not negative numbers.
std::vector<int> Bytes(const std::string& s)
{
    std::vector<int> v;
    for (unsigned char c : s) v.push_back(c);
    return v;
}

// A check-digit double: one digit, the length of the run it was given mod 10,
// so that tests see where each run starts and ends.
BCRESULT CountingCD(tag_BarCode* bc, int, const char*, int len)
{
    bc->nCheckDigits = 1;
    // A run of 12 gives '2' and an empty run gives '0'.
    bc->arrnCheckDigits[0] = '0' + len % 10;
    return BCE_OK;
}

// The calculator is shared by the whole process. _SetCalcCD hands back the one it replaces, and
// TearDown puts that back so that later tests do not calculate with the double.
struct WithCheckDigitDouble : ::testing::Test {
    CalcCDFn previous = nullptr;
    void SetUp() override { previous = _SetCalcCD(CountingCD); }
    void TearDown() override { _SetCalcCD(previous); }
};

// The expected elements are ints, so that start and shift codes such as 200 can stand next to
// characters. A null format means that none is set.
struct FormatCase {
    int type;
    const char* format;
    const char* data;
    std::vector<int> expected;
};

TEST(InternalData, FormatStringWithTheCalculatorOfTheBuild)
{
    // The calculator of the build: these cases hold whatever it yields,
    // because their formats have no '^' and their types no check digit
    // method that the default processing would insert.
    const FormatCase cases[] = {
        {20, "#-#&", "12345", Bytes("1-2345")},
        {20, "##", "12345", Bytes("12345")},            // data the format left is appended
        {20, "&&&#", "123", Bytes("123")},
        {20, "A#B#C&", "1234", {200, '1', 201, '2', 202, '3', '4'}},
        {8, "A#", "12", Bytes("A12")},                  // the letters are themselves on other types
        {61, nullptr, "1234", {202, '1', '2', '3', '4'}},  // Code 128 started in set C
        {59, "#-", "12", {200, '1', '-', '2'}},
        {20, "x\\y#", "1", Bytes("x\\y1")},
        {8, "DJRS<>", "12", Bytes("DJRS<>12")},         // switches of other types are characters
    };
    // '#' takes one data character and '&' takes all that are left, so "#-#&" turns 12345 into
    // 1-2345. In "&&&#" the first '&' empties the data and the rest find nothing. On type 20 the
    // letters A, B and C become 200, 201 and 202, while on type 8 they stay letters. Types 59 and
    // 61 get their leading code without any letter in the format.
    for (const FormatCase& c : cases) {
        Record r;
        r.bc->eBCType = c.type;
        r.bc->eCDMethod = CDM_NONE;
        ASSERT_EQ(BCSetFormatA(r.bc, c.format), BCE_OK);
        // The last argument, 1, turns on the format and the check digits; a composite part passes
        // 0.
        ASSERT_EQ(_PrepareIntData(r.bc, c.data, static_cast<int>(strlen(c.data)), 1), BCE_OK) << c.format;
        EXPECT_EQ(Elements(r.bc), c.expected) << "type " << c.type << " format " << (c.format ? c.format : "(none)");
        // One 0 element follows the data.
        EXPECT_EQ(_GetIntData(r.bc, r.bc->pIntData, r.bc->nIntDataLen), 0);
    }
}

TEST(InternalData, FormatSwitchesSetTheirFlagsAndEmitNothing)
{
    struct Switch {
        int type;
        const char* format;
        // A pointer to member lets each row name the flag that its switch must set.
        int tag_BarCode::*flag;
    };
    const Switch cases[] = {
        {51, "D", &tag_BarCode::bPharmaBarList},
        {76, "J", &tag_BarCode::bConvertJapanesePostal},
        {13, "<", &tag_BarCode::bQuietZoneMarks},
        {37, ">", &tag_BarCode::bQuietZoneMarks},
        {20, "E", &tag_BarCode::bTranslateEsc},
    };
    for (const Switch& c : cases) {
        Record r;
        r.bc->eBCType = c.type;
        r.bc->eCDMethod = CDM_NONE;
        ASSERT_EQ(BCSetFormatA(r.bc, c.format), BCE_OK);
        ASSERT_EQ(_PrepareIntData(r.bc, "123", 3, 1), BCE_OK);
        EXPECT_EQ(r.bc->*c.flag, 1) << c.format;
        // The switch takes no data, so all of "123" is still left and gets appended.
        EXPECT_EQ(Elements(r.bc), Bytes("123")) << c.format;
    }
    // These two flags sit in the nested dm and maxi structs, which a pointer to an int member of
    // tag_BarCode cannot name, so they are checked outside the table.
    Record dm;
    dm.bc->eBCType = 71;
    ASSERT_EQ(BCSetFormatA(dm.bc, "D"), BCE_OK);
    ASSERT_EQ(_PrepareIntData(dm.bc, "12", 2, 1), BCE_OK);
    EXPECT_EQ(dm.bc->dm.bNo144Shift, 1);
    Record maxi;
    maxi.bc->eBCType = 57;
    ASSERT_EQ(BCSetFormatA(maxi.bc, "S"), BCE_OK);
    ASSERT_EQ(_PrepareIntData(maxi.bc, "12", 2, 1), BCE_OK);
    EXPECT_EQ(maxi.bc->maxi.bSCMInData, 1);
    EXPECT_EQ(Elements(maxi.bc), Bytes("12"));

    // Each build of the internal data starts with the switches off; a
    // composite part (no format) never sets them.
    ASSERT_EQ(_PrepareIntData(maxi.bc, "12", 2, 0), BCE_OK);
    EXPECT_EQ(maxi.bc->maxi.bSCMInData, 0);
}

TEST_F(WithCheckDigitDouble, CaretAppendsTheCheckDigitsOfTheRunSinceTheLastCaret)
{
    // In "#^##^" the first run is 1 (length 1, digit '1') and the second is 23 (length 2, digit
    // '2'); 45 is left over and appended without a digit. The SSCC-18 digit is 7 for the 17 data
    // characters, so the "00" in front is not counted in the run.
    const FormatCase cases[] = {
        {13, "&^", "123456789012", {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '1', '2', '2'}},
        {20, "#^##^", "12345", {'1', '1', '2', '3', '2', '4', '5'}},
        {20, "^#", "12", {'0', '1', '2'}},  // an empty run
        // SSCC-18: "00&^" whatever the record's format says.
        {48, "#-#", "12345678901234567", Bytes("0012345678901234567" "7")},
    };
    for (const FormatCase& c : cases) {
        Record r;
        r.bc->eBCType = c.type;
        ASSERT_EQ(BCSetFormatA(r.bc, c.format), BCE_OK);
        ASSERT_EQ(_PrepareIntData(r.bc, c.data, static_cast<int>(strlen(c.data)), 1), BCE_OK);
        EXPECT_EQ(Elements(r.bc), c.expected) << c.format;
    }
}

TEST_F(WithCheckDigitDouble, DefaultProcessingInsertsCheckDigitsBeforeAddOnsAndCodabarStop)
{
    // The digit tells the length passed to the calculator, and its place tells the insertion
    // point. For type 14 the length is 14, add-on included, which gives '4', yet it lands after
    // the first 12 digits. Type 18 puts it before a closing letter, or at the end when there is
    // none.
    const FormatCase cases[] = {
        {20, nullptr, "12345", Bytes("123455")},
        {14, "<", "12345678901234", Bytes("123456789012" "4" "34")},  // the format emitted nothing
        {15, nullptr, "12345678901234567", Bytes("123456789012" "7" "34567")},
        {11, nullptr, "123456789", Bytes("1234567" "9" "89")},
        {35, nullptr, "1234567890123", Bytes("12345678901" "3" "23")},
        {18, nullptr, "A123B", Bytes("A123" "5" "B")},
        {18, nullptr, "A123", Bytes("A123" "4")},
        {11, nullptr, "123", Bytes("123" "3")},  // shorter than the insertion point
    };
    for (const FormatCase& c : cases) {
        Record r;
        r.bc->eBCType = c.type;
        ASSERT_EQ(BCSetFormatA(r.bc, c.format), BCE_OK);
        ASSERT_EQ(_PrepareIntData(r.bc, c.data, static_cast<int>(strlen(c.data)), 1), BCE_OK);
        EXPECT_EQ(Elements(r.bc), c.expected) << "type " << c.type;
    }
    // Without check digits (a composite part) the data stays as it is.
    Record r;
    // The format stays unset and the last argument is 0, so neither step touches the data.
    r.bc->eBCType = 20;
    ASSERT_EQ(_PrepareIntData(r.bc, "12", 2, 0), BCE_OK);
    EXPECT_EQ(Elements(r.bc), Bytes("12"));
}

TEST(InternalData, LimitsOfTheData)
{
    Record r;
    r.bc->eBCType = 20;
    const std::string longest(10000, '1');
    EXPECT_EQ(_PrepareIntData(r.bc, longest.c_str(), 10000, 1), BCE_OK);
    EXPECT_EQ(r.bc->nIntDataLen, 10000);
    const std::string tooLong(10001, '1');
    EXPECT_EQ(_PrepareIntData(r.bc, tooLong.c_str(), 10001, 1), BCE_INPUT_TOO_LONG);
    EXPECT_EQ(_PrepareIntData(r.bc, "", 0, 1), BCE_NO_INPUT);
    // A null pointer counts as missing input here even with a length of 5, not as an invalid
    // parameter.
    EXPECT_EQ(_PrepareIntData(r.bc, nullptr, 5, 1), BCE_NO_INPUT);
}

TEST(InternalData, ElementsByTypeAndCopies)
{
    Record r;
    r.bc->eBCType = 58;  // 2-byte elements
    EXPECT_EQ(_GetIntElemSize(r.bc), 2);
    // The input is still one byte per character; only the internal elements are wider.
    EXPECT_EQ(_GetInputElemSize(r.bc), 1);
    // Three elements have indexes 0 to 2, and index 3 holds the terminator.
    ASSERT_EQ(_AllocIntData(r.bc, 3), BCE_OK);
    _CopyToInt(r.bc, 0, 262);
    _CopyToInt(r.bc, 1, 'A');
    _CopyToInt(r.bc, 2, 300);
    _CopyToInt(r.bc, 4, 1);  // past the terminator: ignored
    EXPECT_EQ(Elements(r.bc), (std::vector<int>{262, 'A', 300}));
    const unsigned char bytes[] = {'x', 'y', 'z'};
    // Copies two bytes, starting at source index 1, to element 1 onwards. Element 0 keeps its 262.
    _IntMemCpy(r.bc, r.bc->pIntData, 1, bytes, 2, 1, 1);  // widened
    EXPECT_EQ(Elements(r.bc), (std::vector<int>{262, 'y', 'z'}));
    // The explicit size of 1 makes this read the source as bytes, although the record uses 2-byte
    // elements.
    EXPECT_EQ(_GetIntData(r.bc, bytes, 2, 1), 'z');

    r.bc->eBCType = 20;  // 1-byte elements keep the low byte
    EXPECT_EQ(_GetIntElemSize(r.bc), 1);
    ASSERT_EQ(_AllocIntData(r.bc, 1), BCE_OK);
    _CopyToInt(r.bc, 0, 262);
    // 262 is 0x106, so 6 is left.
    EXPECT_EQ(_GetIntData(r.bc, r.bc->pIntData, 0), 262 & 0xFF);
    ASSERT_EQ(_AllocIntData(r.bc, 0), BCE_OK);
    // Length 0 still yields a buffer, so callers can read the terminator.
    EXPECT_NE(r.bc->pIntData, nullptr);
    EXPECT_EQ(r.bc->nIntDataLen, 0);
}

TEST(InternalData, TypePredicates)
{
    // Walks through every type number, so a change to the element size of one type shows up even
    // if no other test uses it.
    for (int t = 0; t < BCT_COUNT; ++t) {
        const bool wide = GetIntDataElementSize(t) == 2;
        const bool expectedWide = t == 55 || t == 56 || t == 57 || t == 58 || t == 71 || t == 74 || t == 84 ||
                                  t == 92 || t == 97 || (t >= 102 && t <= 111);
        EXPECT_EQ(wide, expectedWide) << t;
        // Type 57 is the one type that is two-dimensional without being made of rows.
        EXPECT_EQ(_Is2DBarcode(t), IsMultiRow(t) || t == 57) << t;
    }
    EXPECT_TRUE(IsMultiRow(79));
    EXPECT_FALSE(IsMultiRow(57));
    EXPECT_TRUE(_IsAISymbology(81));
    EXPECT_FALSE(_IsAISymbology(20));
    EXPECT_TRUE(_IsEanUpcBarcode(69));
    EXPECT_FALSE(_IsEanUpcBarcode(16));
}

TEST(InternalData, CompositePartPosition)
{
    Record r;
    int sep = -1;
    r.bc->eBCType = 13;
    // The separator is at index 3, so the 2D part starts at 4 and sep reports 1. Without a
    // separator, the fixed 13 digits of type 13 mark the border and sep is 0.
    EXPECT_EQ(_Get2DCompositeDataPos(r.bc, "123|ab", 6, &sep), 4);
    EXPECT_EQ(sep, 1);
    EXPECT_EQ(_Get2DCompositeDataPos(r.bc, "1234567890123ab", 15, &sep), 13);
    EXPECT_EQ(sep, 0);
    EXPECT_EQ(_Get2DCompositeDataPos(r.bc, "1234567890123", 13, &sep), 0);  // no room for a 2D part
    r.bc->eBCType = 16;  // variable linear part
    // Without a separator a variable length gives no border. Zero and negative results are both
    // accepted as "no position".
    EXPECT_LE(_Get2DCompositeDataPos(r.bc, "0112345", 7, &sep), 0);
    r.bc->eBCType = 20;  // no component
    EXPECT_EQ(_Get2DCompositeDataPos(r.bc, "0112345", 7, &sep), 0);
}

TEST(PatternBuffer, AllocationByType)
{
    Record r;
    r.bc->eBCType = 20;
    ASSERT_EQ(_AllocPattern(r.bc), BCE_OK);
    EXPECT_EQ(r.bc->nPatternSize, 10240);
    EXPECT_EQ(r.bc->pPattern[0], 0);
    // Leaves old content behind, so that the empty string after the next allocation proves the
    // buffer was reset.
    strcpy(r.bc->pPattern, "AbA");
    r.bc->eBCType = 74;  // Codablock-F needs twice the room
    ASSERT_EQ(_AllocPattern(r.bc), BCE_OK);
    EXPECT_EQ(r.bc->nPatternSize, 20480);
    EXPECT_EQ(r.bc->pPattern[0], 0);
    r.bc->pPattern[20479] = 'x';  // the whole capacity is writable
    r.bc->eBCType = 20;
    ASSERT_EQ(_AllocPattern(r.bc), BCE_OK);
    // The size follows the type in both directions and does not stay at the larger value.
    EXPECT_EQ(r.bc->nPatternSize, 10240);
}

TEST(PatternBuffer, CatPatternRefusesToFillTheLastByte)
{
    Record r;
    ASSERT_EQ(_AllocPattern(r.bc), BCE_OK);
    const std::string almost(10238, 'a');
    int offset = 0;
    // The offset is both input and output: the text goes in at that place, and the offset moves on
    // by its length only on success.
    ASSERT_EQ(_CatPattern(r.bc, almost.c_str(), 10238, &offset), BCE_OK);
    EXPECT_EQ(offset, 10238);
    // Ending exactly at the capacity leaves no room for the terminator.
    EXPECT_EQ(_CatPattern(r.bc, "AB", 2, &offset), BCE_INPUT_TOO_LONG);
    EXPECT_EQ(offset, 10238);
    EXPECT_EQ(strlen(r.bc->pPattern), 10238u);
    EXPECT_EQ(_CatPattern(r.bc, "A", 1, &offset), BCE_OK);
    // 10238 + 1 is 10239, so the terminator takes the very last byte.
    EXPECT_EQ(r.bc->pPattern[10239], 0);
}

TEST(PatternBuffer, QuietZones)
{
    Record r;
    ASSERT_EQ(_AllocPattern(r.bc), BCE_OK);
    strcpy(r.bc->pPattern, "AbA");
    // Lower case letters are spaces, and 'a' is one module wide. Two go in front and three behind.
    ASSERT_EQ(_AddQZPatternHorz(r.bc, 2, 3), BCE_OK);
    EXPECT_STREQ(r.bc->pPattern, "aaAbAaaa");
    const std::string nearlyFull(10230, 'A');
    strcpy(r.bc->pPattern, nearlyFull.c_str());
    EXPECT_EQ(_AddQZPatternHorz(r.bc, 5, 5), BCE_INPUT_TOO_LONG);  // 10241 bytes with the terminator
    EXPECT_EQ(r.bc->pPattern, nearlyFull);                       // untouched
    // 10230 + 5 + 4 characters and the terminator are 10240 bytes, an exact fit.
    EXPECT_EQ(_AddQZPatternHorz(r.bc, 5, 4), BCE_OK);
    EXPECT_EQ(strlen(r.bc->pPattern), 10239u);
}

TEST(PatternBuffer, CompactAndReverse)
{
    struct Case {
        const char* in;
        int maxRun;
        const char* out;
    };
    // Each input letter counts as one module, upper case for bars and lower case for spaces. Runs
    // are rewritten as one letter for their length, A for 1, B for 2, and split at maxRun: AAA
    // with a limit of 2 becomes B and A, and bb becomes a single b.
    const Case cases[] = {
        {"AAAbbA", 2, "BAbA"},
        {"AAAbbA", 3, "CbA"},
        {"aaaaaaa", 3, "cca"},
        {"AbAb", 4, "AaAa"},  // per-module letters: only the run length counts
    };
    for (const Case& c : cases) {
        char buf[32];
        strcpy(buf, c.in);
        // A non-zero byte right behind the terminator, so that running past the end of the input
        // would not go unnoticed.
        buf[strlen(c.in) + 1] = 'Q';
        EXPECT_EQ(_compactPattern(buf, static_cast<int>(strlen(c.in)), c.maxRun), 0);
        EXPECT_STREQ(buf, c.out) << c.in;
    }
    char buf[] = "AbC";
    _reversePattern(buf, 3);
    EXPECT_STREQ(buf, "CbA");
    // Null buffers have to be accepted by both helpers; returning at all is the whole check.
    _reversePattern(nullptr, 3);
    _compactPattern(nullptr, 3, 2);
}

TEST(Parsers, RatioNumbers)
{
    // Each call reads one number and moves p past its separator, so repeated calls walk through
    // the list. Point and comma both work as the decimal sign.
    char text[] = "1:2.5:3,25:";
    char* p = text;
    double v = 0;
    ASSERT_EQ(_GetRatio(&p, &v), BCE_OK);
    EXPECT_DOUBLE_EQ(v, 1.0);
    ASSERT_EQ(_GetRatio(&p, &v), BCE_OK);
    EXPECT_DOUBLE_EQ(v, 2.5);
    ASSERT_EQ(_GetRatio(&p, &v), BCE_OK);
    EXPECT_DOUBLE_EQ(v, 3.25);
    EXPECT_EQ(*p, 0);
    char bad[] = "1.2.3:4";
    p = bad;
    EXPECT_EQ(_GetRatio(&p, &v), BCE_INVALID_PARAMETER);
    // The first point is accepted as the decimal sign. The second one, at index 3, ends the parse,
    // and p is left at index 4.
    EXPECT_EQ(p, bad + 4);  // past the second separator
    char letter[] = "2x";
    p = letter;
    EXPECT_EQ(_GetRatio(&p, &v), BCE_INVALID_PARAMETER);
}

TEST(Parsers, LongLongAndRounding)
{
    long long v = 0;
    EXPECT_EQ(_GenLongLong("12345", 5, 1, 0, &v), BCE_OK);
    EXPECT_EQ(v, 12345);
    EXPECT_EQ(_GenLongLong("12a45", 5, 1, 0, &v), BCE_WRONG_CHARACTER);
    // On failure the output holds the index of the offending character, not a number. Callers need
    // to look at the return code before using it.
    EXPECT_EQ(v, 2);
    // The fourth argument, 1, refuses a leading zero, hence the failure at index 0.
    EXPECT_EQ(_GenLongLong("0123", 4, 1, 1, &v), BCE_WRONG_CHARACTER);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(_GenLongLong("9223372036854775807", 19, 1, 0, &v), BCE_OK);
    EXPECT_EQ(v, 9223372036854775807LL);
    // One above the largest 64-bit value. The first 18 digits still fit, so the last one, at index
    // 18, is reported.
    EXPECT_EQ(_GenLongLong("9223372036854775808", 19, 1, 0, &v), BCE_INPUT_TOO_LONG);
    EXPECT_EQ(v, 18);
    EXPECT_EQ(_GenLongLong("1:", 2, 0, 0, &v), BCE_OK);  // unchecked: ':' counts as 10
    EXPECT_EQ(v, 20);

    // Halves round away from zero on both sides.
    EXPECT_EQ(RoundToInt(2.5), 3);
    EXPECT_EQ(RoundToInt(-2.5), -3);
    EXPECT_EQ(RoundToInt(2.49), 2);
    EXPECT_EQ(RoundToLong(-0.4), 0);
}

}  // namespace
