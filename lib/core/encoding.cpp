#include "core/encoding.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iconv.h>
#include <string>

#include "wincompat/WinCompat.h"

BCRESULT ConvertEncoding(const char* toName, const char* fromName, const char* input, int inBytes, char** out,
                         int* outLen, int factor)
{
    if (out) *out = nullptr;
    if (outLen) *outLen = 0;
    if (!toName || !fromName || !out || !outLen || (!input && inBytes > 0) || inBytes < 0 || factor < 1)
        return BCE_INVALID_PARAMETER;

    // glibc's iconv has no iconvctl: transliteration is asked for by the
    // target name's suffix instead.
    const std::string target = std::string(toName) + "//TRANSLIT";
    iconv_t cd = iconv_open(target.c_str(), fromName);
    if (cd == reinterpret_cast<iconv_t>(-1)) return BCE_INVALID_PARAMETER;

    size_t capacity = static_cast<size_t>(inBytes) * static_cast<size_t>(factor) + 1;
    char* buf = static_cast<char*>(malloc(capacity));
    BCRESULT hr = buf ? BCE_OK : BCE_OUT_OF_MEMORY;
    char* inPtr = const_cast<char*>(input);
    size_t inLeft = static_cast<size_t>(inBytes);
    size_t used = 0;
    int failures = 0;
    while (hr == BCE_OK && inLeft > 0) {
        char* outPtr = buf + used;
        size_t outLeft = capacity - 1 - used;
        const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        used = static_cast<size_t>(outPtr - buf);
        if (r != static_cast<size_t>(-1)) break;
        if (errno != E2BIG) {
            hr = BCE_INVALID_CODEPAGE;
            break;
        }
        // The output needed more room than the factor promised: grow by a
        // multiple of what is left and go on where the conversion stopped.
        ++failures;
        const size_t grow = static_cast<size_t>(failures == 1 ? 2 : 3) * static_cast<size_t>(factor) * inLeft + 16;
        char* bigger = static_cast<char*>(realloc(buf, capacity + grow));
        if (!bigger) {
            hr = BCE_OUT_OF_MEMORY;
            break;
        }
        buf = bigger;
        capacity += grow;
    }
    if (hr == BCE_OK) {
        // Flush any shift state of stateful targets.
        char* outPtr = buf + used;
        size_t outLeft = capacity - 1 - used;
        iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        used = static_cast<size_t>(outPtr - buf);
    }
    iconv_close(cd);

    if (hr != BCE_OK) {
        free(buf);
        fprintf(stderr, "Error iconv %s to %s\n", fromName, toName);
        return hr;
    }
    buf[used] = 0;
    *out = buf;
    *outLen = static_cast<int>(used);
    return BCE_OK;
}

BCRESULT ConvertUnicodeToCodePageExt(const char* toName, const wchar_t* text, int nChars, char** out, int* outLen)
{
    if (!text) return BCE_INVALID_PARAMETER;
    if (nChars < 0) nChars = static_cast<int>(wcslen(text));
    static_assert(sizeof(wchar_t) == 4, "wide characters are UCS-4");
    return ConvertEncoding(toName, "UCS-4LE", reinterpret_cast<const char*>(text), 4 * nChars, out, outLen, 1);
}

BCRESULT ConvertAnsiToUnicode(const char* text, int len, wchar_t** out, int* outLen)
{
    if (!out) return BCE_INVALID_PARAMETER;
    *out = nullptr;
    if (outLen) *outLen = 0;
    if (!text || len < 0) return BCE_INVALID_PARAMETER;

    wchar_t* buf = static_cast<wchar_t*>(malloc((static_cast<size_t>(len) + 1) * sizeof(wchar_t)));
    if (!buf) return BCE_OUT_OF_MEMORY;
    mbstate_t state{};
    size_t n = 0;
    const char* p = text;
    const char* end = text + len;
    while (p < end) {
        wchar_t wc = 0;
        const size_t r = mbrtowc(&wc, p, static_cast<size_t>(end - p), &state);
        if (r == static_cast<size_t>(-1) || r == static_cast<size_t>(-2)) {
            // A byte the locale cannot read stops the conversion there; nothing
            // converted at all reports the system's error.
            if (n == 0 && GetLastError() != 0) {
                free(buf);
                return static_cast<BCRESULT>(static_cast<uint32_t>(BCE_SYSTEM_BASE) | (GetLastError() & 0xFFFF));
            }
            break;
        }
        if (r == 0) {  // an embedded NUL
            buf[n++] = 0;
            ++p;
            continue;
        }
        buf[n++] = wc;
        p += r;
    }
    buf[n] = 0;
    *out = buf;
    if (outLen) *outLen = static_cast<int>(n);
    return BCE_OK;
}

const wchar_t* CacheWideCopy(wchar_t** slot, const char* text)
{
    free(*slot);
    *slot = nullptr;
    if (!text) return nullptr;
    wchar_t* copy = nullptr;
    if (ConvertAnsiToUnicode(text, static_cast<int>(strlen(text)), &copy, nullptr) == BCE_OK) *slot = copy;
    return *slot;
}
