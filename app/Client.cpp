#include "Client.h"

#include <cstdlib>

#include "Trace.h"
#include "Util.h"

#ifndef ZV_APP_VERSION
#define ZV_APP_VERSION "0.0.0"
#endif

namespace Client {

Settings::AppSettings& g_settings()
{
    // The logger first, so that it outlives the settings.
    Trace::g_trace();
    static Settings::AppSettings settings;
    return settings;
}

int ReadArguments(int argc, char** argv)
{
    Settings::AppSettings& settings = g_settings();
    const BCRESULT ini = settings.ReadIniFile(argc, argv);
    if (ini == BCE_OK) {
        const BCRESULT cmd = settings.ReadCommandLine(argc, argv);
        if (cmd == BCE_OK) return -1;
        if (cmd == c_nResultHelpShown) return c_nExitSuccess;
        return c_nExitWrongArguments;
    }
    if (ini == c_nResultHelpShown) return c_nExitSuccess;
    if (ini == BCE_ACCESS_DENIED) {
        settings.ReadCommandLine(argc, argv);
        return c_nExitWrongIni;
    }
    Trace::g_trace().WriteLnExt("Error in ini-file.", Trace::c_eTraceLevelError);
    return c_nExitWrongArguments;
}

void GetArguments(int argc, char** argv)
{
    const int code = ReadArguments(argc, argv);
    if (code >= 0) std::exit(code);
}

bool PrintHelpText()
{
    Settings::AppSettings& settings = g_settings();
    if (!settings.m_barcodeSettings.m_sData.empty() || settings.m_bFilter) return false;
    Trace::g_trace().WriteLn("BarCode data is missing!\n", Trace::c_eTraceLevelError);
    settings.PrintShortHelp();
    return true;
}

long ClientWork()
{
    // Single-barcode mode and the print-stream filter are built on the
    // library binding; until they are part of the program, work that needs
    // them fails instead of passing as done.
    Trace::g_trace().WriteLnExt(g_settings().m_bFilter ? "Filter mode is not available in this build."
                                                       : "Barcode creation is not available in this build.",
                                Trace::c_eTraceLevelError);
    return c_nExitBarcodeFailure;
}

int Run(int argc, char** argv)
{
    GetArguments(argc, argv);
    Trace::Trace& trace = Trace::g_trace();
    trace.SetApplicationName("zorvanta");
    trace.Open();
    trace.WriteLnExt("Begin logging. ", Trace::c_eTraceLevelVerbose);
    trace.WriteLnExt(std::string("Version: Zorvanta ") + ZV_APP_VERSION, Trace::c_eTraceLevelVerbose);
    trace.WriteLnExt("Application path:" + Utilities::Printable(Utilities::GetApplicationPath()),
                     Trace::c_eTraceLevelVerbose);
    trace.WriteLnExt("Program arguments (g_settings):", Trace::c_eTraceLevelVerbose);
    trace.Write(g_settings().ToString() + "\n", Trace::c_eTraceLevelVerbose);
    if (PrintHelpText()) return c_nExitSuccess;
    return static_cast<int>(ClientWork());
}

}  // namespace Client
