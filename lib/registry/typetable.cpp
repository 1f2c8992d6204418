// The type table: which descriptor serves which barcode type number, and the
// descriptors of the types whose symbologies share their operations. It is
// the one place where symbologies meet type numbers.
#include <initializer_list>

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
#include "twod/datamatrix.h"
#include "twod/maxicode.h"
#include "twod/pdf417.h"
#include "twod/qrcode.h"

namespace {

// ---- Width classes ---------------------------------------------------------

constexpr BCRatioClasses kCode11 = {"ABCab", {1, 2.24, 3.48}, {1, 2.24}};
constexpr BCRatioClasses kTwoOfFive = {"ABCab", {1, 3, 4.5}, {1, 3}};
constexpr BCRatioClasses kPlesseyBidi = {"ABCab", {1, 2, 3}, {1, 2}};
constexpr BCRatioClasses kTwoWidth = {"ABab", {1, 3}, {1, 3}};
constexpr BCRatioClasses kPZN = {"ABab", {1, 2.5}, {1, 2.5}};
constexpr BCRatioClasses kIATA = {"ABa", {1, 3}, {1}};
constexpr BCRatioClasses kPlessey = {"ABab", {1, 2}, {1, 2}};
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

// BC412 is checked but not created: its create runs and is not trusted.
BCRESULT CreateBC412(tag_BarCode* bc)
{
    _CreateBC412(bc);
    return BCE_NOT_IMPLEMENTED;
}

BCRESULT DrawQR(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect) { return DrawQRCode(bc, ctx, rect); }
void QRBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, TRectangle* out)
{
    _QRComputeBoundingRect(bc, ctx, rect, out);
}
int QRSide(tag_BarCode* bc) { return QR_GetSymbolModules(bc); }
double QRModules(tag_BarCode* bc) { return static_cast<double>(QR_GetSymbolModules(bc)) * QR_GetSymbolModules(bc); }

// ---- Descriptors -----------------------------------------------------------

constexpr uint32_t kMatrixFlags = BCF_2D | BCF_MULTIROW | BCF_NOCHECK;

constexpr BCTypeDescriptor kNone = {.flags = BCF_NOCHECK};
// Reserved numbers: two of them were once linear types and keep their classes.
constexpr BCTypeDescriptor kReservedLinear = {.ratio = &kTwoWidth, .flags = BCF_RESERVED};
constexpr BCTypeDescriptor kUnassigned = {.flags = BCF_RESERVED | BCF_UNASSIGNED};

constexpr BCTypeDescriptor kCode11Type = {.create = _CreateCode11, .check = _CheckCode11, .ratio = &kCode11};
constexpr BCTypeDescriptor kMatrix2of5 = {.create = _Create2of5, .check = kNumeric, .ratio = &kTwoOfFive};
constexpr BCTypeDescriptor kInterleaved2of5 = {
    .create = _Create2of5IL, .check = CheckWith<_CheckNumeric_EvenNumberOfDigits, 1>, .ratio = &kTwoWidth};
constexpr BCTypeDescriptor kLeitcode = [] {
    BCTypeDescriptor d = kInterleaved2of5;
    d.formatText = FormatLeitcodeText;
    return d;
}();
constexpr BCTypeDescriptor kIdentcode = [] {
    BCTypeDescriptor d = kInterleaved2of5;
    d.formatText = FormatIdentcodeText;
    return d;
}();
constexpr BCTypeDescriptor kIATA2of5 = {.create = _Create2of5IATA, .check = kNumeric, .ratio = &kIATA};
constexpr BCTypeDescriptor kDataLogic2of5 = {.create = _Create2of5DL, .check = kNumeric, .ratio = &kTwoWidth};
constexpr BCTypeDescriptor kIndustrial2of5 = {.create = _Create2of5IND, .check = kNumeric, .ratio = &kIATA};
constexpr BCTypeDescriptor kITF14 = {
    .create = _Create2of5IL, .check = CheckWith<_CheckNumeric, 14>, .ratio = &kTwoWidth};
constexpr BCTypeDescriptor kItalianPost = {.create = _Create2of5IL,
                                           .check = CheckWith<_CheckNumeric, 12>,
                                           .formatText = FormatItalianPostText,
                                           .ratio = &kTwoWidth};

constexpr BCTypeDescriptor kCode39 = {.create = _Create3of9, .check = _Check3of9, .ratio = &kTwoWidth};
constexpr BCTypeDescriptor kCode39Ext = {.create = _Create3of9Ext, .check = _CheckASCII, .ratio = &kTwoWidth};
constexpr BCTypeDescriptor kPZNType = {
    .create = _Create3of9, .check = CheckWith<_CheckPZN, 1>, .formatText = FormatPZNText, .ratio = &kPZN};
constexpr BCTypeDescriptor kHibcLic39 = {
    .create = _Create3of9, .check = CheckWith<_CheckHibcLic, 1>, .formatText = FormatHIBCText, .ratio = &kTwoWidth};
constexpr BCTypeDescriptor kHibcPas39 = [] {
    BCTypeDescriptor d = kHibcLic39;
    d.check = CheckWith<_CheckHibcPas, 1>;
    return d;
}();

constexpr BCTypeDescriptor kCode93 = {.create = _CreateCode93, .check = _CheckCode93, .ratio = &kModules4};
constexpr BCTypeDescriptor kCode93Ext = {.create = _CreateCode93Ext, .check = _CheckCode93Ext, .ratio = &kModules4};

constexpr BCTypeDescriptor kEAN8 = {.create = _CreateEAN8,
                                    .check = kLenNumeric,
                                    .formatText = FormatEanUpcText<true, true>,
                                    .ratio = &kModules4,
                                    .flags = BCF_EANUPC};
constexpr BCTypeDescriptor kEAN13 = {.create = _CreateEAN13,
                                     .check = kLenNumeric,
                                     .formatText = FormatEanUpcText<false, true>,
                                     .ratio = &kModules4,
                                     .flags = BCF_EANUPC};
constexpr BCTypeDescriptor kUPCA = {.create = _CreateUPCA,
                                    .check = kLenNumeric,
                                    .formatText = FormatEanUpcText<false, false>,
                                    .ratio = &kModules4,
                                    .flags = BCF_EANUPC};
constexpr BCTypeDescriptor kUPCAAddOn = [] {
    BCTypeDescriptor d = kUPCA;
    d.formatText = FormatEanUpcText<false, true>;
    return d;
}();
constexpr BCTypeDescriptor kUPCE = {.create = _CreateUPCE,
                                    .check = CheckWith<_CheckUPCE, 1>,
                                    .formatText = FormatEanUpcText<false, false>,
                                    .ratio = &kModules4,
                                    .flags = BCF_EANUPC};
constexpr BCTypeDescriptor kUPCEAddOn = [] {
    BCTypeDescriptor d = kUPCE;
    d.formatText = FormatEanUpcText<false, true>;
    return d;
}();

constexpr BCTypeDescriptor kCode128 = {
    .create = _CreateCode128, .check = kCode128Check, .ratio = &kModules4, .flags = BCF_CODE128};
constexpr BCTypeDescriptor kGS1128 = {.create = _CreateCode128,
                                      .check = kCode128Check,
                                      .formatText = FormatGS1Text,
                                      .ratio = &kModules4,
                                      .flags = BCF_CODE128 | BCF_GS1};
constexpr BCTypeDescriptor kSSCC18 = [] {
    BCTypeDescriptor d = kGS1128;
    d.check = CheckWith<_CheckSSCC18, 1>;
    return d;
}();
constexpr BCTypeDescriptor kEAN14 = [] {
    BCTypeDescriptor d = kGS1128;
    d.create = CreateEAN14;
    return d;
}();
constexpr BCTypeDescriptor kDPD = [] {
    BCTypeDescriptor d = kCode128;
    d.formatText = FormatDPDText;
    return d;
}();
constexpr BCTypeDescriptor kHibcLic128 = [] {
    BCTypeDescriptor d = kCode128;
    d.check = CheckWith<_CheckHibcLic, 1>; d.formatText = FormatHIBCText;
    return d;
}();
constexpr BCTypeDescriptor kHibcPas128 = [] {
    BCTypeDescriptor d = kHibcLic128;
    d.check = CheckWith<_CheckHibcPas, 1>;
    return d;
}();

constexpr BCTypeDescriptor kCodabar = {.create = _CreateCodaBar2, .check = _CheckCodaBar2, .ratio = &kTwoWidth};
constexpr BCTypeDescriptor kTelepenAlpha = {
    .create = _CreateTelepenAlpha, .check = _CheckASCII, .ratio = &kTwoWidth};
constexpr BCTypeDescriptor kTelepenNumeric = {.create = _CreateTelepen, .check = _CheckTelepen, .ratio = &kTwoWidth};
constexpr BCTypeDescriptor kPlesseyType = {.create = _CreatePlessey, .check = _CheckPlessey, .ratio = &kPlessey};
constexpr BCTypeDescriptor kPlesseyBidiType = {
    .create = _CreatePlessey, .check = _CheckPlessey, .ratio = &kPlesseyBidi};
constexpr BCTypeDescriptor kMSI = {.create = _CreateMSI, .check = kNumeric, .ratio = &kPlessey};
constexpr BCTypeDescriptor kBC412 = {.create = CreateBC412, .check = _CheckBC412, .ratio = &kSingle};

constexpr BCTypeDescriptor kQRCode = {.create = _CreateQRCode,
                                      .draw = DrawQR,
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
constexpr BCTypeDescriptor kMicroQR = [] {
    BCTypeDescriptor d = kQRCode;
    d.flags = kMatrixFlags | BCF_SQUARE;
    return d;
}();

// ---- The table -------------------------------------------------------------

struct Row {
    std::initializer_list<int> types;
    const BCTypeDescriptor* descriptor;
};

const Row kRows[] = {
    {{BCT_NONE}, &kNone},
    {{19, 95}, &kReservedLinear},
    {{23, 24, 26, 27, 49, 54, 73}, &kUnassigned},
    {{BCT_CODE11}, &kCode11Type},
    {{BCT_2OF5_MATRIX, BCT_2OF5_MATRIX_ALT}, &kMatrix2of5},
    {{BCT_2OF5_INTERLEAVED}, &kInterleaved2of5},
    {{BCT_DP_LEITCODE}, &kLeitcode},
    {{BCT_DP_IDENTCODE}, &kIdentcode},
    {{BCT_2OF5_IATA}, &kIATA2of5},
    {{BCT_2OF5_DATALOGIC}, &kDataLogic2of5},
    {{BCT_2OF5_INDUSTRIAL}, &kIndustrial2of5},
    {{BCT_ITF14}, &kITF14},
    {{BCT_ITALIAN_POSTAL_2OF5}, &kItalianPost},
    {{BCT_CODE39, BCT_LOGMARS}, &kCode39},
    {{BCT_CODE39_FULLASCII}, &kCode39Ext},
    {{BCT_PZN}, &kPZNType},
    {{BCT_HIBC_LIC_39}, &kHibcLic39},
    {{BCT_HIBC_PAS_39}, &kHibcPas39},
    {{BCT_CODE93}, &kCode93},
    {{BCT_CODE93_FULLASCII}, &kCode93Ext},
    {{BCT_EAN8, BCT_EAN8_P2, BCT_EAN8_P5}, &kEAN8},
    {{BCT_EAN13, BCT_EAN13_P2, BCT_EAN13_P5, BCT_ISBN}, &kEAN13},
    {{BCT_UPCA_NOCC, BCT_UPCA}, &kUPCA},
    {{BCT_UPCA_P2, BCT_UPCA_P5}, &kUPCAAddOn},
    {{BCT_UPCE}, &kUPCE},
    {{BCT_UPCE_P2, BCT_UPCE_P5}, &kUPCEAddOn},
    {{BCT_CODE128, BCT_CODE128A, BCT_CODE128B, BCT_CODE128C}, &kCode128},
    {{BCT_GS1_128, BCT_GS1_128_NOCC, BCT_EAN128}, &kGS1128},
    {{BCT_SSCC18, BCT_NVE18}, &kSSCC18},
    {{BCT_EAN14}, &kEAN14},
    {{BCT_DPD}, &kDPD},
    {{BCT_HIBC_LIC_128}, &kHibcLic128},
    {{BCT_HIBC_PAS_128}, &kHibcPas128},
    {{BCT_CODABAR}, &kCodabar},
    {{BCT_TELEPEN}, &kTelepenAlpha},
    {{BCT_TELEPEN_NUMERIC}, &kTelepenNumeric},
    {{BCT_PLESSEY}, &kPlesseyType},
    {{BCT_PLESSEY_BIDIRECTIONAL}, &kPlesseyBidiType},
    {{BCT_MSI}, &kMSI},
    {{BCT_BC412}, &kBC412},
    {{BCT_FLATTERMARKEN}, &g_FlattermarkenType},
    {{BCT_POSTNET5, BCT_POSTNET6, BCT_POSTNET9, BCT_POSTNET10, BCT_POSTNET11, BCT_POSTNET12}, &g_PostNetType},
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
    {{BCT_RSS14, BCT_RSS_LIMITED, BCT_RSS14_TRUNCATED}, &g_DataBarType},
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

// Installs the table when the library starts.
struct Installer {
    Installer()
    {
        static const BCTypeDescriptor* table[BCT_COUNT] = {};
        for (const Row& row : kRows)
            for (int t : row.types) table[t] = row.descriptor;
        BCInstallTypeTable(table);
    }
};
const Installer s_installer;

}  // namespace
