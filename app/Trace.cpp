/*
 * Sends messages to standard error, an error file, the system log and an in-memory history, as far
 * as each is switched on. Write is the centre: it drops messages that are paused or above the
 * level, builds one line and hands it to the outputs. The error file is opened on demand, and a
 * failure is remembered so that it is not tried again for every line. Open and Close manage the
 * file and the log connection, and g_trace gives the whole program one shared logger.
 */
#include "Trace.h"

#include <syslog.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "zorvanta.h"

namespace Trace {

namespace {

// A static inside a function is ready at its first use, whatever the order in which other static
// objects are set up.
Trace::SyslogSink& Sink()
{
    static Trace::SyslogSink sink = nullptr;
    return sink;
}

void SendSyslog(int priority, const std::string& text)
{
    if (Trace::SyslogSink sink = Sink()) {
        sink(priority, text.c_str());
        return;
    }
    // The text is passed as an argument, not as the format, so a percent sign in it is printed as
    // it is.
    syslog(priority, "%s", text.c_str());
}

std::string AssertText(const std::string& info, const std::string& fileName, int line)
{
    return "Assertion failed!\nFile: " + fileName + "\nLine: " + std::to_string(line) + "\nInfo: " + info;
}

}  // namespace

Trace& g_trace()
{
    static Trace trace;
    return trace;
}

void Trace::SetSyslogSink(SyslogSink sink) { Sink() = sink; }

Trace::Trace()
    : m_bUseSyslog(false),
      m_bUseStderr(true),
      m_bUseErrorFile(false),
      m_sAppName("zorvanta"),
      m_pErrorFile(nullptr),
      m_sErrorFileName("zorvanta_error.txt"),
      m_nIndentSize(2),
      m_nIndent(0),
      m_eLevel(c_eTraceLevelError),
      m_bPaused(false),
      m_bUseHistory(false),
      m_bErrorFileFailed(false),
      m_bSyslogOpen(false)
{
}

Trace::~Trace() { Close(); }

void Trace::UseErrorFile(bool use)
{
    m_bUseErrorFile = use;
    // Forgets an earlier failure, so that the next line tries to open the file again.
    m_bErrorFileFailed = false;
}

void Trace::SetErrorFileName(const std::string& name)
{
    // The same name keeps the open file; after a new one, the next line written opens that file.
    if (name != m_sErrorFileName && m_pErrorFile) {
        std::fclose(m_pErrorFile);
        m_pErrorFile = nullptr;
    }
    m_sErrorFileName = name;
    m_bErrorFileFailed = false;
}

// May be called repeatedly: the file pointer is cleared after closing, so Open and the destructor
// can both rely on it.
void Trace::Close()
{
    if (m_pErrorFile) {
        std::fclose(m_pErrorFile);
        m_pErrorFile = nullptr;
    }
    if (m_bUseSyslog || m_bSyslogOpen) {
        closelog();
        m_bSyslogOpen = false;
    }
}

bool Trace::OpenErrorFile()
{
    if (m_sErrorFileName.empty()) {
        // Written straight to standard error, because Write calls this method and would otherwise
        // be entered again from within.
        std::fputs("Filename of error file must be specified.\n", stderr);
        m_bErrorFileFailed = true;
        return false;
    }
    m_pErrorFile = std::fopen(m_sErrorFileName.c_str(), "a");
    if (!m_pErrorFile) {
        // Saved at once, since the output call below may change errno.
        const int err = errno;
        std::fputs("Couldn't open error file.\n", stderr);
        std::fprintf(stderr, "Error message:%s\n", std::strerror(err));
        m_bErrorFileFailed = true;
        return false;
    }
    return true;
}

// Starts from a closed state and returns 1 on success. A failing error file ends it before openlog
// is called.
int32_t Trace::Open()
{
    Close();
    m_bErrorFileFailed = false;
    if (m_bUseErrorFile) {
        if (m_sErrorFileName.empty()) {
            // Called for its message and the failure flag; the empty name gets a result of its
            // own.
            OpenErrorFile();
            return BCE_INVALID_PARAMETER;
        }
        if (!OpenErrorFile()) return BCE_ACCESS_DENIED;
    }
    if (m_bUseSyslog) {
        // openlog may keep the pointer instead of copying the text, so the name's buffer has to
        // stay valid until closelog.
        openlog(m_sAppName.c_str(), LOG_PID, LOG_USER);
        m_bSyslogOpen = true;
    }
    return 1;
}

std::string Trace::FormatTime(const std::tm& local)
{
    static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int month = local.tm_mon;
    // The month indexes the array, so a value outside 0 to 11 gives an empty text, and Write then
    // leaves the time out.
    if (month < 0 || month > 11) return std::string();
    char buf[32];
    // The remainders keep the numbers to two digits: month 2, day 5, 07:08:09 becomes "Mar 05
    // 07:08:09".
    std::snprintf(buf, sizeof buf, "%s %02d %02d:%02d:%02d", months[month], local.tm_mday % 100,
                  local.tm_hour % 100, local.tm_min % 100, local.tm_sec % 100);
    return buf;
}

std::string Trace::GetTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return std::string();
    return FormatTime(local);
}

void Trace::Write(const std::string& text, e_TraceLevel level, bool lineEnd, bool extended)
{
    // Higher levels are more detailed; at the level for errors, which the constructor sets,
    // warnings are dropped.
    if (m_bPaused || level > m_eLevel) return;

    const char* prefix = "";
    if (level == c_eTraceLevelError)
        prefix = "Error: ";
    else if (level == c_eTraceLevelWarning)
        prefix = "Warning: ";
    else if (level == c_eTraceLevelInfo)
        prefix = "Info: ";

    std::string indent;
    const long blanks = static_cast<long>(m_nIndentSize) * m_nIndent;
    // A negative product must not reach the cast, where it would become a huge length.
    if (blanks > 0) indent.assign(static_cast<size_t>(blanks), ' ');

    std::string line;
    if (extended) {
        const std::string time = GetTime();
        if (!time.empty()) {
            line += time;
            line += ' ';
        }
        line += m_sAppName;
        line += ": ";
        line += prefix;
    }
    line += indent;
    line += text;
    if (lineEnd) line += '\n';

    if (m_bUseStderr) std::fwrite(line.data(), 1, line.size(), stderr);

    // The error file is opened on the first line after it was switched on,
    // not only by Open: messages about the configuration file and the
    // command line come before main opens the logger and would otherwise
    // be lost when standard error is switched off.
    if (m_bUseErrorFile && !m_pErrorFile && !m_bErrorFileFailed) OpenErrorFile();
    if (m_bUseErrorFile && m_pErrorFile) {
        std::fprintf(m_pErrorFile, "%s", line.c_str());
        std::fflush(m_pErrorFile);
    }

    if (m_bUseHistory && (level == c_eTraceLevelError || level == c_eTraceLevelWarning)) m_sHistory += line;

    if (m_bUseSyslog) {
        int priority = LOG_USER | LOG_INFO;
        if (level == c_eTraceLevelError)
            priority = LOG_USER | LOG_ERR;
        else if (level == c_eTraceLevelWarning)
            priority = LOG_USER | LOG_WARNING;
        std::string record;
        // The record has no time, program name or line end, unlike the line for the other outputs.
        if (extended) record += prefix;
        record += indent;
        record += text;
        SendSyslog(priority, record);
    }
}

void Trace::Assert(bool condition, const std::string& info, const std::string& fileName, int line)
{
    if (condition) return;
    // Goes through the logger and so obeys its pause and outputs; the program ends in either case.
    WriteLn(AssertText(info, fileName, line), c_eTraceLevelError);
    std::exit(c_nExitAssertFailed);
}

// Does not touch the logger, so its text reaches standard error whatever the logger's settings
// are.
void MyTraceAssert(bool condition, const std::string& info, const std::string& fileName, int line)
{
    if (condition) return;
    const std::string text = AssertText(info, fileName, line) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    std::exit(c_nExitAssertFailed);
}

}  // namespace Trace
