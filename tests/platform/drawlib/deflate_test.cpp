// The PNG row deflater, inflated by the real zlib (which checks the Adler-32
// too): rows of symbols, rows too short for a match and too wide for a match
// a row back, data that fills several blocks and moves the window; and for
// symbol rows within a tenth of zlib's best; the stream the same when the
// caller says which rows repeat.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drawlib/Deflate.h"
#include "support/ZlibOracle.h"

namespace {

#if ZV_HAVE_ZLIB_ORACLE

struct Case {
    const char* what;
    size_t rowBytes;
    size_t rows;
    std::function<uint8_t(size_t row, size_t col)> byte;
    bool symbolLike;  // compare the size with zlib's best
};

uint32_t Mix(size_t a, size_t b)
{
    uint32_t h = static_cast<uint32_t>(a * 2654435761u ^ b * 40503u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

TEST(Deflate, RowsInflateWithZlib)
{
    const Case cases[] = {
        {"bars, every row alike", 120, 236, [](size_t, size_t c) -> uint8_t { return c == 0 ? 0 : Mix(c, 7) & 0xFF; }, true},
        {"modules: bands of 9 rows", 60, 472,
         [](size_t r, size_t c) -> uint8_t { return c == 0 ? 0 : (Mix(r / 9, c / 2) & 1 ? 0xFF : 0x00); }, true},
        {"one byte a row", 1, 500, [](size_t r, size_t) -> uint8_t { return r < 250 ? 0 : 7; }, false},
        {"two bytes a row, one repeat", 2, 3, [](size_t r, size_t c) -> uint8_t { return r == 2 ? 9 : static_cast<uint8_t>(c); }, false},
        {"rows wider than the window", 40000, 6,
         [](size_t r, size_t c) -> uint8_t { return r < 3 ? static_cast<uint8_t>(c / 300) : Mix(r, c) & 3; }, false},
        {"noise in many blocks", 1001, 400, [](size_t r, size_t c) -> uint8_t { return Mix(r, c) & 0xFF; }, false},
        {"one long run", 5000, 80, [](size_t, size_t) -> uint8_t { return 0xAA; }, false},
        // A linear symbol a quarter turn round: each row is one of a few
        // rows, in runs that come back further up.
        {"bars across the rows", 38, 800,
         [](size_t r, size_t c) -> uint8_t { return c == 0 ? 0 : c < 3 ? 0xFF : (Mix(r / 3, 1) % 3) * 0x55; }, false},
        // Rows that come back once they are out of the window's reach.
        {"rows again past the window", 1000, 120,
         [](size_t r, size_t c) -> uint8_t { return c == 0 ? 0 : static_cast<uint8_t>(Mix(r % 35, c)); }, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        std::string raw;
        std::vector<uint8_t> out, hintedOut;
        drawlib::CRowDeflater z(out, t.rowBytes);
        // Told the row count and which rows repeat the last, as the PNG
        // writer tells it: the same stream, for less work.
        drawlib::CRowDeflater hinted(hintedOut, t.rowBytes, t.rows);
        std::vector<uint8_t> row(t.rowBytes), last;
        for (size_t r = 0; r < t.rows; ++r) {
            for (size_t c = 0; c < t.rowBytes; ++c) row[c] = t.byte(r, c);
            z.AddRow(row.data());
            hinted.AddRow(row.data(), r > 0 && row == last);
            last = row;
            raw.append(row.begin(), row.end());
        }
        z.Finish();
        hinted.Finish();
        EXPECT_TRUE(hintedOut == out);
        std::string back;
        ASSERT_TRUE(ZlibInflate(reinterpret_cast<const char*>(out.data()), out.size(), 15, &back));
        EXPECT_TRUE(back == raw);
        if (t.symbolLike) {
            uLongf best = compressBound(static_cast<uLong>(raw.size()));
            std::vector<Bytef> ref(best);
            ASSERT_EQ(compress2(ref.data(), &best, reinterpret_cast<const Bytef*>(raw.data()),
                                static_cast<uLong>(raw.size()), 9),
                      Z_OK);
            EXPECT_LE(out.size(), best + best / 10) << "zlib's best is " << best << " bytes";
        }
    }
}

#endif

}  // namespace
