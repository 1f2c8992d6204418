/*
 * Checks a settings record from the outside: its default values, the text that ToString makes of
 * them, the option parser that fills it, the two file readers, and copying. ToString is the main
 * probe, since one string comparison covers labels, order and values together. Fields that the
 * default dump does not print are read directly instead. Tests that expect a message capture
 * stderr around the failing call and look for a part of the text, while the return code is checked
 * separately. Each test builds its own settings objects, so no option set in one test reaches
 * another.
 */
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "BarcodeSettings.h"
#include "StringParser.h"

namespace {

using Settings::BarcodeSettings;

class BarcodeSettingsTest : public apptest::TraceFixture {};

// The default type is 20, which has no symbology section, and the multiple flag is off, so the
// dump goes straight from the filtering options to the composite block and ends there.
TEST_F(BarcodeSettingsTest, DefaultRecordDump)
{
    const BarcodeSettings s;
    // Some numbers start at -1 and others at 0, so a default that moves from one to the other
    // changes the dump. Empty texts still leave the blank after the equals sign.
    const std::string expected =
        "\nBarcode Settings: \n"
        "----- General options: \n"
        "  Data = \n"
        "  Output format = 0\n"
        "  Barcode type = 20\n"
        "  Checkdigit method = 1\n"
        "  Auto correction = -1\n"
        "  Translate escape sequences = 1\n"
        "  Guard width = 0\n"
        "  Bearer bar width = 0\n"
        "  Bearer bar type = 0\n"
        "  Notch height = -1\n"
        "  Module width = -1\n"
        "  Bar width reduction = 0\n"
        "  Bar width reduction unit = 0\n"
        "  Print ratio = \n"
        "  Format string = \n"
        "  Optimize width = -1\n"
        "  Quiet zone unit = 0\n"
        "  Quiet zone horizontal = 0\n"
        "  Quiet zone vertical = 0\n"
        "  Quiet zone horizontal (V1Format) = -1\n"
        "  Quiet zone vertical (V1Format) = -1\n"
        "  NoOverhead flag = 0\n"
        "  Image format = BMP\n"
        "  DPI = 72\n"
        "  Use DefaultSet = 0\n"
        "  Color Mode = 0\n"
        "  PCL Mode = 0\n"
        "  Compression = 0\n"
        "----- Position and size options: \n"
        "  X position = 0\n"
        "  Y position = 0\n"
        "  Width = -1\n"
        "  Height = -1\n"
        "  Rotation = 0\n"
        "  Orientation = 0\n"
        "  Must fit = 0\n"
        "  Decoder = 1\n"
        "  Size mode = -1\n"
        "----- Text options: \n"
        "  Text position = 0\n"
        "  Text alignment = 0\n"
        "  Font size = -1\n"
        "  Font name = \n"
        "  Text distance = -1\n"
        "  Trim whitespaces = 0\n"
        "----- Filtering options: \n"
        "  Initgraphics flag = 0\n"
        "  Move cursor flag = 0\n"
        "  Escape string operation = 2\n"
        "  Embedding overhead = -1\n"
        "  Relative positioning = -1\n"
        "----- Composite component bar code options: \n"
        "  CC Type = 0\n";
    // Equality of the whole string, not a search: an added, dropped or reordered line fails here
    // too, so a new dump line has to be entered above at its exact place.
    EXPECT_EQ(s.ToString(), expected);
}

// The default dump prints no symbology or multiple barcode section, so these fields have to be
// read one by one.
TEST_F(BarcodeSettingsTest, NestedRecordsStartUnset)
{
    const BarcodeSettings s;
    EXPECT_EQ(s.m_pdf417.nRows, -1);
    EXPECT_EQ(s.m_pdf417.dRowHeight, -1.0);
    EXPECT_EQ(s.m_pdf417.eMode, PDFMODE_AUTO);
    EXPECT_EQ(s.m_pdf417.bRowColRatio, 0);
    EXPECT_EQ(s.m_maxiCode.nMode, -1);
    EXPECT_EQ(s.m_qrCode.eECLevel, QRECL_M);
    EXPECT_EQ(s.m_qrCode.eMask, QRMASK_AUTO);
    EXPECT_EQ(s.m_eMQRECLevel, QRECL_M);
    EXPECT_EQ(s.m_eMQRMask, MQRMASK_AUTO);
    // The Aztec append pair holds letters, not numbers: it starts at 'A' where the counterparts in
    // the other records start at -1.
    EXPECT_EQ(s.m_aztec.cAppendSum, 'A');
    EXPECT_EQ(s.m_aztec.cAppendIndex, 'A');
    EXPECT_EQ(s.m_aztec.nECPercent, -1);
    EXPECT_EQ(s.m_eStructApp, STRUCTAPP_NONE);  // not the library's default
    EXPECT_EQ(s.m_eDynamicSize, DYNRECT_NONE);
    EXPECT_EQ(s.m_dMultiHDist, -1.0);
    EXPECT_FALSE(s.m_bNoDataMessageOff);
    EXPECT_FALSE(s.m_bMultiple);
}

// The sub-records' fields whose default is not zero: each takes it from its
// row, so a row that lost its default shows here.
TEST_F(BarcodeSettingsTest, SubRecordsStartWithTheirRowsDefaults)
{
    const BarcodeSettings s;
// Turns a member path into its own name for the failure message, and casts both sides to double so
// that int, enum, char and floating fields fit one table. The row for 'A' thus compares 65 with 65
// where the character set is ASCII.
#define ZV_FIELD(field, expected) {#field, static_cast<double>(s.field), static_cast<double>(expected)}
    const struct {
        const char* field;
        double value;
        double expected;
    } cases[] = {
        ZV_FIELD(m_pdf417.nRows, -1),           ZV_FIELD(m_pdf417.nColumns, -1),
        ZV_FIELD(m_pdf417.nECLevel, -1),        ZV_FIELD(m_pdf417.dRowHeight, -1.0),
        ZV_FIELD(m_pdf417.nSegIndex, -1),       ZV_FIELD(m_pdf417.nSegLast, -1),
        ZV_FIELD(m_pdf417.nSegCount, -1),       ZV_FIELD(m_pdf417.nTimeStamp, -1),
        ZV_FIELD(m_pdf417.nFileSize, -1),       ZV_FIELD(m_pdf417.nCheckSum, -1),
        ZV_FIELD(m_maxiCode.nMode, -1),         ZV_FIELD(m_maxiCode.nUnderCut, -1),
        ZV_FIELD(m_maxiCode.nAppendSum, -1),    ZV_FIELD(m_maxiCode.nAppendIndex, -1),
        ZV_FIELD(m_qrCode.eECLevel, QRECL_M),   ZV_FIELD(m_qrCode.eMask, QRMASK_AUTO),
        ZV_FIELD(m_qrCode.nAppendSum, -1),      ZV_FIELD(m_qrCode.nAppendIndex, -1),
        ZV_FIELD(m_qrCode.nAppendParity, -1),   ZV_FIELD(m_aztec.nECPercent, -1),
        ZV_FIELD(m_aztec.cAppendSum, 'A'),      ZV_FIELD(m_aztec.cAppendIndex, 'A'),
    };
#undef ZV_FIELD
    // One loop checks the whole table without stopping at the first mismatch; the streamed name
    // tells which row failed.
    for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.field;
}

TEST_F(BarcodeSettingsTest, SymbologySectionsByType)
{
    // The order matters: the section numbers in the cases below are positions in this array.
    const char* const all[] = {"----- PDF417 options: \n",    "----- DATAMATRIX options: \n",
                               "----- MaxiCode options: \n",  "----- QRCode options: \n",
                               "----- Micro QRCode options: \n", "----- CodaBlock-F options: \n",
                               "----- Aztec Code options: \n", "----- RSS Expanded Stacked options: \n"};
    struct Case {
        int type;
        int section;  // index into all, -1 none
    } cases[] = {{55, 0}, {56, 0}, {84, 0}, {106, 0}, {107, 0}, {108, 0}, {109, 0}, {71, 1}, {102, 1},
                 {103, 1}, {57, 2}, {58, 3},  {104, 3}, {105, 3}, {97, 4},  {74, 5},  {110, 5}, {111, 5},
                 {92, 6},  {81, 7}, {20, -1}, {8, -1},  {0, -1},  {100, -1}};
    // A new settings object for each type, so only the type differs from the defaults.
    for (const Case& c : cases) {
        BarcodeSettings s;
        s.m_eBCType = static_cast<tag_BarCType>(c.type);
        const std::string dump = s.ToString();
        // Looks for each header, not just the expected one, so a second section printed by mistake
        // fails as well. Type 97 must match entry 4 alone: its header contains "QRCode options",
        // but the leading dashes in entry 3 keep that one from matching. With section -1 no index
        // is equal, so no header may appear.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(dump.find(all[i]) != std::string::npos, i == c.section) << c.type << " " << all[i];
        // The composite block does not depend on the type; it is expected even for the types
        // without a section.
        EXPECT_NE(dump.find("----- Composite component bar code options: \n  CC Type = 0\n"), std::string::npos);
    }
    BarcodeSettings az;
    az.m_eBCType = BCT_AZTEC;
    // The append letters must be printed as characters; a dump that treated them as integers would
    // show 65.
    EXPECT_NE(az.ToString().find("  Sum = A\n  Index = A\n  Message Id = \n"), std::string::npos);

    BarcodeSettings multi;
    multi.m_bMultiple = true;
    const std::string dump = multi.ToString();
    const std::string tail = "----- Composite component bar code options: \n  CC Type = 0\n"
                             "----- Multiple barcodes options: \n"
                             "  Rows = -1\n  Columns = -1\n  Horizontal distance = -1\n  Vertical distance = -1\n"
                             "  Data limit = -1\n  Dynamic size (bounding rectangle) = 0\n  Structured append = 0\n";
    // Stops the test if the dump is shorter than the tail; otherwise the unsigned subtraction
    // below would wrap and substr would throw.
    ASSERT_GE(dump.size(), tail.size());
    // Compares the end of the dump, which proves both that the multiple barcode section follows
    // the composite one and that nothing comes after it.
    EXPECT_EQ(dump.substr(dump.size() - tail.size()), tail);
}

// Every option given a value of its own, dumped under each symbology's
// section: an option that reaches the wrong field, or a dump line that reads
// the wrong one, shows as a changed line.
TEST_F(BarcodeSettingsTest, EveryOptionReachesItsDumpLine)
{
    // Options for several symbologies are given together and no type is chosen, so each value has
    // to be stored whatever the current type is. Options without a value, such as --PDFlast, stand
    // among those with one.
    Parser::StringParser options(
        "--data=dump-data --format=pdf --checkdigit=3 --autocorrect=on --translation=off --guardline=0.25 "
        "--bearerwidth=1.5 --bearertype=rectangle --notchheight=2.5 --modulewidth=0.33 --reduction=4 "
        "--reductionunit=mils --printratio=1:2:3:4 --formatstring=fmt --optimalwidth --quietzoneunit=mm "
        "--quietzoneh=5 --quietzonev=6 --nooverhead --imageformat=PNG --dpi=300 --defaultset=1 --colormode=cmyk "
        "--pclmode=pcl5nohpgl --compress=gzip "
        "--xpos=7 --ypos=8 --width=40 --height=20 --rot=90 --origin=top --mustfit=on --decoder=software "
        "--sizemode=fit --text=above --align=right --fontsize=11 --font=Courier --textdist=1.25 --trimwhitespaces "
        "--initgraphics --movecursor --remove --embed=on --pos=rel "
        "--PDFrows=12 --PDFcols=5 --PDFratio=2:1 --PDFrowheight=0.75 --PDFecl=4 --PDFmode=1 --MPDFversion=9 "
        "--MPDFmode=2 --PDFindex=3 --PDFid=fid --PDFlast --PDFfile=name --PDFcount=6 --PDFtime=1234 "
        "--PDFsender=snd --PDFaddr=adr --PDFsize=999 --PDFchecksum=77 "
        "--DMsize=13 --DMformat=2 --DMbinary --DMrect --DMsum=4 --DMindex=2 --DMfile=17 "
        "--MCmode=3 --MCundercut=10 --MCpre=pre --MCsum=5 --MCindex=3 --MCservice=svc --MCcountry=276 "
        "--MCpostal=12345 "
        "--QRversion=7 --QRformat=2 --QRind=ai --QRecl=3 --QRmask=5 --QRsum=3 --QRindex=2 --QRparity=99 "
        "--MQRversion=3 --MQRecl=2 --MQRmask=1 "
        "--CBrows=8 --CBcols=10 --CBrowheight=1.75 --CBsepheight=0.5 --CBformat=1 "
        "--ACsize=20 --ACbinary --ACecl=33.9 --ACrunes --ACformat=1 --ACspec=xy --ACappend --ACsum=C --ACindex=B "
        "--ACmessage=msg "
        "--RSSseg=6 --CCtype=b --multiple=on --rows=2 --columns=3 --hdist=4.5 --vdist=5.5 --datalimit=50 "
        "--dynamicsize=vertical --structapp=standard");
    BarcodeSettings s;
    // Has to succeed before the dumps mean anything; a refused option would otherwise surface only
    // as a long text difference.
    ASSERT_EQ(s.ParseArguments(options), BCE_OK);
    s.m_dQuietZoneHV1 = 2.75;  // set by the v1 syntax alone
    s.m_dQuietZoneVV1 = 3.75;
    // The whole dump once, then the section of each further symbology.
    s.m_eBCType = BCT_PDF417;
    std::string dump = s.ToString();
    for (int type :
         {BCT_DATAMATRIX, BCT_MAXICODE, BCT_QRCODE, BCT_MICROQR, BCT_CODABLOCKF, BCT_AZTEC, BCT_RSS_EXPANDED_STACKED}) {
        // Only the type changes between dumps; the parsed values stay in the same object and the
        // type selects which of them are printed.
        s.m_eBCType = type;
        const std::string whole = s.ToString();
        // The last line before the symbology section. Its value is 1 because of --pos=rel above;
        // with the default of -1 this marker would not be found.
        const std::string last = "  Relative positioning = 1\n";
        const size_t from = whole.find(last);
        const size_t to = whole.find("----- Composite");
        ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << type;
        // Cuts out what lies between the marker line and the composite header. The marker has 27
        // characters, so with from at 100 and to at 200 the piece starts at 127 and is 73 long.
        dump += whole.substr(from + last.size(), to - from - last.size());
    }
    // The expected file holds the full PDF417 dump followed by the other sections in the order of
    // the loop, so changing that order or adding a type means changing the file as well.
    EXPECT_EQ(dump, apptest::ReadFile(std::string(ZV_APP_GOLDEN_DIR) + "/barcodedump.txt"));
}

TEST_F(BarcodeSettingsTest, DumpEscapesControlBytesOfTexts)
{
    BarcodeSettings s;
    // The length is given because the text has a zero byte inside; without it the string would end
    // after "b".
    s.m_sData = std::string("a\nb\0c", 5);
    s.m_sFontName = "F\x1b[2J";
    const std::string dump = s.ToString();
    // Control bytes come out as a backslash, an x and two lower case hex digits: the newline as
    // \x0a, the zero byte as \x00. A raw newline would split the dump line, and a raw escape byte
    // could steer a terminal.
    EXPECT_NE(dump.find("  Data = a\\x0ab\\x00c\n"), std::string::npos);
    EXPECT_NE(dump.find("  Font name = F\\x1b[2J\n"), std::string::npos);
}

TEST_F(BarcodeSettingsTest, CopiesAreIndependent)
{
    BarcodeSettings a;
    a.m_sData = "data";
    a.m_pdf417.sFileID = "id";
    a.m_pdf417.bFileID = 1;
    a.m_dXPos = 3.5;
    BarcodeSettings b(a);
    EXPECT_EQ(b.ToString(), a.ToString());
    // Read directly, since the dump of the default type leaves out the PDF417 record and the
    // comparison above cannot see it.
    EXPECT_EQ(b.m_pdf417.bFileID, 1);
    b.m_sData = "other";
    b.m_pdf417.sFileID = "changed";
    // Changing the copy must leave the source alone, for a text of the record itself and for one
    // in a nested record.
    EXPECT_EQ(a.m_sData, "data");
    EXPECT_EQ(a.m_pdf417.sFileID, "id");

    BarcodeSettings c;
    c = a;
    EXPECT_EQ(c.m_sData, "data");
    c.Set(b);
    EXPECT_EQ(c.m_sData, "other");
    // Another name for c, so the next two lines copy the object onto itself. A copy that cleared
    // its target before reading the source would lose "other" here.
    BarcodeSettings& self = c;
    c = self;
    c.Set(c);
    EXPECT_EQ(c.m_sData, "other");
    EXPECT_EQ(c.m_pdf417.sFileID, "changed");
}

TEST_F(BarcodeSettingsTest, ParseLoop)
{
    BarcodeSettings s;
    // Blanks alone hold no option: parsing succeeds and leaves the defaults as they were.
    Parser::StringParser empty("   ");
    EXPECT_EQ(s.ParseArguments(empty), BCE_OK);
    EXPECT_EQ(s.ToString(), BarcodeSettings().ToString());

    Parser::StringParser word("stray words");
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.ParseArguments(word), BCE_INVALID_PARAMETER);
    // The message carries the stray text whole, both words, not only the first.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error: Unrecognized option stray words\n"),
              std::string::npos);
}

TEST_F(BarcodeSettingsTest, DataFileAppendsEveryByte)
{
    BarcodeSettings s;
    s.m_sData = "X";
    const std::string path = apptest::WriteFile("data.bin", std::string("A\0B\r\n", 5));
    EXPECT_EQ(s.ReadDataFile(path), BCE_OK);
    // The file's five bytes follow the "X" already there, making six: existing data is kept, the
    // zero byte does not end the reading, and the line end is neither dropped nor converted.
    EXPECT_EQ(s.m_sData, std::string("XA\0B\r\n", 6));

    testing::internal::CaptureStderr();
    EXPECT_EQ(s.ReadDataFile(apptest::TempDir() + "/missing.bin"), BCE_ACCESS_DENIED);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("zorvanta: Error: Couldn't open data file.\n\n"), std::string::npos) << err;
    // A failed read leaves the data gathered so far unchanged.
    EXPECT_EQ(s.m_sData, std::string("XA\0B\r\n", 6));

    // a folder is refused by name, not read as an empty file
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.ReadDataFile(apptest::TempDir()), BCE_ACCESS_DENIED);
    const std::string dirErr = testing::internal::GetCapturedStderr();
    EXPECT_NE(dirErr.find("A folder is not a file: "), std::string::npos) << dirErr;
    EXPECT_NE(dirErr.find("Couldn't open data file.\n\n"), std::string::npos) << dirErr;
}

TEST_F(BarcodeSettingsTest, BarcodeSettingsFile)
{
    BarcodeSettings s;
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.ReadBarcodeFile(apptest::TempDir() + "/missing.bcs"), BCE_ACCESS_DENIED);
    // The system's reason stands in the message, so a missing file can be told from other failures
    // to open.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Couldn't open barcode settings file (No such file or directory): "),
              std::string::npos);

    // program options are no barcode options
    const std::string path = apptest::WriteFile("program.bcs", "# comment\ntrace=verbose\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.ReadBarcodeFile(path), BCE_INVALID_PARAMETER);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error: Unrecognized option trace\n"), std::string::npos);

    const std::string empty = apptest::WriteFile("empty.bcs", "\n# nothing\n");
    // A file of only blank and comment lines is valid and is no error.
    EXPECT_EQ(s.ReadBarcodeFile(empty), BCE_OK);
}

}  // namespace
