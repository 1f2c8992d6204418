// Helpers of the drawing-layer tests: contexts, bar patterns, files, tools.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "drawlib/DrawLib.h"

namespace drawtest {

// Stops the drawing layer after the tests, as the library does at its stop,
// so that the layer's font configuration is released.
struct DrawLibEnvironment : ::testing::Environment {
    void TearDown() override { TDeInitDrawLib(); }
};
inline ::testing::Environment* const g_drawLibEnvironment =
    ::testing::AddGlobalTestEnvironment(new DrawLibEnvironment);

// One drawing context, freed on scope exit.
struct Ctx {
    tag_DrawContext* p = nullptr;
    explicit Ctx(int kind) { EXPECT_EQ(TCreateDrawContext(kind, &p), BCE_OK); }
    ~Ctx()
    {
        if (p) TFreeDrawContext(p);
    }
    Ctx(const Ctx&) = delete;
    Ctx& operator=(const Ctx&) = delete;
    operator tag_DrawContext*() const { return p; }
};

// A temporary directory, removed with its files.
struct TempDir {
    std::string path;
    TempDir()
    {
        char tmpl[] = "/tmp/zvdrawXXXXXX";
        const char* d = mkdtemp(tmpl);
        path = d ? d : "/tmp";
    }
    ~TempDir()
    {
        const std::string cmd = "rm -rf '" + path + "'";
        if (path != "/tmp") (void)std::system(cmd.c_str());
    }
    std::string File(const std::string& name) const { return path + "/" + name; }
};

inline std::string ReadFile(const std::string& path)
{
    std::string s;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return s;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
    return s;
}

inline void WriteFile(const std::string& path, const std::string& data)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
}

// Runs a shell command; its standard output (and exit status).
inline std::string RunCommand(const std::string& cmd, int* status = nullptr)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int rc = pclose(p);
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

inline bool HaveGhostscript()
{
    int st = -1;
    RunCommand("gs --version >/dev/null 2>&1", &st);
    return st == 0;
}

// Draws a module string ('1' dark, '0' light) as bars from x0, each module
// `module` mm wide, between top and bottom.
// The first failure of the layer is the result.
inline BCRESULT DrawModules(tag_DrawContext* ctx, const std::string& modules, double x0, double module, double top,
                            double bottom)
{
    BCRESULT first = BCE_OK;
    size_t i = 0;
    while (i < modules.size()) {
        if (modules[i] != '1') {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < modules.size() && modules[j] == '1') ++j;
        const BCRESULT r =
            TDrawRect(ctx, x0 + static_cast<double>(i) * module, top, x0 + static_cast<double>(j) * module, bottom);
        if (!first) first = r;
        i = j;
    }
    return first;
}

// Runs of equal darkness along one row of an 8-bit grey or RGB image: the
// widths, starting with the first dark run.
inline std::vector<int> DarkRuns(const std::vector<uint8_t>& row, int channels, int threshold = 128)
{
    std::vector<int> runs;
    const size_t w = row.size() / static_cast<size_t>(channels);
    size_t x = 0;
    auto dark = [&](size_t i) { return row[i * static_cast<size_t>(channels)] < threshold; };
    while (x < w && !dark(x)) ++x;
    while (x < w) {
        const bool d = dark(x);
        size_t e = x;
        while (e < w && dark(e) == d) ++e;
        if (e == w && !d) break;  // trailing light
        runs.push_back(static_cast<int>(e - x));
        x = e;
    }
    return runs;
}

// Runs of a module string, in modules, starting with the first '1' run.
inline std::vector<int> ModuleRuns(const std::string& modules)
{
    std::vector<int> runs;
    size_t i = modules.find('1');
    while (i != std::string::npos && i < modules.size()) {
        size_t j = i;
        while (j < modules.size() && modules[j] == modules[i]) ++j;
        if (j == modules.size() && modules[i] == '0') break;
        runs.push_back(static_cast<int>(j - i));
        i = j;
    }
    return runs;
}

// Code 128 (ISO/IEC 15417) of "ZV-42", code set B, written out by hand:
// start B, Z, V, -, 4, 2, check character, stop.
inline std::string Code128Modules()
{
    // Element widths per value, from ISO/IEC 15417 Table 1.
    auto widths = [](const char* w) {
        std::string m;
        bool bar = true;
        for (const char* p = w; *p; ++p) {
            m.append(static_cast<size_t>(*p - '0'), bar ? '1' : '0');
            bar = !bar;
        }
        return m;
    };
    // Values in set B: 'Z' 58, 'V' 54, '-' 13, '4' 20, '2' 18; start B 104.
    // Check = (104 + 1*58 + 2*54 + 3*13 + 4*20 + 5*18) mod 103 = 479 mod 103 = 67.
    std::string m = widths("211214");  // start B
    m += widths("312311");             // 58 Z
    m += widths("311123");             // 54 V
    m += widths("122132");             // 13 -
    m += widths("221231");             // 20 4
    m += widths("223211");             // 18 2
    m += widths("141122");             // 67 check
    m += widths("2331112");            // stop
    return m;
}
inline const char* Code128Text() { return "ZV-42"; }

}  // namespace drawtest

#include <png.h>

namespace drawtest {

struct Image {
    int width = 0, height = 0, channels = 0;
    std::vector<uint8_t> px;
    std::vector<uint8_t> Row(int y) const
    {
        const size_t s = static_cast<size_t>(width) * static_cast<size_t>(channels);
        return std::vector<uint8_t>(px.begin() + static_cast<long>(s * static_cast<size_t>(y)),
                                    px.begin() + static_cast<long>(s * static_cast<size_t>(y + 1)));
    }
    const uint8_t* At(int x, int y) const
    {
        return px.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                               static_cast<size_t>(channels);
    }
};

// Reads an 8-bit grey or RGB PNG with libpng (palette and alpha expanded
// and dropped); dpi from pHYs when present.
inline bool ReadPng(const std::string& bytes, Image* img, double* dpi = nullptr)
{
    png_image im;
    std::memset(&im, 0, sizeof im);
    im.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&im, bytes.data(), bytes.size())) return false;
    const bool grey = (im.format & PNG_FORMAT_FLAG_COLOR) == 0;
    im.format = grey ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
    img->width = static_cast<int>(im.width);
    img->height = static_cast<int>(im.height);
    img->channels = grey ? 1 : 3;
    img->px.resize(PNG_IMAGE_SIZE(im));
    if (!png_image_finish_read(&im, nullptr, img->px.data(), 0, nullptr)) return false;
    if (dpi) {
        *dpi = 0;
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        struct Src {
            const std::string* s;
            size_t pos;
        } src{&bytes, 0};
        png_set_read_fn(png, &src, [](png_structp p, png_bytep out, png_size_t n) {
            auto* s = static_cast<Src*>(png_get_io_ptr(p));
            std::memcpy(out, s->s->data() + s->pos, n);
            s->pos += n;
        });
        png_read_info(png, info);
        png_uint_32 rx = 0, ry = 0;
        int unit = 0;
        if (png_get_pHYs(png, info, &rx, &ry, &unit) && unit == PNG_RESOLUTION_METER) *dpi = rx * 0.0254;
        png_destroy_read_struct(&png, &info, nullptr);
    }
    return true;
}

}  // namespace drawtest
