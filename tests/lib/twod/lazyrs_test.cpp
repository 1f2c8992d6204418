// The lazily tabled Reed-Solomon encoder gives the table's check symbols
// before, across and after the point where it builds the table, from one
// thread or several at once.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "twod/lazyrs.h"
#include "zorvanta.h"

namespace {

// Compares CLazyRS with CRSTable, which serves as the reference, on the same pseudo-random blocks.
// ExpectAsTable fills a table of its own, then feeds each block to both encoders as an interleaved
// pair and again as two single blocks. The lazy encoder is passed in by reference and keeps its
// state between calls, so repeated calls carry it past the building of its table, and several
// threads can share it.
constexpr int kDM[9] = {1, 0, 1, 1, 0, 1, 0, 0, 1};
constexpr int kMaxi[7] = {1, 1, 0, 0, 0, 0, 1};

// The first block sits at even indexes and the second at odd ones, hence the step of 2 in the
// encode calls.
struct Block {
    std::vector<uint8_t> data;  // two interleaved blocks of n
    int n;
};

std::vector<Block> Blocks(int m, unsigned seed)
{
    std::vector<Block> blocks;
    for (int n : {3, 1, 12, 40, 5, 156, 2, 0, 7, 30, 60, 9}) {
        Block b{std::vector<uint8_t>(2 * static_cast<size_t>(n)), n};
        for (auto& d : b.data) {
            // Unsigned arithmetic wraps, so a seed gives the same data on every run. Seed 1
            // becomes 1103527590, whose bits from 16 up give 198 as the first 8-bit symbol; the
            // mask keeps symbols below 2^m.
            seed = seed * 1103515245u + 12345u;
            d = static_cast<uint8_t>((seed >> 16) & ((1u << m) - 1));
        }
        blocks.push_back(b);
    }
    return blocks;
}

// Encodes every block singly and in pairs and compares with CRSTable.
void ExpectAsTable(CLazyRS& lazy, const int* poly, int m, int k, unsigned seed)
{
    CRSTable table;
    ASSERT_EQ(table.Init(poly, m, k, 0), 0);
    for (const Block& b : Blocks(m, seed)) {
        // The check symbols are interleaved like the data, k for each of the two blocks.
        std::vector<uint8_t> want(2 * static_cast<size_t>(k)), got(want.size());
        ASSERT_EQ(table.EncodePair(b.data.data(), b.data.data() + 1, b.n, 2, want.data(), want.data() + 1), 0);
        ASSERT_EQ(lazy.EncodePair(b.data.data(), b.data.data() + 1, b.n, 2, got.data(), got.data() + 1), 0);
        EXPECT_EQ(got, want) << "pair n " << b.n;
        // Clearing the pair's result keeps a single encode that writes nothing from passing on old
        // values.
        std::fill(got.begin(), got.end(), 0);
        ASSERT_EQ(lazy.Encode(b.data.data(), b.n, 2, got.data()), 0);
        ASSERT_EQ(lazy.Encode(b.data.data() + 1, b.n, 2, got.data() + 1), 0);
        EXPECT_EQ(got, want) << "single n " << b.n;
    }
}

TEST(LazyRS, SameChecksAsTheTableOnEitherSideOfItsBuild)
{
    for (int k : {5, 12, 28, 62, 68}) {
        SCOPED_TRACE(k);
        // A fresh encoder for each k, so the first pass begins before any table can have been
        // built.
        CLazyRS lazy(kDM, 8, k);
        EXPECT_EQ(lazy.Checks(), k);
        ExpectAsTable(lazy, kDM, 8, k, static_cast<unsigned>(k));
        ExpectAsTable(lazy, kDM, 8, k, 99u);  // the table built by now
    }
    CLazyRS maxi(kMaxi, 6, 20);
    ExpectAsTable(maxi, kMaxi, 6, 20, 7u);
}

TEST(LazyRS, ThreadsSharingOneEncoderAgree)
{
    CLazyRS lazy(kDM, 8, 24);
    std::vector<std::thread> threads;
    // The threads share only the lazy encoder. The seed t is captured by value because the loop
    // goes on changing it.
    for (unsigned t = 0; t < 4; ++t) threads.emplace_back([&lazy, t] { ExpectAsTable(lazy, kDM, 8, 24, t); });
    for (auto& th : threads) th.join();
}

TEST(LazyRS, RefusesWhatTheTableRefuses)
{
    // With 6-bit symbols 63 is the largest value, so 3 is valid and 64 is not. The pair call has
    // the bad symbol in its second block only.
    const uint8_t outside[2] = {3, 64};
    uint8_t ec[40] = {};
    CLazyRS small(kMaxi, 6, 10);
    EXPECT_EQ(small.Encode(outside, 2, 1, ec), BCE_INVALID_PARAMETER);
    EXPECT_EQ(small.EncodePair(outside, outside + 1, 1, 1, ec, ec + 10), BCE_INVALID_PARAMETER);
    EXPECT_EQ(small.Encode(outside, 1, 1, nullptr), BCE_INVALID_PARAMETER);
    // The constructor returns no status, so a refusal shows at the first Encode. A Reed-Solomon
    // block over 6-bit symbols has at most 63 symbols, which 64 checks alone exceed.
    CLazyRS tooMany(kMaxi, 6, 64);
    EXPECT_EQ(tooMany.Encode(outside, 1, 1, ec), BCE_INVALID_PARAMETER);
    // Symbols are passed as bytes, which cannot hold the values of a 9-bit field.
    CLazyRS bigField(kDM, 9, 4);
    EXPECT_EQ(bigField.Encode(outside, 1, 1, ec), BCE_INVALID_PARAMETER);
}

}  // namespace
