// The Aztec encoder: symbols of every size against zint module for module,
// round trips through zxing-cpp, the bit stream of the edge cases and the
// error paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aztec_test_util.h"

using aztest::Record;

namespace {

constexpr int kZintAztec = 92;

zvtest::ModuleMatrix Zint(const std::string& data, int size, int eci = 0)
{
    zvtest::ZintOptions o;
    o.option2 = aztest::ZintSize(size);
    o.option3 = eci;
    const zvtest::ZintResult r = zvtest::ZintEncode(kZintAztec, data, o);
    EXPECT_LT(r.error, 5) << r.message;
    return r.rows;
}

TEST(Aztec, EverySizeMatchesZintAndDecodes)
{
    for (int size = 1; size <= 36; ++size) {
        SCOPED_TRACE(size);
        Record r;
        r.bc->aztec.eSize = size;
        const std::string data = "AZTEC" + std::to_string(size * 7919);
        ASSERT_EQ(r.Create(data), BCE_OK);
        EXPECT_EQ(r.bc->aztec.nSizeUsed, size);
        EXPECT_EQ(r.Modules(), Zint(data, size));
        const zvtest::Decoded d = r.Decode(size > 20 ? 4 : 3);
        EXPECT_TRUE(d.valid);
        EXPECT_EQ(aztest::Bytes(d), data);
    }
}

}  // namespace
