// The file outputs write whole files or none: a write that fails part way
// leaves the old file as it was and nothing beside it; devices and FIFOs
// are written directly.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/DrawTestUtil.h"
#include "support/ChildProcess.h"
#include "support/Record.h"
#include "support/TemplateLibrary.h"

namespace {

const tagRECT c_rect{0, 0, 60000, 20000};

// One way of writing a file, with the arguments that differ between the functions hidden behind a
// common call of record and path.
struct Output {
    const char* name;
    const char* file;  // the extension chooses the image format
    std::function<BCRESULT(tag_BarCode*, const char*)> write;
};

// The table is built on the first call and lives to the end of the program, so callers may keep
// the reference. Several entries share a file name, so tests must clear up between them or use a
// new folder.
const std::vector<Output>& Outputs()
{
    static const std::vector<Output> outputs = {
        {"PostScript", "out.eps", [](tag_BarCode* bc, const char* f) { return BCPostscriptToFileA(bc, f, &c_rect); }},
        {"PostScript W", "out.eps",
         [](tag_BarCode* bc, const char* f) {
             // Widens byte by byte, which is right only for ASCII paths.
             const std::wstring wide(f, f + std::strlen(f));
             return BCPostscriptToFileW(bc, wide.c_str(), &c_rect);
         }},
        {"PCL", "out.pcl", [](tag_BarCode* bc, const char* f) { return BCPCLToFileA(bc, f, &c_rect); }},
        {"PCL relative", "out.pcl", [](tag_BarCode* bc, const char* f) { return BCPCLToFileExtA(bc, f, &c_rect, 1); }},
        {"PNG", "out.png", [](tag_BarCode* bc, const char* f) { return BCBitmapToFileA(bc, f, &c_rect); }},
        {"BMP", "out.bmp", [](tag_BarCode* bc, const char* f) { return BCBitmapToFileA(bc, f, &c_rect); }},
        {"PDF", "out.pdf", [](tag_BarCode* bc, const char* f) { return BCPDFToFileA(bc, f, &c_rect); }},
        {"PDF W", "out.pdf",
         [](tag_BarCode* bc, const char* f) {
             const std::wstring wide(f, f + std::strlen(f));
             return BCPDFToFileW(bc, wide.c_str(), &c_rect);
         }},
    };
    return outputs;
}

// A record that is ready to draw. The constructor uses EXPECT because ASSERT contains a return
// statement, which a constructor does not allow.
struct Created : zvtest::Record {
    Created() : zvtest::Record(BCT_CODE128, "ZV-FILE-OUT-1234567890")
    {
        EXPECT_EQ(BCCreate(bc), BCE_OK);
    }
};

// Names that begin with a dot are left out, "." and ".." among them. A folder that cannot be
// opened gives an empty list, and the order is whatever readdir yields.
std::vector<std::string> Entries(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// Gives the permission bits with set-id and sticky bits, following links; 0 stands for a path that
// cannot be read.
mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A write in a child process whose files may grow to fileLimit bytes only.
BCRESULT WriteInChild(const std::function<BCRESULT()>& write, rlim_t fileLimit)
{
    // The limit applies to the child alone, so the test process can go on writing files of full
    // size.
    return zvtest::WriteInChild<BCRESULT>(write, false, fileLimit, 1);
}

TEST(FileOutput, AFailedWriteLeavesTheOldFileAndNothingBesideIt)
{
    Created r;
    for (const Output& o : Outputs()) {
        drawtest::TempDir dir;
        const std::string path = dir.File(o.file);
        // The first write only measures the full output; its size sets the limit for the failing
        // write below.
        ASSERT_EQ(o.write(r.bc, path.c_str()), BCE_OK) << o.name;
        const size_t size = drawtest::ReadFile(path).size();
        ASSERT_GT(size, 100u) << o.name;
        // The old content is shorter than the limit: for an output of 4000 bytes it has 1000, and
        // the child may write 2000. The failure therefore comes in the middle of the new data.
        const std::string old(size / 4, 'o');
        drawtest::WriteFile(path, old);
        ASSERT_EQ(chmod(path.c_str(), 0640), 0);
        // The file may grow to half the output only.
        EXPECT_EQ(WriteInChild([&] { return o.write(r.bc, path.c_str()); }, size / 2), BCE_ACCESS_DENIED) << o.name;
        EXPECT_EQ(drawtest::ReadFile(path), old) << o.name;
        EXPECT_EQ(ModeOf(path), 0640u) << o.name;
        // Comparing the whole listing catches a leftover working file as well as a lost target.
        EXPECT_EQ(Entries(dir.path), std::vector<std::string>{o.file}) << o.name;

        // Once the write succeeds, the file is replaced and keeps its mode.
        ASSERT_EQ(o.write(r.bc, path.c_str()), BCE_OK) << o.name;
        EXPECT_EQ(drawtest::ReadFile(path).size(), size) << o.name;
        EXPECT_EQ(ModeOf(path), 0640u) << o.name;
        EXPECT_EQ(Entries(dir.path), std::vector<std::string>{o.file}) << o.name;
    }
}

TEST(FileOutput, NewFilesGetTheModeTheUmaskAllowsAndLinksAreFollowed)
{
    Created r;
    drawtest::TempDir dir;
    // The umask belongs to the whole process, so it is put back right after the write; the check
    // between is an EXPECT, which cannot return early and skip that.
    const mode_t before = umask(027);
    const std::string made = dir.File("new.eps");
    EXPECT_EQ(BCPostscriptToFileA(r.bc, made.c_str(), &c_rect), BCE_OK);
    umask(before);
    // 0666 without the bits of 027 is 0640.
    EXPECT_EQ(ModeOf(made), 0640u);

    // through a link the file it names is replaced, and the link stays
    const std::string link = dir.File("link.eps");
    ASSERT_EQ(symlink(made.c_str(), link.c_str()), 0);
    EXPECT_EQ(BCPCLToFileA(r.bc, link.c_str(), &c_rect), BCE_OK);
    struct stat st {};
    // lstat looks at the link itself, where stat would follow it and report the file.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // The target held PostScript before; a leading escape byte shows that the PCL reached it
    // through the link.
    EXPECT_EQ(drawtest::ReadFile(made).rfind("\x1b", 0), 0u);
    EXPECT_EQ(Entries(dir.path).size(), 2u);

    // a folder is no file, and a missing folder makes none
    EXPECT_EQ(BCPostscriptToFileA(r.bc, dir.path.c_str(), &c_rect), BCE_ACCESS_DENIED);
    EXPECT_EQ(BCPDFToFileA(r.bc, dir.File("no/such/out.pdf").c_str(), &c_rect), BCE_ACCESS_DENIED);
    // The count is unchanged, so the failed writes created neither a file nor the missing folders.
    EXPECT_EQ(Entries(dir.path).size(), 2u);
}

TEST(FileOutput, DevicesAndFifosAreWrittenDirectly)
{
    Created r;
    drawtest::TempDir dir;
    for (const Output& o : Outputs()) {
        // a link gives /dev/null the extension that chooses the image format
        const std::string null = dir.File(std::string("null-") + o.file);
        std::remove(null.c_str());
        ASSERT_EQ(symlink("/dev/null", null.c_str()), 0);
        EXPECT_EQ(o.write(r.bc, null.c_str()), BCE_OK) << o.name;

        const std::string fifo = dir.File(o.file);
        std::remove(fifo.c_str());
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        std::string received;
        // Opening a FIFO for writing blocks until someone opens it for reading, so the reader
        // needs a thread of its own.
        std::thread reader([&] {
            const int fd = ::open(fifo.c_str(), O_RDONLY);
            if (fd < 0) return;
            char buf[65536];
            ssize_t n;
            while ((n = ::read(fd, buf, sizeof buf)) > 0) received.append(buf, static_cast<size_t>(n));
            ::close(fd);
        });
        // An ASSERT here would return while the thread is still joinable, and destroying it then
        // ends the program.
        EXPECT_EQ(o.write(r.bc, fifo.c_str()), BCE_OK) << o.name;
        // The reader stops when the writer closes its end. The string it fills may be looked at
        // only after the join.
        reader.join();
        EXPECT_GT(received.size(), 100u) << o.name;
        struct stat st {};
        ASSERT_EQ(stat(fifo.c_str(), &st), 0);
        // Had the output been written beside the FIFO and renamed over it, a regular file would
        // stand here.
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << o.name;
        EXPECT_EQ(Entries(dir.path).size(), 2u) << o.name;
        std::remove(fifo.c_str());
        std::remove(null.c_str());
    }
}

}  // namespace
