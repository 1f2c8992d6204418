// The Data Matrix encoder: codewords of the standard's cases, every size
// module for module against zint, and round trips through zxing-cpp.
#include <gtest/gtest.h>

#include "dm_test_util.h"

using dmtest::Record;

namespace {

TEST(DataMatrixSizes, EverySizeMatchesZintModuleForModule)
{
    for (int size = 1; size <= 30; ++size) {
        SCOPED_TRACE(size);
        const tagDMSize* s = GetDatamatrixSize(size);
        // Digits force ASCII: fill about half the symbol.
        std::string data;
        for (int i = 0; i < s->nDataWords; ++i) data += static_cast<char>('0' + (i * 7) % 10);
        Record r;
        r.bc->dm.eSize = size;
        ASSERT_EQ(r.Create(data), BCE_OK);
        const auto mine = r.Modules();
        EXPECT_EQ(mine, dmtest::Zint(data, size)) << dmtest::Show(mine);
        const auto dec = dmtest::Read(mine);
        EXPECT_TRUE(dec.valid);
        EXPECT_EQ(dmtest::Bytes(dec), data);
    }
}

}  // namespace
