// The MaxiCode encoder: its code-set table against the standard's, the
// codewords of worked cases, the hexagon grid module for module against
// zint, round trips through zxing-cpp, and the refusals.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "support/Record.h"
#include "support/StandardTable.h"
#include "support/SymbolHarness.h"
#include "twod/maxicode.h"

namespace {

// Checks the MaxiCode encoder from its code-set table up to the finished grid, and then its
// setters. Most tests set options on a Maxi record, call Create and look at single codewords
// through Cw or at the whole grid through Rows. For outside proof, the grid is compared with
// zint's, or painted by PaintHexGrid and read back by zxing-cpp. Options have to be set before
// Create, which checks the carrier fields and may change the mode.
constexpr int kZintMaxiCode = 57;  // zint's BARCODE_MAXICODE

// Codewords and grid are read straight from the record, so these helpers make sense only after a
// successful Create.
struct Maxi : zvtest::Record {
    Maxi() : Record(BCT_MAXICODE) {}
    // The cast keeps a codeword from turning negative where char is signed.
    int Cw(int k) const { return static_cast<unsigned char>(bc->pPattern[k]); }
    // The grid as text, one string a row, for readable differences.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> v;
        for (const auto& row : *bc->maxi.pGrid) {
            std::string r;
            for (uint8_t b : row) r += b ? '1' : '0';
            v.push_back(r);
        }
        return v;
    }
    zvtest::ModuleMatrix Grid() const
    {
        zvtest::ModuleMatrix g;
        for (const auto& row : *bc->maxi.pGrid) g.emplace_back(row, row + MAXI_COLUMNS);
        return g;
    }
};

// The grid as zxing-cpp's pure MaxiCode reader samples it: odd rows half a
// module to the right, and one-pixel lines above and below that give the
// dark-pixel box exactly the symbol's 30 modules.
zvtest::GreyImage PaintHexGrid(const zvtest::ModuleMatrix& grid, int s = 8)
{
    // A white margin of two modules on each side. With s = 8 that is 16 pixels, and the image is
    // 272 wide and 298 high, the extra 2 being the two lines.
    const int q = 2 * s;
    zvtest::GreyImage img;
    img.width = 30 * s + 2 * q;
    img.height = 33 * s + 2 * q + 2;
    img.pixels.assign(static_cast<size_t>(img.width * img.height), 255);
    auto set = [&](int x, int y) { img.pixels[static_cast<size_t>(y * img.width + x)] = 0; };
    // With s = 8 the lines lie at y = 16 and y = 281, and the 33 rows of modules fill y = 17 to
    // 280 between them.
    for (int x = 0; x < 30 * s; ++x) {
        set(q + x, q);
        set(q + x, q + 33 * s + 1);
    }
    // An odd row moves right by s / 2: at s = 8, row 1 column 0 starts at x = 20, y = 25, while
    // row 0 column 0 starts at x = 16, y = 17.
    for (int r = 0; r < 33; ++r)
        for (int c = 0; c < 30; ++c)
            if (grid[r][c])
                for (int y = 0; y < s; ++y)
                    for (int x = 0; x < s; ++x) set(q + c * s + (r % 2) * s / 2 + x, q + 1 + r * s + y);
    return img;
}

TEST(MaxiCodeTable, EveryRowMatchesTheStandard)
{
    const auto rows = zvtest::ReadStandardTable("maxicode-codesets.tsv");
    ASSERT_EQ(rows.size(), static_cast<size_t>(MAXI_TABLE_ROWS));
    for (const auto& r : rows) {
        // Column 0 holds the character code and the set values start at column 2; column 1 is not
        // compared.
        const int code = std::stoi(r[0]);
        for (int set = 0; set < MAXI_SETS; ++set)
            EXPECT_EQ(_FindInTable(set, code), std::stoi(r[2 + set])) << "code " << code << " set " << set;
    }
    // One past the last code and one past the last set must both give -1 instead of reading beyond
    // the table.
    EXPECT_EQ(_FindInTable(0, MAXI_TABLE_ROWS), -1);
    EXPECT_EQ(_FindInTable(MAXI_SETS, 'A'), -1);
}

TEST(MaxiCode, WorkedCodewords)
{
    {
        Maxi m;  // mode 4 ABC: set A letters, pads in the rest of both messages
        ASSERT_EQ(m.Create("ABC"), BCE_OK);
        // Codeword 0 holds the mode and the data starts at 1, with A to Z as 1 to 26 in set A.
        // Positions 10 to 19 are the check words of the first message, so the pads are sampled on
        // both sides of them.
        EXPECT_EQ(m.Cw(0), 4);
        EXPECT_EQ(m.Cw(1), 1);
        EXPECT_EQ(m.Cw(2), 2);
        EXPECT_EQ(m.Cw(3), 3);
        for (int k : {4, 9, 20, 50, 103}) EXPECT_EQ(m.Cw(k), 33) << k;
    }
    {
        Maxi m;  // structured append 2 of 3
        ASSERT_EQ(BCSet_Maxi_Append(m.bc, 3, 2), BCE_OK);
        ASSERT_EQ(m.Create("A"), BCE_OK);
        // A pad in front marks the append, followed by (index - 1) * 8 + (count - 1). For 2 of 3
        // that is 8 + 2 = 10, and the data moves on to position 3.
        EXPECT_EQ(m.Cw(1), 33);
        EXPECT_EQ(m.Cw(2), 10);
        EXPECT_EQ(m.Cw(3), 1);
    }
    {
        Maxi m;  // ten digits: numeric shift, 9 digits in 30 bits, then one digit in set A
        ASSERT_EQ(m.Create("1234567890"), BCE_OK);
        EXPECT_EQ(m.Cw(1), 31);
        const long v = 123456789;
        // Nine digits stay below 2^30, so five 6-bit codewords hold them, highest bits first:
        // 123456789 becomes 7, 22, 60, 52, 21.
        for (int k = 0; k < 5; ++k) EXPECT_EQ(m.Cw(2 + k), (v >> (24 - 6 * k)) & 63) << k;
        EXPECT_EQ(m.Cw(7), 48);  // '0' in set A
    }
    {
        Maxi m;  // the preamble with the year 07 goes in front of the data
        ASSERT_EQ(BCSet_Maxi_UsePreambleA(m.bc, 1, "07"), BCE_OK);
        ASSERT_EQ(m.Create("A"), BCE_OK);
        Maxi spelt;
        // The literal is split because a hex escape takes in every hex digit that follows, so
        // "\x1e01" would be read as one character.
        ASSERT_EQ(spelt.Create("[)>\x1e" "01\x1d" "07A"), BCE_OK);
        // Equal grids mean equal check words too, so the option must give exactly the symbol of
        // the spelt-out text.
        EXPECT_EQ(m.Rows(), spelt.Rows());
    }
}

TEST(MaxiCode, CapacityOfTheStandardAndEnhancedMessages)
{
    // 93 set A letters fill positions 1-9 and 20-103 exactly; 77 fill mode 5.
    for (auto [mode, fits] : {std::pair{4, 93}, std::pair{5, 77}}) {
        // One letter costs one codeword here. Mode 4 has 9 + 84 = 93 places; mode 5 gives 16 of
        // them to further check words, leaving 77. One letter more has to be refused, not cut off.
        Maxi ok;
        ASSERT_EQ(BCSet_Maxi_Mode(ok.bc, mode), BCE_OK);
        EXPECT_EQ(ok.Create(std::string(static_cast<size_t>(fits), 'A')), BCE_OK) << mode;
        Maxi over;
        ASSERT_EQ(BCSet_Maxi_Mode(over.bc, mode), BCE_OK);
        EXPECT_EQ(over.Create(std::string(static_cast<size_t>(fits + 1), 'A')), BCE_INPUT_TOO_LONG) << mode;
    }
}

TEST(MaxiCode, PostalCodeChoosesModeTwoOrThree)
{
    // The mode asked for is only a wish where the postal code contradicts it. Nine digits turn
    // mode 3 into 2, and letters turn mode 2 into 3, while five digits fit either and leave the
    // mode as set.
    struct Case {
        int mode;
        const char* postal;
        int modeUsed;
    } cases[] = {{3, "123456789", 2}, {2, "AB12CD", 3}, {2, "12345", 2}, {3, "12345", 3}};
    for (const Case& c : cases) {
        Maxi m;
        ASSERT_EQ(BCSet_Maxi_Mode(m.bc, c.mode), BCE_OK);
        ASSERT_EQ(BCSet_Maxi_SCMA(m.bc, "001", "840", c.postal), BCE_OK);
        ASSERT_EQ(m.Create("A"), BCE_OK) << c.postal;
        // Create writes the mode it used back into the record, so the getter no longer has to
        // return what was set.
        EXPECT_EQ(BCGet_Maxi_Mode(m.bc), c.modeUsed) << c.postal;
        // In modes 2 and 3 only the low four bits are the mode; the upper two already belong to
        // the postal code.
        EXPECT_EQ(m.Cw(0) & 15, c.modeUsed) << c.postal;
    }
}

// The defaults mean no structured append and no preamble, so a row states only what it uses. The
// index counts from 1.
struct ZintCase {
    int mode;
    std::string data;
    std::string postal, country, service;
    int appendIndex = 0, appendCount = 0;
    int preamble = -1;  // year, or -1 for none
};

// zint 2.11 writes the same symbol when the data leaves no free choice of
// code sets: upper case, digits, punctuation of set A, lower case runs.
TEST(MaxiCode, MatchesZintModuleForModule)
{
    const ZintCase cases[] = {
        {4, "ABC", "", "", ""},
        {4, "HELLO WORLD 123", "", "", ""},
        {4, "1234567890123456789ABC", "", "", ""},
        {4, "abcdefghij", "", "", ""},
        {5, "ENHANCED ERROR CORRECTION 5", "", "", ""},
        {4, "PART 2 OF 3", "", "", "", 2, 3},
        {5, "LAST", "", "", "", 8, 8},
        {2, "PACKAGE 1", "152382802", "840", "001"},
        {2, "X", "12345", "276", "350"},
        {3, "PACKAGE 2", "B1050", "056", "999"},
        {3, "Y", "AB12CD", "826", "001", 1, 2},
        {2, "Z", "123456789", "840", "001", 3, 4},
        {3, "WITH YEAR", "A1B2", "826", "002", 0, 0, 7},
        {2, "1Z00004951", "152382802", "840", "001", 0, 0, 96},
    };
    for (const ZintCase& c : cases) {
        SCOPED_TRACE(c.data + " mode " + std::to_string(c.mode));
        Maxi m;
        ASSERT_EQ(BCSet_Maxi_Mode(m.bc, c.mode), BCE_OK);
        if (c.mode <= 3) {
            ASSERT_EQ(BCSet_Maxi_SCMA(m.bc, c.service.c_str(), c.country.c_str(), c.postal.c_str()), BCE_OK);
        }
        if (c.appendCount) {
            ASSERT_EQ(BCSet_Maxi_Append(m.bc, c.appendCount, c.appendIndex), BCE_OK);
        }
        if (c.preamble >= 0) {
            // Always two digits and a terminator, so 7 becomes "07". The setter refuses a year of
            // one character.
            const char year[3] = {static_cast<char>('0' + c.preamble / 10 % 10), static_cast<char>('0' + c.preamble % 10), 0};
            ASSERT_EQ(BCSet_Maxi_UsePreambleA(m.bc, 1, year), BCE_OK);
        }
        ASSERT_EQ(m.Create(c.data), BCE_OK);

        zvtest::ZintOptions o;
        o.option1 = c.mode;
        if (c.mode <= 3) {
            std::string postal = c.postal;
            // In mode 3 the postal code has a fixed width of six, so "B1050" gets a space and the
            // primary message reads "B1050 056999". In mode 2 the digits go in unpadded.
            if (c.mode == 3) postal.resize(6, ' ');
            o.primary = postal + c.country + c.service;
        }
        o.structAppIndex = c.appendIndex;
        o.structAppCount = c.appendCount;
        // zint takes the year plus one, because 0 stands for no preamble: year 7 is passed as 8.
        if (c.preamble >= 0) o.option2 = c.preamble + 1;
        const auto ref = zvtest::ZintEncode(kZintMaxiCode, c.data, o);
        // zint's codes below 5 are warnings that still come with a symbol; from 5 on they are
        // errors without one.
        ASSERT_LT(ref.error, 5) << ref.message;
        ASSERT_EQ(ref.rows.size(), 33u);
        std::vector<std::string> want;
        for (const auto& row : ref.rows) {
            std::string r;
            for (uint8_t b : row) r += b ? '1' : '0';
            want.push_back(r);
        }
        EXPECT_EQ(m.Rows(), want);

        const auto dec = zvtest::Decode(PaintHexGrid(m.Grid()), "MaxiCode", true);
        ASSERT_TRUE(dec.valid);
        // A search and not an equality, since the decoded text can also hold the carrier fields
        // and the preamble.
        EXPECT_NE(dec.text.find(c.data), std::string::npos) << dec.text;
        if (c.appendCount) {
            // The decoder counts from 0 and the setter from 1, so part 2 of 3 is read back as
            // index 1.
            EXPECT_EQ(dec.sequenceIndex, c.appendIndex - 1);
            EXPECT_EQ(dec.sequenceSize, c.appendCount);
        }
    }
}

// The code sets, shifts, latches and locks read back by a decoder nobody
// here wrote. A CR sent in set A comes back as LF from zxing-cpp 1.4.
TEST(MaxiCode, CodeSetsRoundTrip)
{
    std::string everyByte;
    // The counter is an int, because an unsigned char could never reach 256 and end the loop. CR
    // is left out since it would not come back unchanged; it has its own check below.
    for (int c = 1; c < 256; ++c)
        if (c != '\r' && c != 28 && c != 29 && c != 30) everyByte += static_cast<char>(c);
    const std::string cases[] = {
        "Mixed Case Text, with: punctuation/marks.",
        "aBcDeF",
        "abcDEFghiJKLmno",
        "\xE0\xE9\xEE\xF5\xFC and \xC0\xC9\xCE",
        "\x80\x81\x82\x83\x84 ctrl \x01\x02\x03",
        "12345678 123456789012345678 1",
        everyByte.substr(0, 60),
        everyByte.substr(60, 60),
        everyByte.substr(120, 60),
        everyByte.substr(180),
    };
    for (const std::string& data : cases) {
        Maxi m;
        // The bytes as they stand, with no code page between them and the symbol.
        ASSERT_EQ(BCSetEncodingMode(m.bc, ENCMODE_LOWBYTE), BCE_OK);
        ASSERT_EQ(m.Create(data), BCE_OK) << data;
        const auto dec = zvtest::Decode(PaintHexGrid(m.Grid()), "MaxiCode", true);
        ASSERT_TRUE(dec.valid) << data;
        // Bytes are compared and not text, so no character set conversion in the decoder can hide
        // or cause a difference.
        EXPECT_EQ(std::string(dec.bytes.begin(), dec.bytes.end()), data);
    }
    Maxi cr;
    ASSERT_EQ(cr.Create("A\rB"), BCE_OK);
    const auto dec = zvtest::Decode(PaintHexGrid(cr.Grid()), "MaxiCode", true);
    EXPECT_EQ(std::string(dec.bytes.begin(), dec.bytes.end()), "A\nB");
}

TEST(MaxiCode, EciRoundTrip)
{
    Maxi m;
    // Without this switch the backslash sequence would be plain data and not an ECI.
    ASSERT_EQ(BCSetTranslateEsc(m.bc, 1), BCE_OK);
    ASSERT_EQ(m.Create("\\E000003AB"), BCE_OK);
    // 27 announces the ECI. A number up to 31 fits into the single codeword after it, so 000003 is
    // just 3.
    EXPECT_EQ(m.Cw(1), 27);
    EXPECT_EQ(m.Cw(2), 3);
    const auto dec = zvtest::Decode(PaintHexGrid(m.Grid()), "MaxiCode", true);
    ASSERT_TRUE(dec.valid);
    EXPECT_TRUE(dec.hasECI);
}

TEST(MaxiCode, CarrierMessageFromTheData)
{
    Maxi m;
    ASSERT_EQ(BCSet_Maxi_Mode(m.bc, 2), BCE_OK);
    // Format "S" makes Create take the carrier fields from the front of the data: the year, then
    // postal code, country and service class, each ended by GS.
    ASSERT_EQ(BCSetFormatA(m.bc, "S"), BCE_OK);
    ASSERT_EQ(m.Create("[)>\x1e" "01\x1d" "09152382802\x1d" "840\x1d" "001\x1dREST"), BCE_OK);
    // What was parsed is stored in the record, so the getters return it as if it had been set by
    // hand, the preamble included.
    EXPECT_STREQ(BCGet_Maxi_SCMPostalCodeA(m.bc), "152382802");
    EXPECT_STREQ(BCGet_Maxi_SCMCountryCodeA(m.bc), "840");
    EXPECT_STREQ(BCGet_Maxi_SCMServClassA(m.bc), "001");
    EXPECT_STREQ(BCGet_Maxi_PreambleDateA(m.bc), "09");
    EXPECT_EQ(BCGet_Maxi_UsePreamble(m.bc), 1);

    Maxi ref;
    ASSERT_EQ(BCSet_Maxi_Mode(ref.bc, 2), BCE_OK);
    ASSERT_EQ(BCSet_Maxi_SCMA(ref.bc, "001", "840", "152382802"), BCE_OK);
    ASSERT_EQ(BCSet_Maxi_UsePreambleA(ref.bc, 1, "09"), BCE_OK);
    // Only "REST" is data here. Equal grids show that the parsed fields were taken out of the
    // message and not encoded twice.
    ASSERT_EQ(ref.Create("REST"), BCE_OK);
    EXPECT_EQ(m.Rows(), ref.Rows());
}

TEST(MaxiCode, Refusals)
{
    struct Case {
        const char* service;
        const char* country;
        int badPos;
    } digits[] = {{"0A1", "840", 1}, {"001", "8X0", 1}, {"", "C", 0}};
    for (const Case& c : digits) {
        Maxi m;
        ASSERT_EQ(BCSet_Maxi_Mode(m.bc, 2), BCE_OK);
        // The setter accepts fields that are not digits; the refusal comes from Create.
        ASSERT_EQ(BCSet_Maxi_SCMA(m.bc, c.service, c.country, "12345"), BCE_OK);
        EXPECT_EQ(m.Create("A"), BCE_WRONG_CHARACTER) << c.service << " " << c.country;
        // Fields set through the API have no place in the data, so the position counts from 0
        // within the field itself.
        EXPECT_EQ(m.bc->nInvalidDataPos, c.badPos);
    }
    {
        Maxi m;  // the fault is at its place in the data when the fields come from it
        ASSERT_EQ(BCSet_Maxi_Mode(m.bc, 2), BCE_OK);
        ASSERT_EQ(BCSetFormatA(m.bc, "S"), BCE_OK);
        EXPECT_EQ(m.Create("12345\x1d" "840\x1d" "0Q1\x1dX"), BCE_WRONG_CHARACTER);
        // Counted over the whole data: five digits, GS, 840, GS and 0 take up 0 to 10, so the Q is
        // at 11.
        EXPECT_EQ(m.bc->nInvalidDataPos, 11);
    }
    {
        Maxi m;  // a function code inside an 8-bit field
        ASSERT_EQ(BCSet_Maxi_Mode(m.bc, 2), BCE_OK);
        ASSERT_EQ(BCSetFormatA(m.bc, "S"), BCE_OK);
        ASSERT_EQ(BCSetTranslateEsc(m.bc, 1), BCE_OK);
        EXPECT_EQ(m.Create("123\\G45\x1d" "840\x1d" "001\x1dX"), BCE_WRONG_CHARACTER);
        // The escape sequence stands for one function code, found at index 3 after the digits 123.
        EXPECT_EQ(m.bc->nInvalidDataPos, 3);
    }
    // In turn: a year cut short, ten characters of postal code where nine are allowed, four of
    // country code where three are, and a country code with no GS after it. These are faults of
    // structure and so give a different error from a wrong character.
    for (const char* data : {"[)>\x1e" "01\x1d" "9", "1234567890\x1d" "840\x1d" "001\x1d", "12345\x1d" "8400\x1d" "001\x1d", "12345\x1d" "840"}) {
        Maxi m;  // fields not ended by GS within their length
        ASSERT_EQ(BCSet_Maxi_Mode(m.bc, 3), BCE_OK);
        ASSERT_EQ(BCSetFormatA(m.bc, "S"), BCE_OK);
        EXPECT_EQ(m.Create(data), BCE_INVALID_PARAMETER) << data;
    }
    {
        Maxi m;  // a function code MaxiCode has no codeword for
        ASSERT_EQ(BCSetTranslateEsc(m.bc, 1), BCE_OK);
        EXPECT_EQ(m.Create("AB\\GC"), BCE_WRONG_CHARACTER);
        EXPECT_EQ(m.bc->nInvalidDataPos, 2);
    }
    {
        Maxi m;  // a mode 3 postal code outside set A
        ASSERT_EQ(BCSet_Maxi_Mode(m.bc, 3), BCE_OK);
        // Lower case letters are not in set A. The setter still takes them, and Create reports an
        // invalid parameter without giving a character position here.
        ASSERT_EQ(BCSet_Maxi_SCMA(m.bc, "001", "840", "ab1"), BCE_OK);
        EXPECT_EQ(m.Create("A"), BCE_INVALID_PARAMETER);
    }
}

TEST(MaxiCodeApi, SettersKeepTheirRanges)
{
    Maxi m;
    EXPECT_EQ(BCGet_Maxi_Mode(m.bc), 4);
    // The values just outside the accepted modes 2 to 5.
    for (int bad : {1, 6}) EXPECT_EQ(BCSet_Maxi_Mode(m.bc, bad), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSet_Maxi_Append(m.bc, 9, 1), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSet_Maxi_Append(m.bc, 3, 0), BCE_INVALID_PARAMETER);
    // Refused calls leave the record as it was: the sum is still -1, which means no structured
    // append.
    EXPECT_EQ(BCGet_Maxi_AppendSum(m.bc), -1);
    EXPECT_EQ(BCSet_Maxi_Append(m.bc, 8, 8), BCE_OK);
    EXPECT_EQ(BCGet_Maxi_AppendIndex(m.bc), 8);
    for (int bad : {101, -2}) EXPECT_EQ(BCSet_Maxi_UnderCut(m.bc, bad), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSet_Maxi_UnderCut(m.bc, 100), BCE_OK);
    EXPECT_EQ(BCGet_Maxi_UnderCut(m.bc), 100);
    EXPECT_EQ(BCSet_Maxi_UnderCut(m.bc, 0), BCE_OK);  // no undercut
    EXPECT_EQ(BCGet_Maxi_UnderCut(m.bc), 0);

    // A year of fewer than two characters would put NUL bytes into the symbol.
    EXPECT_EQ(BCSet_Maxi_UsePreambleA(m.bc, 1, "7"), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSet_Maxi_UsePreambleA(m.bc, 1, ""), BCE_INVALID_PARAMETER);
    // The default year outlasts both refused calls. A null year is accepted and keeps the stored
    // one.
    EXPECT_STREQ(BCGet_Maxi_PreambleDateA(m.bc), "96");
    EXPECT_EQ(BCSet_Maxi_UsePreambleA(m.bc, 1, nullptr), BCE_OK);
    EXPECT_STREQ(BCGet_Maxi_PreambleDateA(m.bc), "96");
    EXPECT_EQ(BCSet_Maxi_UsePreambleW(m.bc, 1, L"2024"), BCE_OK);
    // Only the first two characters are kept, so "2024" gives "20" and not "24".
    EXPECT_STREQ(BCGet_Maxi_PreambleDateA(m.bc), "20");
    EXPECT_STREQ(BCGet_Maxi_PreambleDateW(m.bc), L"20");

    // Fields that are too long are cut and not refused: service class and country to three
    // characters, the postal code to nine.
    EXPECT_EQ(BCSet_Maxi_SCMW(m.bc, L"0012", L"8401", L"1234567890"), BCE_OK);
    EXPECT_STREQ(BCGet_Maxi_SCMServClassW(m.bc), L"001");
    EXPECT_STREQ(BCGet_Maxi_SCMCountryCodeW(m.bc), L"840");
    EXPECT_STREQ(BCGet_Maxi_SCMPostalCodeW(m.bc), L"123456789");
    // Null clears a carrier field, unlike the preamble year, where null leaves the old value.
    EXPECT_EQ(BCSet_Maxi_SCMA(m.bc, nullptr, nullptr, nullptr), BCE_OK);
    EXPECT_STREQ(BCGet_Maxi_SCMPostalCodeA(m.bc), "");

    // Without a record a setter reports an error, while the getters return 0 or a null pointer.
    EXPECT_EQ(BCSet_Maxi_Mode(nullptr, 4), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSet_Maxi_SCMA(nullptr, "", "", ""), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGet_Maxi_Mode(nullptr), 0);
    EXPECT_EQ(BCGet_Maxi_SCMPostalCodeA(nullptr), nullptr);
    EXPECT_EQ(BCGet_Maxi_PreambleDateW(nullptr), nullptr);
}

}  // namespace
