#include "StrCore.h"

#include <cstdio>
#include <cstdlib>

namespace qcl::detail {

long MeasurePrint(const char* fmt, va_list args)
{
    return std::vsnprintf(nullptr, 0, fmt, args);
}

// vswprintf cannot measure; a memory stream takes the whole output instead.
long MeasurePrint(const wchar_t* fmt, va_list args)
{
    wchar_t* out = nullptr;
    size_t size = 0;
    FILE* f = open_wmemstream(&out, &size);
    if (!f) return -1;
    const int r = std::vfwprintf(f, fmt, args);
    std::fclose(f);
    std::free(out);
    return r;
}

}  // namespace qcl::detail
