#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "core/data.h"
#include "core/escseq.h"
#include "support/Record.h"

namespace {

struct Record : zvtest::Record {
    explicit Record(int type = 20)
    {
        bc->eBCType = type;
        bc->eCDMethod = CDM_NONE;
        // Low-byte mode keeps the bytes as written: these tests are about
        // escapes, not code pages.
        bc->eEncodingMode = ENCMODE_LOWBYTE;
        bc->bTranslateEsc = 1;
    }
    // The create road's part: internal data from the prepared data.
    BCRESULT Build() { return _PrepareIntData(bc, bc->pData, bc->nDataLen, 1); }
};

TEST(Escapes, FirstPassTranslatesByteEscapes)
{
    struct Case {
        const char* data;
        std::string expected;
    };
    const Case cases[] = {
        {"A\\tB", std::string("A\tB")},
        {"\\0101", "A"},            // octal after '0'
        {"\\01234", "S4"},          // at most three octal digits
        {"\\0777", "\xFF"},         // the low 8 bits of 511
        {"\\101", "e"},             // decimal after '1' to '9'
        {"\\65A", "AA"},            // the first non-digit ends it and stays
        {"\\2101", std::string("\xD2" "1")},  // at most three decimal digits
        {"\\999", "\xE7"},          // the low 8 bits of 999
        {"\\x41", "A"},
        {"\\x4", "\x04"},
        {"\\x4g", "\x04g"},
        {"\\xfF", "\xFF"},
        {"\\x00", std::string(1, '\0')},
        {"\\a\\b\\f\\n\\r\\t\\v", "\a\b\f\n\r\t\v"},
        {"\\q", "q"},
        {"\\\\", "\\"},
        {"\\210\\211\\212\\213", "\xD2\xD3\xD4\xD5"},
        {"\\F", "\xD2"},            // FNC1 byte on Code 128
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        Record r;
        ASSERT_EQ(BCSetTextA(r.bc, c.data, 0), BCE_OK) << c.data;
        EXPECT_EQ(r.Data(), c.expected) << c.data;
        EXPECT_EQ(r.bc->bEscPending, 0) << c.data;
    }
}

TEST(Escapes, FunctionOneByType)
{
    struct Case {
        int type;
        int mode;  // MicroPDF417 mode
        int expected;
    };
    const Case cases[] = {
        {20, 0, 210}, {16, 0, 210}, {8, 0, 210},   {55, 0, 29},  {56, 0, 29},   {57, 0, 29},
        {106, 0, 29}, {84, 0, 29},  {84, 1, 262},  {108, 4, 262}, {109, 5, 29}, {58, 0, 262},
        {71, 0, 262}, {92, 0, 262}, {97, 0, 262},  {74, 0, 262}, {111, 0, 262},
    };
    for (const Case& c : cases) {
        Record r(c.type);
        r.bc->mpdf417.eMode = c.mode;
        ASSERT_EQ(BCSetTextA(r.bc, "1\\F2", 0), BCE_OK);
        ASSERT_EQ(r.Build(), BCE_OK);
        EXPECT_EQ(r.Elements(), (std::vector<int>{'1', c.expected, '2'})) << "type " << c.type << " mode " << c.mode;
        // 262 waits for the second pass, the bytes are translated at once.
        EXPECT_EQ(r.bc->bEscPending, c.expected == 262 ? 1 : 0) << c.type;
    }
}

TEST(Escapes, SecondPassCodes)
{
    struct Case {
        int type;
        const char* data;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {58, "\\E000026A", {256, '0', '0', '0', '0', '2', '6', 'A'}},
        {57, "\\E3", {269, '3'}},
        {58, "\\EB\\EE\\EA", {260, 261, 256, 'A'}},
        {71, "\\EB", {256, 'B'}},  // the mode letters are QR Code's alone
        {92, "\\G1", {259, '1'}},
        {84, "\\S", {'S'}},
        {58, "\\Ce", {127}},
        {20, "\\E", {0}},  // 1-byte data keeps the low byte of 256
        // A backslash the first pass made of "\\" starts an escape again.
        {58, "\\\\x41\\F", {'A', 262}},
    };
    for (const Case& c : cases) {
        Record r(c.type);
        ASSERT_EQ(BCSetTextA(r.bc, c.data, 0), BCE_OK) << c.data;
        EXPECT_EQ(r.Data().size(), strlen(c.data) - (strstr(c.data, "\\\\") ? 1 : 0)) << "the escape text stays";
        ASSERT_EQ(r.Build(), BCE_OK) << c.data;
        EXPECT_EQ(r.Elements(), c.expected) << "type " << c.type << " " << c.data;
    }
    Record sep(84);
    sep.bc->mpdf417.eMode = 2;
    ASSERT_EQ(BCSetTextA(sep.bc, "1\\S2", 0), BCE_OK);
    ASSERT_EQ(sep.Build(), BCE_OK);
    EXPECT_EQ(sep.Elements(), (std::vector<int>{'1', 266, '2'}));
}

TEST(Escapes, ColoursRegisterTheBarColourFirst)
{
    Record r;
    ASSERT_EQ(BCSetTextA(r.bc, "\\Cff0000A\\Ce", 0), BCE_OK);
    // The first pass keeps the text but registers the colours already.
    EXPECT_EQ(r.Data(), "\\Cff0000A\\Ce");
    EXPECT_EQ(r.bc->bEscPending, 1);
    ASSERT_EQ(r.bc->nEscColors, 2);
    EXPECT_EQ(r.bc->arrnEscColors[0], 0u);  // black bars
    EXPECT_EQ(r.bc->arrnEscColors[1], 0xFF0000u);
    ASSERT_EQ(r.Build(), BCE_OK);
    EXPECT_EQ(r.Elements(), (std::vector<int>{129, 'A', 127}));
    EXPECT_EQ(r.bc->nEscColors, 2);  // the second pass finds them registered

    // Up to six hex digits, either case; the same colour keeps its index.
    ASSERT_EQ(BCSetTextA(r.bc, "\\CFF0000\\C1234567", 0), BCE_OK);
    ASSERT_EQ(r.Build(), BCE_OK);
    EXPECT_EQ(r.Elements(), (std::vector<int>{129, 130, '7'}));
    EXPECT_EQ(r.bc->arrnEscColors[2], 0x123456u);
}

TEST(Escapes, TheColourTableHoldsTenColours)
{
    Record r;
    // The bar colour and nine others fill the table.
    ASSERT_EQ(BCSetTextA(r.bc, "\\C1\\C2\\C3\\C4\\C5\\C6\\C7\\C8\\C9", 0), BCE_OK);
    EXPECT_EQ(r.bc->nEscColors, 10);
    ASSERT_EQ(r.Build(), BCE_OK);
    EXPECT_EQ(r.Elements().back(), 137);
    // An eleventh is refused at its backslash, like any malformed escape.
    EXPECT_EQ(BCSetTextA(r.bc, "\\C1xy\\CA", 0), BCE_WRONG_CHARACTER);
    EXPECT_EQ(r.bc->nInvalidDataPos, 5);
    EXPECT_EQ(r.bc->nEscColors, 10);
    EXPECT_EQ(r.bc->pData, nullptr);
}

TEST(Escapes, MalformedEscapesFailAtTheirBackslash)
{
    struct Case {
        const char* data;
        int position;
    };
    const Case cases[] = {
        {"AB\\", 2}, {"\\0", 0}, {"x\\08", 1}, {"\\x", 0}, {"12\\xg", 2}, {"\\C", 0}, {"\\Cz", 0}, {"ab\\Cg1", 2},
        {"\\t\\", 2},
    };
    for (const Case& c : cases) {
        Record r;
        EXPECT_EQ(BCSetTextA(r.bc, c.data, 0), BCE_WRONG_CHARACTER) << c.data;
        EXPECT_EQ(r.bc->nInvalidDataPos, c.position) << c.data;
        EXPECT_EQ(r.bc->pData, nullptr);
        EXPECT_EQ(r.bc->nDataLen, 0);
    }
    // The scanner never reads past the data it was given.
    Record r;
    const int elems[] = {'\\', 'C'};
    tagEscape esc;
    EXPECT_EQ(ScanEscapeSeq(r.bc, elems, 2, 0, &esc), BCE_WRONG_CHARACTER);
    EXPECT_EQ(ScanEscapeSeq(r.bc, elems, 1, 0, &esc), BCE_WRONG_CHARACTER);
}

TEST(Escapes, WithoutTranslationBytesStay)
{
    Record r;
    r.bc->bTranslateEsc = 0;
    ASSERT_EQ(BCSetTextA(r.bc, "A\\tB\\", 0), BCE_OK);
    EXPECT_EQ(r.Data(), "A\\tB\\");
    ASSERT_EQ(r.Build(), BCE_OK);
    EXPECT_EQ(r.Elements(), (std::vector<int>{'A', '\\', 't', 'B', '\\'}));
}

TEST(Escapes, FormatEscapesGoThroughTheSecondPass)
{
    // 'E' in the format switches translation on for the record; escapes of
    // the data then meet the second pass whole.
    Record r(58);
    r.bc->bTranslateEsc = 0;
    ASSERT_EQ(BCSetTextA(r.bc, "\\x41\\F", 0), BCE_OK);
    ASSERT_EQ(BCSetFormatA(r.bc, "E&"), BCE_OK);
    ASSERT_EQ(r.Build(), BCE_OK);
    EXPECT_EQ(r.Elements(), (std::vector<int>{'A', 262}));
    EXPECT_EQ(r.bc->bTranslateEsc, 1);

    // A backslash of the format starts an escape with the data after it.
    Record f(20);
    ASSERT_EQ(BCSetTextA(f.bc, "t1", 0), BCE_OK);
    ASSERT_EQ(BCSetFormatA(f.bc, "\\&"), BCE_OK);
    ASSERT_EQ(f.Build(), BCE_OK);
    EXPECT_EQ(f.Elements(), (std::vector<int>{'\t', '1'}));

    // A second-pass error is returned without a position.
    Record bad(20);
    bad.bc->bTranslateEsc = 0;
    ASSERT_EQ(BCSetTextA(bad.bc, "AB\\", 0), BCE_OK);
    ASSERT_EQ(BCSetFormatA(bad.bc, "E&"), BCE_OK);
    EXPECT_EQ(bad.Build(), BCE_WRONG_CHARACTER);
    EXPECT_EQ(bad.bc->nInvalidDataPos, -1);
}

TEST(Escapes, AnyMixOfEscapeCharactersStaysInsideTheBuffers)
{
    // Escape-rich text of every length up to 12 from a small alphabet, in
    // both element sizes: every result is a success or a refused character,
    // and (under the sanitizers) nothing is read or written outside.
    const char alphabet[] = "\\Cex0F9EBSa7";
    unsigned seed = 12345;
    for (int round = 0; round < 4000; ++round) {
        std::string data;
        seed = seed * 1103515245u + 12345u;
        const int len = static_cast<int>((seed >> 16) % 13);
        for (int i = 0; i < len; ++i) {
            seed = seed * 1103515245u + 12345u;
            data += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
        }
        for (int type : {20, 58, 84}) {
            Record r(type);
            r.bc->mpdf417.eMode = round % 6;
            const BCRESULT hr = BCSetTextA(r.bc, data.c_str(), static_cast<int>(data.size()));
            ASSERT_TRUE(hr == BCE_OK || hr == BCE_WRONG_CHARACTER) << data;
            if (hr == BCE_WRONG_CHARACTER) {
                EXPECT_GE(r.bc->nInvalidDataPos, 0);
                EXPECT_LT(r.bc->nInvalidDataPos, static_cast<int>(data.size()));
                continue;
            }
            if (r.bc->nDataLen == 0) continue;
            const BCRESULT built = r.Build();
            ASSERT_TRUE(built == BCE_OK || built == BCE_WRONG_CHARACTER) << data;
            EXPECT_LE(r.bc->nEscColors, 10);
        }
    }
}

TEST(Escapes, SaveColorKeepsIndexes)
{
    Record r;
    EXPECT_EQ(SaveColor(r.bc, 5), 128);
    EXPECT_EQ(SaveColor(r.bc, 6), 129);
    EXPECT_EQ(SaveColor(r.bc, 5), 128);
    for (uint32_t c = 7; c < 15; ++c) EXPECT_GT(SaveColor(r.bc, c), 0);
    EXPECT_EQ(SaveColor(r.bc, 99), -1);
    EXPECT_EQ(SaveColor(r.bc, 14), 137);
}

}  // namespace
