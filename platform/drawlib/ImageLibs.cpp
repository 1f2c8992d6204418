#include "drawlib/ImageLibs.h"

#include <cstring>
#include <iterator>
#include <mutex>

#include "zplugin/Plugin.h"

// ZV_*_SONAME: the libraries' sonames as the build found them, so that the
// library loaded is the one compiled against.

namespace drawlib {

bool LoadFunctions(const char* file, const char* const* names, void** slots, size_t count)
{
    // Never unloaded: a face or configuration may outlive any one user, and
    // thread exit releases FreeType faces after static destructors may run.
    // The loaded ones stay listed, reachable to the end.
    static std::mutex lock;
    static CPlugin* loaded[16] = {};
    static size_t nLoaded = 0;
    auto* lib = new CPlugin;
    if (lib->Load(2 /* RTLD_NOW */, file) == 0) {
        size_t i = 0;
        for (; i < count && (slots[i] = lib->GetSymbol(names[i])) != nullptr; ++i) {
        }
        std::lock_guard<std::mutex> guard(lock);
        if (i == count && nLoaded < std::size(loaded)) {
            loaded[nLoaded++] = lib;
            return true;
        }
    }
    delete lib;
    return false;
}

namespace {

// A table's members are function pointers in the order of its list, so it
// is filled as an array of addresses.
template <typename Table, size_t N>
const Table* Load(const char* file, const char* const (&names)[N])
{
    static_assert(sizeof(Table) == N * sizeof(void*));
    static Table table;
    void* slots[N];
    if (!LoadFunctions(file, names, slots, N)) return nullptr;
    std::memcpy(static_cast<void*>(&table), slots, sizeof table);
    return &table;
}

#define ZV_LIB_NAME(f) #f,

}  // namespace

const JpegLib* Jpeg()
{
    static const char* const names[] = {ZV_JPEG_FUNCTIONS(ZV_LIB_NAME)};
    static const JpegLib* lib = Load<JpegLib>(ZV_JPEG_SONAME, names);
    return lib;
}

const TiffLib* Tiff()
{
    static const char* const names[] = {ZV_TIFF_FUNCTIONS(ZV_LIB_NAME)};
    static const TiffLib* lib = Load<TiffLib>(ZV_TIFF_SONAME, names);
    return lib;
}

const GifLib* Gif()
{
    static const char* const names[] = {ZV_GIF_FUNCTIONS(ZV_LIB_NAME)};
    static const GifLib* lib = Load<GifLib>(ZV_GIF_SONAME, names);
    return lib;
}

const FreeTypeLib* FreeType()
{
    static const char* const names[] = {ZV_FREETYPE_FUNCTIONS(ZV_LIB_NAME)};
    static const FreeTypeLib* lib = Load<FreeTypeLib>(ZV_FREETYPE_SONAME, names);
    return lib;
}

const FontconfigLib* Fontconfig()
{
    static const char* const names[] = {ZV_FONTCONFIG_FUNCTIONS(ZV_LIB_NAME)};
    static const FontconfigLib* lib = Load<FontconfigLib>(ZV_FONTCONFIG_SONAME, names);
    return lib;
}

}  // namespace drawlib
