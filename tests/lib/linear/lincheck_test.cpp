/*
 * Runs the shared character checks and the trimming step on records built by Rec, which puts data
 * straight into the internal buffer, so no create road comes before them. Each test compares the
 * return code and then the refused position or the data that is left, which also shows whether a
 * check altered its input.
 */
#include "lintest.h"

using namespace lintest;

TEST(SharedChecks, Numeric)
{
    Rec r(2, "12a4b");
    EXPECT_EQ(_CheckNumeric(r.get(), 2), BCE_OK);  // only the first two
    EXPECT_EQ(_CheckNumeric(r.get(), 0), BCE_WRONG_CHARACTER);
    EXPECT_EQ(r->nInvalidDataPos, 2);
    // Reset, or the 2 left by the call above would satisfy the last expectation even if the next
    // call reported nothing.
    r->nInvalidDataPos = -1;
    EXPECT_EQ(_CheckNumeric(r.get(), 99), BCE_WRONG_CHARACTER);  // beyond the data: all
    EXPECT_EQ(r->nInvalidDataPos, 2);
}

TEST(SharedChecks, EvenNumberOfDigits)
{
    Rec on(3, "12345");
    EXPECT_EQ(_CheckNumeric_EvenNumberOfDigits(on.get(), 0), BCE_OK);
    EXPECT_EQ(on.Data(), "012345");
    EXPECT_EQ(static_cast<char*>(on->pIntData)[6], 0);  // still terminated

    Rec off(3, "12345");
    off->bAutoCorrect = 0;
    EXPECT_EQ(_CheckNumeric_EvenNumberOfDigits(off.get(), 0), BCE_OK);
    EXPECT_EQ(off.Data(), "12345");

    Rec bad(3, "123x");
    EXPECT_EQ(_CheckNumeric_EvenNumberOfDigits(bad.get(), 0), BCE_WRONG_CHARACTER);
    EXPECT_EQ(bad->nInvalidDataPos, 3);
}

TEST(SharedChecks, CharacterClasses)
{
    // A pos of -1 expects an accepted string to leave the position unset.
    struct Case { BCRESULT (*check)(tag_BarCode*); std::string data; BCRESULT hr; int pos; };
    const Case cases[] = {
        {_CheckASCII, std::string("a\x7F", 2), BCE_OK, -1},
        {_CheckASCII, "ab\x80", BCE_WRONG_CHARACTER, 2},
        {_CheckAlnumUpper, "AZ09", BCE_OK, -1},
        {_CheckAlnumUpper, "AZa", BCE_WRONG_CHARACTER, 2},
        {_CheckAlnum, "AZaz09", BCE_OK, -1},
        {_CheckAlnum, "Az-", BCE_WRONG_CHARACTER, 2},
    };
    for (const auto& c : cases) {
        Rec r(70, c.data);
        EXPECT_EQ(c.check(r.get()), c.hr) << c.data;
        EXPECT_EQ(r->nInvalidDataPos, c.pos) << c.data;
    }
}

TEST(SharedChecks, TrimLeadingTrailing)
{
    Rec r(8, "**AB*");
    long lead = -1, trail = -1;
    EXPECT_EQ(_TrimLeadingTrailing(r.get(), '*', &lead, &trail), BCE_OK);
    EXPECT_EQ(r.Data(), "AB");
    EXPECT_EQ(lead, 2);
    EXPECT_EQ(trail, 1);

    Rec none(8, "A*B");
    EXPECT_EQ(_TrimLeadingTrailing(none.get(), '*', nullptr, nullptr), BCE_OK);
    EXPECT_EQ(none.Data(), "A*B");

    // When everything is trimmed, the split between lead and trail is left open; just their sum is
    // fixed.
    Rec all(8, "**");
    EXPECT_EQ(_TrimLeadingTrailing(all.get(), '*', &lead, &trail), BCE_NO_INPUT);
    EXPECT_EQ(all->nIntDataLen, 0);
    EXPECT_EQ(lead + trail, 2);
}
