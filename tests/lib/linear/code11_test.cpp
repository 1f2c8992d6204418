/*
 * Checks the Code 11 encoder for equal character widths, against zint without check digits, and on
 * a character outside its set.
 */
#include "lintest.h"

using namespace lintest;

TEST(Code11, EveryCharacterIsEquallyWideWithTheDefaultRatio)
{
    const double bars[] = {1, 2.24, 3.48};
    const double spaces[] = {1, 2.24};
    for (const char* data : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-"}) {
        Rec r(1, data);
        ASSERT_EQ(_CreateCode11(r.get()), BCE_OK);
        // start (5 elements), gap, the character, gap, stop.
        const std::string p = r.Pattern().substr(6, 5);
        // A character with two wide elements adds up to 3 + 2 x 2.24 = 7.48, one with a single
        // wide bar to 4 + 3.48 = 7.48, so the third bar width evens them out.
        double w = 0;
        for (char c : p) w += c >= 'a' ? spaces[c - 'a'] : bars[c - 'A'];
        EXPECT_NEAR(w, 7.48, 1e-9) << data;
    }
}

TEST(Code11, MatchesZintWithoutCheckDigits)
{
    REQUIRE_ZINT();
    const Widths zintWidths = W({1, 2, 2}, {1, 2});  // zint has one wide width
    for (const char* data : {"0123456789-", "123-45", "5", "99-99"}) {
        Rec r(1, data);
        ASSERT_EQ(_CreateCode11(r.get()), BCE_OK);
        EXPECT_EQ(Trim(Modules(r.Pattern(), zintWidths)), Zint(1, data, {"--vers=2"})) << data;
    }
}

TEST(Code11, RefusesOtherCharacters)
{
    Rec r(1, "12.3");
    EXPECT_EQ(_CheckCode11(r.get()), BCE_WRONG_CHARACTER);
    EXPECT_EQ(r->nInvalidDataPos, 2);
    EXPECT_EQ(_CreateCode11(r.get()), BCE_WRONG_CHARACTER);
}
