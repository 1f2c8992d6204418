// The vocabulary of barcode options: one name, its value fetched from the
// tokenizer when it takes one, converted, checked and stored in one field.
#include <initializer_list>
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

    PrintWrongParam(name);
    return BCE_INVALID_PARAMETER;
}

}  // namespace Settings
