/*
 * Checks Code 39 encoding in two layers: the character tables are compared with rules restated
 * here, then finished patterns are compared with Zint's output or with patterns built by hand. A
 * pattern alternates bars, in upper case, and spaces, in lower case, where A and a are narrow and
 * B and b are wide. The encoding tests build a Rec from a symbology number and data, pass it to a
 * create or check function, and then look at the return code, the pattern or nInvalidDataPos.
 */
#include <random>
#include <set>

#include "lintest.h"

using namespace lintest;

namespace {

const Widths kZint39 = W({1, 2}, {1, 2});  // narrow 1, wide 2
// A character's index is its value: 'A' is 10, '-' is 36, '*' is 39 and '%' is 43. The order must
// hold because returned values are used as indexes into it.
const char kSet39[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%";

// ISO/IEC 16388 Annex A, written from its rules rather than copied.
std::string FullAsciiRule(int c)
{
    auto two = [](char shift, char letter) { return std::string{shift, letter}; };
    if (c == 0) return two('%', 'U');
    if (c <= 26) return two('$', static_cast<char>('A' + c - 1));
    if (c <= 31) return two('%', static_cast<char>('A' + c - 27));
    // Has to come before the 33 to 47 range, which also contains '-' and '.'; they would otherwise
    // turn into "/M" and "/N".
    if (c == ' ' || c == '-' || c == '.' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
        return std::string(1, static_cast<char>(c));
    if (c >= 33 && c <= 47) return two('/', static_cast<char>('A' + c - 33));
    if (c == ':') return two('/', 'Z');
    if (c >= 59 && c <= 63) return two('%', static_cast<char>('F' + c - 59));
    if (c == '@') return two('%', 'V');
    if (c >= 91 && c <= 95) return two('%', static_cast<char>('K' + c - 91));
    if (c == '`') return two('%', 'W');
    if (c >= 97 && c <= 122) return two('+', static_cast<char>('A' + c - 97));
    // What remains is 123 to 127, from "%P" for '{' to "%T" for 127.
    return two('%', static_cast<char>('P' + c - 123));
}

}  // namespace

TEST(Code39Table, ValuesFollowTheCharacterOrder)
{
    for (int v = 0; v < 44; ++v) EXPECT_EQ(Code39Value(kSet39[v]), v) << kSet39[v];
    EXPECT_EQ(Code39Value('a'), -1);
    EXPECT_EQ(Code39Value('#'), -1);
    // 44 is the first value past the set. Loops that build a std::string from a pattern must stop
    // at 43, since constructing one from null is undefined.
    EXPECT_EQ(Code39Pattern(44), nullptr);
    EXPECT_STREQ(Code39Pattern(0), "AaAbBaBaA");
    EXPECT_STREQ(Code39Pattern(39), "AbAaBaBaA");
}

TEST(Code39Table, PatternsAreThreeOfNineAndDistinct)
{
    std::set<std::string> seen;
    for (int v = 0; v < 44; ++v) {
        const std::string p = Code39Pattern(v);
        ASSERT_EQ(p.size(), 9u) << v;
        int wideBars = 0, wideSpaces = 0;
        for (size_t k = 0; k < 9; ++k) {
            const char c = p[k];
            if (k % 2 == 0) {
                ASSERT_TRUE(c == 'A' || c == 'B') << v;
                wideBars += c == 'B';
            } else {
                ASSERT_TRUE(c == 'a' || c == 'b') << v;
                wideSpaces += c == 'b';
            }
        }
        // Two wide bars and one wide space, or three wide spaces for $ / + %.
        if (v >= 40)
            EXPECT_TRUE(wideBars == 0 && wideSpaces == 3) << v;
        else
            EXPECT_TRUE(wideBars == 2 && wideSpaces == 1) << v;
        EXPECT_TRUE(seen.insert(p).second) << v;
    }
}

TEST(Code39Table, FullAsciiFollowsTheStandardRules)
{
    for (int c = 0; c < 128; ++c) {
        int pair[2];
        // A failed ASSERT leaves the test, so a negative value is not used as an index below. A
        // negative pair[1] marks a character that needs no shift.
        ASSERT_GE(Code39FullAsciiPair(c, pair), 0) << c;
        std::string got(1, kSet39[pair[0]]);
        if (pair[1] >= 0) got += kSet39[pair[1]];
        EXPECT_EQ(got, FullAsciiRule(c)) << c;
    }
    int pair[2];
    // The return value is the first character of the pair. '[' is 91, so the rule gives "%K",
    // values 43 and 20.
    EXPECT_EQ(Code39FullAsciiPair(0xC4, pair), Code39Value('%'));  // A umlaut as '['
    EXPECT_EQ(pair[1], Code39Value('K'));
    EXPECT_EQ(Code39FullAsciiPair(0x80, pair), -1);
}

TEST(Code39, PublishedExampleAndWholeSetMatchZint)
{
    REQUIRE_ZINT();
    // Holds 43 characters, matching the modulus used to pick from it below.
    static const char kData[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";  // no '*'
    // The fixed seed repeats the same random cases on each run, so a failure can be reproduced.
    std::mt19937 rng(39);
    std::vector<std::string> cases = {"CODE39", "0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "-. $/+%", "A"};
    for (int n = 0; n < 20; ++n) {
        std::string s;
        for (int k = 0, len = 1 + static_cast<int>(rng() % 30); k < len; ++k) s += kData[rng() % 43];
        cases.push_back(s);
    }
    for (const auto& data : cases) {
        Rec r(8, data);
        ASSERT_EQ(_Create3of9(r.get()), BCE_OK) << data;
        EXPECT_EQ(Trim(Modules(r.Pattern(), kZint39)), Zint(8, data)) << data;
    }
}

TEST(Code39, PatternLayout)
{
    Rec r(8, "A");
    ASSERT_EQ(_Create3of9(r.get()), BCE_OK);
    // Start and stop are both value 39. A character begins and ends with a bar, so a narrow space
    // must separate neighbours: 9 + 1 + 9 + 1 + 9 = 29 elements.
    EXPECT_EQ(r.Pattern(), std::string("AbAaBaBaA") + "a" + "BaAaAbAaB" + "a" + "AbAaBaBaA");
}

TEST(Code39, AutoCorrectRemovesStarsAndKeepsCallerPositions)
{
    Rec a(8, "*ABC*");
    ASSERT_EQ(_Create3of9(a.get()), BCE_OK);
    Rec b(8, "ABC");
    ASSERT_EQ(_Create3of9(b.get()), BCE_OK);
    EXPECT_EQ(a.Pattern(), b.Pattern());

    // The leading star is dropped even without a closing one. The 'c' is then at index 2 of the
    // stripped text, but 3 is expected because positions refer to the caller's string.
    Rec c(8, "*ABcD");
    EXPECT_EQ(_Create3of9(c.get()), BCE_WRONG_CHARACTER);
    EXPECT_EQ(c->nInvalidDataPos, 3);

    // Stripping leaves nothing here, so the result is missing input rather than a wrong character.
    Rec d(8, "***");
    EXPECT_EQ(_Create3of9(d.get()), BCE_NO_INPUT);
}

TEST(Code39, StarInsideTheDataIsRefused)
{
    // A '*' inside the symbol would be read as its end.
    Rec a(8, "AB*C");
    EXPECT_EQ(_Create3of9(a.get()), BCE_WRONG_CHARACTER);
    EXPECT_EQ(a->nInvalidDataPos, 2);

    Rec b(8, "*AB*");
    b->bAutoCorrect = 0;
    EXPECT_EQ(_Create3of9(b.get()), BCE_WRONG_CHARACTER);
    EXPECT_EQ(b->nInvalidDataPos, 0);
}

TEST(Code39, CheckRefusesCharactersOutsideTheSet)
{
    struct Case { std::string data; BCRESULT hr; int pos; };
    const Case cases[] = {{"AB-12", BCE_OK, -1}, {"*AB*", BCE_OK, -1}, {"ABc", BCE_WRONG_CHARACTER, 2},
                          {"#", BCE_WRONG_CHARACTER, 0}, {std::string("A\x80", 2), BCE_WRONG_CHARACTER, 1}};
    for (const auto& c : cases) {
        Rec r(8, c.data);
        EXPECT_EQ(_Check3of9(r.get()), c.hr) << c.data;
        EXPECT_EQ(r->nInvalidDataPos, c.pos) << c.data;
    }
}

TEST(Code39, Pzn)
{
    // The final 2 is the PZN check digit: 1*2 + 2*3 + 3*4 + 4*5 + 5*6 + 6*7 = 112, and 112 mod 11
    // = 2. The symbol puts a '-' (value 36) between the start and the digits.
    Rec r(52, "1234562");
    ASSERT_EQ(_Create3of9(r.get()), BCE_OK);
    std::string want = std::string(Code39Pattern(39)) + "a" + Code39Pattern(36) + "a";
    for (char c : std::string("1234562")) want += std::string(Code39Pattern(c - '0')) + "a";
    want += Code39Pattern(39);
    EXPECT_EQ(r.Pattern(), want);

    Rec shortPzn(52, "123456");
    EXPECT_EQ(_Create3of9(shortPzn.get()), BCE_WRONG_LENGTH);
    EXPECT_EQ(_CheckPZN(shortPzn.get(), 1), BCE_OK);  // lenient: digits only

    // Without its stars the data has seven characters, so the length is right and the letter is
    // what gets refused.
    Rec letter(52, "*123456A*");
    EXPECT_EQ(_Create3of9(letter.get()), BCE_WRONG_CHARACTER);
    EXPECT_EQ(letter->nInvalidDataPos, 7);  // counted in the caller's data
}

TEST(Code39FullAscii, AllCharactersMatchZint)
{
    REQUIRE_ZINT();
    std::string all;
    // Starts at 1, so all[0] is character 1 and the slices below cover 1 to 40, 41 to 80 and 81 to
    // 127. NUL gets its own case, built with an explicit length because a plain literal would end
    // at it.
    for (int c = 1; c < 128; ++c) all += static_cast<char>(c);
    const std::vector<std::string> cases = {std::string(1, '\0'), all.substr(0, 40), all.substr(40, 40),
                                            all.substr(80), "Hello, World!", "code39"};
    for (const auto& data : cases) {
        Rec r(9, data);
        ASSERT_EQ(_Create3of9Ext(r.get()), BCE_OK);
        EXPECT_EQ(Trim(Modules(r.Pattern(), kZint39)), Zint(9, data)) << data;
    }
}

TEST(Code39FullAscii, RefusesBytesAbove127)
{
    Rec r(9, "ab\xE4");
    EXPECT_EQ(_Create3of9Ext(r.get()), BCE_WRONG_CHARACTER);
    EXPECT_EQ(r->nInvalidDataPos, 2);
}

TEST(Code39, FullPatternBufferIsReported)
{
    // With start and stop this needs 302 * 9 elements plus 301 gaps, 3019 in all, far more than
    // 1000.
    Rec r(8, std::string(300, 'A'), 1000);
    EXPECT_EQ(_Create3of9(r.get()), BCE_INPUT_TOO_LONG);
    EXPECT_LT(strlen(r->pPattern), 1000u);
}
