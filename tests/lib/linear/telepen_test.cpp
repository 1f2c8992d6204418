#include "lintest.h"

using namespace lintest;

namespace {

const Widths kTelepen = W({1, 3}, {1, 3});

// The pattern of start, the codewords, the check codeword and stop.
std::string Expected(const std::vector<unsigned>& codewords, unsigned check)
{
    Rec r(32, "");
    long off = 0;
    EXPECT_EQ(_Telepen_AppendStartPattern(r.get(), &off), BCE_OK);
    for (unsigned cw : codewords) EXPECT_EQ(_Telepen_CodewordToPattern(r.get(), cw, &off), BCE_OK);
    EXPECT_EQ(_Telepen_CodewordToPattern(r.get(), check, &off), BCE_OK);
    EXPECT_EQ(_Telepen_AppendStopPattern(r.get(), &off), BCE_OK);
    return r.Pattern();
}

}  // namespace

TEST(Telepen, BitStrings)
{
    char bits[9];
    _Telepen_GenBitString(bits, '_');
    EXPECT_STREQ(bits, "11111010");
    _Telepen_GenBitString(bits, 'z');
    EXPECT_STREQ(bits, "01011111");
    _Telepen_GenBitString(bits, 1);
    EXPECT_STREQ(bits, "10000001");  // one 1 bit: parity 1
}

TEST(Telepen, BitsToPatternStates)
{
    Rec r(32, "");
    long off = 0;
    ASSERT_EQ(_Telepen_BitsToPattern(r.get(), "1010001011", &off), BCE_OK);
    // "1" Aa, "010" Bb, "00" Ba, "1" Aa, "01" Ab (second state), "1" Aa... "1" Aa
    EXPECT_EQ(r.Pattern(), "AaBbBaAaAbAa");
    off = 0;
    EXPECT_EQ(_Telepen_BitsToPattern(r.get(), "10", &off), BCE_UNEXPECTED);  // a lone 0 at the end
    off = 0;
    EXPECT_EQ(_Telepen_BitsToPattern(r.get(), "0110", &off), BCE_OK);
    EXPECT_EQ(r.Pattern(), "AbAb");
    off = 0;
    EXPECT_EQ(_Telepen_BitsToPattern(r.get(), "0100", &off), BCE_UNEXPECTED);  // 0 in the second state
}

TEST(Telepen, AsciiMatchesZint)
{
    REQUIRE_ZINT();
    // Sums not 0 mod 127: there zint writes another check value.
    for (const char* data : {"A", "Telepen", "Hello World 123", "\x01\x7F}"}) {
        Rec r(32, data);
        ASSERT_EQ(_CreateTelepenAlpha(r.get()), BCE_OK) << data;
        EXPECT_EQ(Trim(Modules(r.Pattern(), kTelepen)), Zint(32, data)) << data;
    }
}

TEST(Telepen, SingleCharacterLayout)
{
    Rec r(32, "A");
    ASSERT_EQ(_CreateTelepenAlpha(r.get()), BCE_OK);
    EXPECT_EQ(r.Pattern(), Expected({65}, 62));
}

TEST(Telepen, CheckValueZeroIsWrittenAs127)
{
    // 'A' + '>' = 65 + 62 = 127: the sum is 0 mod 127. (zint writes 0 here.)
    Rec r(32, "A>");
    ASSERT_EQ(_CreateTelepenAlpha(r.get()), BCE_OK);
    EXPECT_EQ(r.Pattern(), Expected({65, 62}, 127));
}

TEST(Telepen, AsciiRefusesBytesAbove127)
{
    Rec r(32, "AB\x80");
    EXPECT_EQ(_CreateTelepenAlpha(r.get()), BCE_WRONG_CHARACTER);
    EXPECT_EQ(r->nInvalidDataPos, 2);
}

TEST(TelepenNumeric, CodewordsAndZint)
{
    Rec a(87, "1234");
    ASSERT_EQ(_CreateTelepen(a.get()), BCE_OK);
    EXPECT_EQ(a.Pattern(), Expected({39, 61}, 127 - 100));
    Rec b(87, "1X");
    ASSERT_EQ(_CreateTelepen(b.get()), BCE_OK);
    EXPECT_EQ(b.Pattern(), Expected({18}, 127 - 18));
    Rec c(87, std::string("\x05") + "12");
    ASSERT_EQ(_CreateTelepen(c.get()), BCE_OK);
    EXPECT_EQ(c.Pattern(), Expected({5, 39}, 127 - 44));

    REQUIRE_ZINT();
    for (const char* data : {"1234", "1X", "00998877665544", "5x"}) {
        Rec r(87, data);
        ASSERT_EQ(_CreateTelepen(r.get()), BCE_OK) << data;
        EXPECT_EQ(Trim(Modules(r.Pattern(), kTelepen)), Zint(87, data)) << data;
    }
}

TEST(TelepenNumeric, RefusedData)
{
    struct Case { std::string data; BCRESULT hr; int pos; };
    const Case cases[] = {
        {"12X4", BCE_WRONG_CHARACTER, 2},  // 'X' only completes a digit
        {"123", BCE_WRONG_LENGTH, -1},
        {"1A", BCE_WRONG_LENGTH, 1},       // odd count after the refusal: length wins, position kept
        {"X1", BCE_WRONG_CHARACTER, 0},
        {"1\x05" "2", BCE_WRONG_LENGTH, 1},  // a control codeword cannot split a pair
        {"12\x05" "1", BCE_WRONG_LENGTH, -1},
        {"\x10" "12", BCE_WRONG_CHARACTER, 0},  // 16 is outside 0..15
    };
    for (const auto& c : cases) {
        Rec r(87, c.data);
        EXPECT_EQ(_CheckTelepen(r.get()), c.hr) << c.data;
        EXPECT_EQ(r->nInvalidDataPos, c.pos) << c.data;
        r->nInvalidDataPos = -1;
        EXPECT_EQ(_CreateTelepen(r.get()), c.hr) << c.data;
    }
}
