/*
 * Checks the 2 of 5 encoders by calling them directly on a record, without the create dispatch.
 * Patterns are expanded to modules with zint's widths and compared with zint's output, for fixed
 * data and for random digits from fixed seeds. Tests with handwritten patterns, lengths and error
 * positions cover what that comparison leaves out and do not need zint. The interleaved tests also
 * follow the record's data, because the encoder may put a zero in front of an odd count.
 */
#include <random>

#include "lintest.h"

using namespace lintest;

namespace {

// zint draws wide elements 3 modules wide and the Matrix start/stop bar 4.
const Widths kZint25 = W({1, 3, 4}, {1, 3});

// Mod 10 check digit with weights 3, 1, ... from the right (ITF-14).
char Mod10(const std::string& s)
{
    // For 1234567890123 the weighted sum is 109, so the digit is 10 - 9 = 1. The outer modulo
    // turns 10 into 0 when the sum is a multiple of ten.
    int sum = 0;
    for (size_t i = 0; i < s.size(); ++i) sum += (s[s.size() - 1 - i] - '0') * (i % 2 == 0 ? 3 : 1);
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

}  // namespace

TEST(TwoOfFive, SeparateCharacterFormsMatchZint)
{
    REQUIRE_ZINT();
    struct Form { int type; int zint; BCRESULT (*create)(tag_BarCode*); };
    // Types 2 and 5 share one encoder and are both compared with zint's symbology 2.
    const Form forms[] = {{2, 2, _Create2of5}, {5, 2, _Create2of5}, {6, 6, _Create2of5DL},
                          {7, 7, _Create2of5IND}, {4, 4, _Create2of5IATA}};
    std::mt19937 rng(25);
    for (const auto& f : forms) {
        std::vector<std::string> cases = {"0123456789", "5"};
        for (int n = 0; n < 6; ++n) cases.push_back(RandomDigits(rng, 1 + static_cast<int>(rng() % 20)));
        for (const auto& data : cases) {
            Rec r(f.type, data);
            ASSERT_EQ(f.create(r.get()), BCE_OK);
            EXPECT_EQ(Trim(Modules(r.Pattern(), kZint25)), Zint(f.zint, data)) << f.type << " " << data;
        }
    }
}

TEST(TwoOfFive, DigitPatterns)
{
    Rec m(2, "0");
    ASSERT_EQ(_Create2of5(m.get()), BCE_OK);
    // The pieces are start, gap, digit, gap and stop. Capitals are bars and small letters spaces;
    // here the digit 0 uses both, narrow narrow wide wide narrow.
    EXPECT_EQ(m.Pattern(), "CaAaA" "a" "AaBbA" "a" "CaAaA");
    Rec i(7, "0");
    ASSERT_EQ(_Create2of5IND(i.get()), BCE_OK);
    // In this form only the bars carry the digit: the same 0 has its two wide elements in the
    // third and fourth bars, and every space is narrow.
    EXPECT_EQ(i.Pattern(), "BaBaA" "a" "AaAaBaBaA" "a" "BaAaB");
}

TEST(TwoOfFive, SeparateFormsRefuseNonDigits)
{
    for (auto create : {_Create2of5, _Create2of5DL, _Create2of5IND, _Create2of5IATA, _CreateMSI}) {
        Rec r(2, "12A4");
        EXPECT_EQ(create(r.get()), BCE_WRONG_CHARACTER);
        EXPECT_EQ(r->nInvalidDataPos, 2);
    }
}

TEST(Interleaved, MatchesZint)
{
    REQUIRE_ZINT();
    std::mt19937 rng(3);
    std::vector<std::string> cases = {"1234567890", "00", "12345"};
    // Twice 1 to 12 gives an even count of up to 24 digits, so only the fixed case 12345 needs a
    // leading zero.
    for (int n = 0; n < 10; ++n) cases.push_back(RandomDigits(rng, 2 * (1 + static_cast<int>(rng() % 12))));
    for (const auto& data : cases) {
        Rec r(3, data);
        ASSERT_EQ(_Create2of5IL(r.get()), BCE_OK);
        EXPECT_EQ(Trim(Modules(r.Pattern(), kZint25)), Zint(3, data)) << data;
    }
    // ITF-14: zint appends the check digit itself.
    const std::string itf = "1234567890123";
    // The record must hold all 14 digits, as the encoder does not add the last one, while zint
    // gets 13.
    Rec r(89, itf + Mod10(itf));
    ASSERT_EQ(_Create2of5IL(r.get()), BCE_OK);
    EXPECT_EQ(Trim(Modules(r.Pattern(), kZint25)), Zint(89, itf, {"--border=0"}));
}

TEST(Interleaved, OddCountWithAutoCorrectGetsLeadingZero)
{
    Rec a(3, "12345");
    ASSERT_EQ(_Create2of5IL(a.get()), BCE_OK);
    // The zero is written into the record's data, not just into the pattern.
    EXPECT_EQ(a.Data(), "012345");
    Rec b(3, "012345");
    ASSERT_EQ(_Create2of5IL(b.get()), BCE_OK);
    EXPECT_EQ(a.Pattern(), b.Pattern());
}

TEST(Interleaved, OddCountWithoutAutoCorrectPairsTheLastDigitWithNarrowSpaces)
{
    Rec r(3, "123");
    r->bAutoCorrect = 0;
    ASSERT_EQ(_Create2of5IL(r.get()), BCE_OK);
    EXPECT_EQ(r.Data(), "123");
    // 1 and 2 interleaved, then 3 (11000) as bars with narrow spaces.
    EXPECT_EQ(r.Pattern(), "AaAa" "BaAbAaAaBb" "BaBaAaAaAa" "BaA");
}

TEST(Interleaved, LenientCheckLeavesOddCount)
{
    Rec r(3, "123");
    // The last argument 1 asks for the lenient check. It must not insert the zero that creating
    // would add, or text would change while it is still being typed.
    EXPECT_EQ(_CheckNumeric_EvenNumberOfDigits(r.get(), 1), BCE_OK);
    EXPECT_EQ(r.Data(), "123");
}

TEST(Interleaved, FixedLengthsAndBadCharacters)
{
    struct Case { int type; std::string data; BCRESULT hr; int pos; };
    // Type 94 with eleven digits is refused, not padded to twelve: a fixed length takes precedence
    // over the leading zero. Type 21 takes an odd count.
    const Case cases[] = {
        {89, "1234567890123", BCE_WRONG_LENGTH, -1},   // ITF-14 without its check digit
        {89, "123456789012345", BCE_WRONG_LENGTH, -1},
        {89, "12345678901234", BCE_OK, -1},
        {89, "1234567890123A", BCE_WRONG_CHARACTER, 13},
        {94, "123456789012", BCE_OK, -1},
        {94, "12345678901", BCE_WRONG_LENGTH, -1},
        {3, "12x4", BCE_WRONG_CHARACTER, 2},
        {21, "1234567890123", BCE_OK, -1},
    };
    for (const auto& c : cases) {
        Rec r(c.type, c.data);
        EXPECT_EQ(_Create2of5IL(r.get()), c.hr) << c.type << " " << c.data;
        EXPECT_EQ(r->nInvalidDataPos, c.pos) << c.data;
    }
}
