/*
 * Checks Code 93 encoding, first the value, pattern and full ASCII tables, then whole symbols
 * against Zint or against patterns joined by hand. A character is six letters, bars in upper case
 * and spaces in lower case, with A to D and a to d standing for one to four modules. The four
 * shift characters have values 43 to 46 but no printable form, so the expected full ASCII results
 * are lists of values instead of text.
 */
#include <random>
#include <set>

#include "lintest.h"

using namespace lintest;

namespace {

const Widths kW93 = W({1, 2, 3, 4}, {1, 2, 3, 4});
// The index is the value, so 'A' is 10, '$' is 39 and '%' is 42. The shift characters follow at 43
// and are not in this string.
const char kSet93[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// The BC5 full ASCII table from its rules; shifts as 43 ($), 44 (%), 45 (/),
// 46 (+).
std::vector<int> FullAsciiRule(int c)
{
    auto v = [](char ch) { return static_cast<int>(strchr(kSet93, ch) - kSet93); };
    if (c == 0) return {44, v('U')};
    if (c <= 26) return {43, v(static_cast<char>('A' + c - 1))};
    if (c <= 31) return {44, v(static_cast<char>('A' + c - 27))};
    // Zero is excluded because strchr also finds the terminator, which would yield 43. This test
    // must precede the 33 to 47 range: '$' stands for itself as {39}, while '!' falls through to
    // {45, 10}.
    if (c != 0 && strchr(kSet93, c)) return {v(static_cast<char>(c))};
    if (c >= 33 && c <= 47) return {45, v(static_cast<char>('A' + c - 33))};
    if (c == ':') return {45, v('Z')};
    if (c >= 59 && c <= 63) return {44, v(static_cast<char>('F' + c - 59))};
    if (c == '@') return {44, v('V')};
    if (c >= 91 && c <= 95) return {44, v(static_cast<char>('K' + c - 91))};
    if (c == '`') return {44, v('W')};
    if (c >= 97 && c <= 122) return {46, v(static_cast<char>('A' + c - 97))};
    return {44, v(static_cast<char>('P' + c - 123))};
}

}  // namespace

TEST(Code93Table, PatternsAreNineModulesOfThreeBarsAndDistinct)
{
    std::set<std::string> seen;
    for (int v = 0; v < 47; ++v) {
        const std::string p = Code93Pattern(v);
        ASSERT_EQ(p.size(), 6u) << v;
        int modules = 0;
        for (size_t k = 0; k < 6; ++k) {
            const char c = p[k];
            const char base = k % 2 == 0 ? 'A' : 'a';
            ASSERT_TRUE(c >= base && c <= base + 3) << v;
            // A letter's distance from its base, plus one, is its width: "AcAaAb" gives 1 + 3 + 1
            // + 1 + 1 + 2 = 9.
            modules += c - base + 1;
        }
        EXPECT_EQ(modules, 9) << v;
        EXPECT_TRUE(seen.insert(p).second) << v;
    }
    EXPECT_STREQ(Code93Pattern(0), "AcAaAb");
    EXPECT_EQ(Code93Pattern(47), nullptr);
    // The start is nine modules wide as well, so its width alone would not set it apart from a
    // data character.
    EXPECT_FALSE(seen.count("AaAaDa"));  // the start is not a character
}

TEST(Code93Table, ValuesAndFullAscii)
{
    for (int v = 0; v < 43; ++v) EXPECT_EQ(Code93Value(kSet93[v]), v);
    // Each shift value can be reached from two bytes: 17 to 20 and 200 to 203 both map to 43 to
    // 46.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Code93Value(17 + k), 43 + k);
        EXPECT_EQ(Code93Value(200 + k), 43 + k);
    }
    EXPECT_EQ(Code93Value('a'), -1);
    for (int c = 0; c < 128; ++c) {
        int pair[2];
        ASSERT_GE(Code93FullAsciiPair(c, pair), 0) << c;
        std::vector<int> got = {pair[0]};
        if (pair[1] >= 0) got.push_back(pair[1]);
        EXPECT_EQ(got, FullAsciiRule(c)) << c;
    }
    int pair[2];
    // In full ASCII, byte 201 still yields a lone shift character. Byte 17 does not: the loop
    // above expects it as a control character, {43, 26}.
    EXPECT_EQ(Code93FullAsciiPair(201, pair), 44);
    EXPECT_EQ(pair[1], -1);
    // '}' is 125, so the rule gives shift 44 and 'R', value 27.
    EXPECT_EQ(Code93FullAsciiPair(0xFC, pair), 44);  // u umlaut as '}'
    EXPECT_EQ(pair[1], Code93Value('R'));
    EXPECT_EQ(Code93FullAsciiPair(0xE9, pair), -1);
}

TEST(Code93, MatchesZint)
{
    REQUIRE_ZINT();
    std::mt19937 rng(93);
    std::vector<std::string> cases = {"ABC", "TEST93", "CODE 93", "0123456789", kSet93, "A"};
    for (int n = 0; n < 20; ++n) {
        std::string s;
        for (int k = 0, len = 1 + static_cast<int>(rng() % 40); k < len; ++k) s += kSet93[rng() % 43];
        cases.push_back(s);
    }
    for (const auto& data : cases) {
        Rec r(25, data);
        ASSERT_EQ(_CreateCode93(r.get()), BCE_OK) << data;
        EXPECT_EQ(Trim(Modules(r.Pattern(), kW93)), Zint(25, data)) << data;
    }
}

TEST(Code93, LayoutEndsWithTwoCheckCharacters)
{
    Rec r(25, "ABC");
    ASSERT_EQ(_CreateCode93(r.get()), BCE_OK);
    // C: 12*1 + 11*2 + 10*3 = 64 mod 47 = 17 (H); K: 17*1 + 12*2 + 11*3 + 10*4 = 114 mod 47 = 20 (K).
    const std::string want = std::string("AaAaDa") + Code93Pattern(10) + Code93Pattern(11) + Code93Pattern(12) +
                             Code93Pattern(17) + Code93Pattern(20) + "AaAaDaA";
    // No gaps are inserted, because a character already ends with a space. The last piece repeats
    // the start pattern and adds one narrow bar to close the final space.
    EXPECT_EQ(r.Pattern(), want);
}

TEST(Code93, ShiftBytesAreTheShiftCharacters)
{
    // The literal is split because 'A' is a hex digit and would otherwise be read as part of the
    // escape.
    Rec a(25, "\x11" "A");
    ASSERT_EQ(_CreateCode93(a.get()), BCE_OK);
    Rec b(25, "\xC8" "A");
    ASSERT_EQ(_CreateCode93(b.get()), BCE_OK);
    EXPECT_EQ(a.Pattern(), b.Pattern());
    // Skips the six letters of the start pattern to reach the first data character.
    EXPECT_EQ(a.Pattern().substr(6, 6), Code93Pattern(43));
}

TEST(Code93, RefusesCharactersWithoutValue)
{
    for (const auto& [data, pos] : std::vector<std::pair<std::string, int>>{{"ABc", 2}, {"#", 0}, {"A\x7F", 1}}) {
        Rec r(25, data);
        EXPECT_EQ(_CheckCode93(r.get()), BCE_WRONG_CHARACTER) << data;
        EXPECT_EQ(r->nInvalidDataPos, pos);
        // Reset so that the position checked next must come from the create call and not be left
        // over from the check.
        r->nInvalidDataPos = -1;
        EXPECT_EQ(_CreateCode93(r.get()), BCE_WRONG_CHARACTER) << data;
        EXPECT_EQ(r->nInvalidDataPos, pos);
    }
}

TEST(Code93FullAscii, MatchesZint)
{
    REQUIRE_ZINT();
    std::string all;
    // The slices below hold characters 1 to 40, 41 to 80 and 81 to 127; NUL is a separate case.
    for (int c = 1; c < 128; ++c) all += static_cast<char>(c);
    const std::vector<std::string> cases = {std::string(1, '\0'), all.substr(0, 40), all.substr(40, 40),
                                            all.substr(80), "Hello, World!", "abc"};
    for (const auto& data : cases) {
        Rec r(62, data);
        ASSERT_EQ(_CreateCode93Ext(r.get()), BCE_OK);
        // The reference uses number 25 although the Rec uses 62, since the expanded data is drawn
        // with ordinary Code 93 characters.
        EXPECT_EQ(Trim(Modules(r.Pattern(), kW93)), Zint(25, data)) << data;
    }
}

TEST(Code93FullAscii, LowerCaseIsShiftAndLetterAndLatin1IsReplaced)
{
    Rec r(62, "a");
    ASSERT_EQ(_CreateCode93Ext(r.get()), BCE_OK);
    // 'a' becomes {46, 10}, so the twelve letters after the start are those two patterns.
    EXPECT_EQ(r.Pattern().substr(6, 12), std::string(Code93Pattern(46)) + Code93Pattern(10));

    Rec umlaut(62, "\xC4");
    ASSERT_EQ(_CreateCode93Ext(umlaut.get()), BCE_OK);
    Rec bracket(62, "[");
    ASSERT_EQ(_CreateCode93Ext(bracket.get()), BCE_OK);
    EXPECT_EQ(umlaut.Pattern(), bracket.Pattern());

    // Unlike 0xC4, 0xE9 has no replacement, so both calls refuse it, and the check reports its
    // index in the input.
    Rec bad(62, "ab\xE9");
    EXPECT_EQ(_CheckCode93Ext(bad.get()), BCE_WRONG_CHARACTER);
    EXPECT_EQ(bad->nInvalidDataPos, 2);
    EXPECT_EQ(_CreateCode93Ext(bad.get()), BCE_WRONG_CHARACTER);
}
