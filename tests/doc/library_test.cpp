// README.md: its C program, built from the text as it stands, makes a
// QR Code that zxing-cpp reads back as the UTF-8 text; its table of type
// numbers matches the catalogue and the default code pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "core/barcstruct.h"
#include "core/encoding.h"
#include "support/DrawTestUtil.h"
#include "support/OutputHarness.h"
#include "support/Record.h"
#include "support/SymbolHarness.h"

namespace {

std::string SourceDir()
{
    const char* env = std::getenv("ZV_SOURCE_DIR");
    return env && *env ? env : ZV_SOURCE_DIR;
}

}  // namespace

TEST(LibraryDoc, ProgramWritesAQRCodeOfUtf8Text)
{
    drawtest::TempDir dir;
    const std::string png = dir.File("qr.png");
    const std::string cmd = std::string("'") + ZV_BINARY_DIR + "/doc/library_snippet' '" + png + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    drawtest::Image img;
    ASSERT_TRUE(drawtest::ReadPng(drawtest::ReadFile(png), &img));
    const zvtest::Decoded d = zvtest::Decode(zvtest::ToGrey(img), "QRCode", false, false);
    ASSERT_TRUE(d.valid);
    EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), "Gr\xC3\xBC\xC3\x9F" "e, zorvanta");
    // The quiet zone the program asks for: the top left corner is light.
    EXPECT_GT(img.px[0], 128);
}

TEST(LibraryDoc, TypeTableMatchesTheCatalogue)
{
    std::ifstream in(SourceDir() + "/README.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    const std::regex row(R"(\n\| (\d+) \| `BCT_\w+` \| ([^|]+) \| (\w+) \|)");
    int rows = 0;
    zvtest::Record r;
    tag_BarCode* bc = r.bc;
    for (auto it = std::sregex_iterator(doc.begin(), doc.end(), row); it != std::sregex_iterator(); ++it) {
        const int type = std::stoi((*it)[1]);
        std::string name = (*it)[2];
        name.erase(name.find_last_not_of(' ') + 1);
        ASSERT_GE(type, 0);
        ASSERT_LT(type, BCGetBCTypeCount());
        EXPECT_EQ(name, BCGetBCNameListA()[type]) << type;
        ASSERT_EQ(BCSetBCType(bc, type), BCE_OK);
        char encoding[100];
        GetEncoding(bc, encoding, sizeof encoding);
        EXPECT_EQ((*it)[3], std::string(encoding)) << type;
        ++rows;
    }
    EXPECT_GT(rows, 0);  // the table was found
}
