// The library on eight threads at once, one record per thread: every
// symbology built creates and draws to the same bytes as on one thread, and
// PDF documents keep their structure. Run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/Record.h"
#include "zorvanta.h"

namespace {

struct Case {
    int type;
    const char* data;
};

// The EAN-13 entry has twelve digits, so the check digit is left to the library.
const Case c_cases[] = {
    {BCT_CODE128, "ZV-THREADS-128"}, {BCT_EAN13, "400638133393"}, {BCT_CODE39, "THREADS"},
    {BCT_QRCODE, "Threads share nothing but the library"}, {BCT_MICROQR, "12345"},
    {BCT_PDF417, "PDF417 on eight threads 0123456789012"}, {BCT_PDF417_TRUNCATED, "Truncated"},
    {BCT_MICROPDF417, "MicroPDF417 threads"},
};

// Asks for the size first: with a buffer of one byte the call must fail with BCE_OUT_OF_MEMORY and
// leave the needed size in size. The second call fills a buffer of that size, and the text is cut
// to the length it reports. Any other result gives an empty text.
std::string Output(tag_BarCode* bc, int kind)
{
    const tagRECT rect{0, 0, 50000, 30000};
    auto call = [&](char* buf, long* n) -> BCRESULT {
        switch (kind) {
        case 0: return BCPostscriptToMemoryExt(bc, buf, n, &rect, 1);
        case 1: return BCPCLToMemoryExt(bc, buf, n, &rect, 0);
        case 2: return BCBitmapToMemoryA(bc, buf, "PNG", n, &rect);
        default: return BCPDFToMemory(bc, buf, n, &rect);
        }
    };
    char probe[1];
    long size = 1;
    if (call(probe, &size) != BCE_OUT_OF_MEMORY) return {};
    std::string out(static_cast<size_t>(size), '\0');
    if (call(out.data(), &size) != BCE_OK) return {};
    out.resize(static_cast<size_t>(size));
    return out;
}

// EPS, PCL and PNG of one case; empty texts where something failed.
std::vector<std::string> Draw(const Case& c)
{
    // The record is local to the call, so threads running this share no record.
    zvtest::Record r;
    std::vector<std::string> out;
    if (BCSetBCType(r.bc, c.type) == BCE_OK && r.SetTextA(c.data) == BCE_OK && r.Create() == BCE_OK)
        for (int kind = 0; kind < 3; ++kind) out.push_back(Output(r.bc, kind));
    // If the setup fails the list is empty, which cannot equal a reference of three texts.
    return out;
}

// Checks the structure and not the bytes: the number after the last "startxref" must be the offset
// where the table begins. The keyword and its newline are 10 characters, hence sx + 10. An empty
// document fails at the search.
bool PdfPointsAtItsTable(const Case& c)
{
    std::string doc;
    {
        zvtest::Record r;
        if (BCSetBCType(r.bc, c.type) == BCE_OK && r.SetTextA(c.data) == BCE_OK && r.Create() == BCE_OK)
            doc = Output(r.bc, 3);
    }
    const size_t sx = doc.rfind("startxref\n");
    if (sx == std::string::npos) return false;
    const long xref = std::strtol(doc.c_str() + sx + 10, nullptr, 10);
    return xref > 0 && doc.compare(static_cast<size_t>(xref), 5, "xref\n") == 0;
}

TEST(Threads, EightThreadsDrawWhatOneDraws)
{
    std::string dir = std::getenv("ZV_SOURCE_DIR") ? std::getenv("ZV_SOURCE_DIR") : ZV_SOURCE_DIR;
    dir += "/lib/render/";
    ASSERT_EQ(BCInitLibraryA(dir.c_str()), BCE_OK);
    // Filled before a thread starts and only read afterwards, so it needs no lock.
    std::vector<std::vector<std::string>> reference;
    for (const Case& c : c_cases) {
        reference.push_back(Draw(c));
        ASSERT_EQ(reference.back().size(), 3u) << c.data;
        for (const std::string& s : reference.back()) ASSERT_FALSE(s.empty()) << c.data;
    }
    constexpr int c_threads = 8;
    constexpr int c_rounds = 6;
    // Each thread counts in its own element, which is a separate memory location, so no atomic is
    // needed. The main thread reads the counts after the joins.
    std::vector<int> wrong(c_threads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < c_threads; ++t)
        threads.emplace_back([t, &reference, &wrong] {
            for (int round = 0; round < c_rounds; ++round)
                for (size_t i = 0; i < std::size(c_cases); ++i) {
                    // Each thread starts at another case, so different
                    // symbologies run side by side.
                    const size_t k = (i + static_cast<size_t>(t)) % std::size(c_cases);
                    if (Draw(c_cases[k]) != reference[k]) ++wrong[t];
                    if (!PdfPointsAtItsTable(c_cases[k])) ++wrong[t];
                }
        });
    for (auto& th : threads) th.join();
    for (int t = 0; t < c_threads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
    // Comes after the joins, when no thread can still be drawing.
    BCDeInitLibrary();
}

}  // namespace
