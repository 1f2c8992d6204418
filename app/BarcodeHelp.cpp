// The texts of the program's barcode help (--barcodesettings) and of the
// barcode options in the short help.
#include "BarcodeOptions.h"

namespace Settings {

namespace {

// Column in which descriptions start (1-based) and the widest line.
constexpr size_t c_nDescColumn = 29;
// A bound for the line without its newline: a line of exactly 79 characters is still allowed.
constexpr size_t c_nLineWidth = 79;

// Puts the head at the left and the text from column 29 on, broken at blanks only. Several blanks
// in a row count as one, and a text without words still yields the head.
void AppendWrapped(std::string& out, std::string head, const std::string& text)
{
    const std::string indent(c_nDescColumn - 1, ' ');
    // At least one blank must part head and text: a head of 27 characters is padded by one, a head
    // of 28 or more takes a line of its own.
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
        // The first word of a line goes in whatever its length, so a word of more than 51
        // characters overruns its line and leaves no empty one before it.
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
    std::string out =
        "Available barcode settings: \n"
        "\n"
        "Usage: zorvanta [OPTION] ... [FILE] ...\n"
        "\n"
        + std::string(::Settings::c_sOptionStyles);
    for (const OptionSection& section : BarcodeOptionTable()) {
        out += section.heading;
        out += '\n';
        for (const BarcodeOption& o : section.options) {
            // Rows without help are fields that no option sets; they have no name for HelpHead
            // either.
            if (!o.help) continue;
            std::string head = HelpHead(o.shortName, o.option);
            // Added before the padding, so the comma counts toward the width of the head.
            if (o.alias) head += ", ";
            AppendWrapped(out, head, o.help);
            // A further name stands on a line of its own.
            if (o.alias) out += std::string("      --") + o.alias + "\n";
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

std::string BarcodeOptionsSummary()
{
    std::string out;
    for (const OptionSection& section : BarcodeOptionTable())
        for (const BarcodeOption& o : section.options)
            if (o.summary) AppendWrapped(out, HelpHead(o.shortName, o.option), o.summary);
    return out;
}

const std::string& BarcodeSettings::HelpText()
{
    // Built at the first call; later calls return the same string, so the reference stays valid.
    static const std::string text = Build();
    return text;
}

}  // namespace Settings
