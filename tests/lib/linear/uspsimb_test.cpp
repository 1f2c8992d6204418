/*
 * Checks the Intelligent Mail encoder from its tables up to whole symbols. The bar table is
 * compared with a data file, the character tables are proved complete by counting, and the
 * long-number arithmetic is worked on small values. Whole symbols are compared with the standard's
 * examples and with zint, each bar being one digit from 0 to 3. The last group of symbol tests
 * separates the strict rules for creating from the lenient ones for checking.
 */
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "linear/uspsimb.h"
#include "postaltest.h"

using namespace lintest;
using namespace postaltest;

namespace {

// Twenty digits, the full tracking part; routing digits are appended directly to it. The second
// digit must stay within 0 to 4.
const char kTracking[] = "01234567094987654321";

// USPS-B-3200's bars in its letters: F full, A ascender, D descender, T tracker.
std::string FromLetters(const std::string& s)
{
    std::string out;
    // Any letter other than F, A or D becomes 3, so a mistyped letter would pass as a tracker.
    for (char c : s) out += c == 'F' ? '0' : c == 'A' ? '1' : c == 'D' ? '2' : '3';
    return out;
}

}  // namespace

TEST(IntelligentMail, BarTableIsTheStandardOne)
{
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/tests/data/usps-imb-bars.tsv");
    ASSERT_TRUE(in.good());
    std::string line;
    std::getline(in, line);  // header
    int bars = 0;
    std::set<int> used;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        int bar = 0, dBit = 0, aBit = 0;
        std::string dChar, aChar;
        // Each row names a bar, then the character and bit that drive its descender, then those
        // for its ascender. Characters are letters from A.
        f >> bar >> dChar >> dBit >> aChar >> aBit;
        ASSERT_GE(bar, 1);
        ASSERT_LE(bar, 65);
        // Bars are numbered from 1 in the data and from 0 in the arrays.
        const int i = bar - 1;
        EXPECT_EQ(zvimb::BarBottomCharacterIndexArray[i], dChar[0] - 'A') << bar;
        EXPECT_EQ(zvimb::BarBottomCharacterShiftArray[i], dBit) << bar;
        EXPECT_EQ(zvimb::BarTopCharacterIndexArray[i], aChar[0] - 'A') << bar;
        EXPECT_EQ(zvimb::BarTopCharacterShiftArray[i], aBit) << bar;
        // Thirteen bits a character make each character and bit pair a distinct number from 0 to
        // 129. 65 bars with two ends need exactly 130, so a bit used twice would leave the set
        // short.
        used.insert(13 * (dChar[0] - 'A') + dBit);
        used.insert(13 * (aChar[0] - 'A') + aBit);
        ++bars;
    }
    EXPECT_EQ(bars, 65);
    EXPECT_EQ(used.size(), 130u);  // every bit of the ten characters drives one bar end
}

TEST(IntelligentMail, CharacterTablesHoldEveryCodeOnce)
{
    for (int n : {5, 2}) {
        const int* table = nullptr;
        int size = 0;
        ASSERT_EQ(zvimb::GetNof13Table(n, &table, &size), 1);
        // These are the numbers of ways to choose 5 or 2 bits out of 13. With the right bit count,
        // values below 8192 and no duplicates, a table of this size must hold every code.
        ASSERT_EQ(size, n == 5 ? 1287 : 78);
        std::set<int> seen;
        for (int i = 0; i < size; ++i) {
            EXPECT_EQ(__builtin_popcount(static_cast<unsigned>(table[i])), n) << i;
            EXPECT_LT(table[i], 8192);
            seen.insert(table[i]);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(size));
    }
    const int* t5 = nullptr;
    const int* t2 = nullptr;
    int n5 = 0, n2 = 0;
    zvimb::GetNof13Table(5, &t5, &n5);
    zvimb::GetNof13Table(2, &t2, &n2);
    // USPS-B-3200 lists them pair by pair: a value and its reversal.
    EXPECT_EQ(std::vector<int>(t5, t5 + 4), (std::vector<int>{0x001F, 0x1F00, 0x002F, 0x1E80}));
    EXPECT_EQ(std::vector<int>(t2, t2 + 4), (std::vector<int>{0x0003, 0x1800, 0x0005, 0x1400}));
    EXPECT_EQ(zvimb::GetNof13Table(3, &t5, &n5), 0);
}

TEST(IntelligentMail, StandardExamplesForEveryRoutingLength)
{
    struct Case { const char* routing; const char* bars; };
    const Case cases[] = {
        {"", "ATTFATTDTTADTAATTDTDTATTDAFDDFADFDFTFFFFFTATFAAAATDFFTDAADFTFDTDT"},
        {"01234", "DTTAFADDTTFTDTFTFDTDDADADAFADFATDDFTAAAFDTTADFAAATDFDTDFADDDTDFFT"},
        {"012345678", "ADFTTAFDTTTTFATTADTAAATFTFTATDAAAFDDADATATDTDTTDFDTDATADADTDFFTFA"},
        {"01234567891", "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA"},
    };
    for (const Case& k : cases) {
        Created c(BCT_USPS_ONECODE4CB, std::string(kTracking) + k.routing);
        ASSERT_EQ(c.Result(), BCE_OK) << k.routing;
        EXPECT_EQ(c.Pattern(), FromLetters(k.bars)) << k.routing;
    }
}

TEST(IntelligentMail, RandomCodesMatchZint)
{
    std::mt19937 rng(85);
    for (int n = 0; n < 40; ++n) {
        std::string tracking = RandomDigits(rng, 20);
        // A random second digit above 4 would be refused, so it is redrawn from 0 to 4.
        tracking[1] = static_cast<char>('0' + rng() % 5);
        static const int kLengths[4] = {0, 5, 9, 11};
        // The lengths rotate with n, so the 40 rounds test each of the four ten times.
        const std::string routing = RandomDigits(rng, kLengths[n % 4]);
        Created c(BCT_USPS_ONECODE4CB, tracking + routing);
        ASSERT_EQ(c.Result(), BCE_OK) << tracking << routing;
        // zint wants a dash between tracking and routing; the record takes the digits without one.
        const std::string zintData = routing.empty() ? tracking : tracking + "-" + routing;
        EXPECT_EQ(Show(Matrix(c.Pattern(), kFourState)), Show(postaltest::Zint(BCT_USPS_ONECODE4CB, zintData)))
            << zintData;
    }
}

TEST(IntelligentMail, FaultsAndTheirPositions)
{
    const std::string t(kTracking);
    struct Case { std::string data; BCRESULT create; BCRESULT check; int pos; };
    // The lenient check accepts lengths that could still grow into a valid code, and even a second
    // digit of 5, but not a letter or more than 31 digits.
    const Case cases[] = {
        {"05234567094987654321", BCE_WRONG_CHARACTER, BCE_OK, 1},
        {t.substr(0, 19), BCE_WRONG_LENGTH, BCE_OK, -1},
        {t + "012345", BCE_WRONG_LENGTH, BCE_OK, -1},
        {t + "01x34", BCE_WRONG_CHARACTER, BCE_WRONG_CHARACTER, 22},
        {"0123456709498765432x", BCE_WRONG_CHARACTER, BCE_WRONG_CHARACTER, 19},
        // Routing digits beyond the eleventh would not be encoded: refused.
        {t + "012345678912", BCE_WRONG_LENGTH, BCE_WRONG_LENGTH, -1},
        {"0", BCE_WRONG_LENGTH, BCE_OK, -1},
    };
    for (const Case& k : cases) {
        Rec r(BCT_USPS_ONECODE4CB, k.data);
        EXPECT_EQ(_CreateUSPSOneCode4CB(r.get()), k.create) << k.data;
        // The position is read before the check below runs on the same record, so it belongs to
        // the create call.
        EXPECT_EQ(r->nInvalidDataPos, k.pos) << k.data;
        EXPECT_EQ(r.Pattern(), "") << k.data;
        EXPECT_EQ(_CheckUSPSOneCode4CB(r.get(), 1), k.check) << k.data;
    }
    EXPECT_EQ(zvimb::Check(nullptr, "", nullptr, 0), BCE_INVALID_PARAMETER);
    // Room for 65 bars and a terminator.
    char out[66];
    EXPECT_EQ(zvimb::Encode(kTracking, "123456", out), BCE_WRONG_LENGTH);
}

TEST(IntelligentMail, NumberArithmetic)
{
    // The number is stored with its lowest byte last, so the 32-bit product fills bytes 9 to 12.
    unsigned char b[13] = {};
    ASSERT_EQ(zvimb::AddShortToBytes(b, 13, 0xFFFF), 1);
    ASSERT_EQ(zvimb::MultiplyBytesByShort(b, 13, 0xFFFF), 1);  // 0xFFFE0001
    EXPECT_EQ(b[9], 0xFF);
    EXPECT_EQ(b[10], 0xFE);
    EXPECT_EQ(b[11], 0x00);
    EXPECT_EQ(b[12], 0x01);
    unsigned short rem = 0;
    // The quotient replaces the number in place: dividing the product by 0xFFFF brings back 0xFFFF
    // with nothing left over.
    ASSERT_EQ(zvimb::DivideBytesByShort(b, 13, 0xFFFF, &rem), 1);
    EXPECT_EQ(rem, 0);
    EXPECT_EQ(b[11], 0xFF);
    EXPECT_EQ(b[12], 0xFF);
    EXPECT_EQ(zvimb::DivideBytesByShort(b, 13, 0, &rem), 0);
    EXPECT_EQ(zvimb::MultiplyBytesByShort(nullptr, 13, 2), 0);

    zvimb::BaseDigit pairs[3] = {{10, 4}, {5, 3}, {10, 7}};
    // The array is not cleared after the divisions, so the conversion must start from zero itself.
    // Each step multiplies by the base and adds the digit: 4, then 4 * 5 + 3 = 23, then 23 * 10 +
    // 7 = 237, which fits the last byte.
    ASSERT_EQ(zvimb::ConvertFromMultiBaseToBytes(pairs, 3, b, 13), 1);
    EXPECT_EQ(b[12], (4 * 5 + 3) * 10 + 7);
    zvimb::BaseDigit back[3] = {{10, 0}, {5, 0}, {10, 0}};
    // Digits come out from the last pair to the first: 237 leaves 7 and 23, 23 leaves 3 and 4, and
    // 4 remains.
    ASSERT_EQ(zvimb::ConvertFromBytesToMultiBase(b, 13, back, 3), 1);
    EXPECT_EQ(back[0].digit, 4);
    EXPECT_EQ(back[1].digit, 3);
    EXPECT_EQ(back[2].digit, 7);
    // All 16 bits are reversed here, not just the 13 of a character.
    EXPECT_EQ(zvimb::ReverseShort(0x0001), 0x8000);
}
