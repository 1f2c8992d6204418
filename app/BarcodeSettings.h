// The program's value record for one barcode: every option as it was given,
// with an unset value in every field that no option touched, so that only
// what was asked for reaches the library.
#ifndef ZORVANTA_APP_BARCODESETTINGS_H
#define ZORVANTA_APP_BARCODESETTINGS_H

#include <string>

#include "LibraryTypes.h"
#include "Settings.h"

namespace Settings {

// The sub-records' fields take their defaults from their rows (BarcodeOptions.cpp).
struct t_PDF417 {
    int nRows{};
    int nColumns{};
    int nECLevel{};
    double dRowHeight{};
    tagE_PDFModes eMode{};
    tagE_MPDFVersions eMPDFVersion{};
    tagE_MPDFModes eMPDFMode{};
    int nSegIndex{};
    std::string sFileID;
    int bFileID{};
    int nSegLast{};
    std::string sFileName;
    int bFileName{};
    int nSegCount{};
    int nTimeStamp{};
    std::string sSender;
    int bSender{};
    std::string sAddressee;
    int bAddressee{};
    int nFileSize{};
    int nCheckSum{};
    std::string sRowColRatio;
    int bRowColRatio{};
};

struct t_MaxiCode {
    int nMode{};
    int nUnderCut{};
    int nAppendSum{};
    int nAppendIndex{};
    std::string sPreamble;
    int bPreamble{};
    std::string sServClass;
    int bServClass{};
    std::string sCountryCode;
    int bCountryCode{};
    std::string sPostalCode;
    int bPostalCode{};
};

struct t_QRCode {
    int eVersion{};
    int eFormat{};
    std::string sAppIndicator;
    int bAppIndicator{};
    int eECLevel{};
    int eMask{};
    int nAppendSum{};
    int nAppendIndex{};
    int nAppendParity{};
};

struct t_AztecCode {
    tagE_AztecSizes eSize{};
    int nBinary{};
    int nECPercent{};
    int nRunes{};
    tagE_AztecFormat eFormat{};
    std::string sFormatSpecifier;
    int bFormatSpecifier{};
    int nAppend{};
    char cAppendSum{};
    char cAppendIndex{};
    std::string sMessageID;
    int bMessageID{};
};

// The symbologies with options of their own, and the barcode types that
// read them (the HIBC, truncated and micro variants with their symbology).
enum class SymbologyGroup {
    None,
    PDF417,
    DataMatrix,
    MaxiCode,
    QRCode,
    MicroQRCode,
    CodablockF,
    Aztec,
    RSSExpandedStacked,
    // No symbology's: the multiple-barcode options, whose steps
    // SetMultipleBarcodeParameters takes while they are on.
    Multiple
};
inline constexpr int c_nSymbologyGroups = static_cast<int>(SymbologyGroup::RSSExpandedStacked) + 1;
// The lists of setter steps: the chain's own (None), the symbologies' and
// the multiple barcodes'.
inline constexpr int c_nStepLists = static_cast<int>(SymbologyGroup::Multiple) + 1;
SymbologyGroup SymbologyGroupOf(int type);

class BarcodeSettings : public Settings {
public:
    BarcodeSettings();
    // A value: copying copies every field, the texts included, so that two
    // records are equal and independent afterwards.
    BarcodeSettings(const BarcodeSettings& other) = default;
    BarcodeSettings& operator=(const BarcodeSettings& other) = default;
    ~BarcodeSettings() override = default;

    void Set(const BarcodeSettings& other);

    std::string ToString() const override;
    void PrintHelp() const override;
    BCRESULT ParseArguments(Parser::ArgumentParser& parser) override;

    BCRESULT ParseSingleArgument(std::string name, Parser::ArgumentParser& parser);
    BCRESULT ReadDataFile(std::string path);
    BCRESULT ReadBarcodeFile(std::string path);

    // Deepest nesting of barcode settings files through bcfile.
    static constexpr int c_nMaxBarcodeFileDepth = 16;

    // The barcode help text that PrintHelp writes.
    static const std::string& HelpText();

    std::string m_sData;
    e_OutputFormat m_eOutputFormat;
    // The options store any number here (the library refuses what it does
    // not know), so these and the other numbered choices below (rotation,
    // Data Matrix, Codablock-F and QR Code) are plain integers, not the
    // enumerations, which cannot hold every int.
    int m_eBCType;
    int m_eCDMethod;
    int m_nAutoCorrect;
    int m_nTranslation;
    double m_dGuardWidth;
    double m_dBearerWidth;
    tag_BearerBar m_eBearerType;
    double m_dNotchHeight;
    double m_dModuleWidth;
    std::string m_sPrintRatio;
    std::string m_sFormatString;
    int m_nOptimalWidth;
    tag_MUnit m_eQuietZoneUnit;
    double m_dQuietZoneH;
    double m_dQuietZoneV;
    double m_dQuietZoneHV1;
    double m_dQuietZoneVV1;
    int m_nNoOverhead;
    std::string m_sImageFormat;
    double m_dDPI;
    tag_Compression m_eCompression;
    double m_dReduction;
    tag_MUnit m_eReductionUnit;
    double m_dXPos;
    double m_dYPos;
    double m_dWidth;
    double m_dHeight;
    int m_eRotation;
    e_Orient m_eOrigin;
    bool m_bMustFit;
    tagE_Decoder m_eDecoder;
    tag_SizeMode m_eSizeMode;
    tagE_ColorMode m_eColorMode;
    tagE_PCLMode m_ePCLMode;
    e_TextPos m_eTextPos;
    int m_nFontSize;
    std::string m_sFontName;
    double m_dTextDist;
    int m_nTrimWhitespaces;
    tag_Align m_eAlign;
    int m_nInitGraphics;
    int m_nMoveCursor;
    e_EscStringOp m_eEscStringOp;
    int m_nEmbed;
    int m_nRelPositioning;
    t_PDF417 m_pdf417;
    int m_eDMSize;
    int m_eDMFormat;
    int m_nDMBinary;
    int m_nDMRectangular;
    int m_nDMAppendSum;
    int m_nDMAppendIndex;
    int m_nDMAppendFileID;
    t_MaxiCode m_maxiCode;
    t_QRCode m_qrCode;
    tagE_MQRVersion m_eMQRVersion;
    tagE_QRECLevel m_eMQRECLevel;
    tagE_MQRMask m_eMQRMask;
    int m_nCBFRows;
    int m_nCBFColumns;
    double m_dCBFRowHeight;
    double m_dCBFSepHeight;
    int m_eCBFFormat;
    t_AztecCode m_aztec;
    int m_nRSSSegmPerRow;
    tagE_2DCompositeComponent m_eCCType;
    bool m_bNoDataMessageOff;
    bool m_bDefaultSet;
    bool m_bMultiple;
    int m_nMultiRows;
    int m_nMultiColumns;
    double m_dMultiHDist;
    double m_dMultiVDist;
    int m_nMultiDataLimit;
    tag_DynamicBoundingRect m_eDynamicSize;
    tag_StructuredAppendMode m_eStructApp;
};

}  // namespace Settings

#endif
