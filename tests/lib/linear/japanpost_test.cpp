/*
 * Checks the Japanese postal encoder on its two kinds of input: the barcode form, seven digits
 * followed by digits, letters and hyphens, and a written address in Shift-JIS that
 * _ConvertJapanesePostal rewrites into that form. Patterns are compared with fixed bars and with
 * Zint's rows, conversions as text. The last test takes an address through the whole create road
 * and expects the pattern of its barcode form.
 */
#include <random>

#include "postaltest.h"

using namespace lintest;
using namespace postaltest;

namespace {

std::string Hex(const char* hex)
{
    std::string s;
    // Both digits of a pair are tested before use, so an odd last digit is dropped. Hex keeps the
    // Shift-JIS bytes independent of the encoding of the source.
    for (const char* p = hex; p[0] && p[1]; p += 2) s += static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16));
    return s;
}

// Kanji and kana in Shift-JIS.
const std::string kTokyo = Hex("938c8b9e9373");  // a place name without numerals
const std::string kSanChomeGoBanchi = Hex("8e4f929a96da") + "5" + Hex("94d4926e");
const std::string kNiJuSanBan = Hex("93f18f5c8e4f94d4");
const std::string kHyakuNiJuSanGo = Hex("955393f18f5c8e4f8d86");
const std::string kJuGoNo = Hex("8f5c8cdc836d");
const std::string kSen = Hex("90e7");
const std::string kBan = Hex("94d4");
const std::string kNiJuSan = Hex("93f18f5c8e4f");
const std::string kChiWari = Hex("926e8a84");
const std::string kFullWidthDigits = Hex("82508251825282538254825582568257");  // 1 to 8
const std::string kFullWidthB = Hex("8261");
const std::string kHiragana = Hex("82a0");

std::string Converted(const std::string& address)
{
    Rec r(BCT_JAPANESE_POSTAL, address);
    r->bConvertJapanesePostal = 1;
    const BCRESULT hr = _ConvertJapanesePostal(r.get());
    // A failed conversion comes back as text, so it shows up in the comparison as a mismatch with
    // its code.
    return hr == BCE_OK ? r.Data() : "error " + std::to_string(hr);
}

}  // namespace

TEST(JapanesePostal, PostalCodeAloneIsPaddedAndChecked)
{
    Created c(BCT_JAPANESE_POSTAL, "2630023");
    ASSERT_EQ(c.Result(), BCE_OK);
    const std::string p = c.Pattern();
    // Start, 20 data symbols and the check symbol, stop: 2 + 21 x 3 + 2 = 67 bars.
    ASSERT_EQ(p.size(), 2u + 21u * 3u + 2u);
    EXPECT_EQ(p.substr(0, 2), "02");
    EXPECT_EQ(p.substr(2, 21), "021" "210" "201" "033" "033" "021" "201");
    // Seven digits leave 13 of the 20 places, filled with the symbol 321, which counts 14 in the
    // check sum.
    for (int i = 7; i < 20; ++i) EXPECT_EQ(p.substr(2 + 3 * i, 3), "321") << i;
    // 2+6+3+0+0+2+3 + 13 x 14 = 198; 19 - 198 mod 19 = 11: CC1.
    EXPECT_EQ(p.substr(62, 3), "213");
    EXPECT_EQ(p.substr(65), "20");
    EXPECT_EQ(Show(Matrix(p, kFourState)), Show(postaltest::Zint(BCT_JAPANESE_POSTAL, "2630023")));

    Created letter(BCT_JAPANESE_POSTAL, "2630023C");
    ASSERT_EQ(letter.Result(), BCE_OK);
    EXPECT_EQ(letter.Pattern().substr(2 + 21, 6), "213" "021");  // CC1, then the digit 2
}

TEST(JapanesePostal, BarcodeFormsMatchZint)
{
    std::mt19937 rng(76);
    std::vector<std::string> cases = {"26300233-5", "15400233-16-4-205", "1060032-3-2-503", "9800004A12B",
                                      "1234567Z-Y-X"};
    const std::string tail = "0123456789-ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    while (cases.size() < 40) {
        std::string s;
        for (int i = 0; i < 7; ++i) s += static_cast<char>('0' + rng() % 10);
        // Length is counted in symbols, not characters: a letter costs two. A string ends when the
        // next character would pass 20 or by a one-in-eight chance, so the encoder has to accept
        // it.
        int symbols = 7;
        for (;;) {
            const char c = tail[rng() % tail.size()];
            const int need = (c >= 'A' && c <= 'Z') ? 2 : 1;
            if (symbols + need > 20 || rng() % 8 == 0) break;
            s += c;
            symbols += need;
        }
        cases.push_back(s);
    }
    for (const std::string& data : cases) {
        Created c(BCT_JAPANESE_POSTAL, data);
        ASSERT_EQ(c.Result(), BCE_OK) << data;
        EXPECT_EQ(Show(Matrix(c.Pattern(), kFourState)), Show(postaltest::Zint(BCT_JAPANESE_POSTAL, data))) << data;
    }
}

TEST(JapanesePostal, FaultsAndTheTwentySymbolLimit)
{
    struct Case { std::string data; BCRESULT hr; int pos; };
    // A hyphen is good after the postal code but not among its seven digits, as 26300-3 shows.
    // Position -1 goes with empty input, a length fault or success.
    const Case cases[] = {
        {"", BCE_NO_INPUT, -1},
        {"263002", BCE_WRONG_LENGTH, -1},
        {"26300-3", BCE_WRONG_CHARACTER, 5},
        {"2630023a", BCE_WRONG_CHARACTER, 7},
        {"2630023*", BCE_WRONG_CHARACTER, 7},
        {"12345678901234567890", BCE_OK, -1},
        // Symbols beyond the twentieth are refused, never left out.
        {"123456789012345678901", BCE_WRONG_LENGTH, -1},
        {"1234567890123456789A", BCE_WRONG_LENGTH, -1},  // the letter's digit would be the 21st
        {"123456789012345678A", BCE_OK, -1},
    };
    for (const Case& k : cases) {
        Rec r(BCT_JAPANESE_POSTAL, k.data);
        EXPECT_EQ(_CreateJapanesePostal(r.get()), k.hr) << k.data;
        EXPECT_EQ(r->nInvalidDataPos, k.pos) << k.data;
    }
    // An address still to be converted passes the lenient check on length alone.
    Rec address(BCT_JAPANESE_POSTAL, "263-0023" + kTokyo);
    address->bConvertJapanesePostal = 1;
    EXPECT_EQ(_CheckJapanesePostal(address.get(), 1), BCE_OK);
    address->bConvertJapanesePostal = 0;
    // Without the flag the same bytes count as barcode form, where the hyphen at index 3 is
    // already refused.
    EXPECT_EQ(_CheckJapanesePostal(address.get(), 1), BCE_WRONG_CHARACTER);
}

TEST(JapanesePostal, AddressConversion)
{
    struct Case { std::string address; std::string form; };
    // Latin letters fare differently by their surroundings: the single B after 3 stays, the F in
    // 1F2 turns into a hyphen, -a- becomes A and takes both hyphens with it, and the pair AB is
    // dropped, leaving the 3.
    const Case cases[] = {
        // Kept numeral before the block word, kanji as collapsing hyphens,
        // and no hyphen inside or right after the postal code.
        {"263-0023" + kTokyo + kSanChomeGoBanchi, "26300233-5"},
        {"1000001" + kNiJuSanBan + "5", "100000123-5"},
        {"1000001" + kHyakuNiJuSanGo + "4", "1000001123-4"},
        {"1000001" + kJuGoNo + "2", "100000115-2"},
        {"1000001" + kSen + kBan + "3", "10000011000-3"},
        {"1000001" + kNiJuSan + kChiWari + "7", "100000123-7"},
        // A number not followed by one of the words is dropped.
        {"1000001" + kNiJuSan + "5", "10000015"},
        {kFullWidthDigits, "12345678"},
        {"1000001 3" + kFullWidthB, "10000013B"},
        {"1000001 1F2", "10000011-2"},
        {"1000001-a-2", "1000001A2"},
        {"1000001-AB-3", "10000013"},
        {"1000001" + kHiragana + "9" + kHiragana, "10000019"},
    };
    for (const Case& k : cases) EXPECT_EQ(Converted(k.address), k.form) << k.form;

    // The barcode form can be longer than the address it came from.
    const std::string grows = "1234567" + kSen + kBan + kSen + kBan;
    // Two pairs of two-byte characters, 8 bytes, become 1000-1000, so 15 bytes of address give 16
    // characters and a buffer sized by the address would be too small.
    EXPECT_EQ(Converted(grows), "12345671000-1000");
    EXPECT_GT(Converted(grows).size(), grows.size());

    Rec esc(BCT_JAPANESE_POSTAL, "2630023");
    esc->bTranslateEsc = 1;
    // The conversion does not go together with escape translation: the record is refused even
    // though 2630023 alone is good data.
    EXPECT_EQ(_ConvertJapanesePostal(esc.get()), BCE_INVALID_PARAMETER);
}

TEST(JapanesePostal, FormatCharacterJConvertsOnTheCreateRoad)
{
    zvtest::Record r;
    tag_BarCode* bc = r.bc;
    ASSERT_EQ(BCSetBCType(bc, BCT_JAPANESE_POSTAL), BCE_OK);
    // J has to be set before Create, which reads the format and then converts the address.
    ASSERT_EQ(BCSetFormatA(bc, "J"), BCE_OK);
    const std::string address = "263-0023" + kTokyo + kSanChomeGoBanchi;
    r.SetTextA(address);
    ASSERT_EQ(r.Create(), BCE_OK);
    // The create road read the format: the check now takes the data as an address.
    EXPECT_EQ(BCCheck(bc), BCE_OK);
    Created plain(BCT_JAPANESE_POSTAL, "26300233-5");
    EXPECT_EQ(std::string(bc->pPattern), plain.Pattern());
}
