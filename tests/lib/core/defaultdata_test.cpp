// Every type whose symbology is built creates from its own sample data.
#include <gtest/gtest.h>

#include <cstring>

#include "core/barcstruct.h"
#include "support/Record.h"

namespace {

// Types without a sample, or whose creation answers BCE_NOT_IMPLEMENTED, are passed over; any
// other failure code is an error.
TEST(DefaultData, EveryBuiltTypeCreatesFromItsSample)
{
    int built = 0;
    for (int type = 1; type < BCT_COUNT; ++type) {
        const char* sample = BCGetDefaultDataByTypeA(type);
        if (!sample || !*sample) continue;
        zvtest::Record r;
        ASSERT_EQ(BCSetBCType(r.bc, type), BCE_OK);
        ASSERT_EQ(r.SetTextA(sample), BCE_OK) << type;
        const BCRESULT hr = r.Create();
        if (hr != BCE_NOT_IMPLEMENTED) {
            ++built;
            EXPECT_EQ(hr, BCE_OK) << "type " << type << " (" << BCGetBCListA()[type] << ") sample \"" << sample << "\"";
        }
    }
    // Keeps the test from passing emptily: if nearly every type were skipped, the loop would check
    // little. At least 41 must get past the skip.
    EXPECT_GT(built, 40);
}

}  // namespace
