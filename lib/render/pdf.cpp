#include "render/pdf.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>
#include <string>

#include "FileOutput.h"
#include "core/libstate.h"
#include "zorvanta.h"

// These add up to 647 bytes before the generated values are counted. A change to the template's
// text ahead of the cross-reference table has to be matched here, or startxref points at the wrong
// byte.
const int c_anTemplateSectionLength[PDF_SECTION_COUNT] = {15, 102, 46, 184, 58, 95, 99, 48, 0};

namespace {

// The document identifier (ISO 32000-1 14.4): one fixed value.
constexpr const char c_szDocumentId[] = "5A6F7276616E74619B3E27C40D58A1F6";
constexpr const char c_szProduct[] = "Zorvanta";
// Room for every generated value besides fragment and template.
constexpr long c_nValueRoom = 183;

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// One number of the size line at *pos: 1 to 10 number characters, then one
// byte that ends it, all within the fragment.
bool ReadNumber(const char* f, int size, int* pos, char* out)
{
    // The caller's buffer needs 11 bytes: ten number characters and the terminating zero.
    int n = 0;
    while (*pos < size && n < 10 && IsNumberChar(f[*pos])) out[n++] = f[(*pos)++];
    out[n] = 0;
    // An eleventh number character, or a fragment that stops right behind the number, is refused,
    // so a cut-off number does not pass for a whole one.
    if (n == 0 || *pos >= size || IsNumberChar(f[*pos])) return false;
    ++*pos;  // the byte that ends it
    return true;
}

}  // namespace

// Gives the document its own copy, because UpdateSectionLength adds to the lengths in place.
void _InitLenSections(int lengths[PDF_SECTION_COUNT])
{
    memcpy(lengths, c_anTemplateSectionLength, sizeof c_anTemplateSectionLength);
}

// Returns -1 on failure. On success the position is back at the start, so the caller can read
// straight away.
long _GetFileSize(FILE* f)
{
    if (fseek(f, 0, SEEK_END) != 0) return -1;
    const long n = ftell(f);
    if (fseek(f, 0, SEEK_SET) != 0) return -1;
    return n;
}

namespace {

// The last template read, kept while its file has the same identity, size
// and times: reading it costs a small document as much as drawing the
// symbol. File times advance in steps of the kernel's clock tick, so a file
// rewritten within a tick of being read could keep its times: a copy is
// used again only if the file had not changed for a second when it was read.
struct TemplateCache {
    std::mutex lock;
    std::string path;
    struct stat st {};
    bool settled = false;
    std::string text;
} s_template;

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

bool Settled(const struct stat& st)
{
    timespec now {};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
    const struct timespec& t = st.st_mtim.tv_sec > st.st_ctim.tv_sec ? st.st_mtim : st.st_ctim;
    return t.tv_sec + 1 < now.tv_sec;
}

// A copy of the text for the caller, who frees it.
BCRESULT CopyTemplate(const std::string& t, char** text, long* length)
{
    char* buf = static_cast<char*>(malloc(t.size() + 1));
    if (!buf) return BCE_OUT_OF_MEMORY;
    memcpy(buf, t.data(), t.size());
    buf[t.size()] = 0;
    *text = buf;
    *length = static_cast<long>(t.size());
    return BCE_OK;
}

}  // namespace

BCRESULT LoadTemplate(const tag_BarCode* bc, char** text, long* length)
{
    *text = nullptr;
    *length = 0;
    // The default template: in the base path the caller gave, else in the
    // installed data directory; never in the working directory, which for a
    // print filter may be a spool folder anyone can write to.
    std::string path;
    const char* name = bc->pszPDFTemplate;
    if (!name) {
        const char* dir = _HasAppPath() ? _GetAppPath() : _GetDataDir();
        if (!*dir) return BCE_ACCESS_DENIED;
        path = std::string(dir) + c_szPdfTemplateName;
        name = path.c_str();
    }
    struct stat st {};
    if (stat(name, &st) == 0) {
        std::lock_guard<std::mutex> guard(s_template.lock);
        if (s_template.settled && s_template.path == name && SameFile(s_template.st, st))
            return CopyTemplate(s_template.text, text, length);
    }
    FILE* f = fopen(name, "rb");
    if (!f) return BCE_ACCESS_DENIED;
    const bool known = fstat(fileno(f), &st) == 0;
    const long n = _GetFileSize(f);
    if (n <= 0 || n > 0x7FFFFFF) {
        fclose(f);
        return BCE_ACCESS_DENIED;
    }
    char* buf = static_cast<char*>(malloc(static_cast<size_t>(n) + 1));
    if (!buf) {
        fclose(f);
        return BCE_OUT_OF_MEMORY;
    }
    const size_t got = fread(buf, 1, static_cast<size_t>(n), f);
    fclose(f);
    if (got != static_cast<size_t>(n)) {
        free(buf);
        return BCE_ACCESS_DENIED;
    }
    buf[n] = 0;
    if (known && st.st_size == n) {
        std::lock_guard<std::mutex> guard(s_template.lock);
        try {
            s_template.path = name;
            s_template.st = st;
            s_template.settled = Settled(st);
            s_template.text.assign(buf, static_cast<size_t>(n));
        } catch (const std::bad_alloc&) {
            // Not kept; the document is made all the same.
            s_template.path.clear();
            s_template.settled = false;
        }
    }
    *text = buf;
    *length = n;
    return BCE_OK;
}

BCRESULT ParseSizeRect(const char* fragment, int fragmentSize, char* out, size_t outSize)
{
    char first[11], second[11], third[11];
    // Reading starts behind the two lead bytes, which are not checked themselves. For "% 0 120 80"
    // and a line end the numbers are 0, 120 and 80, and the box becomes "0 0 80 120".
    int pos = 2;
    if (!fragment || fragmentSize < 2 || !ReadNumber(fragment, fragmentSize, &pos, first) ||
        !ReadNumber(fragment, fragmentSize, &pos, second) || !ReadNumber(fragment, fragmentSize, &pos, third))
        return BCE_INVALID_FORMAT;
    // The page box: lower left (first, first), upper right (third, second);
    // a longer text is cut.
    snprintf(out, outSize, "%s %s %s %s", first, first, third, second);
    return BCE_OK;
}

void GenerateDate(char* out, size_t outSize, time_t when)
{
    struct tm lt;
    // A time that cannot be converted gives zeroed fields instead of uninitialised ones.
    if (!localtime_r(&when, &lt)) memset(&lt, 0, sizeof lt);
    // ISO 32000-1 7.9.4: the zone is the local time's offset from UT.
    long off = lt.tm_gmtoff / 60;
    // The sign is taken from whole minutes, and the digits then use the absolute value: an offset
    // of -12600 seconds is -210 minutes and prints as -03'30'.
    char sign = off > 0 ? '+' : off < 0 ? '-' : 'Z';
    if (off < 0) off = -off;
    // Hours have two digits here. A larger offset would lengthen the text, so it falls back to
    // Z00'00'.
    if (off > 99 * 60 + 59) {
        off = 0;
        sign = 'Z';
    }
    snprintf(out, outSize, "D:%04d%02d%02d%02d%02d%02d%c%02ld'%02ld'", (lt.tm_year + 1900) % 10000,
             lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec, sign, off / 60, off % 60);
}

// Adds to lengths that _InitLenSections must have set just before; a second call would count the
// values twice. The date counts double because it fills both the creation and the modification
// field. The identifier and startxref itself are not counted.
void UpdateSectionLength(tag_PDFValues* v, int fragmentSize)
{
    v->anLenSection[3] += static_cast<int>(2 * strlen(v->szDate) + strlen(v->szProduct) + strlen(v->szVersion));
    v->anLenSection[5] += static_cast<int>(strlen(v->szSizeRect));
    // The whole fragment counts, though its closing byte is not copied:
    // the template has that byte's place.
    v->anLenSection[7] += static_cast<int>(strlen(v->szLength)) + fragmentSize;
}

void GenerateStartXRef(tag_PDFValues* v)
{
    long sum = 0;
    for (int i = 0; i < PDF_SECTION_COUNT; ++i) sum += v->anLenSection[i];
    snprintf(v->szStartXRef, sizeof v->szStartXRef, "%ld", sum);
}

BCRESULT GenerateFields(tag_PDFValues* v, const void* fragment, int fragmentSize)
{
    // The fields that never change are made once; the date once a second
    // on each thread: a small document costs little more than making them.
    static const tag_PDFValues s_fixed = [] {
        tag_PDFValues f;
        memset(&f, 0, sizeof f);
        snprintf(f.szId, sizeof f.szId, "<%s><%s>", c_szDocumentId, c_szDocumentId);
        snprintf(f.szProduct, sizeof f.szProduct, "%s", c_szProduct);
        int major = 0, minor = 0, patch = 0, build = 0;
        BCGetLibraryVersionA(&major, &minor, &patch, &build, nullptr, nullptr);
        snprintf(f.szVersion, sizeof f.szVersion, "%d.%d.%d.%d", major, minor, patch, build);
        return f;
    }();
    thread_local time_t t_dateOf = -1;
    thread_local char t_date[sizeof v->szDate];
    *v = s_fixed;
    const time_t now = time(nullptr);
    if (now != t_dateOf) {
        GenerateDate(t_date, sizeof t_date, now);
        t_dateOf = now;
    }
    memcpy(v->szDate, t_date, sizeof v->szDate);
    snprintf(v->szLength, sizeof v->szLength, "%i", fragmentSize);
    const BCRESULT r = ParseSizeRect(static_cast<const char*>(fragment), fragmentSize, v->szSizeRect,
                                     sizeof v->szSizeRect);
    if (r) return r;
    _InitLenSections(v->anLenSection);
    UpdateSectionLength(v, fragmentSize);
    GenerateStartXRef(v);
    return BCE_OK;
}

namespace {

struct Writer {
    char* doc;
    long cap;
    long q;
    bool ok;
    void Put(const char* p, long n)
    {
        // Once a piece did not fit, later ones are skipped too, so a shorter piece cannot land
        // behind a gap.
        if (!ok || n <= 0) return;
        if (n > cap - q) {
            ok = false;
            return;
        }
        memcpy(doc + q, p, static_cast<size_t>(n));
        q += n;
    }
};

// Copies the template from *p up to the next field and the value in its
// place; a field that is not in the rest of the template is left out.
void CopyToNextField(Writer& w, const char* templ, long templLength, long* p, const char* field, const char* value,
                     long valueLength)
{
    const size_t fl = strlen(field);
    const char* start = templ + *p;
    const long rest = templLength - *p;
    // The search goes by length, not by a terminating zero, so zero bytes in the template do not
    // end it.
    const void* hit = rest >= static_cast<long>(fl) ? memmem(start, static_cast<size_t>(rest), field, fl) : nullptr;
    // The position stays where it was, so the text passed over is still copied by the next field
    // found or by the final tail.
    if (!hit) return;
    const long at = static_cast<const char*>(hit) - templ;
    w.Put(start, at - *p);
    w.Put(value, valueLength);
    *p = at + static_cast<long>(fl);
}

}  // namespace

long MergeIntoDocument(char* document, long capacity, const char* templ, long templLength, const tag_PDFValues* v,
                       const char* fragment, int fragmentSize)
{
    Writer w{document, capacity, 0, true};
    long p = 0;
    // Runs parallel to c_aszPdfFields, so both must keep the same order. The null entry stands for
    // the content, which is copied by length.
    const char* values[] = {v->szDate, v->szProduct, v->szVersion, v->szDate, v->szSizeRect, v->szLength,
                            nullptr,   v->szId,      v->szStartXRef};
    for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i) {
        if (values[i])
            CopyToNextField(w, templ, templLength, &p, c_aszPdfFields[i], values[i],
                            static_cast<long>(strlen(values[i])));
        else  // the content: all of the fragment but its closing byte
            CopyToNextField(w, templ, templLength, &p, c_aszPdfFields[i], fragment, fragmentSize - 1);
    }
    w.Put(templ + p, templLength - p);
    return w.ok ? w.q : -1;
}

BCRESULT EmbedPdfIntoTemplate(tag_BarCode* bc, char** document, int* length, const void* fragment,
                              int fragmentSize)
{
    return EmbedPdfInto(bc, nullptr, 0, document, length, fragment, fragmentSize);
}

BCRESULT EmbedPdfInto(tag_BarCode* bc, char* buffer, long capacity, char** document, int* length,
                      const void* fragment, int fragmentSize)
{
    if (!bc || !document || !length || !fragment || fragmentSize < 1) return BCE_INVALID_PARAMETER;
    *document = nullptr;
    *length = 0;
    char* templ = nullptr;
    long templLength = 0;
    BCRESULT r = LoadTemplate(bc, &templ, &templLength);
    if (r) return r;
    const long cap = static_cast<long>(fragmentSize) + templLength + c_nValueRoom;
    if (buffer && capacity >= cap) {
        // Room for any document of this fragment and template: straight
        // into the caller's buffer.
        tag_PDFValues values;
        r = GenerateFields(&values, fragment, fragmentSize);
        if (!r) {
            const long n = MergeIntoDocument(buffer, capacity, templ, templLength, &values,
                                             static_cast<const char*>(fragment), fragmentSize);
            if (n < 0 || n > 0x7FFFFFFF) r = BCE_OUT_OF_MEMORY;
            else *length = static_cast<int>(n);
        }
        free(templ);
        return r;
    }
    char* doc = static_cast<char*>(malloc(static_cast<size_t>(cap)));
    if (!doc) {
        free(templ);
        return BCE_OUT_OF_MEMORY;
    }
    tag_PDFValues values;
    r = GenerateFields(&values, fragment, fragmentSize);
    if (!r) {
        const long n = MergeIntoDocument(doc, cap, templ, templLength, &values, static_cast<const char*>(fragment),
                                         fragmentSize);
        if (n < 0 || n > 0x7FFFFFFF) r = BCE_OUT_OF_MEMORY;
        else *length = static_cast<int>(n);
    }
    free(templ);
    if (r) {
        free(doc);
        return r;
    }
    *document = doc;
    return BCE_OK;
}

BCRESULT SavePdf(const char* path, const void* data, int length)
{
    if (!path || !*path || !data || length < 0) return BCE_INVALID_PARAMETER;
    // Whole or not at all; a new file gets the mode "wb" would give it.
    const qcl::FilePiece piece{data, static_cast<size_t>(length)};
    int error = 0;
    return qcl::WriteWholeFile(path, &piece, 1, 0666, false, &error) == qcl::FileWriteResult::Ok ? BCE_OK
                                                                                              : BCE_ACCESS_DENIED;
}

BCRESULT PDFToFile(tag_BarCode* bc, const char* path, const tagRECT* rect)
{
    if (!path || !*path) return BCE_INVALID_PARAMETER;
    // A size of 1 with no buffer makes the first call report BCE_OUT_OF_MEMORY and leave the
    // needed size. Success is not expected here and becomes BCE_UNEXPECTED.
    long size = 1;
    BCRESULT r = BCPDFToMemory(bc, nullptr, &size, rect);
    if (r != BCE_OUT_OF_MEMORY) return r ? r : BCE_UNEXPECTED;
    char* doc = static_cast<char*>(malloc(static_cast<size_t>(size)));
    if (!doc) return BCE_OUT_OF_MEMORY;
    // The document is built anew with a new date, but the date text has a fixed length, so the
    // size still fits.
    r = BCPDFToMemory(bc, doc, &size, rect);
    if (!r) r = SavePdf(path, doc, static_cast<int>(size));
    free(doc);
    return r;
}

BCRESULT SetTemplate(tag_BarCode* bc, const char* path)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    char* copy = nullptr;
    if (path) {
        // Copying before freeing keeps the old path when memory runs out, and allows path to be
        // the record's own current string. A null path returns to the default template.
        copy = strdup(path);
        if (!copy) return BCE_OUT_OF_MEMORY;
    }
    free(bc->pszPDFTemplate);
    bc->pszPDFTemplate = copy;
    return BCE_OK;
}
