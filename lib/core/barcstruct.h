// The barcode record and its sub-records. Every exported function works on
// one tag_BarCode; the record owns every buffer it points to, except the
// fields marked "not owned".
#pragma once

#include <cstddef>
#include <cstdint>

#include "zorvanta.h"
#include "drawlib/Geometry.h"
#include "drawlib/TColor.h"

struct tag_DrawContext;

// A module matrix packed 64 modules to a word (twod/packedmatrix.h builds
// and reads it): nRows rows of PackedRowWords(nCols) words each, bit x % 64
// of word x / 64 of a row is module x, 1 dark; bits past nCols are 0.
struct tagPackedModules {
    uint64_t* pWords;  // owned
    int32_t nRows;
    int32_t nCols;
};

inline constexpr int32_t PackedRowWords(int32_t cols) { return (cols + 63) / 64; }
inline constexpr size_t PackedBytes(const tagPackedModules& m)
{
    return m.pWords ? static_cast<size_t>(m.nRows) * static_cast<size_t>(PackedRowWords(m.nCols)) * sizeof(uint64_t)
                    : 0;
}

struct tagBCMacroPDF417 {
    int32_t nSegIndex;
    char* pszFileID;  // owned
    int32_t bSegLast;
    char* pszFileName;  // owned
    int32_t nSegCount;
    int32_t nTimeStamp;
    char* pszSender;     // owned
    char* pszAddressee;  // owned
    int32_t nFileSize;
    int32_t nCheckSum;
};

struct tagBCPDF417 {
    int32_t nRows;
    int32_t nColumns;
    int32_t nRowsUsed;
    int32_t nColumnsUsed;
    int32_t nECLevel;
    int32_t nECLevelUsed;
    int32_t nRowHeight;
    double dRatioRows;
    double dRatioCols;
    char* pszRatio;  // owned
    int32_t eEncodingMode;
    tagBCMacroPDF417 macro;
};

struct tagBCMPDF417 {
    int32_t nVersionUsed;
    int32_t eVersion;
    int32_t eMode;
};

struct tagBCMaxi {
    int32_t nMode;
    int32_t nAppendIndex;
    int32_t nAppendSum;
    int32_t nUnderCut;
    int32_t bUsePreamble;
    char szPreambleDate[3];
    char szSCMPostalCode[10];
    char szSCMCountryCode[4];
    char szSCMServClass[4];
    int32_t bSCMInData;
    // The hexagon grid of the last create, 33 rows of 30 modules (odd rows
    // use 29), 1 dark: the create places the codewords, drawing reads it.
    // Owned; made by the first MaxiCode create, so that the records of the
    // other types neither carry nor clear it.
    uint8_t (*pGrid)[33][30];
};

struct tagBCDM {
    int32_t eSize;
    int32_t nSizeUsed;
    int32_t bRectangular;
    int32_t nPackValue;
    int32_t nAppendIndex;
    int32_t nAppendSum;
    int32_t nAppendFileID;
    int32_t eFormat;
    int32_t bEnforceBinary;
    int32_t bNo144Shift;
    tagPackedModules modules;  // the symbol's modules, built by the create
};

struct tagBCQR {
    int32_t eVersion;
    int32_t nVersionUsed;
    int32_t eFormat;
    uint8_t nAppIndicator;
    char szAppIndicator[3];
    int32_t eECLevel;
    int32_t nECLevelUsed;
    int32_t eMask;
    int32_t nAppendIndex;
    int32_t nAppendSum;
    uint8_t nAppendParity;
    int32_t eMBCompaction;
    // The module matrix of the last create, QR Code or Micro QR Code alike.
    // The create builds it, mask choice included; drawing and the size
    // queries read it.
    tagPackedModules modules;
    int32_t nMaskUsed;
};

struct tagBCMQR {
    int32_t eVersion;
    int32_t nVersionUsed;
    int32_t eMask;
};

struct tagBCCBF {
    int32_t nRows;
    int32_t nColumns;
    int32_t nRowsUsed;
    int32_t nColumnsUsed;
    int32_t eFormat;
    int32_t nRowHeight;
    int32_t nRowSepHeight;
};

struct tagBCRSS {
    int32_t nHeight;
    int32_t nWidth;
    int32_t nSepHeight;
    int32_t nRowHeight;
    int32_t nRowHeight2;
    int32_t nRows;
    int32_t nSegmPerRowUsed;
    int32_t nSegmPerRow;
    uint16_t* pwDataWords;  // owned, RSS_DATAWORDS_BYTES
    int32_t nDataWords;
    int32_t bCanGrow;
    int32_t bLastRowShifted;
    char* pszSeparators;  // owned, nRows rows at a stride of nWidth bytes
    int32_t nSeparatorsSize;  // bytes allocated for pszSeparators, so a copy can own its own
};

struct tagBCCompSym {
    int32_t bCCPresent;
    int32_t nCCTypeUsed;
    int32_t eComponent;
    int32_t nInfoRow;
    int32_t bErrorInCC;
    int32_t nHeight;
    int32_t nWidth;
    int32_t nLinearWidth;
    int32_t nLinearHeight;
    int32_t nCCWidth;
    int32_t nCCHeight;
    int32_t nLinearLeft;
    int32_t nLinearRight;
    int32_t nCCLeft;
    int32_t nSepRows;
    int32_t nSepRowHeight;
    double dSymbolHeight;
    double dModuleHeight;
    char* pszSeparator;  // owned
    int32_t nSeparatorSize;  // bytes allocated for pszSeparator
};

struct tagBCMultiBC {
    int32_t bEnabled;
    int32_t nColumns;
    int32_t nRows;
    int32_t nCount;
    int32_t nIndex;
    double dHDist;
    double dVDist;
    int32_t eDynamicRect;
    int32_t nDataLimit;
    int32_t eStructApp;
    int32_t nFileID;
    tag_BarCode* pNext;  // owned: the chain of split records
};

struct tagBCSizeMode {
    int32_t eSizeMode;
    int32_t eDecoder;
};

struct tagBCAztec {
    int32_t nSizeUsed;
    int32_t bBinary;
    uint8_t* pBitBuffer;     // owned, AZTEC_BITBUFFER_BYTES
    uint16_t* pwCodeWords;   // owned, nCapacityCodeWords entries
    int32_t nLenCodeWords;
    int32_t nCapacityCodeWords;
    uint8_t arrbModeMessage[5];
    uint8_t nRuneValue;
    int32_t eSize;
    int32_t bEnforceBinary;
    int32_t eFormat;
    char szFormatSpecifier[4];
    int32_t bAppendActive;
    char* pszMessageID;  // owned
    uint8_t cAppendIndex;
    uint8_t cAppendTotal;
    int32_t nECPercent;
    int32_t bRuneMode;
    // The module matrix the create built; the drawer only reads it.
    tagPackedModules modules;
};

// Wide-text results of the W getters: each getter frees its own slot and
// returns a fresh copy that stays valid until its next call.
struct tagBCWideCache {
    wchar_t* pwszFormat;
    wchar_t* pwszRatio;
    wchar_t* pwszFontName;
    wchar_t* pwszDisplayText;
    wchar_t* pwszModWidth;
    wchar_t* pwszMetaData;
    wchar_t* pwszPDFRowColRatio;
    wchar_t* pwszPDFFileID;
    wchar_t* pwszPDFFileName;
    wchar_t* pwszPDFSender;
    wchar_t* pwszPDFAddressee;
    wchar_t* pwszMaxiPreambleDate;
    wchar_t* pwszMaxiSCMServClass;
    wchar_t* pwszMaxiSCMCountryCode;
    wchar_t* pwszMaxiSCMPostalCode;
    wchar_t* pwszAztecFormatSpecifier;
    wchar_t* pwszAztecMessageID;
    wchar_t* pwszQRAppIndicator;
    wchar_t* pwszPDFTemplate;
};
inline constexpr int WIDECACHE_SLOTS = 19;
static_assert(sizeof(tagBCWideCache) == WIDECACHE_SLOTS * sizeof(wchar_t*), "wide cache has 19 slots");

inline constexpr int BC_MAX_CHECKDIGITS = 10;
inline constexpr int BC_MAX_ESCCOLORS = 10;
inline constexpr int BC_WIDTH_CLASSES = 26;
inline constexpr int PDF_CODEWORDS_BYTES = 20480;
inline constexpr int RSS_DATAWORDS_BYTES = 42;
inline constexpr int AZTEC_BITBUFFER_BYTES = 5000;

struct tag_BarCode {
    int32_t bCreated;
    BCRESULT nCreateResult;
    char* pData;  // owned, NUL-terminated, may hold any byte
    int32_t nDataLen;
    void* pText;  // owned: 8-bit, or 4-byte wide characters when bTextUnicode
    int32_t nTextSize;
    int32_t nTextLen;
    int32_t eEncodingMode;
    int32_t eCodePage;
    int32_t nCodePageCustom;
    int32_t bTextUnicode;
    char* pszDisplayText;  // owned
    int32_t eBCType;
    int32_t eCDMethod;
    int32_t bAutoCorrect;
    int32_t eColorMode;
    TColor clrBarcode;
    TColor clrFont;
    TColor clrBackground;
    int32_t nEscColors;
    uint32_t arrnEscColors[BC_MAX_ESCCOLORS];
    double dRotation;
    int32_t bPrintText;
    int32_t bTextAbove;
    LOGFONTA lfFont;
    char* pszModWidth;  // owned
    double dModWidth;
    int32_t nBearerBarWidth;
    int32_t eBearerBar;
    char* pszFormat;  // owned
    char* pszRatio;   // owned
    int32_t nCountBars;
    int32_t nCountSpaces;
    double arrdBarWidth[BC_WIDTH_CLASSES];
    double arrdSpaceWidth[BC_WIDTH_CLASSES];
    int32_t nCheckDigits;
    int32_t arrnCheckDigits[BC_MAX_CHECKDIGITS];
    void* pIntData;  // owned: 1- or 2-byte elements by type
    int32_t nIntDataLen;
    int32_t nIntDataBits;
    char* pPattern;  // owned, nPatternSize bytes
    uint16_t* pwPDFCodeWords;  // owned, PDF_CODEWORDS_BYTES
    int32_t nPDFCodeWords;
    const char* pszMetaData;  // not owned
    int32_t nPatternSize;
    int32_t bTranslateEsc;
    int32_t bEscPending;
    int32_t nPatternLen;
    tagBCPDF417 pdf417;
    int32_t nBkMode;
    int32_t bOptResolution;
    int32_t nDrawMode;
    double dDPIHorz;
    double dDPIVert;
    int32_t bIgnoreDpiFromDC;
    int32_t bMustFit;
    int32_t nTextDist;
    int32_t nNotchHeight;
    int32_t bQuietZoneMarks;
    int32_t bMirror;
    int32_t bPharmaBarList;
    FuncDrawRow pfnDrawRow;
    FuncDrawBar pfnDrawBar;
    FuncDrawText pfnDrawText;
    FuncDrawRing pfnDrawRing;
    FuncDrawHexagon pfnDrawHexagon;
    void* pCBData;  // not owned
    double dBarWidthReduction;
    int32_t eBarWidthReductionUnit;
    int32_t eTextAlignment;
    tagBCMaxi maxi;
    tagBCDM dm;
    tagBCQR qr;
    tagBCMQR mqr;
    tagBCQuietZone quietZone;
    int32_t eQuietZoneUnit;
    tagBCCBF cbf;
    int32_t bEpsSubstwDeviceFonts;
    int32_t bConvertJapanesePostal;
    tagBCRSS rss;
    tagBCMPDF417 mpdf417;
    tagBCCompSym compSym;
    int32_t nInvalidDataPos;
    int32_t nTrimMode;
    int32_t nTrimmedLeading;
    tagBCMultiBC multiBC;
    int32_t eCompression;
    tagBCSizeMode sizeMode;
    int32_t bDCConversion;
    int32_t ePCLMode;
    void* hTargetDC;  // not owned
    char* pszPDFTemplate;  // owned
    tagBCAztec aztec;
    tagBCWideCache wideCache;
    TRectangle rectDrawing;
    TRectangle rectSymbol;
    TRectangle rectBC;
    // The type the last successful create encoded. A setter may change
    // eBCType after the create; the drawing road follows this one so that it
    // never reads one type's results with another type's drawer.
    int32_t eCreatedBCType;
};
