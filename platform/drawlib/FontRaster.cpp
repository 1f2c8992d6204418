// Text on rasters: fontconfig finds the font file for a face, FreeType
// renders the glyphs (anti-aliased, blended in integer arithmetic). Both are
// loaded with the first text drawn on a raster.
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "drawlib/DrawContext.h"
#include "drawlib/ImageLibs.h"

namespace drawlib {

namespace {

// The font configuration is the one piece of the layer shared by every
// context: read once on first use (it scans the font directories), each user
// holds a reference while it searches, released at library stop.
std::mutex s_fontConfigLock;
FcConfig* s_fontConfig = nullptr;

FcConfig* AcquireFontConfig()
{
    const FontconfigLib* fc = Fontconfig();
    if (!fc) return nullptr;
    std::lock_guard<std::mutex> guard(s_fontConfigLock);
    if (!s_fontConfig) s_fontConfig = fc->FcInitLoadConfigAndFonts();
    if (s_fontConfig) fc->FcConfigReference(s_fontConfig);
    return s_fontConfig;
}

struct FcConfigRef {
    FcConfig* c = AcquireFontConfig();
    ~FcConfigRef()
    {
        if (c) Fontconfig()->FcConfigDestroy(c);  // drops this reference
    }
};

struct FcPatternOwner {
    FcPattern* p = nullptr;
    ~FcPatternOwner()
    {
        if (p) Fontconfig()->FcPatternDestroy(p);
    }
};

// The font file fontconfig gives for a face and style.
bool FindFontFile(const TextStyle& style, std::string* file, int* index)
{
    FcConfigRef config;
    if (!config.c) return false;
    const FontconfigLib* fc = Fontconfig();
    FcPatternOwner pat;
    pat.p = fc->FcPatternCreate();
    if (!pat.p) return false;
    // Added as a value, never parsed: a face name cannot carry pattern syntax.
    const std::string face = style.face.empty() ? std::string("Helvetica") : style.face;
    fc->FcPatternAddString(pat.p, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    fc->FcPatternAddInteger(pat.p, FC_WEIGHT, style.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    fc->FcPatternAddInteger(pat.p, FC_SLANT, style.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    fc->FcPatternAddBool(pat.p, FC_SCALABLE, FcTrue);
    if (!fc->FcConfigSubstitute(config.c, pat.p, FcMatchPattern)) return false;
    fc->FcDefaultSubstitute(pat.p);
    FcResult result = FcResultNoMatch;
    FcPatternOwner match;
    match.p = fc->FcFontMatch(config.c, pat.p, &result);
    if (!match.p) return false;
    FcChar8* path = nullptr;
    if (fc->FcPatternGetString(match.p, FC_FILE, 0, &path) != FcResultMatch || !path) return false;
    int idx = 0;
    if (fc->FcPatternGetInteger(match.p, FC_INDEX, 0, &idx) != FcResultMatch) idx = 0;
    *file = reinterpret_cast<const char*>(path);
    *index = idx;
    return true;
}

// The font file found for each style, under the configuration's lock and
// dropped with the configuration: the configuration's font set does not
// change while it is loaded, so neither does the answer, and the search
// costs more than drawing the text.
std::map<std::string, std::pair<std::string, int>> s_fontFiles;

bool CachedFontFile(const TextStyle& style, const std::string& key, std::string* file, int* index)
{
    {
        std::lock_guard<std::mutex> guard(s_fontConfigLock);
        const auto found = s_fontFiles.find(key);
        if (found != s_fontFiles.end()) {
            *file = found->second.first;
            *index = found->second.second;
            return true;
        }
    }
    if (!FindFontFile(style, file, index)) return false;
    std::lock_guard<std::mutex> guard(s_fontConfigLock);
    if (s_fontConfig) s_fontFiles[key] = {*file, *index};
    return true;
}

// FreeType and the face last selected, one per thread and kept from one
// context to the next: opening a face parses its font file, and every
// output with text makes a context. A face serves one thread only, and
// every drawing sets its size and transform first.
struct ThreadFace {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    std::string key;
    ThreadFace() = default;
    ThreadFace(const ThreadFace&) = delete;
    ThreadFace& operator=(const ThreadFace&) = delete;
    ~ThreadFace()
    {
        // Both are set only once FreeType was loaded.
        if (face) FreeType()->FT_Done_Face(face);
        if (lib) FreeType()->FT_Done_FreeType(lib);
    }
};

thread_local ThreadFace t_face;

}  // namespace

void ReleaseFontConfig()
{
    std::lock_guard<std::mutex> guard(s_fontConfigLock);
    if (s_fontConfig) Fontconfig()->FcConfigDestroy(s_fontConfig);
    s_fontConfig = nullptr;
    s_fontFiles.clear();
}

// The library and the face belong to the thread, not to the context.
CFontRaster::~CFontRaster() = default;

BCRESULT CFontRaster::Select(const TextStyle& style)
{
    m_lib = nullptr;
    m_face = nullptr;
    const FreeTypeLib* ft = FreeType();
    if (!ft || !Fontconfig()) return BCE_LIBRARY_MISSING;
    ThreadFace& t = t_face;
    const std::string key = style.face + (style.bold ? "\x01" : "\x02") + (style.italic ? "\x01" : "\x02");
    if (!t.face || key != t.key) {
        if (!t.lib && ft->FT_Init_FreeType(&t.lib)) {
            t.lib = nullptr;
            return BCE_LIBRARY_MISSING;
        }
        if (t.face) {
            ft->FT_Done_Face(t.face);
            t.face = nullptr;
            t.key.clear();
        }
        std::string file;
        int index = 0;
        if (!CachedFontFile(style, key, &file, &index)) return BCE_NOT_FOUND;
        if (ft->FT_New_Face(t.lib, file.c_str(), index, &t.face)) {
            t.face = nullptr;
            return BCE_NOT_FOUND;
        }
        t.key = key;
    }
    m_lib = t.lib;
    m_face = t.face;
    m_key = t.key;
    return BCE_OK;
}

BCRESULT CFontRaster::Draw(CRaster& raster, const TextStyle& style, double anchorX, double anchorY, double emPx,
                           int rotation, int hAlign, int vAlign, const uint8_t* text, size_t length, Rgb color,
                           const Rgb* background)
{
    // A glyph is rendered whole: an em above 4096 pixels would ask for
    // glyph bitmaps of many megabytes each.
    if (!(emPx > 0.0)) return BCE_OK;
    if (!(emPx <= 4096.0)) return BCE_INVALID_PARAMETER;
    const BCRESULT r = Select(style);
    if (r) return r;
    const FreeTypeLib* ft = FreeType();
    const FT_F26Dot6 size = static_cast<FT_F26Dot6>(std::lround(emPx * 64.0));
    if (size <= 0) return BCE_OK;
    if (ft->FT_Set_Char_Size(m_face, 0, size, 72, 72)) return BCE_INVALID_PARAMETER;
    const FT_Int32 flags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

    // Widths along the reading direction, unrotated, in 26.6 pixels.
    ft->FT_Set_Transform(m_face, nullptr, nullptr);
    std::vector<FT_UInt> glyphs(length);
    std::vector<FT_Pos> advances(length);
    FT_Pos width = 0;
    for (size_t i = 0; i < length; ++i) {
        glyphs[i] = ft->FT_Get_Char_Index(m_face, Cp1252ToUnicode(text[i]));
        advances[i] = ft->FT_Load_Glyph(m_face, glyphs[i], flags) ? 0 : m_face->glyph->advance.x;
        width += advances[i];
    }

    // In the text's own frame: u along the reading direction, v down from
    // the anchor, in pixels.
    const double w = static_cast<double>(width) / 64.0;
    const double u0 = hAlign == 1 ? -w : hAlign == 2 ? -w / 2.0 : 0.0;
    const double base = vAlign == 1 ? 0.8 * emPx : vAlign == 2 ? -0.2 * emPx : 0.0;
    const int q = rotation & 3;
    auto toDevice = [&](double u, double v, double* x, double* y) {
        switch (q) {
        case 1: *x = anchorX + v; *y = anchorY - u; break;
        case 2: *x = anchorX - u; *y = anchorY - v; break;
        case 3: *x = anchorX - v; *y = anchorY + u; break;
        default: *x = anchorX + u; *y = anchorY + v; break;
        }
    };

    if (background) {
        double ax = 0, ay = 0, bx = 0, by = 0;
        toDevice(u0, base - 0.8 * emPx, &ax, &ay);
        toDevice(u0 + w, base + 0.2 * emPx, &bx, &by);
        raster.FillPixelRect(SnapEdge(std::min(ax, bx)), SnapEdge(std::min(ay, by)), SnapEdge(std::max(ax, bx)),
                             SnapEdge(std::max(ay, by)), *background);
    }

    // Quarter turns counter-clockwise in FreeType's y-up space.
    static const FT_Matrix turns[4] = {{0x10000, 0, 0, 0x10000},
                                       {0, -0x10000, 0x10000, 0},
                                       {-0x10000, 0, 0, -0x10000},
                                       {0, 0x10000, -0x10000, 0}};
    FT_Matrix m = turns[q];
    double penU = u0;
    for (size_t i = 0; i < length; ++i) {
        double px = 0, py = 0;
        toDevice(penU, base, &px, &py);
        penU += static_cast<double>(advances[i]) / 64.0;
        // Whole pixels of the pen go into the placement, its fraction into
        // FreeType's delta (y up there).
        const FT_Pos fx = static_cast<FT_Pos>(std::lround(px * 64.0));
        const FT_Pos fy = static_cast<FT_Pos>(std::lround(-py * 64.0));
        FT_Vector delta{fx & 63, fy & 63};
        const FT_Pos ix = (fx - (fx & 63)) / 64;
        const FT_Pos iy = (fy - (fy & 63)) / 64;
        ft->FT_Set_Transform(m_face, &m, &delta);
        if (ft->FT_Load_Glyph(m_face, glyphs[i], flags)) continue;
        if (ft->FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_NORMAL)) continue;
        const FT_Bitmap& bm = m_face->glyph->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
        const int64_t left = static_cast<int64_t>(ix) + m_face->glyph->bitmap_left;
        const int64_t top = -(static_cast<int64_t>(iy) + m_face->glyph->bitmap_top);
        for (unsigned row = 0; row < bm.rows; ++row) {
            const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
            for (unsigned col = 0; col < bm.width; ++col)
                raster.Blend(left + col, top + row, color, src[col]);
        }
    }
    ft->FT_Set_Transform(m_face, nullptr, nullptr);
    return BCE_OK;
}

}  // namespace drawlib
