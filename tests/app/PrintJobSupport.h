// Helpers of the tests that run the filter on print jobs: the generators on
// PATH, a job made by a shell command, the filter run on a job, and a PJL
// job around a body.
#ifndef ZORVANTA_TESTS_APP_PRINTJOBSUPPORT_H
#define ZORVANTA_TESTS_APP_PRINTJOBSUPPORT_H

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "support/DrawTestUtil.h"

namespace printjob {

inline const std::string c_sUEL = "\x1b%-12345X";

inline bool Have(const std::string& tool)
{
    int st = -1;
    drawtest::RunCommand("command -v " + tool + " >/dev/null 2>&1", &st);
    return st == 0;
}

// Runs a shell command that writes a file, and reads the file.
inline std::string Generate(const std::string& cmd, const std::string& file)
{
    int st = -1;
    drawtest::RunCommand(cmd + " 2>/dev/null", &st);
    EXPECT_EQ(st, 0) << cmd;
    return apptest::ReadFile(file);
}

// The program in filter mode on the job, with an empty configuration.
inline apptest::RunResult FilterRun(const std::string& input, std::vector<std::string> args = {})
{
    static const std::string conf = apptest::WriteFile("printjob.conf", "");
    args.insert(args.begin(), {"--inifile=" + conf, "--filter"});
    return apptest::RunProgram(args, input);
}

inline std::string PjlJob(const std::string& language, const std::string& body)
{
    return c_sUEL + "@PJL JOB NAME=\"t\"\r\n@PJL ENTER LANGUAGE=" + language + "\r\n" + body + c_sUEL +
           "@PJL EOJ\r\n" + c_sUEL;
}

}  // namespace printjob

#endif
