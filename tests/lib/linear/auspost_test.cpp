/*
 * Compares the bars of the Australia Post types with a fixed example and with zint, and checks the
 * Reed-Solomon generator behind their parity. The pattern holds one digit from 0 to 3 for each
 * bar; it is read directly or turned into a matrix with kFourState to set it beside zint's. The
 * fault test calls the create function on a record to see the result and the recorded position.
 */
#include <random>

#include "postaltest.h"
#include "rslib/RSLib.h"

using namespace lintest;
using namespace postaltest;

namespace {

const std::string kDigits = "0123456789";
const std::string kCSet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz #";

}  // namespace

TEST(AusPost, GeneratorIsTheStandardOne)
{
    // The platform arithmetic over x^6 + x + 1 with roots alpha^1..alpha^4
    // gives the published coefficients 48, 17, 29, 30, 1.
    int powers[64], logs[64], gen[5];
    // Lowest power first: places 0, 1 and 6 give 1 + x + x^6; read the other way round it would be
    // x^6 + x^5 + 1.
    const int poly[7] = {1, 1, 0, 0, 0, 0, 1};
    ASSERT_EQ(_GenGalois(powers, logs, poly, 6), 0);
    ASSERT_EQ(_GenGenPolynom(gen, powers, logs, 6, 4, 0), 0);
    EXPECT_EQ(std::vector<int>(gen, gen + 5), (std::vector<int>{48, 17, 29, 30, 1}));
    // A message of one symbol 1 leaves the generator's low coefficients.
    RSInitialise();
    const unsigned one[1] = {1};
    unsigned parity[4];
    // The parity of this message is x^4 modulo the generator, the four coefficients below the
    // leading 1, given out highest power first.
    RSEncode(1, one, parity);
    EXPECT_EQ(std::vector<unsigned>(parity, parity + 4), (std::vector<unsigned>{30, 29, 17, 48}));
}

TEST(AusPost, StandardCustomerExample)
{
    Created c(BCT_AUSPOST_STANDARD, "56439111");
    ASSERT_EQ(c.Result(), BCE_OK);
    const std::string p = c.Pattern();
    // 2 bars for the start, 4 for the FCC, 8 x 2 for the digits, 1 filler, 4 x 3 for parity and 2
    // for the stop make 37.
    ASSERT_EQ(p.size(), 37u);
    // Start, FCC 11, the delivery point identifier, one filler, parity, stop.
    EXPECT_EQ(p.substr(0, 23), "13" "0101" "1220" "1110" "3001" "0101" "3");
    EXPECT_EQ(p.substr(35), "13");
    EXPECT_EQ(Show(Matrix(p, kFourState)), Show(postaltest::Zint(BCT_AUSPOST_STANDARD, "56439111")));
}

TEST(AusPost, EveryTypeMatchesZint)
{
    std::mt19937 rng(63);
    struct Case { int type; int zintType; int customerLen; };
    // zint's 63 covers three of the types, which differ in the length of the data: 8, 13 or 18
    // characters.
    const Case cases[] = {{BCT_AUSPOST_STANDARD, 63, 0},   {BCT_AUSPOST_CUSTOMER2, 63, 5},
                          {BCT_AUSPOST_CUSTOMER3, 63, 10}, {BCT_AUSPOST_REPLYPAID, 66, 0},
                          {BCT_AUSPOST_ROUTING, 67, 0},    {BCT_AUSPOST_REDIRECTION, 68, 0}};
    for (const Case& k : cases) {
        for (int n = 0; n < 12; ++n) {
            const std::string data = RandomFrom(rng, kDigits, 8) + RandomFrom(rng, kCSet, k.customerLen);
            Created c(k.type, data);
            ASSERT_EQ(c.Result(), BCE_OK) << k.type << " " << data;
            EXPECT_EQ(Show(Matrix(c.Pattern(), kFourState)), Show(postaltest::Zint(k.zintType, data)))
                << k.type << " " << data;
        }
    }
    // Customer information shorter than the field is padded with trackers.
    Created shortInfo(BCT_AUSPOST_CUSTOMER2, "56439111ABA 9");
    ASSERT_EQ(shortInfo.Result(), BCE_OK);
    EXPECT_EQ(shortInfo.Pattern().size(), 52u);
    // Five characters of 3 bars and one filler fill the 16 places; 22 + 16 + 12 for parity + 2 for
    // the stop = 52.
    EXPECT_EQ(shortInfo.Pattern().substr(22, 16), "000" "001" "000" "003" "322" "3");
    Created three(BCT_AUSPOST_CUSTOMER3, "12345678Zz");
    ASSERT_EQ(three.Result(), BCE_OK);
    EXPECT_EQ(three.Pattern().size(), 67u);
}

TEST(AusPost, LengthAndCharacterFaults)
{
    struct Case { int type; std::string data; BCRESULT hr; int pos; };
    const Case cases[] = {
        {BCT_AUSPOST_STANDARD, "1234567", BCE_WRONG_LENGTH, -1},
        {BCT_AUSPOST_STANDARD, "123456789", BCE_WRONG_LENGTH, -1},
        {BCT_AUSPOST_REPLYPAID, "1234567", BCE_WRONG_LENGTH, -1},
        {BCT_AUSPOST_CUSTOMER2, "12345678ABCDEF", BCE_WRONG_LENGTH, -1},
        {BCT_AUSPOST_CUSTOMER3, "12345678ABCDEFGHIJK", BCE_WRONG_LENGTH, -1},
        {BCT_AUSPOST_STANDARD, "1234A678", BCE_WRONG_CHARACTER, 4},
        {BCT_AUSPOST_CUSTOMER2, "12345678AB-", BCE_WRONG_CHARACTER, 10},
    };
    for (const Case& k : cases) {
        Rec r(k.type, k.data);
        EXPECT_EQ(_CreateAusPost(r.get()), k.hr) << k.type << " " << k.data;
        EXPECT_EQ(r->nInvalidDataPos, k.pos) << k.data;
    }
    Rec lenient(BCT_AUSPOST_STANDARD, "123");
    // With the flag 1, data that is still too short passes.
    EXPECT_EQ(_CheckAusPost(lenient.get(), 1), BCE_OK);
}
