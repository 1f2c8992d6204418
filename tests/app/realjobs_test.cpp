// The filter on print jobs as real generators write them, made at test time
// (enscript, a2ps, groff for PostScript and for PCL, Ghostscript's ps2write,
// poppler's pdftops, PCL 5 in PJL by hand): every PostScript result renders
// in Ghostscript without an error, each barcode decodes where its sequence
// asked for it (relative: at the current point the sequence's text gives,
// as Ghostscript's text extraction reports it; absolute: at its page
// position within a module), and every byte outside the sequences is the
// job's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "PrintJobSupport.h"
#include "support/DrawTestUtil.h"
#include "support/OutputHarness.h"
#include "support/PclReader.h"
#include "support/SymbolHarness.h"

namespace {

using namespace printjob;
using apptest::Quote;
using apptest::RunResult;

const std::string c_sBegin = "$_zvts";
const std::string c_sEnd = "$_zvte";
const std::string c_sFrameBegin = "\n\n% BEGIN OF BARCODE\n";
const std::string c_sFrameEnd = "% END OF BARCODE\n\n";
constexpr double c_dDpi = 200;
constexpr double c_dPxPerPt = c_dDpi / 72.0;
constexpr double c_dPtPerMM = 72.0 / 25.4;

std::string Dir() { return apptest::TempDir(); }

// Each job is made once per test process, by the first test that asks.
const std::string& Job(const std::string& name)
{
    static std::map<std::string, std::string> jobs;
    auto at = jobs.find(name);
    if (at != jobs.end()) return at->second;
    const std::string d = Dir() + "/";
    std::string bytes;
    // A text with sequences far apart, each on a line below blank lines, so
    // that a barcode standing on its line covers no other text.
    const std::string text = "Report of the day\n\n\n\n\nMark1 " + c_sBegin + " --data=RJ-ONE --height=10 " + c_sEnd +
                             " tail\n\n\n\n\n\n\n\n\nMark2 " + c_sBegin + " --data=RJ-TWO --height=10 " + c_sEnd +
                             "\nlast line\n";
    if (name == "enscript") {
        const std::string in = apptest::WriteFile("job.txt", text);
        bytes = Generate("enscript -q -p " + Quote(d + "enscript.ps") + " " + Quote(in), d + "enscript.ps");
    } else if (name == "a2ps") {
        const std::string in = apptest::WriteFile("job.txt", text);
        bytes = Generate("a2ps -q -o " + Quote(d + "a2ps.ps") + " " + Quote(in), d + "a2ps.ps");
    } else if (name == "source.ps") {
        bytes = "%!PS\n/Helvetica findfont 11 scalefont setfont\n72 650 moveto (Mark1 " + c_sBegin +
                " --data=RJ-ONE --height=10 " + c_sEnd + " tail) show\n72 450 moveto (Mark2 " + c_sBegin +
                " --data=RJ-TWO --height=10 " + c_sEnd + ") show\nshowpage\n";
    } else if (name == "pdftops") {
        const std::string src = apptest::WriteFile("source.ps", Job("source.ps"));
        Generate("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -o " + Quote(d + "job.pdf") + " " + Quote(src),
             d + "job.pdf");
        bytes = Generate("pdftops " + Quote(d + "job.pdf") + " " + Quote(d + "pdftops.ps"), d + "pdftops.ps");
    } else if (name == "ps2write") {
        // Uncompressed, so that the sequence's text stands in the page's
        // content stream as it is.
        const std::string src = apptest::WriteFile("source.ps", Job("source.ps"));
        bytes = Generate("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ps2write -dCompressPages=false -o " +
                         Quote(d + "ps2write.ps") + " " + Quote(src),
                     d + "ps2write.ps");
    } else if (name == "groff") {
        // Short output lines, none the first or last of its page; no kerning,
        // which would split a sequence's string.
        const std::string roff = ".kern 0\nIntro line.\n.sp 4\nBefore " + c_sBegin + " --data=RJ-ONE --height=10 " +
                                 c_sEnd + " after\n.sp 6\nSecond " + c_sBegin + " --data=RJ-TWO --height=10 " + c_sEnd +
                                 " end\n.br\nLast line.\n";
        const std::string in = apptest::WriteFile("job.roff", roff);
        bytes = Generate("groff -Tps " + Quote(in) + " >" + Quote(d + "groff.ps"), d + "groff.ps");
    } else if (name == "groff first lines") {
        // A sequence on the first line of each page: where groff sets the
        // page's font there is no current point yet.
        const std::string roff = ".kern 0\n" + c_sBegin + " --data=RJ-P1 --height=10 " + c_sEnd + " page one\n.bp\n" +
                                 c_sBegin + " --data=RJ-P2 --height=10 " + c_sEnd + " page two\n.bp\n" + c_sBegin +
                                 " --data=ABC --type=EAN13 " + c_sEnd + " page three\n";
        const std::string in = apptest::WriteFile("first.roff", roff);
        bytes = Generate("groff -Tps " + Quote(in) + " >" + Quote(d + "first.ps"), d + "first.ps");
    } else if (name == "groff lj4") {
        const std::string roff = ".kern 0\nWords " + c_sBegin + " --data=RJ-ONE " + c_sEnd + " apart\n.sp 4\nOne " +
                                 c_sBegin + "--data=RJ-TWO" + c_sEnd + " word\n";
        const std::string in = apptest::WriteFile("lj4.roff", roff);
        bytes = Generate("groff -Tlj4 " + Quote(in) + " >" + Quote(d + "lj4.pcl"), d + "lj4.pcl");
    }
    EXPECT_GT(bytes.size(), 100u) << name;
    return jobs[name] = bytes;
}

// The job with each sequence replaced by as many blanks: what blank mode
// leaves of it.
std::string Blanked(std::string s)
{
    for (size_t b = s.find(c_sBegin); b != std::string::npos; b = s.find(c_sBegin, b)) {
        const size_t e = s.find(c_sEnd, b + c_sBegin.size());
        if (e == std::string::npos) break;
        std::fill(s.begin() + static_cast<long>(b), s.begin() + static_cast<long>(e + c_sEnd.size()), ' ');
    }
    return s;
}

// The output without the barcode frames.
std::string Unframed(const std::string& out)
{
    std::string s;
    size_t at = 0;
    for (size_t b = out.find(c_sFrameBegin); b != std::string::npos; b = out.find(c_sFrameBegin, at)) {
        const size_t e = out.find(c_sFrameEnd, b);
        if (e == std::string::npos) break;
        s.append(out, at, b - at);
        at = e + c_sFrameEnd.size();
    }
    return s + out.substr(at);
}

struct Pages {
    std::vector<zvtest::GreyImage> pages;
    std::string messages;  // what Ghostscript said
    int status = -1;
};

// Renders PostScript with Ghostscript, one grey image per page.
Pages Render(const std::string& ps, const std::string& name)
{
    const std::string in = apptest::WriteFile(name + ".ps", ps);
    const std::string base = Dir() + "/" + name + "-";
    Pages r;
    r.messages = drawtest::RunCommand("rm -f " + Quote(base) + "*.png; gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r" +
                                          std::to_string(static_cast<int>(c_dDpi)) + " -o " + Quote(base + "%d.png") +
                                          " " + Quote(in) + " 2>&1",
                                      &r.status);
    for (int n = 1;; ++n) {
        const std::string png = apptest::ReadFile(base + std::to_string(n) + ".png");
        drawtest::Image img;
        if (png.empty() || !drawtest::ReadPng(png, &img)) break;
        r.pages.push_back(zvtest::ToGrey(img));
    }
    return r;
}

bool RenderedClean(const Pages& p) { return p.status == 0 && p.messages.find("rror") == std::string::npos; }

bool Dark(const zvtest::GreyImage& g, int x, int y)
{
    return x >= 0 && y >= 0 && x < g.width && y < g.height &&
           g.pixels[static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(x)] < 128;
}

struct Box {
    int x0, y0, x1, y1;  // pixels, inclusive
};

// What a rendering has that the other has not, as groups of pixels that
// stand within 2 mm of each other: one per barcode.
std::vector<Box> Added(const zvtest::GreyImage& with, const zvtest::GreyImage& without)
{
    const int cell = static_cast<int>(2 * c_dPtPerMM * c_dPxPerPt);
    const int cw = with.width / cell + 1, ch = with.height / cell + 1;
    std::vector<Box> cells(static_cast<size_t>(cw * ch), Box{-1, -1, -1, -1});
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            if (!Dark(with, x, y) || Dark(without, x, y)) continue;
            Box& c = cells[static_cast<size_t>((y / cell) * cw + x / cell)];
            if (c.x0 < 0) {
                c = {x, y, x, y};
            } else {
                c = {std::min(c.x0, x), std::min(c.y0, y), std::max(c.x1, x), std::max(c.y1, y)};
            }
        }
    std::vector<Box> groups;
    std::vector<bool> seen(cells.size(), false);
    for (size_t start = 0; start < cells.size(); ++start) {
        if (seen[start] || cells[start].x0 < 0) continue;
        Box g = cells[start];
        std::vector<size_t> todo = {start};
        seen[start] = true;
        while (!todo.empty()) {
            const size_t c = todo.back();
            todo.pop_back();
            const int cx = static_cast<int>(c) % cw, cy = static_cast<int>(c) / cw;
            g = {std::min(g.x0, cells[c].x0), std::min(g.y0, cells[c].y0), std::max(g.x1, cells[c].x1),
                 std::max(g.y1, cells[c].y1)};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = cx + dx, ny = cy + dy;
                    if (nx < 0 || ny < 0 || nx >= cw || ny >= ch) continue;
                    const size_t n = static_cast<size_t>(ny * cw + nx);
                    if (!seen[n] && cells[n].x0 >= 0) {
                        seen[n] = true;
                        todo.push_back(n);
                    }
                }
        }
        groups.push_back(g);
    }
    return groups;
}

// Decodes what the filter added inside the box: the job's own ink (a frame
// line beside the bars, say) and the page's edge take no quiet zone away.
std::string DecodeAdded(const zvtest::GreyImage& with, const zvtest::GreyImage& without, const Box& b)
{
    const int m = static_cast<int>(8 * c_dPtPerMM * c_dPxPerPt);
    zvtest::GreyImage crop;
    crop.width = b.x1 - b.x0 + 1 + 2 * m;
    crop.height = b.y1 - b.y0 + 1 + 2 * m;
    crop.pixels.assign(static_cast<size_t>(crop.width) * static_cast<size_t>(crop.height), 255);
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x)
            if (Dark(with, x, y) && !Dark(without, x, y))
                crop.pixels[static_cast<size_t>(y - b.y0 + m) * static_cast<size_t>(crop.width) +
                            static_cast<size_t>(x - b.x0 + m)] = 0;
    const zvtest::Decoded d = zvtest::Decode(crop, "Code128");
    return d.valid ? d.text : "<none>";
}

struct Found {
    std::string text;
    int page;  // from 0
    Box box;
};

// The barcodes the filter put on the pages: what the output's pages have
// that the same output without the frames has not.
std::vector<Found> Barcodes(const Pages& with, const Pages& without)
{
    std::vector<Found> found;
    for (size_t p = 0; p < with.pages.size() && p < without.pages.size(); ++p)
        for (const Box& b : Added(with.pages[p], without.pages[p]))
            found.push_back({DecodeAdded(with.pages[p], without.pages[p], b), static_cast<int>(p), b});
    return found;
}

struct Point {
    int page = -1;
    double x = 0, y = 0;  // points from the top left corner of the page
};

// Where Ghostscript's text extraction puts a word of the job: the start of
// its first character, or the end of the text of the line it begins.
Point TextAt(const std::string& ps, const std::string& word, bool lineEnd)
{
    const std::string in = apptest::WriteFile("text.ps", ps);
    const std::string xml =
        drawtest::RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -dTextFormat=0 -o - " + Quote(in));
    Point at;
    int page = -1;
    size_t pos = 0;
    while ((pos = xml.find('<', pos)) != std::string::npos) {
        if (xml.compare(pos, 5, "<page") == 0) {
            ++page;
            ++pos;
            continue;
        }
        if (xml.compare(pos, 6, "<span ") != 0) {
            ++pos;
            continue;
        }
        const size_t end = xml.find("</span>", pos);
        std::string chars;
        std::vector<std::vector<double>> boxes;
        for (size_t c = xml.find("<char ", pos); c != std::string::npos && c < end; c = xml.find("<char ", c + 1)) {
            const size_t bb = xml.find("bbox=\"", c) + 6;
            std::vector<double> v(4);
            char* p = const_cast<char*>(xml.c_str()) + bb;
            for (double& x : v) x = std::strtod(p, &p);
            const size_t cc = xml.find("c=\"", c) + 3;
            std::string ch = xml.substr(cc, xml.find('"', cc) - cc);
            if (ch == "&quot;") ch = "\"";
            if (ch == "&amp;") ch = "&";
            if (ch == "&lt;") ch = "<";
            if (ch == "&gt;") ch = ">";
            chars += ch.size() == 1 ? ch : "?";
            boxes.push_back(v);
        }
        const size_t w = chars.find(word);
        if (w != std::string::npos) {
            at.page = page;
            at.x = lineEnd ? boxes.back()[2] : boxes[w][0];
            at.y = lineEnd ? boxes.back()[3] : boxes[w][1];
            return at;
        }
        pos = end;
    }
    return at;
}

double Distance(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

// The distance in mm from a point to the nearest corner of a box.
double CornerDistanceMM(const Point& p, const Box& b)
{
    const double x = p.x * c_dPxPerPt, y = p.y * c_dPxPerPt;
    double best = 1e9;
    for (int cx : {b.x0, b.x1 + 1})
        for (int cy : {b.y0, b.y1 + 1}) best = std::min(best, Distance(x, y, cx, cy));
    return best / c_dPxPerPt / c_dPtPerMM;
}

struct Expected {
    std::string data;
    Point anchor;  // the current point the barcode stands on
};

// Filters a PostScript job in blank mode and checks the whole road: the
// exit code, the bytes, the rendering and every barcode at its anchor.
void CheckPostScriptJob(const std::string& name, const std::string& job, const std::vector<std::string>& args,
                        const std::vector<Expected>& expected, int exitCode = 0)
{
    SCOPED_TRACE(name);
    const RunResult r = FilterRun(job, args);
    EXPECT_EQ(r.code, exitCode) << r.err;
    const std::string rest = Unframed(r.out);
    EXPECT_TRUE(rest == Blanked(job)) << "bytes outside the barcodes changed: " << rest.size() << " for "
                                      << job.size();
    const Pages original = Render(job, name + "-job");
    const Pages with = Render(r.out, name + "-out");
    const Pages without = Render(rest, name + "-rest");
    EXPECT_TRUE(RenderedClean(with)) << with.messages;
    ASSERT_TRUE(RenderedClean(original)) << original.messages;
    EXPECT_EQ(with.pages.size(), original.pages.size());
    const std::vector<Found> found = Barcodes(with, without);
    std::vector<std::string> texts;
    for (const Found& f : found) texts.push_back(f.text);
    std::vector<std::string> wanted;
    for (const Expected& e : expected) wanted.push_back(e.data);
    EXPECT_EQ(texts, wanted);
    for (const Expected& e : expected) {
        auto f = std::find_if(found.begin(), found.end(), [&](const Found& x) { return x.text == e.data; });
        if (f == found.end()) continue;
        ASSERT_GE(e.anchor.page, 0) << e.data << ": its text was not found";
        EXPECT_EQ(f->page, e.anchor.page) << e.data;
        EXPECT_LT(CornerDistanceMM(e.anchor, f->box), 2.0)
            << e.data << " stands at " << f->box.x0 << "," << f->box.y0 << "-" << f->box.x1 << "," << f->box.y1
            << " px, its text at " << e.anchor.x * c_dPxPerPt << "," << e.anchor.y * c_dPxPerPt << " px";
    }
}

// Text generators whose lines are a moveto and a string: with the default
// insert mode the barcode stands on the baseline at the start of the
// sequence's line (a2ps turns its pages, and the barcodes with them).
TEST(RealJobs, TextGeneratorsInTheDefaultMode)
{
    if (!drawtest::HaveGhostscript()) GTEST_SKIP() << "ghostscript not installed";
    for (const char* generator : {"enscript", "a2ps", "pdftops"}) {
        if (!Have(generator)) {
            ADD_FAILURE() << generator << " not installed";
            continue;
        }
        const std::string& job = Job(generator);
        const std::string printed = Blanked(job);
        CheckPostScriptJob(generator, job, {},
                           {{"RJ-ONE", TextAt(printed, "Mark1", false)}, {"RJ-TWO", TextAt(printed, "Mark2", false)}});
    }
}

// groff -Tps draws in a user space whose y axis grows downward and writes
// each string before the position that shows it: with initgraphics and
// after the line, the barcode stands upright at the end of its line.
TEST(RealJobs, GroffAfterTheLineWithInitgraphics)
{
    if (!drawtest::HaveGhostscript() || !Have("groff")) GTEST_SKIP() << "ghostscript or groff not installed";
    // The line's end as printed: blanks are narrower than the sequence.
    const std::string& job = Job("groff");
    const std::string printed = Blanked(job);
    CheckPostScriptJob("groff", job, {"--initgraphics", "--insert=afterline"},
                       {{"RJ-ONE", TextAt(printed, "Before", true)}, {"RJ-TWO", TextAt(printed, "Second", true)}});
}

// Where the page has no current point, a barcode or an error text takes
// the origin of the user space: every page of the job still prints, and
// the failed sequence still fails the run.
TEST(RealJobs, NoCurrentPointLosesNoPage)
{
    if (!drawtest::HaveGhostscript() || !Have("groff")) GTEST_SKIP() << "ghostscript or groff not installed";
    const std::string& job = Job("groff first lines");
    const Pages original = Render(job, "first-job");
    ASSERT_EQ(original.pages.size(), 3u);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"--initgraphics"}}) {
        const RunResult r = FilterRun(job, args);
        EXPECT_EQ(r.code, 70) << r.err;  // the EAN-13 with letters
        EXPECT_TRUE(Unframed(r.out).size() < r.out.size());
        const Pages with = Render(r.out, "first-out");
        EXPECT_TRUE(RenderedClean(with)) << with.messages;
        EXPECT_EQ(with.pages.size(), 3u);
        if (!args.empty()) continue;
        // groff's user space is the page's, turned upside down: the bars
        // hang from the top left corner (the error text stands above it,
        // off the page).
        const std::vector<Found> found = Barcodes(with, Render(Unframed(r.out), "first-rest"));
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].text, "RJ-P1");
        EXPECT_EQ(found[1].text, "RJ-P2");
        for (int p = 0; p < 2; ++p) {
            EXPECT_EQ(found[static_cast<size_t>(p)].page, p);
            EXPECT_LT(found[static_cast<size_t>(p)].box.x0, 3 * c_dPtPerMM * c_dPxPerPt);
            EXPECT_LT(found[static_cast<size_t>(p)].box.y0, 3 * c_dPtPerMM * c_dPxPerPt);
        }
    }
}

// Absolute positions are page positions, the origin and the global
// offsets applied; two barcodes of a page stand apart, each within a
// module of its place.
TEST(RealJobs, AbsolutePositionsOnTheRenderedPage)
{
    if (!drawtest::HaveGhostscript() || !Have("enscript")) GTEST_SKIP() << "ghostscript or enscript not installed";
    const std::string txt = "Absolute " + c_sBegin + " --data=RJ-ABS1 --pos=abs --xpos=30 --ypos=200 --height=12 " +
                            c_sEnd + "\n\nand " + c_sBegin +
                            " --data=RJ-ABS2 --xpos=110 --ypos=80 --origin=top --height=12 " + c_sEnd + "\n";
    const std::string in = apptest::WriteFile("abs.txt", txt);
    const std::string job = Generate("enscript -q -p " + Quote(Dir() + "/abs.ps") + " " + Quote(in), Dir() + "/abs.ps");
    const RunResult r = FilterRun(job, {"--globalxoffset=5", "--globalyoffset=-10"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Unframed(r.out) == Blanked(job));
    const Pages with = Render(r.out, "abs-out");
    ASSERT_TRUE(RenderedClean(with)) << with.messages;
    const std::vector<Found> found = Barcodes(with, Render(Unframed(r.out), "abs-rest"));
    ASSERT_EQ(found.size(), 2u);
    const double pageH = with.pages[0].height / c_dPxPerPt / c_dPtPerMM;  // mm
    auto mm = [](int px) { return px / c_dPxPerPt / c_dPtPerMM; };
    const double module = 50.0 / 90;  // a 50 mm Code 128 of six characters
    for (const Found& f : found) {
        SCOPED_TRACE(f.text);
        if (f.text == "RJ-ABS1") {
            // Lower left corner at (35, 190) mm; below the bars only the
            // text's descenders.
            EXPECT_NEAR(mm(f.box.x0), 35, module);
            EXPECT_NEAR(pageH - mm(f.box.y1 + 1), 190, 1.5 * module);
            EXPECT_NEAR(pageH - mm(f.box.y0), 202, module);
        } else {
            // Upper left corner at (115, 70) mm.
            EXPECT_EQ(f.text, "RJ-ABS2");
            EXPECT_NEAR(mm(f.box.x0), 115, module);
            EXPECT_NEAR(pageH - mm(f.box.y0), 70, module);
        }
    }
    // A single EPS keeps its box at the origin unless a position is asked
    // for, and then stands at it.
    const std::string conf = apptest::WriteFile("abs.conf", "");
    const RunResult plain = apptest::RunProgram({"--inifile=" + conf, "--data=RJ", "--format=PS"});
    const RunResult placed =
        apptest::RunProgram({"--inifile=" + conf, "--data=RJ", "--format=PS", "--xpos=20", "--ypos=30"});
    EXPECT_NE(plain.out.find("\n%%BoundingBox: 0 0 "), std::string::npos) << plain.out.substr(0, 200);
    EXPECT_NE(placed.out.find("\n%%BoundingBox: 56 85 "), std::string::npos) << placed.out.substr(0, 200);
}

// A sequence inside a data section, here the content stream that ps2write
// writes for a page, is data of the job: it stays as it was and the run
// reports it, and the job renders whole.
TEST(RealJobs, SequenceInsideADataSectionIsKeptAndReported)
{
    if (!drawtest::HaveGhostscript()) GTEST_SKIP() << "ghostscript not installed";
    const std::string& job = Job("ps2write");
    ASSERT_NE(job.find("stream\n"), std::string::npos);
    ASSERT_NE(job.find(c_sBegin), std::string::npos);
    const RunResult r = FilterRun(job, {"--trace=warning"});
    EXPECT_EQ(r.code, 70);
    EXPECT_NE(r.err.find("Warning: Barcode escape sequence in data left as it stands"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out == job) << r.out.size() << " bytes for " << job.size();
    const Pages with = Render(r.out, "ps2write-out");
    EXPECT_TRUE(RenderedClean(with)) << with.messages;
    EXPECT_EQ(with.pages.size(), 1u);
}

// Where it starts, the bytes of a barcode in a PCL stream: the output with
// each sequence replaced by something, the rest unchanged and in order.
std::vector<std::string> InsertedPcl(const std::string& job, const std::string& out)
{
    std::vector<std::string> inserted;
    size_t in = 0, at = 0;
    for (size_t b = job.find(c_sBegin); b != std::string::npos; b = job.find(c_sBegin, in)) {
        const size_t e = job.find(c_sEnd, b);
        if (e == std::string::npos) break;
        const std::string before = job.substr(in, b - in);
        if (out.compare(at, before.size(), before) != 0) return {"<bytes before a sequence changed>"};
        at += before.size();
        in = e + c_sEnd.size();
        const size_t next = job.find(c_sBegin, in);
        const std::string after = job.substr(in, (next == std::string::npos ? job.size() : next) - in);
        const size_t found = out.find(after, at);
        if (found == std::string::npos) return {"<bytes after a sequence changed>"};
        inserted.push_back(out.substr(at, found - at));
        at = found;
    }
    if (out.compare(at, std::string::npos, job, in, std::string::npos) != 0) return {"<the end changed>"};
    return inserted;
}

// The barcode that PCL bytes draw, relative to where they start.
std::string DecodePcl(const std::string& bytes, zvtest::FillBox* box = nullptr)
{
    const zvtest::Reading rd = zvtest::ReadPcl(bytes);
    if (rd.fills.empty()) return "<no fills>";
    const zvtest::FillBox b = zvtest::BoxOf(rd.fills);
    if (box) *box = b;
    const double pxPerMM = 12;
    const zvtest::GreyImage img =
        zvtest::Paint(rd.fills, pxPerMM, b.x0 - 5, b.y0 - 5, static_cast<int>((b.x1 - b.x0 + 10) * pxPerMM),
                      static_cast<int>((b.y1 - b.y0 + 10) * pxPerMM));
    const zvtest::Decoded d = zvtest::Decode(img, "Code128");
    return d.valid ? d.text : "<none>";
}

// groff -Tlj4 moves the cursor between words: a sequence of several words
// comes apart and fails the run without a barcode; a sequence of one word
// gives its barcode at the cursor.
TEST(RealJobs, GroffPclCarriesOnlyOneWordSequences)
{
    if (!Have("groff")) GTEST_SKIP() << "groff not installed";
    const std::string& job = Job("groff lj4");
    ASSERT_NE(job.find(c_sBegin + "--data=RJ-TWO" + c_sEnd), std::string::npos);
    const RunResult r = FilterRun(job, {"--remove"});
    EXPECT_EQ(r.code, 70) << r.err;
    EXPECT_NE(r.err.find("Unrecognized option"), std::string::npos) << r.err;
    const std::vector<std::string> inserted = InsertedPcl(job, r.out);
    ASSERT_EQ(inserted.size(), 2u) << (inserted.empty() ? "" : inserted[0]);
    EXPECT_EQ(inserted[0], "");
    const zvtest::Reading rd = zvtest::ReadPcl(inserted[1]);
    EXPECT_TRUE(rd.relativeMoves && !rd.absoluteMoves);
    EXPECT_EQ(DecodePcl(inserted[1]), "RJ-TWO");
}

// PCL 5 in a PJL job: barcodes relative to the cursor hang from it, an
// absolute one stands at its page position; the PJL frame and every
// command around the sequences stay as they were.
TEST(RealJobs, PclInPjl)
{
    std::string body = "\x1b" "E\x1b&l0O";
    const double at[2][2] = {{20, 30}, {40, 120}};  // mm
    for (int i = 0; i < 2; ++i)
        body += "\x1b&a" + std::to_string(static_cast<int>(at[i][0] * zvtest::c_dDpPerMM)) + "h" +
                std::to_string(static_cast<int>(at[i][1] * zvtest::c_dDpPerMM)) + "V" + c_sBegin +
                " --data=RJ-REL" + std::to_string(i + 1) + " --height=12 " + c_sEnd + "\n";
    body += c_sBegin + " --data=RJ-ABS --pos=abs --xpos=100 --ypos=200 --height=12 " + c_sEnd + "\n\x1b" "E";
    const std::string job = PjlJob("PCL", body);
    const RunResult r = FilterRun(job, {"--remove"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> inserted = InsertedPcl(job, r.out);
    ASSERT_EQ(inserted.size(), 3u) << (inserted.empty() ? "" : inserted[0]);
    for (int i = 0; i < 2; ++i) {
        zvtest::FillBox b;
        EXPECT_EQ(DecodePcl(inserted[static_cast<size_t>(i)], &b), "RJ-REL" + std::to_string(i + 1));
        // From the cursor: the bars start at it and hang below it.
        EXPECT_NEAR(b.x0, 0, 0.6);
        EXPECT_NEAR(b.y0, 0, 0.6);
    }
    zvtest::FillBox b;
    EXPECT_EQ(DecodePcl(inserted[2], &b), "RJ-ABS");
    EXPECT_TRUE(zvtest::ReadPcl(inserted[2]).absoluteMoves);
    EXPECT_NEAR(b.x0, 100, 0.6);
    EXPECT_NEAR(b.y0, 200, 0.6);
}

// One PJL job, PostScript first and then PCL: each part gets its barcode
// in its own language, and the PostScript part renders.
TEST(RealJobs, PjlJobFromPostScriptToPcl)
{
    if (!drawtest::HaveGhostscript()) GTEST_SKIP() << "ghostscript not installed";
    const std::string ps = "%!PS\n/Helvetica findfont 11 scalefont setfont\n72 600 moveto (Mark1 " + c_sBegin +
                           " --data=RJ-PS --height=10 " + c_sEnd + ") show\nshowpage\n";
    const std::string pcl = "\x1b" "E\x1b&a720h1440V" + c_sBegin + " --data=RJ-PCL --height=12 " + c_sEnd + "\n\x1b" "E";
    const std::string pclPart = c_sUEL + "@PJL ENTER LANGUAGE=PCL\r\n" + pcl;
    const std::string job = PjlJob("POSTSCRIPT", ps + pclPart);
    const RunResult r = FilterRun(job);
    ASSERT_EQ(r.code, 0) << r.err;
    const size_t psStart = r.out.find("%!PS");
    const size_t psEnd = r.out.find(c_sUEL, psStart);
    ASSERT_NE(psEnd, std::string::npos);
    const std::string psOut = r.out.substr(psStart, psEnd - psStart);
    const std::string pclOut = r.out.substr(psEnd);
    EXPECT_EQ(Unframed(psOut), Blanked(ps));
    EXPECT_EQ(pclOut.find("BEGIN OF BARCODE"), std::string::npos);
    const Pages with = Render(psOut, "pjl-out");
    ASSERT_TRUE(RenderedClean(with)) << with.messages;
    const std::vector<Found> found = Barcodes(with, Render(Unframed(psOut), "pjl-rest"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, "RJ-PS");
    EXPECT_LT(CornerDistanceMM(TextAt(ps, "Mark1", false), found[0].box), 2.0);
    const std::vector<std::string> inserted = InsertedPcl(job.substr(job.find(pclPart)), pclOut);
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(DecodePcl(inserted[0]), "RJ-PCL");
}

}  // namespace
