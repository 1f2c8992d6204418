// Where the installed library keeps its data files.
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <string>

#include "core/libstate.h"

#ifndef ZV_DATADIR_FROM_LIBDIR
#define ZV_DATADIR_FROM_LIBDIR "../share/zorvanta9"
#endif

std::string _DataDirFor(const char* libraryFile, const char* relative)
{
    std::string dir = relative ? relative : "";
    if (dir.empty()) return {};
    if (dir.back() != '/') dir += '/';
    if (dir.front() == '/') return dir;
    const std::string file = libraryFile ? libraryFile : "";
    const size_t slash = file.rfind('/');
    if (slash == std::string::npos) return {};
    return file.substr(0, slash + 1) + dir;
}

namespace {

std::string FindDataDir()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&FindDataDir), &info) || !info.dli_fname) return {};
    std::string file = info.dli_fname;
    if (file.empty()) return {};
    if (file.front() != '/') {
        // Loaded through a relative name: pinned down at load time, before
        // the process may change its working directory.
        char resolved[PATH_MAX];
        if (!realpath(file.c_str(), resolved)) return {};
        file = resolved;
    }
    return _DataDirFor(file.c_str(), ZV_DATADIR_FROM_LIBDIR);
}

// Found once, when the library is loaded: the loaded library does not move.
const std::string s_dataDir = FindDataDir();

}  // namespace

const char* _GetDataDir() { return s_dataDir.c_str(); }
