#include "BarcodeSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "IniFileParser.h"
#include "OptionFiles.h"
#include "Trace.h"
#include "Util.h"

namespace Settings {

BarcodeSettings::BarcodeSettings()
    : m_eOutputFormat(c_eOutputFormatNone),
      m_eBCType(BCT_CODE128),
      m_eCDMethod(CDM_STANDARD),
      m_nAutoCorrect(-1),
      m_nTranslation(1),
      m_dGuardWidth(0.0),
      m_dBearerWidth(0.0),
      m_eBearerType(BEARER_NONE),
      m_dNotchHeight(-1.0),
      m_dModuleWidth(-1.0),
      m_nOptimalWidth(-1),
      m_eQuietZoneUnit(MU_DEFAULT),
      m_dQuietZoneH(0.0),
      m_dQuietZoneV(0.0),
      m_dQuietZoneHV1(-1.0),
      m_dQuietZoneVV1(-1.0),
      m_nNoOverhead(0),
      m_sImageFormat("BMP"),
      m_dDPI(72.0),
      m_eCompression(COMPRESS_NONE),
      m_dReduction(0.0),
      m_eReductionUnit(MU_DEFAULT),
      m_dXPos(0.0),
      m_dYPos(0.0),
      m_dWidth(-1.0),
      m_dHeight(-1.0),
      m_eRotation(DEG_0),
      m_eOrigin(c_eOrientNone),
      m_bMustFit(false),
      m_eDecoder(DECODER_HARDWARE),
      m_eSizeMode(SIZEMODE_DEFAULT),
      m_eColorMode(COLORMODE_RGB),
      m_ePCLMode(PCLMODE_PCL5),
      m_eTextPos(c_eTextPosNone),
      m_nFontSize(-1),
      m_dTextDist(-1.0),
      m_nTrimWhitespaces(0),
      m_eAlign(ALIGN_DEFAULT),
      m_nInitGraphics(0),
      m_nMoveCursor(0),
      m_eEscStringOp(c_eEscStringOpBlank),
      m_nEmbed(-1),
      m_nRelPositioning(-1),
      m_eDMSize(DMSIZE_AUTO),
      m_eDMFormat(DMFORMAT_NONE),
      m_nDMBinary(0),
      m_nDMRectangular(0),
      m_nDMAppendSum(-1),
      m_nDMAppendIndex(-1),
      m_nDMAppendFileID(-1),
      m_eMQRVersion(MQRVER_AUTO),
      m_eMQRECLevel(QRECL_M),
      m_eMQRMask(MQRMASK_AUTO),
      m_nCBFRows(-1),
      m_nCBFColumns(-1),
      m_dCBFRowHeight(-1.0),
      m_dCBFSepHeight(-1.0),
      m_eCBFFormat(CBFFORMAT_NONE),
      m_nRSSSegmPerRow(-1),
      m_eCCType(CC_NONE),
      m_bNoDataMessageOff(false),
      m_bDefaultSet(false),
      m_bMultiple(false),
      m_nMultiRows(-1),
      m_nMultiColumns(-1),
      m_dMultiHDist(-1.0),
      m_dMultiVDist(-1.0),
      m_nMultiDataLimit(-1),
      m_eDynamicSize(DYNRECT_NONE),
      m_eStructApp(STRUCTAPP_NONE)
{
}

void BarcodeSettings::Set(const BarcodeSettings& other)
{
    if (this != &other) *this = other;
}

BCRESULT BarcodeSettings::ParseArguments(Parser::ArgumentParser& parser)
{
    for (;;) {
        std::string name;
        const BCRESULT rc = parser.GetNextParameter(name);
        if (rc != BCE_OK) {
            if (!name.empty()) {
                PrintWrongParam(name);
                return BCE_INVALID_PARAMETER;
            }
            // A nameless failure other than the end of the input has
            // already been reported by the tokenizer.
            return rc == c_nResultNoData ? BCE_OK : rc;
        }
        const BCRESULT result = ParseSingleArgument(name, parser);
        if (result != BCE_OK) return result;
    }
}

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
    if (depth >= c_nMaxBarcodeFileDepth) {
        Trace::g_trace().WriteLnExt("Barcode settings files nested too deeply: " + Utilities::Printable(path),
                                    Trace::c_eTraceLevelError);
        return BCE_INVALID_PARAMETER;
    }
    Parser::IniFileParser parser;
    if (parser.OpenFile(path) != BCE_OK) {
        const int err = errno;
        Trace::g_trace().WriteLnExt("Couldn't open barcode settings file" +
                                        (err ? std::string(" (") + std::strerror(err) + ")" : std::string()) +
                                        ": " + Utilities::Printable(path),
                                    Trace::c_eTraceLevelError);
        return BCE_ACCESS_DENIED;
    }
    ++depth;
    const BCRESULT result = ParseArguments(parser);
    --depth;
    return result;
}

namespace {

class Dump {
public:
    explicit Dump(std::string& out) : m_out(out) {}
    void Section(const char* heading) { m_out += heading; }
    template <typename T>
    void Line(const char* label, const T& value)
    {
        Put(label, Utilities::ToString(value));
    }
    void Line(const char* label, const std::string& value) { Put(label, Utilities::Printable(value)); }
    void Line(const char* label, char value) { Put(label, Utilities::Printable(std::string(1, value))); }

private:
    void Put(const char* label, const std::string& value)
    {
        m_out += "  ";
        m_out += label;
        m_out += " = ";
        m_out += value;
        m_out += '\n';
    }
    std::string& m_out;
};

bool IsOneOf(int type, std::initializer_list<int> types)
{
    for (int t : types)
        if (t == type) return true;
    return false;
}

}  // namespace

std::string BarcodeSettings::ToString() const
{
    std::string out = "\nBarcode Settings: \n";
    Dump d(out);
    d.Section("----- General options: \n");
    d.Line("Data", m_sData);
    d.Line("Output format", m_eOutputFormat);
    d.Line("Barcode type", m_eBCType);
    d.Line("Checkdigit method", m_eCDMethod);
    d.Line("Auto correction", m_nAutoCorrect);
    d.Line("Translate escape sequences", m_nTranslation);
    d.Line("Guard width", m_dGuardWidth);
    d.Line("Bearer bar width", m_dBearerWidth);
    d.Line("Bearer bar type", m_eBearerType);
    d.Line("Notch height", m_dNotchHeight);
    d.Line("Module width", m_dModuleWidth);
    d.Line("Bar width reduction", m_dReduction);
    d.Line("Bar width reduction unit", m_eReductionUnit);
    d.Line("Print ratio", m_sPrintRatio);
    d.Line("Format string", m_sFormatString);
    d.Line("Optimize width", m_nOptimalWidth);
    d.Line("Quiet zone unit", m_eQuietZoneUnit);
    d.Line("Quiet zone horizontal", m_dQuietZoneH);
    d.Line("Quiet zone vertical", m_dQuietZoneV);
    d.Line("Quiet zone horizontal (V1Format)", m_dQuietZoneHV1);
    d.Line("Quiet zone vertical (V1Format)", m_dQuietZoneVV1);
    d.Line("NoOverhead flag", m_nNoOverhead);
    d.Line("Image format", m_sImageFormat);
    d.Line("DPI", m_dDPI);
    d.Line("Use DefaultSet", m_bDefaultSet);
    d.Line("Color Mode", m_eColorMode);
    d.Line("PCL Mode", m_ePCLMode);
    d.Line("Compression", m_eCompression);

    d.Section("----- Position and size options: \n");
    d.Line("X position", m_dXPos);
    d.Line("Y position", m_dYPos);
    d.Line("Width", m_dWidth);
    d.Line("Height", m_dHeight);
    d.Line("Rotation", m_eRotation);
    d.Line("Orientation", m_eOrigin);
    d.Line("Must fit", m_bMustFit);
    d.Line("Decoder", m_eDecoder);
    d.Line("Size mode", m_eSizeMode);

    d.Section("----- Text options: \n");
    d.Line("Text position", m_eTextPos);
    d.Line("Text alignment", m_eAlign);
    d.Line("Font size", m_nFontSize);
    d.Line("Font name", m_sFontName);
    d.Line("Text distance", m_dTextDist);
    d.Line("Trim whitespaces", m_nTrimWhitespaces);

    d.Section("----- Filtering options: \n");
    d.Line("Initgraphics flag", m_nInitGraphics);
    d.Line("Move cursor flag", m_nMoveCursor);
    d.Line("Escape string operation", m_eEscStringOp);
    d.Line("Embedding overhead", m_nEmbed);
    d.Line("Relative positioning", m_nRelPositioning);

    const int type = m_eBCType;
    if (IsOneOf(type, {BCT_PDF417, BCT_PDF417_TRUNCATED, BCT_MICROPDF417, BCT_HIBC_LIC_PDF417,
                       BCT_HIBC_PAS_PDF417, BCT_HIBC_LIC_MICROPDF417, BCT_HIBC_PAS_MICROPDF417})) {
        const t_PDF417& p = m_pdf417;
        d.Section("----- PDF417 options: \n");
        d.Line("Rows", p.nRows);
        d.Line("Columns", p.nColumns);
        d.Line("Error correction level", p.nECLevel);
        d.Line("Row height", p.dRowHeight);
        d.Line("PDF417 mode", p.eMode);
        d.Line("Micro PDF417 version", p.eMPDFVersion);
        d.Line("Micro PDF417 Mode", p.eMPDFMode);
        d.Line("Segment index", p.nSegIndex);
        d.Line("File id", p.sFileID);
        d.Line("Last segment", p.nSegLast);
        d.Line("Filename", p.sFileName);
        d.Line("Segment count", p.nSegCount);
        d.Line("Timestamp", p.nTimeStamp);
        d.Line("Sender", p.sSender);
        d.Line("Addressee", p.sAddressee);
        d.Line("File size", p.nFileSize);
        d.Line("Checksum", p.nCheckSum);
        d.Line("Row-column ratio", p.sRowColRatio);
    }
    if (IsOneOf(type, {BCT_DATAMATRIX, BCT_HIBC_LIC_DATAMATRIX, BCT_HIBC_PAS_DATAMATRIX})) {
        d.Section("----- DATAMATRIX options: \n");
        d.Line("Size", m_eDMSize);
        d.Line("Format", m_eDMFormat);
        d.Line("Enforce binary", m_nDMBinary);
        d.Line("Rectangular", m_nDMRectangular);
        d.Line("Sum", m_nDMAppendSum);
        d.Line("Index", m_nDMAppendIndex);
        d.Line("File id", m_nDMAppendFileID);
    }
    if (type == BCT_MAXICODE) {
        const t_MaxiCode& m = m_maxiCode;
        d.Section("----- MaxiCode options: \n");
        d.Line("Mode", m.nMode);
        d.Line("Undercut", m.nUnderCut);
        d.Line("Sum", m.nAppendSum);
        d.Line("Index", m.nAppendIndex);
        d.Line("Preamble", m.sPreamble);
        d.Line("Service", m.sServClass);
        d.Line("Country", m.sCountryCode);
        d.Line("Postal code", m.sPostalCode);
    }
    if (IsOneOf(type, {BCT_QRCODE, BCT_HIBC_LIC_QRCODE, BCT_HIBC_PAS_QRCODE})) {
        const t_QRCode& q = m_qrCode;
        d.Section("----- QRCode options: \n");
        d.Line("Version", q.eVersion);
        d.Line("Format", q.eFormat);
        d.Line("Format application indicator", q.sAppIndicator);
        d.Line("Error correction level", q.eECLevel);
        d.Line("Mask pattern", q.eMask);
        d.Line("Sum", q.nAppendSum);
        d.Line("Index", q.nAppendIndex);
        d.Line("Parity", q.nAppendParity);
    }
    if (type == BCT_MICROQR) {
        d.Section("----- Micro QRCode options: \n");
        d.Line("Version", m_eMQRVersion);
        d.Line("Error correction level", m_eMQRECLevel);
        d.Line("Mask pattern", m_eMQRMask);
    }
    if (IsOneOf(type, {BCT_CODABLOCKF, BCT_HIBC_LIC_CODABLOCKF, BCT_HIBC_PAS_CODABLOCKF})) {
        d.Section("----- CodaBlock-F options: \n");
        d.Line("Rows", m_nCBFRows);
        d.Line("Columns", m_nCBFColumns);
        d.Line("Row height", m_dCBFRowHeight);
        d.Line("Row separator height", m_dCBFSepHeight);
        d.Line("Format", m_eCBFFormat);
    }
    if (type == BCT_AZTEC) {
        const t_AztecCode& a = m_aztec;
        d.Section("----- Aztec Code options: \n");
        d.Line("Size", a.eSize);
        d.Line("Enforce binary", a.nBinary);
        d.Line("Error correction level", a.nECPercent);
        d.Line("Runes mode", a.nRunes);
        d.Line("Format", a.eFormat);
        d.Line("Format specifier", a.sFormatSpecifier);
        d.Line("Structured Append", a.nAppend);
        d.Line("Sum", a.cAppendSum);
        d.Line("Index", a.cAppendIndex);
        d.Line("Message Id", a.sMessageID);
    }
    if (type == BCT_RSS_EXPANDED_STACKED) {
        d.Section("----- RSS Expanded Stacked options: \n");
        d.Line("Segments per row", m_nRSSSegmPerRow);
    }
    d.Section("----- Composite component bar code options: \n");
    d.Line("CC Type", m_eCCType);
    if (m_bMultiple) {
        d.Section("----- Multiple barcodes options: \n");
        d.Line("Rows", m_nMultiRows);
        d.Line("Columns", m_nMultiColumns);
        d.Line("Horizontal distance", m_dMultiHDist);
        d.Line("Vertical distance", m_dMultiVDist);
        d.Line("Data limit", m_nMultiDataLimit);
        d.Line("Dynamic size (bounding rectangle)", m_eDynamicSize);
        d.Line("Structured append", m_eStructApp);
    }
    return out;
}

void BarcodeSettings::PrintHelp() const { WriteStdout(HelpText()); }

}  // namespace Settings
