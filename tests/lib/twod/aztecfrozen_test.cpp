// The encoder's symbols frozen: a few hundred varied inputs (random mixes of
// every character class, punctuation pairs, digits, bytes, ECI, FNC1,
// structured append, requested sizes, error correction levels, all-binary,
// runes and long data) each give a module matrix whose hash was recorded
// from the encoder that first made them. Any change in a mode choice, a
// codeword, the size choice or the placement changes a hash. Set
// ZV_AZTEC_FROZEN_PRINT=1 to print the table afresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "aztec_test_util.h"

using aztest::Record;

namespace {

struct Settings {
    int size = 0;
    int ecPercent = -1;
    int binary = 0;
    int rune = 0;
    int format = 0;
    const char* specifier = "";
    bool append = false;
    const char* messageId = nullptr;
    uint8_t index = 'A', total = 'A';
};

// FNV-1a over the status, the size and every module.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    int symbols = 0, created = 0;
    void Add(uint64_t v)
    {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
};

void AddSymbol(Hash& hash, const std::vector<uint16_t>& data, const Settings& s)
{
    Record r;
    tagBCAztec& a = r.bc->aztec;
    a.eSize = s.size;
    a.nECPercent = s.ecPercent;
    a.bEnforceBinary = s.binary;
    a.bRuneMode = s.rune;
    a.eFormat = s.format;
    snprintf(a.szFormatSpecifier, sizeof a.szFormatSpecifier, "%s", s.specifier);
    a.bAppendActive = s.append;
    if (s.messageId) a.pszMessageID = strdup(s.messageId);
    a.cAppendIndex = s.index;
    a.cAppendTotal = s.total;
    r.SetData(data);
    const int status = _CreateAztec(r.bc);
    ++hash.symbols;
    hash.created += status == BCE_OK;
    hash.Add(static_cast<uint32_t>(status));
    if (status != BCE_OK) return;
    hash.Add(static_cast<uint64_t>(a.nSizeUsed));
    const int n = Aztec_GetSymbolModules(r.bc);
    hash.Add(static_cast<uint64_t>(n));
    uint64_t word = 0;
    int bits = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            word = word << 1 | static_cast<uint64_t>(Aztec_Module(r.bc, x, y));
            if (++bits == 64) {
                hash.Add(word);
                word = 0;
                bits = 0;
            }
        }
    hash.Add(word);
}

std::vector<uint16_t> Elems(const std::string& s) { return Record::Elems(s); }

// A random mix: runs of one class, the class changing now and then; a
// class may be a function code.
std::vector<uint16_t> RandomMix(std::mt19937& rng, int len)
{
    static const std::string classes[] = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz", "0123456789",
                                          " ", ".,:", "\r\n", "!\"#$%&'()*+-/;<=>?[]{}",
                                          std::string("@\\^_`|~\x01\x07\x0b\x1b\x1f\x7f", 14),
                                          std::string("\x80\x81\x9f\xA0\xC3\xFF\x00\x0e\x10\x1a", 10), ". ", ", ",
                                          ": ", "\r\n"};
    constexpr int kClasses = 13;
    std::vector<uint16_t> v;
    unsigned cls = rng() % kClasses;
    while (static_cast<int>(v.size()) < len) {
        if (rng() % 4 == 0) cls = rng() % (kClasses + 1);
        if (cls == kClasses) {
            // A function code: FNC1, or an ECI with 1 to 6 digits.
            if (rng() % 2) {
                v.push_back(FC_FNC1);
            } else {
                v.push_back(FC_ECI);
                const int digits = 1 + static_cast<int>(rng() % 6);
                for (int i = 0; i < digits; ++i) v.push_back(static_cast<uint16_t>('0' + rng() % 10));
            }
            cls = rng() % kClasses;
            continue;
        }
        const std::string& c = classes[cls];
        if (cls >= 9) {
            for (char ch : c) v.push_back(static_cast<unsigned char>(ch));
        } else {
            v.push_back(static_cast<unsigned char>(c[rng() % c.size()]));
        }
    }
    return v;
}

struct Group {
    const char* name;
    std::function<void(Hash&)> fill;
};

std::vector<Group> Groups()
{
    std::vector<Group> g;
    // Random mixes, 16 inputs a group, lengths growing group by group.
    for (int i = 0; i < 16; ++i) {
        g.push_back({"random", [i](Hash& h) {
                         std::mt19937 rng(1000u + static_cast<unsigned>(i));
                         const int most = i < 8 ? 40 : i < 14 ? 300 : 1200;
                         for (int j = 0; j < 16; ++j)
                             AddSymbol(h, RandomMix(rng, 1 + static_cast<int>(rng() % most)), {});
                     }});
    }
    // Every string of three characters from an alphabet around the
    // punctuation pairs and the look-ahead characters, a group per first
    // character.
    static const std::string alphabet("Aa1 .,:\r\n@!\x80", 12);
    for (char first : alphabet) {
        g.push_back({"triples", [first](Hash& h) {
                         for (char b : alphabet)
                             for (char c : alphabet) AddSymbol(h, Elems(std::string{first, b, c}), {});
                     }});
    }
    // Pairs and look-ahead characters before digits far away.
    g.push_back({"far digits", [](Hash& h) {
                     for (const char* head : {"AB. ", "ab, ", "AB.", "X\r", "x\r\n", "A B", "a b", "@\r", "A: "})
                         for (int gap : {0, 1, 5, 40})
                             for (const char* tail : {"12", "@", "\r\n", "xyz", "", ". 3"})
                                 AddSymbol(h, Elems(head + std::string(static_cast<size_t>(gap), 'Q') + tail), {});
                 }});
    g.push_back({"digits", [](Hash& h) {
                     std::string s;
                     for (int n = 1; n <= 300; n += 13) {
                         while (static_cast<int>(s.size()) < n) s += static_cast<char>('0' + s.size() * 7 % 10);
                         AddSymbol(h, Elems(s), {});
                         AddSymbol(h, Elems(s + " " + s + ".5," + s), {});
                     }
                 }});
    g.push_back({"bytes", [](Hash& h) {
                     for (int n : {1, 2, 31, 32, 33, 100, 500}) {
                         std::vector<uint16_t> v;
                         for (int i = 0; i < n; ++i) v.push_back(static_cast<uint16_t>((i * 37 + 128) % 256));
                         AddSymbol(h, v, {});
                         Settings binary;
                         binary.binary = 1;
                         AddSymbol(h, v, binary);
                     }
                 }});
    g.push_back({"functions", [](Hash& h) {
                     for (const char* eci : {"3", "26", "000026", "899", "123456", "000000", "1234567"}) {
                         std::vector<uint16_t> v = Elems("AB");
                         v.push_back(FC_ECI);
                         for (const char* p = eci; *p; ++p) v.push_back(static_cast<unsigned char>(*p));
                         const std::vector<uint16_t> tail = Elems("x1.");
                         v.insert(v.end(), tail.begin(), tail.end());
                         AddSymbol(h, v, {});
                     }
                     for (const char* text : {"AB", "ab", "12", "@@", "..", "\x80"}) {
                         std::vector<uint16_t> v = Elems(text);
                         v.push_back(FC_FNC1);
                         v.push_back(FC_FNC1);
                         const std::vector<uint16_t> tail = Elems(text);
                         v.insert(v.end(), tail.begin(), tail.end());
                         AddSymbol(h, v, {});
                     }
                     AddSymbol(h, {FC_FNC2}, {});
                 }});
    g.push_back({"formats", [](Hash& h) {
                     for (int format : {1, 2})
                         for (const char* spec : {"", "A", "z", "07", "AB"})
                             for (const char* text : {"0112345678901231", "abc", "A"}) {
                                 Settings s;
                                 s.format = format;
                                 s.specifier = spec;
                                 AddSymbol(h, Elems(text), s);
                             }
                 }});
    g.push_back({"structured append", [](Hash& h) {
                     for (const char* id : {static_cast<const char*>(nullptr), "", "ID", "msg42", "A B"})
                         for (uint8_t index : {'A', 'C', 'Z'})
                             for (const char* text : {"PART", "part two", "12 34"}) {
                                 Settings s;
                                 s.append = true;
                                 s.messageId = id;
                                 s.index = index;
                                 s.total = 'Z';
                                 AddSymbol(h, Elems(text), s);
                             }
                 }});
    g.push_back({"sizes", [](Hash& h) {
                     for (int size = 1; size <= 36; ++size)
                         for (int n : {1, 10, 60}) {
                             Settings s;
                             s.size = size;
                             AddSymbol(h, Elems(std::string(static_cast<size_t>(n), 'M') + "ixed 1.5"), s);
                         }
                 }});
    g.push_back({"error correction", [](Hash& h) {
                     for (int ec : {0, 5, 23, 50, 89, 100})
                         for (int n : {5, 50, 500}) {
                             Settings s;
                             s.ecPercent = ec;
                             AddSymbol(h, Elems(std::string(static_cast<size_t>(n), 'e')), s);
                         }
                 }});
    g.push_back({"runes", [](Hash& h) {
                     for (const char* v : {"0", "1", "7", "99", "128", "255", "256", "12a", ""}) {
                         Settings s;
                         s.rune = 1;
                         AddSymbol(h, Elems(v), s);
                     }
                 }});
    g.push_back({"long", [](Hash& h) {
                     std::string upper, text, spaced;
                     for (int i = 0; i < 3000; ++i) upper += static_cast<char>('A' + i * 7 % 26);
                     for (int i = 0; static_cast<int>(text.size()) < 2500; ++i)
                         text += "Line " + std::to_string(i) + ": some text, more. END\r\n";
                     for (int i = 0; static_cast<int>(spaced.size()) < 3000; ++i) spaced += "WORD ";
                     for (const std::string* s : {&upper, &text, &spaced}) {
                         AddSymbol(h, Elems(*s), {});
                         AddSymbol(h, Elems(s->substr(0, 1000)), {});
                     }
                     std::mt19937 rng(99);
                     AddSymbol(h, RandomMix(rng, 2500), {});
                     std::vector<uint16_t> bytes;
                     for (int i = 0; i < 1769; ++i) bytes.push_back(static_cast<uint16_t>(rng() % 256));
                     AddSymbol(h, bytes, {});
                 }});
    return g;
}

// Recorded from the encoder as it was before its look-ahead, bit writing
// and error correction were made linear in the length of the data.
const uint64_t c_frozen[] = {
    0x8c3996c11a8affa6ull,  // random: 16 symbols, 16 created
    0xcddb0263f43003bfull,  // random: 16 symbols, 16 created
    0x34260498f96d71f8ull,  // random: 16 symbols, 16 created
    0xbd7a2ed4a938cd39ull,  // random: 16 symbols, 16 created
    0xd0a99862e73afa70ull,  // random: 16 symbols, 16 created
    0x58a98037091615a2ull,  // random: 16 symbols, 16 created
    0x23cf4cd991268689ull,  // random: 16 symbols, 16 created
    0x56e8916c7c1caa86ull,  // random: 16 symbols, 16 created
    0x09227cc51eff1881ull,  // random: 16 symbols, 16 created
    0xfacf61aa12b8e530ull,  // random: 16 symbols, 16 created
    0x6d01a24e829868f4ull,  // random: 16 symbols, 16 created
    0xa46258dc6ff78492ull,  // random: 16 symbols, 16 created
    0xf6b2e8c36c352779ull,  // random: 16 symbols, 16 created
    0xa3d53a40094ccb0bull,  // random: 16 symbols, 16 created
    0xe3eb10ef6ce752d0ull,  // random: 16 symbols, 16 created
    0xe04f5af96eab832dull,  // random: 16 symbols, 16 created
    0x5846d3ab4063470dull,  // triples: 144 symbols, 144 created
    0xe962110290279714ull,  // triples: 144 symbols, 144 created
    0x9472876cffa24493ull,  // triples: 144 symbols, 144 created
    0xd3a9aae709cce444ull,  // triples: 144 symbols, 144 created
    0x2f9b3a1772720ca8ull,  // triples: 144 symbols, 144 created
    0x51bdc2e14f9ea39eull,  // triples: 144 symbols, 144 created
    0xa2e6e57721c408f5ull,  // triples: 144 symbols, 144 created
    0xcd47039df6c3d36dull,  // triples: 144 symbols, 144 created
    0x2ce4a4f6a0dde765ull,  // triples: 144 symbols, 144 created
    0xe25d2c6d5081d111ull,  // triples: 144 symbols, 144 created
    0x1252ed843b973338ull,  // triples: 144 symbols, 144 created
    0xb58977dcb5dc8a79ull,  // triples: 144 symbols, 144 created
    0x7ce8e2f781992674ull,  // far digits: 216 symbols, 216 created
    0x17d4e10188f0f1eeull,  // digits: 48 symbols, 48 created
    0xbd6333b9ab2a506bull,  // bytes: 14 symbols, 14 created
    0xb94da18a5161b724ull,  // functions: 14 symbols, 13 created
    0x310f43716ae2e1dbull,  // formats: 30 symbols, 24 created
    0xbc7d9ce927ed424cull,  // structured append: 45 symbols, 36 created
    0x8c894b0e7b4c0644ull,  // sizes: 108 symbols, 100 created
    0xc37943c3606c94faull,  // error correction: 18 symbols, 14 created
    0xbf705932af22850dull,  // runes: 9 symbols, 7 created
    0x8ac77b749ecfd50eull,  // long: 8 symbols, 7 created
};

TEST(AztecFrozen, EverySymbolIsUnchanged)
{
    const std::vector<Group> groups = Groups();
    const bool print = std::getenv("ZV_AZTEC_FROZEN_PRINT") != nullptr;
    if (!print) {
        ASSERT_EQ(std::size(c_frozen), groups.size());
    }
    for (size_t i = 0; i < groups.size(); ++i) {
        Hash h;
        groups[i].fill(h);
        if (print) {
            std::printf("    0x%016llxull,  // %s: %d symbols, %d created\n", static_cast<unsigned long long>(h.h),
                        groups[i].name, h.symbols, h.created);
        } else {
            EXPECT_EQ(h.h, c_frozen[i]) << "group " << i << " (" << groups[i].name << ")";
        }
    }
}

}  // namespace
