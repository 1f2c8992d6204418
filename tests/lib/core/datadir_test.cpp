// The data directory: found from the folder the library was loaded from.
#include <gtest/gtest.h>

#include <string>

#include "core/libstate.h"

// The expected strings pin three rules: ".." stays unresolved, the result ends in exactly one
// slash whether or not the configured path has one, and a missing folder or path gives an empty
// string.
TEST(DataDir, JoinsTheLibraryFolderAndTheConfiguredPath)
{
    const struct {
        const char* file;
        const char* relative;
        const char* expected;
    } cases[] = {
        {"/usr/lib/libzorvanta9.so.9", "../share/zorvanta9", "/usr/lib/../share/zorvanta9/"},
        {"/usr/lib/x86_64-linux-gnu/libzorvanta9.so.9", "../../share/zorvanta9/",
         "/usr/lib/x86_64-linux-gnu/../../share/zorvanta9/"},
        {"/opt/zv/lib/libzorvanta9.so.9", "/srv/zv-data", "/srv/zv-data/"},  // absolute: as it stands
        {"libzorvanta9.so.9", "../share/zorvanta9", ""},                     // no folder: none
        {nullptr, "../share/zorvanta9", ""},
        {"/usr/lib/libzorvanta9.so.9", "", ""},
        {"/usr/lib/libzorvanta9.so.9", nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(_DataDirFor(c.file, c.relative), c.expected) << (c.file ? c.file : "null");
}

// An empty result is accepted, so the test does not depend on where the library was loaded from;
// the slashes are checked only when a folder was found.
TEST(DataDir, IsAnAbsoluteFolderOrNone)
{
    const std::string dir = _GetDataDir();
    if (!dir.empty()) {
        EXPECT_EQ(dir.front(), '/');
        EXPECT_EQ(dir.back(), '/');
    }
    EXPECT_EQ(_GetDataDir(), _GetDataDir());  // found once
}
