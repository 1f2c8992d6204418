// Files that options name: what the person at the shell names is read
// whatever kind of file it is, a folder excepted; what a print stream names
// must be a regular file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "AppTestSupport.h"
#include "OptionFiles.h"

namespace {

class OptionFilesTest : public apptest::TraceFixture {};

// Everything an open option file holds; the file is closed.
std::string Drain(std::FILE* f)
{
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
}

TEST_F(OptionFilesTest, CommandLineReadsPipesAndFifos)
{
    // /dev/stdin on a pipe
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int savedStdin = dup(0);
    ASSERT_GE(savedStdin, 0);
    ASSERT_EQ(dup2(fds[0], 0), 0);
    close(fds[0]);
    ASSERT_EQ(write(fds[1], "from a pipe", 11), 11);
    close(fds[1]);
    std::FILE* f = Settings::OpenOptionFile("/dev/stdin");
    dup2(savedStdin, 0);
    close(savedStdin);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Drain(f), "from a pipe");

    // a FIFO whose writer comes later: the open waits for it
    const std::string fifo = apptest::TempDir() + "/option.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        usleep(100000);
        // no reader yet (ENXIO): try again, for at most five seconds
        int fd = -1;
        for (int i = 0; i < 500 && fd < 0; ++i) {
            fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd < 0) usleep(10000);
        }
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, 0);
            const std::string big(100000, 'f');  // more than a pipe holds at once
            for (size_t done = 0; done < big.size();) {
                const ssize_t n = ::write(fd, big.data() + done, big.size() - done);
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
            ::close(fd);
        }
    });
    f = Settings::OpenOptionFile(fifo);
    writer.join();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Drain(f), std::string(100000, 'f'));
}

TEST_F(OptionFilesTest, FoldersAndEndlessDevicesAreRefused)
{
    struct Case {
        std::string path;
        const char* message;
    } cases[] = {{apptest::TempDir(), "A folder is not a file: "},
                 {"/dev/zero", "File too large (at most 67108864 bytes): /dev/zero"}};
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Settings::OpenOptionFile(c.path), nullptr) << c.path;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(errno, 0);
    }
}

TEST_F(OptionFilesTest, PrintStreamsReadRegularFilesOnly)
{
    const std::string dir = apptest::TempDir() + "/stream-files";
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
    std::FILE* plain = std::fopen((dir + "/plain.txt").c_str(), "wb");
    ASSERT_NE(plain, nullptr);
    std::fputs("plain", plain);
    std::fclose(plain);

    Settings::StreamOptionScope scope(dir);
    std::FILE* f = Settings::OpenOptionFile("plain.txt");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Drain(f), "plain");
    // refused at once, without waiting for a writer
    testing::internal::CaptureStderr();
    EXPECT_EQ(Settings::OpenOptionFile("pipe"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Only regular files are read: pipe"), std::string::npos);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Settings::OpenOptionFile("/dev/stdin"), nullptr);
    testing::internal::GetCapturedStderr();
}

}  // namespace
