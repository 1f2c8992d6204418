/*
 * Checks that a Flattermarken digit becomes nine one-module elements, of which the one at the
 * digit's place is dark and 0 has none, against a fixed pattern and Zint, and that a foreign
 * character is refused.
 */
#include <random>

#include "postaltest.h"

using namespace lintest;
using namespace postaltest;

TEST(Flattermarken, NineModulesPerDigitMatchZint)
{
    Rec r(BCT_FLATTERMARKEN, "1090");
    ASSERT_EQ(_CreateFlattermarken(r.get()), BCE_OK);
    EXPECT_EQ(r.Pattern(), "Aaaaaaaaa" "aaaaaaaaa" "aaaaaaaaA" "aaaaaaaaa");
    std::mt19937 rng(28);
    std::vector<std::string> cases = {"1234567890", "0", "00912"};
    for (int n = 0; n < 15; ++n) {
        std::string s;
        // The length, 1 to 30 digits, is drawn once in the initialiser, so the bound stays fixed
        // while s grows.
        for (int i = 0, len = 1 + static_cast<int>(rng() % 30); i < len; ++i) s += static_cast<char>('0' + rng() % 10);
        cases.push_back(s);
    }
    for (const std::string& data : cases) {
        Created c(BCT_FLATTERMARKEN, data);
        ASSERT_EQ(c.Result(), BCE_OK) << data;
        const zvtest::ZintResult z = zvtest::ZintEncode(BCT_FLATTERMARKEN, data);
        ASSERT_EQ(z.rows.size(), 1u) << data;
        // Whole fields, leading and trailing light ones included.
        EXPECT_EQ(Show(Matrix(c.Pattern(), kOneRow)), Show(z.rows)) << data;
    }
    Rec bad(BCT_FLATTERMARKEN, "12-4");
    EXPECT_EQ(_CreateFlattermarken(bad.get()), BCE_WRONG_CHARACTER);
    EXPECT_EQ(bad->nInvalidDataPos, 2);
}
