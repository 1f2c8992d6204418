// The compression plug-in: zlib, loaded at run time, writes deflate (RFC
// 1951), gzip (RFC 1952) or zlib (RFC 1950) streams. The library is not
// linked against zlib; without it compression is simply unavailable.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "CriticalSection.h"
#include "zplugin/Plugin.h"

class CZLibPlugin : public CPlugin {
public:
    // names: the libraries to try in turn. "libz.so" exists only with the
    // development files, so the run-time name "libz.so.1" follows it.
    explicit CZLibPlugin(std::vector<std::string> names = {"libz.so", "libz.so.1"}, bool autoLoad = true);

    // Loads the plug-in on first need; true when it can compress.
    bool IsAvailable();
    // Loads the first library of the list that has the functions needed:
    // 0, or the loader's error.
    int Init();
    // Compresses len bytes into a new malloc'ed buffer (followed by one zero
    // byte not counted in *outLen) that the caller releases with free.
    // mode: 1 deflate, 2 gzip, 3 zlib. 0 on success.
    static int doCompress(CZLibPlugin& plugin, const char* in, int len, char** out, int* outLen, int mode);

    // Unloads and replaces the list of library names; the next IsAvailable
    // loads again.
    void SetLibraryNames(std::vector<std::string> names);

private:
    struct Api;
    bool Resolve();

    qcl::CCriticalSection m_cs;
    std::vector<std::string> m_names;
    std::atomic<bool> m_bAutoLoad;
    std::atomic<bool> m_bLoadPending{true};
    std::atomic<bool> m_bAvailable{false};
    // Resolved entry points (void* so the header needs no zlib types).
    void* m_pfnVersion = nullptr;
    void* m_pfnDeflateInit2 = nullptr;
    void* m_pfnDeflate = nullptr;
    void* m_pfnDeflateEnd = nullptr;
    void* m_pfnDeflateBound = nullptr;
};

// The process's one compression plug-in.
extern CZLibPlugin cZLibPlugin;
