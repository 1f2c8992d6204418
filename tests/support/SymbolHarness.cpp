/*
 * Turns encoder results into forms that independent software can judge. A pattern string is split
 * into dark and light elements, which become either module rows or a grey image; matrices are
 * painted directly. Decode hands such an image to ZXing, and ZintEncode has Zint encode the same
 * kind of data so that its modules can be compared with ours. Images are 8-bit grey, row after row
 * without padding, with 0 for dark and 255 for light.
 */
#include "support/SymbolHarness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <ZXing/ReadBarcode.h>
#include <zint.h>

#include "core/barcstruct.h"

namespace zvtest {
namespace {

// Control bytes in a pattern: bars between the two are drawn longer, as guard bars.
constexpr unsigned char kGuardOn = 0xFE;
constexpr unsigned char kGuardOff = 0xFF;

// How far a bar reaches vertically. The last four are the states of the digits '0' to '3';
// PaintPattern turns them into pixels.
enum class Height { Normal, Guard, Full, Ascender, Descender, Tracker };

struct Element {
    bool dark;
    double width;  // modules
    Height height;
};

// Splits a pattern string into bars and spaces from left to right. Unknown bytes add nothing, and
// a null pattern gives an empty list, so callers need no check of their own.
std::vector<Element> Elements(const char* pattern, const double* barWidths, const double* spaceWidths)
{
    std::vector<Element> out;
    if (!pattern) return out;
    bool guard = false;
    // Read as unsigned, because the control bytes lie above 0x7F and would be negative in a signed
    // char.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pattern); *p; ++p) {
        const unsigned char c = *p;
        if (c >= 'A' && c <= 'Z') {
            out.push_back({true, ElementWidth(static_cast<char>(c), barWidths, spaceWidths),
                           guard ? Height::Guard : Height::Normal});
        } else if (c >= 'a' && c <= 'z') {
            out.push_back({false, ElementWidth(static_cast<char>(c), barWidths, spaceWidths), Height::Normal});
        } else if (c >= '0' && c <= '3') {
            // Indexed by the digit, so the order matters: '2' is a descender.
            static constexpr Height kStates[] = {Height::Full, Height::Ascender, Height::Descender, Height::Tracker};
            out.push_back({true, ElementWidth('A', barWidths, spaceWidths), kStates[c - '0']});
            // A digit stands for a bar and the space behind it, so the last digit leaves a light
            // element at the end.
            out.push_back({false, ElementWidth('a', barWidths, spaceWidths), Height::Normal});
        } else if (c == kGuardOn) {
            guard = true;
        } else if (c == kGuardOff) {
            guard = false;
        }
        // The add-on start (0xFD) and colour switches (0x80 + n) take no room.
    }
    return out;
}

GreyImage Blank(int width, int height)
{
    GreyImage img;
    img.width = width;
    img.height = height;
    img.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 255);
    return img;
}

void FillRect(GreyImage& img, int x0, int y0, int x1, int y1)
{
    // Clamping keeps the writes inside the image; a rectangle wholly outside shrinks to nothing.
    x0 = std::clamp(x0, 0, img.width);
    x1 = std::clamp(x1, 0, img.width);
    y0 = std::clamp(y0, 0, img.height);
    y1 = std::clamp(y1, 0, img.height);
    for (int y = y0; y < y1; ++y)
        std::fill(img.pixels.begin() + static_cast<std::ptrdiff_t>(y) * img.width + x0,
                  img.pixels.begin() + static_cast<std::ptrdiff_t>(y) * img.width + x1, 0);
}

}  // namespace

// Capitals are bars, small letters are spaces. A positive entry in the matching table wins;
// otherwise the letter's place counts, so 'C' or 'c' is 3 modules. Other characters have width 0.
double ElementWidth(char letter, const double* barWidths, const double* spaceWidths)
{
    const bool bar = letter >= 'A' && letter <= 'Z';
    const int cls = bar ? letter - 'A' : letter - 'a';
    if (cls < 0 || cls >= 26) return 0.0;
    const double* table = bar ? barWidths : spaceWidths;
    if (table && table[cls] > 0.0) return table[cls];
    return cls + 1;
}

ModuleRow PatternModules(const char* pattern, const double* barWidths, const double* spaceWidths)
{
    ModuleRow row;
    // Widths are rounded one by one to whole modules, so 2.5 counts as 3 and fractional widths can
    // change the row's length.
    for (const Element& e : Elements(pattern, barWidths, spaceWidths))
        row.insert(row.end(), static_cast<size_t>(std::lround(e.width)), e.dark ? 1 : 0);
    return row;
}

ModuleRow PatternModules(const tag_BarCode& bc)
{
    return PatternModules(bc.pPattern, bc.arrdBarWidth, bc.arrdSpaceWidth);
}

std::string ModulesToPattern(const ModuleRow& modules)
{
    std::string out;
    for (size_t i = 0; i < modules.size();) {
        // A letter holds at most 26 modules, so a longer run is split: 30 dark modules become
        // "ZD", which PatternModules reads back as 30.
        size_t j = i;
        while (j < modules.size() && j - i < 26 && (modules[j] != 0) == (modules[i] != 0)) ++j;
        out += static_cast<char>((modules[i] ? 'A' : 'a') + static_cast<int>(j - i) - 1);
        i = j;
    }
    return out;
}

GreyImage PaintPattern(const char* pattern, const double* barWidths, const double* spaceWidths,
                       const PaintOptions& o)
{
    const std::vector<Element> elements = Elements(pattern, barWidths, spaceWidths);
    double total = 0;
    for (const Element& e : elements) total += e.width;
    const int ppm = std::max(1, o.pixelsPerModule);
    const int quiet = o.quietModules * ppm;
    const int barH = o.barModules * ppm;
    const int guardH = barH + o.guardModules * ppm;
    // The height leaves room for guard bars even if the pattern has none, so the lower margin is
    // never smaller than asked for.
    GreyImage img = Blank(quiet * 2 + static_cast<int>(std::ceil(total * ppm)), quiet * 2 + guardH);

    double pos = 0;
    for (const Element& e : elements) {
        // The running position is rounded, not the width, so errors do not add up. At 1 pixel per
        // module, three elements of 1.5 end at 2, 3 and 5.
        const int x0 = quiet + static_cast<int>(std::lround(pos * ppm));
        pos += e.width;
        const int x1 = quiet + static_cast<int>(std::lround(pos * ppm));
        if (!e.dark) continue;
        int top = 0;
        int bottom = barH;
        // With barH = 30 an ascender covers rows 0 to 20, a descender 10 to 30 and a tracker 10 to
        // 20, so the three share the middle third.
        switch (e.height) {
        case Height::Normal: case Height::Full: break;
        case Height::Guard: bottom = guardH; break;
        case Height::Ascender: bottom = barH * 2 / 3; break;
        case Height::Descender: top = barH / 3; break;
        case Height::Tracker: top = barH / 3; bottom = barH * 2 / 3; break;
        }
        FillRect(img, x0, quiet + top, x1, quiet + bottom);
    }
    return img;
}

GreyImage PaintPattern(const tag_BarCode& bc, const PaintOptions& options)
{
    return PaintPattern(bc.pPattern, bc.arrdBarWidth, bc.arrdSpaceWidth, options);
}

GreyImage PaintMatrix(const ModuleMatrix& rows, const PaintOptions& o)
{
    size_t cols = 0;
    // Rows may differ in length; the longest sets the width, and shorter ones stay light at their
    // right end.
    for (const ModuleRow& r : rows) cols = std::max(cols, r.size());
    const int ppm = std::max(1, o.pixelsPerModule);
    const int quiet = o.quietModules * ppm;
    GreyImage img = Blank(quiet * 2 + static_cast<int>(cols) * ppm, quiet * 2 + static_cast<int>(rows.size()) * ppm);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x]) {
                const int px = quiet + static_cast<int>(x) * ppm;
                const int py = quiet + static_cast<int>(y) * ppm;
                FillRect(img, px, py, px + ppm, py + ppm);
            }
    return img;
}

bool WritePgm(const GreyImage& image, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P5\n%d %d\n255\n", image.width, image.height);
    const size_t n = image.pixels.size();
    const bool ok = std::fwrite(image.pixels.data(), 1, n, f) == n;
    // fclose comes first in the condition, so the file is closed even after a short write, and an
    // error while flushing also counts as failure.
    return std::fclose(f) == 0 && ok;
}

Decoded Decode(const GreyImage& image, const std::string& formats, bool pure, bool tryHarder)
{
    Decoded out;
    if (image.pixels.empty()) return out;
    ZXing::DecodeHints hints;
    if (!formats.empty()) hints.setFormats(ZXing::BarcodeFormatsFromString(formats));
    hints.setIsPure(pure);
    hints.setTryHarder(tryHarder);
    // EAN/UPC add-ons are part of the symbol: read them when present.
    hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
    // The view refers to the caller's pixels without copying them, so the image must live until
    // ReadBarcode returns.
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    out.valid = r.isValid();
    // Without a valid symbol the other fields keep their defaults, so callers should test valid
    // first.
    if (!out.valid) return out;
    out.format = ZXing::ToString(r.format());
    out.text = r.text();
    out.bytes.assign(r.bytes().begin(), r.bytes().end());
    out.symbologyId = r.symbologyIdentifier();
    out.ecLevel = r.ecLevel();
    out.hasECI = r.hasECI();
    out.readerInit = r.readerInit();
    out.sequenceIndex = r.sequenceIndex();
    out.sequenceSize = r.sequenceSize();
    out.sequenceId = r.sequenceId();
    return out;
}

ZintResult ZintEncode(int symbology, const std::string& data, const ZintOptions& options)
{
    ZintResult out;
    zint_symbol* sym = ZBarcode_Create();
    if (!sym) {
        out.error = ZINT_ERROR_MEMORY;
        return out;
    }
    sym->symbology = symbology;
    sym->input_mode = options.inputMode;
    sym->option_1 = options.option1;
    sym->option_2 = options.option2;
    sym->option_3 = options.option3;
    sym->output_options = options.outputOptions;
    // Added with OR, so the caller's other output options stay set.
    if (options.compliantHeight) sym->output_options |= COMPLIANT_HEIGHT;
    sym->eci = options.eci;
    if (!options.primary.empty())
        std::snprintf(sym->primary, sizeof sym->primary, "%s", options.primary.c_str());
    if (options.structAppCount > 0) {
        sym->structapp.index = options.structAppIndex;
        sym->structapp.count = options.structAppCount;
        std::snprintf(sym->structapp.id, sizeof sym->structapp.id, "%s", options.structAppId.c_str());
    }
    // The length is passed along, so zero bytes within the data do not cut it short.
    out.error = ZBarcode_Encode(sym, reinterpret_cast<const unsigned char*>(data.data()),
                                static_cast<int>(data.size()));
    out.message = sym->errtxt;
    // Codes below ZINT_ERROR are success or warnings, and a warning still comes with a symbol.
    // After an error rows stays empty.
    if (out.error < ZINT_ERROR) {
        for (int y = 0; y < sym->rows; ++y) {
            ModuleRow row(static_cast<size_t>(sym->width));
            // Zint packs eight modules to a byte, lowest bit first: module 10 is bit 2 of byte 1.
            for (int x = 0; x < sym->width; ++x) row[static_cast<size_t>(x)] = (sym->encoded_data[y][x / 8] >> (x % 8)) & 1;
            out.rows.push_back(std::move(row));
            out.rowHeights.push_back(static_cast<double>(sym->row_height[y]));
        }
    }
    ZBarcode_Delete(sym);
    return out;
}

}  // namespace zvtest
