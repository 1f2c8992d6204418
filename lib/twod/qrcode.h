// QR Code and Micro QR Code: version tables, encoder and module matrix.
#pragma once

#include <cstdint>
#include <cwchar>

#include "core/barcstruct.h"
#include "core/typeregistry.h"
#include "twod/packedmatrix.h"

enum tageQRMode {
    QRMODE_NUMERIC = 0,
    QRMODE_ALNUM = 1,
    QRMODE_BYTE = 2,
    QRMODE_KANJI = 3,
    QRMODE_CHINESE = 4,
    QRMODE_ECI = 5,
    QRMODE_NONE = 6
};

enum tageQRGroup {
    QRGROUP_1_9 = 0,
    QRGROUP_10_26 = 1,
    QRGROUP_27_40 = 2,
    QRGROUP_M1 = 3,
    QRGROUP_M2 = 4,
    QRGROUP_M3 = 5,
    QRGROUP_M4 = 6
};
inline constexpr int QR_GROUP_COUNT = 7;

// Function codes of the 16-bit internal data that the QR encoder reads.
inline constexpr int QR_FC_ECI = 256;
inline constexpr int QR_FC_MODE14 = 260;
inline constexpr int QR_FC_MODE15 = 261;
inline constexpr int QR_FC_FNC1 = 262;

// Codewords of one version at one level (ISO/IEC 18004 Table 9); group-2
// blocks carry one data codeword more than group-1 blocks.
struct tag_ECInfo {
    int32_t nDataWords;
    int32_t nECWords;
    int32_t nBlocks1;
    int32_t nBlocks2;
    int32_t nDataPerBlock1;
};

struct CQRModeInfo {
    uint8_t arrbModeInd[QR_GROUP_COUNT];
    uint8_t bBitSize;
    uint8_t arrbCountInd[QR_GROUP_COUNT];

    static const CQRModeInfo* GetModeInfo(int mode);
    static bool IsValidForGroup(int mode, int group);
};

class CQRVersionInfo {
public:
    int32_t nRows;
    int32_t nRemainderBits;
    const tag_ECInfo* pECInfo;  // four rows L, M, Q, H
    int32_t nAlignPatterns;
    int32_t nAlignDim;
    int32_t arrnAlignPos[7];
    int16_t nModeIndLength;
    int32_t nTermLength;
    char pszName[24];

    // type 97 selects Micro QR (versions 0..4), any other type QR (0..40).
    static const CQRVersionInfo* GetQRVersionInfo(int version, int type);
    static int GetCount(int type);
    static int GetVersionGroup(int version, int type);
    static int GetMaxBitsForGroup(int group, int level, int type);
    static bool IsLastCodewordHalved(int group);
    static int GetPositionOfHalfword(int version, int level, int type);
    static const char* const* GetVersionNamesA(int type);
    static const wchar_t* const* GetVersionNamesW(int type);

    int GetRows() const { return nRows; }
    int GetDataWords(int level) const;
    int GetECWords(int level) const;
    int GetECBlocks(int level, int group) const;
    int GetDataPerBlock1(int level) const;
    int GetModeIndLength() const { return nModeIndLength; }
    int GetTermLength() const { return nTermLength; }
    const char* GetName() const { return pszName; }
    int GetAlignPos(int i) const { return (i >= 0 && i < 7) ? arrnAlignPos[i] : -1; }
    int GetAlignDim() const { return nAlignDim; }
};

bool _IsMicroQR(int type);

// Encodes the record's 16-bit internal data into the final codeword
// sequence in pPattern (nPatternLen codewords), sets the version and level
// used, and builds the module matrix (qr.modules, mask choice included).
BCRESULT _CreateQRCode(tag_BarCode* bc);

// Structured append parity: XOR of the elements as bytes, an element of 256
// or more contributing its high and low byte.
int _CalcSAParity(const uint16_t* data, int len);

// ---------------------------------------------------------------------------
// Module matrix

int MaskMQRToQR(int mask);

// Modules per side of the largest QR Code, and the words of one of its rows.
inline constexpr int QR_MAX_SIZE = 177;
inline constexpr int QR_MAX_ROW_WORDS = (QR_MAX_SIZE + 63) / 64;

// Row y of QR mask `mask` (0..7, ISO/IEC 18004 Table 10), QR_MAX_ROW_WORDS
// words: bit x set where the mask inverts module (x, y).
const uint64_t* QRMaskPatternRow(int mask, int y);

// The matrix of a created record's codewords. It reads the record and never
// writes it: the mask it chooses stays its own. The modules are kept packed
// as placed, function modules with their values and data modules unmasked,
// beside the data area that a mask inverts: any mask's module, row or score
// follows from these two without placing again.
class CQRMatrix {
public:
    explicit CQRMatrix(const tag_BarCode* bc);
    CQRMatrix(const CQRMatrix&) = delete;
    CQRMatrix& operator=(const CQRMatrix&) = delete;

    int GetSize() const { return nSize; }
    int GetBCType() const { return nType; }
    const tag_BarCode* GetBC() const { return pBC; }
    int GetVersion() const { return nVersion; }
    const CQRVersionInfo* GetVersionInfo() const { return pVersionInfo; }
    bool IsMicro() const { return _IsMicroQR(nType); }
    // The mask asked for (-1 automatic) until CheckMasks* chose one, then
    // the mask in use.
    int GetMask() const { return nMask; }
    void SetMask(int mask) { nMask = mask; }

    // A function module: its value, which no mask changes.
    void SetFixed(int x, int y, int dark)
    {
        placed.Set(x, y, dark);
        dataArea.Set(x, y, 0);
    }
    bool IsFixed(int x, int y) const { return !dataArea.Get(x, y); }
    // A data module before masking.
    void SetData(int x, int y, int dark) { placed.Set(x, y, dark); }
    const CPackedMatrix& GetPlaced() const { return placed; }

    // Row y under QR mask 0..7: GetPlaced().Words() words.
    void GetMaskedRow(int y, int mask, uint64_t* out) const;
    // Module (x, y) under QR mask 0..7 as placed so far, whatever mask is
    // in use.
    int GetMasked(int x, int y, int mask) const;
    // Final module (x column, y row) under the mask in use: 1 dark.
    int GetModule(int x, int y) const;

private:
    const tag_BarCode* pBC;
    int nType = 0;
    int nVersion = 0;
    int nMask = -1;
    const CQRVersionInfo* pVersionInfo = nullptr;
    CPackedMatrix placed;
    CPackedMatrix dataArea;
    int nSize = 0;
};

struct tagQRMaskResult {
    int nAdjacent;
    int nBlocks;
    int nFinder;
    int nDark;
    int nLight;
};

BCRESULT _GenFuncPatterns(CQRMatrix& matrix);
BCRESULT _ComputePlacement(CQRMatrix& matrix);
BCRESULT CheckMasksQR(CQRMatrix& matrix);
BCRESULT CheckMasksMQR(CQRMatrix& matrix);
// Penalty score of each QR mask by the system's rules (scores[8]).
BCRESULT _ScoreMasksQR(const CQRMatrix& matrix, int* scores);
BCRESULT _GenFormatInfo(CQRMatrix& matrix, bool reserve);
BCRESULT _GenVersionInfo(CQRMatrix& matrix, bool reserve);
BCRESULT _GenFormatVersionECC(int value, int* out, int dataBits, int checkBits, const int* generator,
                              int generatorLength);

// The steps up to the finished matrix: function patterns, placement, mask
// choice (kept in the matrix), format and version information.
BCRESULT _QRBuildMatrix(CQRMatrix& matrix);
// Row y of the finished matrix as the row drawer takes it: GetSize()
// letters 'A' (dark) or 'a' (light) and a terminating NUL.
BCRESULT _QRBuildRow(const CQRMatrix& matrix, int y, char* row);
// The create's last step: the finished matrix of the record's codewords
// into qr.modules and nMaskUsed.
BCRESULT _QRStoreModules(tag_BarCode* bc);
// Forgets the matrix of an earlier create.
void _QRFreeModules(tag_BarCode* bc);

struct tag_DrawContext;

// Draws the stored matrix of a created QR Code or Micro QR Code into rect
// (mm). It turns the text and the bearer bars off on the record it is
// given: the drawing road's copy.
BCRESULT DrawQRCode(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect);
// The rectangle the symbol takes in rect.
BCRESULT _QRComputeBoundingRect(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, TRectangle* out);
// Modules per side of the symbol the record's last create built; 0 when none.
int QR_GetSymbolModules(const tag_BarCode* bc);

extern const BCTypeDescriptor g_QRCodeType;      // BCT_QRCODE
extern const BCTypeDescriptor g_HibcQRCodeType;  // BCT_HIBC_LIC_QRCODE, BCT_HIBC_PAS_QRCODE
extern const BCTypeDescriptor g_MicroQRType;  // BCT_MICROQR
// The lists of version names, built on first use.
void DeleteQRCodeVersions();
