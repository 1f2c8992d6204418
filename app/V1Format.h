// The legacy v1 letter syntax of barcode parameters.
#ifndef ZORVANTA_APP_V1FORMAT_H
#define ZORVANTA_APP_V1FORMAT_H

#include <string>

#include "BarcodeSettings.h"

namespace Legacy {

BCRESULT ParseV1FormatString(const std::string& text, Settings::BarcodeSettings& settings);

}  // namespace Legacy

#endif
