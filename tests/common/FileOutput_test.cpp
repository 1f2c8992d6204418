// Whole-file writes: the pieces in order, and the refusals that leave the
// old file alone (a file or folder the writer may not write).
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "FileOutput.h"
#include "support/ChildProcess.h"

namespace {

using qcl::FilePiece;
using qcl::FileWriteResult;

class FileOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/zv_fileoutput_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        chmod(m_dir.c_str(), 0777);  // the unprivileged child writes here too
        m_path = m_dir + "/out.bin";
    }
    void TearDown() override
    {
        chmod(m_dir.c_str(), 0700);
        std::system(("rm -rf '" + m_dir + "'").c_str());
    }
    std::string Get() const
    {
        std::ifstream in(m_path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    int FilesInDir() const
    {
        int n = 0;
        if (DIR* d = opendir(m_dir.c_str())) {
            while (const dirent* e = readdir(d))
                if (e->d_name[0] != '.') ++n;
            closedir(d);
        }
        return n;
    }
    std::string m_dir, m_path;
};

FileWriteResult WriteUnprivileged(const std::function<FileWriteResult()>& write)
{
    return zvtest::WriteInChild<FileWriteResult>(write, true, 0, FileWriteResult::Ok);
}

TEST_F(FileOutput, PiecesFollowEachOther)
{
    const std::string big(300000, 'b');
    const FilePiece pieces[] = {{"head-", 5}, {nullptr, 0}, {big.data(), big.size()}, {"-tail", 5}};
    int error = -1;
    EXPECT_EQ(qcl::WriteWholeFile(m_path.c_str(), pieces, 4, 0644, false, &error), FileWriteResult::Ok);
    EXPECT_EQ(Get(), "head-" + big + "-tail");
    EXPECT_EQ(qcl::WriteWholeFile(m_path.c_str(), pieces, 1, 0644, true, &error), FileWriteResult::Ok);
    EXPECT_EQ(Get(), "head-");
    EXPECT_EQ(FilesInDir(), 1);
}

TEST_F(FileOutput, WhatMayNotBeWrittenIsLeftAlone)
{
    const FilePiece piece{"new", 3};
    const auto write = [this, &piece] {
        int error = 0;
        return qcl::WriteWholeFile(m_path.c_str(), &piece, 1, 0666, false, &error);
    };
    {
        std::ofstream(m_path, std::ios::binary) << "old";
    }
    // a file that may not be written, in a folder that may
    ASSERT_EQ(chmod(m_path.c_str(), 0444), 0);
    EXPECT_EQ(WriteUnprivileged(write), FileWriteResult::CannotOpen);
    // a writable file in a folder that may not be written: no new file can
    // be made beside it
    ASSERT_EQ(chmod(m_path.c_str(), 0666), 0);
    ASSERT_EQ(chmod(m_dir.c_str(), 0555), 0);
    EXPECT_EQ(WriteUnprivileged(write), FileWriteResult::CannotOpen);
    ASSERT_EQ(chmod(m_dir.c_str(), 0777), 0);
    EXPECT_EQ(Get(), "old");
    EXPECT_EQ(FilesInDir(), 1);

    int error = 0;
    EXPECT_EQ(qcl::WriteWholeFile((m_dir + "/missing/x").c_str(), &piece, 1, 0666, false, &error),
              FileWriteResult::CannotOpen);
    EXPECT_EQ(error, ENOENT);
}

}  // namespace
