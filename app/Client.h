// The program's flow: settings, log header, help decision, the mode of
// work, and the exit codes.
#ifndef ZORVANTA_APP_CLIENT_H
#define ZORVANTA_APP_CLIENT_H

#include "AppSettings.h"

namespace Client {

constexpr int c_nExitSuccess = 0;
constexpr int c_nExitWrongArguments = 10;
constexpr int c_nExitWrongIni = 20;
constexpr int c_nExitBarcodeFailure = 70;
constexpr int c_nExitMemoryError = 80;
constexpr int c_nExitFileError = 90;
constexpr int c_nExitAssertFailed = 100;
constexpr int c_nExitLibraryFailure = 110;
constexpr int c_nExitUnexpected = 130;

// The program's settings. A function-local static: it is built on first use,
// after the logger that its constructor may write to, whatever the order in
// which the translation units are initialised.
Settings::AppSettings& g_settings();

// Reads the configuration file and the command line into g_settings and
// ends the process when the program must not go on.
void GetArguments(int argc, char** argv);
// The same decision without ending the process: returns -1 to go on, or
// the exit code.
int ReadArguments(int argc, char** argv);
bool PrintHelpText();
long ClientWork();
long CreateBarcodeFromCmdLineArgs();
// One barcode from a settings record (changed in place: data, position,
// size, origin); the text receives its bytes, or its error lines.
long GetBarcode(Settings::BarcodeSettings& settings, std::string& text, unsigned long memorySize);

// The whole program; main calls it under its exception guard.
int Run(int argc, char** argv);

}  // namespace Client

#endif
