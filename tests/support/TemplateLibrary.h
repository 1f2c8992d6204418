// For tests that write PDF documents: the library started, for the whole
// test program, with the source tree's folder that holds the shipped
// template (ZV_SOURCE_DIR in the environment overrides the built-in path).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "zorvanta.h"

namespace zvtest {

inline std::string SourceDir()
{
    const char* env = std::getenv("ZV_SOURCE_DIR");
    return env && *env ? env : ZV_SOURCE_DIR;
}

inline std::string TemplateDir() { return SourceDir() + "/lib/render"; }

struct TemplateLibrary : ::testing::Environment {
    void SetUp() override { BCInitLibraryA(TemplateDir().c_str()); }
    void TearDown() override { BCDeInitLibrary(); }
};
inline ::testing::Environment* const g_templateLibrary = ::testing::AddGlobalTestEnvironment(new TemplateLibrary);

}  // namespace zvtest
