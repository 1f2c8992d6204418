// Image files of a raster: BMP and PNG written here, JPEG, TIFF and GIF
// through libjpeg(-turbo), libtiff and giflib, loaded when first asked for
// (BCE_LIBRARY_MISSING without them). Every encoder writes into
// memory and stores the resolution where the format has a field for it
// (GIF has none). Each writes the fewest bits a pixel that hold the
// picture's colours exactly (JPEG: gray or RGB), so that a symbol of two
// colours is a 1-bit image. Nothing time- or host-dependent goes into a
// file, so the same raster always gives the same bytes.
#include <algorithm>
#include <array>
#include <cstdarg>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <initializer_list>
#include <new>
#include <vector>

#include "drawlib/DrawContext.h"
#include "drawlib/Deflate.h"
#include "drawlib/FaxG4.h"
#include "drawlib/ImageLibs.h"

namespace drawlib {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool Is(const char* name, const char* lower)
{
    size_t i = 0;
    for (; name[i] && lower[i]; ++i)
        if (Lower(name[i]) != lower[i]) return false;
    return !name[i] && !lower[i];
}

uint32_t PixelsPerMetre(double dpi)
{
    const double v = dpi / 0.0254 + 0.5;
    return v < 1.0 ? 1u : v > 4e9 ? 4000000000u : static_cast<uint32_t>(v);
}

void Put16(std::vector<uint8_t>& o, uint32_t v)
{
    o.push_back(static_cast<uint8_t>(v));
    o.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& o, uint32_t v)
{
    Put16(o, v & 0xFFFF);
    Put16(o, v >> 16);
}

// --- The colours of a picture and the layout each writer gives them --------
// One analysis serves every writer: which colours the raster shows (its
// palette may still hold colours drawn over since), whether they are all
// gray, and each pixel's colour as an index. A writer then picks, from the
// depths its format has, the fewest bits that hold the colours exactly:
// gray levels when every colour is a gray level of that depth, else a
// palette, else RGB. At equal depth gray wins: it needs no palette.
constexpr unsigned Depths(std::initializer_list<int> bits)
{
    unsigned m = 0;
    for (int b : bits) m |= 1u << b;
    return m;
}

class CPicture {
public:
    BCRESULT Analyse(const CRaster& r);
    void Choose(unsigned paletteDepths, unsigned grayDepths);

    int Bits() const { return m_nBits; }  // 1, 2, 4, 8, or 24 (RGB)
    bool IsGray() const { return m_bGray; }
    int Colours() const { return m_nUsed; }  // palette layouts: the palette's entries
    const Rgb* Palette() const { return m_colour; }
    size_t RowBytes() const { return (static_cast<size_t>(m_r->Width()) * static_cast<size_t>(m_nBits) + 7) / 8; }
    // Row y as written: pixels at Bits() each, the leftmost in the highest
    // bits, the last byte's unused bits 0; RGB for 24.
    void PackedRow(int32_t y, uint8_t* out) const;
    // Row y a byte a pixel: the value written for each pixel (palette and gray layouts).
    void IndexRow(int32_t y, uint8_t* out) const;

private:
    const uint8_t* SourceRow(int32_t y) const
    {
        return m_index.empty() ? m_r->Row(y) : m_index.data() + static_cast<size_t>(y) * static_cast<size_t>(m_r->Width());
    }

    const CRaster* m_r = nullptr;
    int m_nSourceBits = 24;    // 1 or 8: indices (the raster's or m_index), 24: RGB
    std::vector<uint8_t> m_index;  // an RGB raster's pixels as indices, when it has few colours
    int m_nUsed = 0;           // colours shown, 0 for more than 256
    bool m_bAllGray = false;
    Rgb m_colour[256]{};       // the colours shown, in index order
    uint8_t m_slot[256]{};     // source index -> its place in m_colour
    uint8_t m_code[256]{};     // source index -> the value written
    uint8_t m_bitFlip = 0;     // 1-bit source to 1-bit output: 0xFF where 0 and 1 swap
    bool m_bitConstant = false;  // one colour: every bit m_bitFlip's
    int m_nBits = 24;
    bool m_bGray = false;
};

BCRESULT CPicture::Analyse(const CRaster& r)
{
    m_r = &r;
    const size_t w = static_cast<size_t>(r.Width()), h = static_cast<size_t>(r.Height());
    bool used[256] = {};
    m_nSourceBits = r.Bits();
    if (r.Bits() == 1) {
        const size_t full = w / 8;
        for (size_t y = 0; y < h && !(used[0] && used[1]); ++y) {
            const uint8_t* row = r.Row(static_cast<int32_t>(y));
            for (size_t i = 0; i < full && !(used[0] && used[1]); ++i) {
                used[0] = used[0] || row[i] != 0xFF;
                used[1] = used[1] || row[i] != 0x00;
            }
            for (size_t x = full * 8; x < w; ++x) used[(row[x >> 3] >> (7 - (x & 7))) & 1] = true;
        }
    } else if (r.Bits() == 8) {
        for (size_t y = 0; y < h; ++y) {
            const uint8_t* row = r.Row(static_cast<int32_t>(y));
            for (size_t x = 0; x < w; ++x) used[row[x]] = true;
        }
    } else {
        // RGB: the distinct colours, as long as there are no more than 256.
        try {
            m_index.resize(w * h);
        } catch (const std::bad_alloc&) {
            return BCE_OUT_OF_MEMORY;
        }
        uint32_t keys[512];
        int16_t slots[512];
        std::memset(slots, -1, sizeof slots);
        int n = 0;
        for (size_t y = 0; y < h && n <= 256; ++y) {
            const uint8_t* row = r.Row(static_cast<int32_t>(y));
            uint8_t* out = m_index.data() + y * w;
            for (size_t x = 0; x < w; ++x) {
                const uint32_t key = uint32_t(row[3 * x]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x + 2];
                unsigned k = (key * 0x9E3779B1u) >> 23;
                while (slots[k] >= 0 && keys[k] != key) k = (k + 1) & 511;
                if (slots[k] < 0) {
                    if (n == 256) {
                        n = 257;
                        break;
                    }
                    keys[k] = key;
                    slots[k] = static_cast<int16_t>(n);
                    m_colour[n] = Rgb{row[3 * x], row[3 * x + 1], row[3 * x + 2]};
                    used[n] = true;
                    ++n;
                }
                out[x] = static_cast<uint8_t>(slots[k]);
            }
        }
        if (n > 256) {
            std::vector<uint8_t>().swap(m_index);
            m_nUsed = 0;
            m_bAllGray = false;
            return BCE_OK;
        }
        m_nSourceBits = 8;
        for (int i = 0; i < n; ++i) m_slot[i] = static_cast<uint8_t>(i);
        m_nUsed = n;
    }
    if (r.Bits() != 24) {
        m_nUsed = 0;
        for (int i = 0; i < r.PaletteSize(); ++i) {
            if (!used[i]) continue;
            m_slot[i] = static_cast<uint8_t>(m_nUsed);
            m_colour[m_nUsed++] = r.Palette()[i];
        }
    }
    m_bAllGray = true;
    for (int i = 0; i < m_nUsed; ++i)
        m_bAllGray = m_bAllGray && m_colour[i].r == m_colour[i].g && m_colour[i].g == m_colour[i].b;
    return BCE_OK;
}

void CPicture::Choose(unsigned paletteDepths, unsigned grayDepths)
{
    m_nBits = 24;
    m_bGray = false;
    if (m_nUsed == 0) return;
    int pb = 99, gb = 99;
    for (int b = 1; b <= 8; ++b)
        if ((paletteDepths >> b & 1) && (1 << b) >= m_nUsed) {
            pb = b;
            break;
        }
    for (int b = 1; b <= 8 && m_bAllGray; ++b) {
        if (!(grayDepths >> b & 1)) continue;
        const int step = 255 / ((1 << b) - 1);
        bool exact = true;
        for (int i = 0; i < m_nUsed && exact; ++i) exact = m_colour[i].r % step == 0;
        if (exact) {
            gb = b;
            break;
        }
    }
    if (gb == 99 && pb == 99) return;
    m_bGray = gb <= pb;
    m_nBits = m_bGray ? gb : pb;
    const int step = m_bGray ? 255 / ((1 << m_nBits) - 1) : 1;
    const int sources = m_nSourceBits == 1 ? 2 : 256;
    for (int i = 0; i < sources; ++i)
        m_code[i] = m_bGray ? static_cast<uint8_t>(m_colour[m_slot[i]].r / step) : m_slot[i];
    // 1 bit to 1 bit: the bits as they are, inverted, or all one value.
    m_bitFlip = static_cast<uint8_t>(m_code[0] ? 0xFF : 0x00);
    m_bitConstant = m_code[0] == m_code[1];
}

void CPicture::IndexRow(int32_t y, uint8_t* out) const
{
    const size_t w = static_cast<size_t>(m_r->Width());
    const uint8_t* src = SourceRow(y);
    if (m_nSourceBits == 1) {
        for (size_t x = 0; x < w; ++x) out[x] = m_code[(src[x >> 3] >> (7 - (x & 7))) & 1];
    } else {
        for (size_t x = 0; x < w; ++x) out[x] = m_code[src[x]];
    }
}

void CPicture::PackedRow(int32_t y, uint8_t* out) const
{
    const size_t w = static_cast<size_t>(m_r->Width()), bytes = RowBytes();
    const uint8_t* src = SourceRow(y);
    if (m_nBits == 24) {
        if (m_nSourceBits == 24) {
            std::memcpy(out, src, w * 3);
            return;
        }
        for (size_t x = 0; x < w; ++x) {
            const uint8_t i = m_nSourceBits == 1 ? static_cast<uint8_t>((src[x >> 3] >> (7 - (x & 7))) & 1) : src[x];
            const Rgb& c = m_colour[m_slot[i]];
            out[3 * x] = c.r;
            out[3 * x + 1] = c.g;
            out[3 * x + 2] = c.b;
        }
        return;
    }
    if (m_nSourceBits == 1 && m_nBits == 1) {
        if (m_bitConstant) {
            std::memset(out, m_bitFlip, bytes);
        } else if (m_bitFlip) {
            for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(~src[i]);
        } else {
            std::memcpy(out, src, bytes);
        }
    } else if (m_nBits == 8) {
        IndexRow(y, out);
        return;
    } else {
        std::memset(out, 0, bytes);
        const int perByte = 8 / m_nBits;
        for (size_t x = 0; x < w; ++x) {
            const uint8_t v = m_nSourceBits == 1 ? m_code[(src[x >> 3] >> (7 - (x & 7))) & 1] : m_code[src[x]];
            const int shift = 8 - m_nBits * (1 + static_cast<int>(x % static_cast<size_t>(perByte)));
            out[x / static_cast<size_t>(perByte)] |= static_cast<uint8_t>(v << shift);
        }
    }
    if (const size_t tail = (w * static_cast<size_t>(m_nBits)) % 8)
        out[bytes - 1] &= static_cast<uint8_t>(0xFF << (8 - tail));
}

// --- BMP: bottom-up rows padded to 4 bytes; 1, 4 or 8-bit palette or 24-bit -
BCRESULT EncodeBmp(const CRaster& r, double dpi, std::vector<uint8_t>& o)
{
    CPicture pic;
    if (const BCRESULT a = pic.Analyse(r)) return a;
    pic.Choose(Depths({1, 4, 8}), 0);
    const size_t w = static_cast<size_t>(r.Width()), h = static_cast<size_t>(r.Height());
    const size_t packed = pic.RowBytes();
    const size_t row = (packed + 3) & ~size_t(3);
    const size_t image = row * h;
    const size_t colours = pic.Bits() == 24 ? 0 : static_cast<size_t>(pic.Colours());
    const size_t offset = 54 + 4 * colours;
    o.reserve(offset + image);
    o.push_back('B');
    o.push_back('M');
    Put32(o, static_cast<uint32_t>(offset + image));
    Put32(o, 0);
    Put32(o, static_cast<uint32_t>(offset));
    Put32(o, 40);
    Put32(o, static_cast<uint32_t>(w));
    Put32(o, static_cast<uint32_t>(h));  // positive: bottom-up
    Put16(o, 1);
    Put16(o, static_cast<uint32_t>(pic.Bits()));
    Put32(o, 0);  // BI_RGB
    Put32(o, static_cast<uint32_t>(image));
    Put32(o, PixelsPerMetre(dpi));
    Put32(o, PixelsPerMetre(dpi));
    Put32(o, static_cast<uint32_t>(colours));
    Put32(o, 0);
    for (size_t i = 0; i < colours; ++i) {
        const Rgb& c = pic.Palette()[i];
        o.push_back(c.b);
        o.push_back(c.g);
        o.push_back(c.r);
        o.push_back(0);
    }
    o.resize(offset + image, 0);
    for (size_t y = 0; y < h; ++y) {
        uint8_t* dst = o.data() + offset + (h - 1 - y) * row;
        pic.PackedRow(static_cast<int32_t>(y), dst);
        if (pic.Bits() == 24)
            for (size_t x = 0; x < w; ++x) std::swap(dst[3 * x], dst[3 * x + 2]);  // BGR
    }
    return BCE_OK;
}

// --- PNG: the chunks written here, the rows deflated by CRowDeflater --------
// Eight tables, eight bytes a step (slicing by 8): table k gives a byte's
// CRC after k more zero bytes. Made by the compiler.
struct CrcTables {
    uint32_t t[8][256] = {};
    constexpr CrcTables()
    {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        for (uint32_t i = 0; i < 256; ++i)
            for (int k = 1; k < 8; ++k) t[k][i] = t[0][t[k - 1][i] & 0xFF] ^ (t[k - 1][i] >> 8);
    }
};
constexpr CrcTables c_crc;

uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0)
{
    const auto& t = c_crc.t;
    crc = ~crc;
    for (; n >= 8; p += 8, n -= 8) {
        const uint32_t lo = crc ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
              t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; n > 0; ++p, --n) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBe32(std::vector<uint8_t>& o, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) o.push_back(static_cast<uint8_t>(v >> shift));
}

void PngChunk(std::vector<uint8_t>& o, const char* type, const uint8_t* data, size_t n)
{
    PutBe32(o, static_cast<uint32_t>(n));
    const size_t start = o.size();
    o.insert(o.end(), type, type + 4);
    if (n) o.insert(o.end(), data, data + n);
    PutBe32(o, Crc32(o.data() + start, n + 4));
}

// Rows unfiltered: a symbol's repeated rows and runs are matches as they
// stand, and a filter would only cost time. Gray images at 1, 2, 4 or 8 bits,
// palette images at 1, 2, 4 or 8, RGB only for more than 256 colours.
BCRESULT EncodePng(const CRaster& r, double dpi, std::vector<uint8_t>& o)
{
    CPicture pic;
    if (const BCRESULT a = pic.Analyse(r)) return a;
    pic.Choose(Depths({1, 2, 4, 8}), Depths({1, 2, 4, 8}));
    try {
        const size_t line = pic.RowBytes() + 1;  // filter type 0 in front
        std::vector<uint8_t> row(line, 0), idat;
        CRowDeflater z(idat, line, static_cast<size_t>(r.Height()));
        for (int32_t y = 0; y < r.Height(); ++y) {
            // A row the surface knows to be the one above is already in the buffer.
            const bool same = r.SameAsAbove(y);
            if (!same) pic.PackedRow(y, row.data() + 1);
            z.AddRow(row.data(), same);
        }
        z.Finish();

        static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        o.reserve(idat.size() + 100 + 3 * 256);
        o.insert(o.end(), signature, signature + 8);
        std::vector<uint8_t> c;
        PutBe32(c, static_cast<uint32_t>(r.Width()));
        PutBe32(c, static_cast<uint32_t>(r.Height()));
        const int bits = pic.Bits();
        c.push_back(static_cast<uint8_t>(bits == 24 ? 8 : bits));
        c.push_back(bits == 24 ? 2 : pic.IsGray() ? 0 : 3);  // RGB, gray, palette
        c.insert(c.end(), {0, 0, 0});  // deflate, adaptive filtering, no interlace
        PngChunk(o, "IHDR", c.data(), c.size());
        if (bits != 24 && !pic.IsGray()) {
            c.clear();
            for (int i = 0; i < pic.Colours(); ++i) c.insert(c.end(), {pic.Palette()[i].r, pic.Palette()[i].g, pic.Palette()[i].b});
            PngChunk(o, "PLTE", c.data(), c.size());
        }
        c.clear();
        PutBe32(c, PixelsPerMetre(dpi));
        PutBe32(c, PixelsPerMetre(dpi));
        c.push_back(1);  // per metre
        PngChunk(o, "pHYs", c.data(), c.size());
        PngChunk(o, "IDAT", idat.data(), idat.size());
        PngChunk(o, "IEND", nullptr, 0);
    } catch (const std::bad_alloc&) {
        return BCE_OUT_OF_MEMORY;
    }
    return BCE_OK;
}

// --- JPEG: 8-bit gray when every colour is gray, else 24-bit ----------------
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }

void JpegMessage(j_common_ptr) {}

BCRESULT EncodeJpegInto(const JpegLib& jl, const CPicture& pic, int32_t width, int32_t height, double dpi,
                        uint8_t* row, unsigned char** mem, unsigned long* memSize)
{
    jpeg_compress_struct cinfo;
    JpegError err;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jl.jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.output_message = JpegMessage;
    if (setjmp(err.jump)) {
        jl.jpeg_destroy_compress(&cinfo);
        return BCE_OUT_OF_MEMORY;
    }
    jl.jpeg_CreateCompress(&cinfo, JPEG_LIB_VERSION, sizeof cinfo);
    jl.jpeg_mem_dest(&cinfo, mem, memSize);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    const bool gray = pic.IsGray();
    cinfo.input_components = gray ? 1 : 3;
    cinfo.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    jl.jpeg_set_defaults(&cinfo);
    jl.jpeg_set_quality(&cinfo, 100, TRUE);
    // No chroma subsampling: coloured bars keep their edges.
    for (int i = 0; i < cinfo.num_components; ++i) {
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    cinfo.write_JFIF_header = TRUE;
    cinfo.density_unit = 1;  // dots per inch
    const double d = dpi + 0.5;
    cinfo.X_density = cinfo.Y_density = static_cast<UINT16>(d < 1.0 ? 1.0 : d > 65535.0 ? 65535.0 : d);
    jl.jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        pic.PackedRow(static_cast<int32_t>(cinfo.next_scanline), row);
        JSAMPROW rows[1] = {row};
        jl.jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jl.jpeg_finish_compress(&cinfo);
    jl.jpeg_destroy_compress(&cinfo);
    return BCE_OK;
}

BCRESULT EncodeJpeg(const CRaster& r, double dpi, std::vector<uint8_t>& o)
{
    const JpegLib* jl = Jpeg();
    if (!jl) return BCE_LIBRARY_MISSING;
    CPicture pic;
    if (const BCRESULT a = pic.Analyse(r)) return a;
    pic.Choose(0, Depths({8}));
    std::vector<uint8_t> row;
    try {
        row.resize(pic.RowBytes());
    } catch (const std::bad_alloc&) {
        return BCE_OUT_OF_MEMORY;
    }
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    const BCRESULT res = EncodeJpegInto(*jl, pic, r.Width(), r.Height(), dpi, row.data(), &mem, &size);
    if (!res && mem) o.assign(mem, mem + size);
    std::free(mem);
    return res;
}

// --- TIFF: bilevel (CCITT Group 4), gray or palette (LZW) or RGB (LZW) -----
struct TiffMem {
    std::vector<uint8_t>* out;
    toff_t pos;
};

tsize_t TiffRead(thandle_t h, tdata_t buf, tsize_t n)
{
    auto* m = static_cast<TiffMem*>(h);
    if (m->pos >= m->out->size()) return 0;
    const size_t k = std::min<size_t>(static_cast<size_t>(n), m->out->size() - m->pos);
    std::memcpy(buf, m->out->data() + m->pos, k);
    m->pos += k;
    return static_cast<tsize_t>(k);
}

tsize_t TiffWrite(thandle_t h, tdata_t buf, tsize_t n)
{
    auto* m = static_cast<TiffMem*>(h);
    const size_t end = static_cast<size_t>(m->pos) + static_cast<size_t>(n);
    try {
        if (end > m->out->size()) m->out->resize(end);
    } catch (...) {
        return -1;
    }
    std::memcpy(m->out->data() + m->pos, buf, static_cast<size_t>(n));
    m->pos = end;
    return n;
}

toff_t TiffSeek(thandle_t h, toff_t off, int whence)
{
    auto* m = static_cast<TiffMem*>(h);
    toff_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->out->size() : 0;
    m->pos = base + off;
    return m->pos;
}

int TiffClose(thandle_t) { return 0; }

toff_t TiffSize(thandle_t h) { return static_cast<TiffMem*>(h)->out->size(); }

int TiffMap(thandle_t, tdata_t*, toff_t*) { return 0; }

void TiffUnmap(thandle_t, tdata_t, toff_t) {}

int TiffQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// A black and white image at a whole number of dots per inch: one Group 4
// strip and the directory after it, laid out as libtiff lays out the same
// fields, so that the file is the one libtiff would write, without loading
// it. False, with nothing written, for a resolution libtiff would write as
// a fraction.
bool EncodeFaxTiff(const CRaster& r, const CPicture& pic, double dpi, std::vector<uint8_t>& o)
{
    if (!(dpi >= 1.0 && dpi <= 4294967295.0) || dpi != std::floor(dpi)) return false;
    const auto w = static_cast<uint32_t>(r.Width()), h = static_cast<uint32_t>(r.Height());
    o.assign(8, 0);
    std::vector<uint8_t> row(pic.RowBytes());
    CFaxG4 fax(o, w);
    for (uint32_t y = 0; y < h; ++y) {
        const bool same = r.SameAsAbove(static_cast<int32_t>(y));
        if (!same) pic.PackedRow(static_cast<int32_t>(y), row.data());
        fax.AddRow(row.data(), same);
    }
    fax.Finish();
    const uint32_t strip = static_cast<uint32_t>(o.size() - 8);
    if (o.size() & 1) o.push_back(0);  // the directory on a word boundary
    const auto dir = static_cast<uint32_t>(o.size());
    auto put16 = [&](size_t at, uint32_t v) {
        o[at] = static_cast<uint8_t>(v);
        o[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    o[0] = 'I';
    o[1] = 'I';
    put16(2, 42);
    put32(4, dir);
    constexpr int c_nEntries = 13;
    const uint32_t rationals = dir + 2 + 12 * c_nEntries + 4;
    o.resize(rationals + 16, 0);
    put16(dir, c_nEntries);
    size_t at = dir + 2;
    // SHORT when the value fits, as libtiff writes these fields.
    constexpr uint16_t c_nTiffShort = 3, c_nTiffLong = 4;
    auto entry = [&](uint16_t tag, uint16_t fieldType, uint32_t value) {
        put16(at, tag);
        put16(at + 2, fieldType);
        put32(at + 4, 1);
        if (fieldType == c_nTiffShort)
            put16(at + 8, value);
        else
            put32(at + 8, value);
        at += 12;
    };
    auto shortOrLong = [](uint32_t v) -> uint16_t { return v <= 0xFFFF ? c_nTiffShort : c_nTiffLong; };
    entry(256, shortOrLong(w), w);                     // ImageWidth
    entry(257, shortOrLong(h), h);                     // ImageLength
    entry(258, c_nTiffShort, 1);                       // BitsPerSample
    entry(259, c_nTiffShort, COMPRESSION_CCITTFAX4);   // Compression
    entry(262, c_nTiffShort, PHOTOMETRIC_MINISBLACK);  // PhotometricInterpretation
    entry(273, c_nTiffLong, 8);                        // StripOffsets
    entry(277, c_nTiffShort, 1);                       // SamplesPerPixel
    entry(278, shortOrLong(h), h);                     // RowsPerStrip: one strip
    entry(279, c_nTiffLong, strip);                    // StripByteCounts
    entry(282, 5, rationals);                          // XResolution
    entry(283, 5, rationals + 8);                      // YResolution
    entry(284, c_nTiffShort, PLANARCONFIG_CONTIG);     // PlanarConfiguration
    entry(296, c_nTiffShort, RESUNIT_INCH);            // ResolutionUnit
    put32(at, 0);                                      // no next directory
    const auto d = static_cast<uint32_t>(dpi);
    put32(rationals, d);
    put32(rationals + 4, 1);
    put32(rationals + 8, d);
    put32(rationals + 12, 1);
    return true;
}

BCRESULT EncodeTiff(const CRaster& r, double dpi, std::vector<uint8_t>& o)
{
    CPicture pic;
    if (const BCRESULT a = pic.Analyse(r)) return a;
    pic.Choose(Depths({1, 4, 8}), Depths({1, 4, 8}));
    const int bits = pic.Bits();
    if (bits == 1 && pic.IsGray()) {
        try {
            if (EncodeFaxTiff(r, pic, dpi, o)) return BCE_OK;
        } catch (const std::bad_alloc&) {
            return BCE_OUT_OF_MEMORY;
        }
        o.clear();
    }
    const TiffLib* tl = Tiff();
    if (!tl) return BCE_LIBRARY_MISSING;
    // Black and white is a fax image: Group 4 codes each row by its
    // differences to the row above, which a symbol's repeated rows make tiny.
    const bool fax = bits == 1 && pic.IsGray() && tl->TIFFIsCODECConfigured(COMPRESSION_CCITTFAX4);
    std::vector<uint16_t> map;
    std::vector<uint8_t> row;
    try {
        row.resize(pic.RowBytes());
        if (bits != 24 && !pic.IsGray()) map.assign(size_t(3) << bits, 0);
    } catch (const std::bad_alloc&) {
        return BCE_OUT_OF_MEMORY;
    }
    const size_t entries = size_t(1) << (bits == 24 ? 0 : bits);
    for (int i = 0; i < pic.Colours() && !map.empty(); ++i) {
        map[static_cast<size_t>(i)] = static_cast<uint16_t>(pic.Palette()[i].r * 257);
        map[entries + static_cast<size_t>(i)] = static_cast<uint16_t>(pic.Palette()[i].g * 257);
        map[2 * entries + static_cast<size_t>(i)] = static_cast<uint16_t>(pic.Palette()[i].b * 257);
    }
    TiffMem mem{&o, 0};
    // Messages go to handlers of this file only (no process-wide handler is
    // touched, so threads can encode at once); "m": no memory mapping.
    TIFFOpenOptions* opts = tl->TIFFOpenOptionsAlloc();
    if (!opts) return BCE_OUT_OF_MEMORY;
    tl->TIFFOpenOptionsSetErrorHandlerExtR(opts, TiffQuiet, nullptr);
    tl->TIFFOpenOptionsSetWarningHandlerExtR(opts, TiffQuiet, nullptr);
    TIFF* t = tl->TIFFClientOpenExt("image.tif", "wm", &mem, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize,
                                TiffMap, TiffUnmap, opts);
    tl->TIFFOpenOptionsFree(opts);
    if (!t) return BCE_OUT_OF_MEMORY;
    const auto w = static_cast<uint32_t>(r.Width()), h = static_cast<uint32_t>(r.Height());
    tl->TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
    tl->TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
    tl->TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits == 24 ? 8 : bits);
    tl->TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, bits == 24 ? 3 : 1);
    tl->TIFFSetField(t, TIFFTAG_PHOTOMETRIC,
                 bits == 24 ? PHOTOMETRIC_RGB : pic.IsGray() ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_PALETTE);
    if (!map.empty()) tl->TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data() + entries, map.data() + 2 * entries);
    tl->TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    tl->TIFFSetField(t, TIFFTAG_COMPRESSION, fax ? COMPRESSION_CCITTFAX4 : COMPRESSION_LZW);
    // Group 4 starts afresh at each strip: the whole image is one.
    tl->TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, fax ? h : tl->TIFFDefaultStripSize(t, 0));
    tl->TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    tl->TIFFSetField(t, TIFFTAG_XRESOLUTION, dpi);
    tl->TIFFSetField(t, TIFFTAG_YRESOLUTION, dpi);
    BCRESULT res = BCE_OK;
    for (uint32_t y = 0; y < h && !res; ++y) {
        pic.PackedRow(static_cast<int32_t>(y), row.data());  // a copy: libtiff may encode in place
        if (tl->TIFFWriteScanline(t, row.data(), y, 0) < 0) res = BCE_OUT_OF_MEMORY;
    }
    if (!res && !tl->TIFFWriteDirectory(t)) res = BCE_OUT_OF_MEMORY;
    tl->TIFFClose(t);
    return res;
}

// --- GIF: the picture's own colours (up to 256), else a 3-3-2 palette ------
int GifSink(GifFileType* gif, const GifByteType* data, int n)
{
    auto* o = static_cast<std::vector<uint8_t>*>(gif->UserData);
    try {
        o->insert(o->end(), data, data + n);
    } catch (...) {
        return 0;
    }
    return n;
}

BCRESULT EncodeGif(const CRaster& r, std::vector<uint8_t>& o)
{
    const GifLib* gl = Gif();
    if (!gl) return BCE_LIBRARY_MISSING;
    CPicture pic;
    if (const BCRESULT a = pic.Analyse(r)) return a;
    pic.Choose(Depths({1, 2, 3, 4, 5, 6, 7, 8}), 0);
    const size_t w = static_cast<size_t>(r.Width()), h = static_cast<size_t>(r.Height());
    std::vector<GifPixelType> line;
    std::vector<GifColorType> colours;
    std::vector<uint8_t> rgb;
    try {
        line.resize(w);
        if (pic.Bits() == 24) rgb.resize(w * 3);
    } catch (const std::bad_alloc&) {
        return BCE_OUT_OF_MEMORY;
    }
    const bool exact = pic.Bits() != 24;
    if (exact) {
        for (int i = 0; i < pic.Colours(); ++i)
            colours.push_back(GifColorType{pic.Palette()[i].r, pic.Palette()[i].g, pic.Palette()[i].b});
    } else {
        for (unsigned c = 0; c < 256; ++c)
            colours.push_back(GifColorType{static_cast<GifByteType>(((c >> 5) & 7) * 255 / 7),
                                           static_cast<GifByteType>(((c >> 2) & 7) * 255 / 7),
                                           static_cast<GifByteType>((c & 3) * 255 / 3)});
    }
    const size_t n = exact ? size_t(1) << pic.Bits() : 256;
    colours.resize(n, GifColorType{0, 0, 0});

    int err = 0;
    GifFileType* gif = gl->EGifOpen(&o, GifSink, &err);
    if (!gif) return BCE_OUT_OF_MEMORY;
    ColorMapObject* map = gl->GifMakeMapObject(static_cast<int>(n), colours.data());
    BCRESULT res = map ? BCE_OK : BCE_OUT_OF_MEMORY;
    if (!res && gl->EGifPutScreenDesc(gif, static_cast<int>(w), static_cast<int>(h), 8, 0, map) == GIF_ERROR)
        res = BCE_OUT_OF_MEMORY;
    if (!res && gl->EGifPutImageDesc(gif, 0, 0, static_cast<int>(w), static_cast<int>(h), false, nullptr) == GIF_ERROR)
        res = BCE_OUT_OF_MEMORY;
    for (size_t y = 0; y < h && !res; ++y) {
        if (exact) {
            pic.IndexRow(static_cast<int32_t>(y), line.data());
        } else {
            pic.PackedRow(static_cast<int32_t>(y), rgb.data());
            for (size_t x = 0; x < w; ++x)
                line[x] = static_cast<GifPixelType>(((rgb[3 * x] * 7 + 127) / 255) << 5 |
                                                    ((rgb[3 * x + 1] * 7 + 127) / 255) << 2 |
                                                    ((rgb[3 * x + 2] * 3 + 127) / 255));
        }
        if (gl->EGifPutLine(gif, line.data(), static_cast<int>(w)) == GIF_ERROR) res = BCE_OUT_OF_MEMORY;
    }
    if (gl->EGifCloseFile(gif, &err) == GIF_ERROR && !res) res = BCE_OUT_OF_MEMORY;
    if (map) gl->GifFreeMapObject(map);
    return res;
}

}  // namespace

int ImageFormatFromName(const char* name)
{
    if (!name) return -1;
    if (Is(name, "bmp") || Is(name, "dib")) return IMG_BMP;
    if (Is(name, "png")) return IMG_PNG;
    if (Is(name, "jpg") || Is(name, "jpeg") || Is(name, "jpe") || Is(name, "jfif")) return IMG_JPEG;
    if (Is(name, "tif") || Is(name, "tiff")) return IMG_TIFF;
    if (Is(name, "gif")) return IMG_GIF;
    return -1;
}

BCRESULT EncodeImage(int format, CRaster& raster, double dpi, std::vector<uint8_t>& out)
{
    out.clear();
    if (!raster.IsValid()) return BCE_UNEXPECTED;
    raster.Flush();
    if (raster.Failure()) return raster.Failure();
    switch (format) {
    case IMG_BMP: return EncodeBmp(raster, dpi, out);
    case IMG_PNG: return EncodePng(raster, dpi, out);
    case IMG_JPEG: return EncodeJpeg(raster, dpi, out);
    case IMG_TIFF: return EncodeTiff(raster, dpi, out);
    case IMG_GIF: return EncodeGif(raster, out);
    default: return BCE_NOT_SUPPORTED;
    }
}

}  // namespace drawlib
