// The filter on real print streams: what groff and Ghostscript write (text,
// ASCII85 images, raster PCL, PCL XL, each also inside a PJL job) passes
// byte for byte; pages with escape sequences in every form and insert mode
// render, and each barcode decodes in its place, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "PrintJobSupport.h"
#include "Util.h"
#include "support/DrawTestUtil.h"
#include "support/OutputHarness.h"
#include "support/PclReader.h"
#include "support/SymbolHarness.h"

namespace {

using apptest::RunResult;
using printjob::c_sUEL;
using printjob::FilterRun;
using printjob::Generate;
using printjob::Have;
using printjob::PjlJob;

// Runs one Ghostscript device over a file and returns what Generate gives back for the output
// file. Both paths are quoted for the shell, but extra goes in as it stands, so one string can
// carry several switches.
std::string Gs(const std::string& device, const std::string& in, const std::string& out, const std::string& extra = "")
{
    return Generate("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=" + device + " " + extra + " -o " + apptest::Quote(out) +
                        " " + apptest::Quote(in),
                    out);
}

// None of these streams holds a barcode sequence, so there is nothing to insert and the output
// must equal the input, whatever the insert mode.
TEST(FilterStreams, RealStreamsPassByteForByte)
{
    if (!Have("groff") || !drawtest::HaveGhostscript()) GTEST_SKIP() << "groff or ghostscript not installed";
    const std::string dir = apptest::TempDir();
    // Text with parentheses, backslashes and several pages.
    std::string roff;
    // In roff, \e prints a backslash and .bp starts a new page. Parentheses and backslashes need
    // escaping inside a PostScript string, and angle brackets and % have a meaning of their own in
    // its syntax.
    for (int page = 1; page <= 3; ++page)
        roff += "Page " + std::to_string(page) + " (with (nested) parens), a backslash \\e, <angles> and %.\n.bp\n";
    const std::string roffFile = apptest::WriteFile("doc.roff", roff);
    const std::string groffPs = Generate("groff -Tps " + apptest::Quote(roffFile) + " >" + dir + "/groff.ps",
                                         dir + "/groff.ps");
    // An image, which ps2write writes as ASCII85 data full of '(' and '<'.
    const std::string imagePs = apptest::WriteFile(
        "image.ps",
        "%!PS\n/Helvetica findfont 12 scalefont setfont\n72 720 moveto (Image \\(1\\)) show\n"
        "gsave 72 300 translate 300 300 scale\n/s 16384 string def\n"
        "0 1 16383 { /i exch def s i i i mul 13 mul i 7 mul add 256 mod put } for\n"
        "128 128 8 [128 0 0 -128 0 128] {s} image\ngrestore showpage\n");
    const std::string ps2write = Gs("ps2write", imagePs, dir + "/ps2write.ps");
    // Raster PCL and PCL XL of the image: binary bytes of every value.
    const std::string ljet4 = Gs("ljet4", imagePs, dir + "/ljet4.pcl", "-r300");
    const std::string pxl = Gs("pxlmono", imagePs, dir + "/pxl.pxl");
    // These checks make sure that the samples hold what they are here for: the end mark of ASCII85
    // data, a PCL raster transfer, and the exit sequence at the start of the PCL XL job. Without
    // them the comparisons below could pass on streams that exercise none of this.
    ASSERT_NE(ps2write.find("~>"), std::string::npos);
    ASSERT_NE(ljet4.find("\x1b*b"), std::string::npos);
    ASSERT_EQ(pxl.compare(0, c_sUEL.size(), c_sUEL), 0);

    const struct {
        const char* name;
        std::string bytes;
    } streams[] = {
        {"groff", groffPs},
        {"ps2write", ps2write},
        {"ljet4", ljet4},
        {"pxlmono", pxl},
        {"groff in PJL", PjlJob("POSTSCRIPT", groffPs)},
        {"ps2write in PJL", PjlJob("POSTSCRIPT", ps2write)},
        {"ljet4 in PJL", PjlJob("PCL", ljet4)},
        {"pxlmono in PJL", PjlJob("PCLXL", pxl)},
    };
    for (const auto& s : streams) {
        // An empty stream would also come back equal to itself, so a generator that wrote next to
        // nothing stops the test here.
        ASSERT_GT(s.bytes.size(), 1000u) << s.name;
        for (const char* mode : {"beforestring", "beforeline", "afterline", "afterstring"}) {
            const RunResult r = FilterRun(s.bytes, {std::string("--insert=") + mode});
            EXPECT_EQ(r.code, 0) << s.name << " " << mode << r.err;
            // Compared as a plain truth value, so that a mismatch reports two sizes instead of
            // printing whole binary streams.
            EXPECT_TRUE(r.out == s.bytes) << s.name << " " << mode << ": " << r.out.size() << " bytes for "
                                          << s.bytes.size();
        }
    }
    // Raster rows hold the byte that starts an Ostrel sequence, even with
    // a header mark behind it: with Ostrel sequences on, the rows are
    // passed over, not searched.
    ASSERT_NE(ljet4.find("\x1c"), std::string::npos);
    for (const std::string& pcl : {ljet4, PjlJob("PCL", ljet4)}) {
        const RunResult r = FilterRun(pcl, {"--ostrel=on"});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(r.out == pcl) << r.out.size() << " bytes for " << pcl.size();
    }
}

// The strip of a page in which one barcode is expected. Positions count downwards, as image rows
// do, so PostScript heights, which count upwards, are turned round before they are stored here.
struct Band {
    double top;     // mm from the top of the page
    double height;  // mm
};

// The barcodes found on a page, one band after the other.
std::vector<std::string> DecodeBands(const zvtest::GreyImage& page, double pxPerMM, const std::vector<Band>& bands)
{
    std::vector<std::string> found;
    for (const Band& b : bands) {
        zvtest::GreyImage crop;
        // The strip is widened by 3 mm above and below and then clamped to the page. At 12 pixels
        // per mm, a band at 20 mm with a height of 30 mm gives the rows from 204 up to, but not
        // including, 636.
        const int y0 = std::max(0, static_cast<int>((b.top - 3) * pxPerMM));
        const int y1 = std::min(page.height, static_cast<int>((b.top + b.height + 3) * pxPerMM));
        crop.width = page.width;
        crop.height = y1 - y0;
        // The crop keeps the full page width, so its rows form one unbroken range of the page's
        // pixels and can be copied in one go.
        crop.pixels.assign(page.pixels.begin() + static_cast<long>(y0) * page.width,
                           page.pixels.begin() + static_cast<long>(y1) * page.width);
        const zvtest::Decoded d = zvtest::Decode(crop, "Code128");
        // A strip without a readable barcode still adds an entry. The result keeps one entry per
        // band, and a comparison shows which place failed.
        found.push_back(d.valid ? d.text : "<none>");
    }
    return found;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(FilterStreams, PostScriptPagesDecodeInEveryFormAndMode)
{
    if (!drawtest::HaveGhostscript()) GTEST_SKIP() << "ghostscript not installed";
    const std::string seq3 = "$_zvts --data=THREE $_zvte";
    // Four places, 200 points apart; each barcode stands 30 mm (85 points)
    // above its current point.
    const std::string page = "%!PS\n/Helvetica findfont 10 scalefont setfont\n"
                             "72 650 moveto\n$_zvts --data=ONE $_zvte\n"
                             "72 450 moveto\n(x $_zvts --data=TWO $_zvte) show\n"
                             "72 250 moveto\n" + Utilities::AsciiToHex(seq3) + " show\n"
                             "72 50 moveto\n(a $_zvts --data) (FOUR) (--barcode=20 $_zvte) show\nshowpage\n";
    // Both figures must agree with the Ghostscript switches below: 300 dots per inch is about
    // 11.81 pixels per mm, and 792 points are 279.4 mm.
    const double pxPerMM = 300 / 25.4;
    const double pageH = 792 / 72.0 * 25.4;
    std::vector<Band> bands;
    // The top edge of a barcode lies 85 points above its current point. For y = 650 that is 735
    // points, or about 259.3 mm from the bottom, so the band starts about 20.1 mm from the top.
    for (double y : {650.0, 450.0, 250.0, 50.0}) bands.push_back({pageH - (y + 85) / 72 * 25.4, 30.0});
    const std::vector<std::string> expected = {"ONE", "TWO", "THREE", "FOUR"};
    for (const char* mode : {"beforestring", "beforeline", "afterline", "afterstring"}) {
        for (const bool remove : {false, true}) {
            std::vector<std::string> args = {std::string("--insert=") + mode};
            if (remove) args.push_back("--remove");
            const RunResult r = FilterRun(page, args);
            ASSERT_EQ(r.code, 0) << mode << r.err;
            // One mark for each sequence: the one spread over three strings must yield a single
            // barcode.
            EXPECT_EQ(Count(r.out, "% BEGIN OF BARCODE"), 4u) << mode;
            const std::string ps = apptest::WriteFile("page.ps", r.out);
            const std::string png = apptest::TempDir() + "/page.png";
            Gs("pnggray", ps, png, "-r300 -dDEVICEWIDTHPOINTS=612 -dDEVICEHEIGHTPOINTS=792 -dFIXEDMEDIA");
            drawtest::Image img;
            ASSERT_TRUE(drawtest::ReadPng(apptest::ReadFile(png), &img)) << mode;
            // The whole list is compared, so a barcode that is missing, or that stands in
            // another's place, fails the test.
            EXPECT_EQ(DecodeBands(zvtest::ToGrey(img), pxPerMM, bands), expected) << mode << (remove ? " remove" : "");
        }
    }
    // ASCII85 strings and a sequence spread over strings of all three forms.
    const std::string mixed = "%!PS\n/Helvetica findfont 10 scalefont setfont\n72 650 moveto\n" +
                              Utilities::AsciiToBase85("$_zvts --data=ONE $_zvte") + " show\n72 450 moveto\n(" +
                              "$_zvts --data) " + Utilities::AsciiToHex("TWO") + " " +
                              Utilities::AsciiToBase85("$_zvte") + " show\nshowpage\n";
    const RunResult r = FilterRun(mixed);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string png = apptest::TempDir() + "/mixed.png";
    Gs("pnggray", apptest::WriteFile("mixed.ps", r.out), png,
       "-r300 -dDEVICEWIDTHPOINTS=612 -dDEVICEHEIGHTPOINTS=792 -dFIXEDMEDIA");
    drawtest::Image img;
    ASSERT_TRUE(drawtest::ReadPng(apptest::ReadFile(png), &img));
    // This page uses only the two upper places, 650 and 450, so the first two bands computed above
    // fit it.
    EXPECT_EQ(DecodeBands(zvtest::ToGrey(img), pxPerMM, {bands[0], bands[1]}),
              (std::vector<std::string>{"ONE", "TWO"}));
}

TEST(FilterStreams, PclPagesDecodeInEveryMode)
{
    // The cursor goes to four places, 2 inches apart; each barcode hangs
    // 30 mm below the cursor.
    std::string body;
    const char* data[] = {"ONE", "TWO", "THREE", "FOUR"};
    std::vector<Band> bands;
    for (int i = 0; i < 4; ++i) {
        // PCL decipoints, 720 to the inch, counted down from the top: 720, 2160, 3600 and 5040. No
        // turning round is needed, and the cursor itself is the top of the band.
        const int y = 720 + 1440 * i;
        body += "\x1b&a720h" + std::to_string(y) + "V\n$_zvts --data=" + data[i] + " $_zvte\n";
        bands.push_back({y / zvtest::c_dDpPerMM, 30.0});
    }
    const std::string head = c_sUEL + "@PJL JOB\r\n@PJL ENTER LANGUAGE=PCL\r\n";
    const std::string tail = c_sUEL + "@PJL EOJ\r\n" + c_sUEL;
    for (const char* mode : {"beforestring", "beforeline", "afterline", "afterstring"}) {
        const RunResult r = FilterRun(head + body + tail, {std::string("--insert=") + mode, "--remove"});
        ASSERT_EQ(r.code, 0) << mode << r.err;
        // This keeps the size arithmetic below from wrapping round, as the sizes are unsigned.
        ASSERT_GT(r.out.size(), head.size() + tail.size());
        // The job's head and tail must come through unchanged. They are then cut off, because the
        // reader is given only the PCL between them.
        ASSERT_EQ(r.out.compare(0, head.size(), head), 0) << mode;
        ASSERT_EQ(r.out.compare(r.out.size() - tail.size(), tail.size(), tail), 0) << mode;
        const zvtest::Reading rd = zvtest::ReadPcl(r.out.substr(head.size(), r.out.size() - head.size() - tail.size()));
        // Byte 10 is the line feed that the body puts around its sequences, and the reader reports
        // it as stray. Any other fault fails the test.
        for (const std::string& f : rd.faults) EXPECT_EQ(f.rfind("stray byte 10 ", 0), 0u) << mode << ": " << f;
        const double pxPerMM = 12.0;
        // The canvas is 216 by 280 mm at 12 pixels per mm, about a Letter page, which leaves room
        // for the lowest band: it starts at 7 inches, or 177.8 mm, and is 30 mm high.
        const zvtest::GreyImage img = zvtest::Paint(rd.fills, pxPerMM, 0, 0, 216 * 12, 280 * 12);
        EXPECT_EQ(DecodeBands(img, pxPerMM, bands), (std::vector<std::string>{"ONE", "TWO", "THREE", "FOUR"}))
            << mode;
    }
}

}  // namespace
