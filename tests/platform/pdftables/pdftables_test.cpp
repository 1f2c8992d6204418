// The PDF417 family's tables against the standards' tables as committed TSV
// copies, and the invariants the standards give them.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pdftables/PDFTables.h"
#include "support/StandardTable.h"

namespace {

using Row = std::map<std::string, std::string>;

// The rows of a table by the names of its columns.
std::vector<Row> ReadTsv(const std::string& name)
{
    // ReadStandardTable fills the header through the pointer. The range expression runs once,
    // before the first pass, so the column names are there when the loop body reads them.
    std::vector<std::string> header;
    std::vector<Row> rows;
    for (const auto& f : zvtest::ReadStandardTable(name, &header)) {
        Row r;
        // Fields pair with column names by position. A short line leaves its last columns out of
        // the map, so a later r.at() throws and fails the test instead of comparing an empty
        // string; surplus fields are dropped.
        for (size_t i = 0; i < header.size() && i < f.size(); ++i) r[header[i]] = f[i];
        rows.push_back(r);
    }
    return rows;
}

// Adds up the widths a pattern spells: A or a is one module, B or b two, so "ABC" gives 1 + 2 + 3
// = 6. It expects letters only, and an empty string gives 0.
int Modules(const char* p)
{
    int n = 0;
    for (; *p; ++p) n += (*p >= 'a' ? *p - 'a' : *p - 'A') + 1;
    return n;
}

TEST(PDFTables, CodewordPatternsAreTheStandardsClusters)
{
    const auto rows = ReadTsv("pdf417-codewords.tsv");
    ASSERT_EQ(rows.size(), static_cast<size_t>(PDF_CODEWORD_PATTERNS));
    std::set<std::string> distinct;
    for (const Row& r : rows) {
        const int i = std::stoi(r.at("index"));
        // The flat index is block * 929 + value, so block 2, value 5 is entry 1863. The cluster
        // check below relies on this when it gets the block back as i / 929.
        ASSERT_EQ(i, std::stoi(r.at("block")) * 929 + std::stoi(r.at("value")));
        EXPECT_EQ(std::string(szCodePDF[i]), r.at("pattern")) << i;
        const char* p = szCodePDF[i];
        // Must stop the test on failure, as the bar widths below are read from fixed positions 0,
        // 2, 4 and 6.
        ASSERT_EQ(strlen(p), 8u);
        EXPECT_EQ(Modules(p), 17);
        // ISO/IEC 15438: (b1 - b2 + b3 - b4 + 9) mod 9 is the cluster number.
        const int b1 = p[0] - 'A' + 1, b2 = p[2] - 'A' + 1, b3 = p[4] - 'A' + 1, b4 = p[6] - 'A' + 1;
        // Blocks 0, 1 and 2 must give clusters 0, 3 and 6. The + 9 matters because % keeps the
        // sign in C++: bars 1, 3, 1, 2 sum to -3, which becomes 6 rather than -3.
        EXPECT_EQ((b1 - b2 + b3 - b4 + 9) % 9, 3 * (i / 929)) << i;
        distinct.insert(p);
    }
    // The set drops repeats, so a full count proves that no pattern occurs twice, even in
    // different blocks.
    EXPECT_EQ(distinct.size(), static_cast<size_t>(PDF_CODEWORD_PATTERNS));
}

TEST(PDFTables, RowAddressPatterns)
{
    const auto rows = ReadTsv("micropdf417-rap.tsv");
    ASSERT_EQ(rows.size(), static_cast<size_t>(PDF_RAP_PATTERNS));
    std::set<std::string> distinct;
    for (const Row& r : rows) {
        const int i = std::stoi(r.at("index"));
        EXPECT_EQ(std::string(szRAP_MPDF[i]), r.at("pattern")) << i;
        EXPECT_EQ(Modules(szRAP_MPDF[i]), 10);
        distinct.insert(szRAP_MPDF[i]);
    }
    EXPECT_EQ(distinct.size(), static_cast<size_t>(PDF_RAP_PATTERNS));
}

// Compares row i of the file with entry i of the table, so both must keep the same order. The size
// assertion keeps rows[i] in range; when it fails it leaves only this helper, and the calling test
// goes on.
void CheckVersions(const std::vector<Row>& rows, const tag_MPDFVersionInfo* table, int count)
{
    ASSERT_EQ(rows.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Row& r = rows[static_cast<size_t>(i)];
        const tag_MPDFVersionInfo& v = table[i];
        EXPECT_EQ(v.nColumns, std::stoi(r.at("columns"))) << i;
        EXPECT_EQ(v.nRows, std::stoi(r.at("rows"))) << i;
        EXPECT_EQ(v.nLeftRAPStart, std::stoi(r.at("left_rap_start"))) << i;
        EXPECT_EQ(v.nRightRAPStart, std::stoi(r.at("right_rap_start"))) << i;
        EXPECT_EQ(v.nCentreRAPStart, std::stoi(r.at("centre_rap_start"))) << i;
        EXPECT_EQ(v.nECCodeWords, std::stoi(r.at("ec_codewords"))) << i;
        EXPECT_EQ(v.nPolySlot, std::stoi(r.at("poly_slot"))) << i;
        EXPECT_EQ(v.nDataCodeWords, std::stoi(r.at("data_codewords"))) << i;
        EXPECT_EQ(v.nMaxBits, std::stoi(r.at("max_bits"))) << i;
        EXPECT_STREQ(v.pszName, r.at("name").c_str()) << i;
        // Holds within the table itself, whatever the file says: 1 column by 11 rows with 7 check
        // codewords must leave 4 for data.
        EXPECT_EQ(v.nDataCodeWords, v.nColumns * v.nRows - v.nECCodeWords) << i;
        // -1 stands for no centre pattern and must appear exactly when there are fewer than three
        // columns.
        EXPECT_EQ(v.nCentreRAPStart == -1, v.nColumns < 3) << i;
    }
}

TEST(PDFTables, VersionTables)
{
    CheckVersions(ReadTsv("micropdf417-versions.tsv"), MPDFVersionInfo, MPDF_VERSION_COUNT);
    CheckVersions(ReadTsv("cca-versions.tsv"), CCAVersionInfo, CCA_VERSION_COUNT);
    // A generator slot stands for one EC count in both tables.
    std::map<int, int> slotCount;
    // emplace keeps an entry that already exists, so it->second is the EC count of the slot's
    // first user and later users are held to it. Both loops share the map, which carries the check
    // across the two tables.
    auto note = [&](const tag_MPDFVersionInfo& v) {
        ASSERT_GE(v.nPolySlot, 0);
        ASSERT_LT(v.nPolySlot, MPDF_POLY_SLOTS);
        auto [it, fresh] = slotCount.emplace(v.nPolySlot, v.nECCodeWords);
        EXPECT_EQ(it->second, v.nECCodeWords);
        (void)fresh;
    };
    for (const auto& v : MPDFVersionInfo) note(v);
    for (const auto& v : CCAVersionInfo) note(v);
}

TEST(PDFTables, TextCompaction)
{
    const auto rows = ReadTsv("pdf417-text-compaction.tsv");
    ASSERT_EQ(rows.size(), 30u);
    // The order of the names must match the second subscript of pcTC_PDF.
    const char* cols[4] = {"alpha", "lower", "mixed", "punctuation"};
    int held = 0;
    for (int c = 0; c < PDF_TEXT_CODES; ++c)
        for (int s = 0; s < 4; ++s) {
            // 255 means the submode cannot encode the character, and stays when no row lists it.
            // Each cell goes through stoi, so even one without a character must hold a number.
            int expect = 255;
            for (const Row& r : rows)
                if (std::stoi(r.at(cols[s])) == c) expect = std::stoi(r.at("value"));
            EXPECT_EQ(pcTC_PDF[c][s], expect) << c << " " << s;
        }
    // A character counts once, however many submodes hold it: 95 printable codes and 3 controls
    // make 98.
    for (int c = 0; c < 128; ++c)
        if (pcTC_PDF[c][0] != 255 || pcTC_PDF[c][1] != 255 || pcTC_PDF[c][2] != 255 || pcTC_PDF[c][3] != 255) ++held;
    EXPECT_EQ(held, 98);  // the printable characters, HT, LF and CR
    EXPECT_EQ(pcTC_PDF[static_cast<int>(' ')][0], 26);
    EXPECT_EQ(pcTC_PDF[static_cast<int>(' ')][3], 255);
}

}  // namespace
