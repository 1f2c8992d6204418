// The legacy v1 letter syntax of barcode parameters: blank-separated
// tokens, each a parameter letter with its value written behind it, and the
// data as the last token. The texts are length-counted: a zero byte is a
// character like any other.
#ifndef ZORVANTA_APP_V1FORMAT_H
#define ZORVANTA_APP_V1FORMAT_H

#include <string>
#include <string_view>
#include <vector>

#include "BarcodeSettings.h"

namespace Legacy {

// Fills the fields the tokens name and leaves every other field as it was.
// BCE_OK, or BCE_INVALID_PARAMETER for a text without tokens or at the first
// token refused (the tokens before it stay applied).
BCRESULT ParseV1FormatString(std::string_view text, Settings::BarcodeSettings& settings);

// The tokens of a text: separated by blanks (0x20 only); a token starting
// with 'd' runs to the end of the text. Empty when the text holds none.
std::vector<std::string_view> ParsParamString(std::string_view text);
BCRESULT GetParamValues(const std::vector<std::string_view>& tokens, Settings::BarcodeSettings& settings);
BCRESULT SetGeneralParam(std::string_view token, Settings::BarcodeSettings& settings);
// Appends the data of a data token given without its 'd' and answers the
// length of data afterwards.
size_t PrepareTextData(std::string_view value, std::string& data);

// The symbology groups; each receives the token from its selector letter on.
BCRESULT SetPDF417Param(std::string_view token, Settings::BarcodeSettings& settings);
BCRESULT SetDataMatrixParam(std::string_view token, Settings::BarcodeSettings& settings);
BCRESULT SetDataMatrixAppendParam(std::string_view token, Settings::BarcodeSettings& settings);
BCRESULT SetQuietZoneParam(std::string_view token, Settings::BarcodeSettings& settings);
BCRESULT SetQRCodeParam(std::string_view token, Settings::BarcodeSettings& settings);
BCRESULT SetQRCodeAppendParam(std::string_view token, Settings::BarcodeSettings& settings);
BCRESULT SetMaxiCodeParam(std::string_view token, Settings::BarcodeSettings& settings);
BCRESULT SetMaxiCodeAppendParam(std::string_view token, Settings::BarcodeSettings& settings);
BCRESULT SetMaxiCodeSCMParam(std::string_view token, Settings::BarcodeSettings& settings);
BCRESULT SetCodablockFParam(std::string_view token, Settings::BarcodeSettings& settings);

}  // namespace Legacy

#endif
