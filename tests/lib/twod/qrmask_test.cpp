// The mask evaluation of QR Code and Micro QR Code. The module-by-module
// scorer the library used before its rows were packed is kept here as the
// reference: the evaluation must give the same scores, hence the same mask,
// on every version, level and kind of data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qr_test_util.h"

using qrtest::Modules;
using qrtest::Record;

namespace {

// ---------------------------------------------------------------------------
// Reference: the module-by-module scorer, kept as it was.

constexpr int c_N2 = 3;
constexpr int c_N3 = 40;
constexpr int c_N4 = 10;

void ScorePlane(const uint8_t* v, const uint8_t* padded, uint8_t* visited, int size, tagQRMaskResult& r)
{
    const int ps = size + 2;
    static const uint8_t finder[7] = {1, 0, 1, 1, 1, 0, 1};
    auto at = [v, size](int x, int y) { return v[x + y * size]; };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int c = at(x, y);
            // dark / light balance
            if (c)
                ++r.nDark;
            else
                ++r.nLight;
            // neighbours of the same colour; the padded plane's border
            // (value 2) matches neither colour
            const uint8_t* p = padded + (x + 1) + (y + 1) * ps;
            const int same = (p[-ps - 1] == c) + (p[-ps] == c) + (p[-ps + 1] == c) + (p[-1] == c) + (p[1] == c) +
                             (p[ps - 1] == c) + (p[ps] == c) + (p[ps + 1] == c);
            if (same > 5)
                r.nAdjacent += same - 2;
            // finder-like runs 1:1:3:1:1, which start dark
            if (c && x <= size - 7) {
                bool match = true;
                for (int i = 0; i < 7 && match; ++i)
                    match = at(x + i, y) == finder[i];
                if (match)
                    r.nFinder += c_N3;
            }
            if (c && y <= size - 7) {
                bool match = true;
                for (int i = 0; i < 7 && match; ++i)
                    match = at(x, y + i) == finder[i];
                if (match)
                    r.nFinder += c_N3;
            }
            // blocks of one colour
            if (x < size - 1 && y < size - 1 && !visited[x + y * size]) {
                visited[x + y * size] = 1;
                int w = 0;
                while (x + w < size && at(x + w, y) == c && at(x + w, y + 1) == c) {
                    visited[x + w + y * size] = 1;
                    visited[x + w + (y + 1) * size] = 1;
                    ++w;
                }
                if (w >= 2) {
                    int h = 2;
                    while (y + h < size) {
                        int i = 0;
                        for (; i < w; ++i) {
                            if (at(x + i, y + h) != c)
                                break;
                            visited[x + i + (y + h) * size] = 1;
                        }
                        if (i < w) {
                            for (int j = 0; j <= i; ++j)
                                visited[x + j + (y + h) * size] = 0;
                            break;
                        }
                        ++h;
                    }
                    r.nBlocks += c_N2 * (h - 1) * (w - 1);
                }
            }
        }
    }
}

// Scores of the eight masks of a matrix with its function patterns and
// codewords placed (format and version areas still light).
std::vector<int> ReferenceScoresQR(const CQRMatrix& m)
{
    const int size = m.GetSize();
    const int ps = size + 2;
    std::vector<uint8_t> values(static_cast<size_t>(size) * size), visited(values.size());
    std::vector<uint8_t> padded(static_cast<size_t>(ps) * ps, 2);
    std::vector<int> scores(8);
    for (int k = 0; k < 8; ++k) {
        tagQRMaskResult r{};
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                values[x + y * size] = padded[(x + 1) + (y + 1) * ps] = static_cast<uint8_t>(m.GetMasked(x, y, k));
        std::fill(visited.begin(), visited.end(), 0);
        ScorePlane(values.data(), padded.data(), visited.data(), size, r);
        const double p = 100.0 * r.nDark / (r.nDark + r.nLight);
        const int dev = static_cast<int>((p - 50.0) / 5.0);
        scores[k] = r.nFinder + r.nAdjacent + r.nBlocks + abs(c_N4 * dev);
    }
    return scores;
}

// Micro QR: dark modules of the right column and the bottom row.
int ReferenceMaskMQR(const CQRMatrix& m)
{
    const int size = m.GetSize();
    int best = 0, bestScore = -1;
    for (int k = 0; k < 4; ++k) {
        int s1 = 0, s2 = 0;
        for (int i = 0; i < size; ++i) {
            s1 += m.GetMasked(size - 1, i, MaskMQRToQR(k));
            s2 += m.GetMasked(i, size - 1, MaskMQRToQR(k));
        }
        const int score = s1 < s2 ? 16 * s1 + s2 : 16 * s2 + s1;
        if (score > bestScore) {
            bestScore = score;
            best = k;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------

// Deterministic data of three kinds, long enough to fill most of the
// version asked for.
std::string Data(int kind, int length, unsigned seed)
{
    std::string s;
    unsigned x = seed * 2654435761u + 12345u;
    for (int i = 0; i < length; ++i) {
        x = x * 1103515245u + 12345u;
        const unsigned r = x >> 16;
        switch (kind) {
        case 0: s += static_cast<char>('0' + r % 10); break;
        case 1: s += "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 $%*+-./:"[r % 45]; break;
        default: s += static_cast<char>(r & 0xFF); break;
        }
    }
    return s;
}

// Characters of each kind that fit data codewords at once with room to spare
// for the mode and count indicators.
int Fit(int kind, int dataWords)
{
    const int bits = 8 * dataWords - 24;
    switch (kind) {
    case 0: return bits * 3 / 10;
    case 1: return bits * 2 / 11;
    default: return bits / 8;
    }
}

struct Placed {
    std::unique_ptr<CQRMatrix> matrix;
    int chosen = -1;  // the mask the finished matrix uses
};

// Creates the symbol of `length` characters of a kind, fewer when they do
// not fit, and gives its matrix up to the mask choice and the mask the whole
// build chose.
Placed Place(Record& r, int kind, int length, unsigned seed)
{
    Placed p;
    BCRESULT hr = BCE_INPUT_TOO_LONG;
    for (; length > 0 && hr == BCE_INPUT_TOO_LONG; --length) {
        r.SetText(Data(kind, length, seed));
        hr = _CreateQRCode(r.bc);
    }
    EXPECT_EQ(hr, BCE_OK);
    p.matrix = std::make_unique<CQRMatrix>(r.bc);
    EXPECT_EQ(_GenFuncPatterns(*p.matrix), BCE_OK);
    EXPECT_EQ(_ComputePlacement(*p.matrix), BCE_OK);
    CQRMatrix whole(r.bc);
    EXPECT_EQ(_QRBuildMatrix(whole), BCE_OK);
    p.chosen = whole.GetMask();
    return p;
}

TEST(QRMask, ScoresAndChoiceMatchTheReferenceOnEveryVersionAndLevel)
{
    for (int version = 1; version <= 40; ++version) {
        for (int level = 0; level < 4; ++level) {
            const int words = CQRVersionInfo::GetQRVersionInfo(version, BCT_QRCODE)->GetDataWords(level);
            for (int kind = 0; kind < 3; ++kind) {
                // Full, and a short text that leaves mostly pad codewords.
                for (const int length : {Fit(kind, words), 1 + version % 7}) {
                    SCOPED_TRACE("version " + std::to_string(version) + " level " + std::to_string(level) +
                                 " kind " + std::to_string(kind) + " length " + std::to_string(length));
                    Record r(BCT_QRCODE);
                    r.bc->qr.eVersion = version;
                    r.bc->qr.eECLevel = level;
                    r.bc->qr.eMBCompaction = 0;
                    const Placed p = Place(r, kind, length, static_cast<unsigned>(version * 16 + level * 4 + kind));
                    ASSERT_EQ(p.matrix->GetSize(), 17 + 4 * version);
                    const std::vector<int> expected = ReferenceScoresQR(*p.matrix);
                    std::vector<int> scores(8);
                    ASSERT_EQ(_ScoreMasksQR(*p.matrix, scores.data()), BCE_OK);
                    ASSERT_EQ(scores, expected);
                    const int best = static_cast<int>(std::min_element(expected.begin(), expected.end()) -
                                                      expected.begin());
                    ASSERT_EQ(p.chosen, best);
                }
            }
        }
    }
}

TEST(QRMask, MicroChoiceMatchesTheReference)
{
    const int levels[5] = {0, 1, 2, 2, 3};  // levels each of M1..M4 has
    for (int version = 1; version <= 4; ++version) {
        for (int level = 0; level < levels[version]; ++level) {
            const int words = CQRVersionInfo::GetQRVersionInfo(version, BCT_MICROQR)->GetDataWords(level);
            for (int kind = 0; kind < (version == 1 ? 1 : version == 2 ? 2 : 3); ++kind) {
                for (unsigned seed = 0; seed < 6; ++seed) {
                    const int length = std::max(1, (Fit(kind, words + 3) * static_cast<int>(seed + 1)) / 6);
                    SCOPED_TRACE("M" + std::to_string(version) + " level " + std::to_string(level) + " kind " +
                                 std::to_string(kind) + " length " + std::to_string(length));
                    Record r(BCT_MICROQR);
                    r.bc->mqr.eVersion = version;
                    r.bc->qr.eECLevel = level;
                    r.bc->qr.eMBCompaction = 0;
                    const Placed p = Place(r, kind, length, seed * 7 + static_cast<unsigned>(version));
                    ASSERT_EQ(p.chosen, ReferenceMaskMQR(*p.matrix));
                }
            }
        }
    }
}

}  // namespace

namespace {

// Data that every encoder writes in one mode: zint then builds the same
// codewords.
std::string Upper(int length, unsigned seed)
{
    std::string s = Data(2, length, seed);
    for (char& c : s)
        c = static_cast<char>('A' + static_cast<unsigned char>(c) % 26);
    return s;
}

std::string Lower(int length, unsigned seed)
{
    std::string s = Upper(length, seed);
    for (char& c : s)
        c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A few choices written down: the symbol of the mask chosen, drawn by zint
// with that mask set, is ours module for module and reads back.
TEST(QRMask, FixedChoicesAgainstZint)
{
    struct Choice {
        bool micro;
        std::string data;
        int version;
        int level;
        int mask;
    } const choices[] = {
        {false, "01234567", 1, 1, 2},
        {false, "HELLO WORLD", 2, 0, 4},
        {false, Lower(80, 3), 6, 1, 7},
        {false, Upper(130, 4), 9, 3, 0},
        {false, Data(0, 600, 5), 14, 2, 1},
        {false, Lower(600, 6), 25, 0, 3},
        {false, Lower(1200, 7), 40, 3, 3},
        {true, "12345", 1, 0, 2},
        {true, "ABCDE", 2, 1, 0},
        {true, Lower(7, 8), 3, 0, 2},
        {true, Upper(12, 9), 4, 2, 3},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(std::string(c.micro ? "M" : "") + std::to_string(c.version) + " level " +
                     std::to_string(c.level));
        Record r(c.micro ? BCT_MICROQR : BCT_QRCODE);
        r.SetText(c.data);
        (c.micro ? r.bc->mqr.eVersion : r.bc->qr.eVersion) = c.version;
        r.bc->qr.eECLevel = c.level;
        r.bc->qr.eMBCompaction = 0;
        ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
        EXPECT_EQ(r.bc->qr.nMaskUsed, c.mask);
        const Modules m = qrtest::BuildModules(r.bc);
        EXPECT_TRUE(m == qrtest::Zint(c.micro, c.data, c.version, c.level, r.bc->qr.nMaskUsed)) << qrtest::Show(m);
        const auto res = qrtest::Decode(m, c.micro);
        ASSERT_TRUE(res.isValid());
        EXPECT_EQ(qrtest::Bytes(res), c.data);
    }
}

}  // namespace
