// The QR version tables against ISO/IEC 18004 Tables 1, 7, 9 and Annex E as
// tests/data/qr-ec-blocks.tsv holds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/StandardTable.h"
#include "twod/qrcode.h"
#include "twod/qrsize.h"

namespace {

std::vector<std::vector<std::string>> ReadTsv() { return zvtest::ReadStandardTable("qr-ec-blocks.tsv"); }

// The position in "LMQH" is the level number used by the version tables, so "Q" gives 2. Only the
// first character is looked at.
int Level(const std::string& s) { return std::string("LMQH").find(s[0]); }

TEST(QRTables, EveryRowMatchesTheStandard)
{
    const auto rows = ReadTsv();
    // 40 QR versions with four levels make 160 rows, and M1 to M4 add 1 + 2 + 2 + 3 = 8.
    ASSERT_EQ(rows.size(), 168u);
    for (const auto& r : rows) {
        SCOPED_TRACE(r[0] + "-" + r[1]);
        const bool micro = r[0][0] == 'M';
        // The leading M is cut off before the conversion: "M3" becomes 3 with the Micro QR type,
        // and "27" stays 27.
        const int version = std::stoi(micro ? r[0].substr(1) : r[0]);
        const int type = micro ? BCT_MICROQR : BCT_QRCODE;
        const int level = Level(r[1]);
        const CQRVersionInfo* info = CQRVersionInfo::GetQRVersionInfo(version, type);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->GetRows(), std::stoi(r[2]));
        EXPECT_EQ(info->nRemainderBits, std::stoi(r[4]));
        EXPECT_EQ(info->GetDataWords(level), std::stoi(r[5]));
        EXPECT_EQ(info->GetECWords(level), std::stoi(r[7]));
        // The blocks of both groups have equally many error correction codewords, so the total
        // divides evenly. For 5-Q, 72 codewords over 2 + 2 blocks give 18.
        EXPECT_EQ(info->GetECWords(level) / (info->GetECBlocks(level, 0) + info->GetECBlocks(level, 1)),
                  std::stoi(r[8]));
        EXPECT_EQ(info->GetECBlocks(level, 0), std::stoi(r[9]));
        EXPECT_EQ(info->GetDataPerBlock1(level), std::stoi(r[10]));
        EXPECT_EQ(info->GetECBlocks(level, 1), std::stoi(r[11]));
        EXPECT_EQ(info->nAlignPatterns, std::stoi(r[17]));
        std::string centres;
        // Joins the alignment centres as the table writes them, "6,22,38" for version 7. A version
        // without any yields an empty string, which is compared as "-".
        for (int i = 0; i < info->GetAlignDim(); ++i)
            centres += std::string(i ? "," : "") + std::to_string(info->GetAlignPos(i));
        EXPECT_EQ(centres.empty() ? "-" : centres, r[18]);
        // These two functions take no symbol type and number the QR versions only, so Micro QR
        // rows must not reach them.
        if (!micro) {
            EXPECT_EQ(QR_GetCapacity(version, level, 0), std::stoi(r[15]));
            EXPECT_EQ(QR_GetModules(version), std::stoi(r[2]));
            EXPECT_EQ(info->GetDataWords(level) + info->GetECWords(level), std::stoi(r[3]));
        }
    }
}

TEST(QRTables, MicroLevelsAndNames)
{
    // Levels a Micro QR version lacks hold -1.
    EXPECT_EQ(CQRVersionInfo::GetQRVersionInfo(2, BCT_MICROQR)->GetDataWords(2), -1);
    EXPECT_EQ(CQRVersionInfo::GetQRVersionInfo(4, BCT_MICROQR)->GetDataWords(3), -1);
    EXPECT_EQ(CQRVersionInfo::GetQRVersionInfo(1, BCT_MICROQR)->GetDataWords(3), 3);
    EXPECT_EQ(CQRVersionInfo::GetQRVersionInfo(5, BCT_MICROQR), nullptr);
    EXPECT_EQ(CQRVersionInfo::GetQRVersionInfo(41, BCT_QRCODE), nullptr);
    EXPECT_STREQ(CQRVersionInfo::GetQRVersionInfo(0, BCT_QRCODE)->GetName(), "Default");
    EXPECT_STREQ(CQRVersionInfo::GetQRVersionInfo(40, BCT_QRCODE)->GetName(), "(40) 177 x 177");
    EXPECT_STREQ(CQRVersionInfo::GetQRVersionInfo(1, BCT_MICROQR)->GetName(), "(M1) 11 x 11");
    EXPECT_EQ(CQRVersionInfo::GetQRVersionInfo(3, BCT_MICROQR)->GetTermLength(), 7);
    EXPECT_EQ(CQRVersionInfo::GetQRVersionInfo(3, BCT_MICROQR)->GetModeIndLength(), 2);
    // The result is the zero-based index of the four-bit data codeword that ends the data in M1
    // and M3. M3 at level 1 has nine data codewords, hence 8; M4 has no such codeword and gives
    // -1.
    EXPECT_EQ(CQRVersionInfo::GetPositionOfHalfword(3, 1, BCT_MICROQR), 8);
    EXPECT_EQ(CQRVersionInfo::GetPositionOfHalfword(3, 0, BCT_MICROQR), 10);
    EXPECT_EQ(CQRVersionInfo::GetPositionOfHalfword(1, 2, BCT_MICROQR), 2);
    EXPECT_EQ(CQRVersionInfo::GetPositionOfHalfword(4, 0, BCT_MICROQR), -1);
    // The largest version of the group sets the limit: 9-M has 182 data codewords of eight bits.
    EXPECT_EQ(CQRVersionInfo::GetMaxBitsForGroup(QRGROUP_1_9, 1, BCT_QRCODE), 8 * 182);
}

}  // namespace
