// The symbology groups of the setter chain: which library calls each makes
// with which values, where a group stops, and that the options reach the
// symbol the program writes (read back by zxing-cpp, or by the library's
// getters where no reader tells).
#include <gtest/gtest.h>

#include "ChainFixture.h"
#include "support/DrawTestUtil.h"
#include "support/OutputHarness.h"

namespace {

// Each test fills the settings record s, runs Chain() and compares the recorded calls, as text
// with their arguments, or what the library's getters read from bc. The tests count on calls
// holding the latest run alone: GroupCalls() stops at the first type call it meets, so older
// entries in front would hide the group of a later case.
class Groups : public apptest::ChainFixture {
protected:
    void SetUp() override
    {
        // A fatal assertion leaves just the function it stands in, so without this wrapper a
        // failed base set-up would go on to the next line and the test body would run.
        ASSERT_NO_FATAL_FAILURE(ChainFixture::SetUp());
        s.m_sData = "12345";
    }
    // The calls between the PCL mode and the type: the group's.
    std::vector<std::string> GroupCalls() const
    {
        // The group is found by its neighbours: collecting starts after the BCSetPCLMode call and
        // ends before the type call or the RSS segments call, whichever is first. Without a PCL
        // mode call the result is empty; if the chain stops inside the group, all calls up to the
        // failing one are returned.
        std::vector<std::string> group;
        bool in = false;
        for (const std::string& c : calls) {
            // Tested before the push, so the call that ends the group is left out. rfind with
            // position 0 is a prefix test.
            if (c.rfind("BCSetBCType(", 0) == 0 || c.rfind("BCSet_RSS_SegmPerRow(", 0) == 0) break;
            if (in) group.push_back(c);
            // Set after the push, so the BCSetPCLMode call itself does not count as part of the
            // group.
            if (c.rfind("BCSetPCLMode(", 0) == 0) in = true;
        }
        return group;
    }
};

using Calls = std::vector<std::string>;

// Some setters are called even when nothing was set, with the record's defaults, such as level 1
// and mask -1 for QR Code. MaxiCode and Code 39 make no group call at all. The HIBC variants must
// give the same group as their plain symbology.
TEST_F(Groups, UnsetRecordsMakeOnlyTheAlwaysCalls)
{
    struct Case {
        int type;
        Calls group;
    } cases[] = {
        {BCT_PDF417, {"BCSet_PDF417_EncodingMode(0)", "BCSet_MPDF417_Version(0)", "BCSet_MPDF417_Mode(0)"}},
        {BCT_HIBC_PAS_MICROPDF417,
         {"BCSet_PDF417_EncodingMode(0)", "BCSet_MPDF417_Version(0)", "BCSet_MPDF417_Mode(0)"}},
        {BCT_DATAMATRIX,
         {"BCSet_DM_Size(0)", "BCSet_DM_Format(0)", "BCSet_DM_EnforceBinaryEncoding(0)", "BCSet_DM_Rectangular(0)"}},
        {BCT_MAXICODE, {}},
        {BCT_QRCODE, {"BCSet_QR_Version(0)", "BCSet_QR_Format(0)", "BCSet_QR_ECLevel(1)", "BCSet_QR_Mask(-1)"}},
        {BCT_HIBC_LIC_QRCODE,
         {"BCSet_QR_Version(0)", "BCSet_QR_Format(0)", "BCSet_QR_ECLevel(1)", "BCSet_QR_Mask(-1)"}},
        {BCT_MICROQR, {"BCSet_MQR_Version(0)", "BCSet_QR_ECLevel(1)", "BCSet_MQR_Mask(-1)"}},
        {BCT_CODABLOCKF, {"BCSet_CBF_Format(0)"}},
        {BCT_AZTEC,
         {"BCSet_Aztec_Size(0)", "BCSet_Aztec_EnforceBinaryEncoding(0)", "BCSet_Aztec_RuneMode(0)",
          "BCSet_Aztec_FormatA(0,)", "BCSet_Aztec_ErrorCorrection(-1)"}},
        {BCT_CODE39, {}},
    };
    for (const Case& c : cases) {
        // Just the type changes from case to case; the other fields stay as SetUp left them, so
        // each call seen comes from a default.
        s.m_eBCType = c.type;
        EXPECT_EQ(Chain(), BCE_OK) << c.type << "\n" << Log();
        EXPECT_EQ(GroupCalls(), c.group) << c.type;
    }
}

TEST_F(Groups, SetFieldsReachTheLibraryRecord)
{
    s.m_eBCType = BCT_PDF417;
    Settings::t_PDF417& p = s.m_pdf417;
    p.nRows = 10;
    p.nColumns = 4;
    p.sRowColRatio = "auto";
    // The lower-case word "auto" is taken as no ratio to set and makes no library call, which the
    // loop over calls below checks. "AUTO" is passed on and refused, as the failing-call test
    // shows.
    p.dRowHeight = 0.7629;
    // Heights go to the library as whole thousandths: 0.7629 * 1000 is 762.9, which is cut to 762.
    p.nECLevel = 5;
    p.nSegIndex = 2;
    // Kept as text, so the leading zero must come back from the getter.
    p.sFileID = "017053";
    p.nSegLast = 7;  // any set value but 1 goes as 0
    p.sFileName = "f.txt";
    p.nSegCount = 3;
    p.nTimeStamp = 1000;
    p.sSender = "me";
    p.sAddressee = "you";
    p.nFileSize = 99;
    p.nCheckSum = 1234;
    ASSERT_EQ(Chain(), BCE_OK) << Log();
    EXPECT_EQ(BCGet_PDF417_Rows(bc), 10);
    EXPECT_EQ(BCGet_PDF417_Columns(bc), 4);
    EXPECT_EQ(BCGet_PDF417_RowHeight(bc), 762);  // cut, not rounded
    EXPECT_EQ(BCGet_PDF417_ECLevel(bc), 5);
    EXPECT_EQ(BCGet_PDF417_SegIndex(bc), 2);
    EXPECT_STREQ(BCGet_PDF417_FileIDA(bc), "017053");
    EXPECT_EQ(BCGet_PDF417_SegLast(bc), 0);
    EXPECT_STREQ(BCGet_PDF417_FileNameA(bc), "f.txt");
    EXPECT_EQ(BCGet_PDF417_SegCount(bc), 3);
    EXPECT_EQ(BCGet_PDF417_TimeStamp(bc), 1000);
    EXPECT_STREQ(BCGet_PDF417_SenderA(bc), "me");
    EXPECT_STREQ(BCGet_PDF417_AddresseeA(bc), "you");
    EXPECT_EQ(BCGet_PDF417_FileSize(bc), 99);
    EXPECT_EQ(BCGet_PDF417_CheckSum(bc), 1234);
    for (const std::string& c : calls) EXPECT_EQ(c.find("RowColRatio"), std::string::npos) << c;

    // A new record drops the fields of the previous symbology and also the data from SetUp, which
    // is why the data is set again before each block.
    s = Settings::BarcodeSettings();
    s.m_sData = "1";
    s.m_eBCType = BCT_MAXICODE;
    s.m_maxiCode.nMode = 3;
    s.m_maxiCode.nUnderCut = 50;
    s.m_maxiCode.sPreamble = "26";
    // One append field is enough to cause the append call; the sum left unset goes as -1, giving
    // Append(-1,2). In the same way the country code alone causes the SCM call, with the two other
    // texts empty.
    s.m_maxiCode.nAppendIndex = 2;
    s.m_maxiCode.sCountryCode = "276";
    ASSERT_EQ(Chain(), BCE_OK) << Log();
    const Calls maxi = {"BCSet_Maxi_Mode(3)", "BCSet_Maxi_UnderCut(50)", "BCSet_Maxi_UsePreambleA(1,26)",
                        "BCSet_Maxi_Append(-1,2)", "BCSet_Maxi_SCMA(,276,)"};
    EXPECT_EQ(GroupCalls(), maxi);
    EXPECT_EQ(BCGet_Maxi_Mode(bc), 3);
    EXPECT_EQ(BCGet_Maxi_UnderCut(bc), 50);
    EXPECT_STREQ(BCGet_Maxi_PreambleDateA(bc), "26");
    EXPECT_STREQ(BCGet_Maxi_SCMCountryCodeA(bc), "276");

    s = Settings::BarcodeSettings();
    s.m_sData = "1";
    s.m_eBCType = BCT_HIBC_PAS_CODABLOCKF;
    s.m_nCBFRows = 5;
    s.m_nCBFColumns = 8;
    // 2.0 becomes 2000 in the library's thousandths.
    s.m_dCBFRowHeight = 2.0;
    // Zero is a set value here: it must produce a call with 0, whereas the unset field in the
    // first test produces none.
    s.m_dCBFSepHeight = 0.0;
    s.m_eCBFFormat = CBFFORMAT_FNC1_FIRST;
    ASSERT_EQ(Chain(), BCE_OK) << Log();
    const Calls cbf = {"BCSet_CBF_Rows(5)", "BCSet_CBF_Columns(8)", "BCSet_CBF_RowHeight(2000)",
                       "BCSet_CBF_RowSeparatorHeight(0)", "BCSet_CBF_Format(1)"};
    EXPECT_EQ(GroupCalls(), cbf);
    EXPECT_EQ(BCGet_CBF_Rows(bc), 5);
    EXPECT_EQ(BCGet_CBF_RowSeparatorHeight(bc), 0);

    s = Settings::BarcodeSettings();
    s.m_sData = "1";
    s.m_eBCType = BCT_DATAMATRIX;
    s.m_eDMSize = DMSIZE_16X48;
    s.m_nDMRectangular = 1;
    // The index alone triggers the append call, and the two values around it go as -1.
    s.m_nDMAppendIndex = 2;
    ASSERT_EQ(Chain(), BCE_OK) << Log();
    const Calls dm = {"BCSet_DM_Size(30)", "BCSet_DM_Format(0)", "BCSet_DM_EnforceBinaryEncoding(0)",
                      "BCSet_DM_Rectangular(1)", "BCSet_DM_Append(-1,2,-1)"};
    EXPECT_EQ(GroupCalls(), dm);
    EXPECT_EQ(BCGet_DM_Size(bc), DMSIZE_16X48);
    EXPECT_EQ(BCGet_DM_Rectangular(bc), 1);

    s = Settings::BarcodeSettings();
    s.m_sData = "1";
    s.m_eBCType = BCT_QRCODE;
    // The parity is left unset on purpose: the append call must then carry 255, and the getter
    // must give 255 back.
    s.m_qrCode.nAppendSum = 3;
    s.m_qrCode.nAppendIndex = 1;
    s.m_qrCode.sAppIndicator = "37";
    ASSERT_EQ(Chain(), BCE_OK) << Log();
    // The indicator's place in the order matters: it comes third, after version and format and
    // before the error correction level. The append call closes the group.
    EXPECT_EQ(GroupCalls()[2], "BCSet_QR_FmtAppIndicatorA(37)");
    EXPECT_EQ(GroupCalls().back(), "BCSet_QR_Append(3,1,255)");
    EXPECT_EQ(BCGet_QR_AppendParity(bc), 255);
}

TEST_F(Groups, AFailingCallEndsTheChainWithItsLine)
{
    // Each case sets one value the library refuses. The last recorded call must be the one that
    // carried it, and the log must hold the line belonging to that setter.
    struct Case {
        std::function<void(Settings::BarcodeSettings&)> set;
        const char* line;
        const char* lastCall;
    } cases[] = {
        {[](Settings::BarcodeSettings& r) {
             r.m_eBCType = BCT_MAXICODE;
             r.m_maxiCode.nUnderCut = 101;
             // A valid preamble whose call would come after the undercut. Since the undercut call
             // must be the last one, this shows that the chain stops within a group too, not just
             // between groups.
             r.m_maxiCode.sPreamble = "26";
         },
         "Couldn't set undercut for MaxiCode.", "BCSet_Maxi_UnderCut(101)"},
        {[](Settings::BarcodeSettings& r) {
             r.m_eBCType = BCT_PDF417;
             r.m_pdf417.sRowColRatio = "AUTO";
         },
         "Couldn't set row-column-ratio for PDF417.", "BCSet_PDF417_RowColRatioA(AUTO)"},
        {[](Settings::BarcodeSettings& r) {
             r.m_eBCType = BCT_QRCODE;
             r.m_qrCode.sAppIndicator = "abc";
         },
         "Couldn't set format application indicator for QRCode.", "BCSet_QR_FmtAppIndicatorA(abc)"},
        {[](Settings::BarcodeSettings& r) {
             r.m_eBCType = BCT_DATAMATRIX;
             r.m_nDMAppendSum = 17;
         },
         "Couldn't set structured append options for DATAMATRIX.", "BCSet_DM_Append(17,-1,-1)"},
        {[](Settings::BarcodeSettings& r) {
             r.m_eBCType = BCT_AZTEC;
             r.m_aztec.eFormat = AZFORMAT_FNC1_SECOND;
             r.m_aztec.sFormatSpecifier = "abc";
         },
         "Couldn't set format for Aztec Code.", "BCSet_Aztec_FormatA(2,abc)"},
        {[](Settings::BarcodeSettings& r) {
             r.m_eBCType = BCT_AZTEC;
             // Turns the append call on; the index stays at its default, which shows as A in the
             // expected call, and the message is empty.
             r.m_aztec.nAppend = 1;
             r.m_aztec.cAppendSum = 'b';
         },
         "Couldn't set structured append options for Aztec Code.", "BCSet_Aztec_AppendDataA(b,A,)"},
        {[](Settings::BarcodeSettings& r) {
             r.m_eBCType = BCT_CODABLOCKF;
             r.m_nCBFColumns = 63;
         },
         "Couldn't set number of columns for Codablock-F.", "BCSet_CBF_Columns(63)"},
    };
    for (const Case& c : cases) {
        // Starts from defaults so that the refused value of one case cannot make the next one
        // fail.
        s = Settings::BarcodeSettings();
        s.m_sData = "1";
        c.set(s);
        EXPECT_EQ(Chain(), BCE_INVALID_PARAMETER) << c.line;
        // Fatal, because back() on an empty vector is undefined.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), c.lastCall);  // neither the type nor the data follow
        const std::string log = Log();
        // The match ends after "Error Message: ", so the library's own wording is not pinned down
        // here.
        EXPECT_NE(log.find(std::string("Error: ") + c.line + "\nError code: 0x80070057 - Error Message: "),
                  std::string::npos)
            << log;
    }
}

// The built program, end to end: what zxing-cpp reads in its PNG.
std::string Ini() { return "--inifile=" + apptest::WriteFile("groups.conf", ""); }

TEST(GroupsEndToEnd, OptionsReachTheSymbol)
{
    struct Case {
        // The second argument names the case in failure messages, so each row needs at least two.
        std::vector<std::string> args;
        const char* format;
        std::function<void(const zvtest::Decoded&)> check;
    } cases[] = {
        {{"-b58", "--QRecl=3", "-dabc1234"}, "QRCode",
         [](const zvtest::Decoded& d) { EXPECT_EQ(d.ecLevel, "H"); }},
        {{"-b58", "--QRecl=0", "--QRsum=3", "--QRindex=2", "--QRparity=77", "-dabc"}, "QRCode",
         [](const zvtest::Decoded& d) {
             EXPECT_EQ(d.ecLevel, "L");
             // The options count symbols from 1 and the reader from 0, so --QRindex=2 is read as
             // 1. The size is the same on both sides, and the parity comes back as the sequence's
             // text ID.
             EXPECT_EQ(d.sequenceIndex, 1);
             EXPECT_EQ(d.sequenceSize, 3);
             EXPECT_EQ(d.sequenceId, "77");
         }},
        {{"-b58", "--QRformat=1", "-d01034531200000111719112510ABCD1234"}, "QRCode",
         [](const zvtest::Decoded& d) { EXPECT_EQ(d.symbologyId, "]Q3"); }},
        {{"-b97", "--MQRecl=2", "--MQRversion=4", "-dABC"}, "MicroQRCode",
         [](const zvtest::Decoded& d) { EXPECT_EQ(d.ecLevel, "Q"); }},
        {{"-b55", "--PDFecl=6", "--PDFrows=12", "-dzorvanta"}, "PDF417",
         [](const zvtest::Decoded& d) { EXPECT_EQ(d.ecLevel, "6"); }},
        {{"-b55", "--PDFindex=2", "--PDFcount=4", "--PDFid=017053", "-dpart"}, "PDF417",
         [](const zvtest::Decoded& d) {
             EXPECT_EQ(d.sequenceIndex, 1);
             EXPECT_EQ(d.sequenceSize, 4);
         }},
        {{"-b71", "--DMformat=1", "-d01034531200000111719112510ABCD1234"}, "DataMatrix",
         [](const zvtest::Decoded& d) { EXPECT_EQ(d.symbologyId, "]d2"); }},
        {{"-b71", "--DMformat=5", "-dreader"}, "DataMatrix",
         [](const zvtest::Decoded& d) { EXPECT_TRUE(d.readerInit); }},
        {{"-b71", "--DMsum=3", "--DMindex=2", "--DMfile=1000", "-dabc"}, "DataMatrix",
         [](const zvtest::Decoded& d) {
             EXPECT_EQ(d.sequenceIndex, 1);
             EXPECT_EQ(d.sequenceSize, 3);
         }},
        {{"-b92", "--ACappend", "--ACsum=C", "--ACindex=B", "--ACmessage=ID7", "-daztec"}, "Aztec",
         [](const zvtest::Decoded& d) {
             // Aztec takes letters for position and count: B is the second symbol, read as index
             // 1, and C stands for 3 symbols.
             EXPECT_EQ(d.sequenceIndex, 1);
             EXPECT_EQ(d.sequenceSize, 3);
             EXPECT_EQ(d.sequenceId, "ID7");
         }},
        {{"-b92", "--ACformat=1", "-d01034531200000111719112510ABCD1234"}, "Aztec",
         [](const zvtest::Decoded& d) { EXPECT_EQ(d.symbologyId, "]z1"); }},
        {{"-b57", "--MCmode=4", "--MCsum=2", "--MCindex=1", "-dmaxi data"}, "MaxiCode",
         [](const zvtest::Decoded& d) {
             // The first symbol of two: index 1 in the option, 0 in the reader.
             EXPECT_EQ(d.sequenceIndex, 0);
             EXPECT_EQ(d.sequenceSize, 2);
         }},
    };
    for (const Case& c : cases) {
        // The quiet zone of 4 modules on each side gives the reader the blank margin it needs to
        // find the symbol.
        std::vector<std::string> args = {Ini(), "--imageformat=PNG", "--dpi=300", "--quietzoneunit=mod",
                                         "--quietzoneh=4", "--quietzonev=4"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const apptest::RunResult r = apptest::RunProgram(args);
        ASSERT_EQ(r.code, 0) << c.args[1] << "\n" << r.err;
        const zvtest::Decoded d = zvtest::DecodePng(r.out, c.format);
        ASSERT_TRUE(d.valid) << c.args[1];
        // The checks are lambdas in the table above, so a failure there would point to the table;
        // the trace adds which case was running.
        SCOPED_TRACE(c.args[1]);
        c.check(d);
    }
}

TEST(GroupsEndToEnd, LibraryRefusalsEndWithTheirCode)
{
    // The option lets any application indicator through; the library takes
    // one letter or two digits.
    const apptest::RunResult r = apptest::RunProgram({Ini(), "-b58", "--QRind=abc", "-dabc", "--format=PS"});
    // Code 70 stands for a refusal by the library, in contrast to the 10 expected below when the
    // option itself is refused.
    EXPECT_EQ(r.code, 70);
    EXPECT_NE(r.err.find("Couldn't set format application indicator for QRCode."), std::string::npos) << r.err;
}

TEST(GroupsEndToEnd, TheRangesTheHelpGivesAreTaken)
{
    // An undercut of 0 (none) and 22 segments a row, the ends of their ranges.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-b57", "--MCundercut=0", "-dabc"},
          {"-b81", "--RSSseg=22", "-d0100012345678905" "10ABCDEFGHIJKLMNOPQRST" "21UVWXYZ1234"}}) {
        std::vector<std::string> line = {Ini(), "--format=PS"};
        line.insert(line.end(), args.begin(), args.end());
        const apptest::RunResult r = apptest::RunProgram(line);
        EXPECT_EQ(r.code, 0) << args[1] << "\n" << r.err;
        // Empty standard error shows that the end values pass without a warning, not merely
        // without a failing exit code.
        EXPECT_EQ(r.err, "") << args[1];
        EXPECT_NE(r.out.find("%!PS"), std::string::npos) << args[1];
    }
    // An odd number of segments is refused by the option, which says why.
    const apptest::RunResult odd = apptest::RunProgram({Ini(), "-b81", "--RSSseg=3", "-d0100012345678905"});
    // 3 lies inside the range but is odd, so the run ends at the options with 10 and the message
    // repeats the value.
    EXPECT_EQ(odd.code, 10);
    EXPECT_NE(odd.err.find("Invalid segments per row (RSS Expanded Stacked), an even number is needed: 3"),
              std::string::npos)
        << odd.err;
}

}  // namespace
