// A copy of a created record owns a module matrix of its own, equal to the
// source's: modules(record) picks the matrix (for instance b->qr.modules).
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "core/barcstruct.h"
#include "support/Record.h"

namespace zvtest {

template <typename Modules>
void ExpectCopyOwnsModules(const tag_BarCode* src, Modules modules)
{
    Record copy;
    ASSERT_EQ(CopyBarcodeStructure(copy.bc, src), BCE_OK);
    const tagPackedModules& a = modules(copy.bc);
    const tagPackedModules& b = modules(src);
    ASSERT_NE(a.pWords, b.pWords);
    ASSERT_EQ(PackedBytes(a), PackedBytes(b));
    EXPECT_EQ(memcmp(a.pWords, b.pWords, PackedBytes(b)), 0);
}

}  // namespace zvtest
