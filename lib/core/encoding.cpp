#include "core/encoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iconv.h>
#include <string>
#include <string_view>

#include "core/barcstruct.h"
#include "core/typeregistry.h"
#include "wincompat/WinCompat.h"

namespace {

const iconv_t c_noConverter = reinterpret_cast<iconv_t>(-1);

// The converters of one thread, kept open: opening one looks up and loads
// the conversion modules, which costs more than converting a label's data,
// and every create converts its data. A converter is handed out in its
// initial state and belongs to the caller until the next call on the same
// thread asks for another pair.
class ConverterCache {
public:
    ConverterCache() = default;
    ConverterCache(const ConverterCache&) = delete;
    ConverterCache& operator=(const ConverterCache&) = delete;
    ~ConverterCache()
    {
        for (Entry& e : m_entries)
            if (e.cd != c_noConverter) iconv_close(e.cd);
    }

    // c_noConverter when iconv knows no such conversion.
    iconv_t Get(const char* toName, const char* fromName)
    {
        Entry* victim = &m_entries[0];
        for (Entry& e : m_entries) {
            if (e.cd != c_noConverter && e.to == toName && e.from == fromName) {
                iconv(e.cd, nullptr, nullptr, nullptr, nullptr);
                e.used = ++m_clock;
                return e.cd;
            }
            if (e.used < victim->used) victim = &e;
        }
        const iconv_t cd = iconv_open(toName, fromName);
        if (cd == c_noConverter) return cd;
        if (victim->cd != c_noConverter) iconv_close(victim->cd);
        victim->to = toName;
        victim->from = fromName;
        victim->cd = cd;
        victim->used = ++m_clock;
        return cd;
    }

private:
    struct Entry {
        std::string to;
        std::string from;
        iconv_t cd = c_noConverter;
        unsigned long used = 0;
    };
    // A conversion holds two at once (plain and transliterating); the
    // others serve records of different code pages in turn.
    std::array<Entry, 6> m_entries;
    unsigned long m_clock = 0;
};

thread_local ConverterCache t_converters;

// Code pages that hold ASCII unchanged in bytes 0 to 127: text of nothing
// else passes between any two of them as it is, which most data is.
bool KeepsAscii(const char* name)
{
    // Views of known length: the comparisons are inline, no call each.
    static constexpr std::string_view c_pages[] = {"CP1252", "LATIN1", "UTF-8", "CP437", "CP1251", "KOI8-R"};
    const std::string_view n(name);
    for (const std::string_view page : c_pages)
        if (n == page) return true;
    return false;
}

bool IsAscii(const char* input, int inBytes)
{
    for (int i = 0; i < inBytes; ++i)
        if (static_cast<unsigned char>(input[i]) > 127) return false;
    return true;
}

// Makes room for extra more bytes (and the terminator) after used.
bool Reserve(char*& buf, size_t& capacity, size_t used, size_t extra)
{
    if (used + extra + 1 <= capacity) return true;
    const size_t bigger = used + extra + 1;
    char* grown = static_cast<char*>(realloc(buf, bigger));
    if (!grown) return false;
    buf = grown;
    capacity = bigger;
    return true;
}

// Converts the one character at *inPtr that the plain converter refused,
// through a transliterating converter. glibc's transliteration falls back to
// '?' for a character it has no rule for: that counts as a character the code
// page cannot take, not as a conversion, so that data never silently turns
// into question marks.
BCRESULT TransliterateOne(iconv_t translit, char*& inPtr, size_t& inLeft, char*& buf, size_t& capacity, size_t& used)
{
    // The character's length in the source encoding is not known here: try
    // ever longer prefixes until the converter no longer calls it incomplete.
    const size_t maxLen = inLeft < 8 ? inLeft : 8;
    for (size_t n = 1; n <= maxLen; ++n) {
        iconv(translit, nullptr, nullptr, nullptr, nullptr);
        char tmp[64];
        char* p = inPtr;
        size_t left = n;
        char* o = tmp;
        size_t oLeft = sizeof tmp;
        const size_t r = iconv(translit, &p, &left, &o, &oLeft);
        if (r == static_cast<size_t>(-1)) {
            if (errno == EINVAL) continue;  // incomplete: take one byte more
            return BCE_INVALID_CODEPAGE;
        }
        iconv(translit, nullptr, nullptr, &o, &oLeft);
        const size_t produced = static_cast<size_t>(o - tmp);
        if (produced == 0 || (produced == 1 && tmp[0] == '?')) return BCE_INVALID_CODEPAGE;
        if (!Reserve(buf, capacity, used, produced)) return BCE_OUT_OF_MEMORY;
        memcpy(buf + used, tmp, produced);
        used += produced;
        inPtr += n;
        inLeft -= n;
        return BCE_OK;
    }
    return BCE_INVALID_CODEPAGE;
}

}  // namespace

BCRESULT ConvertEncodingAt(const char* toName, const char* fromName, const char* input, int inBytes, char** out,
                           int* outLen, int factor, int* failOffset)
{
    if (failOffset) *failOffset = -1;
    if (out) *out = nullptr;
    if (outLen) *outLen = 0;
    if (!toName || !fromName || !out || !outLen || (!input && inBytes > 0) || inBytes < 0 || factor < 1)
        return BCE_INVALID_PARAMETER;

    if (IsAscii(input, inBytes) && KeepsAscii(toName) && KeepsAscii(fromName)) {
        char* copy = static_cast<char*>(malloc(static_cast<size_t>(inBytes) + 1));
        if (!copy) return BCE_OUT_OF_MEMORY;
        if (inBytes > 0) memcpy(copy, input, static_cast<size_t>(inBytes));
        copy[inBytes] = 0;
        *out = copy;
        *outLen = inBytes;
        return BCE_OK;
    }

    const iconv_t cd = t_converters.Get(toName, fromName);
    if (cd == c_noConverter) return BCE_INVALID_PARAMETER;
    // glibc's iconv has no iconvctl: transliteration is asked for by the
    // target name's suffix, on a second converter used only for the
    // characters the first one refuses.
    iconv_t translit = c_noConverter;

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
        if (errno == EILSEQ) {
            if (translit == c_noConverter) {
                const std::string target = std::string(toName) + "//TRANSLIT";
                translit = t_converters.Get(target.c_str(), fromName);
            }
            hr = translit == c_noConverter ? BCE_INVALID_CODEPAGE
                                           : TransliterateOne(translit, inPtr, inLeft, buf, capacity, used);
            continue;
        }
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
        if (Reserve(buf, capacity, used, 16)) {
            char* outPtr = buf + used;
            size_t outLeft = capacity - 1 - used;
            iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
            used = static_cast<size_t>(outPtr - buf);
        } else {
            hr = BCE_OUT_OF_MEMORY;
        }
    }

    if (hr != BCE_OK) {
        if (hr == BCE_INVALID_CODEPAGE && failOffset) *failOffset = static_cast<int>(inPtr - input);
        free(buf);
        fprintf(stderr, "Error iconv %s to %s\n", fromName, toName);
        return hr;
    }
    buf[used] = 0;
    *out = buf;
    *outLen = static_cast<int>(used);
    return BCE_OK;
}

BCRESULT ConvertEncoding(const char* toName, const char* fromName, const char* input, int inBytes, char** out,
                         int* outLen, int factor)
{
    return ConvertEncodingAt(toName, fromName, input, inBytes, out, outLen, factor, nullptr);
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

void GetEncoding(const tag_BarCode* bc, char* name, long size)
{
    if (!name || size <= 0) return;
    const char* fixed = "CP1252";
    switch (bc ? bc->eCodePage : CODEPAGE_CP1252) {
    case CODEPAGE_CUSTOM:
        snprintf(name, static_cast<size_t>(size), "CP%ld", static_cast<long>(bc->nCodePageCustom));
        return;
    case CODEPAGE_DEFAULT:
        if (const char* own = BCTypeOf(bc->eBCType).defaultCodePage) fixed = own;
        break;
    case CODEPAGE_LATIN1: fixed = "LATIN1"; break;
    case CODEPAGE_CP437: fixed = "CP437"; break;
    case CODEPAGE_UTF8: fixed = "UTF-8"; break;
    case CODEPAGE_CP949: fixed = "CP949"; break;
    case CODEPAGE_CP932: fixed = "CP932"; break;
    case CODEPAGE_CP936: fixed = "CP936"; break;
    case CODEPAGE_CP950: fixed = "CP950"; break;
    case CODEPAGE_CP1251: fixed = "CP1251"; break;
    case CODEPAGE_KOI8R: fixed = "KOI8-R"; break;
    default: fixed = "CP1252"; break;  // CP1252, its alternative and unknown values
    }
    const size_t n = std::min(strlen(fixed), static_cast<size_t>(size) - 1);
    memcpy(name, fixed, n);
    name[n] = 0;
}

BCRESULT ConvertUnicodeToCodePage(const tag_BarCode* bc, const wchar_t* text, int nChars, char** out, int* outLen,
                                  int* failOffset)
{
    if (!bc || !text || !out || !outLen || nChars < 0 || bc->eEncodingMode != ENCMODE_CODEPAGE) return BCE_UNEXPECTED;
    char name[100];
    GetEncoding(bc, name, sizeof name);
    return ConvertEncodingAt(name, "UCS-4LE", reinterpret_cast<const char*>(text), 4 * nChars, out, outLen, 1,
                             failOffset);
}

BCRESULT ConvertAnsiToCodePage(const tag_BarCode* bc, const char* text, int len, char** out, int* outLen,
                               int* failOffset)
{
    if (!bc || !text || !out || !outLen || len < 0 || bc->eEncodingMode != ENCMODE_CODEPAGE) return BCE_UNEXPECTED;
    char name[100];
    GetEncoding(bc, name, sizeof name);
    return ConvertEncodingAt(name, "CP1252", text, len, out, outLen, 2, failOffset);
}

BCRESULT ApplyEncodingModeOnUnicode(const tag_BarCode* bc, const wchar_t* text, int nChars, char** out, int* outLen,
                                    int* failPos)
{
    *out = nullptr;
    *outLen = 0;
    *failPos = -1;
    const int mode = bc->eEncodingMode;
    if (mode == ENCMODE_CODEPAGE) {
        int offset = -1;
        const BCRESULT hr = ConvertUnicodeToCodePage(bc, text, nChars, out, outLen, &offset);
        if (offset >= 0) *failPos = offset / 4;
        return hr;
    }
    if (mode < ENCMODE_LOWBYTE || mode > ENCMODE_HILO) return BCE_UNEXPECTED;
    const size_t per = mode == ENCMODE_LOWBYTE ? 1 : 2;
    unsigned char* buf = static_cast<unsigned char*>(malloc(static_cast<size_t>(nChars) * per + 1));
    if (!buf) return BCE_OUT_OF_MEMORY;
    size_t n = 0;
    for (int i = 0; i < nChars; ++i) {
        const uint32_t c = static_cast<uint32_t>(text[i]);
        if (mode == ENCMODE_LOWBYTE) {
            buf[n++] = static_cast<unsigned char>(c & 0xFF);
        } else if (mode == ENCMODE_LOHI) {
            buf[n++] = static_cast<unsigned char>(c & 0xFF);
            buf[n++] = static_cast<unsigned char>((c >> 8) & 0xFF);
        } else {
            buf[n++] = static_cast<unsigned char>((c >> 8) & 0xFF);
            buf[n++] = static_cast<unsigned char>(c & 0xFF);
        }
    }
    buf[n] = 0;
    *out = reinterpret_cast<char*>(buf);
    *outLen = static_cast<int>(n);
    return BCE_OK;
}

BCRESULT ApplyEncodingModeOnAnsi(const tag_BarCode* bc, const char* text, int len, char** out, int* outLen,
                                 int* failPos)
{
    *out = nullptr;
    *outLen = 0;
    *failPos = -1;
    const int mode = bc->eEncodingMode;
    if (mode < ENCMODE_CODEPAGE || mode > ENCMODE_HILO) return BCE_UNEXPECTED;
    if (mode == ENCMODE_CODEPAGE && len > 0) return ConvertAnsiToCodePage(bc, text, len, out, outLen, failPos);
    // The other modes keep the bytes; an empty text gives no bytes.
    char* buf = static_cast<char*>(malloc(static_cast<size_t>(len) + 1));
    if (!buf) return BCE_OUT_OF_MEMORY;
    if (len > 0) memcpy(buf, text, static_cast<size_t>(len));
    buf[len] = 0;
    *out = buf;
    *outLen = len;
    return BCE_OK;
}

BCRESULT ApplyEncodingMode(const tag_BarCode* bc, char** out, int* outLen, int* failPos)
{
    if (bc->bTextUnicode)
        return ApplyEncodingModeOnUnicode(bc, static_cast<const wchar_t*>(bc->pText), bc->nTextLen, out, outLen,
                                          failPos);
    return ApplyEncodingModeOnAnsi(bc, static_cast<const char*>(bc->pText), bc->nTextLen, out, outLen, failPos);
}
