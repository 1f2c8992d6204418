// The vocabulary of barcode options: one name, its value fetched from the
// tokenizer when it takes one, converted, checked and stored in one field.
#include <climits>
#include <cmath>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "BarcodeSettings.h"
#include "Trace.h"
#include "Util.h"

namespace Settings {

namespace {

void Refuse(const std::string& text) { Trace::g_trace().WriteLnExt(text, Trace::c_eTraceLevelError); }

bool Is(const std::string& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// The zero test: a number of 0 is refused unless its text is made of '0'
// and '.' alone.
bool PassesZeroTest(long long number, const std::string& text) { return number != 0 || Utilities::IsNull(text); }

template <typename T>
struct Keyword {
    const char* text;
    T value;
};

}  // namespace

BCRESULT BarcodeSettings::ParseSingleArgument(std::string name, Parser::ArgumentParser& parser)
{
    std::string value;

    // Fetches the value into a field or the value text; false after the
    // missing-value message.
    auto fetchInto = [&](std::string& target) -> bool {
        if (parser.GetNextValue(target) == BCE_OK) return true;
        PrintMissingValue(name);
        return false;
    };
    auto text = [&](std::string& field) -> BCRESULT { return fetchInto(field) ? BCE_OK : c_nResultNoData; };

    // A keyword: upper-cased (unless told otherwise) and compared whole; a
    // refused one leaves the field as it was.
    auto keyword = [&](auto& field, const auto& keywords, const char* message, bool upper = true) -> BCRESULT {
        if (!fetchInto(value)) return c_nResultNoData;
        if (upper) Utilities::ToUpper(value);
        for (const auto& k : keywords) {
            if (value == k.text) {
                field = k.value;
                return BCE_OK;
            }
        }
        Refuse(message);
        return BCE_INVALID_PARAMETER;
    };

    // A real number: stored first, then tested, so that a refused number
    // stays in its field. A number no length can be (nan, inf, beyond a
    // kilometre) is refused by every test, before it overflows the
    // integers the library takes.
    auto real = [&](double& field, const char* prefix, auto accept) -> BCRESULT {
        if (!fetchInto(value)) return c_nResultNoData;
        field = Utilities::AtoF(value);
        if (Utilities::IsReasonable(field) && accept(field)) return BCE_OK;
        Refuse(prefix + Utilities::Printable(value));
        return BCE_INVALID_PARAMETER;
    };
    auto valid = [&](double number) { return Utilities::IsValid(number, value); };
    auto any = [](double) { return true; };

    if (Is(name, {"data", "d"})) {
        if (parser.GetNextValue(m_sData) == BCE_OK) return BCE_OK;
        if (!m_bNoDataMessageOff) PrintMissingValue(name);
        return c_nResultNoData;
    }
    if (name == "datafile") {
        if (!fetchInto(value)) return c_nResultNoData;
        return ReadDataFile(value);
    }
    if (name == "bcfile") {
        if (!fetchInto(value)) return c_nResultNoData;
        return ReadBarcodeFile(value);
    }
    if (Is(name, {"format", "f"})) {
        static const Keyword<e_OutputFormat> k[] = {{"PS", c_eOutputFormatPS},
                                                    {"PCL", c_eOutputFormatPCL},
                                                    {"IMAGE", c_eOutputFormatImage},
                                                    {"PDF", c_eOutputFormatPDF},
                                                    {"PDFFRAG", c_eOutputFormatPDFFrag}};
        return keyword(m_eOutputFormat, k, "Output format must be 'PS', 'PCL', 'PDF', 'PDFFRAG', or 'IMAGE'.");
    }
    if (Is(name, {"barcode", "b"})) {
        if (!fetchInto(value)) return c_nResultNoData;
        m_eBCType = Utilities::AtoI(value);
        if (m_eBCType != 0) return BCE_OK;
        Refuse("Invalid barcode type: " + Utilities::Printable(value));
        return BCE_INVALID_PARAMETER;
    }
    if (Is(name, {"checkdigit", "c"})) {
        if (!fetchInto(value)) return c_nResultNoData;
        const int number = Utilities::AtoI(value);
        m_eCDMethod = number;
        if (PassesZeroTest(number, value)) return BCE_OK;
        Refuse("Invalid checkdigit method: " + Utilities::Printable(value));
        return BCE_INVALID_PARAMETER;
    }
    if (name == "compress") {
        static const Keyword<tag_Compression> k[] = {
            {"NONE", COMPRESS_NONE}, {"DEFLATE", COMPRESS_DEFLATE}, {"GZIP", COMPRESS_GZIP}, {"ZLIB", COMPRESS_ZLIB}};
        return keyword(m_eCompression, k, "Compression algorithm must be 'NONE', 'DEFLATE', 'GZIP' or 'ZLIB'.");
    }
    static const Keyword<int> onOff[] = {{"ON", 1}, {"OFF", 0}};
    if (name == "autocorrect") return keyword(m_nAutoCorrect, onOff, "Autocorrect must be set to 'on' or 'off'.");
    if (name == "translation") return keyword(m_nTranslation, onOff, "Translation must be set to 'on' or 'off'.");
    if (name == "guardline") return real(m_dGuardWidth, "Invalid guardline width: ", valid);
    if (name == "bearerwidth") return real(m_dBearerWidth, "Invalid bearer bar width: ", valid);
    if (name == "bearertype") {
        static const Keyword<tag_BearerBar> k[] = {{"NONE", BEARER_NONE},         {"HORIZONTAL", BEARER_TOPBOTTOM},
                                                   {"TOPANDBOTTOM", BEARER_TOPBOTTOM}, {"RECTANGLE", BEARER_RECTANGLE},
                                                   {"TOP", BEARER_TOP},           {"BOTTOM", BEARER_BOTTOM}};
        return keyword(m_eBearerType, k,
                       "Output bearer bar type must be 'NONE', 'TOPANDBOTTOM', 'RECTANGLE', 'TOP', or 'BOTTOM'.");
    }
    if (name == "notchheight") return real(m_dNotchHeight, "Invalid notch height: ", valid);
    if (Is(name, {"modulewidth", "m"})) return real(m_dModuleWidth, "Invalid module width: ", valid);
    if (name == "reduction") return real(m_dReduction, "Invalid bar width reduction: ", any);
    if (name == "reductionunit") {
        static const Keyword<tag_MUnit> k[] = {
            {"PERC", MU_PERCENT}, {"MM", MU_MM}, {"MILS", MU_MILS}, {"INCH", MU_INCH}};
        return keyword(m_eReductionUnit, k, "Bar width reduction unit must be 'PERC', 'MM', 'MILS', or 'INCH'");
    }
    if (name == "printratio") return text(m_sPrintRatio);
    if (name == "formatstring") return text(m_sFormatString);
    if (Is(name, {"optimalwidth", "O", "72dpiraster"})) {
        m_nOptimalWidth = 1;
        return BCE_OK;
    }
    if (name == "quietzoneunit") {
        static const Keyword<tag_MUnit> k[] = {{"NONE", MU_DEFAULT}, {"MOD", MU_MODULE}, {"MM", MU_MM},
                                               {"MILS", MU_MILS},    {"INCH", MU_INCH},  {"PX", MU_PIXEL}};
        return keyword(m_eQuietZoneUnit, k, "Quiet zone unit must be 'NONE', 'MOD', 'MM', 'MILS', 'INCH', or 'PX'");
    }
    if (name == "quietzoneh")
        return real(m_dQuietZoneH, "Invalid length of horizontal quiet zone: ", [](double v) { return v >= 0.0; });
    if (name == "quietzonev")
        return real(m_dQuietZoneV, "Invalid length of vertical quiet zone: ", [](double v) { return v >= 0.0; });
    if (name == "nooverhead") {
        m_nNoOverhead = 1;
        return BCE_OK;
    }
    if (Is(name, {"imageformat", "i"})) {
        if (!fetchInto(m_sImageFormat)) return c_nResultNoData;
        if (m_eOutputFormat == c_eOutputFormatNone) m_eOutputFormat = c_eOutputFormatImage;
        return BCE_OK;
    }
    if (name == "dpi")
        return real(m_dDPI, "Invalid dpi value: ", [&](double v) { return v != 0.0 || Utilities::IsNull(value); });
    if (name == "defaultset") {
        if (!fetchInto(value)) return c_nResultNoData;
        const int number = Utilities::AtoI(value);
        if (number < 0 || number > 1) {
            Refuse("Invalid default set number: " + Utilities::Printable(value));
            return BCE_INVALID_PARAMETER;
        }
        m_bDefaultSet = number == 1;
        return BCE_OK;
    }
    if (name == "fennicdefaults") {
        m_bDefaultSet = true;
        return BCE_OK;
    }

    // Position, size, text and embedding.
    if (Is(name, {"xpos", "x"})) return real(m_dXPos, "Invalid x position: ", valid);
    if (Is(name, {"ypos", "y"})) return real(m_dYPos, "Invalid y position: ", valid);
    if (Is(name, {"width", "w"})) return real(m_dWidth, "Invalid barcode width: ", [](double v) { return v > 0.0; });
    if (Is(name, {"height", "h"}))
        return real(m_dHeight, "Invalid barcode height: ", [](double v) { return v > 0.0; });
    if (Is(name, {"rot", "r"})) {
        static const Keyword<tag_Degree> k[] = {{"0", DEG_0}, {"90", DEG_90}, {"180", DEG_180}, {"270", DEG_270}};
        return keyword(m_eRotation, k, "Rotation must be set to '0', '90', '180' or '270'.", false);
    }
    if (name == "origin") {
        static const Keyword<e_Orient> k[] = {{"TOP", c_eOrientTop}, {"BOTTOM", c_eOrientBottom}};
        return keyword(m_eOrigin, k, "Origin must be set to 'top' or 'bottom'.");
    }
    if (name == "mustfit") {
        static const Keyword<bool> k[] = {{"ON", true}, {"OFF", false}};
        return keyword(m_bMustFit, k, "'Must fit' flag must be set to 'on' or 'off'.");
    }
    if (name == "decoder") {
        static const Keyword<tagE_Decoder> k[] = {{"ANY", DECODER_ANY},
                                                  {"HARDWARE", DECODER_HARDWARE},
                                                  {"SOFTWARE", DECODER_SOFTWARE},
                                                  {"ZORVANTA", DECODER_ZORVANTA}};
        return keyword(m_eDecoder, k, "Decoder must be set to 'Any', 'Hardware', 'Software' or 'Zorvanta'.");
    }
    if (name == "sizemode") {
        static const Keyword<tag_SizeMode> k[] = {{"DEFAULT", SIZEMODE_DEFAULT},
                                                  {"FIT", SIZEMODE_FIT},
                                                  {"MODULE", SIZEMODE_MODULE},
                                                  {"MINIMAL", SIZEMODE_MINIMAL}};
        return keyword(m_eSizeMode, k, "Size mode must be set to 'DEFAULT', 'FIT', 'MODULE' or 'MINIMAL'.");
    }
    if (Is(name, {"text", "t"})) {
        static const Keyword<e_TextPos> k[] = {
            {"BELOW", c_eTextPosBelow}, {"ABOVE", c_eTextPosAbove}, {"HIDE", c_eTextPosHide}};
        return keyword(m_eTextPos, k, "Text position must be set to 'below', 'above' or 'hide'.");
    }
    if (name == "align") {
        static const Keyword<tag_Align> k[] = {
            {"DEFAULT", ALIGN_DEFAULT}, {"LEFT", ALIGN_LEFT}, {"CENTER", ALIGN_CENTER}, {"RIGHT", ALIGN_RIGHT}};
        return keyword(m_eAlign, k, "Text alignment must be 'DEFAULT', 'LEFT', 'CENTER' or 'RIGHT'.");
    }
    if (name == "colormode") {
        static const Keyword<tagE_ColorMode> k[] = {
            {"RGB", COLORMODE_RGB}, {"CMYK", COLORMODE_CMYK}, {"GRAY", COLORMODE_GRAY}};
        return keyword(m_eColorMode, k, "Color mode must be set to 'CMYK', 'GRAY' or 'RGB'.");
    }
    if (name == "pclmode") {
        static const Keyword<tagE_PCLMode> k[] = {{"PCL5", PCLMODE_PCL5}, {"PCL5NOHPGL", PCLMODE_PCL5_NOHPGL}};
        return keyword(m_ePCLMode, k, "PCL mode must be set to 'PCL5' (default) or 'PCL5noHPGL'.");
    }
    if (name == "fontsize") {
        if (!fetchInto(value)) return c_nResultNoData;
        m_nFontSize = Utilities::AtoI(value);
        if (PassesZeroTest(m_nFontSize, value)) return BCE_OK;
        Refuse("Invalid font size: " + Utilities::Printable(value));
        return BCE_INVALID_PARAMETER;
    }
    if (name == "font") return text(m_sFontName);
    if (name == "textdist") return real(m_dTextDist, "Invalid text distance: ", valid);
    if (name == "trimwhitespaces") {
        m_nTrimWhitespaces = 1;
        return BCE_OK;
    }
    if (name == "initgraphics") {
        m_nInitGraphics = 1;
        return BCE_OK;
    }
    if (name == "movecursor") {
        m_nMoveCursor = 1;
        return BCE_OK;
    }
    if (name == "remove") {
        m_eEscStringOp = c_eEscStringOpRemove;
        return BCE_OK;
    }
    if (name == "embed") return keyword(m_nEmbed, onOff, "Embedding must be set to 'on' or 'off'.");
    if (name == "pos") {
        static const Keyword<int> k[] = {{"REL", 1}, {"ABS", 0}};
        return keyword(m_nRelPositioning, k, "Positioning must be set to 'rel' or 'abs'.");
    }

    // An integer: converted as atoi converts. Stored before it is tested,
    // unless the row tests first, so that its field keeps its former value
    // (the enumerations then only ever hold a number of their range).
    enum { c_stored = 0, c_testedFirst = 1 };
    auto integer = [&](auto& field, const char* prefix, bool zeroTest, int low, int high,
                       int order = c_stored) -> BCRESULT {
        using Field = std::remove_reference_t<decltype(field)>;
        if (!fetchInto(value)) return c_nResultNoData;
        const int number = Utilities::AtoI(value);
        const bool pass = (!zeroTest || PassesZeroTest(number, value)) && number >= low && number <= high;
        if (order == c_stored || pass) field = static_cast<Field>(number);
        if (pass) return BCE_OK;
        Refuse(prefix + Utilities::Printable(value));
        return BCE_INVALID_PARAMETER;
    };
    constexpr bool zero = true;
    constexpr int lowest = INT_MIN;
    constexpr int highest = INT_MAX;
    auto flag = [](int& field) -> BCRESULT {
        field = 1;
        return BCE_OK;
    };
    // A text with the companion field that tells it was given; after a
    // missing value the companion keeps its former value.
    auto given = [&](std::string& field, int& companion) -> BCRESULT {
        if (!fetchInto(field)) return c_nResultNoData;
        companion = 1;
        return BCE_OK;
    };
    // A letter: the first character of the value, A to Z only, not
    // upper-cased. An empty value has no letter and changes nothing.
    auto letter = [&](char& field, const char* prefix) -> BCRESULT {
        if (!fetchInto(value)) return c_nResultNoData;
        if (!value.empty()) field = value[0];
        if (!value.empty() && value[0] >= 'A' && value[0] <= 'Z') return BCE_OK;
        Refuse(prefix + Utilities::Printable(value));
        return BCE_INVALID_PARAMETER;
    };

    // PDF417, MicroPDF417 and Macro PDF417.
    t_PDF417& pdf = m_pdf417;
    if (name == "PDFrows") return integer(pdf.nRows, "Invalid number of rows for PDF417: ", !zero, 3, 90);
    if (name == "PDFcols") return integer(pdf.nColumns, "Invalid number of columns for PDF417: ", !zero, 1, 30);
    if (name == "PDFratio") return given(pdf.sRowColRatio, pdf.bRowColRatio);
    if (name == "PDFauto") {
        pdf.sRowColRatio = "auto";
        pdf.bRowColRatio = 1;
        return BCE_OK;
    }
    if (name == "PDFrowheight") return real(pdf.dRowHeight, "Invalid row height for PDF417: ", valid);
    if (name == "PDFecl")
        return integer(pdf.nECLevel, "Invalid error correction level for PDF417: ", zero, 0, 8);
    if (name == "PDFmode") return integer(pdf.eMode, "Invalid mode for PDF417: ", zero, 0, 1, c_testedFirst);
    if (name == "MPDFversion")
        return integer(pdf.eMPDFVersion, "Invalid version for Micro PDF417: ", zero, 0, 34, c_testedFirst);
    if (name == "MPDFmode")
        return integer(pdf.eMPDFMode, "Invalid mode for Micro PDF417: ", zero, 0, 8, c_testedFirst);
    if (name == "PDFindex")
        return integer(pdf.nSegIndex, "Invalid segment index for PDF417: ", zero, lowest, highest);
    if (name == "PDFid") return given(pdf.sFileID, pdf.bFileID);
    if (name == "PDFlast") return flag(pdf.nSegLast);
    if (name == "PDFfile") return given(pdf.sFileName, pdf.bFileName);
    if (name == "PDFcount")
        return integer(pdf.nSegCount, "Invalid segment count for PDF417: ", zero, lowest, highest);
    if (name == "PDFtime") return integer(pdf.nTimeStamp, "Invalid timestamp for PDF417: ", zero, lowest, highest);
    if (name == "PDFsender") return given(pdf.sSender, pdf.bSender);
    if (name == "PDFaddr") return given(pdf.sAddressee, pdf.bAddressee);
    if (name == "PDFsize") return integer(pdf.nFileSize, "Invalid filesize for PDF417: ", zero, lowest, highest);
    if (name == "PDFchecksum")
        return integer(pdf.nCheckSum, "Invalid checksum for PDF417: ", zero, lowest, highest);

    // Data Matrix.
    if (name == "DMsize") return integer(m_eDMSize, "Invalid size for DATAMATRIX: ", zero, 0, 30, c_testedFirst);
    if (name == "DMformat")
        return integer(m_eDMFormat, "Invalid format for DATAMATRIX: ", zero, 0, 5, c_testedFirst);
    if (name == "DMbinary") return flag(m_nDMBinary);
    if (name == "DMrect") return flag(m_nDMRectangular);
    if (name == "DMsum")
        return integer(m_nDMAppendSum, "Invalid sum (structured append) for DATAMATRIX: ", zero, 2, 16);
    if (name == "DMindex")
        return integer(m_nDMAppendIndex, "Invalid index (structured append) for DATAMATRIX: ", zero, 1, 16);
    if (name == "DMfile")
        return integer(m_nDMAppendFileID, "Invalid file id (structured append) for DATAMATRIX: ", zero, lowest,
                       highest);

    // MaxiCode.
    t_MaxiCode& maxi = m_maxiCode;
    if (name == "MCmode") return integer(maxi.nMode, "Invalid mode for MaxiCode: ", zero, 2, 5);
    if (name == "MCundercut")
        return integer(maxi.nUnderCut, "Invalid undercut of hexagon for MaxiCode: ", zero, 0, 100);
    if (name == "MCpre") return given(maxi.sPreamble, maxi.bPreamble);
    if (name == "MCsum")
        return integer(maxi.nAppendSum, "Invalid sum (structured append) for MaxiCode: ", zero, 2, 8);
    if (name == "MCindex")
        return integer(maxi.nAppendIndex, "Invalid index (structured append) for MaxiCode: ", zero, 1, 8);
    if (name == "MCservice") return given(maxi.sServClass, maxi.bServClass);
    if (name == "MCcountry") return given(maxi.sCountryCode, maxi.bCountryCode);
    if (name == "MCpostal") return given(maxi.sPostalCode, maxi.bPostalCode);

    // QR Code and Micro QR Code.
    t_QRCode& qr = m_qrCode;
    if (name == "QRversion")
        return integer(qr.eVersion, "Invalid version for QRCode: ", zero, 0, 40, c_testedFirst);
    if (name == "MQRversion")
        return integer(m_eMQRVersion, "Invalid version for Micro QRCode: ", zero, 0, 4, c_testedFirst);
    if (name == "QRformat") return integer(qr.eFormat, "Invalid format for QRCode: ", zero, 0, 2, c_testedFirst);
    if (name == "QRind") return given(qr.sAppIndicator, qr.bAppIndicator);
    if (name == "QRecl")
        return integer(qr.eECLevel, "Invalid error correction level for QRCode: ", zero, 0, 3, c_testedFirst);
    if (name == "MQRecl")
        return integer(m_eMQRECLevel, "Invalid error correction level for Micro QRCode: ", zero, 0, 3,
                       c_testedFirst);
    if (name == "QRmask")
        return integer(qr.eMask, "Invalid mask pattern for QRCode: ", zero, -1, 7, c_testedFirst);
    if (name == "MQRmask")
        return integer(m_eMQRMask, "Invalid mask pattern for Micro QRCode: ", zero, -1, 3, c_testedFirst);
    if (name == "QRsum")
        return integer(qr.nAppendSum, "Invalid sum (structured append) for QRCode: ", zero, 2, 16);
    if (name == "QRindex")
        return integer(qr.nAppendIndex, "Invalid index (structured append) for QRCode: ", zero, 1, 16);
    if (name == "QRparity")
        return integer(qr.nAppendParity, "Invalid parity (structured append) for QRCode: ", zero, 0, 255);

    // Codablock-F.
    if (name == "CBrows") return integer(m_nCBFRows, "Invalid number of rows for Codablock-F: ", zero, 2, 44);
    if (name == "CBcols") return integer(m_nCBFColumns, "Invalid number of columns for Codablock-F: ", zero, 4, 62);
    if (name == "CBrowheight") return real(m_dCBFRowHeight, "Invalid row height for Codablock-F: ", valid);
    if (name == "CBsepheight") return real(m_dCBFSepHeight, "Invalid row-separator height for Codablock-F: ", valid);
    if (name == "CBformat")
        return integer(m_eCBFFormat, "Invalid format for Codablock-F: ", zero, 0, 1, c_testedFirst);

    // Aztec Code.
    t_AztecCode& az = m_aztec;
    if (name == "ACsize") return integer(az.eSize, "Invalid size for Aztec Code: ", zero, 0, 36, c_testedFirst);
    if (name == "ACbinary") return flag(az.nBinary);
    if (name == "ACrunes") return flag(az.nRunes);
    if (name == "ACecl") {
        // A percentage given as a real, cut toward zero; no bound here,
        // the library takes what it can. Beyond the integers it stops at
        // their ends.
        if (!fetchInto(value)) return c_nResultNoData;
        const double number = std::trunc(Utilities::AtoF(value));
        az.nECPercent = std::isnan(number)      ? 0
                        : number <= INT_MIN      ? INT_MIN
                        : number >= INT_MAX      ? INT_MAX
                                                 : static_cast<int>(number);
        if (PassesZeroTest(az.nECPercent, value)) return BCE_OK;
        Refuse("Invalid error correction level for Aztec Code: " + Utilities::Printable(value));
        return BCE_INVALID_PARAMETER;
    }
    if (name == "ACappend") return flag(az.nAppend);
    if (name == "ACformat")
        return integer(az.eFormat, "Invalid format for Aztec Code: ", zero, 0, 2, c_testedFirst);
    if (name == "ACspec") return given(az.sFormatSpecifier, az.bFormatSpecifier);
    if (name == "ACsum") return letter(az.cAppendSum, "Invalid sum (structured append) for Aztec Code: ");
    if (name == "ACindex") return letter(az.cAppendIndex, "Invalid index (structured append) for Aztec Code: ");
    if (name == "ACmessage") return given(az.sMessageID, az.bMessageID);

    // GS1 DataBar, composite component and multiple barcodes.
    if (name == "RSSseg")
        return integer(m_nRSSSegmPerRow, "Invalid segments per row (RSS Expanded Stacked): ", !zero, 2, 22);
    if (name == "CCtype") {
        static const Keyword<tagE_2DCompositeComponent> k[] = {
            {"NONE", CC_NONE}, {"AUTO", CC_AUTO}, {"A", CC_A}, {"B", CC_B}, {"C", CC_C}};
        return keyword(m_eCCType, k, "Composite component type must be set to 'none', 'auto', 'A', 'B' or 'C'.");
    }
    if (name == "multiple") {
        static const Keyword<bool> k[] = {{"ON", true}, {"OFF", false}};
        return keyword(m_bMultiple, k, "'Multiple' must be set to 'on' or 'off'.");
    }
    if (name == "rows")
        return integer(m_nMultiRows, "Invalid number of rows (multiple barcodes): ", !zero, 1, highest);
    if (name == "columns")
        return integer(m_nMultiColumns, "Invalid number of columns (multiple barcodes): ", !zero, 1, highest);
    if (name == "hdist") return real(m_dMultiHDist, "Invalid horizontal distance (multiple barcodes): ", valid);
    if (name == "vdist") return real(m_dMultiVDist, "Invalid vertical distance (multiple barcodes): ", valid);
    if (name == "datalimit")
        return integer(m_nMultiDataLimit, "Invalid data limit (multiple barcodes): ", !zero, 1, highest);
    if (name == "dynamicsize") {
        static const Keyword<tag_DynamicBoundingRect> k[] = {
            {"NONE", DYNRECT_NONE}, {"HORIZONTAL", DYNRECT_HORIZONTAL}, {"VERTICAL", DYNRECT_VERTICAL}};
        return keyword(m_eDynamicSize, k,
                       "Dynamic size for multiple barcodes must be set to 'none', 'horizontal', or 'vertical'.");
    }
    if (name == "structapp") {
        static const Keyword<tag_StructuredAppendMode> k[] = {
            {"NONE", STRUCTAPP_NONE}, {"STANDARD", STRUCTAPP_STANDARD}, {"ZORVANTA", STRUCTAPP_ZORVANTA}};
        return keyword(m_eStructApp, k,
                       "Structured append of multiple barcodes must be set to 'none', 'standard', or 'zorvanta'.");
    }

    PrintWrongParam(name);
    return BCE_INVALID_PARAMETER;
}

}  // namespace Settings
