// The Ostrel parameter string: type codes with their check-digit methods,
// height and font size, element widths and print ratios by type group, the
// flags, the error-correction level, the data edits, and texts cut short.
#include "Ostrel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "AppTestSupport.h"

namespace {

using Settings::BarcodeSettings;
using namespace std::string_literals;

constexpr double c_dDot = 25.4 / 300;

// A header of these parameters joined with a body of this data.
std::string Joint(const std::string& header, const std::string& data)
{
    return "\x1c" "a" + header + ";\x1c" "b" + data + "\x1c" "b";
}

class OstrelString : public apptest::TraceFixture {
protected:
    long Parse(const std::string& text, BarcodeSettings& s, std::string* log = nullptr)
    {
        testing::internal::CaptureStderr();
        const long r = Ostrel::GetSettingsFromOstrelString(text, s);
        const std::string err = testing::internal::GetCapturedStderr();
        if (log) *log = err;
        return r;
    }
};

TEST_F(OstrelString, TheWorkedExample)
{
    BarcodeSettings s;
    ASSERT_EQ(Parse(Joint("1,300,4,10,1,3", "ABC"), s), 0);
    EXPECT_EQ(s.m_eBCType, BCT_CODE39);
    EXPECT_NEAR(s.m_dHeight, 25.4, 1e-9);
    EXPECT_EQ(s.m_nFontSize, 14);
    EXPECT_NEAR(s.m_dModuleWidth, 0.33867, 1e-5);
    EXPECT_EQ(s.m_sPrintRatio, "1.00:2.50:2.50:6.25");
    EXPECT_EQ(s.m_eTextPos, Settings::c_eTextPosBelow);
    EXPECT_EQ(s.m_eCDMethod, CDM_STANDARD);
    EXPECT_EQ(s.m_eRotation, DEG_0);
    EXPECT_EQ(s.m_sData, "ABC");
    EXPECT_EQ(s.m_eOutputFormat, Settings::c_eOutputFormatPCL);
    EXPECT_EQ(s.m_nEmbed, 1);
    EXPECT_EQ(s.m_nRelPositioning, 1);
    EXPECT_EQ(s.m_eOrigin, Settings::c_eOrientBottom);
}

TEST_F(OstrelString, Headers)
{
    const struct {
        std::string header;
        std::function<bool(const BarcodeSettings&)> check;
    } cases[] = {
        // Code 128: translation on, p3 and p4 ignored, p5 is the module width
        {"12,100,40,50,5,0", [](auto& s) {
             return s.m_eBCType == BCT_CODE128 && s.m_nTranslation == 1 && std::fabs(s.m_dModuleWidth - 8 * c_dDot) < 1e-9 &&
                    s.m_sPrintRatio.empty();
         }},
        {"9,100,4,10,9,2", [](auto& s) { return s.m_eBCType == BCT_CODE11 && s.m_eCDMethod == CDM_CODE11_CK; }},
        {"9,100,4,10,9,0", [](auto& s) { return s.m_eCDMethod == CDM_NONE; }},
        {"21,100,4,10,9,2", [](auto& s) { return s.m_eCDMethod == CDM_CODE11_C; }},
        {"17,100,4,10,9,2", [](auto& s) { return s.m_eBCType == BCT_MSI && s.m_eCDMethod == CDM_MSI_MOD10; }},
        {"22,100,4,10,9,6", [](auto& s) { return s.m_eCDMethod == CDM_MSI_MOD10_MOD10 && s.m_eRotation == DEG_90; }},
        {"1,100,4,10,9,2", [](auto& s) { return s.m_eCDMethod == CDM_STANDARD; }},
        {"1,100,4,10,9,7", [](auto& s) {
             return s.m_eTextPos == Settings::c_eTextPosHide && s.m_eCDMethod == CDM_STANDARD && s.m_eRotation == DEG_0;
         }},
        {"1,100,4,10,9,5", [](auto& s) {
             return s.m_eTextPos == Settings::c_eTextPosBelow && s.m_eCDMethod == CDM_NONE && s.m_eRotation == DEG_90;
         }},
        // height out of range: the copied height, font size 10
        {"1,49,4,10,0,0", [](auto& s) { return s.m_dHeight == -1.0 && s.m_nFontSize == 10; }},
        {"1,1000,4,10,0,0", [](auto& s) { return s.m_dHeight == -1.0 && s.m_nFontSize == 10; }},
        {"1,50,4,10,0,0", [](auto& s) { return std::fabs(s.m_dHeight - 50 * c_dDot) < 1e-9 && s.m_nFontSize == 2; }},
        // ratio code 4, or a wide width out of range: no print ratio
        {"1,100,4,10,4,0", [](auto& s) { return s.m_sPrintRatio.empty(); }},
        {"1,100,4,100,1,0", [](auto& s) { return s.m_sPrintRatio.empty(); }},
        // three ratio fields for Industrial 2 of 5
        {"2,100,4,10,0,0", [](auto& s) { return s.m_eBCType == BCT_2OF5_INDUSTRIAL && s.m_sPrintRatio == "1.00:2.00:2.50"; }},
        // the error-correction level, behind an empty or a given p6
        {"25,100,4,10,0,,ECL=5", [](auto& s) {
             return s.m_eBCType == BCT_PDF417 && s.m_pdf417.nECLevel == 5 && s.m_eTextPos == Settings::c_eTextPosHide &&
                    s.m_eCDMethod == CDM_NONE;
         }},
        {"25,100,4,10,0,3,ECL=5", [](auto& s) { return s.m_pdf417.nECLevel == 5 && s.m_eCDMethod == CDM_STANDARD; }},
        {"25,100,4,10,0,3,ECL=0", [](auto& s) { return s.m_pdf417.nECLevel == 0; }},
        // the header end is passed over by position: the letter takes its place
        {"25,100,4,10,0,3,ECL=x", [](auto& s) { return s.m_pdf417.nECLevel == -1 && s.m_sData == "bD"; }},
        {"25,100,4,10,0,3,7", [](auto& s) { return s.m_pdf417.nECLevel == -1 && s.m_sData == "D"; }},
    };
    for (const auto& c : cases) {
        BarcodeSettings s;
        std::string log;
        EXPECT_EQ(Parse(Joint(c.header, "D"), s, &log), 0) << c.header;
        EXPECT_TRUE(c.check(s)) << c.header << "\n" << s.ToString();
        if (c.header.back() != 'x') {
            EXPECT_EQ(s.m_sData, "D") << c.header;
        }
        EXPECT_EQ(log, "") << c.header;
    }
}

TEST_F(OstrelString, TypeCodesOutsideTheTableFailAndLog)
{
    for (const std::string code : {"0", "27", ""}) {
        BarcodeSettings s;
        std::string log;
        EXPECT_EQ(Parse(Joint(code + ",300,4,10,5,1", "123"), s, &log), -1) << code;
        EXPECT_EQ(s.m_eBCType, BCT_CODE128) << code;  // the copied type stays
        EXPECT_EQ(s.m_nTranslation, 1) << code;
        EXPECT_NEAR(s.m_dHeight, 25.4, 1e-9) << code;  // the rest is still read
        EXPECT_EQ(s.m_sData, "123") << code;
        EXPECT_NE(log.find("Error: Unknown Ostrel barcode type code: " + code + "\n"), std::string::npos) << log;
    }
}

TEST_F(OstrelString, DataEdits)
{
    const struct {
        std::string data;
        std::string out;
    } cases[] = {
        {"\\F1123", "\\210123"},
        {"\\f2x\\F3\\f4", "\\211x\\212\\213"},
        {"a\\sab\\SBc\\cC\\CCd\\SHe", "abc\\cCde"},
        {"\\Sa", "\\Sa"},
        {"\\x00", "\\x00"},
        {"", ""},
    };
    for (const auto& c : cases) {
        BarcodeSettings s;
        EXPECT_EQ(Parse(Joint("12,100,4,10,0,0", c.data), s), 0);
        EXPECT_EQ(s.m_sData, c.out) << c.data;
    }
}

TEST_F(OstrelString, ShortTextsStopAtTheirEnd)
{
    // Any text, however short or odd, is read to its end and no further.
    const std::string texts[] = {"",
                                 "\x1c",
                                 "\x1c" "a",
                                 "\x1c" "a1",
                                 "\x1c" "a1,",
                                 "\x1c" "a1,300,4,10,1,3,ECL=",
                                 "\x1c" "a1,300,4,10,1,3;\x1c",
                                 "\x1c" "b\x1c" "b",
                                 "\x1c" "a1\0,300;\x1c" "bAB\x1c" "b"s};
    for (const std::string& t : texts) {
        BarcodeSettings s;
        Parse(t, s);
        EXPECT_LE(s.m_sData.size(), t.size());
    }
    BarcodeSettings s;
    EXPECT_EQ(Parse("\x1c" "a1\0,300;\x1c" "bAB\x1c" "b"s, s), 0);
    EXPECT_EQ(s.m_eBCType, BCT_CODE39);
}

}  // namespace
