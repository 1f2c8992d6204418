// The catalogue against the rules the encoders, check digits and print ratio
// rely on, walked over every type number.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bccatalog/BCCatalog.h"
#include "zorvanta.h"

namespace {

const std::set<int> kReserved{19, 23, 24, 26, 27, 49, 54, 73, 95};

// Print-ratio groups of the linear encoders: default widths as ratio text
// (bars first), bar and space class counts.
struct RatioGroup {
    std::set<int> types;
    std::string ratio;
    int bars;
    int spaces;
};

const RatioGroup kRatioGroups[] = {
    {{1}, "1:2.24:3.48:1:2.24", 3, 2},
    {{2, 5}, "1:3:4.5:1:3", 3, 2},
    {{86}, "1:2:3:1:2", 3, 2},
    {{3, 6, 8, 9, 18, 21, 22, 32, 50, 87, 89, 94, 99, 101}, "1:3:1:3", 2, 2},
    {{52}, "1:2.5:1:2.5", 2, 2},
    {{4, 7}, "1:3:1", 2, 1},
    {{46, 47}, "1:2:1:2", 2, 2},
    {{51}, "1:3:2:4:2:3", 4, 2},
    {{77}, "1:3:4", 1, 2},
    {{10, 11, 12, 13, 14, 15, 16, 17, 20, 25, 33, 34, 35, 36, 37, 38, 39, 48, 59, 60, 61, 62, 69, 72, 74, 75, 88, 96,
      98, 100, 110, 111},
     "1:2:3:4:1:2:3:4", 4, 4},
    {{28, 40, 41, 42, 43, 44, 45, 53, 58, 63, 64, 65, 66, 67, 68, 70, 71, 76, 82, 83, 85, 90, 91, 92, 93, 97, 102, 103,
      104, 105},
     "1:1", 1, 1},
    {{55, 56, 106, 107}, "1:2:3:4:5:6:7:8:1:2:3:4:5:6", 8, 6},
    {{84, 108, 109}, "1:2:3:4:5:6:1:2:3:4:5:6", 6, 6},
    {{29, 30, 31, 78, 79, 80, 81}, "1:2:3:4:5:6:7:8:9:1:2:3:4:5:6:7:8:9", 9, 9},
    {{0, 57, 19, 23, 24, 26, 27, 49, 54, 73, 95}, "", 0, 0},
};

// Fixed lengths, counted with the check digit. EAN/UPC, PostNet/Planet,
// Australia Post and DataBar are compared with the data by their checks; the
// others are the lengths their encoders build in, as the caller gives them.
const std::map<int, int> kFixedLength{
    {10, 8},  {11, 10}, {12, 13}, {13, 13}, {14, 15}, {15, 18}, {69, 18}, {17, 12}, {34, 12}, {35, 14},
    {36, 17}, {37, 8},  {38, 10}, {39, 13}, {29, 14}, {30, 14}, {78, 14}, {79, 14}, {80, 14}, {40, 6},
    {41, 6},  {42, 10}, {43, 10}, {44, 12}, {45, 12}, {82, 12}, {83, 14}, {63, 8},  {66, 8},  {67, 8},
    {68, 8},  {52, 7},  {77, 7},  {89, 14}, {94, 12}, {96, 28}, {48, 18}, {75, 18}, {72, 14}, {21, 14},
    {22, 12},
};

// Types whose standard method verifies a check digit in full-length data.
const std::map<int, int> kVerifyingMethod{
    {10, CDM_EAN8},    {11, CDM_EAN8},    {12, CDM_EAN8},          {13, CDM_EAN13},    {14, CDM_EAN13},
    {15, CDM_EAN13},   {69, CDM_EAN13},   {17, CDM_UPCA},          {34, CDM_UPCA},     {35, CDM_UPCA},
    {36, CDM_UPCA},    {37, CDM_UPCE},    {38, CDM_UPCE},          {39, CDM_UPCE},     {29, CDM_EAN14},
    {30, CDM_EAN14},   {72, CDM_EAN14},   {78, CDM_EAN14},         {79, CDM_EAN14},    {80, CDM_EAN14},
    {89, CDM_MOD10},   {94, CDM_ITLPOST25}, {41, CDM_POSTNET},     {43, CDM_POSTNET},  {45, CDM_POSTNET},
    {48, CDM_MOD10},   {75, CDM_MOD10},   {52, CDM_PZN},           {77, CDM_KOREAN_POSTAL}, {82, CDM_PLANET},
    {83, CDM_PLANET},
};

// Methods forced by what the data must be: HIBC structures end with their
// modulo 43 check character; GS1 element strings carry their own digits; the
// GS1-128 method is refused on type 33.
std::map<int, int> OtherFixedMethods()
{
    std::map<int, int> m{{31, CDM_NONE}, {81, CDM_NONE}, {33, CDM_NONE}};
    for (int t = 98; t <= 111; ++t) m[t] = CDM_MOD43;
    return m;
}

int Digit(char c) { return c - '0'; }

int Gs1Mod10(const std::string& digits)
{
    int sum = 0;
    for (size_t i = 0; i < digits.size(); ++i) sum += Digit(digits[digits.size() - 1 - i]) * (i % 2 == 0 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

// The check digit the method expects after the first n characters.
char ExpectedCheckDigit(int method, const std::string& data, size_t n)
{
    const std::string body = data.substr(0, n);
    switch (method) {
    case CDM_EAN8:
    case CDM_EAN13:
    case CDM_UPCA:
    case CDM_EAN14:
    case CDM_MOD10:
        return static_cast<char>('0' + Gs1Mod10(body));
    case CDM_UPCE: {
        const std::string& p = body;
        std::string e;
        if (p[6] <= '2')
            e = p.substr(0, 3) + p[6] + "0000" + p.substr(3, 3);
        else if (p[6] == '3')
            e = p.substr(0, 4) + "00000" + p.substr(4, 2);
        else if (p[6] == '4')
            e = p.substr(0, 5) + "00000" + p[5];
        else
            e = p.substr(0, 6) + "0000" + p[6];
        return static_cast<char>('0' + Gs1Mod10(e));
    }
    case CDM_POSTNET:
    case CDM_PLANET:
    case CDM_KOREAN_POSTAL: {
        int sum = 0;
        for (char c : body) sum += Digit(c);
        return static_cast<char>('0' + (10 - sum % 10) % 10);
    }
    case CDM_PZN: {
        int sum = 0;
        for (size_t i = 0; i < body.size(); ++i) sum += Digit(body[i]) * static_cast<int>(i + 2);
        return sum % 11 == 10 ? '-' : static_cast<char>('0' + sum % 11);
    }
    case CDM_ITLPOST25: {
        int s0 = 0, s1 = 0;
        for (size_t i = 0; i < body.size(); ++i) (i % 2 == 0 ? s0 : s1) += Digit(body[body.size() - 1 - i]);
        int v = 11 * s1 + s0, sum = 0;
        for (; v > 0; v /= 10) sum += v % 10;
        return static_cast<char>('0' + sum % 10);
    }
    default:
        return '?';
    }
}

std::wstring Widen(const char* s) { return std::wstring(s, s + std::strlen(s)); }

template <typename Ch>
std::vector<std::basic_string<Ch>> Copy(const Ch* const* list, int count)
{
    std::vector<std::basic_string<Ch>> out;
    for (int i = 0; i < count; ++i) out.emplace_back(list[i]);
    return out;
}

}  // namespace

TEST(BCCatalog, EveryTypeAgreesWithTheRulesOfItsSymbology)
{
    ASSERT_EQ(BCGetBCTypeCount(), 112);
    const auto otherMethods = OtherFixedMethods();
    const char* const* names = BCGetBCNameListA();
    ASSERT_NE(names, nullptr);
    std::set<std::string> seenNames;

    for (int type = 0; type < BCGetBCTypeCount(); ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        const tag_BCInfo* info = BCGetBCInfoByType(type);
        ASSERT_NE(info, nullptr);
        ASSERT_NE(info->pszRatio, nullptr);
        ASSERT_NE(info->pszRatioHint, nullptr);
        ASSERT_NE(info->pszDefaultData, nullptr);
        ASSERT_NE(names[type], nullptr);
        const std::string data = info->pszDefaultData;

        int groups = 0;
        for (const RatioGroup& g : kRatioGroups) {
            if (!g.types.count(type)) continue;
            ++groups;
            EXPECT_EQ(info->pszRatio, g.ratio);
            EXPECT_EQ(info->nCountBars, g.bars);
            EXPECT_EQ(info->nCountSpaces, g.spaces);
            EXPECT_EQ(std::string(info->pszRatioHint).empty(), g.ratio.empty());
        }
        EXPECT_EQ(groups, 1) << "every type belongs to exactly one ratio group";

        EXPECT_GE(info->eCDMethod, CDM_NONE);
        EXPECT_LT(info->eCDMethod, CDM_COUNT);
        EXPECT_NE(info->eCDMethod, CDM_STANDARD);
        // The Code 128 family's methods are refused outside their types.
        if (info->eCDMethod == CDM_GS1_128) {
            EXPECT_TRUE(type == 16 || type == 88);
        }
        if (info->eCDMethod == CDM_CODE128) {
            EXPECT_TRUE(std::set<int>({20, 59, 60, 61, 96}).count(type));
        }
        if (otherMethods.count(type)) {
            EXPECT_EQ(info->eCDMethod, otherMethods.at(type));
        }

        const auto fixed = kFixedLength.find(type);
        if (fixed != kFixedLength.end()) {
            EXPECT_EQ(info->nMaxLen, fixed->second);
        } else {
            EXPECT_LE(info->nMaxLen, 0);
        }

        for (char c : data) EXPECT_LT(static_cast<unsigned char>(c), 128u) << "sample data is ASCII";

        if (kReserved.count(type)) {
            EXPECT_STREQ(names[type], "");
            EXPECT_EQ(info->eCDMethod, CDM_NONE);
            EXPECT_EQ(info->nMaxLen, 0);
            EXPECT_EQ(data, "");
            continue;
        }
        if (type != BCT_NONE) {
            EXPECT_FALSE(data.empty());
            EXPECT_TRUE(seenNames.insert(names[type]).second) << "name " << names[type] << " used twice";
        }

        const auto verifying = kVerifyingMethod.find(type);
        if (verifying != kVerifyingMethod.end()) {
            // Full-length samples must pass the verification of the standard method.
            EXPECT_EQ(info->eCDMethod, verifying->second);
            ASSERT_EQ(static_cast<int>(data.size()), info->nMaxLen);
            // The check digit follows the main digits, before an add-on.
            const size_t n = type == 10 || type == 11 || type == 12 || type == 37 || type == 38 || type == 39 ? 7
                             : type == 13 || type == 14 || type == 15 || type == 69                           ? 12
                             : type == 17 || type == 34 || type == 35 || type == 36                           ? 11
                                                                                                              : data.size() - 1;
            EXPECT_EQ(data[n], ExpectedCheckDigit(info->eCDMethod, data, n)) << data;
        } else if (info->nMaxLen > 0) {
            // The standard method appends its digit, if it has one.
            const bool appends = info->eCDMethod != CDM_NONE && info->eCDMethod != CDM_CODE128;
            EXPECT_EQ(static_cast<int>(data.size()) + (appends ? 1 : 0), info->nMaxLen) << data;
        }
    }

    for (int outside : {-1, 112, 1000}) {
        const tag_BCInfo* info = BCGetBCInfoByType(outside);
        ASSERT_NE(info, nullptr);
        EXPECT_LE(info->nMaxLen, 0);
        EXPECT_EQ(info->nCountBars, 0);
    }
}

TEST(BCCatalog, DataBarLimitedSampleStartsWithZeroOrOne)
{
    const char first = BCGetBCInfoByType(BCT_RSS_LIMITED)->pszDefaultData[0];
    EXPECT_TRUE(first == '0' || first == '1');
}

TEST(BCCatalog, ListsAreIndexableAndWideListsMatchTheNarrowOnes)
{
    ASSERT_EQ(BCGetCDTypeCount(), 28);
    const int types = BCGetBCTypeCount();

    const char* const* cdNames = BCGetCDNameListA();
    const wchar_t* const* cdNamesW = BCGetCDNameListW();
    ASSERT_NE(cdNames, nullptr);
    ASSERT_NE(cdNamesW, nullptr);
    std::set<std::string> distinct;
    for (int m = 0; m < BCGetCDTypeCount(); ++m) {
        ASSERT_NE(cdNames[m], nullptr);
        ASSERT_NE(cdNamesW[m], nullptr);
        EXPECT_STRNE(cdNames[m], "");
        EXPECT_EQ(cdNamesW[m], Widen(cdNames[m]));
        distinct.insert(cdNames[m]);
    }
    EXPECT_EQ(static_cast<int>(distinct.size()), BCGetCDTypeCount());

    const char* const* names = BCGetBCNameListA();
    const wchar_t* const* namesW = BCGetBCNameListW();
    const wchar_t* const* dataW = BCGetBCDefaultDataListW();
    ASSERT_NE(namesW, nullptr);
    ASSERT_NE(dataW, nullptr);
    for (int t = 0; t < types; ++t) {
        ASSERT_NE(namesW[t], nullptr);
        ASSERT_NE(dataW[t], nullptr);
        EXPECT_EQ(namesW[t], Widen(names[t]));
        EXPECT_EQ(dataW[t], Widen(BCGetBCInfoByType(t)->pszDefaultData));
    }
    // Walkable as well as countable.
    EXPECT_EQ(names[types], nullptr);
    EXPECT_EQ(namesW[types], nullptr);
    EXPECT_EQ(dataW[types], nullptr);
    EXPECT_EQ(cdNames[BCGetCDTypeCount()], nullptr);
    EXPECT_EQ(cdNamesW[BCGetCDTypeCount()], nullptr);
}

TEST(BCCatalog, WideListsAreBuiltOnceAndAgainAfterDelete)
{
    const int types = BCGetBCTypeCount();
    const int methods = BCGetCDTypeCount();
    ASSERT_EQ(BCGetBCNameListW(), BCGetBCNameListW());
    const auto names = Copy(BCGetBCNameListW(), types);
    const auto data = Copy(BCGetBCDefaultDataListW(), types);
    const auto cdNames = Copy(BCGetCDNameListW(), methods);

    for (int round = 0; round < 2; ++round) {
        DeleteBCNameLists();
        DeleteBCDefaultDataLists();
        DeleteCDNameLists();
        DeleteCDNameLists();  // releasing twice is harmless
        ASSERT_NE(BCGetBCNameListW(), nullptr);
        ASSERT_NE(BCGetBCDefaultDataListW(), nullptr);
        ASSERT_NE(BCGetCDNameListW(), nullptr);
        EXPECT_EQ(Copy(BCGetBCNameListW(), types), names);
        EXPECT_EQ(Copy(BCGetBCDefaultDataListW(), types), data);
        EXPECT_EQ(Copy(BCGetCDNameListW(), methods), cdNames);
    }
}

TEST(BCCatalog, ConcurrentFirstUseBuildsOneList)
{
    DeleteBCNameLists();
    std::vector<const wchar_t* const*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = BCGetBCNameListW(); });
    for (std::thread& t : threads) t.join();
    ASSERT_NE(seen[0], nullptr);
    for (const wchar_t* const* list : seen) EXPECT_EQ(list, seen[0]);
    EXPECT_EQ(std::wstring(seen[0][BCT_CODE128]), Widen(BCGetBCNameListA()[BCT_CODE128]));
}
