// The image and font libraries are loaded when first used, not with the
// library: the shared library names none of them as needed, each table
// loads from the library the build found, and a library or function that
// is not there gives no table instead of a crash.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "drawlib/ImageLibs.h"

namespace {

TEST(ImageLibs, SharedLibraryNeedsNoneOfThemAtLoad)
{
    const std::string cmd = std::string("readelf -d '") + ZV_LIBRARY_FILE + "' 2>/dev/null";
    std::FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string dynamic;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) dynamic += buf;
    pclose(p);
    if (dynamic.empty()) GTEST_SKIP() << "readelf is not there";
    ASSERT_NE(dynamic.find("(NEEDED)"), std::string::npos);
    for (const char* lib : {"libtiff", "libjpeg", "libgif", "libfreetype", "libfontconfig", "libpng"})
        EXPECT_EQ(dynamic.find(std::string("[") + lib), std::string::npos) << lib;
}

TEST(ImageLibs, TablesLoadAndMissingPiecesGiveNone)
{
    ASSERT_NE(drawlib::Tiff(), nullptr);
    ASSERT_NE(drawlib::Jpeg(), nullptr);
    ASSERT_NE(drawlib::Gif(), nullptr);
    ASSERT_NE(drawlib::FreeType(), nullptr);
    ASSERT_NE(drawlib::Fontconfig(), nullptr);
    EXPECT_EQ(drawlib::Tiff(), drawlib::Tiff());  // loaded once
    EXPECT_NE(drawlib::Tiff()->TIFFClientOpenExt, nullptr);

    void* slots[2] = {};
    const char* const names[] = {"malloc", "zv_no_such_function"};
    EXPECT_FALSE(drawlib::LoadFunctions("libzv-no-such-library.so.1", names, slots, 1));
    EXPECT_FALSE(drawlib::LoadFunctions(nullptr, names, slots, 1));
    EXPECT_FALSE(drawlib::LoadFunctions("libc.so.6", names, slots, 2));
    EXPECT_TRUE(drawlib::LoadFunctions("libc.so.6", names, slots, 1));
    EXPECT_NE(slots[0], nullptr);
}

}  // namespace
