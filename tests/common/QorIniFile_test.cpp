// INI files: the line parser and writer, reading and writing values with
// their edge cases, and writes that fail without touching the old file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "QorIniFile.h"
#include "support/ChildProcess.h"
#include "zorvanta.h"

namespace {

using QorIniFile::CIniFile;
using QorIniFile::Line;

// The INI code has result numbers of its own, while the tests below compare them with the BCE
// codes. These checks stop the build if the two sets drift apart.
static_assert(QorIniFile::c_nResultNotFound == BCE_NOT_FOUND);
static_assert(QorIniFile::c_nResultCannotOpenFile == BCE_CANNOT_OPEN_FILE);
static_assert(QorIniFile::c_nResultWriteFault == BCE_WRITE_FAULT);
static_assert(QorIniFile::c_nResultInvalidParameter == BCE_INVALID_PARAMETER);

// Gives each test a new folder of its own and a file path in it. The file does not exist until Put
// or a write under test creates it, so a test can also start from a missing file.
class IniFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the name must be a writable array and not
        // a literal.
        char name[] = "/tmp/zv_ini_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_dir = name;
        m_path = m_dir + "/settings.ini";
    }
    void TearDown() override
    {
        // A test may have taken away the right to write in the folder, and without that right its
        // entries could not be removed.
        chmod(m_dir.c_str(), 0700);
        std::filesystem::remove_all(m_dir);
    }

    // The temporary stream is closed at the end of the statement, so the content is on disk before
    // the next call reads it. Binary mode keeps the line ends as given.
    void Put(const std::string& content) const { std::ofstream(m_path, std::ios::binary) << content; }
    std::string Get() const
    {
        std::string content;
        if (FILE* f = std::fopen(m_path.c_str(), "rb")) {
            char buf[4096];
            for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) content.append(buf, n);
            std::fclose(f);
        }
        return content;
    }
    std::string Read(const char* section, const char* key, int32_t expected = BCE_OK) const
    {
        // The starting text shows what a failed read does: callers expect an empty string then, so
        // ReadString has to clear the old value.
        std::string value = "previous";
        EXPECT_EQ(CIniFile(m_path.c_str()).ReadString(section, key, value), expected) << section << "/" << key;
        return value;
    }
    mode_t Mode() const
    {
        struct stat st {};
        stat(m_path.c_str(), &st);
        // The mask drops the file type bits and keeps the permissions with the set-id and sticky
        // bits.
        return st.st_mode & 07777;
    }
    size_t FilesInDir() const
    {
        // Counting the entries reveals a temporary file that a write left behind.
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(m_dir), {}));
    }

    std::string m_dir, m_path;
};

TEST(IniLine, ParsesEachKindAndWritesItsNormalForm)
{
    struct Case {
        const char* text;
        int kind;
        const char* key;
        const char* value;
        const char* written;
    };
    // Blanks before a value are dropped but those after it stay, and only the first equals sign
    // splits the line. A line of the kind LINE_OTHER keeps no text, so it is written back as an
    // empty line. A comment keeps its text but always gets a semicolon as its mark.
    const Case cases[] = {
        {"  [ Main ]  ", QorIniFile::LINE_SECTION, "", "Main", "[Main]"},
        {"[Main]", QorIniFile::LINE_SECTION, "", "Main", "[Main]"},
        {"[]", QorIniFile::LINE_SECTION, "", "", "[]"},
        {"[two words]", QorIniFile::LINE_OTHER, "", "", ""},
        {"[open", QorIniFile::LINE_OTHER, "", "", ""},
        {"key=value", QorIniFile::LINE_KEY_VALUE, "key", "value", "key = value"},
        {"\tName =  Value  ", QorIniFile::LINE_KEY_VALUE, "Name", "Value  ", "Name = Value  "},
        {"=v", QorIniFile::LINE_KEY_VALUE, "", "v", " = v"},
        {"k = a=b ;#c", QorIniFile::LINE_KEY_VALUE, "k", "a=b ;#c", "k = a=b ;#c"},
        {"k=", QorIniFile::LINE_KEY_VALUE, "k", "", "k = "},
        {"a b = c", QorIniFile::LINE_OTHER, "", "", ""},
        {"# hash", QorIniFile::LINE_COMMENT, "", " hash", "; hash"},
        {"   ;semi", QorIniFile::LINE_COMMENT, "", "semi", ";semi"},
        {"", QorIniFile::LINE_OTHER, "", "", ""},
        {"no equals", QorIniFile::LINE_OTHER, "", "", ""},
    };
    for (const Case& c : cases) {
        // The added newline gives the empty case a line to read; an empty stream would have none.
        std::istringstream in(std::string(c.text) + "\n");
        Line line;
        ASSERT_TRUE(QorIniFile::GetLine(in, line)) << c.text;
        EXPECT_EQ(line.m_eKind, c.kind) << c.text;
        EXPECT_EQ(line.m_sKey, c.key) << c.text;
        EXPECT_EQ(line.m_sValue, c.value) << c.text;
        std::ostringstream out;
        QorIniFile::WriteLine(out, line);
        EXPECT_EQ(out.str(), std::string(c.written) + "\n") << c.text;
    }
}

TEST(IniLine, EveryLineEndEndsOneLine)
{
    // A carriage return with a newline ends one line, not two, and a lone carriage return ends one
    // as well. The blank line comes back with an empty key, and the last line counts without a
    // line end.
    std::istringstream in("a=1\r\nb=2\rc=3\n\nd=4");
    std::vector<std::string> keys;
    Line line;
    while (QorIniFile::GetLine(in, line)) keys.push_back(line.m_sKey);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c", "", "d"}));
    std::string s = "mIxEd";
    // ToUpper changes its argument and also returns the result, so both are checked.
    EXPECT_EQ(QorIniFile::ToUpper(s), "MIXED");
    EXPECT_EQ(s, "MIXED");
}

TEST_F(IniFile, ReadFindsSectionsWithoutCaseAndKeysWithCase)
{
    Put("; settings\n[Main]\nPort=1\nName = Value  \nPort=2\n[Other]\nPort=9\n[MAIN]\nLate=1\n");
    EXPECT_EQ(Read("MAIN", "Port"), "2") << "the last key of the section wins";
    EXPECT_EQ(Read("main", "Name"), "Value  ");
    EXPECT_EQ(Read("Main", "PORT", BCE_NOT_FOUND), "");
    EXPECT_EQ(Read("Main", "Late", BCE_NOT_FOUND), "") << "a later section of the same name is not read";
    EXPECT_EQ(Read("Other", "Port"), "9");
    EXPECT_EQ(Read("Absent", "Port", BCE_NOT_FOUND), "");

    CIniFile ini(m_path.c_str());
    char buf[8] = "XXXXXXX";
    Put("[S]\nk=abcdef\n");
    // A size of 4 leaves room for three characters and the terminator, and the cut value still
    // counts as success.
    EXPECT_EQ(ini.Read("S", "k", buf, 4), BCE_OK);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(ini.Read("S", "none", buf, 8), BCE_NOT_FOUND);
    EXPECT_STREQ(buf, "abc") << "a failed read leaves the buffer";
    // With size 0 there is no room even for a terminator, yet finding the key is still a success.
    EXPECT_EQ(ini.Read("S", "k", buf, 0), BCE_OK);

    std::filesystem::remove(m_path);
    EXPECT_EQ(Read("S", "k", BCE_CANNOT_OPEN_FILE), "");
}

TEST_F(IniFile, WriteReplacesInsertsAppendsAndNormalises)
{
    CIniFile ini(m_path.c_str());
    EXPECT_EQ(ini.WriteString("Main", "Port", "80"), BCE_OK);
    EXPECT_EQ(Get(), "[Main]\nPort = 80\n") << "a missing file is created";

    // The text mixes both line ends, two spellings of the section, a doubled key and a last line
    // without an end. The write to Main passes over [MAIN], replaces the first Port and keeps the
    // second, while the junk line turns into an empty one.
    Put("# comment\r\n[MAIN]\nx=1\n[Main]\nPort=1\n\njunk line\nPort=2\n[Next]\na=b");
    EXPECT_EQ(ini.WriteString("Main", "Port", "3"), BCE_OK);
    EXPECT_EQ(Get(), "; comment\n[MAIN]\nx = 1\n[Main]\nPort = 3\n\n\nPort = 2\n[Next]\na = b\n");
    EXPECT_EQ(ini.WriteString("Main", "New", "n"), BCE_OK);
    EXPECT_EQ(Get(), "; comment\n[MAIN]\nx = 1\n[Main]\nPort = 3\n\n\nPort = 2\nNew = n\n[Next]\na = b\n")
        << "a new key goes after the section's last line";
    EXPECT_EQ(ini.WriteString("Next", "c", "d=e;#f"), BCE_OK);
    // The value holds the separator and both comment marks, which have no meaning once the value
    // has begun.
    EXPECT_EQ(Read("Next", "c"), "d=e;#f");

    Put("[MAIN]\nx=1\n");
    // Only [MAIN] exists, so the write appends a new [Main] at the end of the file.
    EXPECT_EQ(ini.WriteString("Main", "y", "2"), BCE_OK);
    EXPECT_EQ(Get(), "[MAIN]\nx = 1\n[Main]\ny = 2\n") << "writes match the section's exact name";
}

TEST_F(IniFile, NumbersRoundTrip)
{
    CIniFile ini(m_path.c_str());
    EXPECT_EQ(ini.Write("N", "int", -42), BCE_OK);
    // This value is above INT_MAX, so it shows that unsigned numbers are not passed through int.
    EXPECT_EQ(ini.Write("N", "uint", 4000000000u), BCE_OK);
    EXPECT_EQ(ini.Write("N", "double", 1.0 / 3), BCE_OK);
    EXPECT_EQ(ini.Write("N", "big", 1.5e20), BCE_OK);
    EXPECT_EQ(ini.Write("N", "text", "words and = signs"), BCE_OK);
    int i = 0;
    unsigned int u = 0;
    double d = 0, big = 0;
    EXPECT_EQ(ini.Read("N", "int", i), BCE_OK);
    EXPECT_EQ(ini.Read("N", "uint", u), BCE_OK);
    EXPECT_EQ(ini.Read("N", "double", d), BCE_OK);
    EXPECT_EQ(ini.Read("N", "big", big), BCE_OK);
    EXPECT_EQ(i, -42);
    EXPECT_EQ(u, 4000000000u);
    EXPECT_EQ(Read("N", "double"), "0.333333") << "six significant digits";
    EXPECT_DOUBLE_EQ(d, 0.333333);
    EXPECT_DOUBLE_EQ(big, 1.5e20);
    EXPECT_EQ(Read("N", "text"), "words and = signs");
    // A number that is not found leaves the caller's variable alone, so a default can be set
    // before the read.
    i = 5;
    EXPECT_EQ(ini.Read("N", "absent", i), BCE_NOT_FOUND);
    EXPECT_EQ(i, 5);
}

TEST_F(IniFile, ValuesThatWouldReadBackDifferentlyAreRefused)
{
    Put("[S]\nk = v\n");
    const std::string before = Get();
    CIniFile ini(m_path.c_str());
    // A newline in the value would start lines of its own and so add a section to the file.
    EXPECT_EQ(ini.WriteString("S", "k", "one\n[Injected]\nk=2"), BCE_INVALID_PARAMETER);
    EXPECT_EQ(ini.WriteString("S", "two words", "v"), BCE_INVALID_PARAMETER);
    // The line would be split at its first equals sign and read back as key a with the value b =
    // v.
    EXPECT_EQ(ini.WriteString("S", "a=b", "v"), BCE_INVALID_PARAMETER);
    // With this key the line would read back as a comment.
    EXPECT_EQ(ini.WriteString("S", "#k", "v"), BCE_INVALID_PARAMETER);
    EXPECT_EQ(ini.WriteString("S]", "k", "v"), BCE_INVALID_PARAMETER);
    EXPECT_EQ(ini.WriteString(nullptr, "k", "v"), BCE_INVALID_PARAMETER);
    EXPECT_EQ(Get(), before);
}

TEST_F(IniFile, ASuccessfulWriteKeepsModeAndLinks)
{
    Put("[S]\nk=1\n");
    chmod(m_path.c_str(), 0640);
    const std::string link = m_dir + "/link.ini";
    ASSERT_EQ(symlink(m_path.c_str(), link.c_str()), 0);
    // The write goes through the link, and the result must land in the file it points to.
    // Replacing the path itself would turn the link into a plain file.
    EXPECT_EQ(CIniFile(link.c_str()).WriteString("S", "k", "2"), BCE_OK);
    EXPECT_EQ(Mode(), 0640u);
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link stays a link";
    EXPECT_EQ(Get(), "[S]\nk = 2\n");
    EXPECT_EQ(FilesInDir(), 2u) << "no temporary file is left";
}

int32_t WriteInChild(const std::function<int32_t()>& write, bool unprivileged, rlim_t fileLimit)
{
    return zvtest::WriteInChild<int32_t>(write, unprivileged, fileLimit, 1);
}

TEST_F(IniFile, AFailedWriteLeavesTheOldFileAsItWas)
{
    // The long comment line makes the file larger than the 1000 bytes allowed below, so the write
    // starts and then fails part of the way.
    const std::string original = "# keep me\n[S]\nk=1\n" + std::string(4000, ';') + "\n";
    Put(original);
    chmod(m_path.c_str(), 0604);
    const auto write = [this] { return CIniFile(m_path.c_str()).WriteString("S", "k", "2"); };

    // A folder that cannot be written: no new file can be made beside the old one.
    chmod(m_dir.c_str(), geteuid() == 0 ? 0755 : 0555);
    EXPECT_EQ(WriteInChild(write, true, 0), BCE_CANNOT_OPEN_FILE);
    // The folder is now open to all users, so the file's own mode is what stands in the way of the
    // next write.
    chmod(m_dir.c_str(), 0777);
    // A file that may not be written, in a folder that may.
    chmod(m_path.c_str(), 0444);
    EXPECT_EQ(WriteInChild(write, true, 0), BCE_CANNOT_OPEN_FILE);
    chmod(m_path.c_str(), 0604);
    // A write error half-way: files may not grow beyond 1000 bytes.
    EXPECT_EQ(WriteInChild(write, false, 1000), BCE_WRITE_FAULT);

    // These checks come after all three failures, so content, mode and folder must have survived
    // each of them.
    EXPECT_EQ(Get(), original);
    EXPECT_EQ(Mode(), 0604u);
    EXPECT_EQ(FilesInDir(), 1u) << "no temporary file is left";

    // Something that exists but cannot be read is not taken for an empty file.
    const std::string folder = m_dir + "/folder.ini";
    std::filesystem::create_directory(folder);
    EXPECT_EQ(CIniFile(folder.c_str()).WriteString("S", "k", "v"), BCE_CANNOT_OPEN_FILE);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
