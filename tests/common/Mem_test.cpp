// The memory block: it grows only, keeps its contents while growing, and
// hands its block over on Detach.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "Mem.h"

namespace {

TEST(Mem, GrowsOnlyKeepingItsContents)
{
    qcl::CMem empty;
    EXPECT_EQ(empty.Ptr(), nullptr);
    EXPECT_EQ(empty.Size(), 0u);

    qcl::CMem mem(4);
    ASSERT_NE(mem.Ptr(), nullptr);
    EXPECT_EQ(mem.Size(), 4u);
    std::memcpy(mem.Ptr(), "abcd", 4);
    void* before = mem.Ptr();
    EXPECT_TRUE(mem.Resize(2));
    EXPECT_EQ(mem.Size(), 4u) << "never shrinks";
    EXPECT_EQ(mem.Ptr(), before);
    EXPECT_TRUE(mem.Resize(4096));
    EXPECT_EQ(mem.Size(), 4096u);
    EXPECT_EQ(std::memcmp(mem.Ptr(), "abcd", 4), 0);

    void* block = mem.Detach();
    EXPECT_EQ(mem.Ptr(), nullptr);
    EXPECT_EQ(mem.Size(), 0u);
    std::free(block);

    EXPECT_TRUE(mem.Resize(8)) << "a detached block starts again from nothing";
    EXPECT_EQ(mem.Size(), 8u);
    mem.Free();
    EXPECT_EQ(mem.Ptr(), nullptr);
    EXPECT_EQ(mem.Size(), 0u);
}

}  // namespace
