// Symbols drawn from our patterns with the default print ratios of each type
// and read back by an outside decoder.
#include <cstdio>

#include "lintest.h"

using namespace lintest;

namespace {

// Writes the modules as an 8-bit grey image (3 pixels per module, quiet
// zones of 15 modules) and returns the decoder's output line.
std::string Decode(const std::string& modules, const char* format)
{
    const int scale = 3, quiet = 15, height = 60;
    // The quiet zone counts on both sides: 95 modules give (95 + 30) * 3 = 375 pixels.
    const int width = (static_cast<int>(modules.size()) + 2 * quiet) * scale;
    // mkstemp writes the final name into this buffer, so it has to be a writable array and not a
    // pointer to a literal.
    char path[] = "/tmp/zvlinXXXXXX";
    const int fd = mkstemp(path);
    // Empty output cannot contain the expected text, so the calling test fails there.
    if (fd < 0) return "";
    FILE* f = fdopen(fd, "wb");
    fprintf(f, "P5\n%d %d\n255\n", width, height);
    // Starts all white; only dark modules are painted over, and the same row is then written for
    // every line.
    std::string row(static_cast<size_t>(width), '\xFF');
    for (size_t m = 0; m < modules.size(); ++m)
        if (modules[m] == '1')
            for (int k = 0; k < scale; ++k) row[(quiet + m) * scale + static_cast<size_t>(k)] = 0;
    for (int y = 0; y < height; ++y) fwrite(row.data(), 1, row.size(), f);
    // Must come before the reader runs, since it flushes the buffered pixels to the file.
    fclose(f);
    const std::string out = Run({"ZXingReader", "-1", "-format", format, path});
    remove(path);
    return out;
}

bool HaveReader()
{
    const char* path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin";
    // Each pass takes one PATH entry up to the next colon. For the last entry b is the string's
    // size, so a becomes size + 1 and the loop ends.
    for (size_t a = 0; a <= dirs.size();) {
        size_t b = dirs.find(':', a);
        if (b == std::string::npos) b = dirs.size();
        if (access((dirs.substr(a, b - a) + "/ZXingReader").c_str(), X_OK) == 0) return true;
        a = b + 1;
    }
    return false;
}

}  // namespace

TEST(Decode, DefaultRatiosReadBack)
{
    if (!HaveReader()) GTEST_SKIP() << "ZXingReader not installed";
    struct Case { int type; BCRESULT (*create)(tag_BarCode*); std::string data; Widths w; const char* format;
                  std::string text; };
    const Widths r13 = W({1, 3}, {1, 3});
    const Widths r1234 = W({1, 2, 3, 4}, {1, 2, 3, 4});
    const Case cases[] = {
        {8, _Create3of9, "CODE39", r13, "Code39", "CODE39"},
        {8, _Create3of9, "*A-1 $/+%.*", r13, "Code39", "A-1 $/+%."},
        {25, _CreateCode93, "CODE 93", r1234, "Code93", "CODE 93"},
        {62, _CreateCode93Ext, "Code93 ext!", r1234, "Code93", "Code93 ext!"},
        {18, _CreateCodaBar2, "A40156B", r13, "Codabar", "40156"},  // the reader drops start and stop,
        {3, _Create2of5IL, "1234567890", r13, "ITF", "1234567890"},
        {89, _Create2of5IL, "12345678901231", r13, "ITF", "12345678901231"},
        {13, _CreateEAN13, "4006381333931", r1234, "EAN-13", "4006381333931"},
        {10, _CreateEAN8, "96385074", r1234, "EAN-8", "96385074"},
        {34, _CreateUPCA, "036000291452", r1234, "UPC-A", "036000291452"},
        {37, _CreateUPCE, "01234565", r1234, "UPC-E", "01234565"},
    };
    for (const auto& c : cases) {
        // The create functions are called directly, so the data has to be complete, check digits
        // included.
        Rec r(c.type, c.data);
        ASSERT_EQ(c.create(r.get()), BCE_OK) << c.data;
        const std::string out = Decode(Modules(r.Pattern(), c.w), c.format);
        // The quotes are part of the search, so a longer text that merely contains the expected
        // one does not pass.
        EXPECT_NE(out.find("\"" + c.text + "\""), std::string::npos) << c.data << ": " << out;
    }
}
