// Check digits: published examples, the fixed-length verification, the
// method lists per type and the exported calculation functions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "core/checkdigit.h"
#include "support/Record.h"

namespace {

// Feeds known data to the check digit functions and compares the digits, result codes and error
// positions that come back. Many tests go through CD, which sets the type on the record bc, runs
// _BCCalcCD and reads the digits back out of the record; others call the _CD and _Ascii functions
// directly or use the exported BC functions. The record keeps its type, method and digits from one
// call to the next within a test, so the order of calls matters where a test looks at what an
// earlier call left behind. The CheckDigitLists tests use no record and compare the method lists
// and names.
class CheckDigit : public zvtest::RecordTest {
protected:
    // Returns whatever digits the record holds after the call, also when the call fails. An empty
    // string therefore means a count of 0, which can be a successful verification, a method that
    // adds nothing or a refusal; the expected result code tells these apart.
    std::string CD(int type, int method, const std::string& data, BCRESULT expect = BCE_OK)
    {
        // The type stays set on the record after the call, so a test that goes on to use bc
        // directly must set its own.
        bc->eBCType = type;
        EXPECT_EQ(_BCCalcCD(bc, method, data.data(), static_cast<int>(data.size())), expect)
            << "type " << type << " method " << method << " data " << data;
        std::string out;
        // The digits are stored as character codes in an int array, '1' and not 1, so a cast is
        // enough to build the string.
        for (int i = 0; i < bc->nCheckDigits; ++i) out += static_cast<char>(bc->arrnCheckDigits[i]);
        return out;
    }
};

TEST_F(CheckDigit, EAN13ComputedVerifiedAndRefused)
{
    // Weights 1 and 3 alternate from the left: 4+0+0+18+3+24+1+9+3+9+9+9 = 89, and 1 is missing to
    // 90.
    EXPECT_EQ(CD(BCT_EAN13, CDM_STANDARD, "400638133393"), "1");
    EXPECT_EQ(CD(BCT_EAN13, CDM_STANDARD, "4006381333931"), "");
    EXPECT_EQ(CD(BCT_EAN13, CDM_STANDARD, "4006381333932", BCE_WRONG_CHECK_DIGIT), "");
    // The position counts from 0, so 12 is the thirteenth character, the check digit itself.
    EXPECT_EQ(bc->nInvalidDataPos, 12);
}

TEST_F(CheckDigit, PublishedExamples)
{
    // Some rows worked by hand: CODE39 is 12+24+13+14+3+9 = 75, and 75 mod 43 = 32, which is 'W'.
    // Code 11 takes '-' as 10: C is 5+8+30+12+10+6 = 71, 71 mod 11 = 5; K weights C as well and
    // gets 101, 101 mod 11 = 2, hence "52". Type 52 weights 123456 with 2 to 7: 112 mod 11 = 2.
    struct Case {
        int type;
        int method;
        const char* data;
        const char* cd;
    } cases[] = {
        {BCT_EAN8, CDM_STANDARD, "9638507", "4"},
        {BCT_UPCA, CDM_STANDARD, "03600029145", "2"},
        {BCT_UPCE, CDM_STANDARD, "0123456", "5"},
        {BCT_CODE39, CDM_MOD43, "CODE39", "W"},
        {BCT_CODE39_FULLASCII, CDM_MOD43, "CODE39", "W"},
        {BCT_CODE39, CDM_MOD47, "TEST93", "+6"},
        {BCT_CODE11, CDM_CODE11_C, "123-45", "5"},
        {BCT_CODE11, CDM_CODE11_CK, "123-45", "52"},
        {BCT_MSI, CDM_MSI_MOD10, "1234567", "4"},
        {BCT_MSI, CDM_MSI_MOD10_MOD10, "1234567", "41"},
        {52, CDM_STANDARD, "123456", "2"},
        {70, CDM_RM4SCC, "SN34RD1A", "K"},
        {41, CDM_STANDARD, "12345", "5"},
        {BCT_CODABAR, CDM_MOD16, "A40156B", "+"},
        {BCT_DP_LEITCODE, CDM_DP_LEITCODE, "2104532001301", "7"},
        {BCT_DP_IDENTCODE, CDM_DP_IDENTCODE, "56310243031", "3"},
        {75, CDM_STANDARD, "12345678901234567", "5"},
        {77, CDM_STANDARD, "123456", "9"},
        // Italian postal 2 of 5: S0 = 26, S1 = 20, 11 x 20 + 26 = 246, 2 + 4 + 6 = 12.
        {94, CDM_STANDARD, "12345678901", "2"},
        // Code 39 modulo 11, weights 2 to 7 from the right: 106 mod 11 = 7.
        {BCT_CODE39, CDM_MOD11_W7, "1234567", "4"},
    };
    // The data is added to the failure message because the rows share one line; a failing row does
    // not stop the ones after it.
    for (const Case& c : cases) EXPECT_EQ(CD(c.type, c.method, c.data), c.cd) << c.data;
}

TEST_F(CheckDigit, Mod11IsTheIsbnCheckWithWeightTen)
{
    // The last argument is the highest weight; weights run from 2 at the rightmost digit. Here
    // 27+42+24+24+3+10 = 130, 130 mod 11 = 9, and 11 - 9 = 2. The next number sums to 199, which
    // leaves 1, so the check value is 10 and is written 'X'.
    EXPECT_EQ(_CDMod11("030640615", 9, 10), '2');  // ISBN 0-306-40615-2
    EXPECT_EQ(_CDMod11("080442957", 9, 10), 'X');  // ISBN 0-8044-2957-X
    EXPECT_EQ(_CDMod11("9A8", 3, 7), _CDMod11("908", 3, 7));  // non-digits count 0 but keep their weight
}

TEST_F(CheckDigit, UPCEExpansionByLastDigit)
{
    // The last digit says where the zeros go. 0 to 2 become the third manufacturer digit (0123451
    // gives 0 12100 00345), 3 keeps three manufacturer digits, 4 keeps four, and from 5 up all
    // five stay and the digit itself ends the number. The check digit is that of the expanded
    // eleven digits.
    const struct {
        const char* upce;
        const char* upca;
    } cases[] = {
        {"0123456", "01234500006"}, {"0123450", "01200000345"}, {"0123451", "01210000345"},
        {"0123452", "01220000345"}, {"0123453", "01230000045"}, {"0123454", "01234000005"},
        {"1987659", "19876500009"},
    };
    for (const auto& c : cases) EXPECT_EQ(_CDUPCE(c.upce, 7), _CDMod10(c.upca, 11)) << c.upce;
    // Short data is read as if padded with '0', never beyond its end.
    EXPECT_EQ(_CDUPCE("01", 2), _CDUPCE("0100000", 7));
    // The same padding must hold when the call comes through _BCCalcCD: two characters are
    // accepted and give one digit.
    EXPECT_EQ(CD(BCT_UPCE, CDM_STANDARD, "01"), std::string(1, static_cast<char>(_CDUPCE("0100000", 7))));
}

TEST_F(CheckDigit, MSIAbove100DigitsGivesZero)
{
    // Leading zeros do not change the Luhn sum.
    EXPECT_EQ(CD(BCT_MSI, CDM_MSI_MOD10, std::string(93, '0') + "1234567"), "4");
    // 94 zeros and 7 digits make 101 characters, one above the limit, so the result is '0' instead
    // of the '4' that 100 characters still give.
    EXPECT_EQ(CD(BCT_MSI, CDM_MSI_MOD10, std::string(94, '0') + "1234567"), "0");
    // The second digit is computed over 101 characters.
    EXPECT_EQ(CD(BCT_MSI, CDM_MSI_MOD10_MOD10, std::string(93, '0') + "1234567"), "40");
    // With 99 characters the second pass covers exactly 100 and still works: 1234567 gives 4, then
    // 12345674 sums to 39 and gives 1.
    EXPECT_EQ(CD(BCT_MSI, CDM_MSI_MOD10_MOD10, std::string(92, '0') + "1234567"), "41");
}

TEST_F(CheckDigit, PlesseyNonHexGivesTwoZeroCharacters)
{
    // CD is not used here: the expected digits are the number 0, not the character '0', and a
    // string literal holding them would end at its first zero byte in a comparison.
    bc->eBCType = 46;
    ASSERT_EQ(_BCCalcCD(bc, CDM_PLESSEY_CRC, "12G4", 4), BCE_OK);
    ASSERT_EQ(bc->nCheckDigits, 2);
    EXPECT_EQ(bc->arrnCheckDigits[0], 0);
    EXPECT_EQ(bc->arrnCheckDigits[1], 0);
}

TEST_F(CheckDigit, Code128FamilyMethodsOnlyOnTheirTypes)
{
    // A wrong pairing of type and method is refused with BCE_INVALID_PARAMETER. An accepted one
    // returns BCE_OK but still leaves no digits in the record, so the result code is what
    // separates the two cases.
    EXPECT_EQ(CD(BCT_CODE128, CDM_GS1_128, "123", BCE_INVALID_PARAMETER), "");
    EXPECT_EQ(CD(16, CDM_GS1_128, "123"), "");
    EXPECT_EQ(CD(88, CDM_GS1_128, "123"), "");
    EXPECT_EQ(CD(33, CDM_GS1_128, "123", BCE_INVALID_PARAMETER), "");
    EXPECT_EQ(CD(16, CDM_CODE128, "123", BCE_INVALID_PARAMETER), "");
    for (int type : {20, 59, 60, 61, 96}) EXPECT_EQ(CD(type, CDM_CODE128, "123"), "") << type;
}

TEST_F(CheckDigit, Code93TypesLeaveMod47ToTheirEncoder)
{
    // The call succeeds with no digits, although the same data and method give "+6" for Code 39 in
    // PublishedExamples.
    EXPECT_EQ(CD(BCT_CODE93, CDM_MOD47, "TEST93"), "");
    EXPECT_EQ(CD(BCT_CODE93_FULLASCII, CDM_MOD47, "TEST93"), "");
}

TEST_F(CheckDigit, NoMethodAndUnknownMethods)
{
    EXPECT_EQ(CD(BCT_NONE, CDM_STANDARD, "123"), "");
    EXPECT_EQ(CD(BCT_CODE128, CDM_NONE, "123"), "");
    // Numbers on both sides of the method range are passed, and just the result code is checked,
    // through CD's last argument; the returned digits are ignored on purpose. BCSetCDMethod
    // refuses the same two numbers with a different code, BCE_INVALID_PARAMETER.
    CD(BCT_CODE39, 28, "123", BCE_UNEXPECTED);
    CD(BCT_CODE39, -1, "123", BCE_UNEXPECTED);
}

TEST_F(CheckDigit, TooLongDataKeepsThePreviousDigits)
{
    // This call has to come first: it puts the '1' into the record that the refused call below
    // must leave there.
    EXPECT_EQ(CD(BCT_EAN13, CDM_STANDARD, "400638133393"), "1");
    const std::string longData(10001, '1');
    EXPECT_EQ(CD(BCT_CODE39, CDM_MOD43, longData, BCE_INPUT_TOO_LONG), "1");
    // 9988 zeros and 12 digits make 10000 characters, the longest input accepted. Leading zeros
    // add nothing to the sum, so the digit is again that of the short number.
    EXPECT_EQ(CD(BCT_CODE39, CDM_MOD10, std::string(9988, '0') + "400638133393"), "1");
    EXPECT_EQ(_BCCalcCD(nullptr, CDM_MOD10, "1", 1), BCE_INVALID_PARAMETER);
    EXPECT_EQ(_BCCalcCD(bc, CDM_MOD10, nullptr, 3), BCE_INVALID_PARAMETER);
}

// The fixed-length types: n digits get one check digit; at the full length
// the digit at position n is verified instead, and no digit is added.
TEST_F(CheckDigit, FixedLengthTypesVerifyAtFullLength)
{
    // n is the count of data digits and full the length at which verification starts. Where full
    // is more than n + 1, digits follow the check digit: type 11 has 7 data digits, the check
    // digit at position 7 and 2 more, 10 in all.
    const struct {
        int type;
        int method;
        int n;
        int full;
    } cases[] = {
        {10, CDM_EAN8, 7, 8},      {11, CDM_EAN8, 7, 10},      {12, CDM_EAN8, 7, 13},   {13, CDM_EAN13, 12, 13},
        {14, CDM_EAN13, 12, 15},   {15, CDM_EAN13, 12, 18},    {69, CDM_EAN13, 12, 18}, {17, CDM_UPCA, 11, 12},
        {34, CDM_UPCA, 11, 12},    {35, CDM_UPCA, 11, 14},     {36, CDM_UPCA, 11, 17},  {37, CDM_UPCE, 7, 8},
        {38, CDM_UPCE, 7, 10},     {39, CDM_UPCE, 7, 13},      {29, CDM_EAN14, 13, 14}, {30, CDM_EAN14, 13, 14},
        {72, CDM_EAN14, 13, 14},   {78, CDM_EAN14, 13, 14},    {79, CDM_EAN14, 13, 14}, {80, CDM_EAN14, 13, 14},
        {89, CDM_MOD10, 13, 14},   {94, CDM_ITLPOST25, 11, 12}, {41, CDM_POSTNET, 5, 6}, {43, CDM_POSTNET, 9, 10},
        {45, CDM_POSTNET, 11, 12}, {48, CDM_MOD10, 17, 18},    {75, CDM_MOD10, 17, 18}, {52, CDM_PZN, 6, 7},
        {77, CDM_KOREAN_POSTAL, 6, 7}, {82, CDM_PLANET, 11, 12}, {83, CDM_PLANET, 13, 14},
    };
    // The fixed seed makes a failure repeat on the next run with the same standard library.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> digit(0, 9);
    auto digits = [&](int k) {
        std::string s;
        for (int i = 0; i < k; ++i) s += static_cast<char>('0' + digit(rng));
        return s;
    };
    for (const auto& c : cases) {
        for (int round = 0; round < 20; ++round) {
            const std::string head = digits(c.n);
            const std::string cd = CD(c.type, CDM_STANDARD, head);
            ASSERT_EQ(cd.size(), 1u) << c.type;
            // CDM_STANDARD must come out as the method named in the table row, so both calls have
            // to give the same digit.
            EXPECT_EQ(CD(c.type, c.method, head), cd) << c.type;
            // The digits after the check digit, none for most rows: type 15 has 18 - 12 - 1 = 5.
            // They are random because verification must not depend on them.
            const std::string tail = digits(c.full - c.n - 1);
            // An empty string together with BCE_OK, CD's default expectation, means that the check
            // digit was found correct.
            EXPECT_EQ(CD(c.type, CDM_STANDARD, head + cd + tail), "") << c.type << " " << head + cd + tail;
            // PZN writes '-' for a check value of 10; a digit there is always wrong.
            const char wrong = cd[0] == '9' || cd[0] == '-' ? '0' : static_cast<char>(cd[0] + 1);
            // Cleared first, so that the position checked below must come from this call and not
            // from the round before.
            bc->nInvalidDataPos = -1;
            EXPECT_EQ(CD(c.type, CDM_STANDARD, head + wrong + tail, BCE_WRONG_CHECK_DIGIT), "") << c.type;
            EXPECT_EQ(bc->nInvalidDataPos, c.n) << c.type;
            // Any other length is not verified: the digit is computed.
            EXPECT_EQ(CD(c.type, CDM_STANDARD, head + cd + tail + "1").size(), 1u) << c.type;
        }
    }
}

// Under verification the plain methods cover only the digits before the
// check digit; at other lengths they cover all of them.
TEST_F(CheckDigit, PlainMethodsCoverAllDataOutsideVerification)
{
    // Type 41 verifies at 6 digits. With 7 the last one counts as data, and 28 needs 2 to reach
    // the next multiple of ten.
    EXPECT_EQ(CD(41, CDM_STANDARD, "1234567"), "2");          // digit sum 28
    EXPECT_EQ(CD(82, CDM_STANDARD, "1111111111111"), "7");    // 13 digits: not 82's full length
    EXPECT_EQ(CD(89, CDM_STANDARD, "123456789012345"), "2");  // ITF-14 type with 15 digits: 128
}

// Types outside the fixed-length table take their standard method from the
// symbology catalogue, without verification.
TEST_F(CheckDigit, OtherTypesUseTheCatalogueMethod)
{
    for (int type : {1, 3, 8, 18, 20, 25, 46, 47, 70, 86}) {
        const int method = BCGetBCInfoByType(type)->eCDMethod;
        // If the catalogue itself said CDM_STANDARD, the comparison below would compare a call
        // with itself and prove nothing.
        ASSERT_NE(method, CDM_STANDARD) << type;
        const std::string data = "1234567890123";
        EXPECT_EQ(CD(type, CDM_STANDARD, data), CD(type, method, data)) << type;
    }
}

// The expected value does not come from a second generator: the lambda runs the verification rule
// over the data with its check character, so a mistake in _CDMod36 is not simply repeated here.
TEST_F(CheckDigit, Mod36IsIso7064Hybrid)
{
    // ISO/IEC 7064 MOD 37,36 verification: with the check character the
    // last intermediate sum S is 1.
    auto verifies = [](const std::string& s) {
        // Trace for "02": '0' gives (36 + 0) mod 36 = 0, taken as 36, and p becomes 72 mod 37 =
        // 35. Then '2' gives (35 + 2) mod 36 = 1, so the string verifies.
        int p = 36;
        int sum = 0;
        for (char ch : s) {
            const int v = _AsciiToCode39(static_cast<unsigned char>(ch));
            sum = (p + v) % 36;
            // A remainder of 0 has to count as 36; otherwise p would become 0 and the next step
            // would lose the carried value.
            if (sum == 0) sum = 36;
            p = (2 * sum) % 37;
        }
        return sum == 1;
    };
    std::mt19937 rng(36);
    std::uniform_int_distribution<int> pick(0, 35);
    for (int i = 0; i < 300; ++i) {
        std::string s;
        // The length runs through 1 to 30, ten times each over the 300 rounds.
        for (int n = 1 + i % 30; n > 0; --n) s += "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[pick(rng)];
        const int c = _CDMod36(s.data(), static_cast<int>(s.size()));
        EXPECT_TRUE(verifies(s + static_cast<char>(c))) << s;
    }
    // Characters outside 0-9, A-Z do not take part.
    EXPECT_EQ(_CDMod36("%A-B", 4), _CDMod36("AB", 2));
}

TEST_F(CheckDigit, FullAsciiPairs)
{
    int pair[2];
    // The function returns the first value and also stores it in pair[0]; pair[1] is the second
    // value, or -1 when one character is enough. Values count 0-9, A-Z, then '-', '.', space, '*',
    // '$', '/', '+', '%' as 36 to 43, so 43 and 30 are '%' and 'U'.
    EXPECT_EQ(_AsciiToCode39Ext(0, pair), 43);  // %U
    EXPECT_EQ(pair[1], 30);
    _AsciiToCode39Ext(127, pair);  // %T
    EXPECT_EQ(pair[0], 43);
    EXPECT_EQ(pair[1], 29);
    _AsciiToCode39Ext('a', pair);  // +A
    EXPECT_EQ(pair[0], 42);
    EXPECT_EQ(pair[1], 10);
    _AsciiToCode39Ext('Z', pair);
    EXPECT_EQ(pair[0], 35);
    EXPECT_EQ(pair[1], -1);
    // Bytes above 127 that are not among the folded letters have no Code 39 form and give -1.
    EXPECT_EQ(_AsciiToCode39Ext(0x80, pair), -1);
    EXPECT_EQ(pair[1], -1);
    // The German letters fold onto the ISO 646 DE positions.
    const std::pair<int, int> folds[] = {{0xA7, '@'}, {0xC4, '['}, {0xD6, '\\'}, {0xDC, ']'},
                                         {0xDF, '~'}, {0xE4, '{'}, {0xF6, '|'},  {0xFC, '}'}};
    for (auto [latin, ascii] : folds) {
        int a[2];
        int b[2];
        _AsciiToCode39Ext(latin, a);
        _AsciiToCode39Ext(ascii, b);
        EXPECT_EQ(a[0], b[0]);
        EXPECT_EQ(a[1], b[1]);
        _AsciiToCode93Ext(latin, a);
        _AsciiToCode93Ext(ascii, b);
        EXPECT_EQ(a[0], b[0]);
        EXPECT_EQ(a[1], b[1]);
    }
    // On platforms where char is signed this byte is negative. The result matches '[' only if the
    // function reads the data as unsigned bytes.
    const char latin[] = "\xC4";
    EXPECT_EQ(_CDMod43Ext(latin, 1), _CDMod43Ext("[", 1));

    // The four shift characters have the values 43 to 46 and two sets of bytes: 17 to 20 and 200
    // to 203. Both ends are checked here, 17 for the first shift and 203 for the last.
    EXPECT_EQ(_AsciiToCode93(17), 43);
    EXPECT_EQ(_AsciiToCode93(203), 46);
    EXPECT_EQ(_AsciiToCode93('*'), -1);
    EXPECT_EQ(_AsciiToCode93Ext(200, pair), 43);
    EXPECT_EQ(pair[1], -1);
    EXPECT_EQ(_AsciiToCode93Ext('$', pair), 39);  // Code 93's own '$'
    EXPECT_EQ(pair[1], -1);
    EXPECT_EQ(_AsciiToCode93Ext('a', pair), 46);  // (+)A
    EXPECT_EQ(pair[1], 10);
    // A byte without a Code 93 form comes back unchanged as the return value, unlike the -1 of the
    // Code 39 function. Callers have to look at pair[0] to notice it.
    EXPECT_EQ(_AsciiToCode93Ext(0x81, pair), 0x81);
    EXPECT_EQ(pair[0], -1);
    EXPECT_EQ(pair[1], -1);
}

TEST_F(CheckDigit, Mod47ShiftCharacters)
{
    // "g" is (+)G: C = 16 + 2 x 46 = 108 = 14 mod 47 ('E'); K = 14 + 2 x 16
    // + 3 x 46 = 184 = 43 mod 47, the shift ($): byte 200 in Full ASCII.
    const int c = _CDMod47Ext("g", 1, 1, 0);
    EXPECT_EQ(c, 'E');
    EXPECT_EQ(_CDMod47Ext("g", 1, 2, c), 200);
    // The plain form writes the shifts as the bytes 17 to 20; its input
    // takes them back.
    const char shiftG[] = {'\x14', 'G'};
    EXPECT_EQ(_CDMod47(shiftG, 2, 1, 0), 'E');
    // The same K value, 43, is written as byte 17 here and as byte 200 by the Full ASCII form
    // above.
    EXPECT_EQ(_CDMod47(shiftG, 2, 2, 'E'), 17);
}

TEST_F(CheckDigit, MethodSetterAndGetter)
{
    // A new record starts with the standard method, and the refused calls that follow must leave
    // it so.
    EXPECT_EQ(BCGetCDMethod(bc), CDM_STANDARD);
    EXPECT_EQ(BCSetCDMethod(bc, 28), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSetCDMethod(bc, -1), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSetCDMethod(nullptr, 2), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGetCDMethod(bc), CDM_STANDARD);
    // Not checked against the type's list.
    bc->eBCType = BCT_EAN13;
    EXPECT_EQ(BCSetCDMethod(bc, CDM_MOD16), BCE_OK);
    EXPECT_EQ(BCGetCDMethod(bc), CDM_MOD16);
    // A null record gives 0 and no error code, so a caller cannot tell this from a stored method
    // 0.
    EXPECT_EQ(BCGetCDMethod(nullptr), 0);
}

TEST_F(CheckDigit, GetCheckDigits)
{
    char out[4] = "zzz";
    EXPECT_EQ(BCGetCheckDigitsA(nullptr, out, 4), -1);
    EXPECT_EQ(CD(BCT_EAN13, CDM_STANDARD, "400638133393"), "1");
    // One digit needs room for two characters with the terminator. When the buffer is too small
    // the result is -1 and nothing is written, not even a terminator.
    EXPECT_EQ(BCGetCheckDigitsA(bc, out, 1), -1);
    EXPECT_STREQ(out, "zzz");
    // Without a buffer the call reports the number of digits, so a caller can ask first and
    // allocate that number plus one.
    EXPECT_EQ(BCGetCheckDigitsA(bc, nullptr, 0), 1);
    EXPECT_EQ(BCGetCheckDigitsA(bc, out, 2), 1);
    EXPECT_STREQ(out, "1");
    wchar_t wout[3] = {L'z', L'z', 0};
    EXPECT_EQ(BCGetCheckDigitsW(bc, wout, 2), 1);
    EXPECT_STREQ(wout, L"1");
}

TEST_F(CheckDigit, CalcCDOfTheRecordsData)
{
    EXPECT_EQ(BCCalcCD(nullptr), BCE_INVALID_PARAMETER);
    bc->eBCType = BCT_EAN13;
    // Thirteen bytes hold the twelve digits and the terminator; nDataLen below counts the digits
    // alone.
    bc->pData = static_cast<char*>(malloc(13));
    std::memcpy(bc->pData, "400638133393", 13);
    bc->nDataLen = 12;
    EXPECT_EQ(BCCalcCD(bc), BCE_OK);
    char out[4];
    EXPECT_EQ(BCGetCheckDigitsA(bc, out, 4), 1);
    EXPECT_STREQ(out, "1");
    ASSERT_EQ(BCSetCDMethod(bc, CDM_NONE), BCE_OK);
    EXPECT_EQ(BCCalcCD(bc), BCE_OK);
    // The second calculation replaces the first: with CDM_NONE the earlier '1' is gone and the
    // count is 0.
    EXPECT_EQ(BCGetCheckDigitsA(bc, out, 4), 0);
}

// With a trim mode the digits are those of the trimmed data.
TEST_F(CheckDigit, CalcCDOfTrimmedData)
{
    bc->eBCType = BCT_CODE39;
    bc->eCDMethod = CDM_MOD43;
    // Two characters before the text and three after it are to be trimmed. 'W' is the digit for
    // the bare CODE39, and a space has a value of its own in modulo 43, so one left at either end
    // would change the result.
    const char text[] = " \tCODE39 \r\n";
    bc->pData = static_cast<char*>(malloc(sizeof text));
    std::memcpy(bc->pData, text, sizeof text);
    bc->nDataLen = static_cast<int>(sizeof text - 1);
    bc->nTrimMode = 3;
    EXPECT_EQ(BCCalcCD(bc), BCE_OK);
    EXPECT_EQ(bc->nTrimmedLeading, 2);
    char out[4];
    EXPECT_EQ(BCGetCheckDigitsA(bc, out, 4), 1);
    EXPECT_STREQ(out, "W");
}

TEST_F(CheckDigit, CalcCDExtKeepsTheRecordsDigits)
{
    // Leaves '1' in the record as a marker. The calls below work with other types, methods and
    // data and must not replace it.
    EXPECT_EQ(CD(BCT_EAN13, CDM_STANDARD, "400638133393"), "1");
    bc->eBCType = BCT_CODE11;
    char out[8] = {};
    // On input the size is the room in the buffer with the terminator, on output the number of
    // digits. It must therefore be set again before a call that follows a successful one.
    int size = 8;
    EXPECT_EQ(BCCalcCDExtA(bc, "123-45", CDM_CODE11_CK, out, &size), BCE_OK);
    EXPECT_EQ(size, 2);
    EXPECT_STREQ(out, "52");
    // The record still holds its own digit.
    EXPECT_EQ(bc->nCheckDigits, 1);
    EXPECT_EQ(bc->arrnCheckDigits[0], '1');

    size = 2;  // too small for two digits and the terminator
    EXPECT_EQ(BCCalcCDExtA(bc, "123-45", CDM_CODE11_CK, out, &size), BCE_OK);
    // A buffer that is too small is reported through the size alone: the call still returns
    // BCE_OK, so callers must check for -1 as well.
    EXPECT_EQ(size, -1);
    size = 8;
    EXPECT_EQ(BCCalcCDExtA(bc, "1", 40, out, &size), BCE_UNEXPECTED);
    // When the calculation itself fails, the size keeps the value the caller passed in.
    EXPECT_EQ(size, 8);
    EXPECT_EQ(bc->arrnCheckDigits[0], '1');
    EXPECT_EQ(BCCalcCDExtA(bc, nullptr, CDM_MOD10, out, &size), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCCalcCDExtA(nullptr, "1", CDM_MOD10, out, &size), BCE_INVALID_PARAMETER);

    wchar_t wout[8] = {};
    size = 8;
    bc->eBCType = BCT_CODE39;
    EXPECT_EQ(BCCalcCDExtW(bc, L"CODE39", CDM_MOD43, wout, &size), BCE_OK);
    EXPECT_EQ(size, 1);
    EXPECT_STREQ(wout, L"W");
    // INT_MAX characters: turning this into a byte count in an int would overflow, so the size has
    // to be compared in characters.
    size = 0x7fffffff;  // the size of a big buffer is taken as it is
    EXPECT_EQ(BCCalcCDExtW(bc, L"CODE39", CDM_MOD43, wout, &size), BCE_OK);
    EXPECT_EQ(size, 1);
    size = 1;
    EXPECT_EQ(BCCalcCDExtW(bc, L"CODE39", CDM_MOD43, wout, &size), BCE_OK);
    EXPECT_EQ(size, -1);
    size = 8;
    EXPECT_EQ(BCCalcCDExtW(bc, L"CODE39", CDM_MOD43, nullptr, &size), BCE_OK);
    // A null buffer is allowed here too and gives the number of digits.
    EXPECT_EQ(size, 1);
    EXPECT_EQ(bc->arrnCheckDigits[0], '1');
}

TEST(CheckDigitLists, MethodsPerType)
{
    std::map<int, std::vector<int>> expected;
    // Fills the table of expected lists; types not named in a row fall back to {0, 1} in the loop
    // below. The order inside a list is part of the expectation.
    auto row = [&](std::initializer_list<int> types, std::vector<int> methods) {
        for (int t : types) expected[t] = methods;
    };
    row({1}, {0, 1, 7, 8});
    row({2, 4, 5, 6, 7, 48, 75}, {0, 1, 2});
    row({3}, {0, 1, 2, 25});
    row({8, 9, 50}, {0, 1, 3, 21});
    row({10, 11, 12}, {0, 1, 13});
    row({13, 14, 15, 69}, {0, 1, 14});
    row({16, 33, 88}, {0, 1, 17, 2});
    row({17, 34, 35, 36}, {0, 1, 15});
    row({18}, {0, 1, 27});
    row({20, 59, 60, 61}, {0, 1, 18, 2});
    row({21}, {0, 1, 5});
    row({22}, {0, 1, 6});
    row({25, 62}, {0, 1, 4});
    row({29, 30, 72, 78, 79, 80, 89}, {0, 1, 22});
    row({31, 81}, {0, 1, 2, 22});
    row({37, 38, 39}, {0, 1, 16});
    row({40, 42, 44}, {1, 9});
    row({41, 43, 45}, {0, 1, 9});
    row({46, 86}, {0, 1, 12});
    row({47}, {0, 1, 10, 11});
    row({52}, {0, 1, 20});
    row({76}, {1});
    row({77}, {1, 23});
    row({82, 83}, {0, 1, 24});
    row({94}, {0, 1, 25});
    row({96}, {0, 1, 18});
    row({98, 99, 100, 101}, {0, 1, 3});
    // The range goes below 0 and well past the highest type in the rows, so unknown types are
    // covered too: they must get the default list and not a null pointer.
    for (int type = -2; type <= 130; ++type) {
        std::vector<int> want = expected.count(type) ? expected[type] : std::vector<int>{0, 1};
        const int* list = BCGetCDListByType(type);
        std::vector<int> got;
        // The longest list has four methods and the closing -1, so five entries are the most that
        // may be read. The bound keeps a list without its -1 from being read further.
        for (int i = 0; i < 5 && list[i] != -1; ++i) got.push_back(list[i]);
        EXPECT_EQ(got, want) << "type " << type;
        EXPECT_EQ(list[want.size()], -1) << "type " << type;
    }
}

// The names come from the symbology catalogue; only the indexing is this
// library's.
TEST(CheckDigitLists, NamesFromTheCatalogue)
{
    EXPECT_EQ(BCGetCDCount(), BCGetCDTypeCount());
    // These compare addresses, not text: both functions must hand out the same array, and each
    // name below must be the very pointer stored in it.
    EXPECT_EQ(BCGetCDListA(), BCGetCDNameListA());
    EXPECT_EQ(BCGetCDListW(), BCGetCDNameListW());
    for (int m = 0; m < BCGetCDCount(); ++m) {
        EXPECT_EQ(BCGetNameFromEnumA(m), BCGetCDListA()[m]);
        EXPECT_EQ(BCGetNameFromEnumW(m), BCGetCDListW()[m]);
    }
    EXPECT_EQ(BCGetNameFromEnumA(-1), nullptr);
    // The count itself is the first index past the end and must give a null pointer, as -1 does.
    EXPECT_EQ(BCGetNameFromEnumA(BCGetCDCount()), nullptr);
    EXPECT_EQ(BCGetNameFromEnumW(BCGetCDCount()), nullptr);
}

}  // namespace
