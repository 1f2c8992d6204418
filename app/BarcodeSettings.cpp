#include "BarcodeSettings.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "BarcodeOptions.h"
#include "IniFileParser.h"
#include "OptionFiles.h"
#include "Trace.h"
#include "Util.h"

namespace Settings {

BarcodeSettings::BarcodeSettings()
    : m_bNoDataMessageOff(false)
{
    // The options' fields start with the defaults their rows give.
    for (const OptionValue* value : BarcodeOptionDefaults()) value->reset(*this, *value);
}

// Takes a plain int because the record stores whatever type number it was given; an unknown number
// ends in None, like a type without options of its own.
SymbologyGroup SymbologyGroupOf(int type)
{
    switch (type) {
    case BCT_PDF417:
    case BCT_PDF417_TRUNCATED:
    case BCT_MICROPDF417:
    case BCT_HIBC_LIC_PDF417:
    case BCT_HIBC_PAS_PDF417:
    case BCT_HIBC_LIC_MICROPDF417:
    case BCT_HIBC_PAS_MICROPDF417: return SymbologyGroup::PDF417;
    case BCT_DATAMATRIX:
    case BCT_HIBC_LIC_DATAMATRIX:
    case BCT_HIBC_PAS_DATAMATRIX: return SymbologyGroup::DataMatrix;
    case BCT_MAXICODE: return SymbologyGroup::MaxiCode;
    case BCT_QRCODE:
    case BCT_HIBC_LIC_QRCODE:
    case BCT_HIBC_PAS_QRCODE: return SymbologyGroup::QRCode;
    case BCT_MICROQR: return SymbologyGroup::MicroQRCode;
    case BCT_CODABLOCKF:
    case BCT_HIBC_LIC_CODABLOCKF:
    case BCT_HIBC_PAS_CODABLOCKF: return SymbologyGroup::CodablockF;
    case BCT_AZTEC: return SymbologyGroup::Aztec;
    case BCT_RSS_EXPANDED_STACKED: return SymbologyGroup::RSSExpandedStacked;
    default: return SymbologyGroup::None;
    }
}

void BarcodeSettings::Set(const BarcodeSettings& other)
{
    if (this != &other) *this = other;
}

// Works for any source of options: ReadBarcodeFile calls it with an ini parser, and the values
// land in this same record.
BCRESULT BarcodeSettings::ParseArguments(Parser::ArgumentParser& parser)
{
    return ForEachOption(parser, [&](const std::string& name) { return ParseSingleArgument(name, parser); });
}

// Appends to the data already in the record instead of replacing it. Bytes are added by count, so
// zero bytes in the file are kept, and after a read error the part read so far stays in m_sData.
BCRESULT BarcodeSettings::ReadDataFile(std::string path)
{
    std::FILE* file = OpenOptionFile(path);
    if (!file) {
        Trace::g_trace().WriteLnExt("Couldn't open data file.\n", Trace::c_eTraceLevelError);
        return BCE_ACCESS_DENIED;
    }
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) m_sData.append(buf, n);
    // fread returns 0 both at the end of the file and on an error, so the stream has to be asked
    // which it was before fclose ends its life.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        Trace::g_trace().WriteLnExt("Couldn't read from data file.\n", Trace::c_eTraceLevelError);
        return BCE_ACCESS_DENIED;
    }
    return BCE_OK;
}

BCRESULT BarcodeSettings::ReadBarcodeFile(std::string path)
{
    // A settings file may name further settings files; one that names
    // itself, directly or through others, would nest without end.
    static int depth = 0;
    // The outermost file enters with depth 0 and the sixteenth nested one with 15; the seventeenth
    // finds 16 and is refused before it is opened.
    if (depth >= c_nMaxBarcodeFileDepth) {
        Trace::g_trace().WriteLnExt("Barcode settings files nested too deeply: " + Utilities::Printable(path),
                                    Trace::c_eTraceLevelError);
        return BCE_INVALID_PARAMETER;
    }
    Parser::IniFileParser parser;
    if (parser.OpenFile(path) != BCE_OK) {
        // Copied at once, since building and writing the message may change errno.
        const int err = errno;
        Trace::g_trace().WriteLnExt("Couldn't open barcode settings file" +
                                        (err ? std::string(" (") + std::strerror(err) + ")" : std::string()) +
                                        ": " + Utilities::Printable(path),
                                    Trace::c_eTraceLevelError);
        return BCE_ACCESS_DENIED;
    }
    ++depth;
    const BCRESULT result = ParseArguments(parser);
    // Runs whatever the parse returned, so that a file with a bad option doesn't use up a level
    // for later files.
    --depth;
    return result;
}

namespace {

// Indexed by DumpPart, so the order must match that enumeration. ToString skips a part whose
// heading is null.
const char* const c_partHeadings[c_nDumpParts] = {
    "----- General options: \n",
    "----- Position and size options: \n",
    "----- Text options: \n",
    "----- Filtering options: \n",
    nullptr,  // the symbology's own
    "----- Composite component bar code options: \n",
    "----- Multiple barcodes options: \n",
};

// Indexed by SymbologyGroup; the null for None makes the dump leave the symbology section out.
const char* const c_symbologyHeadings[c_nSymbologyGroups] = {
    nullptr,
    "----- PDF417 options: \n",
    "----- DATAMATRIX options: \n",
    "----- MaxiCode options: \n",
    "----- QRCode options: \n",
    "----- Micro QRCode options: \n",
    "----- CodaBlock-F options: \n",
    "----- Aztec Code options: \n",
    "----- RSS Expanded Stacked options: \n",
};

// A list of dump lines for each part and each symbology.
size_t Slot(DumpPlace place)
{
    // The symbologies' lists follow those of the parts: with 7 parts, QRCode (4) gets slot 11. The
    // slot of DumpPart::Symbology itself stays empty.
    if (place.part == DumpPart::Symbology) return c_nDumpParts + static_cast<size_t>(place.symbology);
    return static_cast<size_t>(place.part);
}

// The options that the dump shows, by section, each section in its order.
using DumpOrder = std::array<std::vector<const BarcodeOption*>, c_nDumpParts + c_nSymbologyGroups>;

// Keeps pointers into the option table, not copies, so the table must stay alive and unchanged as
// long as the result is used.
DumpOrder BuildDumpOrder()
{
    DumpOrder order;
    for (const OptionSection& section : BarcodeOptionTable())
        for (const BarcodeOption& o : section.options)
            if (o.dump.label) order[Slot(section.dump)].push_back(&o);
    // The sort must be stable, because lines with equal places keep the table's order: places 0,
    // 2, 1, 0 become 0, 0, 1, 2, with the two zeros as they stood.
    for (auto& lines : order)
        std::stable_sort(lines.begin(), lines.end(),
                         [](const BarcodeOption* a, const BarcodeOption* b) { return a->dump.place < b->dump.place; });
    return order;
}

}  // namespace

std::string BarcodeSettings::ToString() const
{
    static const DumpOrder order = BuildDumpOrder();
    std::string out = "\nBarcode Settings: \n";
    for (int i = 0; i < c_nDumpParts; ++i) {
        DumpPlace place = static_cast<DumpPart>(i);
        const char* heading = c_partHeadings[i];
        if (place.part == DumpPart::Symbology) {
            // Assigning a group makes a place whose part is still Symbology, so Slot below finds
            // the list of this one symbology.
            place = SymbologyGroupOf(m_eBCType);
            heading = c_symbologyHeadings[static_cast<size_t>(place.symbology)];
        }
        if (!heading || (place.part == DumpPart::Multiple && !m_bMultiple)) continue;
        out += heading;
        for (const BarcodeOption* o : order[Slot(place)]) {
            out += "  ";
            out += o->dump.label;
            out += " = ";
            // Called without a null check, so a table entry with a dump label must also have a
            // show function.
            out += o->value.show(*this);
            out += '\n';
        }
    }
    return out;
}

void BarcodeSettings::PrintHelp() const { WriteStdout(HelpText()); }

}  // namespace Settings
