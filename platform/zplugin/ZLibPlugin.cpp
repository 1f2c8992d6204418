/*
 * Compresses data with a zlib that is found at run time, so the program starts without one. Init
 * tries the configured names in order and keeps the first library that has all five entry points.
 * IsAvailable can trigger that search on demand, and doCompress asks it before using the stored
 * pointers. SetLibraryNames drops the current library and makes a new search due. The pointers are
 * valid only while the library stays loaded, so they are cleared whenever it is given up.
 */
#include "zplugin/ZLibPlugin.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

#include "zorvanta.h"
#include "zplugin/ZLibAbi.h"

CZLibPlugin cZLibPlugin;

CZLibPlugin::CZLibPlugin(std::vector<std::string> names, bool autoLoad)
    : m_names(std::move(names)), m_bAutoLoad(autoLoad)
{
}

bool CZLibPlugin::IsAvailable()
{
    if (!m_bAutoLoad || !m_bLoadPending) return m_bAvailable;
    qcl::CCSGuard guard(m_cs);
    // Checked again under the lock, since another thread may have finished the search meanwhile.
    // Init takes m_cs too, so the lock must allow the same thread to enter twice.
    if (m_bLoadPending) {
        m_bAvailable = Init() == 0;
        m_bLoadPending = false;
    }
    return m_bAvailable;
}

bool CZLibPlugin::Resolve()
{
    m_pfnVersion = GetSymbol("zlibVersion");
    m_pfnDeflateInit2 = GetSymbol("deflateInit2_");
    m_pfnDeflate = GetSymbol("deflate");
    m_pfnDeflateEnd = GetSymbol("deflateEnd");
    m_pfnDeflateBound = GetSymbol("deflateBound");
    return m_pfnVersion && m_pfnDeflateInit2 && m_pfnDeflate && m_pfnDeflateEnd && m_pfnDeflateBound;
}

int CZLibPlugin::Init()
{
    qcl::CCSGuard guard(m_cs);
    int result = BCE_LIBRARY_MISSING;
    for (const std::string& name : m_names) {
        result = Load(RTLD_LAZY, name.c_str());
        if (result != 0) continue;
        // A library of that name without the deflate functions is no zlib.
        if (Resolve()) break;
        Unload();
        result = BCE_LIBRARY_MISSING;
    }
    if (result != 0) {
        // Resolve may have stored some addresses before failing, and they point into a library
        // that is now unloaded.
        m_pfnVersion = m_pfnDeflateInit2 = m_pfnDeflate = m_pfnDeflateEnd = m_pfnDeflateBound = nullptr;
    }
    m_bAvailable = result == 0;
    // Cleared on failure as well, so a missing library is not searched for on every call;
    // SetLibraryNames makes the search due again.
    m_bLoadPending = false;
    return result;
}

void CZLibPlugin::SetLibraryNames(std::vector<std::string> names)
{
    qcl::CCSGuard guard(m_cs);
    m_bAvailable = false;
    Unload();
    m_pfnVersion = m_pfnDeflateInit2 = m_pfnDeflate = m_pfnDeflateEnd = m_pfnDeflateBound = nullptr;
    m_names = std::move(names);
    m_bLoadPending = true;
}

// On success *out is a malloc buffer that the caller must release with free. Once both output
// pointers are known to be valid, failures leave *out null and *outLen 0. Empty input is allowed
// and still yields a complete stream.
int CZLibPlugin::doCompress(CZLibPlugin& plugin, const char* in, int len, char** out, int* outLen, int mode)
{
    if (!out || !outLen) return BCE_INVALID_PARAMETER;
    *out = nullptr;
    *outLen = 0;
    if (len < 0 || (!in && len > 0)) return BCE_INVALID_PARAMETER;
    int windowBits = 0;
    switch (mode) {
    case COMPRESS_DEFLATE: windowBits = zabi::c_nWindowRaw; break;
    case COMPRESS_GZIP: windowBits = zabi::c_nWindowGzip; break;
    case COMPRESS_ZLIB: windowBits = zabi::c_nWindowZlib; break;
    default: return BCE_INVALID_PARAMETER;
    }
    if (!plugin.IsAvailable()) return BCE_PLUGIN_MISSING;

    const auto version = reinterpret_cast<zabi::FnVersion>(plugin.m_pfnVersion);
    const auto deflateInit2 = reinterpret_cast<zabi::FnDeflateInit2>(plugin.m_pfnDeflateInit2);
    const auto deflate = reinterpret_cast<zabi::FnDeflate>(plugin.m_pfnDeflate);
    const auto deflateEnd = reinterpret_cast<zabi::FnDeflateEnd>(plugin.m_pfnDeflateEnd);
    const auto deflateBound = reinterpret_cast<zabi::FnDeflateBound>(plugin.m_pfnDeflateBound);

    zabi::ZStream zs;
    // Null zalloc and zfree make zlib use its own default allocator.
    memset(&zs, 0, sizeof zs);
    // Passing the library's own version string satisfies its version check, while the record size
    // still lets it reject a different stream layout.
    int rc = deflateInit2(&zs, zabi::c_nDEFAULT_COMPRESSION, zabi::c_nDEFLATED, windowBits, zabi::c_nDefMemLevel,
                          zabi::c_nDEFAULT_STRATEGY, version(), static_cast<int>(sizeof zs));
    if (rc != zabi::c_nOK) return rc == zabi::c_nMEM_ERROR ? BCE_OUT_OF_MEMORY : BCE_UNEXPECTED;

    size_t capacity = deflateBound(&zs, static_cast<unsigned long>(len)) + 32;
    // The extra byte holds the closing zero, which is not counted in *outLen.
    unsigned char* buf = static_cast<unsigned char*>(malloc(capacity + 1));
    BCRESULT hr = buf ? BCE_OK : BCE_OUT_OF_MEMORY;
    zs.next_in = reinterpret_cast<const unsigned char*>(in);
    zs.avail_in = static_cast<unsigned>(len);
    while (hr == BCE_OK) {
        // Recomputed each round from total_out, because realloc may have moved the buffer; output
        // continues where it stopped.
        zs.next_out = buf + zs.total_out;
        zs.avail_out = static_cast<unsigned>(capacity - zs.total_out);
        rc = deflate(&zs, zabi::c_nFINISH);
        if (rc == zabi::c_nSTREAM_END) break;
        // Only a full output buffer justifies another round. A stall with room left would repeat
        // forever, so it ends as an error.
        if ((rc == zabi::c_nOK || rc == zabi::c_nBUF_ERROR) && zs.avail_out == 0) {
            // The bound was not enough after all: give the stream more room.
            unsigned char* bigger = static_cast<unsigned char*>(realloc(buf, 2 * capacity + 1));
            if (!bigger) {
                hr = BCE_OUT_OF_MEMORY;
                break;
            }
            buf = bigger;
            capacity *= 2;
            continue;
        }
        hr = BCE_UNEXPECTED;
    }
    // Reached on success and failure alike, since zlib's internal state must be freed in both
    // cases.
    deflateEnd(&zs);
    if (hr != BCE_OK) {
        free(buf);
        return hr;
    }
    buf[zs.total_out] = 0;
    *out = reinterpret_cast<char*>(buf);
    *outLen = static_cast<int>(zs.total_out);
    return BCE_OK;
}
