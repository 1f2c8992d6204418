#include "V1Format.h"

#include "Trace.h"
#include "Util.h"

namespace Legacy {

namespace {

// Longest text value, and longest data the record takes.
constexpr size_t c_nMaxText = 1022;
constexpr size_t c_nMaxData = 1023;

using Settings::BarcodeSettings;

void Error(const std::string& text) { Trace::g_trace().WriteLnExt(text, Trace::c_eTraceLevelError); }

// The refusal line: the message and the token as the refusing operation
// received it, in double quotes.
BCRESULT Refuse(const char* message, std::string_view token)
{
    Error(std::string(message) + "\"" + Utilities::Printable(std::string(token)) + "\"");
    return BCE_INVALID_PARAMETER;
}

char Selector(std::string_view token) { return token.empty() ? '\0' : token[0]; }

// A number of 0 passes only when its text starts with the digit 0.
bool ZeroWritten(std::string_view value) { return !value.empty() && value[0] == '0'; }

// Integer value behind the selector, read as atoi reads it.
template <typename Field>
BCRESULT Int(std::string_view token, Field& field, const char* message)
{
    const std::string_view value = token.substr(1);
    const int v = Utilities::AtoI(std::string(value));
    if (v == 0 && !ZeroWritten(value)) return Refuse(message, token);
    field = v;
    return BCE_OK;
}

// Real value behind the selector, read as atof reads it. Numbers no length
// can be (nan, inf, beyond a kilometre) are refused as the option syntax
// refuses them, before they overflow the integers the library takes.
BCRESULT Real(std::string_view token, double& field, const char* message)
{
    const std::string_view value = token.substr(1);
    const double v = Utilities::AtoF(std::string(value));
    if ((v == 0.0 && !ZeroWritten(value)) || !Utilities::IsReasonable(v)) return Refuse(message, token);
    field = v;
    return BCE_OK;
}

BCRESULT Text(std::string_view token, std::string& field, const char* message)
{
    const std::string_view value = token.substr(1);
    if (value.size() > c_nMaxText) return Refuse(message, token);
    field.assign(value);
    return BCE_OK;
}

BCRESULT Text(std::string_view token, std::string& field, int& given, const char* message)
{
    const BCRESULT r = Text(token, field, message);
    if (r == BCE_OK) given = 1;
    return r;
}

// "on" or "off" exactly, nothing behind.
BCRESULT OnOff(std::string_view token, int& field, int on, int off, const char* message)
{
    const std::string_view value = token.substr(1);
    if (value == "on")
        field = on;
    else if (value == "off")
        field = off;
    else
        return Refuse(message, token);
    return BCE_OK;
}

// A quiet zone: negative lengths are refused, a non-numeric value is 0.
BCRESULT Zone(std::string_view token, double& field, const char* message)
{
    const double v = Utilities::AtoF(std::string(token.substr(1)));
    if (v < 0.0 || !Utilities::IsReasonable(v)) return Refuse(message, token);
    field = v;
    return BCE_OK;
}

}  // namespace

std::vector<std::string_view> ParsParamString(std::string_view text)
{
    std::vector<std::string_view> tokens;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        if (text[i] == 'd') {
            // The data keeps its blanks, to the end of the text.
            tokens.push_back(text.substr(i));
            break;
        }
        size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = n;
        tokens.push_back(text.substr(i, end - i));
        i = end;
    }
    return tokens;
}

size_t PrepareTextData(std::string_view value, std::string& data)
{
    // The first character (the opening quote) is passed over; a quote is
    // data only when another quote follows it, so the closing one goes and
    // a doubled one stands for one.
    for (size_t i = 1; i < value.size(); ++i) {
        if (value[i] == '"' && (i + 1 >= value.size() || value[i + 1] != '"')) continue;
        data += value[i];
    }
    return data.size();
}

BCRESULT SetGeneralParam(std::string_view token, BarcodeSettings& s)
{
    const std::string_view value = token.substr(token.empty() ? 0 : 1);
    switch (Selector(token)) {
    case 'd':
        if (PrepareTextData(value, s.m_sData) > c_nMaxData) {
            Error("Data string to long.");
            return BCE_INVALID_PARAMETER;
        }
        return BCE_OK;
    case 'x': return Real(token, s.m_dXPos, "Invalid x-position: ");
    case 'y': return Real(token, s.m_dYPos, "Invalid y-position: ");
    case 'w': return Real(token, s.m_dWidth, "Invalid width parameter: ");
    case 'h': return Real(token, s.m_dHeight, "Invalid height parameter: ");
    case 'b': {
        const int type = Utilities::AtoI(std::string(value));
        if (type == BCT_NONE) return Refuse("Invalid barcode type: ", token);
        s.m_eBCType = type;
        return BCE_OK;
    }
    case 'c': return Int(token, s.m_eCDMethod, "Invalid check digit: ");
    case 'r': {
        int degrees = 0;
        const BCRESULT r = Int(token, degrees, "Invalid rotation parameter: ");
        if (r == BCE_OK) s.m_eRotation = degrees / 90;
        return r;
    }
    case 'o':
        if (Selector(value) == 'b')
            s.m_eOrigin = Settings::c_eOrientBottom;
        else if (Selector(value) == 't')
            s.m_eOrigin = Settings::c_eOrientTop;
        else
            return Refuse("Invalid orientation parameter: ", token);
        return BCE_OK;
    case 'T': {
        int pos = s.m_eTextPos;
        const BCRESULT r =
            OnOff(token, pos, Settings::c_eTextPosNone, Settings::c_eTextPosHide, "Invalid show-text parameter: ");
        s.m_eTextPos = static_cast<Settings::e_TextPos>(pos);
        return r;
    }
    case 'a': s.m_eTextPos = Settings::c_eTextPosAbove; return BCE_OK;
    case 'n': s.m_eTextPos = Settings::c_eTextPosHide; return BCE_OK;
    case 'A': return OnOff(token, s.m_nAutoCorrect, 1, 0, "Invalid auto-correct parameter: ");
    case 's': return OnOff(token, s.m_nTranslation, 1, 0, "Invalid translate-esc parameter: ");
    case 't':
        if (value == "PS")
            s.m_eOutputFormat = Settings::c_eOutputFormatPS;
        else if (value == "PCL")
            s.m_eOutputFormat = Settings::c_eOutputFormatPCL;
        else
            return Refuse("Invalid output type: ", token);
        return BCE_OK;
    case 'g': return Real(token, s.m_dGuardWidth, "Invalid guard-width parameter: ");
    case 'f':
        if (!value.empty() && value[0] >= '0' && value[0] <= '9') {
            const int size = Utilities::AtoI(std::string(value));
            if (size <= 999) {
                s.m_nFontSize = size;
                return BCE_OK;
            }
        }
        return Text(token, s.m_sFontName, "Invalid font name parameter: ");
    case 'i': return Real(token, s.m_dTextDist, "Invalid text-distance parameter: ");
    case 'N': return Real(token, s.m_dNotchHeight, "Invalid notch-height parameter: ");
    case 'm':
        if (token.size() > c_nMaxData) return Refuse("Invalid module width parameter: ", token);
        s.m_dModuleWidth = Utilities::AtoI(std::string(value)) / 1000.0;
        return BCE_OK;
    case 'R': return Text(token, s.m_sPrintRatio, "Invalid print ratio: ");
    case 'F': return Text(token, s.m_sFormatString, "Invalid format string: ");
    case 'O': s.m_nOptimalWidth = 1; return BCE_OK;
    case 'I': s.m_nInitGraphics = 1; return BCE_OK;
    case 'e': s.m_nMoveCursor = 1; return BCE_OK;
    case 'W': s.m_nTrimWhitespaces = 1; return BCE_OK;
    case 'p': s.m_nEmbed = 0; return BCE_OK;
    case 'P': return SetPDF417Param(value, s);
    case 'D': return SetDataMatrixParam(value, s);
    case 'M': return SetMaxiCodeParam(value, s);
    case 'C': return SetCodablockFParam(value, s);
    case 'Q':
        if (Selector(value) == 'R') return SetQRCodeParam(value.substr(1), s);
        return SetQuietZoneParam(value, s);
    default: return Refuse("Unknown parameter: ", token);
    }
}

BCRESULT SetPDF417Param(std::string_view token, BarcodeSettings& s)
{
    Settings::t_PDF417& p = s.m_pdf417;
    switch (Selector(token)) {
    case 'r': return Int(token, p.nRows, "Invalid number of rows (PDF417): ");
    case 'c': return Int(token, p.nColumns, "Invalid number of columns (PDF417): ");
    case 'R': return Text(token, p.sRowColRatio, p.bRowColRatio, "Invalid row-column ratio string (PDF417): ");
    case 'h': return Real(token, p.dRowHeight, "Invalid row-height parameter (PDF417): ");
    case 'e': return Int(token, p.nECLevel, "Invalid error correction level (PDF417): ");
    case 'i': return Int(token, p.nSegIndex, "Invalid segment index parameter (PDF417): ");
    case 'f': return Text(token, p.sFileID, p.bFileID, "Invalid file id string (PDF417): ");
    case 'l': p.nSegLast = 1; return BCE_OK;
    case 'n': return Text(token, p.sFileName, p.bFileName, "Invalid filename string (PDF417): ");
    case 'x': return Int(token, p.nSegCount, "Invalid segment count parameter (PDF417): ");
    case 't': return Int(token, p.nTimeStamp, "Invalid timestamp parameter (PDF417): ");
    case 's': return Text(token, p.sSender, p.bSender, "Invalid sender string (PDF417): ");
    case 'a': return Text(token, p.sAddressee, p.bAddressee, "Invalid addressee string (PDF417): ");
    case 'z': return Int(token, p.nFileSize, "Invalid filesize parameter (PDF417): ");
    case 'm': return Int(token, p.nCheckSum, "Invalid checksum parameter (PDF417): ");
    default: return Refuse("Unknown parameter for PDF417: ", token);
    }
}

BCRESULT SetDataMatrixParam(std::string_view token, BarcodeSettings& s)
{
    switch (Selector(token)) {
    case 's': return Int(token, s.m_eDMSize, "Invalid DATAMATRIX size: ");
    case 'f': return Int(token, s.m_eDMFormat, "Invalid DATAMATRIX format: ");
    case 'r': s.m_nDMRectangular = 1; return BCE_OK;
    case 'a': return SetDataMatrixAppendParam(token.substr(1), s);
    default: return Refuse("Unknown parameter for DATAMATRIX: ", token);
    }
}

BCRESULT SetDataMatrixAppendParam(std::string_view token, BarcodeSettings& s)
{
    switch (Selector(token)) {
    case 's': return Int(token, s.m_nDMAppendSum, "Invalid DATAMATRIX append - sum: ");
    case 'i': return Int(token, s.m_nDMAppendIndex, "Invalid DATAMATRIX append - index: ");
    case 'f': return Int(token, s.m_nDMAppendFileID, "Invalid DATAMATRIX append - file ID: ");
    default: return Refuse("Unknown parameter for DATAMATRIX append: ", token);
    }
}

BCRESULT SetQuietZoneParam(std::string_view token, BarcodeSettings& s)
{
    switch (Selector(token)) {
    case 'h': return Zone(token, s.m_dQuietZoneHV1, "Invalid horizontal quiet-zone: ");
    case 'v': return Zone(token, s.m_dQuietZoneVV1, "Invalid vertical quiet-zone: ");
    default: return Refuse("Unknown parameter for quiet-zone: ", token);
    }
}

BCRESULT SetQRCodeParam(std::string_view token, BarcodeSettings& s)
{
    Settings::t_QRCode& q = s.m_qrCode;
    switch (Selector(token)) {
    case 'v': return Int(token, q.eVersion, "Invalid version number (QRCode): ");
    case 'f': return Int(token, q.eFormat, "Invalid format number (QRCode): ");
    case 'i':
        return Text(token, q.sAppIndicator, q.bAppIndicator, "Invalid format application indicator string (QRCode): ");
    case 'e': return Int(token, q.eECLevel, "Invalid error correction level (QRCode): ");
    case 'm': return Int(token, q.eMask, "Invalid mask pattern (QRCode): ");
    case 'a': return SetQRCodeAppendParam(token.substr(1), s);
    default: return Refuse("Unknown parameter for QRCode: ", token);
    }
}

BCRESULT SetQRCodeAppendParam(std::string_view token, BarcodeSettings& s)
{
    Settings::t_QRCode& q = s.m_qrCode;
    switch (Selector(token)) {
    case 's': return Int(token, q.nAppendSum, "Invalid number of symbols (QRCode): ");
    case 'i': return Int(token, q.nAppendIndex, "Invalid symbol index (QRCode): ");
    case 'p': return Int(token, q.nAppendParity, "Invalid parity byte (QRCode): ");
    default: return Refuse("Unknown parameter for QRCode: ", token);
    }
}

BCRESULT SetMaxiCodeParam(std::string_view token, BarcodeSettings& s)
{
    Settings::t_MaxiCode& m = s.m_maxiCode;
    switch (Selector(token)) {
    case 'm': return Int(token, m.nMode, "Invalid mode number (MaxiCode): ");
    case 'u': return Int(token, m.nUnderCut, "Invalid undercut size (MaxiCode): ");
    case 'p': return Text(token, m.sPreamble, m.bPreamble, "Invalid preamble string (MaxiCode): ");
    case 'a': return SetMaxiCodeAppendParam(token.substr(1), s);
    case 's': return SetMaxiCodeSCMParam(token.substr(1), s);
    default: return Refuse("Unknown parameter for MaxiCode: ", token);
    }
}

BCRESULT SetMaxiCodeAppendParam(std::string_view token, BarcodeSettings& s)
{
    Settings::t_MaxiCode& m = s.m_maxiCode;
    switch (Selector(token)) {
    case 's': return Int(token, m.nAppendSum, "Invalid number of symbols (MaxiCode): ");
    case 'i': return Int(token, m.nAppendIndex, "Invalid symbol index (MaxiCode): ");
    default: return Refuse("Unknown append parameter for MaxiCode: ", token);
    }
}

BCRESULT SetMaxiCodeSCMParam(std::string_view token, BarcodeSettings& s)
{
    Settings::t_MaxiCode& m = s.m_maxiCode;
    switch (Selector(token)) {
    case 's': return Text(token, m.sServClass, m.bServClass, "Invalid service class string (MaxiCode): ");
    case 'c': return Text(token, m.sCountryCode, m.bCountryCode, "Invalid country code string (MaxiCode): ");
    case 'p': return Text(token, m.sPostalCode, m.bPostalCode, "Invalid postal code string (MaxiCode): ");
    default: return Refuse("Unknown SCM parameter for MaxiCode: ", token);
    }
}

BCRESULT SetCodablockFParam(std::string_view token, BarcodeSettings& s)
{
    switch (Selector(token)) {
    case 'r': return Int(token, s.m_nCBFRows, "Invalid number of rows (Codablock-F): ");
    case 'c': return Int(token, s.m_nCBFColumns, "Invalid number of columns (Codablock-F): ");
    case 'h': return Real(token, s.m_dCBFRowHeight, "Invalid row-height (Codablock-F): ");
    case 's': return Real(token, s.m_dCBFSepHeight, "Invalid row-seperator-height (Codablock-F): ");
    case 'f': return Int(token, s.m_eCBFFormat, "Invalid format number (Codablock-F): ");
    default: return Refuse("Unknown parameter for Codablock-F: ", token);
    }
}

BCRESULT GetParamValues(const std::vector<std::string_view>& tokens, BarcodeSettings& settings)
{
    for (std::string_view token : tokens) {
        const BCRESULT r = SetGeneralParam(token, settings);
        if (r != BCE_OK) return r;
    }
    return BCE_OK;
}

BCRESULT ParseV1FormatString(std::string_view text, BarcodeSettings& settings)
{
    Trace::g_trace().WriteLnExt("Parse arguments in v1.x format.", Trace::c_eTraceLevelInfo);
    const std::vector<std::string_view> tokens = ParsParamString(text);
    if (tokens.empty()) {
        Error("Missing barcode parameters!");
        return BCE_INVALID_PARAMETER;
    }
    return GetParamValues(tokens, settings);
}

}  // namespace Legacy
