// Single-barcode mode of the built program, end to end: the barcode it
// writes is rendered and decoded by outside tools; failures end with their
// messages and exit codes; the output file and standard output get every
// byte or an error.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include "AppTestSupport.h"
#include "support/DrawTestUtil.h"
#include "support/OutputHarness.h"

namespace {

using apptest::RunProgram;
using apptest::RunResult;

std::string Ini() { return "--inifile=" + apptest::WriteFile("single.conf", ""); }

using zvtest::DecodePng;

// Runs a shell command line with the program's path in front of the
// arguments; standard error goes into err.
RunResult Shell(const std::string& args, const std::string& redirect)
{
    static int n = 0;
    const std::string err = apptest::TempDir() + "/shell" + std::to_string(++n) + ".err";
    const std::string cmd = apptest::Quote(ZV_APP_BINARY) + " " + args + " " + redirect + " 2>" + apptest::Quote(err);
    const int status = std::system(cmd.c_str());
    RunResult r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = apptest::ReadFile(err);
    return r;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(SingleBarcode, Code128AsEpsRendersAndDecodes)
{
    if (!drawtest::HaveGhostscript()) GTEST_SKIP() << "ghostscript missing";
    // data from a data file, settings from a settings file, the rest from
    // the command line
    const std::string data = apptest::WriteFile("single_data.txt", "Zorvanta-42");
    const std::string settings = apptest::WriteFile("single_bc.txt", "barcode=20\nwidth=60\nheight=20\n");
    const std::string eps = apptest::TempDir() + "/single.eps";
    const RunResult r = RunProgram({Ini(), "--datafile=" + data, "--bcfile=" + settings, "--output=" + eps});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string ps = apptest::ReadFile(eps);
    ASSERT_EQ(ps.rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
    EXPECT_EQ(ps.find('\0'), std::string::npos);

    const std::string png = apptest::TempDir() + "/single_eps.png";
    const std::string gs = "gs -q -dSAFER -dNOPAUSE -dBATCH -dEPSCrop -sDEVICE=pnggray -r400 -sOutputFile=" +
                           apptest::Quote(png) + " " + apptest::Quote(eps) + " 2>&1";
    ASSERT_EQ(std::system(gs.c_str()), 0);
    const zvtest::Decoded d = DecodePng(apptest::ReadFile(png), "Code128");
    ASSERT_TRUE(d.valid);
    EXPECT_EQ(d.text, "Zorvanta-42");
}

TEST(SingleBarcode, PngOutputDecodes)
{
    const RunResult r = RunProgram({Ini(), "--data=Label 2026", "--imageformat=PNG", "--dpi=300"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.out.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const zvtest::Decoded d = DecodePng(r.out, "Code128");
    ASSERT_TRUE(d.valid);
    EXPECT_EQ(d.text, "Label 2026");

    // SAP: the stars around Code 39 data are not data
    const RunResult sap = RunProgram({Ini(), "--SAP", "--barcode=8", "--data=*AB12*", "--imageformat=PNG",
                                      "--dpi=300", "--checkdigit=0"});
    ASSERT_EQ(sap.code, 0) << sap.err;
    const zvtest::Decoded d39 = DecodePng(sap.out, "Code39");
    ASSERT_TRUE(d39.valid);
    EXPECT_EQ(d39.text, "AB12");
}

TEST(SingleBarcode, ImageBytesReachStandardOutputWhole)
{
    const RunResult r = RunProgram({Ini(), "--data=Zorvanta", "--format=image", "--width=40", "--height=15"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_GT(r.out.size(), 54u);
    EXPECT_EQ(r.out.substr(0, 2), "BM");
    EXPECT_NE(r.out.find('\0'), std::string::npos);  // a BMP header holds zero bytes
    const uint32_t declared = static_cast<uint8_t>(r.out[2]) | static_cast<uint8_t>(r.out[3]) << 8 |
                              static_cast<uint8_t>(r.out[4]) << 16 |
                              static_cast<uint32_t>(static_cast<uint8_t>(r.out[5])) << 24;
    EXPECT_EQ(r.out.size(), declared);
}

TEST(SingleBarcode, LargerThanTheFirstBufferTakesOneRetry)
{
    const RunResult small = RunProgram({Ini(), "--data=Zorvanta", "--memory=64"});
    const RunResult large = RunProgram({Ini(), "--data=Zorvanta"});
    ASSERT_EQ(small.code, 0) << small.err;
    EXPECT_EQ(small.err, "");
    EXPECT_EQ(small.out, large.out);
    EXPECT_GT(small.out.size(), 64u);
}

TEST(SingleBarcode, BadDataFailsWithTheLibrarysMessage)
{
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--barcode=13", "--data=12A456789012"},
         "zorvanta: Error: Couldn't create barcode. Please check barcode settings.\n"
         "Error code: 0x8007000d - Error Message: Wrong character 'A' at position 3.\n"},
        {{"--barcode=13", "--data=12345"},
         "Error code: 0x80090004 - Error Message: Wrong number of input characters (needs 12 characters).\n"},
        {{"--barcode=112", "--data=1"},
         "zorvanta: Error: Couldn't set barcode type to 112.\n"
         "Error code: 0x80070057 - Error Message: Invalid argument. Unsupported barcode or syntax error.\n"},
        {{"--data=1", "--checkdigit=40"}, "Couldn't set checkdigit method to 40."},
    };
    for (Case& c : cases) {
        c.args.insert(c.args.begin(), Ini());
        const RunResult r = RunProgram(c.args);
        EXPECT_EQ(r.code, 70) << c.args[2];
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // refused options end before the library is started
    const RunResult opt = RunProgram({Ini(), "--data=1", "--rot=45"});
    EXPECT_EQ(opt.code, 10);
    EXPECT_NE(opt.err.find("Rotation must be set to '0', '90', '180' or '270'."), std::string::npos);
}

TEST(SingleBarcode, FullDiskIsAnErrorNotSuccess)
{
    RunResult r = Shell(Ini() + " --data=Zorvanta --output=/dev/full --trace=info", "");
    EXPECT_EQ(r.code, 90);
    EXPECT_NE(r.err.find("Couldn't write/close file."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Error: No space left on device"), std::string::npos) << r.err;

    r = Shell(Ini() + " --data=Zorvanta", ">/dev/full");
    EXPECT_EQ(r.code, 90);
    EXPECT_NE(r.err.find("Couldn't write to stdout."), std::string::npos) << r.err;

    // a closed pipe: SIGPIPE ignored, so the write itself fails
    const std::string cmd = "trap '' PIPE; " + apptest::Quote(ZV_APP_BINARY) + " " + Ini() +
                            " --data=Zorvanta --format=image --dpi=600 2>/dev/null | (exec 0<&-; true); "
                            "exit ${PIPESTATUS[0]}";
    const int status = std::system(("bash -c " + apptest::Quote(cmd)).c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
}

// A write that fails part way (here: under a file-size limit of one block,
// so the disk "fills" at once) leaves the previous file as it was, bytes and mode,
// and no temporary file beside it.
TEST(SingleBarcode, FailedWriteKeepsTheOldFile)
{
    const std::string dir = apptest::TempDir() + "/keep";
    ASSERT_EQ(std::system(("rm -rf " + apptest::Quote(dir) + " && mkdir " + apptest::Quote(dir)).c_str()), 0);
    const std::string out = dir + "/label.eps";
    const std::string old(2000, 'o');
    {
        std::FILE* f = std::fopen(out.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(old.data(), 1, old.size(), f);
        std::fclose(f);
    }
    ASSERT_EQ(chmod(out.c_str(), 0640), 0);
    // An EPS with its procedure set is far above one block; SIGXFSZ is
    // ignored so that the write fails with EFBIG, as on a full disk.
    const std::string cmd = "trap '' XFSZ; ulimit -f 1; " + apptest::Quote(ZV_APP_BINARY) + " " + Ini() +
                            " --data=KEEP-THE-OLD-FILE --output=" + apptest::Quote(out) + " 2>/dev/null";
    const int status = std::system(("sh -c " + apptest::Quote(cmd)).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 90);
    EXPECT_TRUE(apptest::ReadFile(out) == old);
    EXPECT_EQ(ModeOf(out), 0640u);
    int entries = 0;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++entries;
        closedir(d);
    }
    EXPECT_EQ(entries, 1);
    // Once the write succeeds the file is replaced, its mode kept.
    RunResult r = Shell(Ini() + " --data=1 --output=" + apptest::Quote(out), "");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(apptest::ReadFile(out).rfind("%!PS", 0), 0u);
    EXPECT_EQ(ModeOf(out), 0640u);
}

TEST(SingleBarcode, OutputFileModeFollowsTheUmaskAndIsNotWidened)
{
    const std::string dir = apptest::TempDir();
    const std::string made = dir + "/mode_new.eps";
    std::remove(made.c_str());
    RunResult r = Shell(Ini() + " --data=1 --output=" + apptest::Quote(made), "");
    ASSERT_EQ(r.code, 0) << r.err;
    // umask of a sub-shell
    const std::string m002 = dir + "/mode_002.eps", m022 = dir + "/mode_022.eps";
    std::remove(m002.c_str());
    std::remove(m022.c_str());
    const std::string bin = apptest::Quote(ZV_APP_BINARY) + " " + Ini() + " --data=1 --output=";
    ASSERT_EQ(std::system(("umask 002; " + bin + apptest::Quote(m002)).c_str()), 0);
    ASSERT_EQ(std::system(("umask 022; " + bin + apptest::Quote(m022)).c_str()), 0);
    EXPECT_EQ(ModeOf(m002), 0664u);
    EXPECT_EQ(ModeOf(m022), 0644u);

    // an existing private file is truncated and stays private
    const std::string priv = apptest::WriteFile("mode_private.eps", std::string(100000, 'x'));
    ASSERT_EQ(chmod(priv.c_str(), 0600), 0);
    ASSERT_EQ(std::system(("umask 002; " + bin + apptest::Quote(priv)).c_str()), 0);
    EXPECT_EQ(ModeOf(priv), 0600u);
    const std::string content = apptest::ReadFile(priv);
    EXPECT_EQ(content.rfind("%!PS", 0), 0u);
    EXPECT_EQ(content.find('x' + std::string(10, 'x')), std::string::npos);

    r = RunProgram({Ini(), "--data=1", "--trace=info", "--output=" + dir + "/no/such/dir/out.eps"});
    EXPECT_EQ(r.code, 90);
    EXPECT_NE(r.err.find("Error: Couldn't open output file.\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("zorvanta: Info: Error: No such file or directory\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST(SingleBarcode, EveryOutputFormatWorksOrFailsWithTheLibrarysText)
{
    struct Case {
        const char* format;
        std::string begins;
    } cases[] = {{"PS", "%!PS"},
                 {"PCL", "\x1b%-12345X\x1b" "E"},
                 {"PDF", "%PDF"},
                 {"PDFFRAG", ""},
                 {"IMAGE", "BM"}};
    for (const Case& c : cases) {
        const RunResult r = RunProgram({Ini(), "--data=Zorvanta", std::string("--format=") + c.format});
        if (r.code == 0) {
            EXPECT_EQ(r.out.rfind(c.begins, 0), 0u) << c.format;
            EXPECT_FALSE(r.out.empty()) << c.format;
        } else {
            EXPECT_EQ(r.code, 70) << c.format << "\n" << r.err;
            EXPECT_NE(r.err.find("Error Message: Method or barcode type not implemented."), std::string::npos)
                << c.format << "\n" << r.err;
            EXPECT_EQ(r.out, "");
        }
    }
    // the stream type decides a format that is not given
    const RunResult pcl = RunProgram({Ini(), "--data=Zorvanta", "--stream=pcl", "--trace=verbose"});
    EXPECT_NE(pcl.err.find("zorvanta: Output format: 2\n"), std::string::npos);
    const RunResult ps = RunProgram({Ini(), "--data=Zorvanta", "--trace=verbose"});
    EXPECT_NE(ps.err.find("zorvanta: Output format: 1\n"), std::string::npos);
}

}  // namespace
