// The encoders' bit stream against a plain list of bits: appends of 0 to 64
// bits at every bit offset, values with bits set above the field, reads
// across byte boundaries, exact writes, and the fixed buffer's limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/bitstream.h"

namespace {

void AppendModel(std::vector<int>& model, uint64_t value, int n)
{
    for (int b = n - 1; b >= 0; --b) model.push_back(static_cast<int>((value >> b) & 1));
}

uint64_t ReadModel(const std::vector<int>& model, size_t pos, int n)
{
    uint64_t v = 0;
    for (int k = 0; k < n; ++k) v = v << 1 | static_cast<uint64_t>(model[pos + static_cast<size_t>(k)]);
    return v;
}

// The first `bits` bits of the stream's bytes, as written.
void ExpectSame(const BitStream& s, const std::vector<int>& model)
{
    ASSERT_EQ(s.Length(), model.size());
    for (size_t i = 0; i < model.size(); ++i)
        ASSERT_EQ((s.Bytes()[i / 8] >> (7 - i % 8)) & 1, model[i]) << "bit " << i;
}

TEST(BitStream, FieldsOfEveryWidthAtEveryOffsetWithHighBitsIgnored)
{
    std::mt19937_64 rng(7);
    for (int offset = 0; offset < 8; ++offset) {
        for (int n = 0; n <= 64; ++n) {
            BitStream s;
            std::vector<int> model;
            s.Append(0x5A, offset);
            AppendModel(model, 0x5A, offset);
            const uint64_t value = rng() | uint64_t{1} << 63;  // bits above n set
            ASSERT_TRUE(s.Append(value, n));
            AppendModel(model, value, n);
            ASSERT_TRUE(s.Append(~uint64_t{0}, 3));  // the next field lands after it
            AppendModel(model, ~uint64_t{0}, 3);
            ExpectSame(s, model);
            const uint64_t mask = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
            EXPECT_EQ(s.Read(static_cast<size_t>(offset), n), value & mask) << offset << " " << n;
        }
    }
}

TEST(BitStream, LongRandomStreamReadsBackAnywhere)
{
    std::mt19937_64 rng(11);
    BitStream s;
    std::vector<int> model;
    for (int i = 0; i < 2000; ++i) {
        const int n = static_cast<int>(rng() % 65);
        const uint64_t v = rng();
        ASSERT_TRUE(s.Append(v, n));
        AppendModel(model, v, n);
    }
    ExpectSame(s, model);
    for (int i = 0; i < 5000; ++i) {
        const int n = static_cast<int>(rng() % 65);
        const size_t pos = static_cast<size_t>(rng() % (model.size() - 64));
        ASSERT_EQ(s.Read(pos, n), ReadModel(model, pos, n)) << pos << " " << n;
    }
}

TEST(BitStream, ZeroBitsAndBadWidthsChangeNothing)
{
    BitStream s;
    EXPECT_TRUE(s.Append(~uint64_t{0}, 0));
    EXPECT_EQ(s.Length(), 0u);
    EXPECT_FALSE(s.Append(1, 65));
    EXPECT_FALSE(s.Append(1, -1));
    EXPECT_EQ(s.Length(), 0u);
    EXPECT_EQ(s.Read(0, 0), 0u);
    EXPECT_TRUE(s.Write(3, 1, 0));
    EXPECT_EQ(s.Length(), 0u);
}

// A write replaces its bits only, inside the stream or past its end.
TEST(BitStream, WriteChangesExactlyItsBits)
{
    std::mt19937_64 rng(3);
    BitStream s;
    std::vector<int> model;
    for (int i = 0; i < 40; ++i) {
        const uint64_t v = rng();
        s.Append(v, 64);
        AppendModel(model, v, 64);
    }
    for (int i = 0; i < 500; ++i) {
        const int n = static_cast<int>(rng() % 65);
        const size_t pos = static_cast<size_t>(rng() % (model.size() - 64));
        const uint64_t v = rng();
        ASSERT_TRUE(s.Write(pos, v, n));
        for (int k = 0; k < n; ++k) model[pos + static_cast<size_t>(k)] = static_cast<int>((v >> (n - 1 - k)) & 1);
    }
    ExpectSame(s, model);
    // Past the end the stream grows to the written field.
    ASSERT_TRUE(s.Write(model.size() + 5, 0x3, 2));
    EXPECT_EQ(s.Length(), model.size() + 7);
    EXPECT_EQ(s.Read(model.size() + 5, 2), 3u);
}

// The caller's bytes: the kept bits before the stream stay, a field that
// does not fit is refused whole, and appends near the end take the slow road.
TEST(BitStream, FixedBytesStopAtTheirCapacity)
{
    for (size_t cap : {size_t{12}, size_t{64}, size_t{77}, size_t{160}}) {
        std::vector<uint8_t> bytes((cap + 7) / 8, 0xFF);
        BitStream s(bytes.data(), cap, 3);  // the first three bits were written before
        std::vector<int> model{1, 1, 1};
        std::mt19937_64 rng(cap);
        for (;;) {
            const int n = static_cast<int>(rng() % 33);
            const uint64_t v = rng();
            if (model.size() + static_cast<size_t>(n) > cap) {
                EXPECT_FALSE(s.Append(v, n));
                EXPECT_FALSE(s.Write(cap - 1, v, 2));
                const int rest = static_cast<int>(cap - model.size());
                ASSERT_TRUE(s.Append(v, rest));  // the last bits fill it exactly
                AppendModel(model, v, rest);
                break;
            }
            ASSERT_TRUE(s.Append(v, n));
            AppendModel(model, v, n);
        }
        ExpectSame(s, model);
        EXPECT_FALSE(s.Reserve(cap + 1));
        EXPECT_EQ(s.Read(cap - 4, 8), ReadModel(model, cap - 4, 4) << 4) << "bits past the capacity read 0";
        s.Truncate(5);
        EXPECT_EQ(s.Length(), 5u);
        ASSERT_TRUE(s.Append(0, 7));
        EXPECT_EQ(s.Read(0, 12), ReadModel(model, 0, 5) << 7);
    }
}

TEST(BitStream, ReserveKeepsTheBits)
{
    BitStream s;
    s.Append(0xABCDEF, 24);
    ASSERT_TRUE(s.Reserve(100000));
    EXPECT_GE(s.Capacity(), 100000u);
    EXPECT_EQ(s.Read(0, 24), 0xABCDEFu);
    EXPECT_EQ(s.Length(), 24u);
}

}  // namespace
