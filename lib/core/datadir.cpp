// Where the installed library keeps its data files.
#include <dlfcn.h>
#include <link.h>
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

// The file of the loaded object that holds this code: the program's
// segments are walked rather than asked for with dladdr, which would also
// search the object's symbol table for the nearest symbol, the larger part
// of the cost at every start.
int FindOwnObject(dl_phdr_info* info, size_t, void* data)
{
    auto* found = static_cast<std::string*>(data);
    const auto here = reinterpret_cast<ElfW(Addr)>(&FindOwnObject);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        const ElfW(Addr) start = info->dlpi_addr + ph.p_vaddr;
        if (here >= start && here - start < ph.p_memsz) {
            *found = info->dlpi_name ? info->dlpi_name : "";
            return 1;
        }
    }
    return 0;
}

std::string FindDataDir()
{
    std::string file;
    if (!dl_iterate_phdr(&FindOwnObject, &file)) return {};
    if (file.empty()) {
        // Linked into the program itself, whose loaded object has no name:
        // dladdr names it as the program was started.
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void*>(&FindOwnObject), &info) || !info.dli_fname) return {};
        file = info.dli_fname;
        if (file.empty()) return {};
    }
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
