// Helpers of the program's tests: argument vectors, temporary files, the
// logger brought back to its start state, and running the built program.
#ifndef ZORVANTA_TESTS_APP_APPTESTSUPPORT_H
#define ZORVANTA_TESTS_APP_APPTESTSUPPORT_H

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Trace.h"

namespace apptest {

class Argv {
public:
    Argv(std::initializer_list<std::string> args) : m_args{"zorvanta"}
    {
        m_args.insert(m_args.end(), args.begin(), args.end());
        Build();
    }
    explicit Argv(const std::vector<std::string>& args) : m_args{"zorvanta"}
    {
        m_args.insert(m_args.end(), args.begin(), args.end());
        Build();
    }
    int argc() const { return static_cast<int>(m_args.size()); }
    char** argv() { return m_ptrs.data(); }

private:
    void Build()
    {
        for (std::string& a : m_args) m_ptrs.push_back(a.data());
        m_ptrs.push_back(nullptr);
    }
    std::vector<std::string> m_args;
    std::vector<char*> m_ptrs;
};

inline std::string TempDir()
{
    // One folder per test process, removed with everything in it when the
    // process ends: the test runs are many, and /tmp is shared. A forked
    // child that exits (a death test) leaves it to its parent.
    static const struct Folder {
        std::string path;
        pid_t owner = getpid();
        Folder()
        {
            std::string templ = "/tmp/zv_app_test_XXXXXX";
            const char* made = mkdtemp(templ.data());
            path = made ? made : "/tmp";
        }
        ~Folder()
        {
            std::error_code ec;
            if (path != "/tmp" && getpid() == owner) std::filesystem::remove_all(path, ec);
        }
    } folder;
    return folder.path;
}

inline std::string WriteFile(const std::string& name, const std::string& content)
{
    const std::string path = TempDir() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return path;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The global logger as the program starts with it.
inline void ResetTrace()
{
    Trace::Trace& t = Trace::g_trace();
    t.Close();
    t.UseStderr(true);
    t.UseSyslog(false);
    t.UseErrorFile(false);
    t.SetErrorFileName("zorvanta_error.txt");
    t.SetApplicationName("zorvanta");
    t.SetTraceLevel(Trace::c_eTraceLevelError);
    t.SetIndentSize(2);
    for (int i = 0; i < 1000; ++i) t.UnIndent();  // back to depth 0
    t.Pause(false);
    t.UseHistory(false);
    t.ClearHistory();
    Trace::Trace::SetSyslogSink(nullptr);
}

class TraceFixture : public ::testing::Test {
protected:
    void SetUp() override { ResetTrace(); }
    void TearDown() override { ResetTrace(); }
};

struct RunResult {
    int code;
    std::string out;
    std::string err;
};

inline std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// Runs the built program with the arguments (standard input from /dev/null
// unless given) and collects its exit code and both outputs.
inline RunResult RunProgram(const std::vector<std::string>& args, const std::string& input = std::string())
{
    static int counter = 0;
    const std::string base = TempDir() + "/run" + std::to_string(++counter);
    std::string cmd = Quote(ZV_APP_BINARY);
    for (const std::string& a : args) {
        cmd += ' ';
        cmd += Quote(a);
    }
    const std::string in = WriteFile("run" + std::to_string(counter) + ".in", input);
    cmd += " <" + Quote(in) + " >" + Quote(base + ".out") + " 2>" + Quote(base + ".err");
    const int status = std::system(cmd.c_str());
    RunResult r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(base + ".out");
    r.err = ReadFile(base + ".err");
    return r;
}

// Runs a shell command; its exit status, or -1.
inline int Shell(const std::string& cmd)
{
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Copies the built program into dir, a folder of TempDir(), as an
// installation holds it: the program finds its library in ../lib beside
// its folder, a link to the build tree's. Its path, or "" when it failed.
inline std::string CopyProgramTo(const std::string& dir)
{
    const std::string program = ZV_APP_BINARY;
    const std::string libraries = program.substr(0, program.rfind('/')) + "/../lib";
    const std::string copy = dir + "/zorvanta";
    const int rc = Shell("mkdir -p " + Quote(dir) + " && ln -sfn " + Quote(libraries) + " " + Quote(dir + "/../lib") +
                         " && cp " + Quote(program) + " " + Quote(copy));
    return rc == 0 ? copy : std::string();
}

inline bool HaveTool(const std::string& tool) { return Shell("command -v " + tool + " >/dev/null 2>&1") == 0; }

// Ghostscript run on a file with a device, its output to out; the status.
inline int Ghostscript(const std::string& device, const std::string& in, const std::string& out,
                       const std::string& extra = std::string())
{
    return Shell("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=" + device + " " + extra + " -o " + Quote(out) + " " +
                 Quote(in) + " >" + Quote(out + ".log") + " 2>&1");
}

}  // namespace apptest

#endif
