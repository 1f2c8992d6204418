// The program as a user runs it: a table of command lines, each output read
// back by outside tools (Ghostscript for EPS, poppler for PDF, the image as
// it is) and decoded by zxing-cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "support/OutputHarness.h"
#include "support/PclReader.h"

namespace {

using apptest::RunProgram;
using apptest::RunResult;

enum class Kind { Eps, Pdf, Png };

struct Case {
    std::vector<std::string> args;
    Kind kind;
    const char* format;  // zxing's name
    const char* text;    // what a reader gets
};

// Turns what the program wrote into a grey image at 300 dpi.
zvtest::GreyImage Rasterise(const std::string& file, Kind kind)
{
    std::string png = file;
    if (kind == Kind::Eps) {
        png = file + ".png";
        zvtest::EpsToPng(file, png);
    } else if (kind == Kind::Pdf) {
        zvtest::PdfToPng(file, file);
        png = file + ".png";
    }
    drawtest::Image img;
    if (!drawtest::ReadPng(drawtest::ReadFile(png), &img)) return {};
    return zvtest::WithMargin(zvtest::ToGrey(img), 40);
}

TEST(EndToEnd, CommandLinesMakeSymbolsThatReadBack)
{
    if (!drawtest::HaveGhostscript()) GTEST_SKIP() << "ghostscript not installed";
    const std::string settings =
        apptest::WriteFile("e2e-settings.txt", "barcode=58\nwidth=30\nheight=30\ndata=FROM A SETTINGS FILE\n");
    const std::string data = apptest::WriteFile("e2e-data.txt", "data from a file");
    const Case cases[] = {
        {{"--data=Hello, zorvanta"}, Kind::Eps, "Code128", "Hello, zorvanta"},
        {{"--barcode=13", "--data=400638133393", "--width=40", "--height=25"}, Kind::Eps, "EAN13", "4006381333931"},
        {{"--barcode=8", "--data=CODE39", "--format=IMAGE", "--imageformat=PNG", "--dpi=300"}, Kind::Png, "Code39",
         "CODE39W"},
        {{"--barcode=58", "--data=QR from the command line", "--format=PDF", "--width=30", "--height=30"}, Kind::Pdf,
         "QRCode", "QR from the command line"},
        // Width and height are the symbol's own, along and across its bars.
        {{"--data=ROT90", "--rot=90", "--width=60", "--height=20", "--format=IMAGE", "--imageformat=PNG",
          "--dpi=300"},
         Kind::Png, "Code128", "ROT90"},
        {{"--data=ROT180", "--rot=180", "--format=PDF"}, Kind::Pdf, "Code128", "ROT180"},
        {{"--data=ROT270", "--rot=270", "--width=60", "--height=20"}, Kind::Eps, "Code128", "ROT270"},
        {{"--data=GRAY", "--colormode=GRAY"}, Kind::Eps, "Code128", "GRAY"},
        {{"--data=CMYK", "--colormode=CMYK", "--format=PDF"}, Kind::Pdf, "Code128", "CMYK"},
        {{"--data=QUIET", "--quietzoneunit=mod", "--quietzoneh=10", "--quietzonev=2", "--width=60",
          "--height=20"},
         Kind::Eps, "Code128", "QUIET"},
        {{"--data=MODULE", "--modulewidth=0.33", "--height=15", "--text=above"}, Kind::Eps, "Code128", "MODULE"},
        {{"--bcfile=" + settings}, Kind::Eps, "QRCode", "FROM A SETTINGS FILE"},
        {{"--datafile=" + data, "--format=IMAGE", "--imageformat=PNG", "--dpi=300"}, Kind::Png, "Code128",
         "data from a file"},
        {{"--barcode=34", "--data=03600029145", "--format=IMAGE", "--imageformat=PNG", "--dpi=300"}, Kind::Png,
         "UPCA", "036000291452"},
        // Composite symbols: the linear part reads back under its component.
        {{"--barcode=13", "--CCtype=A", "--data=331234567890|211234"}, Kind::Eps, "EAN13", "3312345678903"},
        {{"--barcode=31", "--CCtype=auto", "--data=011234567890123110AB12|211234", "--format=PDF"}, Kind::Pdf,
         "DataBarExpanded", "(01)12345678901231(10)AB12"},
        {{"--barcode=16", "--CCtype=C", "--data=0112345678901231|10ABC123", "--format=IMAGE", "--imageformat=PNG",
          "--dpi=300"},
         Kind::Png, "Code128", "0112345678901231"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string out = apptest::TempDir() + "/e2e" + std::to_string(++n);
        std::vector<std::string> args = {"--inifile=" + apptest::WriteFile("e2e.conf", ""), "--output=" + out};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = RunProgram(args);
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        ASSERT_EQ(r.code, 0) << line << "\n" << r.err;
        const zvtest::Decoded d = zvtest::Decode(Rasterise(out, c.kind), c.format, false, true);
        EXPECT_TRUE(d.valid) << line;
        EXPECT_EQ(d.text, c.text) << line;
    }
}

// A CC-C made by the program reads as the PDF417 symbol it is, and the
// GS1-128 below it as GS1.
TEST(EndToEnd, CompositeComponentReadsAsPDF417)
{
    const std::string out = apptest::TempDir() + "/e2e-cc.png";
    const RunResult r = RunProgram({"--inifile=" + apptest::WriteFile("e2e.conf", ""), "--output=" + out,
                                    "--barcode=16", "--CCtype=C", "--data=0112345678901231|10ABC123",
                                    "--format=IMAGE", "--imageformat=PNG", "--dpi=300"});
    ASSERT_EQ(r.code, 0) << r.err;
    const zvtest::GreyImage img = Rasterise(out, Kind::Png);
    const zvtest::Decoded cc = zvtest::Decode(img, "PDF417", false, true);
    EXPECT_TRUE(cc.valid);
    EXPECT_FALSE(cc.bytes.empty());
    const zvtest::Decoded linear = zvtest::Decode(img, "Code128", false, true);
    EXPECT_EQ(linear.symbologyId, "]C1");
}

// --pclmode: PCL5, the default, draws with HP-GL/2 (MaxiCode's rings as
// circles, the bars as rectangles of HP-GL/2 too); PCL5noHPGL draws PCL
// rectangles only. Both read back.
TEST(EndToEnd, PclModeChoosesHpgl)
{
    const struct {
        const char* mode;  // null: the default
        bool hpgl;
    } modes[] = {{nullptr, true}, {"PCL5", true}, {"pcl5nohpgl", false}, {"PCL5noHPGL", false}};
    for (const auto& m : modes) {
        const std::string what = m.mode ? m.mode : "(default)";
        for (const char* type : {"57", "20"}) {
            const std::string out = apptest::TempDir() + "/e2e-pcl-" + type + ".pcl";
            std::vector<std::string> args = {"--inifile=" + apptest::WriteFile("e2e.conf", ""), "--output=" + out,
                                             "--format=PCL", std::string("--barcode=") + type, "--data=PCL MODE"};
            if (m.mode) args.push_back(std::string("--pclmode=") + m.mode);
            const RunResult r = RunProgram(args);
            ASSERT_EQ(r.code, 0) << what << " " << type << "\n" << r.err;
            // The job around the barcode: a printer reset after the
            // universal exit language, and the same at the end.
            const std::string job = apptest::ReadFile(out);
            const std::string head = "\x1b%-12345X\x1b" "E", tail = "\x1b" "E\x1b%-12345X";
            ASSERT_GT(job.size(), head.size() + tail.size()) << what << " " << type;
            ASSERT_EQ(job.substr(0, head.size()), head) << what << " " << type;
            ASSERT_EQ(job.substr(job.size() - tail.size()), tail) << what << " " << type;
            const std::string pcl = job.substr(head.size(), job.size() - head.size() - tail.size());
            const zvtest::Reading rd = zvtest::ReadPcl(pcl);
            EXPECT_TRUE(rd.faults.empty()) << what << " " << type << "\n" << zvtest::Join(rd.faults);
            EXPECT_EQ(pcl.find("\x1b%1B") != std::string::npos, m.hpgl) << what << " " << type;
            EXPECT_EQ(!rd.gl.empty(), m.hpgl) << what << " " << type;
            if (std::string(type) == "57") {
                // The bull's eye: circles filled in HP-GL/2, or strips.
                const std::string gl = zvtest::Join(rd.gl);
                EXPECT_EQ(gl.find("CI") != std::string::npos && gl.find("FP") != std::string::npos, m.hpgl) << what;
                EXPECT_EQ(rd.fills.size() > 100, !m.hpgl) << what << ": " << rd.fills.size() << " fills";
            } else {
                EXPECT_EQ(zvtest::DecodePcl(pcl, "Code128"), "PCL MODE") << what;
            }
        }
    }
}

// An image of two colours is held at 1 bit a pixel: 100 million pixels make
// a BMP of 12.5 MB. One of 2 billion pixels is too large to draw, and said
// to be an invalid size, not a lack of memory.
TEST(EndToEnd, ImageSizeIsCappedByItsBytes)
{
    const std::string out = apptest::TempDir() + "/e2e-100mpx.bmp";
    const std::vector<std::string> common = {"--inifile=" + apptest::WriteFile("e2e.conf", ""), "--data=BIG IMAGE",
                                             "--format=IMAGE", "--imageformat=BMP", "--dpi=2540"};
    std::vector<std::string> args = common;
    args.insert(args.end(), {"--output=" + out, "--width=100", "--height=100"});
    const RunResult r = RunProgram(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string bmp = apptest::ReadFile(out);
    EXPECT_EQ(bmp.size(), 14u + 40 + 2 * 4 + 1252u * 10000);  // rows of 10000 bits in whole 32-bit words
    ASSERT_GT(bmp.size(), 30u);
    EXPECT_EQ(bmp[28], 1) << "bits a pixel";

    args = common;
    args.insert(args.end(), {"--output=" + apptest::TempDir() + "/e2e-huge.bmp", "--width=655", "--height=300"});
    const RunResult huge = RunProgram(args);
    EXPECT_EQ(huge.code, 70);
    EXPECT_NE(huge.err.find("Error code: 0x80070057"), std::string::npos) << huge.err;
    EXPECT_EQ(huge.err.find("memory"), std::string::npos) << huge.err;
    EXPECT_NE(huge.err.find("The image would be 65500 x 30000 pixels at 2540 dpi: too large"), std::string::npos)
        << huge.err;
}

// Every way a single barcode fails ends with its exit code and its two
// lines: what failed, and the library's code with its message.
TEST(EndToEnd, FailuresReportCodeAndMessage)
{
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"--barcode=13", "--data=40063813339x"}, 70,
         "Error code: 0x8007000d - Error Message: Wrong character 'x' at position 12."},
        {{"--barcode=13", "--data=4006381"}, 70,
         "Error code: 0x80090004 - Error Message: Wrong number of input characters (needs 12 characters)."},
        {{"--barcode=13", "--data=4006381333932"}, 70, "Error code: 0x8009700c - Error Message: Wrong check digit."},
        {{"--barcode=19", "--data=1"}, 70,
         "Error code: 0x80004001 - Error Message: Method or barcode type not implemented."},
        {{"--barcode=112", "--data=1"}, 70, "Error: Couldn't set barcode type to 112."},
        {{"--rot=45", "--data=1"}, 10, "Error: Rotation must be set to '0', '90', '180' or '270'."},
        {{"--nosuchoption", "--data=1"}, 10, "Unrecognized option nosuchoption"},
        // Files that are not files, or not there, are named with the reason.
        {{"--datafile=/dev/zero"}, 10, "File too large (at most 67108864 bytes): /dev/zero"},
        {{"--datafile=" + apptest::TempDir()}, 10, "A folder is not a file: "},
        {{"--bcfile=" + apptest::TempDir() + "/e2e-missing.txt"}, 10,
         "Couldn't open barcode settings file (No such file or directory): "},
        {{"--bcfile=" + apptest::TempDir()}, 10, "A folder is not a file: "},
        {{"--barcode=13", "--CCtype=C", "--data=331234567890|211234"}, 70,
         "Error code: 0x80070032 - Error Message: Error in Composite Symbol - Composite Component not supported for "
         "the selected barcode type."},
        {{"--barcode=13", "--CCtype=A", "--data=331234567890|21AB#"}, 70,
         "Error code: 0x8007000d - Error Message: Error in 2D Composite Component - Wrong character '#' at position "
         "18."},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--inifile=" + apptest::WriteFile("e2e-fail.conf", ""),
                                         "--output=" + apptest::TempDir() + "/never.out"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = RunProgram(args);
        EXPECT_EQ(r.code, c.exitCode) << c.args.front() << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args.front() << "\n" << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// A call that asked for a barcode and got no data fails with the short
// help; only a call without barcode options gets the help as a success.
TEST(EndToEnd, NoDataIsAFailureWhenABarcodeWasAskedFor)
{
    const std::string conf = "--inifile=" + apptest::WriteFile("e2e-nodata.conf", "barcode=13\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{conf, "--barcode=20"}, {conf, "--output=" + apptest::TempDir() + "/none.eps"},
          {conf, "--datafile=" + apptest::WriteFile("e2e-empty.txt", "")}}) {
        const RunResult r = RunProgram(args);
        EXPECT_EQ(r.code, 10) << args.back();
        EXPECT_NE(r.err.find("BarCode data is missing!"), std::string::npos) << r.err;
    }
    // Options from the configuration file alone ask for nothing.
    EXPECT_EQ(RunProgram({conf}).code, 0);
}

// The configuration file must be a file; a folder is refused by name.
TEST(EndToEnd, ConfigurationFileThatIsAFolder)
{
    const RunResult r = RunProgram({"--inifile=" + apptest::TempDir(), "--data=1"});
    EXPECT_EQ(r.code, 20) << r.err;
    EXPECT_NE(r.err.find("A folder is not a file: "), std::string::npos) << r.err;
}

}  // namespace
