// Every type whose symbology is built creates from its own sample data.
#include <gtest/gtest.h>

#include <cstring>

#include "core/barcstruct.h"

namespace {

TEST(DefaultData, EveryBuiltTypeCreatesFromItsSample)
{
    int built = 0;
    for (int type = 1; type < BCT_COUNT; ++type) {
        const char* sample = BCGetDefaultDataByTypeA(type);
        if (!sample || !*sample) continue;
        tag_BarCode* bc = nullptr;
        ASSERT_EQ(BCAlloc(&bc), BCE_OK);
        ASSERT_EQ(BCSetBCType(bc, type), BCE_OK);
        ASSERT_EQ(BCSetTextA(bc, sample, static_cast<int>(strlen(sample))), BCE_OK) << type;
        const BCRESULT hr = BCCreate(bc);
        if (hr != BCE_NOT_IMPLEMENTED) {
            ++built;
            EXPECT_EQ(hr, BCE_OK) << "type " << type << " (" << BCGetBCListA()[type] << ") sample \"" << sample << "\"";
        }
        BCFree(bc);
    }
    EXPECT_GT(built, 40);
}

}  // namespace
