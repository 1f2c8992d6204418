/*
 * Drives the process-wide object that g_trace() returns and checks what reaches its four outputs:
 * standard error, syslog, the history and the error file. Before each test, TraceTest's SetUp runs
 * the base fixture, empties the record list and points the syslog output at CollectSyslog, so no
 * real syslog is needed. The tests then switch outputs and levels on that one shared object and
 * count on starting from its defaults, such as level 1. Most standard error checks go through the
 * Stderr helper, which captures a single Write. Assertions end the process, so they run as death
 * tests.
 */
#include <gtest/gtest.h>
#include <syslog.h>

#include <regex>
#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "Trace.h"
#include "zorvanta.h"

namespace {

using apptest::TraceFixture;
using Trace::g_trace;

// The sink is a plain function pointer and can carry no state, so the records live in a
// function-local static. They outlast a single test, which is why SetUp clears them.
std::vector<std::pair<int, std::string>>& Records()
{
    static std::vector<std::pair<int, std::string>> records;
    return records;
}

// The text is copied into a std::string, so a record stays valid after the caller's buffer is
// gone.
void CollectSyslog(int priority, const char* text) { Records().emplace_back(priority, text); }

class TraceTest : public TraceFixture {
protected:
    void SetUp() override
    {
        // The base setup has to come first, so that the sink installed below is still in place
        // when the test body runs.
        TraceFixture::SetUp();
        Records().clear();
        Trace::Trace::SetSyslogSink(&CollectSyslog);
    }
    // What one write puts on standard error.
    static std::string Stderr(const std::string& text, Trace::e_TraceLevel level, bool lineEnd, bool ext)
    {
        // The capture encloses exactly one Write, so the result holds nothing from earlier calls.
        // With ext set the line gets time, program name and level prefix; with lineEnd set it gets
        // a newline.
        testing::internal::CaptureStderr();
        g_trace().Write(text, level, lineEnd, ext);
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(TraceTest, TimeTextHasMonthDayAndTimeWithLeadingZeros)
{
    // tm_mon counts from 0, so 2 stands for March and 11 for December.
    std::tm t{};
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    EXPECT_EQ(Trace::Trace::FormatTime(t), "Mar 07 09:05:03");
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 58;
    EXPECT_EQ(Trace::Trace::FormatTime(t), "Dec 31 23:59:58");
    // The current time is not predictable, so only its shape is checked.
    EXPECT_TRUE(std::regex_match(Trace::Trace::GetTime(), std::regex("[A-Z][a-z]{2} \\d\\d \\d\\d:\\d\\d:\\d\\d")));
}

TEST_F(TraceTest, LineFormsAndSyslogRecords)
{
    // At the default level only the errors would come through, and the other lines would be empty.
    g_trace().SetTraceLevel(Trace::c_eTraceLevelVerbose);
    g_trace().UseSyslog(true);
    const std::string stamp = "[A-Z][a-z]{2} \\d\\d \\d\\d:\\d\\d:\\d\\d ";

    EXPECT_TRUE(std::regex_match(Stderr("abc", Trace::c_eTraceLevelWarning, true, true),
                                 std::regex(stamp + "zorvanta: Warning: abc\n")));
    EXPECT_TRUE(std::regex_match(Stderr("abc", Trace::c_eTraceLevelError, true, true),
                                 std::regex(stamp + "zorvanta: Error: abc\n")));
    EXPECT_TRUE(std::regex_match(Stderr("abc", Trace::c_eTraceLevelInfo, false, true),
                                 std::regex(stamp + "zorvanta: Info: abc")));
    // verbose lines carry no level prefix
    EXPECT_TRUE(std::regex_match(Stderr("abc", Trace::c_eTraceLevelVerbose, true, true),
                                 std::regex(stamp + "zorvanta: abc\n")));
    // plain lines carry nothing but the text
    EXPECT_EQ(Stderr("abc", Trace::c_eTraceLevelError, true, false), "abc\n");
    EXPECT_EQ(Stderr("abc", Trace::c_eTraceLevelError, false, false), "abc");

    // One record per Stderr call above, in call order. Syslog text carries neither time nor
    // program name nor newline, so the last two calls, which differ only in lineEnd, give equal
    // records. Verbose shares LOG_INFO with information.
    const std::vector<std::pair<int, std::string>> expected = {
        {LOG_USER | LOG_WARNING, "Warning: abc"}, {LOG_USER | LOG_ERR, "Error: abc"},
        {LOG_USER | LOG_INFO, "Info: abc"},       {LOG_USER | LOG_INFO, "abc"},
        {LOG_USER | LOG_ERR, "abc"},              {LOG_USER | LOG_ERR, "abc"},
    };
    EXPECT_EQ(Records(), expected);
    // LOG_USER is 8, and the severity is added to it: 8 + 4 for a warning, 8 + 3 for an error, 8 +
    // 6 for information.
    EXPECT_EQ(expected[0].first, 12);
    EXPECT_EQ(expected[1].first, 11);
    EXPECT_EQ(expected[2].first, 14);
}

TEST_F(TraceTest, LevelAndPauseFilterEveryOutput)
{
    // Syslog and history are switched on so that the emptiness checks further down prove
    // something.
    g_trace().UseSyslog(true);
    g_trace().UseHistory(true);
    // default level 1: warnings and information are dropped everywhere
    EXPECT_EQ(Stderr("w", Trace::c_eTraceLevelWarning, true, true), "");
    EXPECT_EQ(Stderr("i", Trace::c_eTraceLevelInfo, true, false), "");
    // An error passes level 1, so only the pause can hold it back here.
    g_trace().Pause(true);
    EXPECT_TRUE(g_trace().IsPaused());
    EXPECT_EQ(Stderr("e", Trace::c_eTraceLevelError, true, true), "");
    g_trace().Pause(false);
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(g_trace().GetHistory(), "");
    // level off silences errors too
    g_trace().SetTraceLevel(Trace::c_eTraceLevelOff);
    EXPECT_EQ(Stderr("e", Trace::c_eTraceLevelError, true, true), "");
    // standard error switched off
    g_trace().SetTraceLevel(Trace::c_eTraceLevelError);
    g_trace().UseStderr(false);
    EXPECT_EQ(Stderr("e", Trace::c_eTraceLevelError, true, true), "");
    // Exactly one record: the error written at level off left none, and the one written without
    // standard error still reached syslog.
    EXPECT_EQ(Records().size(), 1u);
}

TEST_F(TraceTest, IndentationStandsBetweenPrefixAndText)
{
    g_trace().UseSyslog(true);
    g_trace().Indent();
    g_trace().Indent();
    g_trace().Indent();
    // Three levels of two blanks make six; with the blank that ends the prefix, seven stand
    // between "Error:" and the text.
    const std::string line = Stderr("x", Trace::c_eTraceLevelError, true, true);
    EXPECT_NE(line.find("zorvanta: Error:       x\n"), std::string::npos) << line;
    EXPECT_EQ(Stderr("x", Trace::c_eTraceLevelError, true, false), "      x\n");
    // Fatal on purpose, because the next lines index both records.
    ASSERT_EQ(Records().size(), 2u);
    EXPECT_EQ(Records()[0].second, "Error:       x");
    EXPECT_EQ(Records()[1].second, "      x");
    // Only the width changes; the depth stays at 3, and three times 0 gives no blanks.
    g_trace().SetIndentSize(0);
    EXPECT_EQ(Stderr("x", Trace::c_eTraceLevelError, true, false), "x\n");
    g_trace().SetIndentSize(2);
    // The depth is 3, so the last two calls must stop at 0. Were it to fall to -2, the Indent
    // below would reach only -1 and the expected two blanks would be missing.
    for (int i = 0; i < 5; ++i) g_trace().UnIndent();  // never below 0
    g_trace().Indent();
    EXPECT_EQ(Stderr("x", Trace::c_eTraceLevelError, true, false), "  x\n");
}

TEST_F(TraceTest, HistoryCollectsErrorsAndWarningsOnly)
{
    // The most open level, so that what is absent from the history was left out by the history
    // itself and not by the level.
    g_trace().SetTraceLevel(Trace::c_eTraceLevelVerbose);
    g_trace().UseStderr(false);
    g_trace().UseHistory(true);
    g_trace().WriteLnExt("info", Trace::c_eTraceLevelInfo);
    g_trace().WriteLnExt("err", Trace::c_eTraceLevelError);
    g_trace().WriteLn("warn", Trace::c_eTraceLevelWarning);
    g_trace().WriteLnExt("verbose", Trace::c_eTraceLevelVerbose);
    const std::string stamp = "[A-Z][a-z]{2} \\d\\d \\d\\d:\\d\\d:\\d\\d ";
    // The history keeps each line in the form it was written: WriteLnExt with its prefix, WriteLn
    // bare.
    EXPECT_TRUE(std::regex_match(g_trace().GetHistory(), std::regex(stamp + "zorvanta: Error: err\nwarn\n")))
        << g_trace().GetHistory();
    g_trace().UseHistory(false);
    g_trace().WriteLn("later", Trace::c_eTraceLevelError);
    // Looks for the new text instead of expecting an empty history, since switching collection off
    // need not drop what was collected before.
    EXPECT_EQ(g_trace().GetHistory().find("later"), std::string::npos);
    g_trace().ClearHistory();
    EXPECT_EQ(g_trace().GetHistory(), "");
}

TEST_F(TraceTest, OpenReportsAMissingOrUnwritableErrorFile)
{
    g_trace().UseErrorFile(true);
    g_trace().UseSyslog(true);
    g_trace().SetErrorFileName("");
    testing::internal::CaptureStderr();
    EXPECT_EQ(g_trace().Open(), BCE_INVALID_PARAMETER);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Filename of error file must be specified.\n");

    g_trace().SetErrorFileName(apptest::TempDir() + "/no/such/dir/errors.txt");
    testing::internal::CaptureStderr();
    EXPECT_EQ(g_trace().Open(), BCE_ACCESS_DENIED);
    const std::string err = testing::internal::GetCapturedStderr();
    // rfind with position 0 is a prefix test; the system's own message that follows may vary.
    EXPECT_EQ(err.rfind("Couldn't open error file.\nError message:", 0), 0u) << err;
    EXPECT_FALSE(g_trace().IsErrorFileOpen());
    // writing goes on to the outputs that are there
    EXPECT_EQ(Stderr("still", Trace::c_eTraceLevelError, true, false), "still\n");
}

TEST_F(TraceTest, ErrorFileIsAppendedAndFlushedLineByLine)
{
    // Existing content makes the difference between appending and truncating visible.
    const std::string path = apptest::WriteFile("trace_errors.txt", "before\n");
    g_trace().SetErrorFileName(path);
    g_trace().UseErrorFile(true);
    g_trace().UseStderr(false);
    EXPECT_EQ(g_trace().Open(), 1);
    EXPECT_TRUE(g_trace().IsErrorFileOpen());
    g_trace().WriteLn("100% %s %n", Trace::c_eTraceLevelError);  // not a format
    // Read while the file is still open, so the line can only be there if it was flushed at once.
    EXPECT_EQ(apptest::ReadFile(path), "before\n100% %s %n\n");
    g_trace().Close();
    EXPECT_FALSE(g_trace().IsErrorFileOpen());
}

TEST_F(TraceTest, ErrorFileOpensOnTheFirstLineAfterItIsSwitchedOn)
{
    // Messages about the configuration and the command line come before
    // the program opens the logger; with standard error off they must
    // still reach the error file.
    const std::string path = apptest::TempDir() + "/trace_early.txt";
    // A file left by an earlier run would be appended to and spoil the exact comparisons.
    std::remove(path.c_str());
    g_trace().UseStderr(false);
    g_trace().SetErrorFileName(path);
    g_trace().UseErrorFile(true);
    EXPECT_FALSE(g_trace().IsErrorFileOpen());
    g_trace().WriteLn("early", Trace::c_eTraceLevelError);
    EXPECT_TRUE(g_trace().IsErrorFileOpen());
    EXPECT_EQ(apptest::ReadFile(path), "early\n");
    // a later Open appends to the same file
    g_trace().Open();
    g_trace().WriteLn("late", Trace::c_eTraceLevelError);
    EXPECT_EQ(apptest::ReadFile(path), "early\nlate\n");
}

TEST_F(TraceTest, DefaultErrorFileNameIsNeverOpenedOnItsOwn)
{
    // The name checked below is relative, so the test moves to the temporary directory.
    // UseErrorFile is not called, and neither a write nor Open may create the file.
    ASSERT_EQ(chdir(apptest::TempDir().c_str()), 0);
    std::remove("zorvanta_error.txt");
    g_trace().WriteLn("x", Trace::c_eTraceLevelError);
    g_trace().Open();
    EXPECT_FALSE(g_trace().IsErrorFileOpen());
    EXPECT_EQ(access("zorvanta_error.txt", F_OK), -1);
}

TEST_F(TraceTest, AssertionsEndTheProgramWith100)
{
    g_trace().Assert(true, "info", "file.cpp", 12);  // nothing
    // EXPECT_EXIT runs the statement in a child process, so neither the exit nor the Pause in the
    // next cases affects the tests here.
    EXPECT_EXIT(g_trace().Assert(false, "info", "file.cpp", 12), testing::ExitedWithCode(100),
                "Assertion failed!\nFile: file.cpp\nLine: 12\nInfo: info");
    // While paused, Assert still exits with 100 but prints nothing; "^$" demands empty standard
    // error.
    EXPECT_EXIT(
        {
            g_trace().Pause(true);
            g_trace().Assert(false, "info", "file.cpp", 12);
        },
        testing::ExitedWithCode(100), "^$");
    Trace::MyTraceAssert(true, "info", "f", 1);
    // Unlike the member Assert, this one prints its message even while paused.
    EXPECT_EXIT(
        {
            g_trace().Pause(true);
            Trace::MyTraceAssert(false, "info", "f.cpp", 7);
        },
        testing::ExitedWithCode(100), "Assertion failed!\nFile: f.cpp\nLine: 7\nInfo: info\n");
}

}  // namespace
