// PDF documents: the template's structure, the document through qpdf,
// poppler and zxing-cpp, the size protocol and the template path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "core/barcstruct.h"
#include "core/libstate.h"
#include "render/pdf.h"
#include "support/DrawTestUtil.h"
#include "support/OutputHarness.h"
#include "support/Record.h"
#include "support/TemplateLibrary.h"

namespace {

using drawtest::Image;

// The decode and the pdftotext search both compare against this text, so a change here alters the
// expected results as well as the input.
constexpr const char* c_szData = "ZV-PDF-77";
// Rectangles count thousandths of a millimetre, so this page is 60 by 20 mm, which pdfinfo prints
// as 170.08 x 56.69 pts.
const tagRECT c_rect{0, 0, 60000, 20000};

using zvtest::TemplateDir;

// The symbol is already created when the constructor returns, so the size and fragment tests can
// draw at once. Tests that change rotation or text call BCCreate again afterwards. The check is an
// EXPECT because gtest's ASSERT returns from the function, which a constructor does not allow.
struct Record : zvtest::Record {
    explicit Record(const char* data = c_szData) : zvtest::Record(BCT_CODE128, data) { EXPECT_EQ(Create(), BCE_OK); }
};

// Asks for the size with a one-byte buffer, then draws into a string of that size. The first call
// has to answer BCE_OUT_OF_MEMORY; any other answer ends in an empty string. Callers therefore
// test for emptiness, or pass result to get the code of the last call made.
std::string Document(tag_BarCode* bc, const tagRECT& rect = c_rect, BCRESULT* result = nullptr)
{
    char one[1];
    long size = 1;
    BCRESULT r = BCPDFToMemory(bc, one, &size, &rect);
    if (r == BCE_OUT_OF_MEMORY) {
        std::string doc(static_cast<size_t>(size), '\0');
        r = BCPDFToMemory(bc, doc.data(), &size, &rect);
        if (result) *result = r;
        // The second call writes its own count into size, and the string is cut to that, so no
        // padding from the first estimate stays behind.
        doc.resize(static_cast<size_t>(size));
        return r == BCE_OK ? doc : std::string();
    }
    if (result) *result = r;
    return {};
}

// major.minor.patch.build, as the document's producer names it.
std::string Version()
{
    int major = 0, minor = 0, patch = 0, build = 0;
    BCGetLibraryVersionA(&major, &minor, &patch, &build, nullptr, nullptr);
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) + "." +
           std::to_string(build);
}

// The shell's command -v exits with 0 only for a name it can resolve. Starting at -1 makes the
// tool count as absent if no status is stored.
bool HaveTool(const char* name)
{
    int st = -1;
    drawtest::RunCommand(std::string("command -v ") + name + " >/dev/null 2>&1", &st);
    return st == 0;
}

// Every cross-reference entry and startxref point where they say, and the
// section table describes the document: its sections hold the placeholders'
// values, and the cross-reference table stands behind the last one.
void CheckStructure(const std::string& doc, const std::string& fragment)
{
    // The last startxref is the one PDF readers follow, hence rfind. The number begins 10 bytes
    // further on, the length of the keyword and its newline.
    const size_t sx = doc.rfind("startxref\n");
    ASSERT_NE(sx, std::string::npos);
    const long xref = std::strtol(doc.c_str() + sx + 10, nullptr, 10);
    ASSERT_GT(xref, 0);
    EXPECT_EQ(doc.compare(static_cast<size_t>(xref), 5, "xref\n"), 0) << "startxref " << xref;
    // Subsection "0 N", then N entries of 20 bytes.
    const size_t sub = static_cast<size_t>(xref) + 5;
    int first = -1, count = -1;
    ASSERT_EQ(std::sscanf(doc.c_str() + sub, "%d %d", &first, &count), 2);
    EXPECT_EQ(first, 0);
    // Entries start after the line "0 N". Being exactly 20 bytes each, entry i is found by
    // multiplication instead of by searching for line ends.
    const size_t entries = doc.find('\n', sub) + 1;
    // Entry 0 is the head of the free list and belongs to no object, so the walk starts at 1. An
    // entry is a ten-digit offset followed by the ten bytes " 00000 n \n".
    for (int i = 1; i < count; ++i) {
        const std::string e = doc.substr(entries + 20 * static_cast<size_t>(i), 20);
        ASSERT_EQ(e.size(), 20u);
        EXPECT_EQ(e.substr(10), " 00000 n \n") << "entry " << i;
        const size_t off = std::strtoul(e.substr(0, 10).c_str(), nullptr, 10);
        // The offset has to hit the first digit of the object's number. For object 3 the seven
        // bytes "3 0 obj" are compared: one digit plus the six of " 0 obj".
        EXPECT_EQ(doc.compare(off, std::to_string(i).size() + 6, std::to_string(i) + " 0 obj"), 0)
            << "object " << i << " is not at " << off;
    }
    // Section boundaries as the table counts them.
    std::vector<long> start(PDF_SECTION_COUNT + 1, 0);
    const long frag = static_cast<long>(fragment.size());
    // Bytes the merged values add to each section, on top of the template's fixed length in
    // c_anTemplateSectionLength. Sections left at 0 hold no value that changes their length.
    long extra[PDF_SECTION_COUNT] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Two dates of 23 bytes, the 8 letters of the product name and the version.
    // DateCarriesTheRealZone pins the 23, so a different date format has to change both places.
    extra[3] = 2 * 23 + 8 + static_cast<long>(Version().size());
    // The page box takes 25 bytes, the length of "0 0 0000841.89 0000595.28": four for the two
    // zeros and their spaces, ten for each number and one between them.
    extra[5] = 25;
    // The fragment goes in together with its own length in decimal. A fragment of 950 bytes adds 3
    // + 950 = 953.
    extra[7] = static_cast<long>(std::to_string(frag).size()) + frag;
    // A running sum: start[i] is the first byte of section i and start[i + 1] the first byte
    // behind it. The final sum must equal the startxref value read above, which ties the table to
    // the real document.
    for (int i = 0; i < PDF_SECTION_COUNT; ++i) start[i + 1] = start[i] + c_anTemplateSectionLength[i] + extra[i];
    EXPECT_EQ(start[PDF_SECTION_COUNT], xref);
    // Searches from the section's first byte and requires the match to end before the next section
    // begins. A value that slipped into a later section is found but fails the second check.
    auto in = [&](int section, const std::string& what) {
        const size_t at = doc.find(what, static_cast<size_t>(start[section]));
        EXPECT_NE(at, std::string::npos) << what;
        EXPECT_LE(at + what.size(), static_cast<size_t>(start[section + 1])) << what << " outside section " << section;
    };
    in(3, "/CreationDate (D:");
    in(3, "/Producer (Zorvanta " + Version() + ")");
    in(3, "/ModDate (D:");
    in(5, "/MediaBox [0 0 ");
    in(7, "/Length " + std::to_string(frag) + " >>");
    // The fragment's last byte is left out of the search. The expected tail begins with two
    // newlines, the first of them standing in that byte's place.
    in(7, fragment.substr(0, fragment.size() - 1) + "\n\nendstream\nendobj\n");
}

// Uses the same two-call protocol as Document, with eight spare bytes of 0x7f behind the requested
// size. The first spare byte must survive the second call, which shows that the reported size
// covers all that is written up to there.
std::string Fragment(tag_BarCode* bc, const tagRECT& rect = c_rect)
{
    char one[1];
    long size = 1;
    EXPECT_EQ(BCPDFFragmentToMemory(bc, one, &size, &rect), BCE_OUT_OF_MEMORY);
    std::string f(static_cast<size_t>(size) + 8, '\x7f');
    long second = size;
    EXPECT_EQ(BCPDFFragmentToMemory(bc, f.data(), &second, &rect), BCE_OK);
    EXPECT_EQ(second, size);
    EXPECT_EQ(f[static_cast<size_t>(size)], '\x7f') << "wrote past the size it asked for";
    f.resize(static_cast<size_t>(size));
    return f;
}

TEST(PdfDocument, ShippedTemplateKeepsItsStructure)
{
    const std::string templ = drawtest::ReadFile(TemplateDir() + "/template.pdf");
    ASSERT_FALSE(templ.empty());
    EXPECT_EQ(templ.find('\0'), std::string::npos);
    // Every placeholder once, in the order the merge reads them.
    size_t pos = 0;
    // Each search begins behind the previous field, so a template with two placeholders swapped
    // fails at the one that moved forward.
    for (const char* field : c_aszPdfFields) {
        const size_t at = templ.find(field, pos);
        ASSERT_NE(at, std::string::npos) << field;
        EXPECT_EQ(templ.find(field, at + 1), std::string::npos) << field << " twice";
        pos = at + strlen(field);
    }
    Record r;
    const std::string frag = Fragment(r.bc);
    const std::string doc = Document(r.bc);
    ASSERT_FALSE(doc.empty());
    CheckStructure(doc, frag);
    EXPECT_EQ(doc.find('\0'), std::string::npos) << "the program reads documents up to a NUL";
    // Placeholders begin with %%, as does the end marker. If the first %% in the document is
    // already the one of %%EOF, no placeholder stands before it.
    EXPECT_EQ(doc.find("%%"), doc.find("%%EOF")) << "a placeholder was left";
}

// The page takes the size of the rectangle, from a small label to A4.
TEST(PdfDocument, PageSizes)
{
    if (!HaveTool("qpdf") || !HaveTool("pdfinfo")) GTEST_SKIP() << "qpdf or poppler not installed";
    drawtest::TempDir dir;
    // The sizes are the rectangles converted to points: 30000 is 30 mm, and 30 / 25.4 * 72 =
    // 85.04.
    const struct {
        tagRECT rect;
        const char* size;
    } cases[] = {
        {{0, 0, 30000, 15000}, "85.04 x 42.52 pts"},
        {{0, 0, 100000, 40000}, "283.46 x 113.39 pts"},
        {{0, 0, 210000, 297000}, "595.28 x 841.89 pts"},
    };
    int n = 0;
    for (const auto& c : cases) {
        Record r;
        ASSERT_EQ(BCCreate(r.bc), BCE_OK);
        const std::string pdf = dir.File("size" + std::to_string(++n) + ".pdf");
        ASSERT_EQ(BCPDFToFileA(r.bc, pdf.c_str(), &c.rect), BCE_OK);
        int st = -1;
        const std::string check = drawtest::RunCommand("qpdf --check '" + pdf + "' 2>&1", &st);
        EXPECT_EQ(st, 0) << check;
        const std::string info = drawtest::RunCommand("pdfinfo '" + pdf + "' 2>&1");
        EXPECT_NE(info.find(c.size), std::string::npos) << info;
    }
}

TEST(PdfDocument, PassesQpdfAndDecodes)
{
    if (!HaveTool("qpdf") || !HaveTool("pdftoppm")) GTEST_SKIP() << "qpdf or poppler not installed";
    drawtest::TempDir dir;
    for (int quarter = 0; quarter < 4; ++quarter) {
        Record r;
        ASSERT_EQ(BCSetRotation(r.bc, quarter), BCE_OK);
        ASSERT_EQ(BCSetPrintText(r.bc, 1, 0), BCE_OK);
        ASSERT_EQ(BCCreate(r.bc), BCE_OK);
        // Odd quarter turns make the bars run down the page, so the long side of the rectangle is
        // swapped to the vertical and the symbol keeps its 60 mm of length.
        const tagRECT rect = quarter % 2 ? tagRECT{0, 0, 20000, 60000} : c_rect;
        const std::string pdf = dir.File("q" + std::to_string(quarter) + ".pdf");
        ASSERT_EQ(BCPDFToFileA(r.bc, pdf.c_str(), &rect), BCE_OK);
        // The human-readable text, once the drawers write it, reads back.
        if (quarter == 0 && drawtest::ReadFile(pdf).find(" Tj ET") != std::string::npos) {
            const std::string txt = drawtest::RunCommand("pdftotext '" + pdf + "' - 2>/dev/null");
            EXPECT_NE(txt.find(c_szData), std::string::npos) << txt;
        }
        int st = -1;
        const std::string check = drawtest::RunCommand("qpdf --check '" + pdf + "' 2>&1", &st);
        EXPECT_EQ(st, 0) << check;
        EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
        const std::string info = drawtest::RunCommand("pdfinfo '" + pdf + "' 2>&1");
        // The runs of spaces are pdfinfo's column layout and part of the match.
        EXPECT_NE(info.find("Producer:        Zorvanta " + Version()), std::string::npos) << info;
        EXPECT_NE(info.find("Creator:         Zorvanta barcode library"), std::string::npos) << info;
        EXPECT_NE(info.find(quarter % 2 ? "56.69 x 170.08 pts" : "170.08 x 56.69 pts"), std::string::npos) << info;
        const std::string base = dir.File("q" + std::to_string(quarter));
        // The page is rendered to base + ".png", which is read back below. The decode thus sees
        // what a PDF viewer would paint, not the library's own bitmap output.
        zvtest::PdfToPng(pdf, base);
        Image img;
        ASSERT_TRUE(drawtest::ReadPng(drawtest::ReadFile(base + ".png"), &img)) << quarter;
        const zvtest::Decoded d = zvtest::Decode(zvtest::ToGrey(img), "Code128", false, true);
        EXPECT_EQ(d.valid ? d.text : "<none>", c_szData) << "rotation " << quarter * 90;
    }
}

TEST(PdfDocument, SizeProtocol)
{
    Record r;
    char one[1];
    long size = 1;
    ASSERT_EQ(BCPDFToMemory(r.bc, one, &size, &c_rect), BCE_OUT_OF_MEMORY);
    ASSERT_GT(size, 900);
    std::vector<char> buf(static_cast<size_t>(size) + 8, '\x7f');
    // One byte short is the tightest failing case. The call has to report the full size again and
    // leave the buffer alone, so that a caller can simply allocate and repeat.
    long tooSmall = size - 1;
    EXPECT_EQ(BCPDFToMemory(r.bc, buf.data(), &tooSmall, &c_rect), BCE_OUT_OF_MEMORY);
    EXPECT_EQ(tooSmall, size);
    EXPECT_EQ(buf[0], '\x7f') << "a failed call wrote";
    long exact = size;
    ASSERT_EQ(BCPDFToMemory(r.bc, buf.data(), &exact, &c_rect), BCE_OK);
    EXPECT_EQ(exact, size);
    EXPECT_EQ(buf[static_cast<size_t>(size)], '\x7f');
    EXPECT_EQ(std::string(buf.data(), 8), "%PDF-1.4");
    // The two missing arguments give different codes: no size pointer is an invalid parameter, no
    // buffer an invalid handle.
    EXPECT_EQ(BCPDFToMemory(r.bc, buf.data(), nullptr, &c_rect), BCE_INVALID_PARAMETER);
    long big = size;
    EXPECT_EQ(BCPDFToMemory(r.bc, nullptr, &big, &c_rect), BCE_INVALID_HANDLE);
    // Fragment failures come back unchanged, and no template is needed for them.
    const tagRECT flat{0, 0, 60000, 0};
    // For a rectangle without height the size comes back as 0, not as a number to allocate. Only
    // BCE_OUT_OF_MEMORY goes with a size that is worth a second call.
    long s = size;
    EXPECT_EQ(BCPDFToMemory(r.bc, buf.data(), &s, &flat), BCE_INVALID_PARAMETER);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(BCPDFToMemory(nullptr, buf.data(), &s, &c_rect), BCE_INVALID_PARAMETER);
}

TEST(PdfDocument, TemplatePathAndMissingTemplates)
{
    drawtest::TempDir dir;
    Record r;
    EXPECT_EQ(BCPDFGetTemplateA(r.bc), nullptr);
    EXPECT_EQ(BCPDFGetTemplateW(r.bc), nullptr);
    const std::string missing = dir.File("none.pdf");
    // Setting a path does not open the file, so a missing one is accepted here. The failure
    // appears when a document is made, as BCE_ACCESS_DENIED with the size set to 0.
    ASSERT_EQ(BCPDFSetTemplateA(r.bc, missing.c_str()), BCE_OK);
    EXPECT_STREQ(BCPDFGetTemplateA(r.bc), missing.c_str());
    const wchar_t* w = BCPDFGetTemplateW(r.bc);
    ASSERT_NE(w, nullptr);
    // Widening byte by byte gives the right wide string only for ASCII paths, which the temporary
    // directory is taken to have.
    EXPECT_EQ(std::wstring(w), std::wstring(missing.begin(), missing.end()));
    long size = 100000;
    std::vector<char> buf(static_cast<size_t>(size));
    EXPECT_EQ(BCPDFToMemory(r.bc, buf.data(), &size, &c_rect), BCE_ACCESS_DENIED);
    EXPECT_EQ(size, 0);
    const std::string empty = dir.File("empty.pdf");
    drawtest::WriteFile(empty, "");
    BCPDFSetTemplateA(r.bc, empty.c_str());
    size = 100000;
    EXPECT_EQ(BCPDFToMemory(r.bc, buf.data(), &size, &c_rect), BCE_ACCESS_DENIED);
    EXPECT_EQ(BCPDFToFileA(r.bc, dir.File("out.pdf").c_str(), &c_rect), BCE_ACCESS_DENIED);

    // A template without the identifier still gets every later field.
    std::string templ = drawtest::ReadFile(TemplateDir() + "/template.pdf");
    const size_t id = templ.find("%%ID%%");
    ASSERT_NE(id, std::string::npos);
    // Six bytes is exactly the length of %%ID%%, so the text around the placeholder stays as it
    // was.
    templ.erase(id, 6);
    const std::string noId = dir.File("noid.pdf");
    drawtest::WriteFile(noId, templ);
    ASSERT_EQ(BCPDFSetTemplateW(r.bc, std::wstring(noId.begin(), noId.end()).c_str()), BCE_OK);
    const std::string doc = Document(r.bc);
    ASSERT_FALSE(doc.empty());
    // The same digits open the /ID entry that the shipped template yields further down. Their
    // absence here shows that the identifier was left out and not put somewhere else.
    EXPECT_EQ(doc.find("5A6F7276"), std::string::npos);
    EXPECT_EQ(doc.find("%%STARTXREF%%"), std::string::npos);
    const size_t sx = doc.rfind("startxref\n");
    ASSERT_NE(sx, std::string::npos);
    // The expected offset is measured in the finished document. The newline in front of "xref"
    // keeps the search from stopping at "startxref", and the + 1 steps over it.
    EXPECT_EQ(std::strtoul(doc.c_str() + sx + 10, nullptr, 10), doc.find("\nxref\n") + 1);

    // NULL sets the default back: the shipped template in the base path.
    ASSERT_EQ(BCPDFSetTemplateA(r.bc, nullptr), BCE_OK);
    EXPECT_EQ(BCPDFGetTemplateA(r.bc), nullptr);
    EXPECT_NE(Document(r.bc).find("/ID [<5A6F7276"), std::string::npos);
    EXPECT_EQ(BCPDFSetTemplateA(nullptr, "x"), BCE_INVALID_PARAMETER);

    // An output file that cannot be written.
    EXPECT_EQ(BCPDFToFileA(r.bc, (dir.path + "/no/such/dir/x.pdf").c_str(), &c_rect), BCE_ACCESS_DENIED);
    // An empty name is refused as a parameter, while a path that cannot be opened, as above, is an
    // access error.
    EXPECT_EQ(BCPDFToFileA(r.bc, "", &c_rect), BCE_INVALID_PARAMETER);
}

// A template rewritten between two documents is read again: the document
// never comes from what the file held before, whether the new text is as
// long as the old one or not.
TEST(PdfDocument, RewrittenTemplateIsReadAgain)
{
    Record r;
    drawtest::TempDir dir;
    const std::string templ = drawtest::ReadFile(TemplateDir() + "/template.pdf");
    const std::string file = dir.File("changing.pdf");
    // The path is set once, before the file exists, and stays the same for all three rounds. Only
    // the file's content changes between documents.
    ASSERT_EQ(BCPDFSetTemplateA(r.bc, file.c_str()), BCE_OK);
    const size_t producer = templ.find("%%PRODUCT%%");
    ASSERT_NE(producer, std::string::npos);
    // AAAA and BBBB give files of equal length, written in quick succession, so a cache that
    // compared sizes alone would return the old text. CCCCCC covers a change of length.
    for (const std::string& mark : {std::string("AAAA"), std::string("BBBB"), std::string("CCCCCC")}) {
        std::string t = templ;
        // The mark goes directly in front of the placeholder, so in the document it must touch the
        // product name that replaces it.
        t.insert(producer, mark);
        drawtest::WriteFile(file, t);
        const std::string doc = Document(r.bc);
        EXPECT_NE(doc.find(mark + "Zorvanta"), std::string::npos) << mark;
    }
    BCPDFSetTemplateA(r.bc, nullptr);
}

// Without a base path the default template comes from the data directory,
// never from the working directory; a base path given is used as it stands.
TEST(PdfDocument, DefaultTemplateComesFromTheDataDirectory)
{
    drawtest::TempDir dir;
    const std::string decoy = "decoy, not a template";
    drawtest::WriteFile(dir.File("template.pdf"), decoy);
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    // The working directory now holds a template.pdf of its own. If the default lookup ever fell
    // back to it, load() would return the decoy text.
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    Record r;
    const auto load = [&] {
        char* text = nullptr;
        long length = 0;
        const BCRESULT hr = LoadTemplate(r.bc, &text, &length);
        std::string got = hr == BCE_OK ? std::string(text, static_cast<size_t>(length)) : "failed";
        // The caller owns the text LoadTemplate hands out and releases it with free, after the
        // copy. On failure the pointer may still be null, which free accepts.
        free(text);
        return got;
    };
    // A null and an empty base path both have to mean that none was given.
    for (const char* none : {static_cast<const char*>(nullptr), ""}) {
        BCInitLibraryA(none);
        const std::string dataDir = _GetDataDir();
        const std::string inDataDir = dataDir.empty() ? "" : drawtest::ReadFile(dataDir + "template.pdf");
        // The data directory may have no template on the machine that runs this, in which case
        // loading has to fail. Either outcome rules out the decoy.
        EXPECT_EQ(load(), inDataDir.empty() ? "failed" : inDataDir);
    }
    BCInitLibraryA(dir.path.c_str());
    EXPECT_EQ(load(), decoy);
    // Besides being checked, this leaves the library with the test templates as its base path
    // again, which later tests in the same process need for their default template.
    BCInitLibraryA(TemplateDir().c_str());
    EXPECT_EQ(load(), drawtest::ReadFile(TemplateDir() + "/template.pdf"));
    ASSERT_EQ(chdir(saved), 0);
}

// Each document counts its own sections: fragments of different sizes
// prepared on eight threads at once each get the startxref they get alone.
TEST(PdfDocument, DocumentsOnManyThreadsKeepTheirOwnStartXRef)
{
    constexpr int c_threads = 8;
    constexpr int c_rounds = 20000;
    std::vector<std::string> fragments;
    std::vector<std::string> expected;
    for (int t = 0; t < c_threads; ++t) {
        // The lengths differ by 97 bytes per thread: 12 for thread 0 and 12 + 679 = 691 for thread
        // 7. Each startxref is therefore different, and a count shared between threads would show
        // up as a wrong number.
        fragments.push_back("% 0 " + std::to_string(100 + t) + " 200\n" + std::string(static_cast<size_t>(97 * t), 'x'));
        tag_PDFValues v;
        ASSERT_EQ(GenerateFields(&v, fragments[t].data(), static_cast<int>(fragments[t].size())), BCE_OK);
        expected.push_back(v.szStartXRef);
    }
    // Each thread increments only its own element, so no lock is needed. The elements are ints
    // because neighbouring flags of a vector<bool> can share a byte.
    std::vector<int> wrong(c_threads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < c_threads; ++t)
        threads.emplace_back([t, &fragments, &expected, &wrong] {
            tag_PDFValues v;
            for (int i = 0; i < c_rounds; ++i) {
                GenerateFields(&v, fragments[t].data(), static_cast<int>(fragments[t].size()));
                if (expected[t] != v.szStartXRef) ++wrong[t];
            }
        });
    // The counts are read only after all threads have been joined, and the assertions run on the
    // main thread.
    for (auto& th : threads) th.join();
    for (int t = 0; t < c_threads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

TEST(PdfDocument, SizeRectFromTheFragment)
{
    char out[30];
    const std::string ok = "% 0 595.28 841.89\n";
    ASSERT_EQ(ParseSizeRect(ok.data(), static_cast<int>(ok.size()), out, sizeof out), BCE_OK);
    // The two numbers change places: the line's second one becomes the first side of the box.
    EXPECT_STREQ(out, "0 0 841.89 595.28");
    // Ten-character numbers: the longest line still fits the page box.
    const std::string wide = "% 0 0000595.28 0000841.89\n";
    ASSERT_EQ(ParseSizeRect(wide.data(), static_cast<int>(wide.size()), out, sizeof out), BCE_OK);
    EXPECT_STREQ(out, "0 0 0000841.89 0000595.28");
    // Malformed lines are refused, never read past the fragment's end.
    const char* bad[] = {"",         "%",          "% ",          "% x 1 2\n",        "% 0 595.28",
                         "% 0 1 2",  "% 0 1  2\n", "% 12345678901 1 2\n", "% 0 1 22222222222\n"};
    // The list covers lines that end early, text in place of a number, a missing final newline, a
    // doubled space, and numbers of eleven characters, one more than the longest accepted above.
    for (const char* b : bad) {
        const size_t n = strlen(b);
        // A copy of exactly n bytes, so that a read past it is caught by the sanitizer.
        std::vector<char> exact(b, b + n);
        // An empty vector may return a null data pointer, so the empty case passes a literal
        // instead and tests the length of 0, not a null argument.
        EXPECT_EQ(ParseSizeRect(n ? exact.data() : "", static_cast<int>(n), out, sizeof out), BCE_INVALID_FORMAT)
            << "'" << b << "'";
    }
    Record r;
    char* doc = nullptr;
    int length = 0;
    EXPECT_EQ(EmbedPdfIntoTemplate(r.bc, &doc, &length, "% 0 1", 5), BCE_INVALID_FORMAT);
    // On failure no document is handed out, so there is nothing for the caller to free.
    EXPECT_EQ(doc, nullptr);
}

TEST(PdfDocument, DateCarriesTheRealZone)
{
    // The value is copied because the setenv calls below may invalidate the pointer getenv
    // returned.
    const char* saved = std::getenv("TZ");
    const std::string keep = saved ? saved : "";
    const time_t when = 1766318400;  // 2025-12-21 12:00:00 UTC
    // POSIX zone strings count hours west of Greenwich, the reverse of the sign in a PDF date.
    // CET-1 is one hour east and gives 13:00 with +01'00'; EST5 gives 07:00 with -05'00'.
    const struct {
        const char* tz;
        const char* date;
    } cases[] = {
        {"UTC0", "D:20251221120000Z00'00'"},
        {"CET-1", "D:20251221130000+01'00'"},
        {"IST-5:30", "D:20251221173000+05'30'"},
        {"EST5", "D:20251221070000-05'00'"},
        {"NST3:30", "D:20251221083000-03'30'"},
    };
    for (const auto& c : cases) {
        setenv("TZ", c.tz, 1);
        // Makes the C library take up the new TZ value, since not every local-time function
        // rereads the variable by itself.
        tzset();
        char out[32];
        GenerateDate(out, sizeof out, when);
        EXPECT_STREQ(out, c.date) << c.tz;
        EXPECT_EQ(strlen(out), 23u);
    }
    // An unset TZ and an empty one mean different zones, so a variable that was absent is removed
    // again instead of being set to "".
    if (saved)
        setenv("TZ", keep.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
