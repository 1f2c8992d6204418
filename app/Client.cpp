#include "Client.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Barcode.h"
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

// Writes all bytes, on through short writes and interruptions; false with
// errno set when the descriptor takes no more.
bool WriteAll(int fd, const std::string& bytes)
{
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Writes the output file whole or not at all. A regular file (or a new one)
// is written beside itself and renamed over the old one only once every
// byte is on disk, so a full disk or a size limit leaves the previous file
// as it was. The mode rules are those of creating the file in place: a new
// file gets 0664 as the umask allows, an existing one keeps its permission
// bits (and, where allowed, its owner). A link is followed to the file it
// names. Devices and FIFOs are written directly.
bool WriteOutputFile(const std::string& name, const std::string& bytes)
{
    Trace::Trace& trace = Trace::g_trace();
    auto fail = [&](const char* what, int error) {
        trace.WriteLnExt(what, Trace::c_eTraceLevelError);
        LogSystemError(error);
        return false;
    };
    std::string target = name;
    struct stat st {};
    const bool exists = ::stat(name.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        const int fd = ::open(name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) return fail("Couldn't open output file.", errno);
        const bool written = WriteAll(fd, bytes);
        int error = errno;
        const bool closed = ::close(fd) == 0;
        if (written && !closed) error = errno;
        return written && closed ? true : fail("Couldn't write/close file.", error);
    }
    if (exists) {
        if (char* real = ::realpath(name.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail("Couldn't open output file.", errno);
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
        // Only the superuser may hand a file to another owner; otherwise
        // the new file stays the writer's.
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) errno = 0;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0664 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail("Couldn't write/close file.", error);
    }
    return true;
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
        if (std::fflush(stdout) != 0 || !WriteAll(STDOUT_FILENO, text)) {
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
        {
            Filter::Filter filter;
            result = filter.FilterStream();
        }
        code = result == BCE_OK              ? c_nExitSuccess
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
