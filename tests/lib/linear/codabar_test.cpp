/*
 * Checks the Codabar encoder against zint, against a literal pattern and on faulty data. The check
 * function accepts digits without start and stop letters, whereas the create function insists on
 * both, so the same string can pass one and fail the other.
 */
#include "lintest.h"

using namespace lintest;

TEST(Codabar, MatchesZint)
{
    REQUIRE_ZINT();
    const Widths zintWidths = W({1, 2}, {1, 2});
    for (const char* data : {"A1234B", "A0123456789-$:/.+D", "C5C", "B40156D"}) {
        Rec r(18, data);
        ASSERT_EQ(_CreateCodaBar2(r.get()), BCE_OK) << data;
        EXPECT_EQ(Trim(Modules(r.Pattern(), zintWidths)), Zint(18, data)) << data;
    }
}

TEST(Codabar, EveryCharacterIsFollowedByTheGap)
{
    Rec r(18, "A1B");
    ASSERT_EQ(_CreateCodaBar2(r.get()), BCE_OK);
    // Each character has 7 elements and a narrow gap, the last one included, which is why the zint
    // comparison trims the modules.
    EXPECT_EQ(r.Pattern(), "AaBbAbA" "a" "AaAaBbA" "a" "AbAbAaB" "a");
}

TEST(Codabar, StartStopLettersOnlyAtTheEnds)
{
    struct Case { std::string data; BCRESULT check; int pos; };
    const Case cases[] = {{"A1234B", BCE_OK, -1}, {"1234", BCE_OK, -1}, {"12A34", BCE_WRONG_CHARACTER, 2},
                          {"A12E", BCE_WRONG_CHARACTER, 3}, {"a12b", BCE_WRONG_CHARACTER, 0}};
    for (const auto& c : cases) {
        Rec r(18, c.data);
        EXPECT_EQ(_CheckCodaBar2(r.get()), c.check) << c.data;
        EXPECT_EQ(r->nInvalidDataPos, c.pos) << c.data;
    }
}

TEST(Codabar, CreateNeedsStartAndStop)
{
    // No reader finds a Codabar symbol without its start and stop letters.
    struct Case { std::string data; BCRESULT hr; int pos; };
    // The position names the end at fault: 0 for the start, 4 for the last of five characters.
    const Case cases[] = {{"1234", BCE_WRONG_CHARACTER, 0}, {"A1234", BCE_WRONG_CHARACTER, 4},
                          {"1234B", BCE_WRONG_CHARACTER, 0}, {"A", BCE_WRONG_LENGTH, -1}};
    for (const auto& c : cases) {
        Rec r(18, c.data);
        EXPECT_EQ(_CreateCodaBar2(r.get()), c.hr) << c.data;
        EXPECT_EQ(r->nInvalidDataPos, c.pos) << c.data;
    }
}
