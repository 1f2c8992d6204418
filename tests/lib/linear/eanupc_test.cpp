/*
 * Checks the EAN and UPC encoders on their pattern strings, calling the _Create functions directly
 * on a record and drawing nothing. In a pattern, A to D are bars and a to d spaces of one to four
 * modules. Fixed examples pin guards, quiet zones and add-ons; random data is expanded to modules,
 * trimmed and compared with Zint's. The encoders take complete data, so Mod10 and UpceCheck supply
 * the check digits here, while Zint gets the data without them.
 */
#include <random>

#include "lintest.h"

using namespace lintest;

namespace {

const Widths kW = W({1, 2, 3, 4}, {1, 2, 3, 4});

// Mod 10 check digit, weights 3, 1, ... from the right (EAN, UPC-A).
char Mod10(const std::string& s)
{
    int sum = 0;
    // 400638133393 sums to 89 from the right (9+9+9+3+9+1+24+3+18+0+0+4), giving 1. The outer % 10
    // turns the 10 left by a sum ending in 0 into 0.
    for (size_t i = 0; i < s.size(); ++i) sum += (s[s.size() - 1 - i] - '0') * (i % 2 == 0 ? 3 : 1);
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// UPC-E check digit: the 7 digits expanded to UPC-A.
char UpceCheck(const std::string& p)
{
    std::string a;
    // The last digit tells where the zeros were dropped. 0123456 ends in 6, so it expands to
    // 01234500006, whose sum 45 gives check digit 5. p must hold all seven digits.
    const char last = p[6];
    if (last <= '2')
        a = p.substr(0, 3) + last + "0000" + p.substr(3, 3);
    else if (last == '3')
        a = p.substr(0, 4) + "00000" + p.substr(4, 2);
    else if (last == '4')
        a = p.substr(0, 5) + "00000" + p[5];
    else
        a = p.substr(0, 6) + "0000" + last;
    return Mod10(a);
}

using Create = BCRESULT (*)(tag_BarCode*);

std::string Ours(int type, Create create, const std::string& data)
{
    Rec r(type, data);
    // EXPECT, since ASSERT cannot be used in a function that returns a value; a refused record
    // then goes on into the caller's comparison.
    EXPECT_EQ(create(r.get()), BCE_OK) << type << " " << data;
    return Trim(Modules(r.Pattern(), kW));
}

}  // namespace

TEST(EanUpcTable, SetsFollowFromSetA)
{
    // Set B is set A reversed, set C is set A with bars and spaces swapped;
    // every digit is 7 modules, set A of odd and set B of even parity.
    for (int d = 0; d < 10; ++d) {
        const char digit = static_cast<char>('0' + d);
        // The digit stands last in the left half and first in the right half, so one symbol shows
        // it in set A and set C. The closing 0 is the right check digit only for 0 and 5;
        // _CreateEAN8 is expected to encode it as given.
        Rec r(10, std::string("000") + digit + digit + "000");
        ASSERT_EQ(_CreateEAN8(r.get()), BCE_OK);
        const std::string p = r.Pattern();
        // 7 'a', 0xFE "AaA" 0xFF, digits 0..3 (set A), centre, digits 4..7 (set C).
        const std::string a = p.substr(7 + 5 + 12, 4);
        const std::string c = p.substr(7 + 5 + 16 + 7, 4);
        int modules = 0, barModules = 0;
        for (size_t k = 0; k < 4; ++k) {
            const bool bar = a[k] >= 'A' && a[k] <= 'Z';
            EXPECT_EQ(bar, k % 2 == 1) << d;
            const int w = bar ? a[k] - 'A' + 1 : a[k] - 'a' + 1;
            modules += w;
            if (bar) barModules += w;
            EXPECT_EQ(c[k], bar ? a[k] - 'A' + 'a' : a[k] - 'a' + 'A') << d;
        }
        EXPECT_EQ(modules, 7) << d;
        EXPECT_EQ(barModules % 2, 1) << d;
    }
    Rec zero(13, "0000000000000");
    ASSERT_EQ(_CreateEAN13(zero.get()), BCE_OK);
    EXPECT_EQ(zero.Pattern().substr(16, 4), "cBaA");  // set A digit 0
    Rec b(13, "1000000000000");                        // 1: AABABB, digit 3 in set B
    ASSERT_EQ(_CreateEAN13(b.get()), BCE_OK);
    // Digit 0 is 3, 2, 1, 1 in set A, so set B reverses it to 1, 1, 2, 3. The offset 8 skips two
    // digits of four elements.
    EXPECT_EQ(b.Pattern().substr(16 + 8, 4), "aAbC");  // set B digit 0
}

TEST(Ean13, PublishedExample)
{
    Rec r(13, "4006381333931");
    ASSERT_EQ(_CreateEAN13(r.get()), BCE_OK);
    const std::string p = r.Pattern();
    // 0xFE and 0xFF enclose the guard bars. The literals are split because a hex escape takes in
    // every hex digit after it, and the A that follows is one.
    EXPECT_EQ(p.substr(0, 16), std::string(11, 'a') + "\xFE" "AaA" "\xFF");
    EXPECT_EQ(p.substr(p.size() - 12), "\xFE" "AaA" "\xFF" + std::string(7, 'a'));
    // 4 selects ABAABB for 006381.
    const char* sets[] = {"cBaA", "aAbC", "aAaD", "aDaA", "cAbA", "aBbB"};  // 0A 0B 6A 3A 8B 1B
    for (int k = 0; k < 6; ++k) EXPECT_EQ(p.substr(16 + 4 * static_cast<size_t>(k), 4), sets[k]) << k;
    const std::string modules = Trim(Modules(p, kW));
    EXPECT_EQ(modules.size(), 95u);
    if (HaveZint()) {
        EXPECT_EQ(modules, Zint(13, "400638133393"));
    }
}

TEST(EanUpc, MainSymbolsMatchZint)
{
    REQUIRE_ZINT();
    std::mt19937 rng(15420);
    for (int n = 0; n < 15; ++n) {
        const std::string e13 = RandomDigits(rng, 12);
        EXPECT_EQ(Ours(13, _CreateEAN13, e13 + Mod10(e13)), Zint(13, e13)) << e13;
        const std::string e8 = RandomDigits(rng, 7);
        // Zint gets 13 for EAN-8 as well and tells the two apart by the number of digits.
        EXPECT_EQ(Ours(10, _CreateEAN8, e8 + Mod10(e8)), Zint(13, e8)) << e8;
        const std::string ua = RandomDigits(rng, 11);
        EXPECT_EQ(Ours(34, _CreateUPCA, ua + Mod10(ua)), Zint(34, ua)) << ua;
        const std::string ue = static_cast<char>('0' + n % 2) + RandomDigits(rng, 6);
        EXPECT_EQ(Ours(37, _CreateUPCE, ue + UpceCheck(ue)), Zint(37, ue)) << ue;
    }
    EXPECT_EQ(Ours(17, _CreateUPCA, "036000291452"), Zint(34, "03600029145"));
    EXPECT_EQ(Ours(37, _CreateUPCE, "01234565"), Zint(37, "0123456"));
}

TEST(EanUpc, AddOnsMatchZint)
{
    REQUIRE_ZINT();
    std::mt19937 rng(5);
    // The add-on's value mod 4 picks the sets of its two digits, and 00 to 03 go through all four
    // choices.
    std::vector<std::string> p2 = {"00", "01", "02", "03", "12", "99"};
    std::vector<std::string> p5 = {"52495", "00000", "90000"};
    for (int n = 0; n < 10; ++n) p5.push_back(RandomDigits(rng, 5));
    const std::string e13 = "400638133393", e8 = "4006381", ua = "03600029145", ue = "0123456";
    // Trimming takes off only the outer margins, so the gap inside has to agree: the encoder
    // leaves the main symbol's own quiet zone there, 7 modules for EAN and 9 for UPC.
    const std::vector<std::string> gap7 = {"--addongap=7"}, gap9 = {"--addongap=9"};
    for (const auto& a : p2) {
        EXPECT_EQ(Ours(14, _CreateEAN13, e13 + Mod10(e13) + a), Zint(13, e13 + "+" + a, gap7)) << a;
        EXPECT_EQ(Ours(11, _CreateEAN8, e8 + Mod10(e8) + a), Zint(13, e8 + "+" + a, gap7)) << a;
        EXPECT_EQ(Ours(35, _CreateUPCA, ua + Mod10(ua) + a), Zint(34, ua + "+" + a, gap9)) << a;
        EXPECT_EQ(Ours(38, _CreateUPCE, ue + UpceCheck(ue) + a), Zint(37, ue + "+" + a, gap9)) << a;
    }
    for (const auto& a : p5) {
        EXPECT_EQ(Ours(15, _CreateEAN13, e13 + Mod10(e13) + a), Zint(13, e13 + "+" + a, gap7)) << a;
        EXPECT_EQ(Ours(69, _CreateEAN13, e13 + Mod10(e13) + a), Zint(13, e13 + "+" + a, gap7)) << a;
        EXPECT_EQ(Ours(12, _CreateEAN8, e8 + Mod10(e8) + a), Zint(13, e8 + "+" + a, gap7)) << a;
        EXPECT_EQ(Ours(36, _CreateUPCA, ua + Mod10(ua) + a), Zint(34, ua + "+" + a, gap9)) << a;
        EXPECT_EQ(Ours(39, _CreateUPCE, ue + UpceCheck(ue) + a), Zint(37, ue + "+" + a, gap9)) << a;
    }
}

TEST(EanUpc, AddOnLayout)
{
    Rec r(14, "400638133393112");
    ASSERT_EQ(_CreateEAN13(r.get()), BCE_OK);
    const std::string p = r.Pattern();
    const size_t start = p.find('\xFD');
    ASSERT_NE(start, std::string::npos);
    // The main symbol's 7 quiet-zone modules stand before the add-on.
    EXPECT_EQ(p.substr(start - 8, 8), std::string("\xFF") + std::string(7, 'a'));
    // 12 mod 4 = 0: AA; the add-on ends with 5 quiet-zone modules.
    EXPECT_EQ(p.substr(start), std::string("\xFD" "AaB" "bBbA" "aA" "bAbB") + std::string(5, 'a'));

    // 52495: check value 1, BABAA.
    Rec f(15, "400638133393152495");
    ASSERT_EQ(_CreateEAN13(f.get()), BCE_OK);
    const std::string q = f.Pattern();
    // 3 x (5 + 4 + 5) + 9 x (2 + 9) = 141, and its last digit is the check value. A pair aA
    // separates the digits.
    EXPECT_EQ(q.substr(q.find('\xFD')), "\xFD" "AaB" "aCbA" "aA" "bAbB" "aA" "bCaA" "aA" "cAaB" "aA"
                                        "aBcA" + std::string(5, 'a'));  // 5B 2A 4B 9A 5A
}

TEST(UpcA, FirstAndLastDigitAreGuardLength)
{
    Rec r(34, "036000291452");
    ASSERT_EQ(_CreateUPCA(r.get()), BCE_OK);
    const std::string p = r.Pattern();
    EXPECT_EQ(p.substr(0, 18), std::string(9, 'a') + "\xFE" "AaA" "cBaA" "\xFF");   // 0 in set A
    EXPECT_EQ(p.substr(p.size() - 18), "\xFE" "BaBb" "AaA" "\xFF" + std::string(9, 'a'));  // 2 in set C
}

TEST(UpcE, Layout)
{
    Rec r(37, "01234565");
    ASSERT_EQ(_CreateUPCE(r.get()), BCE_OK);
    const std::string p = r.Pattern();
    EXPECT_EQ(p.substr(0, 14), std::string(9, 'a') + "\xFE" "AaA" "\xFF");
    EXPECT_EQ(p.substr(p.size() - 17), "a" "\xFE" "AaAaA" "\xFF" + std::string(9, 'a'));
    // 3 + 42 + 6 modules: the number system and check digit have no elements of their own and show
    // only in the choice of sets.
    EXPECT_EQ(Trim(Modules(p, kW)).size(), 51u);
}

TEST(EanUpc, RefusedData)
{
    struct Case { int type; Create create; std::string data; BCRESULT hr; int pos; };
    // pos counts from 0 and stays -1 when the length is at fault or the data is accepted. The
    // wrong-character cases have the full length for their type, so nothing but the character can
    // be refused.
    const Case cases[] = {
        {13, _CreateEAN13, "400638133393", BCE_WRONG_LENGTH, -1},
        {13, _CreateEAN13, "40063813339311", BCE_WRONG_LENGTH, -1},
        {13, _CreateEAN13, "40063813X3931", BCE_WRONG_CHARACTER, 8},
        {14, _CreateEAN13, "4006381333931", BCE_WRONG_LENGTH, -1},   // add-on missing
        {15, _CreateEAN13, "40063813339311", BCE_WRONG_LENGTH, -1},
        {14, _CreateEAN13, "40063813339311A", BCE_WRONG_CHARACTER, 14},
        {10, _CreateEAN8, "4006381", BCE_WRONG_LENGTH, -1},
        {11, _CreateEAN8, "4006381-12", BCE_WRONG_CHARACTER, 7},
        {34, _CreateUPCA, "03600029145", BCE_WRONG_LENGTH, -1},
        {36, _CreateUPCA, "03600029145 52495", BCE_WRONG_CHARACTER, 11},
        {37, _CreateUPCE, "21234565", BCE_WRONG_CHARACTER, 0},       // number system 2
        {37, _CreateUPCE, "0123456", BCE_WRONG_LENGTH, -1},
        {38, _CreateUPCE, "0123456512", BCE_OK, -1},
        {39, _CreateUPCE, "012345651", BCE_WRONG_LENGTH, -1},
        {37, _CreateUPCE, "0123x565", BCE_WRONG_CHARACTER, 4},
    };
    for (const auto& c : cases) {
        Rec r(c.type, c.data);
        EXPECT_EQ(c.create(r.get()), c.hr) << c.type << " " << c.data;
        EXPECT_EQ(r->nInvalidDataPos, c.pos) << c.type << " " << c.data;
    }
}

TEST(EanUpc, LenientChecksTestDigitsOnly)
{
    Rec r(13, "40063");
    EXPECT_EQ(_CheckLenNumeric(r.get(), 1), BCE_OK);
    EXPECT_EQ(_CheckLenNumeric(r.get(), 0), BCE_WRONG_LENGTH);
    Rec e(37, "012");
    EXPECT_EQ(_CheckUPCE(e.get(), 1), BCE_OK);
    EXPECT_EQ(_CheckUPCE(e.get(), 0), BCE_WRONG_LENGTH);
    Rec ns(37, "912");
    // Leniency covers the length alone: a number system of 9 is refused even on unfinished data.
    EXPECT_EQ(_CheckUPCE(ns.get(), 1), BCE_WRONG_CHARACTER);
    EXPECT_EQ(ns->nInvalidDataPos, 0);
}

TEST(EanUpc, CatalogueLengthsAgreeWithTheEncoders)
{
    if (BCGetMaxLenOfData(14) <= 0) GTEST_SKIP() << "needs the symbology catalogue";
    const std::pair<int, int> lengths[] = {{13, 13}, {14, 15}, {15, 18}, {69, 18}, {10, 8},  {11, 10},
                                           {12, 13}, {17, 12}, {34, 12}, {35, 14}, {36, 17}, {37, 8},
                                           {38, 10}, {39, 13}};
    for (const auto& [type, len] : lengths) EXPECT_EQ(BCGetMaxLenOfData(type), len) << type;
}

TEST(EanUpc, FullPatternBufferIsReported)
{
    // A size of 10 cannot hold even the 11 opening quiet-zone elements; the larger sizes run out
    // later in the symbol.
    for (int size : {10, 40, 100, 112}) {
        Rec r(15, "400638133393152495", size);
        EXPECT_EQ(_CreateEAN13(r.get()), BCE_INPUT_TOO_LONG) << size;
        // A pattern cut short must still be terminated inside the buffer.
        EXPECT_LT(strlen(r->pPattern), static_cast<size_t>(size));
    }
}
