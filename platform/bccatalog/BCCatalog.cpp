// The symbology catalogue. One row per barcode type holds everything the
// library asks of a type; the narrow lists are derived from the rows at
// compile time, the wide ones on first use.
#include "bccatalog/BCCatalog.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace {

// A print-ratio group: the default ratio text (bar classes first, then space
// classes, in modules), what its fields mean, and the class counts.
struct Ratio {
    const char* pszRatio;
    const char* pszHint;
    int nBars;
    int nSpaces;
};

constexpr Ratio kNoRatio{"", "", 0, 0};
// Class C carries the single wide element of the characters that have only
// one, so that every Code 11 character is equally wide (7.48 modules).
constexpr Ratio kCode11{"1:2.24:3.48:1:2.24", "narrow bar:wide bar:single wide bar:narrow space:wide space", 3,
                        2};
constexpr Ratio kMatrix25{"1:3:4.5:1:3", "narrow bar:wide bar:start/stop bar:narrow space:wide space", 3, 2};
constexpr Ratio kPlesseyBidi{"1:2:3:1:2", "narrow bar:wide bar:stop bar:narrow space:wide space", 3, 2};
constexpr Ratio kTwoWidth{"1:3:1:3", "narrow bar:wide bar:narrow space:wide space", 2, 2};
constexpr Ratio kPZN{"1:2.5:1:2.5", "narrow bar:wide bar:narrow space:wide space", 2, 2};
// Industrial and IATA 2 of 5 separate their bars by narrow spaces only.
constexpr Ratio kTwoBarsOneSpace{"1:3:1", "narrow bar:wide bar:space", 2, 1};
constexpr Ratio kNarrowWide2{"1:2:1:2", "narrow bar:wide bar:narrow space:wide space", 2, 2};
constexpr Ratio kPharma{"1:3:2:4:2:3", "narrow bar:wide bar:narrow second bar:wide second bar:gap:wide gap", 4, 2};
constexpr Ratio kKorean{"1:3:4", "bar:narrow space:wide space", 1, 2};
constexpr Ratio kModules4{"1:2:3:4:1:2:3:4",
                          "bar 1:bar 2:bar 3:bar 4:space 1:space 2:space 3:space 4 (modules)", 4, 4};
constexpr Ratio kModule1{"1:1", "bar:space (one module each)", 1, 1};
constexpr Ratio kPDF417{"1:2:3:4:5:6:7:8:1:2:3:4:5:6", "bars of 1 to 8 modules:spaces of 1 to 6 modules", 8, 6};
constexpr Ratio kMicroPDF417{"1:2:3:4:5:6:1:2:3:4:5:6", "bars of 1 to 6 modules:spaces of 1 to 6 modules", 6, 6};
constexpr Ratio kDataBar{"1:2:3:4:5:6:7:8:9:1:2:3:4:5:6:7:8:9", "bars of 1 to 9 modules:spaces of 1 to 9 modules",
                         9, 9};

struct Entry {
    int nType;
    const char* pszName;
    tag_BCInfo info;
};

constexpr Entry E(int type, const char* name, tag_CDMethod method, const Ratio& ratio, int maxLen, const char* data)
{
    return Entry{type, name, tag_BCInfo{0, 0, method, ratio.pszRatio, ratio.pszHint, ratio.nBars, ratio.nSpaces,
                                        maxLen, data}};
}

// A number kept free: no symbology, so it describes nothing.
constexpr Entry Reserved(int type) { return E(type, "", CDM_NONE, kNoRatio, 0, ""); }

// Lengths count the data characters with the check digit; where the standard
// method verifies a full-length check digit, the sample carries one, else the
// method appends it. HIBC samples leave the modulo 43 check character to the
// method, as the HIBC structure ends with it.
constexpr Entry s_aEntries[] = {
    E(0, "None", CDM_NONE, kNoRatio, 0, ""),
    E(1, "Code 11", CDM_CODE11_CK, kCode11, 0, "123-45"),
    E(2, "2 of 5 Matrix", CDM_MOD10, kMatrix25, 0, "1234567"),
    E(3, "2 of 5 Interleaved", CDM_MOD10, kTwoWidth, 0, "1234567"),
    E(4, "2 of 5 IATA", CDM_MOD10, kTwoBarsOneSpace, 0, "1234567"),
    E(5, "2 of 5 Matrix (alternative)", CDM_MOD10, kMatrix25, 0, "1234567"),
    E(6, "2 of 5 Data Logic", CDM_MOD10, kTwoWidth, 0, "1234567"),
    E(7, "2 of 5 Industrial", CDM_MOD10, kTwoBarsOneSpace, 0, "1234567"),
    E(8, "Code 39", CDM_MOD43, kTwoWidth, 0, "CODE 39"),
    E(9, "Code 39 Full ASCII", CDM_MOD43, kTwoWidth, 0, "Code 39"),
    E(10, "EAN-8", CDM_EAN8, kModules4, 8, "40123455"),
    E(11, "EAN-8 + 2", CDM_EAN8, kModules4, 10, "4012345512"),
    E(12, "EAN-8 + 5", CDM_EAN8, kModules4, 13, "4012345552495"),
    E(13, "EAN-13", CDM_EAN13, kModules4, 13, "4006381333931"),
    E(14, "EAN-13 + 2", CDM_EAN13, kModules4, 15, "400638133393112"),
    E(15, "EAN-13 + 5", CDM_EAN13, kModules4, 18, "400638133393152495"),
    E(16, "GS1-128", CDM_GS1_128, kModules4, 0, "010001234567890510ABC123"),
    E(17, "UPC-A (no composite)", CDM_UPCA, kModules4, 12, "036000291452"),
    E(18, "Codabar", CDM_MOD16, kTwoWidth, 0, "A123456B"),
    Reserved(19),
    E(20, "Code 128", CDM_CODE128, kModules4, 0, "Code 128"),
    E(21, "Deutsche Post Leitcode", CDM_DP_LEITCODE, kTwoWidth, 14, "2132103200100"),
    E(22, "Deutsche Post Identcode", CDM_DP_IDENTCODE, kTwoWidth, 12, "56310243031"),
    Reserved(23),
    Reserved(24),
    // The encoder writes C and K itself; the method adds nothing here.
    E(25, "Code 93", CDM_MOD47, kModules4, 0, "CODE 93"),
    Reserved(26),
    Reserved(27),
    E(28, "Flattermarken", CDM_NONE, kModule1, 0, "1234567890"),
    E(29, "GS1 DataBar", CDM_EAN14, kDataBar, 14, "00012345678905"),
    E(30, "GS1 DataBar Limited", CDM_EAN14, kDataBar, 14, "00012345678905"),
    // Element strings carry their own check digits.
    E(31, "GS1 DataBar Expanded", CDM_NONE, kDataBar, 0, "010001234567890510ABC123"),
    // Telepen computes its modulo 127 check character in the encoder.
    E(32, "Telepen", CDM_NONE, kTwoWidth, 0, "Telepen"),
    // The GS1-128 method is refused on this type, so its standard is none.
    E(33, "GS1-128 (no composite)", CDM_NONE, kModules4, 0, "010001234567890510ABC123"),
    E(34, "UPC-A", CDM_UPCA, kModules4, 12, "036000291452"),
    E(35, "UPC-A + 2", CDM_UPCA, kModules4, 14, "03600029145212"),
    E(36, "UPC-A + 5", CDM_UPCA, kModules4, 17, "03600029145252495"),
    E(37, "UPC-E", CDM_UPCE, kModules4, 8, "01234565"),
    E(38, "UPC-E + 2", CDM_UPCE, kModules4, 10, "0123456512"),
    E(39, "UPC-E + 5", CDM_UPCE, kModules4, 13, "0123456552495"),
    E(40, "PostNet 5", CDM_POSTNET, kModule1, 6, "12345"),
    E(41, "PostNet 6", CDM_POSTNET, kModule1, 6, "123455"),
    E(42, "PostNet 9", CDM_POSTNET, kModule1, 10, "123456789"),
    E(43, "PostNet 10", CDM_POSTNET, kModule1, 10, "1234567895"),
    E(44, "PostNet 11", CDM_POSTNET, kModule1, 12, "12345678901"),
    E(45, "PostNet 12", CDM_POSTNET, kModule1, 12, "123456789014"),
    E(46, "Plessey", CDM_PLESSEY_CRC, kNarrowWide2, 0, "1234ABCD"),
    E(47, "MSI", CDM_MSI_MOD10, kNarrowWide2, 0, "1234567"),
    E(48, "SSCC-18", CDM_MOD10, kModules4, 18, "376104250021234569"),
    Reserved(49),
    E(50, "LOGMARS", CDM_MOD43, kTwoWidth, 0, "LOGMARS"),
    E(51, "Pharmacode", CDM_NONE, kPharma, 0, "1234"),
    E(52, "PZN", CDM_PZN, kPZN, 7, "1234562"),
    E(53, "Pharmacode two-track", CDM_NONE, kModule1, 0, "1234"),
    Reserved(54),
    E(55, "PDF417", CDM_NONE, kPDF417, 0, "PDF417"),
    E(56, "PDF417 truncated", CDM_NONE, kPDF417, 0, "PDF417 truncated"),
    E(57, "MaxiCode", CDM_NONE, kNoRatio, 0, "MaxiCode"),
    E(58, "QR Code", CDM_NONE, kModule1, 0, "QR Code"),
    E(59, "Code 128 A", CDM_CODE128, kModules4, 0, "CODE 128 A"),
    E(60, "Code 128 B", CDM_CODE128, kModules4, 0, "Code 128 B"),
    E(61, "Code 128 C", CDM_CODE128, kModules4, 0, "1234567890"),
    E(62, "Code 93 Full ASCII", CDM_MOD47, kModules4, 0, "Code 93"),
    // Australia Post protects its data with Reed-Solomon parity, not a
    // check digit; these four carry the 8-digit delivery point identifier.
    E(63, "Australia Post Standard Customer", CDM_NONE, kModule1, 8, "56439111"),
    E(64, "Australia Post Customer 2", CDM_NONE, kModule1, 0, "56439111ABA 9"),
    E(65, "Australia Post Customer 3", CDM_NONE, kModule1, 0, "56439111ABCdef123"),
    E(66, "Australia Post Reply Paid", CDM_NONE, kModule1, 8, "56439111"),
    E(67, "Australia Post Routing", CDM_NONE, kModule1, 8, "56439111"),
    E(68, "Australia Post Redirection", CDM_NONE, kModule1, 8, "56439111"),
    E(69, "ISBN (EAN-13 + 5)", CDM_EAN13, kModules4, 18, "978316148410090000"),
    E(70, "RM4SCC", CDM_RM4SCC, kModule1, 0, "SN34RD1A"),
    E(71, "Data Matrix", CDM_NONE, kModule1, 0, "Data Matrix"),
    E(72, "EAN-14", CDM_EAN14, kModules4, 14, "04012345123456"),
    Reserved(73),
    E(74, "Codablock-F", CDM_NONE, kModules4, 0, "Codablock-F"),
    E(75, "NVE-18", CDM_MOD10, kModules4, 18, "340123450000000017"),
    // The modulo 19 check symbol belongs to the encoder.
    E(76, "Japanese Postal", CDM_NONE, kModule1, 0, "26300233-5"),
    E(77, "Korean Postal Authority", CDM_KOREAN_POSTAL, kKorean, 7, "1234569"),
    E(78, "GS1 DataBar Truncated", CDM_EAN14, kDataBar, 14, "00012345678905"),
    E(79, "GS1 DataBar Stacked", CDM_EAN14, kDataBar, 14, "00012345678905"),
    E(80, "GS1 DataBar Stacked Omnidirectional", CDM_EAN14, kDataBar, 14, "00012345678905"),
    E(81, "GS1 DataBar Expanded Stacked", CDM_NONE, kDataBar, 0, "010001234567890510ABC123"),
    E(82, "Planet 12", CDM_PLANET, kModule1, 12, "401234567891"),
    E(83, "Planet 14", CDM_PLANET, kModule1, 14, "40123456789010"),
    E(84, "MicroPDF417", CDM_NONE, kMicroPDF417, 0, "MicroPDF417"),
    // USPS-B-3200: a 20-digit tracking code and an 11-digit routing code.
    E(85, "USPS Intelligent Mail", CDM_NONE, kModule1, 0, "0123456709498765432101234567891"),
    E(86, "Plessey bidirectional", CDM_PLESSEY_CRC, kPlesseyBidi, 0, "1234ABCD"),
    E(87, "Telepen numeric", CDM_NONE, kTwoWidth, 0, "1234567890"),
    E(88, "EAN-128", CDM_GS1_128, kModules4, 0, "010001234567890510ABC123"),
    E(89, "ITF-14", CDM_MOD10, kTwoWidth, 14, "15400141288763"),
    E(90, "KIX", CDM_NONE, kModule1, 0, "1231FZ13XA"),
    E(91, "BC412", CDM_NONE, kModule1, 0, "BC412SEMI"),
    E(92, "Aztec Code", CDM_NONE, kModule1, 0, "Aztec Code"),
    E(93, "DAFT", CDM_NONE, kModule1, 0, "DAFTFADT"),
    E(94, "Italian Postal 2 of 5", CDM_ITLPOST25, kTwoWidth, 12, "123456789012"),
    Reserved(95),
    // The parcel label's own modulo 36 check character is printed, not
    // encoded.
    E(96, "DPD parcel label", CDM_CODE128, kModules4, 28, "%007110601782532948375101276"),
    E(97, "Micro QR Code", CDM_NONE, kModule1, 0, "12345678"),
    E(98, "HIBC LIC Code 128", CDM_MOD43, kModules4, 0, "+A123BJC5D6E71"),
    E(99, "HIBC LIC Code 39", CDM_MOD43, kTwoWidth, 0, "+A123BJC5D6E71"),
    E(100, "HIBC PAS Code 128", CDM_MOD43, kModules4, 0, "+/ACMRN123456"),
    E(101, "HIBC PAS Code 39", CDM_MOD43, kTwoWidth, 0, "+/ACMRN123456"),
    E(102, "HIBC LIC Data Matrix", CDM_MOD43, kModule1, 0, "+A123BJC5D6E71"),
    E(103, "HIBC PAS Data Matrix", CDM_MOD43, kModule1, 0, "+/ACMRN123456"),
    E(104, "HIBC LIC QR Code", CDM_MOD43, kModule1, 0, "+A123BJC5D6E71"),
    E(105, "HIBC PAS QR Code", CDM_MOD43, kModule1, 0, "+/ACMRN123456"),
    E(106, "HIBC LIC PDF417", CDM_MOD43, kPDF417, 0, "+A123BJC5D6E71"),
    E(107, "HIBC PAS PDF417", CDM_MOD43, kPDF417, 0, "+/ACMRN123456"),
    E(108, "HIBC LIC MicroPDF417", CDM_MOD43, kMicroPDF417, 0, "+A123BJC5D6E71"),
    E(109, "HIBC PAS MicroPDF417", CDM_MOD43, kMicroPDF417, 0, "+/ACMRN123456"),
    E(110, "HIBC LIC Codablock-F", CDM_MOD43, kModules4, 0, "+A123BJC5D6E71"),
    E(111, "HIBC PAS Codablock-F", CDM_MOD43, kModules4, 0, "+/ACMRN123456"),
};

constexpr int kTypeCount = static_cast<int>(std::size(s_aEntries));
static_assert(kTypeCount == BCT_COUNT, "one catalogue row per barcode type");

constexpr bool RowsInTypeOrder()
{
    for (int i = 0; i < kTypeCount; ++i) {
        if (s_aEntries[i].nType != i) return false;
        // The standard method names a real method, never the indirection.
        if (s_aEntries[i].info.eCDMethod == CDM_STANDARD) return false;
    }
    return true;
}
static_assert(RowsInTypeOrder(), "catalogue rows must be indexed by type number");

// Indexed by tag_CDMethod.
constexpr const char* s_aszCDNames[] = {
    "None",
    "Standard",
    "Modulo 10",
    "Modulo 43",
    "Modulo 47 (C and K)",
    "Deutsche Post Leitcode",
    "Deutsche Post Identcode",
    "Code 11 (C)",
    "Code 11 (C and K)",
    "PostNet",
    "MSI Modulo 10",
    "MSI Modulo 10 / Modulo 10",
    "Plessey CRC",
    "EAN-8",
    "EAN-13",
    "UPC-A",
    "UPC-E",
    "GS1-128",
    "Code 128",
    "RM4SCC",
    "PZN",
    "Modulo 11 (weights 2 to 7)",
    "EAN-14",
    "Korean Postal Authority",
    "Planet",
    "Italian Postal 2 of 5",
    "Modulo 36 (ISO/IEC 7064)",
    "Modulo 16 (Codabar)",
};
constexpr int kCDCount = static_cast<int>(std::size(s_aszCDNames));
static_assert(kCDCount == CDM_COUNT, "one name per check-digit method");

// Every list ends with a null entry after its last index, for callers that
// walk it instead of counting.
template <typename Field>
constexpr std::array<const char*, kTypeCount + 1> MakeTypeList(Field field)
{
    std::array<const char*, kTypeCount + 1> list{};
    for (int i = 0; i < kTypeCount; ++i) list[i] = field(s_aEntries[i]);
    list[kTypeCount] = nullptr;
    return list;
}

constexpr auto s_aszTypeNames = MakeTypeList([](const Entry& e) { return e.pszName; });
constexpr auto s_aszDefaultData = MakeTypeList([](const Entry& e) { return e.info.pszDefaultData; });

constexpr std::array<const char*, kCDCount + 1> MakeCDList()
{
    std::array<const char*, kCDCount + 1> list{};
    for (int i = 0; i < kCDCount; ++i) list[i] = s_aszCDNames[i];
    list[kCDCount] = nullptr;
    return list;
}
constexpr auto s_aszCDList = MakeCDList();

// Answer for a number outside the catalogue, so that lookups by an unchecked
// type never dereference null.
constexpr tag_BCInfo s_tUnknown = Reserved(-1).info;

// A wide copy of a narrow list. The catalogue texts are ASCII, so widening
// byte by byte is exact.
class WideList {
public:
    explicit WideList(const char* const* narrow)
    {
        for (const char* const* p = narrow; *p; ++p) m_texts.emplace_back(*p, *p + std::char_traits<char>::length(*p));
        for (const std::wstring& s : m_texts) m_ptrs.push_back(s.c_str());
        m_ptrs.push_back(nullptr);
    }
    const wchar_t* const* Get() const { return m_ptrs.data(); }

private:
    std::vector<std::wstring> m_texts;
    std::vector<const wchar_t*> m_ptrs;
};

// Guards the lazy building and the release of the wide lists.
std::mutex s_csLists;
std::unique_ptr<WideList> s_pTypeNamesW;
std::unique_ptr<WideList> s_pDefaultDataW;
std::unique_ptr<WideList> s_pCDNamesW;

const wchar_t* const* GetWideList(std::unique_ptr<WideList>& slot, const char* const* narrow)
{
    std::lock_guard<std::mutex> lock(s_csLists);
    if (!slot) {
        try {
            slot = std::make_unique<WideList>(narrow);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    return slot->Get();
}

void DeleteWideList(std::unique_ptr<WideList>& slot)
{
    std::lock_guard<std::mutex> lock(s_csLists);
    slot.reset();
}

}  // namespace

const tag_BCInfo* BCGetBCInfoByType(int type)
{
    if (type < 0 || type >= kTypeCount) return &s_tUnknown;
    return &s_aEntries[type].info;
}

int BCGetBCTypeCount(void) { return kTypeCount; }

const char* const* BCGetBCNameListA(void) { return s_aszTypeNames.data(); }

const wchar_t* const* BCGetBCNameListW(void) { return GetWideList(s_pTypeNamesW, s_aszTypeNames.data()); }

const wchar_t* const* BCGetBCDefaultDataListW(void) { return GetWideList(s_pDefaultDataW, s_aszDefaultData.data()); }

int BCGetCDTypeCount(void) { return kCDCount; }

const char* const* BCGetCDNameListA(void) { return s_aszCDList.data(); }

const wchar_t* const* BCGetCDNameListW(void) { return GetWideList(s_pCDNamesW, s_aszCDList.data()); }

void DeleteBCNameLists() { DeleteWideList(s_pTypeNamesW); }

void DeleteBCDefaultDataLists() { DeleteWideList(s_pDefaultDataW); }

void DeleteCDNameLists() { DeleteWideList(s_pCDNamesW); }
