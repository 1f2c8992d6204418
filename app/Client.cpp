#include "Client.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Barcode.h"
#include "FileOutput.h"
#include "Filter.h"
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

namespace {

void LogSystemError(int error)
{
    Trace::g_trace().WriteLnExt(std::string("Error: ") + std::strerror(error), Trace::c_eTraceLevelInfo);
}

bool WriteAllBytes(int fd, const std::string& bytes)
{
    const qcl::FilePiece piece{bytes.data(), bytes.size()};
    return qcl::WriteAll(fd, &piece, 1);
}

// Writes the output file whole or not at all: a full disk or a size limit
// leaves the previous file as it was. A new file gets 0664 as the umask
// allows, an existing one keeps its permission bits (and, where allowed,
// its owner). A link is followed to the file it names. Devices and FIFOs
// are written directly.
bool WriteOutputFile(const std::string& name, const std::string& bytes)
{
    const qcl::FilePiece piece{bytes.data(), bytes.size()};
    int error = 0;
    switch (qcl::WriteWholeFile(name.c_str(), &piece, 1, 0664, true, &error)) {
    case qcl::FileWriteResult::Ok: return true;
    case qcl::FileWriteResult::CannotOpen:
        Trace::g_trace().WriteLnExt("Couldn't open output file.", Trace::c_eTraceLevelError);
        break;
    case qcl::FileWriteResult::WriteFailed:
        Trace::g_trace().WriteLnExt("Couldn't write/close file.", Trace::c_eTraceLevelError);
        break;
    }
    LogSystemError(error);
    return false;
}

}  // namespace

long GetBarcode(Settings::BarcodeSettings& settings, std::string& text, unsigned long memorySize)
{
    Settings::AppSettings& app = g_settings();
    Trace::Trace& trace = Trace::g_trace();
    std::string& data = settings.m_sData;
    if (settings.m_eBCType == BCT_CODE39 && app.m_bSAP && !data.empty() && data.front() == '*' &&
        data.back() == '*') {
        trace.WriteLnExt("Removing embracing '*' in Code39 data.", Trace::c_eTraceLevelInfo);
        data.erase(0, 1);
        // A single star was both ends: nothing is left to take from the end.
        if (!data.empty()) data.pop_back();
        trace.WriteLnExt("SAP and Code39: '*' filtered. Barcode data = " + Utilities::Printable(data),
                         Trace::c_eTraceLevelVerbose);
    }
    settings.m_dXPos += app.m_dGlobalXOffset;
    settings.m_dYPos += app.m_dGlobalYOffset;

    trace.ClearHistory();
    trace.UseHistory(true);
    const long result =
        Barcode::GetBarcodeFromLib(settings, text, memorySize, app.m_bIgnoreBarcodeError, app.m_bIgnoreNoData);
    if (result != BCE_OK) text = trace.GetHistory();
    trace.UseHistory(false);
    return result;
}

long CreateBarcodeFromCmdLineArgs()
{
    Settings::AppSettings& app = g_settings();
    Trace::Trace& trace = Trace::g_trace();
    Settings::BarcodeSettings& settings = app.m_barcodeSettings;
    if (settings.m_eOutputFormat == Settings::c_eOutputFormatNone) {
        settings.m_eOutputFormat = app.m_eStreamType == Settings::c_eStreamTypePCL ? Settings::c_eOutputFormatPCL
                                                                                     : Settings::c_eOutputFormatPS;
        trace.WriteLnExt("Output format: " + Utilities::ToString(static_cast<int>(settings.m_eOutputFormat)),
                         Trace::c_eTraceLevelVerbose);
    }

    std::string text;
    const long result = GetBarcode(settings, text, app.m_nMemorySize);
    if (result != BCE_OK) return result;
    trace.WriteLnExt("Generated barcode: ", Trace::c_eTraceLevelVerbose);
    trace.WriteLn(text, Trace::c_eTraceLevelVerbose);

    if (app.m_sOutputFile.empty()) {
        trace.WriteLnExt("Writing output to stdout.", Trace::c_eTraceLevelInfo);
        // Whatever the program wrote through stdio goes first; a full disk
        // or a closed pipe is an error, not a barcode written.
        if (std::fflush(stdout) != 0 || !WriteAllBytes(STDOUT_FILENO, text)) {
            const int error = errno;
            trace.WriteLnExt("Couldn't write to stdout.", Trace::c_eTraceLevelError);
            LogSystemError(error);
            return BCE_ACCESS_DENIED;
        }
        return BCE_OK;
    }

    trace.WriteLnExt("Writing output to file: " + Utilities::Printable(app.m_sOutputFile), Trace::c_eTraceLevelInfo);
    if (!WriteOutputFile(app.m_sOutputFile, text)) return BCE_ACCESS_DENIED;
    return BCE_OK;
}

long ClientWork()
{
    Trace::Trace& trace = Trace::g_trace();
    if (Barcode::InitLib(Utilities::GetApplicationPath()) != BCE_OK) return c_nExitLibraryFailure;
    long code;
    if (!g_settings().m_bFilter) {
        trace.WriteLnExt("Creating barcode with settings from command line arguments.", Trace::c_eTraceLevelInfo);
        const long result = CreateBarcodeFromCmdLineArgs();
        code = result == BCE_OK                 ? c_nExitSuccess
               : result == BCE_ACCESS_DENIED   ? c_nExitFileError
               : result == BCE_OUT_OF_MEMORY   ? c_nExitMemoryError
                                               : c_nExitBarcodeFailure;
    } else {
        trace.WriteLnExt("Filtering stdin.", Trace::c_eTraceLevelInfo);
        long result;
        bool writeFailed;
        {
            Filter::Filter filter;
            result = filter.FilterStream();
            writeFailed = filter.GetStream().WriteFailed();
        }
        // Standard output that takes no more is a file error, as in
        // single-barcode mode, whatever the sequences gave.
        code = writeFailed                   ? c_nExitFileError
               : result == BCE_OK            ? c_nExitSuccess
               : result == BCE_OUT_OF_MEMORY ? c_nExitMemoryError
                                             : c_nExitBarcodeFailure;
    }
    Barcode::DeInitLib();
    return code;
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
    // Only a verbose trace shows them: building the text costs a one-barcode
    // run a fifth of its time.
    if (trace.GetTraceLevel() >= Trace::c_eTraceLevelVerbose)
        trace.Write(g_settings().ToString() + "\n", Trace::c_eTraceLevelVerbose);
    // A call without barcode options asks for the short help; one that
    // asked for a barcode and got no data fails, so that a script does not
    // take a label for made.
    if (PrintHelpText()) return g_settings().m_bBarcodeRequested ? c_nExitWrongArguments : c_nExitSuccess;
    return static_cast<int>(ClientWork());
}

}  // namespace Client
