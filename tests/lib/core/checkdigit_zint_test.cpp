// Check digits against zint 2.11, an independent encoder: random data per
// symbology, the check characters read off zint's human-readable text (or,
// where zint does not show them, off its modules).
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>
#include <string>

#include "core/barcstruct.h"
#include "core/checkdigit.h"
#include "support/Record.h"

#if defined(ZV_HAVE_ZINT)
#include <zint.h>

namespace {

// Draws random data, has zint encode it and compares zint's check characters with the ones
// computed here. Zint returns the human-readable text and the first module row as strings,
// Record::CD runs _BCCalcCD on a reused record, and Random supplies the data. Each test cuts the
// check characters out of the text at the place its symbology puts them, or decodes them from the
// modules for Plessey and RM4SCC. Every test seeds its own generator, so the tests do not depend
// on the order in which they run.
constexpr int kCases = 150;

// text and row stay empty when error is ZINT_ERROR or above, so callers check error before they
// cut anything out of them.
struct ZintResult {
    int error = 0;
    std::string text;
    std::string row;  // first module row as '0'/'1'
};

// option2 is passed on as zint's option_2, whose meaning depends on the symbology. Here it selects
// the check characters: for Code 11, 1 asks for C alone and 0 for C and K; for MSI it is 1 or 2
// check digits.
ZintResult Zint(int symbology, int option2, const std::string& data)
{
    ZintResult r;
    zint_symbol* s = ZBarcode_Create();
    s->symbology = symbology;
    s->option_2 = option2;
    r.error = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    // Codes below ZINT_ERROR are success or a warning, and with a warning zint has still built the
    // symbol.
    if (r.error < ZINT_ERROR) {
        r.text = reinterpret_cast<const char*>(s->text);
        // Modules are packed eight to a byte, lowest bit first: column 10 is bit 2 of byte 1.
        for (int col = 0; col < s->width; ++col) r.row += ((s->encoded_data[0][col / 8] >> (col % 8)) & 1) ? '1' : '0';
    }
    // The text and the modules have been copied into strings by now; the symbol's own memory ends
    // here.
    ZBarcode_Delete(s);
    return r;
}

// Unlike a fixture, this can be created inside a plain TEST and used for all its cases. It keeps
// the result code instead of checking it, so last() has to be read before the next CD call.
class Record : public zvtest::Record {
public:
    // The check characters of data for the type and method.
    std::string CD(int type, int method, const std::string& data)
    {
        bc->eBCType = type;
        last_ = _BCCalcCD(bc, method, data.data(), static_cast<int>(data.size()));
        std::string out;
        for (int i = 0; i < bc->nCheckDigits; ++i) out += static_cast<char>(bc->arrnCheckDigits[i]);
        return out;
    }
    BCRESULT last() const { return last_; }

private:
    BCRESULT last_ = BCE_OK;
};

// Both length limits are included; equal limits give a fixed length. The alphabet must not be
// empty, since size() - 1 would wrap around to a huge index.
std::string Random(std::mt19937& rng, const std::string& alphabet, int minLen, int maxLen)
{
    std::uniform_int_distribution<int> len(minLen, maxLen);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::string s;
    for (int n = len(rng); n > 0; --n) s += alphabet[pick(rng)];
    return s;
}

const std::string kDigits = "0123456789";

// A fixed-length type whose standard method is taken from the fixed-length
// table (not from the catalogue): zint's text ends in the check digit, and
// the full text verifies.
struct FixedCase {
    const char* name;
    int zintType;
    int ourType;
    // The data digits alone, without the check digit that zint adds.
    int digits;
    const char* prefix;  // what zint's text shows before the data
};

TEST(CheckDigitZint, FixedLengthTypesAgreeAndVerify)
{
    const FixedCase cases[] = {
        {"EAN-13", BARCODE_EANX, 13, 12, ""},   {"EAN-8", BARCODE_EANX, 10, 7, ""},
        {"UPC-A", BARCODE_UPCA, 34, 11, ""},    {"ITF-14", BARCODE_ITF14, 89, 13, ""},
        {"EAN-14", BARCODE_EAN14, 72, 13, "(01)"}, {"SSCC-18", BARCODE_NVE18, 75, 17, "(00)"},
        {"DataBar", BARCODE_DBAR_OMN, 29, 13, "(01)"}, {"Korea Post", BARCODE_KOREAPOST, 77, 6, ""},
    };
    std::mt19937 rng(1234);
    Record rec;
    for (const FixedCase& c : cases) {
        for (int i = 0; i < kCases; ++i) {
            const std::string data = Random(rng, kDigits, c.digits, c.digits);
            const ZintResult z = Zint(c.zintType, 0, data);
            ASSERT_LT(z.error, ZINT_ERROR) << c.name << " " << data;
            // Drops the bracketed prefix: for EAN-14 the text has 18 characters, "(01)" takes 4,
            // and 14 digits remain.
            const std::string full = z.text.substr(std::string(c.prefix).size());
            ASSERT_EQ(full.size(), data.size() + 1) << c.name << " " << z.text;
            EXPECT_EQ(rec.CD(c.ourType, CDM_STANDARD, data), full.substr(data.size())) << c.name << " " << data;
            EXPECT_EQ(rec.CD(c.ourType, CDM_STANDARD, full), "") << c.name << " " << full;
            // Needed beside the empty string above, because a refused check digit leaves no digits
            // either. The code belongs to the call with the full text, the last one made.
            EXPECT_EQ(rec.last(), BCE_OK) << c.name << " " << full;
        }
    }
}

TEST(CheckDigitZint, UPCE)
{
    std::mt19937 rng(77);
    Record rec;
    int compared = 0;
    for (int i = 0; i < kCases; ++i) {
        // The number system digit alternates between 0 and 1, and six random digits follow, so the
        // last digit reaches the different expansion rules.
        const std::string data = std::string(1, "01"[i % 2]) + Random(rng, kDigits, 6, 6);
        const ZintResult z = Zint(BARCODE_UPCE, 0, data);
        // Numbers that zint does not accept are passed over and not counted.
        if (z.error >= ZINT_ERROR) continue;
        ASSERT_EQ(z.text.size(), 8u) << z.text;
        EXPECT_EQ(rec.CD(37, CDM_STANDARD, data), z.text.substr(7)) << data;
        ++compared;
    }
    // Guards against a test that passes because nearly everything was skipped: more than 75 of the
    // 150 numbers must really have been compared.
    EXPECT_GT(compared, kCases / 2);
}

TEST(CheckDigitZint, PZN)
{
    std::mt19937 rng(52);
    Record rec;
    for (int i = 0; i < kCases; ++i) {
        const std::string data = Random(rng, kDigits, 6, 6);
        const ZintResult z = Zint(BARCODE_PZN, 0, data);
        // zint refuses numbers whose check value is 10; this library writes '-'.
        if (z.error >= ZINT_ERROR) {
            // For example 500000: the first weight is 2, so the sum is 10 and 10 mod 11 stays 10,
            // which no single digit can show.
            EXPECT_EQ(rec.CD(52, CDM_STANDARD, data), "-") << data;
            continue;
        }
        // The digit is taken from the end of the text, so whatever zint writes before the number
        // does not matter.
        EXPECT_EQ(rec.CD(52, CDM_STANDARD, data), z.text.substr(z.text.size() - 1)) << data;
    }
}

TEST(CheckDigitZint, DeutschePost)
{
    std::mt19937 rng(21);
    Record rec;
    for (int i = 0; i < kCases; ++i) {
        const std::string leit = Random(rng, kDigits, 13, 13);
        const ZintResult zl = Zint(BARCODE_DPLEIT, 0, leit);
        ASSERT_LT(zl.error, ZINT_ERROR);
        // substr without a length takes everything after the 13 data digits, so the comparison
        // also fails if zint shows more than one check digit.
        EXPECT_EQ(rec.CD(21, CDM_DP_LEITCODE, leit), zl.text.substr(13)) << leit;
        const std::string ident = Random(rng, kDigits, 11, 11);
        const ZintResult zi = Zint(BARCODE_DPIDENT, 0, ident);
        ASSERT_LT(zi.error, ZINT_ERROR);
        EXPECT_EQ(rec.CD(22, CDM_DP_IDENTCODE, ident), zi.text.substr(11)) << ident;
    }
}

TEST(CheckDigitZint, InterleavedMod10)
{
    std::mt19937 rng(3);
    Record rec;
    for (int i = 0; i < kCases; ++i) {
        // Lengths from 1 to 20 bring both odd and even digit counts.
        const std::string data = Random(rng, kDigits, 1, 20);
        const ZintResult z = Zint(BARCODE_C25INTER, 1, data);
        ASSERT_LT(z.error, ZINT_ERROR);
        // zint pads to an even count with a leading zero, which does not
        // change a check digit weighted from the right.
        EXPECT_EQ(rec.CD(3, CDM_MOD10, data), z.text.substr(z.text.size() - 1)) << data;
    }
}

TEST(CheckDigitZint, Code11CAndK)
{
    std::mt19937 rng(11);
    Record rec;
    for (int i = 0; i < kCases; ++i) {
        const std::string data = Random(rng, "0123456789-", 1, 25);
        // One symbol with C alone and one with C and K for the same data. For "123-45" the texts
        // end in "5" and "52".
        const ZintResult one = Zint(BARCODE_CODE11, 1, data);
        const ZintResult two = Zint(BARCODE_CODE11, 0, data);
        ASSERT_LT(one.error, ZINT_ERROR);
        ASSERT_LT(two.error, ZINT_ERROR);
        EXPECT_EQ(rec.CD(1, CDM_CODE11_C, data), one.text.substr(data.size())) << data;
        EXPECT_EQ(rec.CD(1, CDM_CODE11_CK, data), two.text.substr(data.size())) << data;
    }
}

TEST(CheckDigitZint, Code39Mod43)
{
    std::mt19937 rng(39);
    Record rec;
    for (int i = 0; i < kCases; ++i) {
        const std::string data = Random(rng, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", 1, 25);
        const ZintResult z = Zint(BARCODE_CODE39, 1, data);
        ASSERT_LT(z.error, ZINT_ERROR);
        // zint shows *data C*, a space check character as '_'.
        ASSERT_EQ(z.text.size(), data.size() + 3) << z.text;
        // The text starts with '*', so the data takes positions 1 to n and the check character is
        // at n + 1. For CODE39 the text is *CODE39W*, nine characters with the 'W' at 7.
        std::string theirs = z.text.substr(data.size() + 1, 1);
        // An underscore is not a Code 39 character, so it can stand for nothing but the space.
        if (theirs == "_") theirs = " ";
        EXPECT_EQ(rec.CD(8, CDM_MOD43, data), theirs) << data;
    }
}

// Full ASCII Code 39 with its check: zint's symbol must equal plain Code 39
// of this library's expansion followed by this library's check character.
TEST(CheckDigitZint, Code39FullAsciiMod43)
{
    // Indexed by the values _AsciiToCode39Ext returns. The '*' has to stay at 39, although it is
    // not data, because the four characters after it are numbered 40 to 43.
    static const char kValues[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%";
    std::string ascii;
    for (int c = 1; c < 128; ++c) ascii += static_cast<char>(c);
    std::mt19937 rng(9);
    Record rec;
    for (int i = 0; i < kCases; ++i) {
        const std::string data = Random(rng, ascii, 1, 15);
        std::string expanded;
        for (char ch : data) {
            int pair[2];
            // Gives one or two values per character: 'a' becomes 42 and 10, which is "+A", while
            // 'Z' becomes 35 and -1, and the -1 is skipped below.
            _AsciiToCode39Ext(static_cast<unsigned char>(ch), pair);
            for (int v : pair)
                if (v >= 0) expanded += kValues[v];
        }
        const std::string cd = rec.CD(9, CDM_MOD43, data);
        ASSERT_EQ(cd.size(), 1u);
        // Here zint expands the data and adds its own check character. The plain symbol below asks
        // for none, since cd already stands at the end of its data; with a second check character
        // the rows could not match.
        const ZintResult ext = Zint(BARCODE_EXCODE39, 1, data);
        const ZintResult plain = Zint(BARCODE_CODE39, 0, expanded + cd);
        ASSERT_LT(ext.error, ZINT_ERROR);
        ASSERT_LT(plain.error, ZINT_ERROR) << expanded + cd;
        // Comparing modules tests the expansion and the check character together, without
        // depending on how zint shows control characters in its text.
        EXPECT_EQ(ext.row, plain.row) << "data " << data << " expanded " << expanded << " check " << cd;
    }
}

// zint shows the Code 93 shift characters ($) (%) (/) (+) as a, b, c, d.
std::string ShiftsAsZint(const std::string& cd)
{
    std::string s;
    for (char ch : cd) {
        // Without the cast the bytes 200 to 203 would be negative where char is signed, and the
        // second range would never match.
        const int c = static_cast<unsigned char>(ch);
        // _CDMod47 writes the shifts as 17 to 20, _CDMod47Ext as 200 to 203. Both are brought to
        // the same letters: 19 and 202 each become 'c'.
        if (c >= 17 && c <= 20)
            s += static_cast<char>('a' + (c - 17));
        else if (c >= 200 && c <= 203)
            s += static_cast<char>('a' + (c - 200));
        else
            s += ch;
    }
    return s;
}

TEST(CheckDigitZint, Code93CAndK)
{
    std::mt19937 rng(93);
    std::string ascii;
    for (int c = 1; c < 128; ++c) ascii += static_cast<char>(c);
    Record rec;
    for (int i = 0; i < kCases; ++i) {
        // The characters $ / + % are in this alphabet because Code 93 has them as single
        // characters; they need no shift, so the plain form of the calculation applies.
        const std::string plain = Random(rng, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", 1, 30);
        const ZintResult zp = Zint(BARCODE_CODE93, 1, plain);
        ASSERT_LT(zp.error, ZINT_ERROR);
        // CDM_MOD47 on a type whose encoder does not add them itself.
        EXPECT_EQ(ShiftsAsZint(rec.CD(8, CDM_MOD47, plain)), zp.text.substr(zp.text.size() - 2)) << plain;

        const std::string full = Random(rng, ascii, 1, 30);
        const ZintResult zf = Zint(BARCODE_CODE93, 1, full);
        ASSERT_LT(zf.error, ZINT_ERROR);
        // C has to be computed first, since K is a sum over the data and C. The weights start at 1
        // for C and at 2 for K, where C itself takes weight 1.
        const int c = _CDMod47Ext(full.data(), static_cast<int>(full.size()), 1, 0);
        const int k = _CDMod47Ext(full.data(), static_cast<int>(full.size()), 2, c);
        const std::string ours{static_cast<char>(c), static_cast<char>(k)};
        EXPECT_EQ(ShiftsAsZint(ours), zf.text.substr(zf.text.size() - 2)) << full;
    }
}

TEST(CheckDigitZint, MSI)
{
    std::mt19937 rng(47);
    Record rec;
    for (int i = 0; i < kCases; ++i) {
        // At most 40 digits, far below the length at which the MSI calculation turns to zero.
        const std::string data = Random(rng, kDigits, 1, 40);
        const ZintResult one = Zint(BARCODE_MSI_PLESSEY, 1, data);
        const ZintResult two = Zint(BARCODE_MSI_PLESSEY, 2, data);
        ASSERT_LT(one.error, ZINT_ERROR);
        ASSERT_LT(two.error, ZINT_ERROR);
        // Everything after the data is compared: one digit for the first symbol, two for the
        // second.
        EXPECT_EQ(rec.CD(47, CDM_MSI_MOD10, data), one.text.substr(data.size())) << data;
        EXPECT_EQ(rec.CD(47, CDM_MSI_MOD10_MOD10, data), two.text.substr(data.size())) << data;
    }
}

// zint does not show the Plessey CRC: read it off the modules. Each bit is
// four modules, 1110 for a 1 and 1000 for a 0; the start takes four bits,
// each data character four, least significant bit first.
TEST(CheckDigitZint, PlesseyCRC)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::mt19937 rng(86);
    Record rec;
    for (int i = 0; i < kCases; ++i) {
        const std::string data = Random(rng, "0123456789ABCDEF", 1, 20);
        const ZintResult z = Zint(BARCODE_PLESSEY, 0, data);
        ASSERT_LT(z.error, ZINT_ERROR);
        // Four start bits of four modules make 16, and each character of four bits makes another
        // 16. For two characters the CRC starts at module 48 and takes 8 bits, 32 modules.
        const size_t crcStart = 16 + 16 * data.size();
        ASSERT_GE(z.row.size(), crcStart + 32);
        int v[2] = {0, 0};
        for (int bit = 0; bit < 8; ++bit) {
            const std::string group = z.row.substr(crcStart + 4 * static_cast<size_t>(bit), 4);
            // A group of any other shape would mean that the reading position is not on a bit
            // boundary, and the value read from it would be worthless.
            ASSERT_TRUE(group == "1110" || group == "1000") << group;
            // The first four bits go to v[0], the other four to v[1], lowest bit first: the bits
            // 1, 0, 1, 0 give 1 + 4 = 5.
            if (group == "1110") v[bit / 4] |= 1 << (bit % 4);
        }
        const std::string theirs{kHex[v[0]], kHex[v[1]]};
        EXPECT_EQ(rec.CD(86, CDM_PLESSEY_CRC, data), theirs) << data;
    }
}

TEST(CheckDigitZint, CodabarMod16)
{
    std::mt19937 rng(18);
    Record rec;
    for (int i = 0; i < kCases; ++i) {
        // The start and stop letters are part of the data because they count in the sum. For
        // A40156B it is 16+4+0+1+5+6+17 = 49, 15 short of 64, and 15 is '+'.
        const std::string data = Random(rng, "ABCD", 1, 1) + Random(rng, "0123456789-$:/.+", 1, 20) +
                                 Random(rng, "ABCD", 1, 1);
        const ZintResult z = Zint(BARCODE_CODABAR, 2, data);
        ASSERT_LT(z.error, ZINT_ERROR);
        ASSERT_EQ(z.text.size(), data.size() + 1);
        // zint puts the check character before the stop letter: A40156B becomes A40156+B, with the
        // check at position 6, one less than the data length.
        EXPECT_EQ(rec.CD(18, CDM_MOD16, data), z.text.substr(data.size() - 1, 1)) << data;
    }
}

TEST(CheckDigitZint, ParcelMod37_36)
{
    std::mt19937 rng(96);
    Record rec;
    for (int i = 0; i < kCases; ++i) {
        const std::string data = "%" + Random(rng, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 27, 27);
        const ZintResult z = Zint(BARCODE_DPD, 0, data);
        ASSERT_LT(z.error, ZINT_ERROR) << data;
        // The leading '%' is cut off; it is not among the characters that take part in the modulo
        // 37,36 sum.
        EXPECT_EQ(rec.CD(96, CDM_MOD36, data.substr(1)), z.text.substr(z.text.size() - 1)) << data;
    }
}

// zint does not show the RM4SCC check character: read its four bars and
// name it by the bars zint draws for the same character in the data.
TEST(CheckDigitZint, RM4SCC)
{
    const std::string alnum = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    struct Bars {
        std::string ascenders;
        std::string descenders;
    };
    // Bar 0 is the start bar, so character ch has the bars 1 + 4 x ch to 4 + 4 x ch, and a space
    // after each bar puts bar n at column 2 x n. Row 0 holds the upper halves, row 2 the lower
    // ones. Passing the data length as ch reads the check character.
    auto read = [](zint_symbol* s, int ch) {
        Bars b;
        for (int bar = 1 + 4 * ch; bar < 5 + 4 * ch; ++bar) {
            const int col = 2 * bar;
            b.ascenders += ((s->encoded_data[0][col / 8] >> (col % 8)) & 1) ? '1' : '0';
            b.descenders += ((s->encoded_data[2][col / 8] >> (col % 8)) & 1) ? '1' : '0';
        }
        return b;
    };
    std::mt19937 rng(70);
    std::map<std::string, char> byBars;
    // The check patterns are collected first and named afterwards, because an early check
    // character may not yet have appeared in the data.
    std::vector<std::pair<std::string, std::string>> checks;  // data, bars of zint's check
    for (int i = 0; i < kCases; ++i) {
        const std::string data = Random(rng, alnum, 1, 12);
        // The symbol is used directly here, not through Zint, which copies the first row and would
        // lose the lower halves of the bars.
        zint_symbol* s = ZBarcode_Create();
        s->symbology = BARCODE_RM4SCC;
        ASSERT_LT(ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())),
                  ZINT_ERROR);
        ASSERT_EQ(s->rows, 3);
        for (size_t j = 0; j < data.size(); ++j) {
            const Bars b = read(s, static_cast<int>(j));
            const std::string key = b.ascenders + b.descenders;
            // emplace leaves an existing entry alone, so the comparison below finds a pattern that
            // was first seen with another character.
            const auto it = byBars.emplace(key, data[j]).first;
            ASSERT_EQ(it->second, data[j]) << "two characters with one pattern";
        }
        const Bars c = read(s, static_cast<int>(data.size()));
        checks.emplace_back(data, c.ascenders + c.descenders);
        ZBarcode_Delete(s);
    }
    // All 36 characters must have been seen; otherwise a check pattern could be without a name.
    // The 150 strings bring several hundred characters.
    ASSERT_EQ(byBars.size(), alnum.size());
    for (const auto& [data, bars] : checks) {
        // Looked up with count first, because operator[] would add an unknown pattern with a zero
        // character instead of failing.
        ASSERT_EQ(byBars.count(bars), 1u) << data;
        EXPECT_EQ(_CDRM4SCC(data.data(), static_cast<int>(data.size())), byBars[bars]) << data;
    }
}

}  // namespace

#else
// Without zint the suite still shows up in the results, as skipped, so a run that lacks the
// comparison can be told from one that passed it.
TEST(CheckDigitZint, Unavailable) { GTEST_SKIP() << "zint 2.11 (libzint-dev) not found"; }
#endif
