#include <gtest/gtest.h>

#include "twod/qrsize.h"

namespace {

TEST(QRSize, CapacityRequiredVersionAndOverheads)
{
    EXPECT_EQ(QR_GetCapacity(0, 0, 0), 2953);  // version 0 answers for the largest
    EXPECT_EQ(QR_GetModules(0), 177);
    EXPECT_EQ(QR_GetModules(41), 0);
    EXPECT_EQ(QR_GetCapacity(1, 4, 0), 0);
    // 1-M: 128 data bits; 20 bits of structured append leave 12 bytes.
    EXPECT_EQ(QR_GetCapacity(1, 1, 0), 14);
    EXPECT_EQ(QR_GetCapacity(1, 1, 1), 12);
    EXPECT_EQ(QR_GetCapacity(1, 1, 2), 10);
    EXPECT_EQ(QR_GetCapacity(1, 3, 2), 3);
    EXPECT_EQ(QR_GetRequiredVersion(14, 1, 0), 1);
    EXPECT_EQ(QR_GetRequiredVersion(15, 1, 0), 2);
    EXPECT_EQ(QR_GetRequiredVersion(2953, 0, 0), 40);
    EXPECT_EQ(QR_GetRequiredVersion(2954, 0, 0), -1);
    EXPECT_EQ(QR_GetRequiredVersion(0, 3, 1), 1);
}

}  // namespace
