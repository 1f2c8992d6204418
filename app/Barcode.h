// The binding between the program and the barcode library: library start
// and stop, the setter chain that hands one barcode's settings to a library
// record, the generation pipeline that turns them into output bytes, the
// error lines of failed library calls and the frame around a barcode that
// goes into a print stream.
#ifndef ZORVANTA_APP_BARCODE_H
#define ZORVANTA_APP_BARCODE_H

#include <string>
#include <vector>

#include "BarcodeSettings.h"

namespace Barcode {

long InitLib(std::string path);
long DeInitLib();

long GetBarcodeFromLib(Settings::BarcodeSettings& settings, std::string& text, unsigned long memorySize,
                       bool bIgnoreBarcodeError, bool bIgnoreNoData);
long BarcodeToMemory(tag_BarCode* bc, const Settings::BarcodeSettings& settings, char* buffer, long& size,
                     const tagRECT& rect);

BCRESULT SetBarcodeParameters(Settings::BarcodeSettings& settings, tag_BarCode* bc, bool bIgnoreNoData);
BCRESULT SetBarcodeText(Settings::BarcodeSettings& settings, tag_BarCode* bc, bool bIgnoreNoData);

// The groups of single symbology families; each makes its library calls in
// a fixed order and ends with the first that fails.
BCRESULT SetPDF417Parameters(Settings::BarcodeSettings& settings, tag_BarCode* bc);
BCRESULT SetDataMatrixParameters(Settings::BarcodeSettings& settings, tag_BarCode* bc);
BCRESULT SetMaxiCodeParameters(Settings::BarcodeSettings& settings, tag_BarCode* bc);
BCRESULT SetQRCodeParameters(Settings::BarcodeSettings& settings, tag_BarCode* bc);
BCRESULT SetMicroQRCodeParameters(Settings::BarcodeSettings& settings, tag_BarCode* bc);
BCRESULT SetCodablockFParameters(Settings::BarcodeSettings& settings, tag_BarCode* bc);
BCRESULT SetAztecCodeParameters(Settings::BarcodeSettings& settings, tag_BarCode* bc);
// The multiple-barcode settings, handed to the library while they are on.
BCRESULT SetMultipleBarcodeParameters(const Settings::BarcodeSettings& settings, tag_BarCode* bc);

std::string GetErrorMessage(tag_BarCode* bc, long code);

void EmbedBarcode(std::string& text, const Settings::BarcodeSettings& settings);
// The error lines of a failed barcode as PostScript that shows them at the
// current point, or at the origin of the user space where there is none.
void EmbedErrorText(std::string& text);

// The rectangle of the output functions for a sized barcode, in thousandths
// of a millimetre; fills in the origin when it is not set. False for an
// output format that has no rectangle.
bool OutputRectangle(Settings::BarcodeSettings& settings, tagRECT& rect);

// Test seam: while set, every library call of the setter chain is appended
// here as its name and arguments, such as "BCSetCDMethod(1)", in the order
// of the calls.
void SetCallLog(std::vector<std::string>* log);

extern const std::string c_sEPSBegin;
extern const std::string c_sEPSInitgraphics;
extern const std::string c_sEPSTranslation;
extern const std::string c_sEPSTranslationWithInitgraphics;
extern const std::string c_sEPSSaveStatus;
extern const std::string c_sPSCurrentPointGuard;
extern const std::string c_sEPSCleanUp;
extern const std::string c_sEPSEnd;
extern const std::string c_sPCLBeginReset;
extern const std::string c_sPCLEndReset;

}  // namespace Barcode

// The library's text for a code with what the record adds: the composite
// location, the wrong character and its position, the needed length.
std::string GetFullBCErrorText(tag_BarCode* bc, long code);

#endif
