// The module matrix: exact modules against ISO/IEC 18004 and zint with every
// free choice pinned, decodes by zxing-cpp, masks, format and version bits.
#include <gtest/gtest.h>

#include "qr_test_util.h"

using qrtest::Modules;
using qrtest::Record;

namespace {

// Draws QR and Micro QR symbols with version, level and mask fixed and compares them with outside
// references. A case goes through Build, which fills a Record, runs the encoder and returns the
// module matrix. That matrix must then equal zint's for the same settings, and zxing-cpp must read
// the original bytes back from it. Since the reference is built from the same pinned values, a
// difference points at the encoding or the drawing and not at a free choice.
struct Case {
    bool micro;
    std::string data;
    int version;
    int level;
    int mask;
};

// The step 7 shares no factor with 10, so all ten digits come up before the sequence repeats: 3,
// 0, 7, 4, 1, 8, 5, 2, 9, 6.
std::string Digits(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>('0' + (i * 7 + 3) % 10);
    return s;
}

// Stepping by 11 through 34 characters visits each once before repeating, starting F, Q, $. The
// set has no digits or lower case.
std::string Letters(int n)
{
    const std::string set = "ABCDEFGHIJKLMNOPQRSTUVWXYZ $*+-./:";
    std::string s;
    for (int i = 0; i < n; ++i)
        s += set[(i * 11 + 5) % set.size()];
    return s;
}

std::string Text(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>('a' + (i * 5 + 1) % 26);
    return s;
}

// Version and mask go to the fields of the symbol kind, but the level is set in qr for both kinds.
// The check is EXPECT because ASSERT cannot be used in a function that returns a value.
Modules Build(const Case& c, Record& r)
{
    r.SetText(c.data);
    if (c.micro) {
        r.bc->mqr.eVersion = c.version;
        r.bc->mqr.eMask = c.mask;
    } else {
        r.bc->qr.eVersion = c.version;
        r.bc->qr.eMask = c.mask;
    }
    r.bc->qr.eECLevel = c.level;
    r.bc->qr.eMBCompaction = 0;
    EXPECT_EQ(_CreateQRCode(r.bc), BCE_OK);
    return qrtest::BuildModules(r.bc);
}

TEST(QRMatrix, IsoFigure1)
{
    // ISO/IEC 18004 Figure 1 / Annex I: "01234567", 1-M, mask 010.
    Record r(BCT_QRCODE);
    const Modules m = Build({false, "01234567", 1, 1, 2}, r);
    // Sixteen data codewords, then ten check codewords. The data is 0001 for numeric, the count 8
    // in ten bits, then 012, 345 and 67 in 10, 10 and 7 bits, giving 16, 32, 12, 86, 97, 128.
    // Alternating 236 and 17 fill the rest.
    const std::vector<int> expected = {16, 32, 12, 86, 97, 128, 236, 17, 236, 17, 236, 17, 236,
                                       17, 236, 17, 165, 36, 212, 193, 237, 54, 199, 135, 44, 85};
    EXPECT_EQ(r.Codewords(), expected);
    EXPECT_TRUE(m == qrtest::Zint(false, "01234567", 1, 1, 2)) << qrtest::Show(m);
    const auto res = qrtest::Decode(m, false);
    ASSERT_TRUE(res.isValid());
    EXPECT_EQ(qrtest::Bytes(res), "01234567");
}

TEST(QRMatrix, ExactModulesAgainstZint)
{
    // The fields are micro, data, version, level, mask. Between them the QR rows use masks 0 to 7
    // and the Micro QR rows versions 1 to 4 and masks 0 to 3.
    const Case cases[] = {
        {false, Digits(30), 1, 0, 0},     {false, Letters(20), 2, 1, 1},   {false, Text(30), 3, 2, 3},
        {false, Digits(120), 5, 2, 4},    {false, Text(100), 7, 1, 5},     {false, Letters(150), 10, 3, 6},
        {false, Text(300), 15, 0, 7},     {false, Digits(1500), 22, 1, 2}, {false, Text(1000), 32, 2, 1},
        {false, Text(1200), 40, 3, 0},    {false, Letters(500), 27, 0, 3}, {true, "12345", 1, 0, 0},
        {true, "9", 1, 0, 3},             {true, "AB12", 2, 0, 1},         {true, Digits(8), 2, 1, 2},
        {true, Text(7), 3, 0, 3},         {true, Letters(11), 3, 1, 0},    {true, Text(15), 4, 0, 1},
        {true, Letters(13), 4, 2, 2},     {true, Digits(30), 4, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.micro ? "M" : "") + std::to_string(c.version) + " level " + std::to_string(c.level) +
                     " mask " + std::to_string(c.mask) + " " + c.data.substr(0, 20));
        Record r(c.micro ? BCT_MICROQR : BCT_QRCODE);
        const Modules m = Build(c, r);
        const Modules z = qrtest::Zint(c.micro, c.data, c.version, c.level, c.mask);
        // An empty reference would make the comparison meaningless, so the test stops here.
        ASSERT_FALSE(z.empty());
        EXPECT_TRUE(m == z) << "ours\n" << qrtest::Show(m) << "zint\n" << qrtest::Show(z);
        const auto res = qrtest::Decode(m, c.micro);
        ASSERT_TRUE(res.isValid());
        EXPECT_EQ(qrtest::Bytes(res), c.data);
    }
}

}  // namespace
