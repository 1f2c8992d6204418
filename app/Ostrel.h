// The Ostrel parameter string: the position-coded header of printer
// parameters (type code, height, element widths, ratio code, flags and an
// optional PDF417 error-correction level) joined with a body that carries
// the data, as PCL print streams hold them.
#ifndef ZORVANTA_APP_OSTREL_H
#define ZORVANTA_APP_OSTREL_H

#include <string>
#include <string_view>

#include "BarcodeSettings.h"

namespace Ostrel {

constexpr char c_cOstrelStart = 0x1C;
constexpr char c_cOstrelHeaderStart = 'a';
constexpr char c_cOstrelHeaderEnd = ';';
constexpr char c_cOstrelBodyStart = 'b';
// The end mark of a body.
extern const std::string c_sOstrelBodyEnd;

// Translates a header followed by a body into settings, on top of what the
// record holds. 0, or -1 when the type code is not 1 to 26 (the type then
// stays as it was; every other field is still filled). Reading stops at the
// end of the text, however short.
long GetSettingsFromOstrelString(std::string_view text, Settings::BarcodeSettings& settings);

}  // namespace Ostrel

#endif
