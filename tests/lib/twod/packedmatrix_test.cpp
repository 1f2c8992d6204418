// The packed module matrix and its row operations, against a plain model of
// one byte a module, on widths about the word edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "twod/packedmatrix.h"

namespace {

using Bits = std::vector<int>;

// Module x sits in bit x & 63 of word x >> 6, lowest bit first, so x = 65 is bit 1 of word 1.
// Whole words are unpacked, padding bits included.
Bits Unpack(const uint64_t* row, int n)
{
    Bits b(static_cast<size_t>(64 * n));
    for (int x = 0; x < 64 * n; ++x) b[x] = static_cast<int>((row[x >> 6] >> (x & 63)) & 1u);
    return b;
}

TEST(PackedMatrix, RowOperationsMatchAModuleByModuleModel)
{
    unsigned seed = 7;
    for (const int cols : {1, 6, 63, 64, 65, 127, 128, 130, 177}) {
        SCOPED_TRACE(cols);
        CPackedMatrix m(3, cols);
        ASSERT_FALSE(m.Empty());
        ASSERT_EQ(m.Words(), (cols + 63) / 64);
        // The model is as long as the whole words: 65 columns give 128 entries, of which the last
        // 63 stay 0. A stray bit past the last column therefore fails the comparison.
        Bits model(static_cast<size_t>(64 * m.Words()));
        for (int x = 0; x < cols; ++x) {
            seed = seed * 1103515245u + 12345u;
            model[x] = (seed >> 16) & 1;
            m.Set(x, 1, model[x]);
        }
        const int n = m.Words();
        EXPECT_EQ(Unpack(m.Row(1), n), model);
        int dark = 0;
        for (int w = 0; w < n; ++w) dark += PopCount64(m.Row(1)[w]);
        int expectedDark = 0;
        for (int v : model) expectedDark += v;
        EXPECT_EQ(dark, expectedDark);

        for (const int k : {1, 5, 63}) {
            std::vector<uint64_t> low(static_cast<size_t>(n)), high(static_cast<size_t>(n));
            ShiftRowLow(m.Row(1), n, k, low.data());
            ShiftRowHigh(m.Row(1), n, k, high.data());
            Bits lowModel(model.size()), highModel(model.size());
            for (int x = 0; x < 64 * n; ++x) {
                // The low shift brings module x + k to x, the high shift module x - k; zeros come
                // in at the open end. With k = 5, bits 0 to 4 of word 1 must arrive in bits 59 to
                // 63 of word 0.
                lowModel[x] = x + k < 64 * n ? model[x + k] : 0;
                highModel[x] = x - k >= 0 ? model[x - k] : 0;
            }
            EXPECT_EQ(Unpack(low.data(), n), lowModel) << k;
            EXPECT_EQ(Unpack(high.data(), n), highModel) << k;
        }
        for (int from = 0; from <= cols; from += 7) {
            // These defaults are the answers when nothing is found. The walk runs downwards, so
            // the last assignment is the lowest match at or after from.
            int set = -1, clear = 64 * n;
            for (int x = 64 * n - 1; x >= from; --x) {
                if (model[x]) set = x;
                else clear = x;
            }
            EXPECT_EQ(FirstSetFrom(m.Row(1), n, from), set) << from;
            EXPECT_EQ(FirstClearFrom(m.Row(1), n, from), clear) << from;
            // SpanWord is the part of [from, cols) that falls in word w: for from 63 and cols 65,
            // bit 63 of word 0 and bit 0 of word 1.
            for (int w = 0; w < n; ++w)
                for (int b = 0; b < 64; ++b)
                    ASSERT_EQ((SpanWord(w, from, cols) >> b) & 1u, 64 * w + b >= from && 64 * w + b < cols ? 1u : 0u);
        }

        // Rows as the row drawer reads them; the words move to a record.
        m.FillDark();
        m.Set(cols - 1, 2, 0);
        tagPackedModules record = m.Release();
        EXPECT_TRUE(m.Empty());
        ASSERT_EQ(PackedBytes(record), static_cast<size_t>(3 * n) * sizeof(uint64_t));
        // The extra place is for the terminator. The filler 'x' makes sure that the terminator
        // comes from FillPackedRow.
        std::vector<char> row(static_cast<size_t>(cols) + 1, 'x');
        EXPECT_EQ(FillPackedRow(&record, 2, row.data()), BCE_OK);
        EXPECT_EQ(std::string(row.data()), std::string(static_cast<size_t>(cols - 1), 'A') + "a");
        EXPECT_EQ(PopCount64(PackedRow(record, 0)[n - 1]), cols - 64 * (n - 1));  // nothing past the last column
        free(record.pWords);
    }
}

}  // namespace
