// The type table: which descriptor serves which barcode type numbers. Every
// symbology's descriptor lives beside its encoder; the table only names it,
// and is the one place where descriptors meet type numbers.
#include <initializer_list>

#include "core/compositeops.h"
#include "core/typeregistry.h"
#include "linear/code128.h"
#include "linear/databar.h"
#include "linear/linear.h"
#include "linear/postal.h"
#include "twod/aztec.h"
#include "twod/codablockf.h"
#include "twod/composite.h"
#include "twod/datamatrix.h"
#include "twod/maxicode.h"
#include "twod/pdf417.h"
#include "twod/qrcode.h"

namespace {

// ---- Numbers without a symbology of their own ------------------------------

constexpr BCTypeDescriptor kNone = {.flags = BCF_NOCHECK};
// Reserved numbers: two of them were once linear types and keep their classes.
constexpr BCTypeDescriptor kReservedLinear = {.ratio = &g_TwoWidthClasses, .flags = BCF_RESERVED};
// Carries both flags and, unlike kReservedLinear, names no ratio classes. Members left out of the
// braces take their defaults, so a test that must tell these numbers from the two reserved linear
// ones can use BCF_UNASSIGNED.
constexpr BCTypeDescriptor kUnassigned = {.flags = BCF_RESERVED | BCF_UNASSIGNED};

// ---- The table -------------------------------------------------------------

struct Row {
    // An initializer_list does not own its numbers. The arrays behind these lists live as long as
    // kRows because each list is written in braces directly in its initialiser; a Row filled by
    // assignment from a temporary list would be left pointing at dead storage.
    std::initializer_list<int> types;
    // Not owned. The bare pointer is copied into the installed table, so a descriptor must have
    // static storage, as the constants above do.
    const BCTypeDescriptor* descriptor;
};

// Several numbers may share a row when one descriptor serves them, as BCT_CODE39 and BCT_LOGMARS
// do. Each number must lie from 0 to BCT_COUNT - 1, since it is used directly as an index. A
// number belongs in one row only: if it were repeated, the later row would silently win. A number
// in no row keeps a null entry, which is why even the unused ones are given a descriptor here.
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
    {{BCT_EAN8}, &g_EAN8Type},
    {{BCT_EAN8_P2, BCT_EAN8_P5}, &g_EAN8AddOnType},
    {{BCT_EAN13}, &g_EAN13Type},
    {{BCT_EAN13_P2, BCT_EAN13_P5, BCT_ISBN}, &g_EAN13AddOnType},
    {{BCT_UPCA, BCT_UPCA_NOCC}, &g_UPCAType},
    {{BCT_UPCA_P2, BCT_UPCA_P5}, &g_UPCAAddOnType},
    {{BCT_UPCE}, &g_UPCEType},
    {{BCT_UPCE_P2, BCT_UPCE_P5}, &g_UPCEAddOnType},
    {{BCT_CODE128}, &g_Code128Type},
    {{BCT_CODE128A}, &g_Code128AType},
    {{BCT_CODE128B}, &g_Code128BType},
    {{BCT_CODE128C}, &g_Code128CType},
    {{BCT_GS1_128, BCT_EAN128}, &g_GS1_128Type},
    {{BCT_GS1_128_NOCC}, &g_GS1_128NoCCType},
    {{BCT_SSCC18, BCT_NVE18}, &g_SSCC18Type},
    {{BCT_EAN14}, &g_EAN14Type},
    {{BCT_DPD}, &g_DPDType},
    {{BCT_HIBC_LIC_128}, &g_HibcLic128Type},
    {{BCT_HIBC_PAS_128}, &g_HibcPas128Type},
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
    {{BCT_PDF417}, &g_PDF417Type},
    {{BCT_HIBC_LIC_PDF417, BCT_HIBC_PAS_PDF417}, &g_HibcPDF417Type},
    {{BCT_PDF417_TRUNCATED}, &g_PDF417TruncatedType},
    {{BCT_MICROPDF417}, &g_MicroPDF417Type},
    {{BCT_HIBC_LIC_MICROPDF417, BCT_HIBC_PAS_MICROPDF417}, &g_HibcMicroPDF417Type},
    {{BCT_MAXICODE}, &g_MaxiCodeType},
    {{BCT_QRCODE}, &g_QRCodeType},
    {{BCT_HIBC_LIC_QRCODE, BCT_HIBC_PAS_QRCODE}, &g_HibcQRCodeType},
    {{BCT_MICROQR}, &g_MicroQRType},
    {{BCT_DATAMATRIX}, &g_DataMatrixType},
    {{BCT_HIBC_LIC_DATAMATRIX, BCT_HIBC_PAS_DATAMATRIX}, &g_HibcDataMatrixType},
    {{BCT_AZTEC}, &g_AztecType},
    {{BCT_CODABLOCKF, BCT_HIBC_LIC_CODABLOCKF, BCT_HIBC_PAS_CODABLOCKF}, &g_CodablockFType},
};

// Installs the table and the composite operations when the library starts.
struct Installer {
    // Turns the rows, which are easy to edit, into a flat array indexed by type number, so a
    // lookup needs no search through kRows.
    Installer()
    {
        // Static, so that the array outlives this constructor and a pointer kept by the receiver
        // stays valid. The empty braces start every entry as null.
        static const BCTypeDescriptor* table[BCT_COUNT] = {};
        // The row {19, 95}, for example, writes &kReservedLinear into table[19] and table[95].
        for (const Row& row : kRows)
            for (int t : row.types) table[t] = row.descriptor;
        // Handed over only once it is filled, so no half-built table can be seen through the
        // installed pointer.
        BCInstallTypeTable(table);
        BCInstallCompositeOps(&g_compositeOps);
    }
};
// Exists for the side effect of its constructor, which runs during static initialisation. It must
// stay below kRows, because objects within one source file are initialised in order of definition.
// The order between source files is not fixed, so a static object elsewhere must not rely on the
// table in its own constructor.
const Installer s_installer;

}  // namespace
