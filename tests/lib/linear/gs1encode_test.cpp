// The GS1 bit encodation: method fields, modes, pad bits, capacity and the
// character check, on the bit strings themselves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/barcstruct.h"
#include "linear/gs1encode.h"
#include "support/Record.h"
#include "zorvanta.h"

namespace {

constexpr char kF = '\xD2';  // FNC1

// The Expanded bit string of data (linkage flag 0) and its word count.
std::string ExpandedBits(const std::string& data, int segs = 0, int* words = nullptr)
{
    std::string copy = data;
    unsigned char buf[GS1_BUFFER_BYTES] = {};
    const int w = _packData(nullptr, reinterpret_cast<unsigned char*>(copy.data()), buf, segs, ENCTGT_EXPANDED);
    if (words) *words = w;
    std::string bits;
    for (int i = 0; i < 12 * (w > 0 ? w : 0); ++i) bits += (buf[i / 8] >> (7 - i % 8)) & 1 ? '1' : '0';
    return bits;
}

std::string Bin(unsigned v, int n)
{
    std::string s;
    for (int k = n - 1; k >= 0; --k) s += (v >> k) & 1 ? '1' : '0';
    return s;
}

std::string Pad(int n)
{
    std::string s;
    while (static_cast<int>(s.size()) < n) s += "00100";
    return s.substr(0, static_cast<size_t>(n));
}

}  // namespace

TEST(GS1Encode, ExpandedMethodFields)
{
    // 98898765432106 without its indicator 9 and check digit 6: 889 876 543 210.
    const std::string gtin12 = Bin(889, 10) + Bin(876, 10) + Bin(543, 10) + Bin(210, 10);
    struct Case {
        std::string data;
        std::string bits;  // after the linkage bit, before the pad
        int words;
    };
    const Case cases[] = {
        // Weight in kilograms, 3 decimals: 1 + 4 + 40 + 15 = 60 bits.
        {"01988987654321063103000123", "0100" + gtin12 + Bin(123, 15), 5},
        {"01988987654321063202001234", "0101" + gtin12 + Bin(1234, 15), 5},
        {"01988987654321063203012345", "0101" + gtin12 + Bin(22345, 15), 5},
        // AI 3102, no date: 1 + 7 + 40 + 20 + 16 = 84 bits, 7 words exactly.
        {"01988987654321063102001234", "0111000" + gtin12 + Bin(201234, 20) + Bin(38400, 16), 7},
        {"0198898765432106310200123411991231",
         "0111000" + gtin12 + Bin(201234, 20) + Bin(99 * 384 + 11 * 32 + 31, 16), 7},
        {"0198898765432106320201234517010203",
         "0111111" + gtin12 + Bin(212345, 20) + Bin(1 * 384 + 1 * 32 + 3, 16), 7},
        // A GTIN without indicator 9: method 1, 13 digits in 44 bits, the
        // check digit left out; the variable-length field says 5 symbol
        // characters (odd), not more than 14.
        {"0100012345678905", "1" + std::string("10") + Bin(0, 4) + Bin(1, 10) + Bin(234, 10) + Bin(567, 10) +
                                 Bin(890, 10),
         4},
        // Method 00: a single digit is paired with FNC1 and four zero bits
        // follow; three words at least.
        {"1", "00" + std::string("10") + Bin(1 * 11 + 10 + 8, 7) + "0000", 3},
        // Price per unit with its decimal: the digits follow in numeric mode.
        {"019889876543210639221234", "01100" + std::string("10") + gtin12 + Bin(2, 2) + Bin(1 * 11 + 2 + 8, 7) +
                                         Bin(3 * 11 + 4 + 8, 7) + "0000",
         6},
        {"019889876543210639329781", "01101" + std::string("01") + gtin12 + Bin(2, 2) + Bin(978, 10) +
                                         Bin(1 * 11 + 10 + 8, 7) + "0000",
         6},
    };
    for (const auto& c : cases) {
        int words = 0;
        const std::string bits = ExpandedBits(c.data, 0, &words);
        ASSERT_EQ(words, c.words) << c.data;
        std::string want = "0" + c.bits;
        want += Pad(12 * c.words - static_cast<int>(want.size()));
        std::string got = bits;
        // The variable-length field (method 1: bits 2-3; 00: 3-4; 01100 and
        // 01101: 6-7) is 00 until the data words are made.
        auto vlf = [&](size_t at) { want.replace(at, 2, "00"); };
        if (c.bits[0] == '1') vlf(2);
        if (c.bits.compare(0, 2, "00") == 0) vlf(3);
        if (c.bits.compare(0, 5, "01100") == 0 || c.bits.compare(0, 5, "01101") == 0) vlf(6);
        EXPECT_EQ(got, want) << c.data;
    }
}

TEST(GS1Encode, VariableLengthFieldAndDataWords)
{
    zvtest::Record r;
    tag_BarCode* bc = r.bc;
    struct Case {
        std::string data;
        int segs, words, vlfAt;
        const char* vlf;
    };
    const Case cases[] = {
        {"0100012345678905", 0, 4, 2, "10"},  // 5 symbol characters: odd
        {"1", 0, 3, 3, "00"},
        {"10ABCDEFGHIJKLMNOPQRST" + std::string(1, kF) + "21ABCDEFGHIJKL", 0, 19, 3, "01"},
        // Four segments per row: four words (5 characters, a last row of
        // one) become five.
        {"10123456789", 4, 5, 3, "00"},
        {"10123456789", 0, 4, 3, "10"},
    };
    for (const auto& c : cases) {
        r.SetIntData(c.data);
        ASSERT_EQ(_GenDataWordsRSSExp(bc, c.segs), BCE_OK) << c.data;
        ASSERT_EQ(bc->rss.nDataWords, c.words) << c.data;
        const unsigned w0 = bc->rss.pwDataWords[0];
        const std::string bits = Bin(w0, 12);
        EXPECT_EQ(bits.substr(static_cast<size_t>(c.vlfAt), 2), c.vlf) << c.data;
    }
    // More than 21 words does not fit.
    const std::string tooLong = "10" + std::string(60, 'a');
    r.SetIntData(tooLong);
    EXPECT_EQ(_GenDataWordsRSSExp(bc, 0), BCE_INPUT_TOO_LONG);
}

TEST(GS1Encode, ModesAndLatches)
{
    struct Case {
        std::string data;
        std::string bits;  // after "0" linkage and "0000" (method 00 and its field)
    };
    const Case cases[] = {
        // Numeric to alphanumeric to numeric: four digits before the end
        // latch back.
        {"10AB1234", Bin(1 * 11 + 0 + 8, 7) + "0000" + Bin(32, 6) + Bin(33, 6) + "000" + Bin(1 * 11 + 2 + 8, 7) +
                         Bin(3 * 11 + 4 + 8, 7)},
        // '^' is 63 in alphanumeric mode and leaves the encoder numeric.
        {"10A^1", Bin(19, 7) + "0000" + Bin(32, 6) + Bin(63, 6) + Bin(1 * 11 + 10 + 8, 7)},
        // ISO 646 for lower case, 253 for '^' there.
        {"10a^1", Bin(19, 7) + "0000" + "00100" + Bin('a' - 7, 7) + Bin(253, 8) + Bin(1 * 11 + 10 + 8, 7)},
        // FNC1 in alphanumeric mode is 01111 and returns to numeric.
        {"10A" + std::string(1, kF) + "21", Bin(19, 7) + "0000" + Bin(32, 6) + "01111" + Bin(2 * 11 + 1 + 8, 7)},
    };
    for (const auto& c : cases) {
        int words = 0;
        const std::string bits = ExpandedBits(c.data, 0, &words);
        ASSERT_GT(words, 0) << c.data;
        const std::string want = "0" "00" "00" + c.bits;
        EXPECT_EQ(bits.substr(0, want.size()), want) << c.data;
    }
}

TEST(GS1Encode, CharacterCheck)
{
    const std::string ok = "09AZaz !\"%&'()*+,-./:;<=>?^_" + std::string(1, kF);
    int pos = -1;
    EXPECT_EQ(_checkISO646data(reinterpret_cast<const unsigned char*>(ok.data()), static_cast<int>(ok.size()), 0,
                               &pos),
              1);
    EXPECT_EQ(pos, static_cast<int>(ok.size()));
    struct Case {
        std::string data;
        int allowBackslash;
        int pos;
    };
    const Case bad[] = {{"12#4", 0, 2}, {"12\\4", 0, 2}, {std::string("12\0" "45", 5), 0, 2}, {"ab@", 0, 2},
                        {"\x80", 0, 0}, {"~", 0, 0}, {"$", 0, 0}};
    for (const auto& c : bad) {
        EXPECT_EQ(_checkISO646data(reinterpret_cast<const unsigned char*>(c.data.data()),
                                   static_cast<int>(c.data.size()), c.allowBackslash, &pos),
                  0)
            << c.data;
        EXPECT_EQ(pos, c.pos) << c.data;
    }
    EXPECT_EQ(_checkISO646data(reinterpret_cast<const unsigned char*>("1\\2"), 3, 1, &pos), 1);
}

TEST(GS1Encode, BitsAndCapacity)
{
    unsigned char buf[GS1_BUFFER_BYTES];
    memset(buf, 0xFF, sizeof buf);
    EXPECT_EQ(putBits(buf, 3, 5, 0x0A), BCE_OK);
    EXPECT_EQ(buf[0], static_cast<unsigned char>(0xE0 | 0x0A));
    EXPECT_EQ(putBits(buf, 0, 17, 0), BCE_INPUT_TOO_LONG);
    EXPECT_EQ(putBits(buf, GS1_MAX_BITS - 4, 5, 0), BCE_INPUT_TOO_LONG);
    EXPECT_EQ(buf[0], static_cast<unsigned char>(0xE0 | 0x0A));
    memset(buf, 0, sizeof buf);
    putBits(buf, 0, 12, 0xABC);
    putBits(buf, 12, 12, 0x123);
    EXPECT_EQ(getVal12(buf, 0), 0xABC);
    EXPECT_EQ(getVal12(buf, 1), 0x123);
    EXPECT_EQ(yymmdd(reinterpret_cast<const unsigned char*>("991231")), 99 * 384 + 11 * 32 + 31);
    int result = 0;
    struct Case {
        int bits, param, free, words;
    };
    const Case cases[] = {{1, 0, 35, 3}, {36, 0, 0, 3}, {37, 0, 11, 4}, {252, 0, 0, 21},
                          {48, 4, 12, 5}, {48, 6, 0, 4}, {48, 2, 12, 5}, {60, 2, 0, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(getUnusedBitCnt(nullptr, c.bits, &result, c.param, ENCTGT_EXPANDED), c.free) << c.bits;
        EXPECT_EQ(result, c.words) << c.bits;
    }
    EXPECT_LT(getUnusedBitCnt(nullptr, 253, &result, 0, ENCTGT_EXPANDED), 0);
    EXPECT_EQ(result, 0);
}

namespace {

// A component of 200 bits in version 7, in the place of the composite
// builder's sizes.
int FakeComponent(encodeT*, int bits, int* result, int, int)
{
    *result = 7;
    return bits <= 200 ? 200 - bits : -1;
}

std::string ComponentBits(const std::string& data)
{
    const auto old = GS1SetComponentCapacity(FakeComponent);
    std::string copy = data;
    unsigned char buf[GS1_BUFFER_BYTES] = {};
    const int v = _packData(nullptr, reinterpret_cast<unsigned char*>(copy.data()), buf, 4, ENCTGT_CC_A);
    GS1SetComponentCapacity(old);
    EXPECT_EQ(v, 7) << data;
    std::string bits;
    for (int i = 0; i < 200; ++i) bits += (buf[i / 8] >> (7 - i % 8)) & 1 ? '1' : '0';
    return bits;
}

}  // namespace

TEST(GS1Encode, ComponentMethodFields)
{
    const int date = 19 * 384 + (11 - 1) * 32 + 30;  // 191130
    struct Case {
        std::string data;
        std::string bits;
    };
    const Case cases[] = {
        // AI 17 then AI 10: the batch follows the date directly.
        {"1719113010ABC", "10" + Bin(date, 16) + "1" + "0000" + Bin(32, 6) + Bin(33, 6) + Bin(34, 6)},
        // AI 11 not followed by AI 10: an FNC1 takes the last date digit's
        // place and opens what follows.
        {"1119113021X", "10" + Bin(date, 16) + "0" + Bin(10 * 11 + 2 + 8, 7) + "0000" + Bin(1 + 5, 5) + Bin(55, 6)},
        // AI 90 with a data identifier of two digits and a letter outside the
        // short list; upper-case data.
        {"9012ABCD", "11" "11" "0" "11111" + Bin(12, 10) + Bin(0, 5) + Bin(1, 5) + Bin(2, 5) + Bin(3, 5) + "11111" +
                         "0000"},
        // AI 90 with a short-form identifier, AI 21 implied after it.
        {"90BX\xD2" "2112", "11" "11" "10" + Bin(0, 5) + Bin(0, 4) + Bin(23, 5) + Bin(31, 5) + Bin(1 * 11 + 2 + 8, 7)},
        // Anything else: method 0, then general-purpose compaction.
        {"21AB", "0" + Bin(2 * 11 + 1 + 8, 7) + "0000" + Bin(32, 6) + Bin(33, 6)},
    };
    for (const auto& c : cases) {
        const std::string bits = ComponentBits(c.data);
        EXPECT_EQ(bits.substr(0, c.bits.size()), c.bits) << c.data;
        // The rest is padding 00100... after the last field.
    }
    // Without the composite builder's sizes a component has no room.
    const auto installed = GS1SetComponentCapacity(nullptr);
    std::string copy = "21AB";
    unsigned char buf[GS1_BUFFER_BYTES] = {};
    EXPECT_EQ(_packData(nullptr, reinterpret_cast<unsigned char*>(copy.data()), buf, 4, ENCTGT_CC_A), -1);
    GS1SetComponentCapacity(installed);
}
