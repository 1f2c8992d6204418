// The Data Matrix encoder: codewords of the standard's cases, every
// encodation in every size module for module against zint, round trips
// through zxing-cpp and the error paths.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dm_test_util.h"

using dmtest::Record;

namespace {

std::string Cycle(const std::string& set, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += set[static_cast<size_t>(i * 7 + 3) % set.size()];
    return s;
}

std::vector<uint16_t> WithFunctions(const std::string& s)
{
    // '|' stands for FNC1, '~' for the ECI marker.
    std::vector<uint16_t> v;
    for (unsigned char c : s) v.push_back(c == '|' ? DM_FC_FNC1 : c == '~' ? DM_FC_ECI : c);
    return v;
}

TEST(DataMatrixEncoder, CodewordsOfKnownCases)
{
    struct Case {
        const char* name;
        std::string data;
        int size, rectangular, format, appendIndex, appendSum, appendFile;
        std::vector<int> head;  // the first codewords
        int sizeUsed;
    };
    const std::vector<Case> cases = {
        {"digit pairs", "123456", 0, 0, 0, -1, -1, -1, {142, 164, 186}, 1},
        {"upper shift", "\xE9", 0, 0, 0, -1, -1, -1, {235, 0xE9 - 127, 129}, 1},
        {"structured append", "A", 0, 0, 0, 2, 3, 300, {233, 30, 2, 47, 66}, 2},
        {"FNC1 first", "01", 0, 0, 1, -1, -1, -1, {232, 131}, 1},
        {"FNC1 second after a letter", "ABC", 0, 0, 2, -1, -1, -1, {66, 232, 67, 68}, 2},
        {"FNC1 second after two digits", "12AB", 0, 0, 2, -1, -1, -1, {142, 232, 66, 67}, 2},
        {"Macro 05", "A", 0, 0, 3, 2, 3, 300, {236, 66}, 1},
        {"Macro 06", "A", 0, 0, 4, -1, -1, -1, {237, 66}, 1},
        {"reader programming", "A", 0, 0, 5, -1, -1, -1, {234, 66}, 1},
        // C40 to the end, no value pending and one codeword left: no unlatch.
        {"C40 end in ASCII", "ABCDEFGHIA", 0, 0, 0, -1, -1, -1, {230, 89, 233, 109, 36, 128, 95, 66}, 3},
        // The same data in a larger requested symbol unlatches first.
        {"C40 end, requested size", "ABCDEFGHIA", 5, 0, 0, -1, -1, -1, {230, 89, 233, 109, 36, 128, 95, 254, 66, 129},
         5},
        // Base 256 that exactly fills 12 x 12: length 0, randomised at 2.
        {"Base 256 fills", "\x80\x81\x82", 0, 0, 0, -1, -1, -1, {231, 44, (0x80 + 447 % 255 + 1) % 256}, 2},
        {"rectangular", std::string(40, '7'), 0, 1, 0, -1, -1, -1, {207}, 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Record r;
        r.bc->dm.eSize = c.size;
        r.bc->dm.bRectangular = c.rectangular;
        r.bc->dm.eFormat = c.format;
        r.bc->dm.nAppendIndex = c.appendIndex;
        r.bc->dm.nAppendSum = c.appendSum;
        r.bc->dm.nAppendFileID = c.appendFile;
        ASSERT_EQ(r.Create(c.data), BCE_OK);
        const auto cw = r.Codewords();
        ASSERT_GE(cw.size(), c.head.size());
        EXPECT_EQ(std::vector<int>(cw.begin(), cw.begin() + static_cast<long>(c.head.size())), c.head);
        EXPECT_EQ(r.bc->dm.nSizeUsed, c.sizeUsed);
        EXPECT_EQ(static_cast<int>(cw.size()), GetDatamatrixSize(c.sizeUsed)->nDataWords);
    }
}

TEST(DataMatrixEncoder, EciCodewords)
{
    struct Case {
        std::string digits;
        std::vector<int> codewords;
    };
    const std::vector<Case> cases = {
        {"000003", {241, 4}},
        {"000126", {241, 127}},
        {"001000", {241, 131, 112}},
        {"016382", {241, 191, 254}},
        {"020000", {241, 192, 15, 62}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        Record r;
        r.SetData(WithFunctions("~" + c.digits + "A"));
        ASSERT_EQ(_CreateDataMatrix(r.bc), BCE_OK);
        auto expected = c.codewords;
        expected.push_back(66);
        const auto cw = r.Codewords();
        EXPECT_EQ(std::vector<int>(cw.begin(), cw.begin() + static_cast<long>(expected.size())), expected);
    }
}

// With the size pinned and data that keeps one encodation throughout, the
// symbol is zint's, module for module. `fill` lowers the data length by
// one codeword's worth per step; where the two encoders may legally choose
// differently at the very end of a full symbol, the length is one that
// both end the same way.
TEST(DataMatrixEncoder, EveryEncodationInEverySizeMatchesZint)
{
    struct Kind {
        const char* name;
        std::string set;
        double perChar;
        const char* fill;  // per size 1..30
    };
    const std::vector<Kind> kinds = {
        {"ASCII digits", "0123456789", 0.5, "000000000000000000000000000000"},
        {"C40", "ABCDEFGHIJKLMNOPQRSTUVWXYZ ", 2.0 / 3, "003000000000000000000000000001"},
        {"Text", "abcdefghijklmnopqrstuvwxyz ", 2.0 / 3, "000000000000000000000000000001"},
        {"X12", "A*B>C\rD", 2.0 / 3, "000000000000000000000000000001"},
        {"EDIFACT", "!\"#$%&'()+,-./:;<=?@[\\]^", 0.75, "000002000000000200000002022202"},
        {"Base 256", "\x80\x91\xA2\xB3\xC4\xD5\xE6\xF7\x88\x99\xAA\xBB\xCC\xDD\xEE\xFF", 1.0,
         "000000000000000000000000000000"},
    };
    for (const auto& k : kinds) {
        for (int size = 1; size <= 30; ++size) {
            SCOPED_TRACE(std::string(k.name) + " size " + std::to_string(size));
            const int fill = k.fill[size - 1] - '0';
            int n = static_cast<int>((GetDatamatrixSize(size)->nDataWords - 2 - fill) / k.perChar);
            if (n < 1) n = 1;
            if (k.perChar == 1.0 && n > 1555) n = 1555;  // the longest Base 256 field
            Record r;
            r.bc->dm.eSize = size;
            std::string data = Cycle(k.set, n);
            int rc = r.Create(data);
            while (rc == BCE_INPUT_TOO_LONG && n > 1) {
                data = Cycle(k.set, --n);
                rc = r.Create(data);
            }
            ASSERT_EQ(rc, BCE_OK);
            const auto mine = r.Modules();
            EXPECT_TRUE(mine == dmtest::Zint(data, size)) << dmtest::Show(mine);
            EXPECT_EQ(dmtest::Bytes(dmtest::Read(mine)), data);
        }
    }
}

// Every encodation ending at every phase of its groups, in the smallest
// symbol, a requested larger one and the rectangles: the end-of-data rules
// must leave a symbol that reads back as the data.
TEST(DataMatrixEncoder, EndsOfEverySegmentReadBack)
{
    const std::vector<std::string> sets = {
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ",  "abcdefghijklmnopqrstuvwxyz", "A*B>C\rD",
        "!\"#$%&'()+,-./:;<=?@[\\]^",   "\x80\x91\xA2\xB3\xC4\xD5",   "AB\x01" "CD\x7F" "EF",
        "Ab1!\xE9" "cD2?",              "0123456789ABC",
    };
    for (const auto& set : sets) {
        for (int n = 1; n <= 22; ++n) {
            const std::string data = Cycle(set, n);
            for (int mode = 0; mode < 3; ++mode) {
                SCOPED_TRACE(testing::PrintToString(data) + " mode " + std::to_string(mode));
                Record r;
                if (mode == 1) r.bc->dm.eSize = 7;
                if (mode == 2) r.bc->dm.bRectangular = 1;
                const int rc = r.Create(data);
                if (mode == 2 && rc == BCE_INPUT_TOO_LONG) continue;
                ASSERT_EQ(rc, BCE_OK);
                const auto d = dmtest::Read(r.Modules());
                EXPECT_TRUE(d.valid);
                EXPECT_EQ(dmtest::Bytes(d), data);
            }
        }
    }
}

// Segments that end where a reader leaves the encodation by itself: a Text
// run closing on an Upper Shift character after one pending value, an
// EDIFACT run two codewords before the end of the symbol, C40 before an
// ECI in the middle of a triple.
TEST(DataMatrixEncoder, SegmentEndsAReaderFinishesByItself)
{
    const std::vector<std::string> cases = {
        "       \xE9", "WOBXWCTPKRRSO\xA0", "ONZANMD\xA0\xC3", "(<,+{\x1F=/]         \x02",
        "       P*\r>*{_+\"\\[-#~<        KUJHFGDLN**>>>>**>*\x02",
    };
    for (const auto& data : cases) {
        SCOPED_TRACE(testing::PrintToString(data));
        Record r;
        ASSERT_EQ(r.Create(data), BCE_OK);
        EXPECT_EQ(dmtest::Bytes(dmtest::Read(r.Modules())), data);
    }
    Record eci;
    eci.SetData(WithFunctions("ABCDEFGHIJKLMNOPA~000003B"));
    ASSERT_EQ(_CreateDataMatrix(eci.bc), BCE_OK);
    EXPECT_EQ(dmtest::Bytes(dmtest::Read(eci.Modules())), "ABCDEFGHIJKLMNOPAB");
}

// Mixtures of every character class, FNC1 among them, in every kind of
// symbol choice and with headers: each reads back as its data.
TEST(DataMatrixEncoder, RandomMixturesReadBack)
{
    std::mt19937 rng(777);
    const std::vector<std::string> classes = {
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz", "0123456789", " ", "*>\r",
        "!\"#$%&'()+,-./:;<=?@[\\]^_`{|}~", "\x01\x02\x1F\x7F", "\x80\xA0\xC3\xE9\xFF", "|"};
    for (int it = 0; it < 3000; ++it) {
        const int n = 1 + static_cast<int>(rng() % (it % 10 == 0 ? 600 : 40));
        std::vector<uint16_t> v;
        std::string expected;
        size_t cls = rng() % classes.size();
        for (int i = 0; i < n; ++i) {
            if (rng() % 6 == 0) cls = rng() % classes.size();
            if (classes[cls] == "|") {
                // Not among the first characters: there FNC1 flags GS1 or an
                // application indicator.
                if (expected.size() >= 3) {
                    v.push_back(DM_FC_FNC1);
                    expected += '\x1D';
                }
                continue;
            }
            const char c = classes[cls][rng() % classes[cls].size()];
            v.push_back(static_cast<unsigned char>(c));
            expected += c;
        }
        if (v.empty()) continue;
        Record r;
        switch (rng() % 5) {
        case 1: r.bc->dm.eSize = 1 + static_cast<int>(rng() % 30); break;
        case 2: r.bc->dm.bRectangular = 1; break;
        case 3:
            r.bc->dm.nAppendIndex = 1 + static_cast<int>(rng() % 3);
            r.bc->dm.nAppendSum = 3;
            r.bc->dm.nAppendFileID = static_cast<int>(rng() % 64516);
            break;
        case 4: r.bc->dm.bEnforceBinary = 1; break;
        default: break;
        }
        r.SetData(v);
        const int rc = _CreateDataMatrix(r.bc);
        if (rc == BCE_INPUT_TOO_LONG) continue;
        ASSERT_EQ(rc, BCE_OK) << testing::PrintToString(expected);
        ASSERT_EQ(dmtest::Bytes(dmtest::Read(r.Modules())), expected) << r.bc->dm.nSizeUsed;
    }
}

TEST(DataMatrixEncoder, FunctionsAndHeadersReadBack)
{
    {
        SCOPED_TRACE("GS1");
        Record r;
        r.bc->dm.eFormat = 1;
        r.SetData(WithFunctions("0101234567890128|10ABC123"));
        ASSERT_EQ(_CreateDataMatrix(r.bc), BCE_OK);
        const auto d = dmtest::Read(r.Modules());
        EXPECT_EQ(d.symbologyId, "]d2");
        EXPECT_EQ(dmtest::Bytes(d), "0101234567890128\x1D" "10ABC123");
    }
    {
        SCOPED_TRACE("GS1 in C40 and Base 256 neighbourhoods");
        for (const std::string s : {"10ABCDEFGHIJKLMN|21XYZ", "10\x80\x81\x82\x83\x84|21\x85\x86\x87\x88"}) {
            Record r;
            r.bc->dm.eFormat = 1;
            r.SetData(WithFunctions(s));
            ASSERT_EQ(_CreateDataMatrix(r.bc), BCE_OK);
            const auto d = dmtest::Read(r.Modules());
            std::string expected = s;
            for (auto& c : expected)
                if (c == '|') c = '\x1D';
            EXPECT_EQ(dmtest::Bytes(d), expected);
        }
    }
    {
        SCOPED_TRACE("reader programming");
        Record r;
        r.bc->dm.eFormat = 5;
        ASSERT_EQ(r.Create("PROGRAM"), BCE_OK);
        const auto d = dmtest::Read(r.Modules());
        EXPECT_TRUE(d.readerInit);
        EXPECT_EQ(dmtest::Bytes(d), "PROGRAM");
    }
    {
        SCOPED_TRACE("Macro 05 and 06");
        for (int format : {3, 4}) {
            Record r;
            r.bc->dm.eFormat = format;
            ASSERT_EQ(r.Create("MACRO"), BCE_OK);
            const std::string head = format == 3 ? "05" : "06";
            EXPECT_EQ(dmtest::Bytes(dmtest::Read(r.Modules())), "[)>\x1E" + head + "\x1DMACRO\x1E\x04");
        }
    }
    {
        SCOPED_TRACE("structured append");
        for (int index = 1; index <= 3; ++index) {
            Record r;
            r.bc->dm.nAppendIndex = index;
            r.bc->dm.nAppendSum = 3;
            r.bc->dm.nAppendFileID = 1234;
            ASSERT_EQ(r.Create("PART" + std::to_string(index)), BCE_OK);
            const auto d = dmtest::Read(r.Modules());
            EXPECT_EQ(d.sequenceIndex, index - 1);
            EXPECT_EQ(d.sequenceSize, 3);
            EXPECT_EQ(dmtest::Bytes(d), "PART" + std::to_string(index));
        }
    }
    {
        SCOPED_TRACE("ECI between encodations");
        Record r;
        r.SetData(WithFunctions("ABCDEFGHIJKL~000009\xE0\xE1\xE2\xE3 abcdefghijkl"));
        ASSERT_EQ(_CreateDataMatrix(r.bc), BCE_OK);
        const auto d = dmtest::Read(r.Modules());
        EXPECT_TRUE(d.valid);
        EXPECT_TRUE(d.hasECI);
    }
}

// FNC1 anywhere in a run of every encodation (C40 and Text have it as
// Shift 2 value 27, the others leave it to ASCII, ISO/IEC 16022 5.2.4)
// reads back as a group separator.
TEST(DataMatrixEncoder, Fnc1InsideEveryEncodation)
{
    const std::vector<std::string> sets = {"ABCDEFGHIJKLMNOP", "abcdefghijklmnop", "A*B>C\rDEFGHIJ",
                                           "!#$%&'()+,-./:;<", "\x80\x91\xA2\xB3\xC4\xD5\xE6\xF7"};
    for (const auto& set : sets) {
        const std::string base = Cycle(set, 14);
        // From the third character on: FNC1 in second position is the AIM
        // application indicator flag.
        for (size_t at = 2; at <= base.size(); ++at) {
            const std::string data = base.substr(0, at) + "|" + base.substr(at);
            SCOPED_TRACE(testing::PrintToString(data));
            Record r;
            r.SetData(WithFunctions(data));
            ASSERT_EQ(_CreateDataMatrix(r.bc), BCE_OK);
            std::string expected = data;
            expected[at] = '\x1D';
            EXPECT_EQ(dmtest::Bytes(dmtest::Read(r.Modules())), expected);
        }
    }
}

TEST(DataMatrixEncoder, LongDataInTheLargestSymbols)
{
    std::string mixed;
    for (int i = 0; i < 1200; ++i) mixed += static_cast<char>(i % 2 ? 'A' + i % 26 : '0' + i % 10);
    std::string binary;
    for (int i = 0; i < 1550; ++i) binary += static_cast<char>(i * 37 % 256);
    for (const std::string& data : {mixed, binary, std::string(3116, '5')}) {
        Record r;
        ASSERT_EQ(r.Create(data), BCE_OK);
        const auto d = dmtest::Read(r.Modules());
        EXPECT_TRUE(d.valid) << r.bc->dm.nSizeUsed;
        EXPECT_EQ(dmtest::Bytes(d), data);
    }
}

// 144 x 144: the check codewords of blocks 8 and 9 (one data codeword
// short) lead every group of ten; without the shift block 0 leads.
TEST(DataMatrixEncoder, The144LayoutWithAndWithoutTheShift)
{
    const std::string data(3000, '4');
    Record shifted, plain;
    plain.bc->dm.bNo144Shift = 1;
    ASSERT_EQ(shifted.Create(data), BCE_OK);
    ASSERT_EQ(plain.Create(data), BCE_OK);
    ASSERT_EQ(shifted.bc->dm.nSizeUsed, DMSIZE_144);
    const auto* a = reinterpret_cast<const uint8_t*>(shifted.bc->pPattern);
    const auto* b = reinterpret_cast<const uint8_t*>(plain.bc->pPattern);
    const int nData = 1558;
    EXPECT_EQ(memcmp(a, b, nData), 0);
    for (int j = 0; j < 62; ++j) {
        for (int i = 0; i < 10; ++i) {
            const int at = i < 8 ? nData + 2 + i + 10 * j : nData - 8 + i + 10 * j;
            ASSERT_EQ(a[at], b[nData + i + 10 * j]) << i << " " << j;
        }
    }
    EXPECT_TRUE(shifted.Modules() == dmtest::Zint(data, DMSIZE_144));
}

TEST(DataMatrixEncoder, BadInputAnswersItsCodes)
{
    {
        Record r;
        r.bc->dm.eSize = 1;
        EXPECT_EQ(r.Create("1234567"), BCE_INPUT_TOO_LONG);
        EXPECT_EQ(r.bc->dm.modules.pWords, nullptr);
    }
    {
        Record r;
        r.bc->dm.eSize = 31;
        EXPECT_EQ(r.Create("1"), BCE_INVALID_PARAMETER);
    }
    {
        // Far beyond the largest symbol: stops at its capacity.
        Record r;
        std::string big(5000, 'a');
        EXPECT_EQ(r.Create(big), BCE_INPUT_TOO_LONG);
        EXPECT_LE(r.bc->nPatternLen, 1558);
        Record b;
        b.bc->dm.bEnforceBinary = 1;
        EXPECT_EQ(b.Create(std::string(1600, 'x')), BCE_INPUT_TOO_LONG);
        Record d;
        EXPECT_EQ(d.Create(std::string(3117, '9')), BCE_INPUT_TOO_LONG);
    }
    {
        Record r;
        r.SetData({'A', 257, 'B'});
        EXPECT_EQ(_CreateDataMatrix(r.bc), BCE_INVALID_PARAMETER);
    }
    {
        // No two-codeword form for the file identification.
        Record r;
        r.bc->dm.nAppendIndex = 1;
        r.bc->dm.nAppendSum = 2;
        r.bc->dm.nAppendFileID = 64516;
        EXPECT_EQ(r.Create("A"), BCE_INVALID_PARAMETER);
    }
    {
        // HIBC: a failed check still leaves the header codewords counted.
        Record r(BCT_HIBC_LIC_DATAMATRIX);
        r.bc->dm.nAppendIndex = 1;
        r.bc->dm.nAppendSum = 2;
        r.bc->dm.nAppendFileID = 7;
        EXPECT_NE(r.Create("+"), BCE_OK);
        EXPECT_EQ(r.bc->nPatternLen, 4);
    }
}

TEST(DataMatrixEncoder, EnforcedBinaryAndLookAhead)
{
    Record r;
    r.bc->dm.bEnforceBinary = 1;
    ASSERT_EQ(r.Create("ABC123"), BCE_OK);
    EXPECT_EQ(r.Codewords().at(0), 231);
    EXPECT_EQ(dmtest::Bytes(dmtest::Read(r.Modules())), "ABC123");

    struct Case {
        std::string data;
        tagDMEncodation from, expected;
    };
    const std::vector<Case> cases = {
        {"12", DMENC_ASCII, DMENC_ASCII},
        {"ABCDEFGHIJ", DMENC_ASCII, DMENC_C40},
        {"abcdefghij", DMENC_ASCII, DMENC_TEXT},
        {"A*B>C\rDEFGHI", DMENC_ASCII, DMENC_X12},
        {"\x80\x81\x82\x83\x84", DMENC_ASCII, DMENC_BASE256},
        {"A", DMENC_C40, DMENC_C40},
        {"!#$%&'()*+,-./:;", DMENC_ASCII, DMENC_EDIFACT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.data));
        const auto v = Record::Elems(c.data);
        tagDMEncodation next = DMENC_ASCII;
        EXPECT_EQ(LookupMode(v.data(), static_cast<long>(v.size()), c.from, &next), 0);
        EXPECT_EQ(next, c.expected);
    }
}

}  // namespace
