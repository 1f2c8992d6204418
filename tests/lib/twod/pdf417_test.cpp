// The PDF417 encoder: codeword sequences of the compaction rules, the
// Macro PDF417 control block, the limits, and module-exact comparisons with
// zint for PDF417 and MicroPDF417 with every free choice pinned.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "core/statics.h"
#include "mpdf_reader.h"
#include "rslib/RSLib.h"
#include "support/IntDataRecord.h"
#include "support/SymbolHarness.h"
#include "twod/pdf417.h"

namespace {

using Elems = std::vector<uint16_t>;

// The loop variable has to be unsigned: where char is signed, 0xE9 would widen to 0xFFE9 instead
// of 0x00E9. Function characters are not made here but joined on as Elems of their own.
Elems E(const std::string& s)
{
    Elems v;
    for (unsigned char c : s) v.push_back(c);
    return v;
}

// The left side is taken by value, so a chain such as Elems{FC_ECI} + E("000003") + E("AB") grows
// a copy and leaves its operands alone.
Elems operator+(Elems a, const Elems& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A record with internal data set as the create road leaves it.
struct Rec : zvtest::IntDataRecord {
    explicit Rec(int type) : IntDataRecord(type) {}
    // Calls the encoder directly on the internal data, without the public setters. Settings in bc
    // must be written before this call, and the fields ending in Used are read after it.
    int Create(const std::vector<uint16_t>& e)
    {
        SetData(e);
        return _CreatePDF417(bc);
    }
    // PDF417 keeps its codewords in a buffer of their own, not the pattern.
    std::vector<int> Codewords() const
    {
        return std::vector<int>(bc->pwPDFCodeWords, bc->pwPDFCodeWords + bc->nPDFCodeWords);
    }
    // The data codewords after the length descriptor, pads and EC removed.
    std::vector<int> Data() const
    {
        // The first codeword counts itself, the data and the pads, but not the error correction.
        // For "ABC" it is 4, so 1, 89 and 900 are copied and the trailing 900 is dropped. Pads in
        // front of a Macro block stay, since the trimming stops at the first other value from the
        // end.
        std::vector<int> v(bc->pwPDFCodeWords + 1, bc->pwPDFCodeWords + bc->pwPDFCodeWords[0]);
        while (!v.empty() && v.back() == 900) v.pop_back();
        return v;
    }
    zvtest::ModuleMatrix Modules() const { return mpdfread::BuiltRows(bc); }
};

// The call's parentheses keep the commas of a braced list from splitting the arguments of the
// gtest macros.
std::vector<int> V(std::initializer_list<int> l) { return l; }

TEST(PDF417Encoder, CompactionCodewords)
{
    struct Case {
        const char* what;
        Elems data;
        std::vector<int> expect;  // data codewords without descriptor and pads
    };
    const std::string digits44(44, '7');
    // Text packs two values into one codeword as 30 * first + second. "ABC" is 0, 1, 2 and the
    // filler 29, giving 0 * 30 + 1 = 1 and 2 * 30 + 29 = 89. An ECI below 900 follows 927 as it
    // is; 1000 follows 926 as 1000 / 900 - 1 = 0 and 1000 % 900 = 100; 811799 follows 925 as
    // 811799 - 810900 = 899.
    const Case cases[] = {
        {"text starts in Alpha without latch", E("ABC"), V({1, 89})},
        {"twelve digits stay text", E("AB123456789012"), V({1, 841, 63, 125, 187, 249, 1, 89})},
        {"six bytes", E("\x80\x81\x82\x83\x84\x85"), V({924, 215, 318, 502, 193, 33})},
        {"ECI 3 as first codeword", Elems{FC_ECI} + E("000003") + E("AB"), V({927, 3, 1})},
        {"ECI 811799", Elems{FC_ECI} + E("811799") + E("AB"), V({925, 899, 1})},
        {"ECI 811800 writes nothing", Elems{FC_ECI} + E("811800") + E("AB"), V({1})},
        {"ECI 1000 writes both codewords", Elems{FC_ECI} + E("001000") + E("AB"), V({926, 0, 100, 1})},
    };
    for (const Case& c : cases) {
        Rec r(BCT_PDF417);
        ASSERT_EQ(r.Create(c.data), BCE_OK) << c.what;
        const auto got = r.Data();
        EXPECT_EQ(got, c.expect) << c.what;
    }

    // "ABC": level 2, 2 columns, 6 rows, one pad, descriptor 4.
    Rec abc(BCT_PDF417);
    ASSERT_EQ(abc.Create(E("ABC")), BCE_OK);
    EXPECT_EQ(abc.bc->pdf417.nECLevelUsed, 2);
    EXPECT_EQ(abc.bc->pdf417.nColumnsUsed, 2);
    EXPECT_EQ(abc.bc->pdf417.nRowsUsed, 6);
    const auto all = abc.Codewords();
    // The 2 x 6 places hold the descriptor, two data codewords, one pad and the 2^(2 + 1) = 8
    // error correction codewords of level 2.
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(std::vector<int>(all.begin(), all.begin() + 4), V({4, 1, 89, 900}));

    // Runs of 13 and of exactly 44 digits: numeric compaction, 44 digits
    // giving exactly 15 codewords.
    Rec n13(BCT_PDF417);
    ASSERT_EQ(n13.Create(E("AB1234567890123")), BCE_OK);
    // Index 0 is the single codeword of "AB", so the numeric latch has to stand at index 1.
    EXPECT_EQ(n13.Data().at(1), 902);
    Rec n44(BCT_PDF417);
    ASSERT_EQ(n44.Create(E(digits44)), BCE_OK);
    EXPECT_EQ(n44.Data().size(), 16u);
    EXPECT_EQ(n44.Data().at(0), 902);

    // One byte between text runs: a shift, and the text goes on unlatched.
    Rec shift(BCT_PDF417);
    ASSERT_EQ(shift.Create(E("ABCDEF\xE9GHIJKL")), BCE_OK);
    const auto s = shift.Data();
    // Six letters in pairs make three codewords on either side; the shift 913 and its byte make
    // the two between them.
    ASSERT_EQ(s.size(), 3u + 2u + 3u);
    EXPECT_EQ(s[3], 913);
    EXPECT_EQ(s[4], 0xE9);
    EXPECT_NE(s[5], 900);

    // Seven bytes: 901, five codewords and the last byte itself.
    Rec seven(BCT_PDF417);
    ASSERT_EQ(seven.Create(E("\x80\x81\x82\x83\x84\x85\x86")), BCE_OK);
    EXPECT_EQ(seven.Data().size(), 7u);
    EXPECT_EQ(seven.Data().front(), 901);
    EXPECT_EQ(seven.Data().back(), 0x86);

    // An ECI while in numeric compaction re-latches numeric first.
    Rec eciNum(BCT_PDF417);
    ASSERT_EQ(eciNum.Create(E("1234567890123") + Elems{FC_ECI} + E("000003")), BCE_OK);
    const auto en = eciNum.Data();
    ASSERT_GE(en.size(), 3u);
    EXPECT_EQ(std::vector<int>(en.end() - 3, en.end()), V({902, 927, 3}));
}

TEST(PDF417Encoder, ErrorsAndLimits)
{
    {
        // Three rows of one column give 3 places, fewer than the 8 error correction codewords that
        // level 2 needs before any data.
        Rec r(BCT_PDF417);
        r.bc->pdf417.nRows = 3;
        r.bc->pdf417.nColumns = 1;
        r.bc->pdf417.nECLevel = 2;
        EXPECT_EQ(r.Create(E("ABCDEFGHIJKLMNOPQR")), BCE_INPUT_TOO_LONG);
    }
    {
        Rec r(BCT_PDF417);
        // Six bytes become five codewords, so 1200 bytes need 1000, which is past the 928 a symbol
        // can hold.
        EXPECT_EQ(r.Create(E(std::string(1200, '\x81'))), BCE_INPUT_TOO_LONG);
    }
    {
        // Data that would overrun the codeword buffer is refused, not written.
        Rec r(BCT_PDF417);
        EXPECT_EQ(r.Create(E(std::string(30000, '\x81'))), BCE_INPUT_TOO_LONG);
        Rec m(BCT_MICROPDF417);
        EXPECT_EQ(m.Create(E(std::string(30000, '\x81'))), BCE_INPUT_TOO_LONG);
    }
    {
        Rec r(BCT_PDF417);
        EXPECT_EQ(r.Create(E("AB") + Elems{FC_FNC1} + E("CD")), BCE_WRONG_CHARACTER);
        // The position counts internal elements from zero: "AB" takes 0 and 1, the refused FNC1 is
        // 2.
        EXPECT_EQ(r.bc->nInvalidDataPos, 2);
    }
    {
        Rec r(BCT_PDF417);
        // An ECI needs its six digits behind it; here the data ends right after the marker.
        EXPECT_EQ(r.Create(E("AB") + Elems{FC_ECI}), BCE_INVALID_PARAMETER);
    }
    {
        Rec r(BCT_PDF417);
        // Written straight into the record, past the property setter with its range check, so the
        // encoder itself has to refuse the value.
        r.bc->pdf417.eEncodingMode = 2;
        EXPECT_EQ(r.Create(E("AB")), BCE_INVALID_PARAMETER);
    }
    // A fully automatic symbol never holds more than 928 codewords.
    for (int n : {100, 500, 900, 1100}) {
        // The largest size lies close to the limit: 1100 bytes are 183 groups of five codewords
        // and 2 single bytes, 917, and with the latch and the descriptor 919. That leaves 9 places
        // for error correction.
        Rec r(BCT_PDF417);
        ASSERT_EQ(r.Create(E(std::string(static_cast<size_t>(n), '\x81'))), BCE_OK) << n;
        EXPECT_LE(r.bc->pdf417.nRowsUsed * r.bc->pdf417.nColumnsUsed, 928) << n;
        EXPECT_EQ(r.bc->nPDFCodeWords, r.bc->pdf417.nRowsUsed * r.bc->pdf417.nColumnsUsed) << n;
    }
}

TEST(PDF417Encoder, MacroControlBlock)
{
    Rec r(BCT_PDF417);
    r.bc->pdf417.macro.nSegIndex = 1;
    // The file ID must live on the C heap, because it is released with free() below before another
    // one takes its place.
    r.bc->pdf417.macro.pszFileID = strdup("A");
    ASSERT_EQ(r.Create(E("ABC")), BCE_OK);
    const auto d = r.Data();  // the block follows the pads
    ASSERT_GE(d.size(), 4u);
    // After the marker 928 the segment index is written from zero as five digits behind a leading
    // 1: index 1 becomes 100000 = 111 * 900 + 100. The file ID "A" is a text pair with the filler,
    // 0 * 30 + 29 = 29.
    EXPECT_EQ(std::vector<int>(d.end() - 4, d.end()), V({928, 111, 100, 29}));

    r.bc->pdf417.macro.bSegLast = 1;
    r.bc->pdf417.macro.nSegCount = 2;
    // The encoder runs again on the same record without new data, so the first run must have left
    // the internal data usable.
    ASSERT_EQ(_CreatePDF417(r.bc), BCE_OK);
    const auto d2 = r.Data();
    // 922 closes the block of the last segment, hence the optional field is looked for in the four
    // codewords before it.
    EXPECT_EQ(d2.back(), 922);
    // Field 1, the segment count, as five digits: 923 1 then 100002.
    EXPECT_EQ(std::vector<int>(d2.end() - 5, d2.end() - 1), V({923, 1, 111, 102}));

    free(r.bc->pdf417.macro.pszFileID);
    r.bc->pdf417.macro.pszFileID = strdup("\xE9");
    EXPECT_EQ(_CreatePDF417(r.bc), BCE_WRONG_CHARACTER);
}

TEST(PDF417Encoder, RowsColumnsAndLevels)
{
    // n is the number of codewords to place and rr : rc the wanted ratio of rows to columns; -1
    // leaves a value to the function.
    struct Case {
        int n;
        double rr, rc;
        int rows, cols;
        int expRows, expCols;
    };
    // Given values are brought into 3 to 90 rows and 1 to 30 columns: 2 x 40 comes out as 3 x 30.
    // That is 90 places for 100 codewords, so a result is no promise that the data fits. In the
    // last case 3 is the fewest rows, although one row of 30 would hold the 5 codewords.
    const Case cases[] = {
        {11, -1, -1, -1, -1, 6, 2},  {11, 1, 1, -1, -1, 3, 4},   {100, -1, -1, 10, -1, 10, 10},
        {100, -1, -1, -1, 5, 20, 5}, {100, -1, -1, 2, 40, 3, 30}, {928, -1, -1, -1, -1, 58, 16},
        {5, -1, -1, -1, 30, 3, 30},
    };
    for (const Case& c : cases) {
        int rows = c.rows, cols = c.cols;
        // The column count is the return value and the row count comes back through the pointer,
        // so both have to be checked.
        EXPECT_EQ(ComputeRowsColsOfPDF417(c.n, c.rr, c.rc, &rows, &cols), c.expCols) << c.n;
        EXPECT_EQ(rows, c.expRows) << c.n;
    }
    EXPECT_EQ(PDF417_ComputeEclFromCodewords(BCT_PDF417, 40), 2);
    EXPECT_EQ(PDF417_ComputeEclFromCodewords(BCT_PDF417, 41), 3);
    // 863 data codewords and the 64 of level 5 make 927. One more data codeword and the automatic
    // level drops to 0 rather than the data being refused.
    EXPECT_EQ(PDF417_ComputeEclFromCodewords(BCT_PDF417, 863), 5);
    EXPECT_EQ(PDF417_ComputeEclFromCodewords(BCT_PDF417, 864), 0);
    // MicroPDF417 has no level to choose, its error correction is fixed by the version; this is
    // told apart from the 0 given for a type outside the family.
    EXPECT_EQ(PDF417_ComputeEclFromCodewords(BCT_MICROPDF417, 10), -1);
    EXPECT_EQ(PDF417_ComputeEclFromCodewords(BCT_CODE128, 10), 0);
    // The total includes the error correction: 48 is 40 data codewords and the 8 of level 2, 927
    // is 863 and the 64 of level 5. Both agree with the limits above.
    EXPECT_EQ(PDF417_ComputeEclFromTotalCodewords(BCT_PDF417, 48), 2);
    EXPECT_EQ(PDF417_ComputeEclFromTotalCodewords(BCT_PDF417, 927), 5);
    // Level n has 2^(n + 1) codewords, so 8 gives 512; the levels end there and 9 yields 0.
    EXPECT_EQ(PDF417_CountErrorCorrectionCodewords(8), 512);
    EXPECT_EQ(PDF417_CountErrorCorrectionCodewords(9), 0);
}

// MicroPDF417 codewords before the pads (its data has no length descriptor).
std::vector<int> MicroData(const Rec& r)
{
    // With no descriptor to say where the data ends, the error correction count of the version in
    // use is taken off the total. This needs a successful Create first, which sets that version.
    const tag_MPDFVersionInfo* v = _GetUsedVersionInfo(r.bc);
    std::vector<int> d(r.bc->pwPDFCodeWords, r.bc->pwPDFCodeWords + (r.bc->nPDFCodeWords - v->nECCodeWords));
    while (!d.empty() && d.back() == 900) d.pop_back();
    return d;
}

TEST(MicroPDF417Encoder, ModePrefixes)
{
    struct Case {
        const char* what;
        int mode;
        Elems data;
        std::vector<int> expect;
    };
    // In mode 1 the AI 01 and the check digit are implied by 905. The other 13 digits,
    // 0950110153000, get a leading 1 and are written in base 900: 16, 620, 654, 458, 800. Mode 5
    // shows the same saving for numeric data, where 916 stands in place of the latch 902. In
    // "ABCDE" the pairs are 0 * 30 + 1, 2 * 30 + 3 and 4 * 30 + 29.
    const Case cases[] = {
        {"mode 1, GTIN with implied check digit", 1, E("0109501101530003"), V({905, 16, 620, 654, 458, 800})},
        {"mode 4, date with AI 10 after it", 4, E("1725123110ABC"), V({912, 1, 490, 263, 901, 65, 66, 67})},
        // Three letters after numeric are fewer than a text run needs.
        {"mode 4, AI 21 then letters", 4, E("21ABC"), V({915, 901, 65, 66, 67})},
        {"mode 0, text latches", 0, E("ABCDE"), V({900, 1, 63, 149})},
        {"mode 0, two letters as bytes", 0, E("AB"), V({901, 65, 66})},
        {"mode 0, digits latch numeric", 0, E("1234567890123"), V({902, 17, 110, 836, 811, 223})},
        {"mode 5, numeric without latch", 5, E("1234567890123"), V({916, 17, 110, 836, 811, 223})},
        {"mode 2, FNC1 then digits", 2, E("AB") + Elems{FC_FNC1} + E("1234567890123"),
         V({910, 1, 905, 902, 17, 110, 836, 811, 223})},
        {"mode 3, text", 3, E("AB"), V({908, 1})},
        {"mode 6", 6, E("AB"), V({917, 1})},
        {"ECI 1000 first: both codewords", 0, Elems{FC_ECI} + E("001000") + E("ABCDE"), V({926, 0, 100, 900, 1, 63, 149})},
    };
    for (const Case& c : cases) {
        Rec r(BCT_MICROPDF417);
        r.bc->mpdf417.eMode = c.mode;
        ASSERT_EQ(r.Create(c.data), BCE_OK) << c.what;
        EXPECT_EQ(MicroData(r), c.expect) << c.what;
    }
    {
        // A wrong check digit is refused, not replaced by the reader's.
        Rec r(BCT_MICROPDF417);
        r.bc->mpdf417.eMode = 1;
        // The digits 0950110153000 weighted 3, 1, 3, ... sum to 47, so the check digit is 50 - 47
        // = 3 and not 4. As the digit is not written into the symbol, a wrong one would otherwise
        // vanish unnoticed.
        EXPECT_EQ(r.Create(E("0109501101530004")), BCE_WRONG_CHECK_DIGIT);
    }
    for (int mode : {1, 2, 3, 4}) {
        Rec r(BCT_MICROPDF417);
        r.bc->mpdf417.eMode = mode;
        // The literal is split because a hex escape takes every hex digit after it, and "\x81ABC"
        // would swallow the letters.
        EXPECT_EQ(r.Create(E("\x81" "ABC")), BCE_WRONG_CHARACTER) << mode;
        EXPECT_EQ(r.bc->nInvalidDataPos, 0);
    }
    {
        Rec r(BCT_MICROPDF417);
        r.bc->mpdf417.eMode = 9;
        EXPECT_EQ(r.Create(E("AB")), BCE_INVALID_PARAMETER);
    }
}

TEST(MicroPDF417Encoder, VersionChoice)
{
    {
        // 13 data codewords: the first 2-column version that holds them.
        Rec r(BCT_MICROPDF417);
        ASSERT_EQ(r.Create(E(std::string(14, '\x81'))), BCE_OK);  // 901 + 10 + 2 = 13
        EXPECT_EQ(r.bc->mpdf417.nVersionUsed + 1, MPDFVER_2X11);
        EXPECT_EQ(r.bc->pdf417.nColumnsUsed, 2);
        EXPECT_EQ(r.bc->nPDFCodeWords, 2 * 11);
    }
    {
        // Columns clamped to 1..4 and written back.
        Rec r(BCT_MICROPDF417);
        r.bc->pdf417.nColumns = 9;
        ASSERT_EQ(r.Create(E("AB")), BCE_OK);
        EXPECT_EQ(r.bc->pdf417.nColumns, 4);
        EXPECT_EQ(r.bc->mpdf417.nVersionUsed + 1, MPDFVER_4X4);
    }
    {
        // Columns that no version holds the data in: the largest symbol,
        // 4 x 44, which reads back; beyond its capacity a refusal.
        // Bytes that a few more columns would hold, or only four.
        const struct {
            int cols;
            size_t bytes;
        } cases[] = {{1, 40}, {2, 60}, {3, 100}};
        for (const auto& c : cases) {
            const int cols = c.cols;
            const std::string bytes(c.bytes, '\x81');
            Rec r(BCT_MICROPDF417);
            r.bc->pdf417.nColumns = cols;
            ASSERT_EQ(r.Create(E(bytes)), BCE_OK) << cols;
            EXPECT_EQ(r.bc->mpdf417.nVersionUsed + 1, MPDFVER_4X44) << cols;
            EXPECT_EQ(r.bc->pdf417.nColumnsUsed, 4) << cols;
            EXPECT_EQ(r.bc->pdf417.nRowsUsed, 44) << cols;
            EXPECT_EQ(r.bc->pdf417.nColumns, cols) << "the request stays";
            EXPECT_EQ(r.bc->nPDFCodeWords, 4 * 44) << cols;
            const mpdfread::Symbol s = mpdfread::Read(r.Modules());
            ASSERT_TRUE(s.ok) << cols << ": " << s.error;
            EXPECT_EQ(s.data, bytes) << cols;
        }
        Rec r(BCT_MICROPDF417);
        r.bc->pdf417.nColumns = 1;
        EXPECT_EQ(r.Create(E(std::string(160, '\x81'))), BCE_INPUT_TOO_LONG);
    }
    {
        Rec r(BCT_MICROPDF417);
        r.bc->mpdf417.eVersion = MPDFVER_1X11;
        EXPECT_EQ(r.Create(E(std::string(10, '\x81'))), BCE_INPUT_TOO_LONG);
        r.bc->mpdf417.eVersion = MPDFVER_3X44;
        ASSERT_EQ(r.Create(E("AB")), BCE_OK);
        EXPECT_EQ(r.bc->pdf417.nRowsUsed, 44);
        EXPECT_EQ(r.bc->nPDFCodeWords, 3 * 44);
    }
    {
        Rec r(BCT_MICROPDF417);
        EXPECT_EQ(r.Create(E(std::string(200, '\x81'))), BCE_INPUT_TOO_LONG);
    }
}

TEST(MicroPDF417Encoder, CCABase928)
{
    struct Case {
        int bits;
        std::vector<int> expect;
    };
    // 69 bits make a full group of seven base 928 codewords behind 924. The 70th bit starts a new
    // group and stands alone as 1; nine set bits fit in one codeword, 2^9 - 1 = 511, without a
    // 924.
    const Case cases[] = {
        {69, V({924, 216, 890, 405, 200, 520, 767})},
        {70, V({924, 216, 890, 405, 200, 520, 767, 1})},
        {9, V({511})},
    };
    for (const Case& c : cases) {
        Rec r(BCT_MICROPDF417);
        // This value selects the CC-A road, on which nVersionUsed is an input that has to be set
        // before the call, not a result of it.
        r.bc->compSym.nCCTypeUsed = 2;
        r.bc->mpdf417.nVersionUsed = 16;  // 4 x 7: 20 data codewords
        // The bit count is rounded up to whole bytes, 69 bits to 9 bytes. nIntDataBits then tells
        // the encoder how many of the bits count.
        Elems bytes(static_cast<size_t>((c.bits + 7) / 8), 0xFF);
        r.SetData(bytes);
        r.bc->nIntDataBits = c.bits;
        ASSERT_EQ(_CreatePDF417(r.bc), BCE_OK) << c.bits;
        const std::vector<int> got(r.bc->pwPDFCodeWords, r.bc->pwPDFCodeWords + c.expect.size());
        EXPECT_EQ(got, c.expect) << c.bits;
        EXPECT_EQ(r.bc->pwPDFCodeWords[c.expect.size()], 900) << c.bits;  // the pads follow
    }
}

// The generator caches are filled on first use by whichever thread comes
// first: many threads creating at once from empty caches get exactly the
// symbols one thread gets.
TEST(PDF417Encoder, CachesAreSafeAcrossThreads)
{
    struct Job {
        int type, level, version, cca;
    };
    std::vector<Job> jobs;
    // The jobs cover each PDF417 level, each MicroPDF417 version and each CC-A version, so that
    // the whole range of error correction sizes is asked for.
    for (int level = 0; level <= 8; ++level) jobs.push_back({BCT_PDF417, level, 0, 0});
    for (int v = MPDFVER_1X11; v <= MPDFVER_4X44; ++v) jobs.push_back({BCT_MICROPDF417, -1, v, 0});
    for (int v = 0; v < CCA_VERSION_COUNT; ++v) jobs.push_back({BCT_MICROPDF417, -1, v, 1});
    // Each call builds a record of its own, so the threads have nothing in common but what the
    // encoder keeps between calls.
    auto run = [](const Job& j) {
        Rec r(j.type);
        r.bc->pdf417.nECLevel = j.level;
        if (j.cca) {
            r.bc->compSym.nCCTypeUsed = 2;
            r.bc->mpdf417.nVersionUsed = j.version;
            r.SetData(Elems{0xA5});
            r.bc->nIntDataBits = 8;
        } else {
            r.bc->mpdf417.eVersion = j.version;
            r.SetData(E("AB"));
        }
        // ASSERT_EQ cannot be used here: it returns without a value, and this lambda returns the
        // codewords.
        EXPECT_EQ(_CreatePDF417(r.bc), BCE_OK);
        return r.Codewords();
    };
    _DeInitGeneratorPolynomsPDF417();
    std::vector<std::vector<int>> reference;
    for (const Job& j : jobs) reference.push_back(run(j));
    for (int round = 0; round < 3; ++round) {
        // The caches are emptied before each round, while no worker is running, so that the
        // threads have to fill them again.
        _DeInitGeneratorPolynomsPDF417();
        // The eight outer vectors exist before the first thread starts, and thread t appends to
        // got[t] alone; the results need no lock.
        std::vector<std::vector<std::vector<int>>> got(8);
        std::vector<std::thread> threads;
        // Thread 1 begins at job 7, thread 2 at job 14, so the threads reach different empty
        // caches at about the same time. The comparison below uses the same index formula to find
        // the matching reference.
        for (size_t t = 0; t < got.size(); ++t)
            threads.emplace_back([&, t] {
                // Each thread walks the jobs from its own starting point.
                for (size_t i = 0; i < jobs.size(); ++i) got[t].push_back(run(jobs[(i + t * 7) % jobs.size()]));
            });
        for (auto& th : threads) th.join();
        for (size_t t = 0; t < got.size(); ++t)
            for (size_t i = 0; i < jobs.size(); ++i) EXPECT_EQ(got[t][i], reference[(i + t * 7) % jobs.size()]);
    }
}

// The check codewords against the generic division over GF(929) (data times
// x^k, remainder by the generator, additive inverses) for every level and
// every MicroPDF417 and CC-A generator, on data of random lengths up to the
// symbol's room and on the largest codewords throughout.
TEST(PDF417Encoder, CheckCodewordsMatchPolynomialDivision)
{
    struct Gen {
        const int* poly;
        int k;
    };
    std::vector<Gen> gens;
    for (int level = 0; level <= 8; ++level) {
        Rec r(BCT_PDF417);
        r.bc->pdf417.nECLevelUsed = level;
        gens.push_back({_GetGeneratorPolynomPDF417(r.bc), 2 << level});
    }
    for (const auto* table : {MPDFVersionInfo, CCAVersionInfo}) {
        const int count = table == MPDFVersionInfo ? MPDF_VERSION_COUNT : CCA_VERSION_COUNT;
        for (int v = 0; v < count; ++v)
            gens.push_back({_GetGeneratorPolynomMPDF(table[v].nPolySlot, table[v].nECCodeWords), table[v].nECCodeWords});
    }
    auto generic = [](const std::vector<int>& data, const Gen& g) {
        const int n = static_cast<int>(data.size());
        std::vector<int> num(static_cast<size_t>(n + g.k)), rem(num.size());
        EXPECT_EQ(PolyMulXPowK(data.data(), n, g.k, num.data(), 1), 0);
        EXPECT_EQ(PolyDiv(num.data(), n + g.k, g.poly, g.k + 1, nullptr, rem.data(), 1, 929), 0);
        EXPECT_EQ(PolyComp(rem.data() + n, g.k, 929), 0);
        return std::vector<int>(rem.begin() + n, rem.end());
    };
    uint32_t seed = 929;
    auto rnd = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (const Gen& g : gens) {
        ASSERT_NE(g.poly, nullptr) << g.k;
        const int room = PDF_SYMBOL_CODEWORDS - g.k;
        std::vector<int> lengths = {1, 2, room};
        for (int i = 0; i < 6; ++i) lengths.push_back(1 + static_cast<int>(rnd(static_cast<uint32_t>(room))));
        for (int n : lengths) {
            for (bool top : {false, true}) {
                std::vector<int> data(static_cast<size_t>(n));
                for (int& c : data) c = top ? 928 : static_cast<int>(rnd(929));
                std::vector<uint16_t> cw(data.begin(), data.end());
                cw.resize(static_cast<size_t>(n + g.k));
                ASSERT_EQ(_AddErrorCorrection(cw.data(), n, g.k, g.poly), BCE_OK);
                EXPECT_EQ(std::vector<int>(cw.begin() + n, cw.end()), generic(data, g)) << g.k << " " << n;
            }
        }
    }
}

// Random mixtures of every text character, bytes and digit runs: PDF417
// read back by zxing-cpp, MicroPDF417 by the row reader, byte for byte.
TEST(PDF417Encoder, RandomDataReadsBack)
{
    // The 98 characters of text compaction: tab, line feed, carriage return and the printable
    // codes 32 to 126.
    const std::string text = [] {
        std::string t = "\t\n\r";
        for (int c = 32; c < 127; ++c) t.push_back(static_cast<char>(c));
        return t;
    }();
    uint32_t seed = 12345;
    // The fixed seed makes a failing i repeatable. The low 8 bits are dropped because they repeat
    // after short periods in a generator modulo 2^32.
    auto rnd = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int i = 0; i < 300; ++i) {
        std::string data;
        const uint32_t parts = 1 + rnd(6);
        for (uint32_t p = 0; p < parts; ++p) {
            // Values 3 and 4 both reach the default, so mixed text is twice as likely as each
            // other kind. Digit runs of 1 to 15 lie on both sides of the 13 digits at which
            // numeric compaction sets in.
            switch (rnd(5)) {
            case 0: for (uint32_t k = rnd(15) + 1; k > 0; --k) data.push_back(static_cast<char>('0' + rnd(10))); break;
            case 1: for (uint32_t k = rnd(4) + 1; k > 0; --k) data.push_back(static_cast<char>(128 + rnd(128))); break;
            case 2: for (uint32_t k = rnd(10) + 1; k > 0; --k) data.push_back(static_cast<char>('a' + rnd(26))); break;
            default: for (uint32_t k = rnd(12) + 1; k > 0; --k) data.push_back(text[rnd(static_cast<uint32_t>(text.size()))]); break;
            }
        }
        const bool micro = i % 3 == 2;
        Rec r(micro ? BCT_MICROPDF417 : BCT_PDF417);
        ASSERT_EQ(r.Create(E(data)), BCE_OK) << i;
        const zvtest::ModuleMatrix rows = r.Modules();
        if (micro) {
            const mpdfread::Symbol sym = mpdfread::Read(rows);
            ASSERT_TRUE(sym.ok) << i << " " << sym.error;
            EXPECT_EQ(sym.data, data) << i;
        } else {
            // The matrix has one line for each symbol row; each is repeated three times to give
            // the decoder rows of a readable height.
            zvtest::ModuleMatrix tall;
            for (const auto& row : rows)
                for (int k = 0; k < 3; ++k) tall.push_back(row);
            const zvtest::Decoded d = zvtest::Decode(zvtest::PaintMatrix(tall), "PDF417");
            ASSERT_TRUE(d.valid) << i;
            // The raw bytes are compared, not decoded text, so no character set conversion can
            // hide or cause a difference.
            EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), data) << i;
        }
    }
}

// Draws one line of # and . for each row, so that a failed comparison prints the two symbols in a
// form that can be compared by eye.
std::string Show(const zvtest::ModuleMatrix& m)
{
    std::string s;
    for (const auto& r : m) {
        for (auto v : r) s += v ? '#' : '.';
        s += '\n';
    }
    return s;
}

// All-digit data forces one compaction in every encoder; columns and level
// pinned leave nothing else to choose.
TEST(PDF417Zint, ModuleExactWithColumnsAndLevelPinned)
{
    struct Case {
        int type;
        int digits;
        int cols;
        int level;
    };
    std::vector<Case> cases;
    for (int cols : {1, 2, 3, 5, 8, 13, 21, 30})
        for (int level : {0, 1, 2, 3, 4, 5})
            for (int digits : {13, 47, 180}) cases.push_back({BCT_PDF417, digits, cols, level});
    cases.push_back({BCT_PDF417, 600, 20, 6});
    cases.push_back({BCT_PDF417, 100, 10, 8});
    for (int cols : {1, 4, 9}) cases.push_back({BCT_PDF417_TRUNCATED, 60, cols, 3});
    for (const Case& c : cases) {
        std::string data;
        // A step of 7 passes through all ten digits before it repeats, and the column count moves
        // the starting digit.
        for (int i = 0; i < c.digits; ++i) data.push_back(static_cast<char>('0' + (i * 7 + c.cols) % 10));
        Rec r(c.type);
        r.bc->pdf417.nColumns = c.cols;
        r.bc->pdf417.nECLevel = c.level;
        // The result is not asserted, as some combinations cannot fit: 180 digits at level 5 need
        // 64 codewords with descriptor and latch and 64 for error correction, 128 in all, but one
        // column has at most 90 rows. Zint must then report an error too.
        const int hr = r.Create(E(data));
        zvtest::ZintOptions o;
        o.option1 = c.level;
        o.option2 = c.cols;
        const auto ref = zvtest::ZintEncode(c.type == BCT_PDF417 ? 55 : 56, data, o);
        if (hr != BCE_OK) {
            EXPECT_NE(ref.error, 0) << c.digits << " " << c.cols << " " << c.level;
            continue;
        }
        // Zint numbers its warnings below 5 and its errors from 5 on; a warning still comes with a
        // symbol to compare.
        ASSERT_LT(ref.error, 5) << ref.message;
        EXPECT_EQ(Show(r.Modules()), Show(ref.rows)) << c.type << " " << c.digits << " cols " << c.cols << " level "
                                                     << c.level;
    }
}

// Every version that numeric data reaches: the first digit count that lands
// in each version with the columns pinned, compared with zint's choice.
TEST(MicroPDF417Zint, EveryVersionModuleExact)
{
    std::vector<bool> seen(MPDF_VERSION_COUNT, false);
    for (int cols = 1; cols <= 4; ++cols) {
        for (int digits = 13; digits <= 360; ++digits) {
            std::string data;
            for (int i = 0; i < digits; ++i) data.push_back(static_cast<char>('0' + (i * 3 + digits) % 10));
            Rec r(BCT_MICROPDF417);
            r.bc->pdf417.nColumns = cols;
            // Past the largest version of these columns the symbol is 4 x 44
            // (compared below).
            if (r.Create(E(data)) != BCE_OK || r.bc->pdf417.nColumnsUsed != cols) break;
            const int v = r.bc->mpdf417.nVersionUsed;
            if (seen[static_cast<size_t>(v)]) continue;
            seen[static_cast<size_t>(v)] = true;
            zvtest::ZintOptions o;
            o.option2 = cols;
            const auto ref = zvtest::ZintEncode(84, data, o);
            ASSERT_LT(ref.error, 5) << ref.message;
            EXPECT_EQ(Show(r.Modules()), Show(ref.rows)) << "version " << v + 1 << " digits " << digits;
        }
    }
    // 1x11 (4 data codewords) is beyond a numeric run of 13 digits: three
    // bytes in byte compaction fill it.
    {
        const std::string data = "\x81\x92\xA3";
        Rec r(BCT_MICROPDF417);
        r.bc->pdf417.nColumns = 1;
        ASSERT_EQ(r.Create(E(data)), BCE_OK);
        EXPECT_EQ(r.bc->mpdf417.nVersionUsed + 1, MPDFVER_1X11);
        seen[0] = true;
        zvtest::ZintOptions o;
        o.option2 = 1;
        const auto ref = zvtest::ZintEncode(84, data, o);
        ASSERT_LT(ref.error, 5) << ref.message;
        EXPECT_EQ(Show(r.Modules()), Show(ref.rows)) << "version 1";
    }
    for (int v = 0; v < MPDF_VERSION_COUNT; ++v) EXPECT_TRUE(seen[static_cast<size_t>(v)]) << v + 1;
}

// Columns too few for the data: the 4 x 44 symbol. Where only 4 x 44 holds
// the data, zint leaves the requested columns for its automatic choice and
// comes to the same symbol.
TEST(MicroPDF417Zint, TooFewColumnsGiveTheLargestSymbol)
{
    for (int cols : {1, 2, 3}) {
        for (int digits : {320, 360}) {  // 4 x 38 holds fewer codewords, 4 x 44 all
            std::string data;
            for (int i = 0; i < digits; ++i) data.push_back(static_cast<char>('0' + (i * 7 + cols) % 10));
            Rec r(BCT_MICROPDF417);
            r.bc->pdf417.nColumns = cols;
            ASSERT_EQ(r.Create(E(data)), BCE_OK) << cols << " " << digits;
            EXPECT_EQ(r.bc->mpdf417.nVersionUsed + 1, MPDFVER_4X44) << cols << " " << digits;
            zvtest::ZintOptions o;
            o.option2 = cols;
            const auto ref = zvtest::ZintEncode(84, data, o);
            ASSERT_LT(ref.error, 5) << ref.message;  // warnings only
            ASSERT_EQ(ref.rows.size(), 44u) << cols << " " << digits;
            EXPECT_EQ(Show(r.Modules()), Show(ref.rows)) << cols << " " << digits;
        }
    }
}

}  // namespace
