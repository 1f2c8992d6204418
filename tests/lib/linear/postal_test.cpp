/*
 * Compares postal symbols with zint's and checks how bad input is refused. Created takes a record
 * through the full create road in its constructor, so Result() is asserted before the data or
 * pattern is used; Rec serves where an encoder is called directly. Matrix turns a pattern into
 * rows of modules with the Heights table that suits the symbology, and Show renders both sides as
 * text, so a mismatch can be read bar by bar. The generators have fixed seeds, so a failure can be
 * repeated.
 */
#include <random>

#include "postaltest.h"

using namespace lintest;
using namespace postaltest;

namespace {

const std::string kDigits = "0123456789";
const std::string kAlnum = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

TEST(PostNet, PublishedExampleHasStartDigitsCheckAndStop)
{
    Created c(BCT_POSTNET5, "12345");
    ASSERT_EQ(c.Result(), BCE_OK);
    // The digits add up to 15, and 5 more reach the next multiple of ten, so the check digit is 5.
    EXPECT_EQ(c.Data(), "123455");
    // 0 is a full bar and 1 a short one: a full bar at each end, and between them five bars for
    // each digit, two of them full.
    EXPECT_EQ(c.Pattern(), "0" "11100" "11010" "11001" "10110" "10101" "10101" "0");
}

TEST(PostNet, EveryLengthMatchesZint)
{
    std::mt19937 rng(40);
    // Types marked withCheck expect the check digit in their data, while the others have it added.
    struct Case { int type; int len; bool withCheck; };
    const Case cases[] = {{BCT_POSTNET5, 5, false},  {BCT_POSTNET6, 5, true},   {BCT_POSTNET9, 9, false},
                          {BCT_POSTNET10, 9, true},  {BCT_POSTNET11, 11, false}, {BCT_POSTNET12, 11, true}};
    for (const Case& k : cases) {
        for (int n = 0; n < 8; ++n) {
            const std::string digits = RandomFrom(rng, kDigits, k.len);
            std::string data = digits;
            if (k.withCheck) {
                int sum = 0;
                for (char d : digits) sum += d - '0';
                // The outer remainder turns 10 into 0 when the sum is already a multiple of ten,
                // such as 20.
                data += static_cast<char>('0' + (10 - sum % 10) % 10);
            }
            Created c(k.type, data);
            ASSERT_EQ(c.Result(), BCE_OK) << k.type << " " << data;
            // zint gets the bare digits for every type, since it adds the check digit itself.
            EXPECT_EQ(Show(Matrix(c.Pattern(), kShortBar)), Show(postaltest::Zint(BCT_POSTNET5, digits)))
                << k.type << " " << data;
        }
    }
}

TEST(Planet, BothLengthsMatchZint)
{
    std::mt19937 rng(82);
    for (int type : {BCT_PLANET12, BCT_PLANET14}) {
        for (int n = 0; n < 10; ++n) {
            // One digit short of the number in the type's name, as the check digit is added on the
            // way.
            const std::string digits = RandomFrom(rng, kDigits, type == BCT_PLANET12 ? 11 : 13);
            Created c(type, digits);
            ASSERT_EQ(c.Result(), BCE_OK) << digits;
            EXPECT_EQ(Show(Matrix(c.Pattern(), kShortBar)), Show(postaltest::Zint(BCT_PLANET12, digits))) << digits;
        }
    }
}

TEST(PostNet, LengthAndCharacterFaults)
{
    struct Case { int type; std::string data; BCRESULT hr; int pos; };
    // 123456 has the right length, but 12345 needs check digit 5, so the 6 at index 5 is refused.
    // A pos of -1 means that the position is not compared.
    const Case cases[] = {
        {BCT_POSTNET5, "1234", BCE_WRONG_LENGTH, -1},   {BCT_POSTNET5, "123456", BCE_WRONG_LENGTH, -1},
        {BCT_POSTNET9, "12345678", BCE_WRONG_LENGTH, -1}, {BCT_POSTNET5, "12a45", BCE_WRONG_CHARACTER, 2},
        {BCT_PLANET12, "1234567890", BCE_WRONG_LENGTH, -1}, {BCT_POSTNET6, "123456", BCE_WRONG_CHECK_DIGIT, 5},
    };
    for (const Case& k : cases) {
        Created c(k.type, k.data);
        EXPECT_EQ(c.Result(), k.hr) << k.type << " " << k.data;
        if (k.pos >= 0) {
            EXPECT_EQ(c.get()->nInvalidDataPos, k.pos) << k.data;
        }
    }
    // The check road skips the length and keeps the characters.
    Created c(BCT_POSTNET5, "12");
    EXPECT_EQ(BCCheck(c.get()), BCE_OK);
}

TEST(RM4SCC, PublishedExampleGetsCheckCharacterK)
{
    Created c(BCT_RM4SCC, "SN34RD1A");
    ASSERT_EQ(c.Result(), BCE_OK);
    EXPECT_EQ(c.Data(), "SN34RD1AK");
    const std::string p = c.Pattern();
    // One start bar, one stop bar and four bars for each of the nine characters, check character
    // included.
    ASSERT_EQ(p.size(), 2u + 4u * 9u);
    EXPECT_EQ(p.front(), '1');
    EXPECT_EQ(p.back(), '0');
    EXPECT_EQ(p.substr(1, 4), "0303");  // S
    // The check character is the ninth, so it starts at 1 + 4 * 8 = 33.
    EXPECT_EQ(p.substr(33, 4), "1221");  // K
    EXPECT_EQ(Show(Matrix(p, kFourState)), Show(postaltest::Zint(BCT_RM4SCC, "SN34RD1A")));
}

TEST(RM4SCC, RandomDataMatchesZint)
{
    std::mt19937 rng(70);
    for (int n = 0; n < 40; ++n) {
        const std::string data = RandomFrom(rng, kAlnum, 1 + static_cast<int>(rng() % 20));
        Created c(BCT_RM4SCC, data);
        ASSERT_EQ(c.Result(), BCE_OK) << data;
        EXPECT_EQ(Show(Matrix(c.Pattern(), kFourState)), Show(postaltest::Zint(BCT_RM4SCC, data))) << data;
    }
    // Lower case is refused here, at the r, whereas KIX below accepts it.
    Created lower(BCT_RM4SCC, "SN34rD1A");
    EXPECT_EQ(lower.Result(), BCE_WRONG_CHARACTER);
    EXPECT_EQ(lower.get()->nInvalidDataPos, 4);
}

TEST(KIX, NoStartOrStopAndLowerCaseReadsAsUpper)
{
    std::mt19937 rng(90);
    std::vector<std::string> cases = {"1231FZ13XA", "SN34RD1A"};
    for (int n = 0; n < 20; ++n) cases.push_back(RandomFrom(rng, kAlnum, 1 + static_cast<int>(rng() % 18)));
    for (const std::string& data : cases) {
        Created c(BCT_KIX, data);
        ASSERT_EQ(c.Result(), BCE_OK) << data;
        // Exactly four bars for each input character leaves no room for a start, a stop or a check
        // character.
        EXPECT_EQ(c.Pattern().size(), 4 * data.size());
        EXPECT_EQ(Show(Matrix(c.Pattern(), kFourState)), Show(postaltest::Zint(BCT_KIX, data))) << data;
    }
    Created upper(BCT_KIX, "SN34RD1A"), lower(BCT_KIX, "sn34rd1a");
    ASSERT_EQ(lower.Result(), BCE_OK);
    EXPECT_EQ(lower.Pattern(), upper.Pattern());
    Created bad(BCT_KIX, "AB-1");
    EXPECT_EQ(bad.Result(), BCE_WRONG_CHARACTER);
    EXPECT_EQ(bad.get()->nInvalidDataPos, 2);
}

TEST(DAFT, LettersAreHeightsAndMatchZint)
{
    Created c(BCT_DAFT, "DAFTfadt");
    ASSERT_EQ(c.Result(), BCE_OK);
    // D, A, F and T give 2, 1, 0 and 3 in either case, the order of kFourState: full, ascender,
    // descender, tracker.
    EXPECT_EQ(c.Pattern(), "21030123");
    std::mt19937 rng(93);
    for (int n = 0; n < 10; ++n) {
        const std::string data = RandomFrom(rng, "DAFT", 1 + static_cast<int>(rng() % 40));
        Created r(BCT_DAFT, data);
        ASSERT_EQ(r.Result(), BCE_OK) << data;
        EXPECT_EQ(Show(Matrix(r.Pattern(), kFourState)), Show(postaltest::Zint(BCT_DAFT, data))) << data;
    }
    Created bad(BCT_DAFT, "DAFX");
    EXPECT_EQ(bad.Result(), BCE_WRONG_CHARACTER);
    EXPECT_EQ(bad.get()->nInvalidDataPos, 3);
}

TEST(KoreanPostal, DigitsRightToLeftThenCheckDigit)
{
    Created c(BCT_KOREAN_POSTAL, "123456");
    ASSERT_EQ(c.Result(), BCE_OK);
    ASSERT_EQ(c.Data().size(), 7u);
    // All seven digits are supplied, so the 7 takes the place of the check digit and the encoder
    // draws it as given.
    Rec r(BCT_KOREAN_POSTAL, "1234567");
    ASSERT_EQ(_CreateKoreanPostalAuth(r.get()), BCE_OK);
    std::string expected;
    // The six data digits appear in reverse, with the check digit still last.
    for (char d : std::string("6543217")) {
        Rec one(BCT_KOREAN_POSTAL, std::string(7, d));
        ASSERT_EQ(_CreateKoreanPostalAuth(one.get()), BCE_OK);
        // All seven digits of this record are equal, so its first ten elements are that digit's
        // group whatever the drawing order.
        expected += one.Pattern().substr(0, 10);
    }
    EXPECT_EQ(r.Pattern(), expected);
}

TEST(KoreanPostal, MatchesZint)
{
    // zint draws the digit 1 one module short: data and check digit avoid it.
    const Widths korean = W({1}, {3, 4});
    std::mt19937 rng(77);
    int compared = 0;
    while (compared < 25) {
        const std::string data = RandomFrom(rng, "023456789", 6);
        Created c(BCT_KOREAN_POSTAL, data);
        ASSERT_EQ(c.Result(), BCE_OK) << data;
        // The check digit is known only after the symbol is made, so such a draw is dropped here.
        // Counting just the comparisons keeps the total at 25.
        if (c.Data()[6] == '1') continue;
        ++compared;
        // postaltest::Zint returns its matrix trimmed, so the light columns at the ends of ours
        // have to go too.
        EXPECT_EQ(Show(TrimColumns(Matrix(c.Pattern(), kOneRow, korean))),
                  Show(postaltest::Zint(BCT_KOREAN_POSTAL, data)))
            << data;
    }
    struct Case { std::string data; BCRESULT hr; int pos; };
    // These go straight to the encoder, which therefore tests length and characters itself.
    const Case cases[] = {{"12345", BCE_WRONG_LENGTH, -1}, {"12345678", BCE_WRONG_LENGTH, -1},
                          {"12x4567", BCE_WRONG_CHARACTER, 2}};
    for (const Case& k : cases) {
        Rec r(BCT_KOREAN_POSTAL, k.data);
        EXPECT_EQ(_CreateKoreanPostalAuth(r.get()), k.hr) << k.data;
        EXPECT_EQ(r->nInvalidDataPos, k.pos) << k.data;
    }
}
