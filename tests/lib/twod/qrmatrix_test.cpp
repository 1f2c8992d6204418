// The module matrix: exact modules against ISO/IEC 18004 and zint with every
// free choice pinned, decodes by zxing-cpp, masks, format and version bits.
#include <gtest/gtest.h>

#include <algorithm>

#include "qr_test_util.h"
#include "support/RecordCopy.h"

using qrtest::Modules;
using qrtest::Record;

namespace {

// One symbol with its free choices fixed, so the library and zint can be given the same input.
// Levels 0 to 3 stand for L, M, Q and H.
struct Case {
    bool micro;
    std::string data;
    int version;
    int level;
    int mask;
};

// Steps by 7 modulo 10, which have no common factor, so all ten digits appear before the sequence
// repeats: "3074185296", then again.
std::string Digits(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>('0' + (i * 7 + 3) % 10);
    return s;
}

// The set has 34 characters of the alphanumeric mode and no digits, so no part of the text
// qualifies for numeric mode. Step 11 shares no factor with 34 and so reaches each character; the
// text starts "FQ$E".
std::string Letters(int n)
{
    const std::string set = "ABCDEFGHIJKLMNOPQRSTUVWXYZ $*+-./:";
    std::string s;
    for (int i = 0; i < n; ++i)
        s += set[(i * 11 + 5) % set.size()];
    return s;
}

// Lowercase letters are outside the alphanumeric set, so this text needs byte mode. It starts
// "bglq".
std::string Text(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>('a' + (i * 5 + 1) % 26);
    return s;
}

// Sets the fields of a record, encodes and returns the modules. The record must already have the
// type that c.micro asks for, as only its fields are filled here. Version and mask live in mqr for
// Micro QR, while the level is read from qr for both types.
Modules Build(const Case& c, Record& r)
{
    r.SetText(c.data);
    if (c.micro) {
        r.bc->mqr.eVersion = c.version;
        r.bc->mqr.eMask = c.mask;
    } else {
        r.bc->qr.eVersion = c.version;
        r.bc->qr.eMask = c.mask;
    }
    r.bc->qr.eECLevel = c.level;
    r.bc->qr.eMBCompaction = 0;
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value. A
    // failed create is therefore reported, but the build below still runs.
    EXPECT_EQ(_CreateQRCode(r.bc), BCE_OK);
    return qrtest::BuildModules(r.bc);
}

TEST(QRMatrix, IsoFigure1)
{
    // ISO/IEC 18004 Figure 1 / Annex I: "01234567", 1-M, mask 010.
    Record r(BCT_QRCODE);
    const Modules m = Build({false, "01234567", 1, 1, 2}, r);
    // Sixteen data codewords, then ten for error correction. Mode 0001 and the ten-bit count
    // 0000001000 followed by 012 as 0000001100 give 00010000, 00100000, 00001100, which is 16, 32,
    // 12. The alternating 236 and 17 are the pad codewords.
    const std::vector<int> expected = {16, 32, 12, 86, 97, 128, 236, 17, 236, 17, 236, 17, 236,
                                       17, 236, 17, 165, 36, 212, 193, 237, 54, 199, 135, 44, 85};
    EXPECT_EQ(r.Codewords(), expected);
    EXPECT_TRUE(m == qrtest::Zint(false, "01234567", 1, 1, 2)) << qrtest::Show(m);
    const auto res = qrtest::Decode(m, false);
    ASSERT_TRUE(res.isValid());
    EXPECT_EQ(qrtest::Bytes(res), "01234567");
}

TEST(QRMatrix, ExactModulesAgainstZint)
{
    // The QR rows use each of the eight masks at least once and the Micro rows each of the four.
    // The kind of text must suit the version: M1 takes digits only, and M2 has no byte mode for
    // lowercase text.
    const Case cases[] = {
        {false, Digits(30), 1, 0, 0},     {false, Letters(20), 2, 1, 1},   {false, Text(30), 3, 2, 3},
        {false, Digits(120), 5, 2, 4},    {false, Text(100), 7, 1, 5},     {false, Letters(150), 10, 3, 6},
        {false, Text(300), 15, 0, 7},     {false, Digits(1500), 22, 1, 2}, {false, Text(1000), 32, 2, 1},
        {false, Text(1200), 40, 3, 0},    {false, Letters(500), 27, 0, 3}, {true, "12345", 1, 0, 0},
        {true, "9", 1, 0, 3},             {true, "AB12", 2, 0, 1},         {true, Digits(8), 2, 1, 2},
        {true, Text(7), 3, 0, 3},         {true, Letters(11), 3, 1, 0},    {true, Text(15), 4, 0, 1},
        {true, Letters(13), 4, 2, 2},     {true, Digits(30), 4, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.micro ? "M" : "") + std::to_string(c.version) + " level " + std::to_string(c.level) +
                     " mask " + std::to_string(c.mask) + " " + c.data.substr(0, 20));
        Record r(c.micro ? BCT_MICROQR : BCT_QRCODE);
        const Modules m = Build(c, r);
        const Modules z = qrtest::Zint(c.micro, c.data, c.version, c.level, c.mask);
        // Without a reference symbol the comparison would say nothing about our modules, so the
        // test stops here.
        ASSERT_FALSE(z.empty());
        EXPECT_TRUE(m == z) << "ours\n" << qrtest::Show(m) << "zint\n" << qrtest::Show(z);
        const auto res = qrtest::Decode(m, c.micro);
        ASSERT_TRUE(res.isValid());
        EXPECT_EQ(qrtest::Bytes(res), c.data);
    }
}

}  // namespace

namespace {

TEST(QRMatrix, AutomaticMaskIsLowestScoreAndCallerKeepsItsSetting)
{
    Record r(BCT_QRCODE);
    r.SetText("HELLO WORLD 0123456789");
    ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
    ASSERT_EQ(r.bc->qr.eMask, -1);
    // This matrix is taken only as far as the placed codewords, because the scorer applies each of
    // the eight masks itself. A full build would already have picked one.
    CQRMatrix m(r.bc);
    ASSERT_EQ(_GenFuncPatterns(m), BCE_OK);
    ASSERT_EQ(_ComputePlacement(m), BCE_OK);
    int scores[8];
    ASSERT_EQ(_ScoreMasksQR(m, scores), BCE_OK);
    int best = 0;
    // The strict comparison keeps the lowest mask number on a tie: scores 400, 380, 380 would give
    // mask 1.
    for (int k = 1; k < 8; ++k)
        if (scores[k] < scores[best])
            best = k;
    int used = -1;
    const Modules auto_ = qrtest::BuildModules(r.bc, &used);
    EXPECT_EQ(used, best);
    EXPECT_EQ(r.bc->qr.eMask, -1);
    // The symbol is that of the mask set explicitly.
    r.bc->qr.eMask = best;
    EXPECT_TRUE(auto_ == qrtest::BuildModules(r.bc));
    EXPECT_EQ(r.bc->qr.eMask, best);
    const auto res = qrtest::Decode(auto_, false);
    ASSERT_TRUE(res.isValid());
    EXPECT_EQ(qrtest::Bytes(res), "HELLO WORLD 0123456789");
    // A set mask outside 0..7 is refused.
    r.bc->qr.eMask = 8;
    // Writing the field directly goes past the range check of BCSet_QR_Mask, so it is the build
    // that has to refuse the value.
    CQRMatrix bad(r.bc);
    EXPECT_EQ(_QRBuildMatrix(bad), BCE_INVALID_PARAMETER);
}

TEST(QRMatrix, MicroMaskByEdgeRule)
{
    Record r(BCT_MICROQR);
    r.SetText("12345");
    ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
    int best = -1, bestScore = -1;
    // The symbol is created once. The mask is read again at each build, so changing it afterwards
    // is enough to draw all four variants.
    for (int k = 0; k < 4; ++k) {
        r.bc->mqr.eMask = k;
        const Modules m = qrtest::BuildModules(r.bc);
        const int n = static_cast<int>(m.size());
        int s1 = 0, s2 = 0;
        for (int i = 1; i < n; ++i) {  // the timing modules add the same to every mask
            s1 += m[i][n - 1];
            s2 += m[n - 1][i];
        }
        // The smaller edge count weighs sixteen times the larger, and the highest score wins:
        // counts 5 and 7 give 87, while 6 and 6 give 102. The bottom right corner belongs to both
        // edges and counts in both.
        const int score = 16 * std::min(s1, s2) + std::max(s1, s2);
        if (score > bestScore) {
            bestScore = score;
            best = k;
        }
    }
    // Back to automatic choice; otherwise the build would simply use mask 3 left by the loop.
    r.bc->mqr.eMask = -1;
    int used = -1;
    const Modules m = qrtest::BuildModules(r.bc, &used);
    EXPECT_EQ(used, best);
    EXPECT_EQ(r.bc->mqr.eMask, -1);
    const auto res = qrtest::Decode(m, true);
    ASSERT_TRUE(res.isValid());
    EXPECT_EQ(qrtest::Bytes(res), "12345");
}

TEST(QRMatrix, VersionInformationOfVersion7)
{
    Record r(BCT_QRCODE);
    r.SetText("VERSION 7");
    r.bc->qr.eVersion = 7;
    r.bc->qr.eMask = 0;
    ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
    const Modules m = qrtest::BuildModules(r.bc);
    // Version 7 has 17 + 4 * 7 = 45 modules a side, and is the smallest version that carries
    // version information.
    const int size = 45;
    ASSERT_EQ(static_cast<int>(m.size()), size);
    int right = 0, below = 0;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 3; ++j) {
            // The two copies are transposes of each other: three columns left of the top right
            // finder pattern and three rows above the bottom left one. Row 2, column 1 of the
            // right block is bit 3 * 2 + 1 = 7.
            right |= m[i][size - 11 + j] << (3 * i + j);
            below |= m[size - 11 + j][i] << (3 * i + j);
        }
    EXPECT_EQ(right, 0x07C94);
    EXPECT_EQ(below, 0x07C94);
    int ecc = 0;
    // The generator coefficients are listed from the lowest power up, 13 of them for degree 12.
    // Six data bits and twelve check bits make the 18-bit word: 7 << 12 is 0x7000, and the check
    // bits add 0xC94.
    EXPECT_EQ(_GenFormatVersionECC(7, &ecc, 6, 12, std::vector<int>{1, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1}.data(),
                                   13),
              BCE_OK);
    EXPECT_EQ((7 << 12) | ecc, 0x07C94);
}

TEST(QRMatrix, MicroFormatPlacementAndHalfCodeword)
{
    // M1 holding "1": its format bits sit in column 8 rows 1..8 and row 8
    // columns 7..1, and zint agrees module for module.
    Record r(BCT_MICROQR);
    r.SetText("1");
    r.bc->mqr.eMask = 2;
    ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
    const Modules m = qrtest::BuildModules(r.bc);
    // The version was left open, so the size of 11 also proves that the create picked M1.
    ASSERT_EQ(m.size(), 11u);
    EXPECT_TRUE(m == qrtest::Zint(true, "1", 1, 0, 2)) << qrtest::Show(m);
    // Symbol number 0, mask 2: data 00010.
    const int data = 2;
    int ecc = 0;
    ASSERT_EQ(_GenFormatVersionECC(data, &ecc, 5, 10, std::vector<int>{1, 1, 1, 0, 1, 1, 0, 0, 1, 0, 1}.data(), 11),
              BCE_OK);
    // The Micro QR format mask is applied last. Here the check bits are 0x26E, so the word is
    // 0x0A6E, and XOR with 0x4445 gives 0x4E2B.
    const int format = ((data << 10) | ecc) ^ 0x4445;
    int got = 0;
    // Bits 0 to 7 run down column 8, and bits 8 to 14 run leftwards along row 8. The module at row
    // 8, column 8 is the turning point and is read once, as bit 7.
    for (int i = 0; i < 8; ++i)
        got |= m[1 + i][8] << i;
    for (int i = 8; i < 15; ++i)
        got |= m[8][7 - (i - 8)] << i;
    EXPECT_EQ(got, format);
}

// A matrix can be constructed from a record that was never encoded, but it has size 0 and the
// build reports an error.
TEST(QRMatrix, NoGridWithoutCreate)
{
    Record r(BCT_QRCODE);
    CQRMatrix m(r.bc);
    EXPECT_EQ(m.GetSize(), 0);
    EXPECT_EQ(_QRBuildMatrix(m), BCE_UNEXPECTED);
}

}  // namespace

namespace {

TEST(QRMatrix, RowStringsForTheRowDrawer)
{
    Record r(BCT_QRCODE);
    r.SetText("ROW");
    r.bc->qr.eMask = 3;
    ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
    CQRMatrix m(r.bc);
    ASSERT_EQ(_QRBuildMatrix(m), BCE_OK);
    const Modules mods = qrtest::BuildModules(r.bc);
    // One character more than the modules, for the closing zero. The 'x' fill exposes a position
    // that the row builder leaves unwritten.
    std::vector<char> row(static_cast<size_t>(m.GetSize()) + 1, 'x');
    for (int y = 0; y < m.GetSize(); ++y) {
        ASSERT_EQ(_QRBuildRow(m, y, row.data()), BCE_OK);
        std::string expected;
        for (int v : mods[y])
            expected += v ? 'A' : 'a';
        EXPECT_EQ(std::string(row.data()), expected);
    }
    // Rows run from 0 to size - 1, so the size itself is the first index refused.
    EXPECT_EQ(_QRBuildRow(m, m.GetSize(), row.data()), BCE_INVALID_PARAMETER);
}

}  // namespace

namespace {

TEST(QRMatrix, KanjiAndEciModulesAgainstZint)
{
    // Shift JIS text only, so that both encoders take one Kanji segment.
    const std::string sjis = "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6\x8e\x9a\xe0\x40\xea\xa4";
    // The text has eight two-byte characters. E040 and EAA4 come from the upper Shift JIS range,
    // where Kanji mode subtracts 0xC140 instead of the 0x8140 used for the others.
    for (const bool micro : {false, true}) {
        SCOPED_TRACE(micro ? "M4" : "2-Q");
        Record r(micro ? BCT_MICROQR : BCT_QRCODE);
        r.SetText(sjis);
        if (micro) {
            r.bc->mqr.eVersion = 4;
            r.bc->mqr.eMask = 2;
        } else {
            r.bc->qr.eVersion = 2;
            r.bc->qr.eMask = 6;
        }
        r.bc->qr.eECLevel = micro ? 0 : 2;
        ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
        const Modules m = qrtest::BuildModules(r.bc);
        EXPECT_TRUE(m == qrtest::Zint(micro, sjis, micro ? 4 : 2, micro ? 0 : 2, micro ? 2 : 6, true))
            << qrtest::Show(m);
        const auto res = qrtest::Decode(m, micro);
        ASSERT_TRUE(res.isValid());
        EXPECT_EQ(qrtest::Bytes(res), sjis);
    }
    // ECI 3 ahead of Latin-1 bytes.
    Record r(BCT_QRCODE);
    // The ECI number follows its function code as six digit characters, so assignment 3 is written
    // 000003.
    std::vector<uint16_t> data = {QR_FC_ECI, '0', '0', '0', '0', '0', '3'};
    const std::string latin = "caf\xe9 cr\xe8me";
    // The unsigned loop variable matters: where char is signed, 0xE9 would widen to 0xFFE9 in the
    // 16-bit data.
    for (unsigned char c : latin)
        data.push_back(c);
    r.SetData(data);
    r.bc->qr.eVersion = 2;
    r.bc->qr.eECLevel = 1;
    r.bc->qr.eMask = 4;
    r.bc->qr.eMBCompaction = 0;
    ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
    const Modules m = qrtest::BuildModules(r.bc);
    EXPECT_TRUE(m == qrtest::Zint(false, latin, 2, 1, 4, false, 3)) << qrtest::Show(m);
}

}  // namespace

namespace {

// The create finishes the symbol: the record holds the matrix, mask choice
// included, a copy of the record its own, and drawing reads what is stored.
TEST(QRMatrix, CreateKeepsTheFinishedModulesInTheRecord)
{
    struct Symbol {
        int type;
        const char* text;
    } cases[] = {{BCT_QRCODE, "HELLO WORLD 0123456789"}, {BCT_MICROQR, "12345"}};
    for (const Symbol& c : cases) {
        SCOPED_TRACE(c.text);
        qrtest::Record r(c.type);
        r.SetText(c.text);
        ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
        int mask = -1;
        const Modules built = qrtest::BuildModules(r.bc, &mask);
        const int n = static_cast<int>(built.size());
        ASSERT_EQ(r.bc->qr.modules.nRows, n);
        ASSERT_EQ(r.bc->qr.modules.nCols, n);
        EXPECT_EQ(QR_GetSymbolModules(r.bc), n);
        EXPECT_EQ(r.bc->qr.nMaskUsed, mask);
        EXPECT_EQ(c.type == BCT_MICROQR ? r.bc->mqr.eMask : r.bc->qr.eMask, -1);  // the caller's setting stays
        // PackedModule takes the column first, while the built modules are indexed by row first.
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) ASSERT_EQ(PackedModule(r.bc->qr.modules, x, y), built[y][x]) << x << "," << y;

        zvtest::ExpectCopyOwnsModules(r.bc,
                                      [](const tag_BarCode* b) -> const tagPackedModules& { return b->qr.modules; });

        // A new create forgets the old matrix even when it fails.
        r.SetText(std::string(8000, 'A'));
        // Even version 40 holds at most 4296 alphanumeric characters, so 8000 can't fit. The
        // stored matrix must be gone afterwards, or the previous symbol could still be drawn for
        // the new text.
        EXPECT_NE(_CreateQRCode(r.bc), BCE_OK);
        EXPECT_EQ(r.bc->qr.modules.pWords, nullptr);
        EXPECT_EQ(QR_GetSymbolModules(r.bc), 0);
    }
}

}  // namespace
