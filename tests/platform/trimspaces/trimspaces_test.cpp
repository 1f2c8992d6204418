/*
 * Runs _TrimSpaces on a private copy of the text through Trim, then compares the returned front
 * count and the text that is left for the modes tried.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "trimspaces/TrimSpaces.h"

namespace {

struct Trimmed {
    long front;
    std::string rest;
};

Trimmed Trim(int mode, const std::string& s)
{
    std::string buf = s;
    char* data = buf.data();
    long len = static_cast<long>(buf.size());
    // The call may change both data and len, so the rest is built from them and not from buf.
    const long front = _TrimSpaces(mode, &data, &len);
    return {front, std::string(data, static_cast<size_t>(len))};
}

TEST(TrimSpaces, Modes)
{
    const std::string s = " \t AB C \r\n";
    EXPECT_EQ(Trim(TRIM_NONE, s).rest, s);
    EXPECT_EQ(Trim(TRIM_LEADING, s).rest, "AB C \r\n");
    // Blank, tab and blank stand before the A, hence 3.
    EXPECT_EQ(Trim(TRIM_LEADING, s).front, 3);
    EXPECT_EQ(Trim(TRIM_TRAILING, s).rest, " \t AB C");
    EXPECT_EQ(Trim(TRIM_TRAILING, s).front, 0);
    EXPECT_EQ(Trim(TRIM_BOTH, s).rest, "AB C");
    EXPECT_EQ(Trim(7, s).rest, s);
    // All white: everything goes, counted at the front.
    EXPECT_EQ(Trim(TRIM_BOTH, "   ").rest, "");
    EXPECT_EQ(Trim(TRIM_BOTH, "   ").front, 3);
    EXPECT_EQ(Trim(TRIM_TRAILING, "   ").front, 0);
    EXPECT_EQ(Trim(TRIM_BOTH, "").front, 0);
    EXPECT_EQ(_TrimSpaces(TRIM_BOTH, nullptr, nullptr), 0);
}

}  // namespace
