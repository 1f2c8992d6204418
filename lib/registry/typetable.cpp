// The type table: which descriptor serves which barcode type number, and the
// descriptors of the types whose symbologies share their operations. It is
// the one place where symbologies meet type numbers.
#include <initializer_list>

#include "core/compositeops.h"
#include "core/statics.h"
#include "core/typeregistry.h"
#include "linear/code128.h"
#include "linear/databar.h"
#include "linear/linear.h"
#include "linear/linearcheck.h"
#include "linear/postal.h"
#include "render/barcsize.h"
#include "render/textformat.h"
#include "twod/aztec.h"
#include "twod/codablockf.h"
#include "twod/composite.h"
#include "twod/datamatrix.h"
#include "twod/maxicode.h"
#include "twod/pdf417.h"
#include "twod/qrcode.h"

namespace {

// ---- Width classes ---------------------------------------------------------

constexpr BCRatioClasses kModules4 = {"ABCDabcd", {1, 2, 3, 4}, {1, 2, 3, 4}};
constexpr BCRatioClasses kSingle = {"Aa", {1}, {1}};

// ---- Shared operations -----------------------------------------------------

template <BCRESULT (*Check)(tag_BarCode*, int), int Arg>
BCRESULT CheckWith(tag_BarCode* bc)
{
    return Check(bc, Arg);
}

constexpr auto kNumeric = CheckWith<_CheckNumeric, 0>;
constexpr auto kLenNumeric = CheckWith<_CheckLenNumeric, 1>;
constexpr auto kCode128Check = CheckWith<_CheckCode128, 1>;

BCRESULT CreateEAN14(tag_BarCode* bc)
{
    const BCRESULT hr = _PrepareEAN14(bc);
    return hr == BCE_OK ? _CreateCode128(bc) : hr;
}

void QRBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, TRectangle* out)
{
    _QRComputeBoundingRect(bc, ctx, rect, out);
}
int QRSide(tag_BarCode* bc) { return QR_GetSymbolModules(bc); }
double QRModules(tag_BarCode* bc) { return static_cast<double>(QR_GetSymbolModules(bc)) * QR_GetSymbolModules(bc); }

// ---- Check-digit methods, positions, format switches ----------------------

// Every list ends with -1 and fits the five entries callers index.
constexpr int kListEAN8[5] = {0, 1, 13, -1, -1};
constexpr int kListEAN13[5] = {0, 1, 14, -1, -1};
constexpr int kListGS1_128[5] = {0, 1, 17, 2, -1};
constexpr int kListUPCA[5] = {0, 1, 15, -1, -1};
constexpr int kListCode128[5] = {0, 1, 18, 2, -1};
constexpr int kListUPCE[5] = {0, 1, 16, -1, -1};
constexpr int kListParcel[5] = {0, 1, 18, -1, -1};


// Check digits go before an add-on of 2 or 5 digits, or before Codabar's
// stop character.
template <int Main>
int BeforeAddOn(const char*, int len)
{
    return len < Main ? len : Main;
}

// Copies a descriptor with changes.
template <typename Change>
constexpr BCTypeDescriptor Like(BCTypeDescriptor d, Change change)
{
    change(d);
    return d;
}

// ---- Descriptors -----------------------------------------------------------

constexpr uint32_t kMatrixFlags = BCF_2D | BCF_MULTIROW | BCF_NOCHECK;

constexpr BCTypeDescriptor kNone = {.flags = BCF_NOCHECK};
// Reserved numbers: two of them were once linear types and keep their classes.
constexpr BCTypeDescriptor kReservedLinear = {.ratio = &g_TwoWidthClasses, .flags = BCF_RESERVED};
constexpr BCTypeDescriptor kUnassigned = {.flags = BCF_RESERVED | BCF_UNASSIGNED};

// EAN/UPC (which of them take a composite component is the composite
// table's to say); the check digit of those with an add-on goes before it.
constexpr BCTypeDescriptor kEAN8 = {.create = _CreateEAN8,
                                    .check = kLenNumeric,
                                    .formatText = FormatEanUpcText<true, true>,
                                    .ratio = &kModules4,
                                    .flags = BCF_EANUPC,
                                    .checkDigitMethods = kListEAN8};
constexpr BCTypeDescriptor kEAN8AddOn = Like(kEAN8, [](BCTypeDescriptor& d) { d.checkDigitPos = BeforeAddOn<7>; });
constexpr BCTypeDescriptor kEAN13 = {.create = _CreateEAN13,
                                     .check = kLenNumeric,
                                     .formatText = FormatEanUpcText<false, true>,
                                     .ratio = &kModules4,
                                     .flags = BCF_EANUPC,
                                     .checkDigitMethods = kListEAN13};
constexpr BCTypeDescriptor kEAN13AddOn = Like(kEAN13, [](BCTypeDescriptor& d) { d.checkDigitPos = BeforeAddOn<12>; });
constexpr BCTypeDescriptor kUPCA = {.create = _CreateUPCA,
                                        .check = kLenNumeric,
                                        .formatText = FormatEanUpcText<false, false>,
                                        .ratio = &kModules4,
                                        .flags = BCF_EANUPC,
                                        .checkDigitMethods = kListUPCA};
constexpr BCTypeDescriptor kUPCAAddOn = Like(kUPCA, [](BCTypeDescriptor& d) {
    d.formatText = FormatEanUpcText<false, true>;
    d.checkDigitPos = BeforeAddOn<11>;
});
constexpr BCTypeDescriptor kUPCE = {.create = _CreateUPCE,
                                    .check = CheckWith<_CheckUPCE, 1>,
                                    .formatText = FormatEanUpcText<false, false>,
                                    .ratio = &kModules4,
                                    .flags = BCF_EANUPC,
                                    .checkDigitMethods = kListUPCE};
constexpr BCTypeDescriptor kUPCEAddOn = Like(kUPCE, [](BCTypeDescriptor& d) {
    d.formatText = FormatEanUpcText<false, true>;
    d.checkDigitPos = BeforeAddOn<7>;
});

constexpr BCTypeDescriptor kCode128 = {.create = _CreateCode128,
                                       .check = kCode128Check,
                                       .ratio = &kModules4,
                                       .flags = BCF_CODE128,
                                       .checkDigitMethods = kListCode128};
constexpr BCTypeDescriptor kCode128A = Like(kCode128, [](BCTypeDescriptor& d) { d.formatCodeSet = 'A'; });
constexpr BCTypeDescriptor kCode128B = Like(kCode128, [](BCTypeDescriptor& d) { d.formatCodeSet = 'B'; });
constexpr BCTypeDescriptor kCode128C = Like(kCode128, [](BCTypeDescriptor& d) { d.formatCodeSet = 'C'; });
constexpr BCTypeDescriptor kGS1128 = {.create = _CreateCode128,
                                          .check = kCode128Check,
                                          .formatText = FormatGS1Text,
                                          .ratio = &kModules4,
                                          .flags = BCF_CODE128 | BCF_GS1,
                                          .checkDigitMethods = kListGS1_128};
// SSCC-18: AI 00, the data, its check digit.
constexpr BCTypeDescriptor kSSCC18 = Like(kGS1128, [](BCTypeDescriptor& d) {
    d.check = CheckWith<_CheckSSCC18, 1>;
    d.checkDigitMethods = g_CheckListMod10;
    d.fixedFormat = "00&^";
});
constexpr BCTypeDescriptor kEAN14 = Like(kGS1128, [](BCTypeDescriptor& d) {
    d.create = CreateEAN14;
    d.checkDigitMethods = g_CheckListEAN14;
});
constexpr BCTypeDescriptor kDPD = Like(kCode128, [](BCTypeDescriptor& d) {
    d.formatText = FormatDPDText;
    d.checkDigitMethods = kListParcel;
});
constexpr BCTypeDescriptor kHibcLic128 = Like(kCode128, [](BCTypeDescriptor& d) {
    d.check = CheckWith<_CheckHibcLic, 1>;
    d.formatText = FormatHIBCText;
    d.checkDigitMethods = g_CheckListHIBC;
});
constexpr BCTypeDescriptor kHibcPas128 =
    Like(kHibcLic128, [](BCTypeDescriptor& d) { d.check = CheckWith<_CheckHibcPas, 1>; });

constexpr BCTypeDescriptor kQRCode = {.create = _CreateQRCode,
                                      .draw = DrawQRCode,
                                      .boundingRect = QRBoundingRect,
                                      .columns = QRSide,
                                      .rows = QRSide,
                                      .countModules = QRModules,
                                      .countRows = QRSide,
                                      .ratio = &kSingle,
                                      .elementSize = 2,
                                      .defaultCodePage = "CP932",
                                      .fnc1 = BCFNC1_FUNCTION,
                                      .flags = kMatrixFlags | BCF_SQUARE | BCF_ESC_QR_MODES};
constexpr BCTypeDescriptor kMicroQR = Like(kQRCode, [](BCTypeDescriptor& d) { d.flags = kMatrixFlags | BCF_SQUARE; });

// ---- The table -------------------------------------------------------------

struct Row {
    std::initializer_list<int> types;
    const BCTypeDescriptor* descriptor;
};

const Row kRows[] = {
    {{BCT_NONE}, &kNone},
    {{19, 95}, &kReservedLinear},
    {{23, 24, 26, 27, 49, 54, 73}, &kUnassigned},
    {{BCT_CODE11}, &g_Code11Type},
    {{BCT_2OF5_MATRIX, BCT_2OF5_MATRIX_ALT}, &g_Matrix2of5Type},
    {{BCT_2OF5_INTERLEAVED}, &g_Interleaved2of5Type},
    {{BCT_DP_LEITCODE}, &g_LeitcodeType},
    {{BCT_DP_IDENTCODE}, &g_IdentcodeType},
    {{BCT_2OF5_IATA}, &g_IATA2of5Type},
    {{BCT_2OF5_DATALOGIC}, &g_DataLogic2of5Type},
    {{BCT_2OF5_INDUSTRIAL}, &g_Industrial2of5Type},
    {{BCT_ITF14}, &g_ITF14Type},
    {{BCT_ITALIAN_POSTAL_2OF5}, &g_ItalianPostal2of5Type},
    {{BCT_CODE39, BCT_LOGMARS}, &g_Code39Type},
    {{BCT_CODE39_FULLASCII}, &g_Code39FullAsciiType},
    {{BCT_PZN}, &g_PZNType},
    {{BCT_HIBC_LIC_39}, &g_HibcLic39Type},
    {{BCT_HIBC_PAS_39}, &g_HibcPas39Type},
    {{BCT_CODE93}, &g_Code93Type},
    {{BCT_CODE93_FULLASCII}, &g_Code93FullAsciiType},
    {{BCT_EAN8}, &kEAN8},
    {{BCT_EAN8_P2, BCT_EAN8_P5}, &kEAN8AddOn},
    {{BCT_EAN13}, &kEAN13},
    {{BCT_EAN13_P2, BCT_EAN13_P5, BCT_ISBN}, &kEAN13AddOn},
    {{BCT_UPCA, BCT_UPCA_NOCC}, &kUPCA},
    {{BCT_UPCA_P2, BCT_UPCA_P5}, &kUPCAAddOn},
    {{BCT_UPCE}, &kUPCE},
    {{BCT_UPCE_P2, BCT_UPCE_P5}, &kUPCEAddOn},
    {{BCT_CODE128}, &kCode128},
    {{BCT_CODE128A}, &kCode128A},
    {{BCT_CODE128B}, &kCode128B},
    {{BCT_CODE128C}, &kCode128C},
    {{BCT_GS1_128, BCT_EAN128, BCT_GS1_128_NOCC}, &kGS1128},
    {{BCT_SSCC18, BCT_NVE18}, &kSSCC18},
    {{BCT_EAN14}, &kEAN14},
    {{BCT_DPD}, &kDPD},
    {{BCT_HIBC_LIC_128}, &kHibcLic128},
    {{BCT_HIBC_PAS_128}, &kHibcPas128},
    {{BCT_CODABAR}, &g_CodabarType},
    {{BCT_TELEPEN}, &g_TelepenType},
    {{BCT_TELEPEN_NUMERIC}, &g_TelepenNumericType},
    {{BCT_PLESSEY}, &g_PlesseyType},
    {{BCT_PLESSEY_BIDIRECTIONAL}, &g_PlesseyBidiType},
    {{BCT_MSI}, &g_MSIType},
    {{BCT_BC412}, &g_BC412Type},
    {{BCT_FLATTERMARKEN}, &g_FlattermarkenType},
    {{BCT_POSTNET5, BCT_POSTNET9, BCT_POSTNET11}, &g_PostNetType},
    {{BCT_POSTNET6, BCT_POSTNET10, BCT_POSTNET12}, &g_PostNetFixedType},
    {{BCT_PLANET12, BCT_PLANET14}, &g_PlanetType},
    {{BCT_AUSPOST_STANDARD, BCT_AUSPOST_CUSTOMER2, BCT_AUSPOST_CUSTOMER3, BCT_AUSPOST_REPLYPAID,
      BCT_AUSPOST_ROUTING, BCT_AUSPOST_REDIRECTION},
     &g_AusPostType},
    {{BCT_JAPANESE_POSTAL}, &g_JapanesePostalType},
    {{BCT_DAFT}, &g_DAFTType},
    {{BCT_RM4SCC}, &g_RM4SCCType},
    {{BCT_KIX}, &g_KIXType},
    {{BCT_USPS_ONECODE4CB}, &g_OneCodeType},
    {{BCT_PHARMACODE}, &g_PharmacodeType},
    {{BCT_PHARMACODE_2TRACK}, &g_Pharmacode2TrackType},
    {{BCT_KOREAN_POSTAL}, &g_KoreanPostalType},
    {{BCT_RSS14}, &g_DataBarType},
    {{BCT_RSS_LIMITED, BCT_RSS14_TRUNCATED}, &g_DataBarLimitedType},
    {{BCT_RSS_EXPANDED}, &g_DataBarExpandedType},
    {{BCT_RSS14_STACKED, BCT_RSS14_STACKED_OMNI}, &g_DataBarStackedType},
    {{BCT_RSS_EXPANDED_STACKED}, &g_DataBarExpandedStackedType},
    {{BCT_PDF417, BCT_HIBC_LIC_PDF417, BCT_HIBC_PAS_PDF417}, &g_PDF417Type},
    {{BCT_PDF417_TRUNCATED}, &g_PDF417TruncatedType},
    {{BCT_MICROPDF417}, &g_MicroPDF417Type},
    {{BCT_HIBC_LIC_MICROPDF417, BCT_HIBC_PAS_MICROPDF417}, &g_HibcMicroPDF417Type},
    {{BCT_MAXICODE}, &g_MaxiCodeType},
    {{BCT_QRCODE, BCT_HIBC_LIC_QRCODE, BCT_HIBC_PAS_QRCODE}, &kQRCode},
    {{BCT_MICROQR}, &kMicroQR},
    {{BCT_DATAMATRIX, BCT_HIBC_LIC_DATAMATRIX, BCT_HIBC_PAS_DATAMATRIX}, &g_DataMatrixType},
    {{BCT_AZTEC}, &g_AztecType},
    {{BCT_CODABLOCKF, BCT_HIBC_LIC_CODABLOCKF, BCT_HIBC_PAS_CODABLOCKF}, &g_CodablockFType},
};

// Installs the table, and hands the core the symbologies' releases of their
// lists, when the library starts.
struct Installer {
    Installer()
    {
        static const BCTypeDescriptor* table[BCT_COUNT] = {};
        for (const Row& row : kRows)
            for (int t : row.types) table[t] = row.descriptor;
        BCInstallTypeTable(table);
        BCInstallCompositeOps(&g_compositeOps);
        static const BCStaticsRelease lists[] = {DeletePDFVersionNames, DeleteDataMatrixSizes, DeleteAztecSizes,
                                                 DeleteQRCodeVersions, nullptr};
        _SetStaticsReleases(_DeInitGeneratorPolynomsPDF417, lists);
    }
};
const Installer s_installer;

}  // namespace
