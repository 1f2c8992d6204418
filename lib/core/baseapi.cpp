// Record life cycle and library start and stop.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <utility>

#include "bccatalog/BCCatalog.h"
#include "core/barcstruct.h"
#include "core/bytecopy.h"
#include "core/data.h"
#include "core/encoding.h"
#include "core/libstate.h"
#include "core/multiplebc.h"
#include "core/statics.h"
#include "core/typeregistry.h"
#include "drawlib/DrawLib.h"

// Constructed in this order when the library is loaded, destroyed in the reverse order.
qcl::CCriticalSection CSECTION;
qcl::CCriticalSection CS_PDF;
qcl::CCriticalSection CS_MPDF;
qcl::CCriticalSection CS_STATICS;

int m_bUseGDIRect_iniFile = 0;
int m_bUseGDISpecial_iniFile = 0;
int m_eBCTypeDefault_iniFile = 0;
int g_isInitialized = 0;

namespace {

char s_szPath[BC_PATH_SIZE] = "";
bool s_bPathSet = false;

// Frees an owned pointer and nulls it. Most of a record's buffers are never
// made, so the call is skipped for those.
template <typename T>
void Release(T*& p)
{
    if (!p) return;
    free(const_cast<void*>(static_cast<const void*>(p)));
    p = nullptr;
}

// Duplicates size bytes of src into a new buffer; null src stays null.
// Returns false when the allocation failed (dst is then null).
template <typename T>
bool DupBytes(T*& dst, const T* src, size_t size)
{
    dst = nullptr;
    if (!src) return true;
    void* copy = malloc(size ? size : 1);
    if (!copy) return false;
    memcpy(copy, src, size);
    dst = static_cast<T*>(copy);
    return true;
}

bool DupText(char*& dst, const char* src) { return DupBytes(dst, src, src ? strlen(src) + 1 : 0); }

// The owned 8-bit texts of a record, for release and duplication alike, so
// that copy and release stay in step when a module adds a text.
// The symbologies' own buffers and texts are their descriptors' to list.
std::array<char**, 5> OwnedTexts(tag_BarCode* bc)
{
    return {&bc->pszDisplayText, &bc->pszModWidth, &bc->pszFormat, &bc->pszRatio, &bc->pszPDFTemplate};
}

size_t IntDataBytes(const tag_BarCode* bc)
{
    return (static_cast<size_t>(bc->nIntDataLen) + 1) * static_cast<size_t>(GetIntDataElementSize(bc->eBCType));
}

size_t TextBytes(const tag_BarCode* bc)
{
    return (static_cast<size_t>(bc->nTextLen) + 1) * (bc->bTextUnicode ? 4u : 1u);
}

}  // namespace

void _SetPath(const char* path)
{
    if (!path || !*path) {
        strcpy(s_szPath, "./");
        s_bPathSet = false;
        return;
    }
    const size_t len = strlen(path);
    if (len > BC_PATH_SIZE - 1) return;  // too long: keep what was stored
    if (path[len - 1] == '/') {
        memcpy(s_szPath, path, len + 1);
        s_bPathSet = true;
    } else if (len + 1 <= BC_PATH_SIZE - 1) {
        memcpy(s_szPath, path, len);
        s_szPath[len] = '/';
        s_szPath[len + 1] = 0;
        s_bPathSet = true;
    } else {
        // No room for the separator: a path that would silently lose its
        // last character must not be used, and counts as none given.
        strcpy(s_szPath, "./");
        s_bPathSet = false;
    }
}

const char* _GetAppPath() { return s_szPath; }

bool _HasAppPath() { return s_bPathSet; }

namespace {

// The defaults of a record, laid out once: a create alone costs less than
// clearing and setting some three kilobytes field by field, so every new
// record is a copy of this one. What the library's settings decide is set
// on the copy.
tag_BarCode MakeDefaultRecord()
{
    tag_BarCode d;
    // All zero first: every field not named below defaults to 0, 0.0 or null.
    memset(&d, 0, sizeof d);
    tag_BarCode* bc = &d;
    bc->eCodePage = 1;  // CODEPAGE_DEFAULT
    bc->eCDMethod = CDM_STANDARD;
    bc->bAutoCorrect = 1;
    TSetColorRgb(&bc->clrBarcode, 0, 0, 0);
    TSetColorRgb(&bc->clrBackground, 1, 1, 1);
    TSetColorRgb(&bc->clrFont, 0, 0, 0);
    bc->bPrintText = 1;
    bc->lfFont.lfHeight = 10;
    bc->dModWidth = -1.0;
    bc->nBearerBarWidth = -1;
    bc->nCountBars = -1;
    bc->nCountSpaces = -1;
    bc->nBkMode = 2;
    bc->dDPIHorz = -1.0;
    bc->dDPIVert = -1.0;
    bc->nNotchHeight = -1;
    bc->compSym.nInfoRow = -1;
    bc->nInvalidDataPos = -1;
    MultiBC_Initialize(bc);
    bc->sizeMode.eSizeMode = SIZEMODE_DEFAULT;
    bc->sizeMode.eDecoder = DECODER_HARDWARE;
    bc->bDCConversion = 1;
    // The symbologies' own settings are their descriptors' to set.
    BCInitRecordDefaults(bc);
    return d;
}

}  // namespace

BCRESULT BCInit(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    static const tag_BarCode s_defaults = MakeDefaultRecord();
    _CopyBytes(bc, &s_defaults, sizeof *bc);
    bc->eBCType = m_eBCTypeDefault_iniFile;
    bc->nDrawMode = m_bUseGDIRect_iniFile ? (m_bUseGDISpecial_iniFile ? 3 : 1) : 0;
    return BCE_OK;
}

namespace {

// The last record and pattern buffer this thread released, kept for the next
// record: a program that makes one symbol after another then allocates
// neither again (both are too large for the allocator's fast path, and that
// cost as much as encoding a linear symbol).
// Under AddressSanitizer every record is really freed, so that a use after
// BCFree is still caught (by the tests and the fuzz targets).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepSpares = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepSpares = false;
#else
constexpr bool kKeepSpares = true;
#endif
#else
constexpr bool kKeepSpares = true;
#endif

// Set once this thread's spares are gone (trivial, so readable to its end):
// what is released after that is freed at once.
thread_local bool t_spareGone = false;

struct SpareBuffers {
    tag_BarCode* record = nullptr;
    char* pattern = nullptr;
    int32_t patternSize = 0;
    SpareBuffers() = default;
    SpareBuffers(const SpareBuffers&) = delete;
    SpareBuffers& operator=(const SpareBuffers&) = delete;
    ~SpareBuffers()
    {
        free(record);
        free(pattern);
        record = nullptr;
        pattern = nullptr;
        t_spareGone = true;
    }
};

thread_local SpareBuffers t_spare;

}  // namespace

char* _TakeSparePattern(int size)
{
    if (t_spareGone || !t_spare.pattern || t_spare.patternSize < size) return nullptr;
    char* pattern = t_spare.pattern;
    t_spare.pattern = nullptr;
    return pattern;
}

BCRESULT BCAlloc(tag_BarCode** out)
{
    if (!out) return BCE_INVALID_PARAMETER;
    *out = nullptr;
    if (!t_spareGone) std::swap(*out, t_spare.record);
    if (!*out) *out = static_cast<tag_BarCode*>(malloc(sizeof(tag_BarCode)));
    if (!*out) return BCE_OUT_OF_MEMORY;
    return BCInit(*out);
}

BCRESULT BCDeInit(tag_BarCode* bc)
{
    if (!bc) return BCE_OK;
    Release(bc->pData);
    Release(bc->pText);
    Release(bc->pIntData);
    if (kKeepSpares && !t_spareGone && bc->pPattern && !t_spare.pattern) {
        t_spare.pattern = bc->pPattern;
        t_spare.patternSize = bc->nPatternSize;
        bc->pPattern = nullptr;
    }
    Release(bc->pPattern);
    for (char** p : OwnedTexts(bc)) Release(*p);
    Release(bc->compSym.pszSeparator);
    BCReleaseOwnedBuffers(bc);
    wchar_t** slots = reinterpret_cast<wchar_t**>(&bc->wideCache);
    for (int i = 0; i < WIDECACHE_SLOTS; ++i) Release(slots[i]);
    bc->pszMetaData = nullptr;
    MultiBC_DeInitialize(bc);
    return BCE_OK;
}

BCRESULT BCFree(tag_BarCode* bc)
{
    if (!bc) return BCE_OK;
    const BCRESULT hr = BCDeInit(bc);
    if (kKeepSpares && !t_spareGone && !t_spare.record)
        t_spare.record = bc;
    else
        free(bc);
    return hr;
}

BCRESULT CopyBarcodeStructure(tag_BarCode* dst, const tag_BarCode* src)
{
    if (!dst || !src) return BCE_INVALID_PARAMETER;
    if (dst == src) return BCE_OK;
    memcpy(dst, src, sizeof *dst);

    // Null every owned pointer of dst first, so that a failed duplication
    // leaves a record that BCFree can release without touching src's buffers.
    for (char** p : OwnedTexts(dst)) *p = nullptr;
    dst->pData = nullptr;
    dst->pText = nullptr;
    dst->pIntData = nullptr;
    dst->pPattern = nullptr;
    dst->compSym.pszSeparator = nullptr;
    BCForgetOwnedBuffers(dst);
    memset(&dst->wideCache, 0, sizeof dst->wideCache);

    bool ok = true;
    const auto dstTexts = OwnedTexts(dst);
    const auto srcTexts = OwnedTexts(const_cast<tag_BarCode*>(src));
    for (size_t i = 0; ok && i < dstTexts.size(); ++i) ok = DupText(*dstTexts[i], *srcTexts[i]);
    ok = ok && DupBytes(dst->pData, src->pData, static_cast<size_t>(src->nDataLen) + 1);
    ok = ok && DupBytes(dst->pText, static_cast<const void*>(src->pText), TextBytes(src));
    ok = ok && DupBytes(dst->pIntData, static_cast<const void*>(src->pIntData), IntDataBytes(src));
    ok = ok && DupBytes(dst->pPattern, src->pPattern, static_cast<size_t>(src->nPatternSize));
    ok = ok && DupBytes(dst->compSym.pszSeparator, src->compSym.pszSeparator,
                        static_cast<size_t>(src->compSym.nSeparatorSize));
    ok = ok && BCCopyOwnedBuffers(dst, src);
    return ok ? BCE_OK : BCE_OUT_OF_MEMORY;
}

BCRESULT BCInitLibraryA(const char* path)
{
    qcl::CCSGuard guard(CSECTION);
    srand(static_cast<unsigned>(time(nullptr)));
    _SetPath(path);
    TInitDrawLib();
    g_isInitialized = 1;
    return BCE_OK;
}

BCRESULT BCInitLibraryW(const wchar_t* path)
{
    char* converted = nullptr;
    if (path) {
        int len = 0;
        const BCRESULT hr = ConvertUnicodeToCodePageExt("CP1252", path, -1, &converted, &len);
        if (hr != BCE_OK) return hr;
    }
    const BCRESULT hr = BCInitLibraryA(converted);
    free(converted);
    return hr;
}

void _DeInitStatics()
{
    DeleteBCNameLists();
    DeleteBCDefaultDataLists();
    DeleteCDNameLists();
    BCReleaseTypeStatics();
}

BCRESULT BCDeInitLibrary()
{
    qcl::CCSGuard guard(CSECTION);
    _DeInitStatics();
    TDeInitDrawLib();
    g_isInitialized = 0;
    return BCE_OK;
}

namespace {

constexpr int c_nVersionBuild = 1;

#define ZV_STR2(x) #x
#define ZV_STR(x) ZV_STR2(x)
constexpr const char c_szVersion[] = ZV_STR(ZV_VERSION_MAJOR) "." ZV_STR(ZV_VERSION_MINOR) "." ZV_STR(ZV_VERSION_PATCH);
constexpr const wchar_t c_wszVersion[] =
    L"" ZV_STR(ZV_VERSION_MAJOR) "." ZV_STR(ZV_VERSION_MINOR) "." ZV_STR(ZV_VERSION_PATCH);

// The build date as year/month/day hours:minutes:seconds, from the compiler's
// __DATE__ ("Mmm dd yyyy") and __TIME__ ("hh:mm:ss").
struct BuildDate {
    char narrow[32];
    wchar_t wide[32];
    BuildDate()
    {
        static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
        const char* date = __DATE__;
        int month = 1;
        for (int i = 0; i < 12; ++i)
            if (strncmp(months + 3 * i, date, 3) == 0) month = i + 1;
        const int day = atoi(date + 4);
        const int year = atoi(date + 7);
        snprintf(narrow, sizeof narrow, "%04d/%02d/%02d %.8s", year, month, day, __TIME__);
        for (size_t i = 0; i < sizeof narrow; ++i) wide[i] = static_cast<unsigned char>(narrow[i]);
    }
};

const BuildDate& GetBuildDate()
{
    static const BuildDate date;
    return date;
}

template <typename Char>
void WriteVersion(int* major, int* minor, int* patch, int* build, const Char** version, const Char* versionText,
                  const Char** date, const Char* dateText)
{
    if (major) *major = ZV_VERSION_MAJOR;
    if (minor) *minor = ZV_VERSION_MINOR;
    if (patch) *patch = ZV_VERSION_PATCH;
    if (build) *build = c_nVersionBuild;
    if (version) *version = versionText;
    if (date) *date = dateText;
}

}  // namespace

BCRESULT BCGetLibraryVersionA(int* major, int* minor, int* patch, int* build, const char** version, const char** date)
{
    WriteVersion(major, minor, patch, build, version, c_szVersion, date, GetBuildDate().narrow);
    return BCE_OK;
}

BCRESULT BCGetLibraryVersionW(int* major, int* minor, int* patch, int* build, const wchar_t** version,
                              const wchar_t** date)
{
    WriteVersion(major, minor, patch, build, version, c_wszVersion, date, GetBuildDate().wide);
    return BCE_OK;
}
