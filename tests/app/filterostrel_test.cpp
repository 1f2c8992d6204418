// Ostrel sequences in print streams through the built program: bytes that
// only look like a sequence, headers and bodies blanked or removed, bodies
// that become barcodes which decode, sequences that fail or never end, and
// PCL commands whose binary data holds the sequence bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "support/PclReader.h"
#include "support/SymbolHarness.h"

namespace {

using apptest::RunResult;
using namespace std::string_literals;

RunResult OstrelRun(const std::string& input, std::vector<std::string> args = {})
{
    static const std::string conf = apptest::WriteFile("ostrel.conf", "");
    args.insert(args.begin(), {"--inifile=" + conf, "--filter", "--ostrel=on"});
    return apptest::RunProgram(args, input);
}

std::string Header(const std::string& params) { return "\x1c" "a" + params + ";"; }
std::string Body(const std::string& data) { return "\x1c" "b" + data + "\x1c" "b"; }
std::string Blanks(size_t n) { return std::string(n, ' '); }

using zvtest::DecodePcl;

const std::string c_sPrefix = "\x1b&a720h2000V";

TEST(FilterOstrel, BytesThatAreNoSequencePassUnchanged)
{
    const std::string inputs[] = {
        "x\x1c" "cy\n",
        "x\x1c",
        "x\x1c\x1c" "c",
        "\x1b*b",              // a command cut off
        "\x1b*b12",            // ... in its value
        "\x1b(10U\x1b&l0O",    // commands without data
        "\x1b%-12345X@PJL\r\n", // the reset that opens a job
    };
    for (const std::string& in : inputs) {
        const RunResult r = OstrelRun("first line\n" + in);
        EXPECT_EQ(r.code, 0) << apptest::Quote(in) << r.err;
        EXPECT_EQ(r.out, "first line\n" + in);
    }
}

TEST(FilterOstrel, HeadersAreTreatedAndBodiesBecomeBarcodes)
{
    const std::string header = Header("3,150,3,3,2,0");
    const std::string body = Body("123456");
    // Blanks for both sequences, then the barcode where the body was.
    const RunResult r = OstrelRun(c_sPrefix + "x" + header + body + "y\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string head = c_sPrefix + "x" + Blanks(header.size() + body.size());
    ASSERT_EQ(r.out.compare(0, head.size(), head), 0) << apptest::Quote(r.out.substr(0, 80));
    ASSERT_EQ(r.out.substr(r.out.size() - 2), "y\n");
    const std::string barcode = r.out.substr(head.size(), r.out.size() - head.size() - 2);
    EXPECT_EQ(DecodePcl(barcode, "ITF"), "123456");

    // Removed: nothing of the sequences is left; a tab or line feed of a
    // blanked header stays.
    const RunResult removed = OstrelRun(c_sPrefix + "x" + header + body + "y\n", {"--remove"});
    ASSERT_EQ(removed.code, 0) << removed.err;
    EXPECT_EQ(removed.out, c_sPrefix + "x" + barcode + "y\n");
    const std::string spread = Header("3,\t150,3,9,0,\n0");
    const RunResult blanked = OstrelRun("a\n" + spread + "b\n");
    EXPECT_EQ(blanked.code, 0) << blanked.err;
    EXPECT_EQ(blanked.out, "a\n" + Blanks(4) + "\t" + Blanks(10) + "\n" + Blanks(2) + "b\n");

    // The last header serves; a body that closes the input is complete.
    const RunResult two = OstrelRun(c_sPrefix + header + Header("1,150,3,3,2,0") + Body("AB-12"), {"--remove"});
    ASSERT_EQ(two.code, 0) << two.err;
    EXPECT_EQ(DecodePcl(two.out.substr(c_sPrefix.size()), "Code39"), "AB-12");

    // A zero byte goes as its escape, four characters blanked for one byte.
    const std::string zero = Header("12,150,3,9,0,0") + Body("A\0B"s);
    const RunResult z = OstrelRun(c_sPrefix + zero + "\n");
    ASSERT_EQ(z.code, 0) << z.err;
    const size_t zeroBlanks = zero.size() + 3;
    EXPECT_EQ(z.out.compare(c_sPrefix.size(), zeroBlanks, Blanks(zeroBlanks)), 0);
    EXPECT_EQ(DecodePcl(z.out.substr(c_sPrefix.size() + zeroBlanks), "Code128"), "A\0B"s);

    // Empty data: the body ends at the two bytes behind its start.
    const RunResult empty = OstrelRun("a\n" + Body("") + "b\n", {"--remove"});
    EXPECT_EQ(empty.out.substr(0, 2), "a\n");
    EXPECT_EQ(empty.out.substr(empty.out.size() - 2), "b\n");
}

TEST(FilterOstrel, FailedAndUnterminatedSequences)
{
    const std::string header = Header("3,150,3,3,2,0");
    const struct {
        std::string in;
        std::string out;
        std::string logged;
    } cases[] = {
        // data Interleaved 2 of 5 refuses: only the blanks
        {"a\n" + header + Body("ABC") + "b\n", "a\n" + Blanks(header.size() + 7) + "b\n", "Error code: 0x"},
        // a type code outside the table
        {"a\n" + Header("27,150,3,9,0,0") + Body("1") + "b\n", "a\n" + Blanks(22) + "b\n",
         "Error: Unknown Ostrel barcode type code: 27"},
        // cut off by the end of the input: every byte as it came
        {"a\n" + header + "\x1c" "b1", "a\n" + Blanks(header.size()) + "\x1c" "b1",
         "Warning: Begin of Ostrel control sequence (body) without valid end found!"},
        {"a\n" + header + "\x1c" "b1\0" "2\x1c"s, "a\n" + Blanks(header.size()) + "\x1c" "b1\0" "2\x1c"s,
         "(body) without valid end"},
        {"a\n\x1c" "a1,2", "a\n\x1c" "a1,2", "Warning: Begin of Ostrel control sequence (header) without valid end found!"},
    };
    for (const auto& c : cases) {
        const RunResult r = OstrelRun(c.in, {"--trace=warning"});
        EXPECT_EQ(r.code, 70) << apptest::Quote(c.in);
        EXPECT_EQ(r.out, c.out) << apptest::Quote(c.in);
        EXPECT_NE(r.err.find(c.logged), std::string::npos) << r.err;
    }
    // The filter goes on behind a failed body.
    const RunResult r = OstrelRun(c_sPrefix + header + Body("ABC") + Body("654321"), {"--remove"});
    EXPECT_EQ(r.code, 70);
    EXPECT_EQ(DecodePcl(r.out.substr(c_sPrefix.size()), "ITF"), "654321");
}

TEST(FilterOstrel, BinaryDataOfPclCommandsIsNotSearched)
{
    // Raster rows, fonts, characters, patterns and transparent data whose
    // bytes spell Ostrel sequences, in single and combined commands.
    const std::string fake = "\x1c" "a1,2;\x1c" "b\x1c" "b";
    const std::string commands[] = {
        "\x1b*b" + std::to_string(fake.size()) + "W" + fake,
        "\x1b*b2m" + std::to_string(fake.size()) + "W" + fake,
        "\x1b(s" + std::to_string(fake.size()) + "W" + fake,
        "\x1b)s" + std::to_string(fake.size()) + "W" + fake,
        "\x1b*c" + std::to_string(fake.size()) + "W" + fake,
        "\x1b&p" + std::to_string(fake.size()) + "X" + fake,
        "\x1b*v" + std::to_string(fake.size()) + "W" + fake,
        "\x1b*b" + std::to_string(fake.size()) + "w" + fake + "0Y",
        "\x1b*b0W\x1b*b+1.0W\x01",
    };
    std::string all = "\x1b" "E";
    for (const std::string& c : commands) all += c;
    const RunResult r = OstrelRun(all);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out == all) << apptest::Quote(r.out);
    // Behind the data the search goes on.
    const RunResult after = OstrelRun(all + "\x1c" "a1,2;", {"--remove"});
    EXPECT_EQ(after.code, 0) << after.err;
    EXPECT_TRUE(after.out == all) << apptest::Quote(after.out);
}

}  // namespace
