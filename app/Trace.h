// The program's one logger: level filter, line formatting and up to three
// outputs (standard error, an error file opened for appending, syslog).
#ifndef ZORVANTA_APP_TRACE_H
#define ZORVANTA_APP_TRACE_H

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

namespace Trace {

enum e_TraceLevel {
    c_eTraceLevelOff = 0,
    c_eTraceLevelError = 1,
    c_eTraceLevelWarning = 2,
    c_eTraceLevelInfo = 3,
    c_eTraceLevelVerbose = 4
};

// Exit code of a failed assertion.
constexpr int c_nExitAssertFailed = 100;

class Trace {
public:
    Trace();
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    int32_t Open();
    void Close();

    void UseSyslog(bool use) { m_bUseSyslog = use; }
    void UseStderr(bool use) { m_bUseStderr = use; }
    void UseErrorFile(bool use);
    void SetApplicationName(const std::string& name) { m_sAppName = name; }
    void SetErrorFileName(const std::string& name);
    void SetIndentSize(int size) { m_nIndentSize = size; }
    void SetTraceLevel(e_TraceLevel level) { m_eLevel = level; }
    void Pause(bool pause) { m_bPaused = pause; }
    bool IsPaused() const { return m_bPaused; }
    void Indent() { ++m_nIndent; }
    void UnIndent()
    {
        if (m_nIndent > 0) --m_nIndent;
    }

    void Write(const std::string& text, e_TraceLevel level) { Write(text, level, false, false); }
    void WriteLn(const std::string& text, e_TraceLevel level) { Write(text, level, true, false); }
    void WriteExt(const std::string& text, e_TraceLevel level) { Write(text, level, false, true); }
    void WriteLnExt(const std::string& text, e_TraceLevel level) { Write(text, level, true, true); }
    void Write(const std::string& text, e_TraceLevel level, bool lineEnd, bool extended);

    void Assert(bool condition, const std::string& info, const std::string& fileName, int line);

    static std::string GetTime();
    // The time text of GetTime for one broken-down local time.
    static std::string FormatTime(const std::tm& local);

    void UseHistory(bool use) { m_bUseHistory = use; }
    void ClearHistory() { m_sHistory.clear(); }
    std::string GetHistory() const { return m_sHistory; }

    e_TraceLevel GetTraceLevel() const { return m_eLevel; }
    bool UsesSyslog() const { return m_bUseSyslog; }
    bool UsesStderr() const { return m_bUseStderr; }
    bool UsesErrorFile() const { return m_bUseErrorFile; }
    const std::string& GetErrorFileName() const { return m_sErrorFileName; }
    const std::string& GetApplicationName() const { return m_sAppName; }
    bool IsErrorFileOpen() const { return m_pErrorFile != nullptr; }

    // Test seam: receives every syslog record (priority, text) in place of
    // syslog(3) while set; null restores syslog.
    using SyslogSink = void (*)(int priority, const char* text);
    static void SetSyslogSink(SyslogSink sink);

private:
    bool OpenErrorFile();

    bool m_bUseSyslog;
    bool m_bUseStderr;
    bool m_bUseErrorFile;
    std::string m_sAppName;
    std::FILE* m_pErrorFile;
    std::string m_sErrorFileName;
    int m_nIndentSize;
    int m_nIndent;
    e_TraceLevel m_eLevel;
    bool m_bPaused;
    bool m_bUseHistory;
    std::string m_sHistory;
    // An error file that could not be opened is not tried again for every
    // line; the next Open or a new name retries.
    bool m_bErrorFileFailed;
    bool m_bSyslogOpen;
};

// The program's logger. A function-local static, so that it exists before
// any other static object of the program uses it, whatever the order in
// which the translation units are initialised.
Trace& g_trace();

void MyTraceAssert(bool condition, const std::string& info, const std::string& fileName, int line);

}  // namespace Trace

#endif
