// Every example that the program's help texts print runs as printed.
#include <gtest/gtest.h>

#include <sstream>

#include "AppTestSupport.h"

namespace {

// The example command lines of a help text: its lines that start with
// "  zorvanta " after "Examples:".
std::vector<std::string> Examples(const std::string& help)
{
    std::vector<std::string> lines;
    std::istringstream in(help.substr(help.find("Examples:")));
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("  zorvanta ", 0) == 0) lines.push_back(line.substr(11));
    return lines;
}

TEST(HelpExamples, EveryExampleRuns)
{
    const std::string dir = apptest::TempDir();
    const std::string ini = apptest::WriteFile("examples.conf", "");
    apptest::WriteFile("input.ps", "%!PS-Adobe-3.0\n($_zvts --data=abc $_zvte) show\nshowpage\n");
    for (const char* helpOption : {"--help", "--barcodesettings"}) {
        const apptest::RunResult help = apptest::RunProgram({"--inifile=" + ini, helpOption});
        ASSERT_EQ(help.code, 0) << help.err;
        const std::vector<std::string> examples = Examples(help.out);
        EXPECT_GE(examples.size(), 4u) << helpOption;
        for (const std::string& example : examples) {
            // As a user types it, in a folder of their own.
            const std::string cmd = "cd " + apptest::Quote(dir) + " && " + apptest::Quote(ZV_APP_BINARY) +
                                    " --inifile=" + apptest::Quote(ini) + " " + example +
                                    (example.find('>') == std::string::npos ? " >/dev/null" : "") + " 2>" + apptest::Quote(dir + "/example.err");
            const int status = std::system(cmd.c_str());
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << helpOption << ": " << example << "\n"
                << apptest::ReadFile(dir + "/example.err");
        }
    }
}

}  // namespace
