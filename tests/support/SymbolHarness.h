// Test harness for symbols: paints what an encoder left in a record into a
// grey image (independently of the library's drawing layer), decodes images
// with zxing-cpp and encodes reference symbols with libzint.
//
//   tag_BarCode* bc = ...;                  // after a _Create... call
//   auto img = zvtest::PaintPattern(*bc);   // pattern string -> pixels
//   auto dec = zvtest::Decode(img, "Code128");
//   EXPECT_EQ(dec.text, "...");             // dec.symbologyId is "]C1" for GS1-128
//   auto ref = zvtest::ZintEncode(20, "...");
//   EXPECT_EQ(zvtest::PatternModules(*bc), ref.rows.at(0));
//
// Oracles have faults of their own (zint's Code 128 FNC4 choices, zxing's
// MaxiCode CR...): pin every free choice before comparing modules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct tag_BarCode;

namespace zvtest {

// 8-bit grey image, row after row: 0 dark, 255 light.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// One row of modules (1 dark, 0 light) per entry, top row first.
using ModuleRow = std::vector<uint8_t>;
using ModuleMatrix = std::vector<ModuleRow>;

struct PaintOptions {
    int pixelsPerModule = 3;
    int quietModules = 10;  // light modules on every side
    int barModules = 30;    // height of a normal bar, in modules (linear patterns)
    int guardModules = 5;   // how far long guard bars reach below the normal bars
};

// Module widths of a pattern string: a letter's width is the entry of the
// table for its class when the table holds one (> 0), else class index + 1.
// Null tables mean "class index + 1" throughout.
double ElementWidth(char letter, const double* barWidths, const double* spaceWidths);

// The pattern as modules (1 bar, 0 space), each element's width rounded to
// whole modules. Postal digits '0'-'3' give a bar and a space of class 0;
// guard, add-on and colour bytes take no room.
ModuleRow PatternModules(const char* pattern, const double* barWidths = nullptr,
                         const double* spaceWidths = nullptr);
ModuleRow PatternModules(const tag_BarCode& bc);  // pPattern with arrdBarWidth/arrdSpaceWidth

// The inverse for whole modules: runs of modules as pattern letters ('A' +
// run - 1 for bars, 'a' + run - 1 for spaces; runs over 26 are split).
std::string ModulesToPattern(const ModuleRow& modules);

// Paints a pattern string: bars upper case, spaces lower case; height-coded
// postal bars '0' full, '1' ascender, '2' descender, '3' tracker; bars
// between 0xFE and 0xFF are long guard bars; 0xFD and colour bytes
// (0x80 + n) are skipped. Fractional widths are kept (rounded at pixel edges).
GreyImage PaintPattern(const char* pattern, const double* barWidths, const double* spaceWidths,
                       const PaintOptions& options = {});
GreyImage PaintPattern(const tag_BarCode& bc, const PaintOptions& options = {});

// Paints a module matrix of a 2D (or stacked) symbol, one square of
// pixelsPerModule per module; rows may differ in length (shorter rows are
// padded light).
GreyImage PaintMatrix(const ModuleMatrix& rows, const PaintOptions& options = {});

// Writes a binary PGM (for looking at a failing case by hand).
bool WritePgm(const GreyImage& image, const std::string& path);

struct Decoded {
    bool valid = false;
    std::string format;        // zxing's name of the symbology ("Code128", "QRCode", ...)
    std::string text;          // UTF-8 text
    std::vector<uint8_t> bytes;  // raw content bytes
    std::string symbologyId;   // AIM identifier: "]C0", "]C1" (GS1-128), "]Q3", ...
    std::string ecLevel;
    bool hasECI = false;
    bool readerInit = false;
    int sequenceIndex = -1;    // structured append: 0-based index, -1 none
    int sequenceSize = -1;     // structured append: count, -1 none, 0 unknown
    std::string sequenceId;    // structured append: file id / parity
};

// Decodes with zxing-cpp 1.4. formats: zxing names separated by spaces or
// commas ("Code128", "QRCode DataMatrix"); empty means every format.
Decoded Decode(const GreyImage& image, const std::string& formats = "", bool pure = false,
               bool tryHarder = true);

struct ZintOptions {
    int inputMode = 0;  // DATA_MODE; 1 UNICODE_MODE, 2 GS1_MODE (| ESCAPE_MODE 8 ...)
    int option1 = -1;
    int option2 = 0;
    int option3 = 0;
    std::string primary;  // composite / MaxiCode primary message
    int structAppIndex = 0;  // structured append: 1-based position; count 0 = none
    int structAppCount = 0;
    std::string structAppId;
    bool compliantHeight = false;  // zint's standard row heights (COMPLIANT_HEIGHT)
    int outputOptions = 0;  // zint's output_options (READER_INIT 0x10 ...)
    int eci = 0;            // ECI number written at the start; 0 none
};

struct ZintResult {
    int error = 0;  // zint's return code: 0 fine, 1-4 warnings, 5 and above errors
    std::string message;
    ModuleMatrix rows;  // one ModuleRow of 'width' modules per symbol row
    std::vector<double> rowHeights;  // zint's row_height per row (0: an equal share)
};

// Encodes data with libzint 2.11 as symbology (zint's BARCODE_ number).
ZintResult ZintEncode(int symbology, const std::string& data, const ZintOptions& options = {});

}  // namespace zvtest
