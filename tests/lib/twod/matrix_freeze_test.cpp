// Data Matrix and MaxiCode symbols held fixed: a few hundred varied inputs
// (every encodation and their mixtures in every size, GS1, ECI, structured
// append, reader programming, the 144 x 144 layouts; MaxiCode modes 2 to 5
// with carrier messages, every code set, long data) and the hash of each
// symbol's codewords and modules, recorded in tests/data/matrix-freeze.tsv
// from an encoder known to be right. A faster encoder must leave every one
// of them as it was.
//
// ZV_FREEZE_WRITE=<file> writes the table of the code under test instead,
// to record a deliberate change of symbols.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dm_test_util.h"
#include "twod/maxicode.h"

namespace {

struct Hash {
    uint64_t h = 1469598103934665603u;  // FNV-1a
    void Add(uint64_t v)
    {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211u;
        }
    }
};

// A reproducible stream of choices (the cases must be the same on every run).
struct Lcg {
    uint32_t s;
    uint32_t Next(uint32_t n)
    {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) % n;
    }
};

// Alphabets that pull the Data Matrix look-ahead toward each encodation.
const std::vector<std::string>& DmAlphabets()
{
    static const std::vector<std::string> a = {
        "0123456789",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789",
        "abcdefghijklmnopqrstuvwxyz 0123456789",
        "ABC*>\r 0123456789XYZ",
        "!\"#$%&'()+,-./:;<=?@[\\]^ABCDE",
        "\x80\x91\xA2\xB3\xC4\xD5\xE6\xF7\x88\x99\xAA\xBB\xCC\xDD\xEE\xFF\x01\x1F",
        "Hello, World! 2027 {|}~`_",
    };
    return a;
}

// '|' FNC1, '~' the ECI marker (followed by its six digits).
std::vector<uint16_t> DmElems(const std::string& s)
{
    std::vector<uint16_t> v;
    for (unsigned char c : s) v.push_back(c == '|' ? DM_FC_FNC1 : c == '~' ? DM_FC_ECI : c);
    return v;
}

std::string Mix(Lcg& r, int length, int segments)
{
    const auto& a = DmAlphabets();
    std::string s;
    for (int seg = 0; seg < segments; ++seg) {
        const std::string& set = a[r.Next(static_cast<uint32_t>(a.size()))];
        const int n = seg + 1 == segments ? length - static_cast<int>(s.size()) : length / segments;
        for (int i = 0; i < n; ++i) s += set[r.Next(static_cast<uint32_t>(set.size()))];
    }
    return s;
}

struct DmCase {
    std::string name;
    std::string data;  // with '|' and '~' as above
    int size = 0, format = 0, rectangular = 0, binary = 0, no144Shift = 0;
    int appendIndex = -1, appendSum = -1, fileId = -1;
    bool shrink = false;  // cut the data until it fits: a full symbol
};

std::vector<DmCase> DmCases()
{
    std::vector<DmCase> v;
    Lcg r{12345};
    const auto& a = DmAlphabets();
    // Each alphabet alone and the mixtures, in every size, at a few fillings.
    for (int size = 1; size < DMSIZE_COUNT; ++size) {
        const int cap = GetDatamatrixSize(size)->nDataWords;
        for (size_t k = 0; k <= a.size(); ++k) {
            for (int fill : {40, 75, 100}) {
                DmCase c;
                c.size = size;
                // Codewords a character costs, roughly, in the encodation the set leads to.
                static const double perChar[] = {0.5, 0.7, 0.7, 0.7, 0.75, 1.6, 1.2, 1.0};
                const int n = static_cast<int>(cap * fill / 100 / perChar[k]) + 1;
                c.shrink = fill == 100;
                if (k < a.size()) {
                    for (int i = 0; i < n; ++i) c.data += a[k][r.Next(static_cast<uint32_t>(a[k].size()))];
                } else {
                    c.data = Mix(r, n, 1 + static_cast<int>(r.Next(6)));
                }
                c.name = "dm size " + std::to_string(size) + " set " + std::to_string(k) + " fill " +
                         std::to_string(fill);
                v.push_back(c);
            }
        }
    }
    // Automatic sizes, square and rectangular, over lengths.
    for (int i = 0; i < 80; ++i) {
        DmCase c;
        c.rectangular = i % 5 == 4;
        const int n = c.rectangular ? 1 + static_cast<int>(r.Next(60)) : 1 + static_cast<int>(r.Next(i < 60 ? 200 : 1500));
        c.data = Mix(r, n, 1 + static_cast<int>(r.Next(8)));
        c.name = "dm auto " + std::to_string(i);
        v.push_back(c);
    }
    // Short ends of every encodation.
    for (size_t k = 0; k < a.size(); ++k)
        for (int n = 1; n <= 9; ++n) {
            DmCase c;
            for (int i = 0; i < n; ++i) c.data += a[k][static_cast<size_t>(i * 5 + 1) % a[k].size()];
            c.name = "dm end " + std::to_string(k) + " " + std::to_string(n);
            v.push_back(c);
        }
    // GS1, FNC1 second, macros, reader programming, structured append,
    // ECI, enforced Base 256 and both 144 x 144 layouts.
    const char* gs1[] = {"0101234567890128|10ABC123", "10ABCDEFGHIJKLMN|21XYZ", "10\x80\x81\x82\x83|21\x85\x86",
                         "01034531200000111719112510ABCD1234|2110", "8200http://example.com/abc|91abc"};
    for (const char* s : gs1) {
        DmCase c;
        c.data = s;
        c.format = DMFMT_FNC1_FIRST;
        c.name = "dm gs1 " + std::to_string(v.size());
        v.push_back(c);
    }
    for (int format = DMFMT_FNC1_SECOND; format <= DMFMT_READER_PROGRAMMING; ++format)
        for (const char* s : {"A1DATA", "PROGRAM abc 123", "\x80\x81 binary"}) {
            DmCase c;
            c.data = s;
            c.format = format;
            c.name = "dm format " + std::to_string(format) + " " + std::to_string(v.size());
            v.push_back(c);
        }
    for (int index = 1; index <= 4; ++index)
        for (int sum : {2, 4, 16}) {
            if (index > sum) continue;
            DmCase c;
            c.data = Mix(r, 10 + index * 7, 2);
            c.appendIndex = index;
            c.appendSum = sum;
            c.fileId = 1000 * index + sum;
            c.name = "dm append " + std::to_string(index) + "/" + std::to_string(sum);
            v.push_back(c);
        }
    for (const char* s : {"~000003\xE0\xE1\xE2", "ABCDEFGHIJKL~000009\xE0\xE1\xE2\xE3 abcdefghijkl", "~000026abc~000899xyz",
                          "12~123456\x80\x81", "abc~020000defgh"}) {
        DmCase c;
        c.data = s;
        c.name = std::string("dm eci ") + std::to_string(v.size());
        v.push_back(c);
    }
    for (int i = 0; i < 6; ++i) {
        DmCase c;
        c.data = Mix(r, 5 + 40 * i, 3);
        c.binary = 1;
        c.name = "dm binary " + std::to_string(i);
        v.push_back(c);
    }
    for (int shift = 0; shift < 2; ++shift)
        for (size_t k = 0; k < a.size(); ++k) {
            DmCase c;
            c.size = DMSIZE_144;
            c.no144Shift = shift;
            c.data = Mix(r, 600 + 100 * static_cast<int>(k), 3);
            c.name = "dm 144 shift " + std::to_string(shift) + " " + std::to_string(k);
            v.push_back(c);
        }
    return v;
}

// Creates the case's symbol in rec; *final gets the data it holds (shorter
// than the case's when it was cut to fit).
int DmCreate(const DmCase& c, dmtest::Record& rec, std::string* final)
{
    tagBCDM& d = rec.bc->dm;
    d.eSize = c.size;
    d.eFormat = c.format;
    d.bRectangular = c.rectangular;
    d.bEnforceBinary = c.binary;
    d.bNo144Shift = c.no144Shift;
    d.nAppendIndex = c.appendIndex;
    d.nAppendSum = c.appendSum;
    d.nAppendFileID = c.fileId;
    std::vector<uint16_t> data = DmElems(c.data);
    rec.SetData(data);
    int rc = _CreateDataMatrix(rec.bc);
    while (c.shrink && rc == BCE_INPUT_TOO_LONG && data.size() > 1) {
        data.pop_back();
        rec.SetData(data);
        rc = _CreateDataMatrix(rec.bc);
    }
    if (final) *final = c.data.substr(0, data.size());
    return rc;
}

std::string DmHash(const DmCase& c)
{
    dmtest::Record rec;
    const tagBCDM& d = rec.bc->dm;
    const int rc = DmCreate(c, rec, nullptr);
    Hash h;
    h.Add(static_cast<uint64_t>(rc));
    if (rc == BCE_OK) {
        const tagDMSize* s = GetDatamatrixSize(d.nSizeUsed);
        h.Add(static_cast<uint64_t>(d.nSizeUsed));
        h.Add(static_cast<uint64_t>(rec.bc->nPatternLen));
        for (int i = 0; i < s->nDataWords + s->nECWords; ++i) h.Add(static_cast<unsigned char>(rec.bc->pPattern[i]));
        for (const auto& row : rec.Modules())
            for (uint8_t m : row) h.Add(m);
    }
    std::ostringstream out;
    out << std::hex << h.h;
    return out.str();
}

struct MaxiCase {
    std::string name, data;
    int mode = 4;
    const char* postal = "";
    const char* country = "";
    const char* service = "";
    int appendIndex = 0, appendSum = 0;
    const char* year = nullptr;
    bool scmInData = false, lowByte = true, escapes = false;
    bool shrink = false;  // cut the data until it fits: a full symbol
};

std::vector<MaxiCase> MaxiCases()
{
    std::vector<MaxiCase> v;
    Lcg r{777};
    // Code sets A to E and their mixtures, every length class.
    const std::vector<std::string> sets = {
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789",
        "abcdefghijklmnopqrstuvwxyz,.:;",
        "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA",
        "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8",
        "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x10\x11\x12\x13\x14\x80\x81\x82\x83\x84\x85",
        "0123456789",
        "Mixed Case 12, with: marks/!?",
    };
    for (int mode : {4, 5}) {
        for (size_t k = 0; k <= sets.size(); ++k) {
            for (int len : {1, 3, 8, 20, 45, 70, 93, 120}) {
                MaxiCase c;
                c.mode = mode;
                for (int i = 0; i < len; ++i) {
                    const std::string& set = k < sets.size() ? sets[k] : sets[r.Next(static_cast<uint32_t>(sets.size()))];
                    // Mixtures change set every few characters.
                    const int run = k < sets.size() ? len : 1 + static_cast<int>(r.Next(5));
                    for (int j = 0; j < run && i < len; ++j, ++i) c.data += set[r.Next(static_cast<uint32_t>(set.size()))];
                    --i;
                }
                c.shrink = true;
                c.name = "maxi mode " + std::to_string(mode) + " set " + std::to_string(k) + " len " +
                         std::to_string(len);
                v.push_back(c);
            }
        }
    }
    // Structured carrier messages: numeric (mode 2) and alphanumeric (mode 3) postal codes.
    const char* postals[] = {"152382802", "12345", "1", "840012345", "B1050", "AB12CD", "W1A 1AA", "X9"};
    for (const char* p : postals)
        for (int mode : {2, 3}) {
            for (int len : {1, 30, 50}) {
                MaxiCase c;
                c.mode = mode;
                c.postal = p;
                c.country = mode == 2 ? "840" : "826";
                c.service = "001";
                for (int i = 0; i < len; ++i) c.data += sets[(i / 7) % sets.size()][static_cast<size_t>(i) % 9];
                c.name = std::string("maxi scm ") + p + " " + std::to_string(mode) + " " + std::to_string(len);
                v.push_back(c);
            }
        }
    // Preamble years, structured append, the carrier message in the data, ECI.
    for (int mode : {2, 3, 4, 5}) {
        for (int i = 0; i < 4; ++i) {
            MaxiCase c;
            c.mode = mode;
            c.postal = mode == 2 ? "123456789" : "A1B2";
            c.country = "276";
            c.service = "350";
            c.appendIndex = i + 1;
            c.appendSum = 4 + i;
            c.year = i % 2 ? "27" : nullptr;
            c.data = "APPEND " + std::to_string(i) + " 1Z00004951 mixed Data";
            c.name = "maxi append " + std::to_string(mode) + " " + std::to_string(i);
            v.push_back(c);
        }
    }
    for (const char* s : {"[)>\x1e" "01\x1d" "09152382802\x1d" "840\x1d" "001\x1dREST",
                          "[)>\x1e" "01\x1d" "96AB12CD\x1d" "826\x1d" "002\x1d" "1Z123 data here",
                          "1234567\x1d" "840\x1d" "001\x1dNO PREAMBLE"}) {
        for (int mode : {2, 3}) {
            MaxiCase c;
            c.mode = mode;
            c.scmInData = true;
            c.data = s;
            c.name = "maxi scm in data " + std::to_string(v.size());
            v.push_back(c);
        }
    }
    for (const char* s : {"\\E000003AB", "abc\\E000899\xE0\xE1", "\\E032767xyz 123456789012", "Z\\E123456\x80"}) {
        MaxiCase c;
        c.escapes = true;
        c.data = s;
        c.name = std::string("maxi eci ") + std::to_string(v.size());
        v.push_back(c);
    }
    return v;
}

int MaxiCreate(const MaxiCase& c, zvtest::Record& rec, std::string* final)
{
    BCSet_Maxi_Mode(rec.bc, c.mode);
    if (c.mode <= 3 && !c.scmInData) BCSet_Maxi_SCMA(rec.bc, c.service, c.country, c.postal);
    if (c.appendSum) BCSet_Maxi_Append(rec.bc, c.appendSum, c.appendIndex);
    if (c.year) BCSet_Maxi_UsePreambleA(rec.bc, 1, c.year);
    if (c.scmInData) BCSetFormatA(rec.bc, "S");
    if (c.lowByte) BCSetEncodingMode(rec.bc, ENCMODE_LOWBYTE);
    if (c.escapes) BCSetTranslateEsc(rec.bc, 1);
    std::string data = c.data;
    int rc = rec.Create(data);
    while (c.shrink && rc == BCE_INPUT_TOO_LONG && data.size() > 1) {
        data.pop_back();
        rc = rec.Create(data);
    }
    if (final) *final = data;
    return rc;
}

std::string MaxiHash(const MaxiCase& c)
{
    zvtest::Record rec(BCT_MAXICODE);
    const int rc = MaxiCreate(c, rec, nullptr);
    Hash h;
    h.Add(static_cast<uint64_t>(rc));
    if (rc == BCE_OK) {
        for (int i = 0; i < MAXI_CODEWORDS; ++i) h.Add(static_cast<unsigned char>(rec.bc->pPattern[i]));
        for (const auto& row : *rec.bc->maxi.pGrid)
            for (uint8_t m : row) h.Add(m);
    }
    std::ostringstream out;
    out << std::hex << h.h;
    return out.str();
}

std::string TablePath()
{
    const char* env = std::getenv("ZV_SOURCE_DIR");
    return std::string(env && *env ? env : ZV_SOURCE_DIR) + "/tests/data/matrix-freeze.tsv";
}

TEST(MatrixFreeze, EverySymbolAsRecorded)
{
    std::vector<std::pair<std::string, std::string>> now;
    for (const DmCase& c : DmCases()) now.emplace_back(c.name, DmHash(c));
    for (const MaxiCase& c : MaxiCases()) now.emplace_back(c.name, MaxiHash(c));

    if (const char* out = std::getenv("ZV_FREEZE_WRITE")) {
        std::ofstream f(out);
        for (const auto& [name, hash] : now) f << name << '\t' << hash << '\n';
        GTEST_SKIP() << "table written to " << out;
    }
    std::ifstream f(TablePath());
    ASSERT_TRUE(f) << TablePath();
    std::map<std::string, std::string> recorded;
    std::string line;
    while (std::getline(f, line)) {
        const size_t tab = line.rfind('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        ASSERT_TRUE(recorded.emplace(line.substr(0, tab), line.substr(tab + 1)).second) << line;
    }
    ASSERT_EQ(recorded.size(), now.size());
    for (const auto& [name, hash] : now) {
        const auto it = recorded.find(name);
        ASSERT_NE(it, recorded.end()) << name;
        EXPECT_EQ(hash, it->second) << name;
    }
}

// Where the data leaves an encoder no choice (digits in a Data Matrix of
// a given size; MaxiCode modes 4 and 5 with data of code set A alone),
// zint 2.11 builds the recorded symbols module for module.
TEST(MatrixFreeze, PinnedSymbolsAreZints)
{
    for (const DmCase& c : DmCases()) {
        if (c.name.find(" set 0 ") == std::string::npos || c.size == 0) continue;
        SCOPED_TRACE(c.name);
        dmtest::Record rec;
        std::string data;
        ASSERT_EQ(DmCreate(c, rec, &data), BCE_OK);
        EXPECT_TRUE(rec.Modules() == dmtest::Zint(data, c.size)) << dmtest::Show(rec.Modules());
    }
    for (const MaxiCase& c : MaxiCases()) {
        if (c.name.find(" set 0 ") == std::string::npos) continue;
        SCOPED_TRACE(c.name);
        zvtest::Record rec(BCT_MAXICODE);
        std::string data;
        ASSERT_EQ(MaxiCreate(c, rec, &data), BCE_OK);
        zvtest::ZintOptions o;
        o.option1 = c.mode;
        const zvtest::ZintResult ref = zvtest::ZintEncode(57, data, o);  // zint's BARCODE_MAXICODE
        ASSERT_LT(ref.error, 5) << ref.message;
        zvtest::ModuleMatrix mine;
        for (const auto& row : *rec.bc->maxi.pGrid) mine.emplace_back(row, row + MAXI_COLUMNS);
        EXPECT_TRUE(mine == ref.rows);
    }
}

}  // namespace
