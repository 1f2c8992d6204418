// The text of the program's barcode help (--barcodesettings).
#include <vector>

#include "BarcodeSettings.h"

namespace Settings {

namespace {

// Column in which descriptions start (1-based) and the widest line.
constexpr size_t c_nDescColumn = 29;
constexpr size_t c_nLineWidth = 79;

struct Entry {
    const char* shortName;  // one letter, or null
    const char* option;     // "name" or "name=VALUE"
    const char* text;
};

struct Section {
    const char* heading;
    std::vector<Entry> entries;
    bool blankAfter;
};

void AppendWrapped(std::string& out, std::string head, const std::string& text)
{
    const std::string indent(c_nDescColumn - 1, ' ');
    if (head.size() >= c_nDescColumn - 1) {
        out += head;
        out += '\n';
        head = indent;
    } else {
        head.resize(c_nDescColumn - 1, ' ');
    }
    std::string line = head;
    bool empty = true;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find(' ', i);
        if (j == std::string::npos) j = text.size();
        const std::string word = text.substr(i, j - i);
        i = j + 1;
        if (word.empty()) continue;
        if (!empty && line.size() + 1 + word.size() > c_nLineWidth) {
            out += line;
            out += '\n';
            line = indent;
            empty = true;
        }
        if (!empty) line += ' ';
        line += word;
        empty = false;
    }
    out += line;
    out += '\n';
}

std::string Build()
{
    const std::vector<Section> sections = {
        {"General options:",
         {
             {"d", "data=DATA", "Barcode content."},
             {nullptr, "datafile=FILE", "Append the content of FILE to the barcode content."},
             {nullptr, "bcfile=FILE", "Read barcode settings from FILE (one option=value per line)."},
             {nullptr, "compress=ALGORITHM",
              "Compress barcode data with ALGORITHM (\"none\" (default), \"deflate\", \"gzip\" or \"zlib\")."},
             {"f", "format=TYPE", "Output format (\"PS\", \"PCL\", \"PDF\", \"PDFFRAG\" or \"IMAGE\")."},
             {"b", "barcode=NUMBER", "Number of barcode type (default is 20 (=Code128))."},
             {"c", "checkdigit=NUMBER",
              "Number of check digit method (default is 1 (=standard method of the barcode type), 0 = none)."},
             {nullptr, "autocorrect=STATE", "Correct invalid barcode data automatically; STATE = \"on\" or \"off\"."},
             {nullptr, "translation=STATE",
              "Translate escape sequences in the barcode data; STATE = \"on\" (default) or \"off\"."},
             {nullptr, "bearerwidth=WIDTH", "Width of bearer bars (in mm)."},
             {nullptr, "bearertype=TYPE",
              "Type of bearer bars (\"none\" (default), \"topandbottom\", \"rectangle\", \"top\" or \"bottom\")."},
             {nullptr, "notchheight=HEIGHT", "Height of notches (in mm)."},
             {"m", "modulewidth=WIDTH", "Module width (in mm)."},
             {nullptr, "reductionunit=UNIT",
              "Unit of bar width reduction (\"perc\" (default), \"mm\", \"mils\" or \"inch\")."},
             {nullptr, "reduction=REDUCTION", "Bar width reduction (in the unit of --reductionunit)."},
             {nullptr, "printratio=RATIO", "Print ratio of bars and spaces (e.g. \"1:2:1:3\")."},
             {nullptr, "formatstring=FORMAT", "Format string applied to the barcode data."},
             {"O", "optimalwidth", "Optimize module width for the output resolution."},
             {nullptr, "quietzoneunit=UNIT",
              "Unit of quiet zones (\"none\" (default), \"mod\", \"mm\", \"mils\", \"inch\" or \"px\")."},
             {nullptr, "quietzoneh=LENGTH", "Horizontal quiet zone (in the unit of --quietzoneunit)."},
             {nullptr, "quietzonev=LENGTH", "Vertical quiet zone (in the unit of --quietzoneunit)."},
             {nullptr, "nooverhead", "Create PostScript or PCL output without overhead."},
             {"i", "imageformat=FORMAT", "Create an image in FORMAT (default: \"BMP\")."},
             {nullptr, "dpi=DPI", "Resolution of the output (in dpi, default: 72)."},
             {nullptr, "colormode=MODE", "Color mode (\"RGB\" (default), \"CMYK\" or \"GRAY\")."},
             {nullptr, "pclmode=MODE", "PCL mode (\"PCL5\" (default) or \"PCL5noHPGL\")."},
             {nullptr, "defaultset=NUMBER", "Use default set NUMBER (0 = none (default), 1 = Fennic defaults)."},
         },
         true},
        {"Position and size:",
         {
             {"x", "xpos=POSITION", "Absolute x position of barcode origin (in mm)."},
             {"y", "ypos=POSITION", "Absolute y position of barcode origin (in mm)."},
             {"w", "width=WIDTH", "Width of barcode (in mm)."},
             {"h", "height=HEIGHT", "Height of barcode (in mm)."},
             {"r", "rot=ROTATION", "Rotation (in degrees, counterclockwise): 0 (default), 90, 180 or 270."},
             {nullptr, "origin=ORIGIN",
              "Corner of the barcode at the x/y position (\"top\" = upper left or \"bottom\" = lower left)."},
             {nullptr, "mustfit=STATE",
              "Fail if the barcode does not fit into width and height; STATE = \"on\" or \"off\" (default)."},
             {nullptr, "decoder=TYPE",
              "Decoder for the minimal module width (\"any\", \"hardware\" (default), \"software\" or "
              "\"zorvanta\")."},
             {nullptr, "sizemode=MODE", "Size mode (\"default\", \"fit\", \"module\" or \"minimal\")."},
         },
         true},
        {"Text options:",
         {
             {"t", "text=POS", "Position of the human readable text (\"below\", \"above\" or \"hide\")."},
             {nullptr, "align=ALIGNMENT", "Text alignment (\"default\", \"left\", \"center\" or \"right\")."},
             {nullptr, "fontsize=SIZE", "Font size (in points)."},
             {nullptr, "font=NAME", "Font name."},
             {nullptr, "textdist=DISTANCE", "Distance between barcode and text (in mm)."},
             {nullptr, "trimwhitespaces", "Remove blanks and tabs at both ends of the barcode data."},
         },
         true},
        {"Filtering options:",
         {
             {nullptr, "initgraphics", "Use initgraphics in embedded PostScript."},
             {nullptr, "movecursor", "Move the PCL cursor to the end of the barcode."},
             {nullptr, "remove", "Remove escape sequences from the stream (default: overwrite them with blanks)."},
             {nullptr, "embed=STATE",
              "Prepare the barcode for insertion into a print stream; STATE = \"on\" or \"off\"."},
             {nullptr, "pos=POS", "Positioning (\"rel\" = relative or \"abs\" = absolute)."},
         },
         true},
        {"PDF417 options:",
         {
             {nullptr, "PDFrows=ROWS", "Number of rows (3..90)."},
             {nullptr, "PDFcols=COLUMNS", "Number of data columns (1..30)."},
             {nullptr, "PDFratio=RATIO", "Ratio of rows to columns (e.g. \"3:1\")."},
             {nullptr, "PDFauto", "Choose the ratio of rows to columns automatically."},
             {nullptr, "PDFrowheight=HEIGHT", "Row height (in mm)."},
             {nullptr, "PDFecl=LEVEL", "Error correction level (0..8)."},
             {nullptr, "PDFmode=MODE", "Encoding mode (0 = automatic (default), 1 = binary)."},
         },
         true},
        {"Micro PDF417 options:",
         {
             {nullptr, "MPDFversion=VERSION", "Version (0 = automatic (default), 1..34)."},
             {nullptr, "MPDFmode=MODE", "Mode (0 = none (default), 1..8)."},
         },
         true},
        {"Macro PDF417 options:",
         {
             {nullptr, "PDFindex=INDEX", "Segment index."},
             {nullptr, "PDFid=ID", "File id."},
             {nullptr, "PDFlast", "This is the last segment."},
             {nullptr, "PDFfile=NAME", "File name."},
             {nullptr, "PDFcount=COUNT", "Segment count."},
             {nullptr, "PDFtime=TIMESTAMP", "Time stamp."},
             {nullptr, "PDFsender=SENDER", "Sender."},
             {nullptr, "PDFaddr=ADDRESSEE", "Addressee."},
             {nullptr, "PDFsize=SIZE", "File size."},
             {nullptr, "PDFchecksum=SUM", "Checksum."},
         },
         true},
        {"DATAMATRIX options:",
         {
             {nullptr, "DMsize=SIZE", "Symbol size (0 = automatic (default), 1..30)."},
             {nullptr, "DMformat=FORMAT", "Format (0 = none (default), 1..5)."},
             {nullptr, "DMbinary", "Enforce binary encoding."},
             {nullptr, "DMrect", "Create a rectangular symbol."},
             {nullptr, "DMsum=SUM", "Structured append: number of symbols (2..16)."},
             {nullptr, "DMindex=INDEX", "Structured append: index of this symbol (1..16)."},
             {nullptr, "DMfile=ID", "Structured append: file id."},
         },
         true},
        {"MaxiCode options:",
         {
             {nullptr, "MCmode=MODE", "Mode (2..5)."},
             {nullptr, "MCundercut=UNDERCUT", "Undercut of the hexagons (0..100 (percent))."},
             {nullptr, "MCpre=PREAMBLE", "Use a preamble with the date PREAMBLE."},
             {nullptr, "MCsum=SUM", "Structured append: number of symbols (2..8)."},
             {nullptr, "MCindex=INDEX", "Structured append: index of this symbol (1..8)."},
             {nullptr, "MCservice=SERVICE", "Structured carrier message: service class."},
             {nullptr, "MCcountry=COUNTRY", "Structured carrier message: country code."},
             {nullptr, "MCpostal=POSTAL", "Structured carrier message: postal code."},
         },
         true},
        {"QRCode options:",
         {
             {nullptr, "QRversion=VERSION", "Version (0 = automatic (default), 1..40)."},
             {nullptr, "QRformat=FORMAT", "Format (0 = none (default), 1 = FNC1 first, 2 = FNC1 second)."},
             {nullptr, "QRind=INDICATOR", "Application indicator of the format FNC1 second."},
             {nullptr, "QRecl=LEVEL", "Error correction level (0..3, default: 1)."},
             {nullptr, "QRmask=PATTERN", "Mask pattern (-1 = automatic (default), 0..7)."},
             {nullptr, "QRsum=SUM", "Structured append: number of symbols (2..16)."},
             {nullptr, "QRindex=INDEX", "Structured append: index of this symbol (1..16)."},
             {nullptr, "QRparity=PARITY", "Structured append: parity byte (0..255)."},
         },
         true},
        {"Micro QRCode options:",
         {
             {nullptr, "MQRversion=VERSION", "Version (0 = automatic (default), 1..4)."},
             {nullptr, "MQRecl=LEVEL", "Error correction level (0..3, default: 1)."},
             {nullptr, "MQRmask=PATTERN", "Mask pattern (-1 = automatic (default), 0..3)."},
         },
         true},
        {"Codablock-F options:",
         {
             {nullptr, "CBrows=ROWS", "Number of rows (2..44)."},
             {nullptr, "CBcols=COLUMNS", "Number of columns (4..62)."},
             {nullptr, "CBrowheight=HEIGHT", "Row height (in mm)."},
             {nullptr, "CBsepheight=HEIGHT", "Height of the row separators (in mm)."},
             {nullptr, "CBformat=FORMAT", "Format (0 = none (default), 1 = FNC1 first)."},
         },
         true},
        {"Aztec Code options:",
         {
             {nullptr, "ACsize=SIZE", "Symbol size (0 = automatic (default), 1..36)."},
             {nullptr, "ACbinary", "Enforce binary encoding."},
             {nullptr, "ACecl=LEVEL", "Error correction level (0..89 (percent))."},
             {nullptr, "ACrunes", "Create Aztec runes."},
             {nullptr, "ACformat=FORMAT", "Format (0 = none (default), 1 = FNC1 first, 2 = FNC1 second)."},
             {nullptr, "ACspec=SPECIFIER",
              "Application indicator of the format FNC1 second (one letter or two digits)."},
             {nullptr, "ACappend", "Switch structured append on."},
             {nullptr, "ACsum=SUM", "Structured append: number of symbols (A..Z)."},
             {nullptr, "ACindex=INDEX", "Structured append: index of this symbol (A..Z)."},
             {nullptr, "ACmessage=ID", "Structured append: message id."},
         },
         true},
        {"RSS Expanded Stacked options:",
         {
             {nullptr, "RSSseg=SEGMENTS", "Segments per row (2..22)."},
         },
         true},
        {"Composite barcode options:",
         {
             {nullptr, "CCtype=TYPE", "Composite component (\"none\", \"auto\", \"A\", \"B\" or \"C\")."},
         },
         false},
        {"Multiple barcodes options:",
         {
             {nullptr, "multiple=STATE", "Split the data over several barcodes; STATE = \"on\" or \"off\" (default)."},
             {nullptr, "rows=ROWS", "Number of rows of barcodes."},
             {nullptr, "columns=COLUMNS", "Number of columns of barcodes."},
             {nullptr, "hdist=DISTANCE", "Minimal horizontal distance between the barcodes (in mm)."},
             {nullptr, "vdist=DISTANCE", "Minimal vertical distance between the barcodes (in mm)."},
             {nullptr, "datalimit=LIMIT", "Maximal number of data bytes per barcode."},
             {nullptr, "dynamicsize=MODE",
              "Direction in which the barcodes may grow beyond the rectangle (\"none\", \"horizontal\" or "
              "\"vertical\")."},
             {nullptr, "structapp=MODE",
              "Structured append between the barcodes (\"none\" (default), \"standard\" or \"zorvanta\")."},
         },
         true},
        {"Deprecated parameters:",
         {
             {nullptr, "guardline=WIDTH", "Replaced by \"bearerwidth\"."},
             {nullptr, "fennicdefaults", "Replaced by \"--defaultset=1\"."},
         },
         true},
    };

    std::string out =
        "Available barcode settings: \n"
        "\n"
        "Usage: zorvanta [OPTION] ... [FILE] ...\n"
        "\n"
        + std::string(::Settings::c_sOptionStyles);
    for (const Section& section : sections) {
        out += section.heading;
        out += '\n';
        for (const Entry& e : section.entries) {
            std::string head = "  ";
            head += e.shortName ? std::string("-") + e.shortName + ", " : std::string("    ");
            head += "--";
            head += e.option;
            if (std::string(e.option) == "optimalwidth") {
                // The option's third name stands on a line of its own.
                head += ", ";
                AppendWrapped(out, head, e.text);
                out += "      --72dpiraster\n";
                continue;
            }
            AppendWrapped(out, head, e.text);
        }
        if (section.blankAfter) out += '\n';
    }
    out +=
        "Examples:\n"
        "  # Create a PostScript file with a Code128 barcode with content \"abc1234\":\n"
        "  zorvanta --output=barcode.eps --barcode=20 --data=\"abc1234\"\n"
        "  # Create a QR Code with error correction level H on standard output:\n"
        "  zorvanta -b58 --QRecl=3 -d\"abc1234\"\n"
        "  # Create a PDF417 barcode with 10 rows and a module width of 0.254 mm:\n"
        "  zorvanta --barcode=55 --PDFrows=10 --modulewidth=0.254 --data=\"abc1234\"\n"
        "  # Create a PNG image with a Data Matrix symbol:\n"
        "  zorvanta --barcode=71 --imageformat=PNG --output=dm.png --data=\"abc1234\"\n";
    return out;
}

}  // namespace

const std::string& BarcodeSettings::HelpText()
{
    static const std::string text = Build();
    return text;
}

}  // namespace Settings
