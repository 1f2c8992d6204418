/*
 * zorvanta - barcode library libzorvanta9.
 *
 * The public C interface: every exported function works on one barcode
 * record (an opaque tag_BarCode), returns a 32-bit result code (BCE_OK on
 * success) unless it is a getter, and never takes ownership of the caller's
 * buffers. Usable from C and C++.
 *
 * Use: BCInitLibraryA once per process; per barcode BCAlloc, the setters,
 * BCSetTextA or BCSetTextW, BCCreate, one or more outputs, BCFree;
 * BCDeInitLibrary last. A record belongs to one thread at a time; records
 * on different threads are independent.
 *
 * Units, unless a group says otherwise:
 * - tagRECT of the outputs and size queries (PostScript, PCL, PDF, images,
 *   callbacks without a device context): thousandths of a millimetre
 *   (60000 x 20000 is 60 x 20 mm).
 * - tagRECT on a device context (BCDraw, BCDrawCB with an HDC): HIMETRIC,
 *   hundredths of a millimetre.
 * - BCSetTextDist, BCSetBearerBarWidth, BCSetNotchHeight: thousandths of a
 *   millimetre. Module widths (BCSetModWidthA/N): micrometres, the same
 *   unit. Font heights: points.
 * - Rotation: quarter turns 0 to 3 (0, 90, 180, 270 degrees
 *   counter-clockwise).
 * - Colours: components 0.0 to 1.0; 32-bit colours 0x00BBGGRR.
 * Text getters return memory the record keeps; a wide (W) getter's text
 * stays valid until the next call of the same getter on the same record.
 * Wide (W) setters take 4-byte wchar_t text and convert it to CP1252 (data
 * text excepted: see the Data group).
 */
#ifndef ZORVANTA_H
#define ZORVANTA_H

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#if defined(ZV_BUILDING_LIBRARY)
#define ZV_API __attribute__((visibility("default")))
#else
#define ZV_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------ */
/* Result codes                                                             */
/* ------------------------------------------------------------------------ */

typedef int32_t BCRESULT;

/* What each result means. Failures have the top bit set (the value is
   negative); BCGetErrorTextA gives a short text for most of them.
   BCE_OK                 success
   BCE_NOT_IMPLEMENTED    type known by name but not built, reserved type
                          number, or a feature the type lacks
   BCE_UNEXPECTED         internal inconsistency; also an encoding mode
                          outside 0 to 3, or an output before any create
   BCE_DOES_NOT_FIT       the symbol or the grid of symbols does not fit the
                          rectangle
   BCE_ACCESS_DENIED      a file cannot be opened, read or written (output
                          file, PDF template)
   BCE_INVALID_HANDLE     no output target: NULL buffer or size 0, no device
                          context
   BCE_INVALID_FORMAT     data not in the form the type requires (HIBC)
   BCE_WRONG_CHARACTER    a character the type cannot encode, or a bad escape
                          sequence; BCGetInvalidDataPos tells where
   BCE_OUT_OF_MEMORY      no memory, or the caller's output buffer too small:
                          the size needed was written back
   BCE_WRITE_FAULT        an INI file could not be written
   BCE_NOT_SUPPORTED      a value the output or the type does not support
                          (unknown image format, composite component)
   BCE_INVALID_PARAMETER  NULL record or pointer, value out of range,
                          unknown option
   BCE_INPUT_TOO_LONG     more data than the symbol holds (or than 10000
                          characters)
   BCE_LIBRARY_MISSING    an outside library could not be loaded or started
   BCE_PLUGIN_MISSING     compression asked for, but zlib cannot be loaded
   BCE_NOT_FOUND          an INI key or section, or a font, was not found
   BCE_INTERNAL           format preparation met a type it does not handle
   BCE_NOT_CREATED        BCDraw before a successful BCCreate
   BCE_CANNOT_OPEN_FILE   an INI file could not be opened
   BCE_NO_INPUT           no data characters
   BCE_INVALID_CODEPAGE   the code page cannot take the characters, or is
                          unknown to the converter
   BCE_WRONG_LENGTH       wrong number of data characters for the type
   BCE_COMPOSITE_LENGTH   linear data too short for its composite component
   BCE_WRONG_CHECK_DIGIT  a check digit in the data does not match
   BCE_SYSTEM_BASE | n    a system error n (errno) from a text conversion */

#define BCE_OK                 ((BCRESULT)0x00000000)
#define BCE_NOT_IMPLEMENTED    ((BCRESULT)0x80004001)
#define BCE_UNEXPECTED         ((BCRESULT)0x8000FFFF)
#define BCE_DOES_NOT_FIT       ((BCRESULT)0x80040140)
#define BCE_ACCESS_DENIED      ((BCRESULT)0x80070005)
#define BCE_INVALID_HANDLE     ((BCRESULT)0x80070006)
#define BCE_INVALID_FORMAT     ((BCRESULT)0x8007000B)
#define BCE_WRONG_CHARACTER    ((BCRESULT)0x8007000D)
#define BCE_OUT_OF_MEMORY      ((BCRESULT)0x8007000E)
#define BCE_WRITE_FAULT        ((BCRESULT)0x8007001D)
#define BCE_NOT_SUPPORTED      ((BCRESULT)0x80070032)
#define BCE_INVALID_PARAMETER  ((BCRESULT)0x80070057)
#define BCE_INPUT_TOO_LONG     ((BCRESULT)0x8007007A)
#define BCE_LIBRARY_MISSING    ((BCRESULT)0x8007007E)
#define BCE_PLUGIN_MISSING     ((BCRESULT)0x80070485)
#define BCE_NOT_FOUND          ((BCRESULT)0x80070490)
#define BCE_INTERNAL           ((BCRESULT)0x8007054F)
#define BCE_NOT_CREATED        ((BCRESULT)0x8007065A)
#define BCE_CANNOT_OPEN_FILE   ((BCRESULT)0x80070780)
#define BCE_NO_INPUT           ((BCRESULT)0x800710D2)
#define BCE_INVALID_CODEPAGE   ((BCRESULT)0x8007203C)
#define BCE_WRONG_LENGTH       ((BCRESULT)0x80090004)
#define BCE_COMPOSITE_LENGTH   ((BCRESULT)0x80090005)
#define BCE_WRONG_CHECK_DIGIT  ((BCRESULT)0x8009700C)
/* 0x80070000 OR a system error number (errno-style), from text conversions. */
#define BCE_SYSTEM_BASE        ((BCRESULT)0x80070000)

/* ------------------------------------------------------------------------ */
/* Plain records                                                            */
/* ------------------------------------------------------------------------ */

/* The barcode record; its fields are reached only through the functions. */
typedef struct tag_BarCode tag_BarCode;

/* A font description in the Windows layout: lfHeight holds the size in
   points in the record, lfFaceName the face name. */
#define LF_FACESIZE 32
typedef struct tagLOGFONTA {
    int32_t lfHeight;
    int32_t lfWidth;
    int32_t lfEscapement;
    int32_t lfOrientation;
    int32_t lfWeight;
    uint8_t lfItalic;
    uint8_t lfUnderline;
    uint8_t lfStrikeOut;
    uint8_t lfCharSet;
    uint8_t lfOutPrecision;
    uint8_t lfClipPrecision;
    uint8_t lfQuality;
    uint8_t lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
} LOGFONTA;

/* Integer rectangle of the output and size functions: thousandths of a
   millimetre (HIMETRIC on a device context). */
typedef struct tagRECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} tagRECT;

/* Quiet-zone widths in the frame of the unrotated symbol, in the record's
   quiet-zone unit. */
typedef struct tagBCQuietZone {
    double dLeft;
    double dTop;
    double dRight;
    double dBottom;
} tagBCQuietZone;

/* Drawing coordinates of the geometry functions: millimetres, y growing
   downwards. */
typedef struct TRectangle {
    double left;
    double top;
    double right;
    double bottom;
} TRectangle;

/* A width and a height in millimetres. */
typedef struct TSize {
    double width;
    double height;
} TSize;

/* The drawing context of one output call (opaque). */
typedef struct tag_DrawContext tag_DrawContext;

/* A device context of the library's own (see the device context functions). */
typedef struct tagZVDeviceContext* HDC;

/* Drawing callbacks: each receives the record's callback data first and
   returns a result code that the drawer passes on. Coordinates are
   millimetres, or HIMETRIC (0.01 mm) on a device context. */
typedef BCRESULT (*FuncDrawRow)(void* cbData, tag_BarCode* bc, HDC dc, HDC targetDC, double x, double y,
                                double width, double height);
typedef BCRESULT (*FuncDrawBar)(void* cbData, HDC dc, double x, double y, double width, double height);
typedef BCRESULT (*FuncDrawText)(void* cbData, HDC dc, const LOGFONTA* font, double x, double y, int alignment,
                                 const char* text, long length);
typedef BCRESULT (*FuncDrawRing)(void* cbData, HDC dc, double cx, double cy, double r1, double r2);
typedef BCRESULT (*FuncDrawHexagon)(void* cbData, HDC dc, const double x[6], const double y[6]);

/* ------------------------------------------------------------------------ */
/* Enumerations                                                             */
/* ------------------------------------------------------------------------ */

/* Barcode types. Several numbers share one encoder and differ in length
   rules, start characters or add-ons. Reserved numbers are not named. */
typedef enum tag_BarCType {
    BCT_NONE = 0,
    BCT_CODE11 = 1,
    BCT_2OF5_MATRIX = 2,
    BCT_2OF5_INTERLEAVED = 3,
    BCT_2OF5_IATA = 4,
    BCT_2OF5_MATRIX_ALT = 5,
    BCT_2OF5_DATALOGIC = 6,
    BCT_2OF5_INDUSTRIAL = 7,
    BCT_CODE39 = 8,
    BCT_CODE39_FULLASCII = 9,
    BCT_EAN8 = 10,
    BCT_EAN8_P2 = 11,
    BCT_EAN8_P5 = 12,
    BCT_EAN13 = 13,
    BCT_EAN13_P2 = 14,
    BCT_EAN13_P5 = 15,
    BCT_GS1_128 = 16,
    BCT_UPCA_NOCC = 17,
    BCT_CODABAR = 18,
    /* 19 reserved */
    BCT_CODE128 = 20,
    BCT_DP_LEITCODE = 21,
    BCT_DP_IDENTCODE = 22,
    /* 23, 24 reserved */
    BCT_CODE93 = 25,
    /* 26, 27 reserved */
    BCT_FLATTERMARKEN = 28,
    BCT_RSS14 = 29,
    BCT_RSS_LIMITED = 30,
    BCT_RSS_EXPANDED = 31,
    BCT_TELEPEN = 32,
    BCT_GS1_128_NOCC = 33,
    BCT_UPCA = 34,
    BCT_UPCA_P2 = 35,
    BCT_UPCA_P5 = 36,
    BCT_UPCE = 37,
    BCT_UPCE_P2 = 38,
    BCT_UPCE_P5 = 39,
    BCT_POSTNET5 = 40,
    BCT_POSTNET6 = 41,
    BCT_POSTNET9 = 42,
    BCT_POSTNET10 = 43,
    BCT_POSTNET11 = 44,
    BCT_POSTNET12 = 45,
    BCT_PLESSEY = 46,
    BCT_MSI = 47,
    BCT_SSCC18 = 48,
    /* 49 reserved */
    BCT_LOGMARS = 50,
    BCT_PHARMACODE = 51,
    BCT_PZN = 52,
    BCT_PHARMACODE_2TRACK = 53,
    /* 54 reserved */
    BCT_PDF417 = 55,
    BCT_PDF417_TRUNCATED = 56,
    BCT_MAXICODE = 57,
    BCT_QRCODE = 58,
    BCT_CODE128A = 59,
    BCT_CODE128B = 60,
    BCT_CODE128C = 61,
    BCT_CODE93_FULLASCII = 62,
    BCT_AUSPOST_STANDARD = 63,
    BCT_AUSPOST_CUSTOMER2 = 64,
    BCT_AUSPOST_CUSTOMER3 = 65,
    BCT_AUSPOST_REPLYPAID = 66,
    BCT_AUSPOST_ROUTING = 67,
    BCT_AUSPOST_REDIRECTION = 68,
    BCT_ISBN = 69,
    BCT_RM4SCC = 70,
    BCT_DATAMATRIX = 71,
    BCT_EAN14 = 72,
    /* 73 reserved */
    BCT_CODABLOCKF = 74,
    BCT_NVE18 = 75,
    BCT_JAPANESE_POSTAL = 76,
    BCT_KOREAN_POSTAL = 77,
    BCT_RSS14_TRUNCATED = 78,
    BCT_RSS14_STACKED = 79,
    BCT_RSS14_STACKED_OMNI = 80,
    BCT_RSS_EXPANDED_STACKED = 81,
    BCT_PLANET12 = 82,
    BCT_PLANET14 = 83,
    BCT_MICROPDF417 = 84,
    BCT_USPS_ONECODE4CB = 85,
    BCT_PLESSEY_BIDIRECTIONAL = 86,
    BCT_TELEPEN_NUMERIC = 87,
    BCT_EAN128 = 88,
    BCT_ITF14 = 89,
    BCT_KIX = 90,
    BCT_BC412 = 91,
    BCT_AZTEC = 92,
    BCT_DAFT = 93,
    BCT_ITALIAN_POSTAL_2OF5 = 94,
    /* 95 reserved */
    BCT_DPD = 96,
    BCT_MICROQR = 97,
    BCT_HIBC_LIC_128 = 98,
    BCT_HIBC_LIC_39 = 99,
    BCT_HIBC_PAS_128 = 100,
    BCT_HIBC_PAS_39 = 101,
    BCT_HIBC_LIC_DATAMATRIX = 102,
    BCT_HIBC_PAS_DATAMATRIX = 103,
    BCT_HIBC_LIC_QRCODE = 104,
    BCT_HIBC_PAS_QRCODE = 105,
    BCT_HIBC_LIC_PDF417 = 106,
    BCT_HIBC_PAS_PDF417 = 107,
    BCT_HIBC_LIC_MICROPDF417 = 108,
    BCT_HIBC_PAS_MICROPDF417 = 109,
    BCT_HIBC_LIC_CODABLOCKF = 110,
    BCT_HIBC_PAS_CODABLOCKF = 111,
    BCT_COUNT = 112
} tag_BarCType;

/* Check-digit methods (the check characters they produce). */
typedef enum tag_CDMethod {
    CDM_NONE = 0,
    CDM_STANDARD = 1,
    CDM_MOD10 = 2,
    CDM_MOD43 = 3,
    CDM_MOD47 = 4,
    CDM_DP_LEITCODE = 5,
    CDM_DP_IDENTCODE = 6,
    CDM_CODE11_C = 7,
    CDM_CODE11_CK = 8,
    CDM_POSTNET = 9,
    CDM_MSI_MOD10 = 10,
    CDM_MSI_MOD10_MOD10 = 11,
    CDM_PLESSEY_CRC = 12,
    CDM_EAN8 = 13,
    CDM_EAN13 = 14,
    CDM_UPCA = 15,
    CDM_UPCE = 16,
    CDM_GS1_128 = 17,
    CDM_CODE128 = 18,
    CDM_RM4SCC = 19,
    CDM_PZN = 20,
    CDM_MOD11_W7 = 21,
    CDM_EAN14 = 22,
    CDM_KOREAN_POSTAL = 23,
    CDM_PLANET = 24,
    CDM_ITLPOST25 = 25,
    CDM_MOD36 = 26,
    CDM_MOD16 = 27,
    CDM_COUNT = 28
} tag_CDMethod;

typedef enum tagE_ColorMode {
    COLORMODE_RGB = 0,
    COLORMODE_GRAY = 1,
    COLORMODE_CMYK = 2
} tagE_ColorMode;

typedef enum tag_Align {
    ALIGN_DEFAULT = 0,
    ALIGN_LEFT = 1,
    ALIGN_RIGHT = 2,
    ALIGN_CENTER = 3
} tag_Align;

typedef enum tag_BearerBar {
    BEARER_NONE = 0,
    BEARER_TOPBOTTOM = 1,
    BEARER_RECTANGLE = 2,
    BEARER_TOP = 3,
    BEARER_BOTTOM = 4
} tag_BearerBar;

/* Units of quiet zones and bar width reduction. */
typedef enum tag_MUnit {
    MU_DEFAULT = 0,
    MU_PIXEL = 1,
    MU_MM = 2,
    MU_MILS = 3,
    MU_INCH = 4,
    MU_MODULE = 5,
    MU_PERCENT = 6
} tag_MUnit;

typedef enum tag_SizeMode {
    SIZEMODE_DEFAULT = -1,
    SIZEMODE_FIT = 0,
    SIZEMODE_MODULE = 1,
    SIZEMODE_MINIMAL = 2
} tag_SizeMode;

typedef enum tagE_Decoder {
    DECODER_ANY = 0,
    DECODER_HARDWARE = 1,
    DECODER_SOFTWARE = 2,
    DECODER_ZORVANTA = 3
} tagE_Decoder;

typedef enum tag_Compression {
    COMPRESS_NONE = 0,
    COMPRESS_DEFLATE = 1,
    COMPRESS_GZIP = 2,
    COMPRESS_ZLIB = 3
} tag_Compression;

/* How the characters of the data text become bytes. */
typedef enum tagE_EncodingMode {
    ENCMODE_CODEPAGE = 0, /* converted to the record's code page */
    ENCMODE_LOWBYTE = 1,  /* one byte per character: its low 8 bits */
    ENCMODE_LOHI = 2,     /* two bytes per character, low byte first */
    ENCMODE_HILO = 3      /* two bytes per character, high byte first */
} tagE_EncodingMode;

/* Code page of the prepared data. */
typedef enum tagE_CodePage {
    CODEPAGE_CUSTOM = 0, /* "CP" and the record's custom code page number */
    CODEPAGE_DEFAULT = 1, /* by barcode type */
    CODEPAGE_CP1252 = 2,
    CODEPAGE_CP1252_ALT = 3,
    CODEPAGE_LATIN1 = 4,
    CODEPAGE_CP437 = 5,
    CODEPAGE_UTF8 = 6,
    CODEPAGE_CP949 = 7,
    CODEPAGE_CP932 = 8,
    CODEPAGE_CP936 = 9,
    CODEPAGE_CP950 = 10,
    CODEPAGE_CP1251 = 11,
    CODEPAGE_KOI8R = 12
} tagE_CodePage;

/* Function codes of the internal data (above 255 only in 2-byte data). */
typedef enum tagE_FunctionCode {
    FC_GS = 29,
    FC_COLOR_END = 127,
    FC_COLOR_FIRST = 128, /* + index of the escape colour */
    FC_SET_A = 200,
    FC_SET_B = 201,
    FC_SET_C = 202,
    FC_FNC1_BYTE = 210,
    FC_FNC2_BYTE = 211,
    FC_FNC3_BYTE = 212,
    FC_FNC4_BYTE = 213,
    FC_ECI = 256,
    FC_GLI = 259,
    FC_QR_MODE14 = 260,
    FC_QR_MODE15 = 261,
    FC_FNC1 = 262,
    FC_FNC2 = 263,
    FC_FNC3 = 264,
    FC_FNC4 = 265,
    FC_SYMBOL_SEPARATOR = 266,
    FC_MAXI_ECI = 269
} tagE_FunctionCode;

/* Bytes of the pattern string of the linear encoders. */
typedef enum tagE_PatternByte {
    PAT_HEIGHT_0 = '0', /* height-coded postal bars, states 0 to 3 */
    PAT_HEIGHT_1 = '1',
    PAT_HEIGHT_2 = '2',
    PAT_HEIGHT_3 = '3',
    PAT_BAR_FIRST = 'A',   /* + width class 0 to 25 */
    PAT_SPACE_FIRST = 'a', /* + width class 0 to 25; quiet zones are 'a' */
    PAT_COLOR_FIRST = 0x80, /* + escape colour index */
    PAT_ADDON_START = 0xFD,
    PAT_GUARD_ON = 0xFE,
    PAT_GUARD_OFF = 0xFF
} tagE_PatternByte;

typedef enum tag_DynamicBoundingRect {
    DYNRECT_NONE = 0,
    DYNRECT_HORIZONTAL = 1,
    DYNRECT_VERTICAL = 2
} tag_DynamicBoundingRect;

typedef enum tag_StructuredAppendMode {
    STRUCTAPP_NONE = 0,
    STRUCTAPP_STANDARD = 1,
    STRUCTAPP_ZORVANTA = 2
} tag_StructuredAppendMode;

/* QR Code and Micro QR Code settings. A QR version is 1..40 itself, a
   Micro QR version 1..4 (M1..M4), a mask its number. */
typedef enum tagE_QRVersion {
    QRVER_AUTO = 0,
    QRVER_1 = 1,
    QRVER_2 = 2,
    QRVER_3 = 3,
    QRVER_4 = 4,
    QRVER_5 = 5,
    QRVER_6 = 6,
    QRVER_7 = 7,
    QRVER_8 = 8,
    QRVER_9 = 9,
    QRVER_10 = 10,
    QRVER_11 = 11,
    QRVER_12 = 12,
    QRVER_13 = 13,
    QRVER_14 = 14,
    QRVER_15 = 15,
    QRVER_16 = 16,
    QRVER_17 = 17,
    QRVER_18 = 18,
    QRVER_19 = 19,
    QRVER_20 = 20,
    QRVER_21 = 21,
    QRVER_22 = 22,
    QRVER_23 = 23,
    QRVER_24 = 24,
    QRVER_25 = 25,
    QRVER_26 = 26,
    QRVER_27 = 27,
    QRVER_28 = 28,
    QRVER_29 = 29,
    QRVER_30 = 30,
    QRVER_31 = 31,
    QRVER_32 = 32,
    QRVER_33 = 33,
    QRVER_34 = 34,
    QRVER_35 = 35,
    QRVER_36 = 36,
    QRVER_37 = 37,
    QRVER_38 = 38,
    QRVER_39 = 39,
    QRVER_40 = 40
} tagE_QRVersion;

typedef enum tagE_QRFormat {
    QRFORMAT_NONE = 0,
    QRFORMAT_FNC1_FIRST = 1,
    QRFORMAT_FNC1_SECOND = 2
} tagE_QRFormat;

typedef enum tagE_QRECLevel {
    QRECL_L = 0,
    QRECL_M = 1,
    QRECL_Q = 2,
    QRECL_H = 3
} tagE_QRECLevel;

typedef enum tagE_QRMask {
    QRMASK_AUTO = -1,
    QRMASK_0 = 0,
    QRMASK_1 = 1,
    QRMASK_2 = 2,
    QRMASK_3 = 3,
    QRMASK_4 = 4,
    QRMASK_5 = 5,
    QRMASK_6 = 6,
    QRMASK_7 = 7
} tagE_QRMask;

typedef enum tagE_QRMBCompaction {
    QRMB_AUTO = -1,
    QRMB_NONE = 0,
    QRMB_KANJI = 1,
    QRMB_CHINESE = 2
} tagE_QRMBCompaction;

typedef enum tagE_MQRVersion {
    MQRVER_AUTO = 0,
    MQRVER_M1 = 1,
    MQRVER_M2 = 2,
    MQRVER_M3 = 3,
    MQRVER_M4 = 4
} tagE_MQRVersion;

typedef enum tagE_MQRMask {
    MQRMASK_AUTO = -1,
    MQRMASK_0 = 0,
    MQRMASK_1 = 1,
    MQRMASK_2 = 2,
    MQRMASK_3 = 3
} tagE_MQRMask;

/* ------------------------------------------------------------------------ */
/* Symbology catalogue                                                      */
/* ------------------------------------------------------------------------ */

typedef struct tag_BCInfo {
    int32_t nReserved1;
    int32_t nReserved2;
    int32_t eCDMethod;          /* the type's standard method, never CDM_STANDARD */
    const char* pszRatio;       /* default print ratio */
    const char* pszRatioHint;   /* what the ratio's classes mean */
    int32_t nCountBars;         /* bar width classes */
    int32_t nCountSpaces;       /* space width classes */
    int32_t nMaxLen;            /* fixed number of data characters, <= 0 free */
    const char* pszDefaultData; /* sample data */
} tag_BCInfo;

/* Types are 0 to BCGetBCTypeCount() - 1 (tag_BarCType), check-digit methods
   0 to BCGetCDTypeCount() - 1 (tag_CDMethod). The name lists are indexed by
   the number and stay valid until BCDeInitLibrary. */
ZV_API const tag_BCInfo* BCGetBCInfoByType(int type);
ZV_API int BCGetBCTypeCount(void);
ZV_API const char* const* BCGetBCNameListA(void);
ZV_API const wchar_t* const* BCGetBCNameListW(void);
ZV_API const wchar_t* const* BCGetBCDefaultDataListW(void);
ZV_API int BCGetCDTypeCount(void);
ZV_API const char* const* BCGetCDNameListA(void);
ZV_API const wchar_t* const* BCGetCDNameListW(void);

/* ------------------------------------------------------------------------ */
/* Library and record life cycle                                            */
/* ------------------------------------------------------------------------ */

/* BCInitLibraryA/W: call once before anything else. path is the base
   folder of the library's files (the PDF template); NULL or "" gives none,
   and the default template then comes from the installed data directory
   (<datadir>/zorvanta9), never from the working directory. Always BCE_OK.
   BCAlloc gives a record with the defaults; BCFree frees it and all it owns.
   CopyBarcodeStructure copies one record into another, deeply. */
ZV_API BCRESULT BCInitLibraryA(const char* path);
ZV_API BCRESULT BCInitLibraryW(const wchar_t* path);
ZV_API BCRESULT BCDeInitLibrary(void);
ZV_API BCRESULT BCGetLibraryVersionA(int* major, int* minor, int* patch, int* build,
                                     const char** version, const char** date);
ZV_API BCRESULT BCGetLibraryVersionW(int* major, int* minor, int* patch, int* build,
                                     const wchar_t** version, const wchar_t** date);

ZV_API BCRESULT BCAlloc(tag_BarCode** out);
ZV_API BCRESULT BCFree(tag_BarCode* bc);
ZV_API BCRESULT BCInit(tag_BarCode* bc);
ZV_API BCRESULT BCDeInit(tag_BarCode* bc);
ZV_API BCRESULT CopyBarcodeStructure(tag_BarCode* dst, const tag_BarCode* src);

/* Process-wide defaults a host may set before records are allocated. */
ZV_API extern int m_bUseGDIRect_iniFile;
ZV_API extern int m_bUseGDISpecial_iniFile;
ZV_API extern int m_eBCTypeDefault_iniFile;
/* 1 between BCInitLibraryA/W and BCDeInitLibrary. */
ZV_API extern int g_isInitialized;

/* ------------------------------------------------------------------------ */
/* Create and check                                                         */
/* ------------------------------------------------------------------------ */

/* Failures of BCCreate: BCE_NO_INPUT, BCE_WRONG_CHARACTER (see
   BCGetInvalidDataPos), BCE_WRONG_LENGTH, BCE_WRONG_CHECK_DIGIT,
   BCE_INPUT_TOO_LONG (over 10000 characters, or more than the symbol
   holds), BCE_NOT_IMPLEMENTED for types not built. */
/* Encodes the prepared data with the record's type; outputs draw only after
   it succeeded. */
ZV_API BCRESULT BCCreate(tag_BarCode* bc);
/* Validates the prepared data against the type without creating anything. */
ZV_API BCRESULT BCCheck(tag_BarCode* bc);

/* ------------------------------------------------------------------------ */
/* Error texts                                                              */
/* ------------------------------------------------------------------------ */

/* BCGetErrorTextA/W: the code's short text into buf, cut to size - 1
   characters and always terminated; "Unknown Error Code: XXXXXXXX" for a
   code without a text. BCGetErrorTextExtA/W: a sentence with the context of
   the record (the character and its 1-based position, the length needed);
   returns the length of the whole sentence, which may exceed size - 1.
   BCGetInvalidDataPos: 0-based position of the character that failed, in
   the data as set, or -1. */
ZV_API void BCGetErrorTextA(long code, char* buf, int size);
ZV_API void BCGetErrorTextW(long code, wchar_t* buf, int size);
ZV_API int BCGetErrorTextExtA(tag_BarCode* bc, long code, char* buf, int size);
ZV_API int BCGetErrorTextExtW(tag_BarCode* bc, long code, wchar_t* buf, int size);
ZV_API int BCGetInvalidDataPos(tag_BarCode* bc);

/* ------------------------------------------------------------------------ */
/* Data                                                                     */
/* ------------------------------------------------------------------------ */

/* BCSetTextA takes bytes, BCSetTextW 4-byte characters; len < 1 means up
   to the terminating NUL. The text becomes bytes by the encoding mode
   (tagE_EncodingMode) and the code page (tagE_CodePage) at once, and again
   whenever one of them, the type, escape translation or compression
   changes; these setters return the result of that preparation.
   - ENCMODE_CODEPAGE (default): 8-bit text is read as CP1252 and wide text
     as Unicode, then converted to the code page. CODEPAGE_DEFAULT is the
     type's: CP932 (Shift JIS) for QR Code, Micro QR and HIBC QR (so 8-bit
     text with bytes above 127 is re-encoded or, for characters Shift JIS
     lacks, refused with BCE_INVALID_CODEPAGE), CP437 for PDF417 and
     MicroPDF417, Latin-1 for Data Matrix, MaxiCode, Codablock-F and Aztec,
     CP1252 for all others. For UTF-8 in a symbol: wide text with
     CODEPAGE_UTF8.
   - ENCMODE_LOWBYTE: 8-bit text kept byte for byte (raw bytes, or UTF-8
     that is already encoded); wide text gives each character's low byte.
   - ENCMODE_LOHI, ENCMODE_HILO: wide text gives two bytes per character;
     8-bit text is kept as it is.
   CODEPAGE_CUSTOM converts to "CP<n>" with n from BCSetCodePageCustom.
   BCSetTranslateEsc(1) (off by default) reads escape sequences:
     \\        one backslash (a backslash before any other character not
               listed here is dropped and the character kept)
     \0ooo     a byte in octal (1 to 3 digits after the 0)
     \ddd      a byte in decimal (1 to 3 digits, the first 1 to 9)
     \xhh      a byte in hexadecimal (1 or 2 digits, either case)
     \a \b \f \n \r \t \v  the control bytes 7, 8, 12, 10, 13, 9, 11
     \F        FNC1, the GS1 separator (PDF417 and MaxiCode, which have
               no FNC1, and MicroPDF417 outside modes 1 to 4 take the GS
               byte 29 instead)
     \Crrggbb  switch to a colour (1 to 6 hexadecimal digits), \Ce back to
               the bar colour (at most 10 colours a symbol)
     \E        an ECI; its number follows as plain digits (\E000026 UTF-8);
               on MaxiCode the MaxiCode ECI; on QR Code \EB and \EE are
               the mode indicators 14 and 15
     \G        a GLI (PDF417 family)
     \S        a symbol separator (MicroPDF417 in modes 1 to 4; elsewhere
               the letter S)
   A backslash as the last character, \0 or \x without a digit, and \C
   without a digit or 'e' give BCE_WRONG_CHARACTER at the backslash.
   GS1 data is written as digits with FNC1 between the element strings,
   not with parentheses (those would become data):
   "0112345678901231\F10ABC123" on BCT_GS1_128 (which begins with FNC1
   itself); on Data Matrix the same text with BCSet_DM_Format(bc, 1) (FNC1
   first; no leading \F then).
   BCSetCompression: tag_Compression; any mode but COMPRESS_NONE needs zlib
   (BCE_PLUGIN_MISSING otherwise). */
ZV_API int BCGetMaxLenOfData(int type);
ZV_API const char* BCGetDefaultDataByTypeA(int type);
ZV_API const wchar_t* BCGetDefaultDataByTypeW(int type);

ZV_API BCRESULT BCSetTextA(tag_BarCode* bc, const char* text, int len);
ZV_API BCRESULT BCSetTextW(tag_BarCode* bc, const wchar_t* text, int len);
ZV_API BCRESULT BCSetTextEBCDIC(int codePage, tag_BarCode* bc, const char* data, long len);
ZV_API const char* BCGetTextA(tag_BarCode* bc);
ZV_API const wchar_t* BCGetTextW(tag_BarCode* bc);
ZV_API int BCIsTextUnicode(tag_BarCode* bc);
ZV_API int BCGetTextLen(tag_BarCode* bc);
ZV_API int BCGetTextLenCompressed(tag_BarCode* bc);
ZV_API BCRESULT BCSetEncodingMode(tag_BarCode* bc, int mode);
ZV_API int BCGetEncodingMode(tag_BarCode* bc);
ZV_API BCRESULT BCSetCodePage(tag_BarCode* bc, int codePage);
ZV_API int BCGetCodePage(tag_BarCode* bc);
ZV_API BCRESULT BCSetCodePageCustom(tag_BarCode* bc, int codePage);
ZV_API int BCGetCodePageCustom(tag_BarCode* bc);
ZV_API BCRESULT BCSetTranslateEsc(tag_BarCode* bc, int translate);
ZV_API int BCGetTranslateEsc(tag_BarCode* bc);
ZV_API BCRESULT BCSetCompression(tag_BarCode* bc, int compression);
ZV_API int BCGetCompression(tag_BarCode* bc);
ZV_API BCRESULT BCSetAutoCorrect(tag_BarCode* bc, int on);
ZV_API int BCGetAutoCorrect(tag_BarCode* bc);

/* ------------------------------------------------------------------------ */
/* Format string                                                            */
/* ------------------------------------------------------------------------ */

/* A format string arranges the data when the barcode is created; NULL or ""
   for none. Characters: '#' the next data character, '&' all remaining
   data, '^' the check digits of the data taken since the last '^'; 'A',
   'B', 'C' switch the Code 128 code set on Code 128 types; 'E' switches
   escape translation on; '<' and '>' add the quiet-zone marks of EAN and
   UPC; '\' starts an escape; any other character is put in as it stands.
   Data not taken is appended. Example: "#-#&" makes 12345 into 1-2345. */
ZV_API BCRESULT BCSetFormatA(tag_BarCode* bc, const char* format);
ZV_API BCRESULT BCSetFormatW(tag_BarCode* bc, const wchar_t* format);
ZV_API const char* BCGetFormatA(tag_BarCode* bc);
ZV_API const wchar_t* BCGetFormatW(tag_BarCode* bc);

/* ------------------------------------------------------------------------ */
/* Check digits                                                             */
/* ------------------------------------------------------------------------ */

/* Methods are tag_CDMethod; CDM_STANDARD (the default) is the type's own
   method, CDM_NONE adds none. */
ZV_API int BCGetCheckDigitsA(tag_BarCode* bc, char* out, int size);
ZV_API int BCGetCheckDigitsW(tag_BarCode* bc, wchar_t* out, int size);
ZV_API BCRESULT BCSetCDMethod(tag_BarCode* bc, int method);
ZV_API int BCGetCDMethod(tag_BarCode* bc);
/* The check digits of the record's prepared data with its method. */
ZV_API BCRESULT BCCalcCD(tag_BarCode* bc);
/* The check digits of any text with the record's type and the given method;
   *ioSize is the size of out and receives what BCGetCheckDigitsA answers.
   The record's own check digits are kept. */
ZV_API BCRESULT BCCalcCDExtA(tag_BarCode* bc, const char* text, int method, char* out, int* ioSize);
ZV_API BCRESULT BCCalcCDExtW(tag_BarCode* bc, const wchar_t* text, int method, wchar_t* out, int* ioSize);
/* The methods a type offers, ended by -1 (at most five entries). */
ZV_API const int* BCGetCDListByType(int type);
ZV_API const char* const* BCGetCDListA(void);
ZV_API const wchar_t* const* BCGetCDListW(void);
ZV_API int BCGetCDCount(void);
ZV_API const char* BCGetNameFromEnumA(int method);
ZV_API const wchar_t* BCGetNameFromEnumW(int method);

/* ------------------------------------------------------------------------ */
/* Type                                                                     */
/* ------------------------------------------------------------------------ */

/* BCSetBCType: 0 to BCT_COUNT - 1 (tag_BarCType); others give
   BCE_INVALID_PARAMETER and change nothing. The data is prepared again with
   the new type's default code page. */
ZV_API BCRESULT BCSetBCType(tag_BarCode* bc, int type);
ZV_API int BCGetBCType(tag_BarCode* bc);
ZV_API int BCGetBCCount(void);
ZV_API const char* const* BCGetBCListA(void);
ZV_API const wchar_t* const* BCGetBCListW(void);

/* ------------------------------------------------------------------------ */
/* Colours                                                                  */
/* ------------------------------------------------------------------------ */

/* Bars, text and background; black on white by default. RGB, CMYK and gray
   components 0.0 to 1.0 (gray 0 black, 1 white); GDI and the short forms a
   32-bit 0x00BBGGRR. The colour setters without a result ignore a NULL
   record. BCSetColorMode: tagE_ColorMode, other values ignored. */
ZV_API void BCSetBarcodeColorRGB(tag_BarCode* bc, double r, double g, double b);
ZV_API void BCGetBarcodeColorRGB(tag_BarCode* bc, double* r, double* g, double* b);
ZV_API void BCSetFontColorRGB(tag_BarCode* bc, double r, double g, double b);
ZV_API void BCGetFontColorRGB(tag_BarCode* bc, double* r, double* g, double* b);
ZV_API void BCSetBackgroundColorRGB(tag_BarCode* bc, double r, double g, double b);
ZV_API void BCGetBackgroundColorRGB(tag_BarCode* bc, double* r, double* g, double* b);

ZV_API void BCSetBarcodeColorCMYK(tag_BarCode* bc, double c, double m, double y, double k);
ZV_API void BCGetBarcodeColorCMYK(tag_BarCode* bc, double* c, double* m, double* y, double* k);
ZV_API void BCSetFontColorCMYK(tag_BarCode* bc, double c, double m, double y, double k);
ZV_API void BCGetFontColorCMYK(tag_BarCode* bc, double* c, double* m, double* y, double* k);
ZV_API void BCSetBackgroundColorCMYK(tag_BarCode* bc, double c, double m, double y, double k);
ZV_API void BCGetBackgroundColorCMYK(tag_BarCode* bc, double* c, double* m, double* y, double* k);

ZV_API void BCSetBarcodeColorGray(tag_BarCode* bc, double gray);
ZV_API void BCGetBarcodeColorGray(tag_BarCode* bc, double* gray);
ZV_API void BCSetFontColorGray(tag_BarCode* bc, double gray);
ZV_API void BCGetFontColorGray(tag_BarCode* bc, double* gray);
ZV_API void BCSetBackgroundColorGray(tag_BarCode* bc, double gray);
ZV_API void BCGetBackgroundColorGray(tag_BarCode* bc, double* gray);

ZV_API void BCSetBarcodeColorGDI(tag_BarCode* bc, unsigned colour);
ZV_API void BCGetBarcodeColorGDI(tag_BarCode* bc, unsigned* colour);
ZV_API void BCSetFontColorGDI(tag_BarCode* bc, unsigned colour);
ZV_API void BCGetFontColorGDI(tag_BarCode* bc, unsigned* colour);
ZV_API void BCSetBackgroundColorGDI(tag_BarCode* bc, unsigned colour);
ZV_API void BCGetBackgroundColorGDI(tag_BarCode* bc, unsigned* colour);

ZV_API BCRESULT BCSetColorBC(tag_BarCode* bc, unsigned colour);
ZV_API BCRESULT BCSetColorFont(tag_BarCode* bc, unsigned colour);
ZV_API BCRESULT BCSetColorBk(tag_BarCode* bc, unsigned colour);
ZV_API unsigned BCGetColorBC(tag_BarCode* bc);
ZV_API unsigned BCGetColorFont(tag_BarCode* bc);
ZV_API unsigned BCGetColorBk(tag_BarCode* bc);

ZV_API void BCSetColorMode(tag_BarCode* bc, int mode);
ZV_API int BCGetColorMode(tag_BarCode* bc);

/* ------------------------------------------------------------------------ */
/* Human-readable text and font                                             */
/* ------------------------------------------------------------------------ */

/* BCSetPrintText: print the human-readable text (default 1), above the
   bars (default 0, below). BCSetTextAlignment: tag_Align. BCSetTextDist:
   the gap between bars and text in thousandths of a millimetre (default
   0). BCSetFontHeight: points (default 10; the sign is ignored), at most
   1000000. Font names at most 31 characters. BCSetDisplayTextA: a text printed instead of the
   data; NULL for the data. Images carry no human-readable text. */
ZV_API BCRESULT BCSetPrintText(tag_BarCode* bc, int print, int above);
ZV_API int BCGetPrintText(tag_BarCode* bc);
ZV_API int BCGetTextAbove(tag_BarCode* bc);
ZV_API BCRESULT BCSetTextAlignment(tag_BarCode* bc, int align);
ZV_API int BCGetTextAlignment(tag_BarCode* bc);
ZV_API BCRESULT BCSetTextDist(tag_BarCode* bc, int dist);
ZV_API int BCGetTextDist(tag_BarCode* bc);
ZV_API BCRESULT BCSetFontHeight(tag_BarCode* bc, int points);
ZV_API int BCGetFontHeight(tag_BarCode* bc);
ZV_API BCRESULT BCSetFontNameA(tag_BarCode* bc, const char* name);
ZV_API const char* BCGetFontNameA(tag_BarCode* bc);
ZV_API BCRESULT BCSetFontNameW(tag_BarCode* bc, const wchar_t* name);
ZV_API const wchar_t* BCGetFontNameW(tag_BarCode* bc);
ZV_API BCRESULT BCSetLogFont(tag_BarCode* bc, const LOGFONTA* font);
ZV_API const LOGFONTA* BCGetLogFont(tag_BarCode* bc);
ZV_API BCRESULT BCSetDisplayTextA(tag_BarCode* bc, const char* text);
ZV_API const char* BCGetDisplayTextA(tag_BarCode* bc);
ZV_API BCRESULT BCSetDisplayTextW(tag_BarCode* bc, const wchar_t* text);
ZV_API const wchar_t* BCGetDisplayTextW(tag_BarCode* bc);

/* ------------------------------------------------------------------------ */
/* Appearance                                                               */
/* ------------------------------------------------------------------------ */

/* BCSetBkMode: 1 transparent, 2 opaque background (default). Bearer bars:
   type tag_BearerBar; width in thousandths of a millimetre, drawn at least
   two modules wide, 0 for none, -1 (the default) for two modules; other
   negative widths are ignored. BCSetNotchHeight:
   thousandths of a millimetre, -1 default. BCSetRotation: quarter turns 0 to
   3, counter-clockwise (at 1 the symbol reads from bottom to top); others
   give BCE_INVALID_PARAMETER. BCSetMirror: stored only. */
ZV_API BCRESULT BCSetBkMode(tag_BarCode* bc, int mode);
ZV_API int BCGetBkMode(tag_BarCode* bc);
ZV_API BCRESULT BCSetBearerBarWidth(tag_BarCode* bc, int width);
ZV_API int BCGetBearerBarWidth(tag_BarCode* bc);
ZV_API BCRESULT BCSetBearerBarType(tag_BarCode* bc, int type);
ZV_API int BCGetBearerBarType(tag_BarCode* bc);
ZV_API BCRESULT BCSetMirror(tag_BarCode* bc, int on);
ZV_API int BCGetMirror(tag_BarCode* bc);
ZV_API BCRESULT BCSetNotchHeight(tag_BarCode* bc, int height);
ZV_API int BCGetNotchHeight(tag_BarCode* bc);
ZV_API BCRESULT BCSetRotation(tag_BarCode* bc, int quarter);
ZV_API int BCGetRotation(tag_BarCode* bc);

/* ------------------------------------------------------------------------ */
/* Print ratio                                                              */
/* ------------------------------------------------------------------------ */

/* A print ratio gives the width of each bar and space class in modules,
   bars first, then spaces, separated by ':' with '.' or ',' as decimal
   separator; BCGetRatioHint names the classes of a type. "1:3:1:3" gives
   Interleaved 2 of 5 narrow and wide bars and spaces of 1 and 3 modules.
   NULL for the type's default (BCGetRatioString). */
ZV_API BCRESULT BCSetRatioA(tag_BarCode* bc, const char* ratio);
ZV_API BCRESULT BCSetRatioW(tag_BarCode* bc, const wchar_t* ratio);
ZV_API const char* BCGetRatioA(tag_BarCode* bc);
ZV_API const wchar_t* BCGetRatioW(tag_BarCode* bc);
ZV_API const char* BCGetRatioString(int type);
ZV_API const char* BCGetRatioHint(int type);
ZV_API int BCGetCountBars(int type);
ZV_API int BCGetCountSpaces(int type);

/* ------------------------------------------------------------------------ */
/* Quiet zone                                                               */
/* ------------------------------------------------------------------------ */

/* qz: left, top, right, bottom, in the frame of the unrotated symbol (left
   is before the first bar); NULL for all 0. unit: tag_MUnit MU_DEFAULT (no
   quiet zone, the default), MU_PIXEL, MU_MM, MU_MILS, MU_INCH or
   MU_MODULE; MU_PERCENT, values not finite or beyond 1000000 give
   BCE_INVALID_PARAMETER. */
ZV_API BCRESULT BCSetQuietZone(tag_BarCode* bc, const double qz[4], int unit);
ZV_API const tagBCQuietZone* BCGetQuietZone(tag_BarCode* bc);
ZV_API int BCGetQuietZoneUnit(tag_BarCode* bc);

/* ------------------------------------------------------------------------ */
/* GS1 DataBar                                                              */
/* ------------------------------------------------------------------------ */

/* Segments per row of GS1 DataBar Expanded Stacked: an even number from 2
   to 22 (ISO/IEC 24724), or -1 for the symbology's default (4); odd numbers
   and others are refused with BCE_INVALID_PARAMETER. */
ZV_API BCRESULT BCSet_RSS_SegmPerRow(tag_BarCode* bc, int segments);
ZV_API int BCGet_RSS_SegmPerRow(tag_BarCode* bc);

/* ------------------------------------------------------------------------ */
/* Size and quality                                                         */
/* ------------------------------------------------------------------------ */

/* Resolution in dpi; 0 or less uses the device's. Only the horizontal one
   is used. */
ZV_API double BCGetDPIHorz(tag_BarCode* bc);
ZV_API double BCGetDPIVert(tag_BarCode* bc);
ZV_API BCRESULT BCSetDPI(tag_BarCode* bc, double horizontal, double vertical);
ZV_API int BCGetMustFit(tag_BarCode* bc);
ZV_API BCRESULT BCSetMustFit(tag_BarCode* bc, int on);
/* Rounds module widths to whole device pixels. */
ZV_API int BCGetOptResolution(tag_BarCode* bc);
ZV_API BCRESULT BCSetOptResolution(tag_BarCode* bc, int on);
ZV_API int BCGetIgnoreDpiFromDC(tag_BarCode* bc);
ZV_API BCRESULT BCSetIgnoreDpiFromDC(tag_BarCode* bc, int on);
/* tag_SizeMode; values outside -1 to 2 are refused. */
ZV_API int BCGetSizeMode(tag_BarCode* bc);
ZV_API BCRESULT BCSetSizeMode(tag_BarCode* bc, int mode);
/* tagE_Decoder; other values behave like DECODER_ANY. */
ZV_API int BCGetDecoder(tag_BarCode* bc);
ZV_API BCRESULT BCSetDecoder(tag_BarCode* bc, int decoder);
/* Module width as text in micrometres; NULL or empty: automatic. */
ZV_API const char* BCGetModWidthA(tag_BarCode* bc);
ZV_API const wchar_t* BCGetModWidthW(tag_BarCode* bc);
ZV_API BCRESULT BCSetModWidthA(tag_BarCode* bc, const char* micrometres);
ZV_API BCRESULT BCSetModWidthW(tag_BarCode* bc, const wchar_t* micrometres);
/* Module width in micrometres; negative: automatic (-1). */
ZV_API int BCGetModWidthN(tag_BarCode* bc);
ZV_API BCRESULT BCSetModWidthN(tag_BarCode* bc, int micrometres);
/* Units MU_DEFAULT/MU_PERCENT (percent of the module), MU_MM, MU_MILS,
   MU_INCH; MU_PIXEL and MU_MODULE are refused. */
ZV_API double BCGetBarWidthReduction(tag_BarCode* bc);
ZV_API int BCGetBarWidthReductionUnit(tag_BarCode* bc);
ZV_API BCRESULT BCSetBarWidthReduction(tag_BarCode* bc, double value, int unit);

/* Rows and columns of modules of a created 2D or stacked symbol; -1 for
   linear types. */
ZV_API int BCGet2D_XRows(tag_BarCode* bc);
ZV_API int BCGet2D_XCols(tag_BarCode* bc);
ZV_API double BCGetCountModules(tag_BarCode* bc);
ZV_API int BCGetCountRows(tag_BarCode* bc);

/* Measuring queries: the rectangle as for the outputs (thousandths of a
   millimetre, or the context's units when a device context is given; hdc
   may be NULL). Units are tag_MUnit 0 to 4 (0: the context's logical
   units); other units give -1.0. Nothing is drawn. */
/* The module width of the symbol in the rectangle; the value of
   BCE_INVALID_PARAMETER for a NULL record, 0.0 when the context fails. */
ZV_API double BCGetModuleWidth(tag_BarCode* bc, const tagRECT* rect, HDC hdc, int unit);
/* Width and height with the quiet zones; either pointer may be NULL. */
ZV_API BCRESULT BCGetBarcodeSize(tag_BarCode* bc, const tagRECT* rect, HDC hdc, int unit, double* width,
                                 double* height);
/* -1.0 when BCGetBarcodeSize fails. */
ZV_API double BCGetBarcodeWidth(tag_BarCode* bc, const tagRECT* rect, HDC hdc, int unit);
ZV_API double BCGetBarcodeHeight(tag_BarCode* bc, const tagRECT* rect, HDC hdc, int unit);
ZV_API double BCGetTextAreaHeight(tag_BarCode* bc, const tagRECT* rect, HDC hdc, int unit);
/* Sets right and bottom to a bitmap size in pixels for the resolution of
   BCSetDPI (96 dpi when none) and the scales. */
ZV_API BCRESULT BCGetOptimalBitmapSize(tag_BarCode* bc, tagRECT* rect, int xScale, int yScale);
/* Print quality 0 to 100 of the module width on the device's pixels; -1 when
   the context cannot be opened. */
ZV_API int BCGetQuality(tag_BarCode* bc, HDC hdc, const tagRECT* rect);

/* ------------------------------------------------------------------------ */
/* Output                                                                   */
/* ------------------------------------------------------------------------ */

/* Every output draws what the last successful BCCreate made; before any,
   the outputs give BCE_UNEXPECTED and BCDraw the create's failure or
   BCE_NOT_CREATED. Rectangles are in thousandths of a millimetre; the
   symbol with its text and quiet zones is fitted into it, its module width
   following from the width unless BCSetModWidthA/N fixed one.
   Memory outputs with an in/out size (the Ext forms, the PDF fragment and
   document, the images): *ioSize in the buffer's size, out the bytes
   written; a buffer too small fails with BCE_OUT_OF_MEMORY and *ioSize
   then holds the size needed. So ask with a one-byte buffer, allocate that
   size and call again. A NULL buffer or a size of 0 or less gives
   BCE_INVALID_HANDLE and reports no size. BCPostscriptToMemory and
   BCPCLToMemory take the size by value and report none.
   header 1: EPS with its header; relative 1: PCL positioned from the
   cursor, 0: from the page origin. */
ZV_API BCRESULT BCPostscriptToFileA(tag_BarCode* bc, const char* file, const tagRECT* rect);
ZV_API BCRESULT BCPostscriptToFileW(tag_BarCode* bc, const wchar_t* file, const tagRECT* rect);
ZV_API BCRESULT BCPostscriptToMemory(tag_BarCode* bc, char* buffer, long size, const tagRECT* rect);
ZV_API BCRESULT BCPostscriptToMemoryExt(tag_BarCode* bc, char* buffer, long* ioSize, const tagRECT* rect,
                                        int header);
ZV_API BCRESULT BCPCLToFileA(tag_BarCode* bc, const char* file, const tagRECT* rect);
ZV_API BCRESULT BCPCLToFileW(tag_BarCode* bc, const wchar_t* file, const tagRECT* rect);
ZV_API BCRESULT BCPCLToFileExtA(tag_BarCode* bc, const char* file, const tagRECT* rect, int relative);
ZV_API BCRESULT BCPCLToFileExtW(tag_BarCode* bc, const wchar_t* file, const tagRECT* rect, int relative);
ZV_API BCRESULT BCPCLToMemory(tag_BarCode* bc, char* buffer, long size, const tagRECT* rect);
ZV_API BCRESULT BCPCLToMemoryExt(tag_BarCode* bc, char* buffer, long* ioSize, const tagRECT* rect, int relative);
ZV_API BCRESULT BCPDFFragmentToMemory(tag_BarCode* bc, char* buffer, long* ioSize, const tagRECT* rect);
/* Raster images, without human-readable text: format "BMP" (the default),
   "PNG", "JPG" or "JPEG", "TIF" or "TIFF", "GIF", in either case; the file
   forms take it from the name's extension. Another name gives
   BCE_NOT_SUPPORTED. Pixels: the rectangle at the resolution of BCSetDPI,
   300 dpi when none is set. */
ZV_API BCRESULT BCBitmapToFileA(tag_BarCode* bc, const char* file, const tagRECT* rect);
ZV_API BCRESULT BCBitmapToFileW(tag_BarCode* bc, const wchar_t* file, const tagRECT* rect);
ZV_API BCRESULT BCBitmapToMemoryA(tag_BarCode* bc, void* buffer, const char* format, long* ioSize,
                                  const tagRECT* rect);
ZV_API BCRESULT BCBitmapToMemoryW(tag_BarCode* bc, void* buffer, const wchar_t* format, long* ioSize,
                                  const tagRECT* rect);
/* Draws on a device context; the rectangle in the context's units. */
ZV_API BCRESULT BCDraw(tag_BarCode* bc, HDC hdc, const tagRECT* rect);
/* Hands the symbol to the drawing callbacks only. */
ZV_API BCRESULT BCDrawCB(tag_BarCode* bc, HDC hdc, const tagRECT* rect);

/* Output settings, read by the next output: PCL mode 0 (PCL 5 with
   HP-GL/2, the default) or 1 (PCL 5 without HP-GL/2), other values
   ignored; the draw mode of device contexts; device-context conversion (1,
   the default: the rectangle in the context's logical units); device fonts
   for EPS text. */
ZV_API void BCSetPCLMode(tag_BarCode* bc, int mode);
ZV_API int BCGetPCLMode(tag_BarCode* bc);
ZV_API BCRESULT BCSetDrawMode(tag_BarCode* bc, int flag);
ZV_API int BCGetDrawMode(tag_BarCode* bc);
ZV_API BCRESULT BCSetDrawModeExt(tag_BarCode* bc, int mode);
ZV_API int BCGetDrawModeExt(tag_BarCode* bc);
ZV_API BCRESULT BCSetDCConversion(tag_BarCode* bc, int flag);
ZV_API int BCGetDCConversion(tag_BarCode* bc);
ZV_API BCRESULT BCSetEpsSubstwDeviceFonts(tag_BarCode* bc, int flag);
ZV_API int BCGetEpsSubstwDeviceFonts(tag_BarCode* bc);
ZV_API BCRESULT BCGetPostscriptMacrosA(char* buffer, long* ioSize);
ZV_API BCRESULT BCGetPostscriptMacrosW(wchar_t* buffer, long* ioSize);
ZV_API int BCIsImageMagickAvailable(void);

/* ------------------------------------------------------------------------ */
/* PDF documents                                                            */
/* ------------------------------------------------------------------------ */

/* A one-page PDF document made from the template file and the page content
   of the barcode. The template is the one of BCPDFSetTemplateA/W, else
   "template.pdf" in the base path of BCInitLibraryA/W, else, without a base
   path, the template installed in the library's data directory
   (<datadir>/zorvanta9/template.pdf); never one in the working directory.
   A template that cannot be read gives BCE_ACCESS_DENIED. BCPDFToMemory:
   *ioSize in the buffer size, out the document length; BCE_OUT_OF_MEMORY
   when the buffer is too small. Documents are built by one thread at a
   time. */
ZV_API BCRESULT BCPDFToMemory(tag_BarCode* bc, void* buffer, long* ioSize, const tagRECT* rect);
ZV_API BCRESULT BCPDFToFileA(tag_BarCode* bc, const char* fileName, const tagRECT* rect);
ZV_API BCRESULT BCPDFToFileW(tag_BarCode* bc, const wchar_t* fileName, const tagRECT* rect);
/* NULL sets the default template back. */
ZV_API BCRESULT BCPDFSetTemplateA(tag_BarCode* bc, const char* path);
ZV_API BCRESULT BCPDFSetTemplateW(tag_BarCode* bc, const wchar_t* path);
ZV_API const char* BCPDFGetTemplateA(tag_BarCode* bc);
ZV_API const wchar_t* BCPDFGetTemplateW(tag_BarCode* bc);

/* ------------------------------------------------------------------------ */
/* Drawing callbacks                                                        */
/* ------------------------------------------------------------------------ */

/* A callback that is set draws instead of the library: rows (a linear
   symbol: its whole pattern once, BCGetMetaDataA giving the pattern during
   the call), bars, text, MaxiCode rings and hexagons. Coordinates are
   millimetres, or HIMETRIC on a device context. A callback's failure ends
   the drawing and is returned. NULL removes one. */
ZV_API BCRESULT BCSetFuncDrawRow(tag_BarCode* bc, FuncDrawRow fn);
ZV_API BCRESULT BCSetFuncDrawBar(tag_BarCode* bc, FuncDrawBar fn);
ZV_API BCRESULT BCSetFuncDrawText(tag_BarCode* bc, FuncDrawText fn);
ZV_API BCRESULT BCSetFuncDrawRing(tag_BarCode* bc, FuncDrawRing fn);
ZV_API BCRESULT BCSetFuncDrawHexagon(tag_BarCode* bc, FuncDrawHexagon fn);
ZV_API FuncDrawRow BCGetFuncDrawRow(tag_BarCode* bc);
ZV_API FuncDrawBar BCGetFuncDrawBar(tag_BarCode* bc);
ZV_API FuncDrawText BCGetFuncDrawText(tag_BarCode* bc);
ZV_API FuncDrawRing BCGetFuncDrawRing(tag_BarCode* bc);
ZV_API FuncDrawHexagon BCGetFuncDrawHexagon(tag_BarCode* bc);
ZV_API void BCSetCBData(tag_BarCode* bc, void* data);
ZV_API void* BCGetCBData(tag_BarCode* bc);
ZV_API const char* BCGetMetaDataA(tag_BarCode* bc);
ZV_API const wchar_t* BCGetMetaDataW(tag_BarCode* bc);
/* Device context                                                           */
/* ------------------------------------------------------------------------ */

/* A drawing surface of the library's own: an RGB raster of width x height
   pixels at dpi dots per inch, white when created. Its logical units are
   HIMETRIC (0.01 mm) with the origin at the top left corner and y growing
   downwards, so a rectangle of (0, 0, 2540, 1270) covers one inch by half an
   inch. Sides up to 65500 pixels and at most 67108864 pixels in all;
   larger ones give BCE_INVALID_PARAMETER. */
ZV_API BCRESULT BCCreateDeviceContext(int width, int height, double dpi, HDC* dc);
/* Width and height in pixels and the resolution; any pointer may be NULL. */
ZV_API BCRESULT BCGetDeviceContextSize(HDC dc, int* width, int* height, double* dpi);
/* Copies the pixels, rows from the top, 3 bytes (R, G, B) per pixel and no
   padding: width x height x 3 bytes. A smaller buffer gives
   BCE_OUT_OF_MEMORY and copies nothing. */
ZV_API BCRESULT BCGetDeviceContextPixels(HDC dc, unsigned char* rgb, long size);
ZV_API BCRESULT BCFreeDeviceContext(HDC dc);

/* QR Code                                                                  */
/* ------------------------------------------------------------------------ */

/* QR version 0 (automatic) or 1 to 40; format tagE_QRFormat;
   error-correction level tagE_QRECLevel 0 to 3 (L, M, Q, H; also for Micro
   QR); mask -1 (automatic) or 0 to 7; Kanji/Chinese compaction
   tagE_QRMBCompaction -1 to 2. Micro QR version 0 (automatic) or 1 to 4
   (M1 to M4), mask -1 or 0 to 3. Structured append: total 2 to 16 and
   index 1 to 16, or -1 for none; parity 0 to 255. Application indicator
   (FNC1 second): "" none, one or two digits, or one letter. Other values
   give BCE_INVALID_PARAMETER and change nothing. Data is read as CP932
   unless a code page is set (see the Data group). */
ZV_API BCRESULT BCSet_QR_Version(tag_BarCode* bc, int version);
ZV_API int BCGet_QR_Version(tag_BarCode* bc);
ZV_API BCRESULT BCSet_QR_Format(tag_BarCode* bc, int format);
ZV_API int BCGet_QR_Format(tag_BarCode* bc);
ZV_API BCRESULT BCSet_QR_ECLevel(tag_BarCode* bc, int level);
ZV_API int BCGet_QR_ECLevel(tag_BarCode* bc);
ZV_API BCRESULT BCSet_QR_Mask(tag_BarCode* bc, int mask);
ZV_API int BCGet_QR_Mask(tag_BarCode* bc);
ZV_API BCRESULT BCSet_QR_KanjiChineseCompaction(tag_BarCode* bc, int compaction);
ZV_API int BCGet_QR_KanjiChineseCompaction(tag_BarCode* bc);
ZV_API BCRESULT BCSet_MQR_Version(tag_BarCode* bc, int version);
ZV_API int BCGet_MQR_Version(tag_BarCode* bc);
ZV_API BCRESULT BCSet_MQR_Mask(tag_BarCode* bc, int mask);
ZV_API int BCGet_MQR_Mask(tag_BarCode* bc);
ZV_API BCRESULT BCSet_QR_Append(tag_BarCode* bc, int total, int index, int parity);
ZV_API int BCGet_QR_AppendSum(tag_BarCode* bc);
ZV_API int BCGet_QR_AppendIndex(tag_BarCode* bc);
ZV_API int BCGet_QR_AppendParity(tag_BarCode* bc);
ZV_API BCRESULT BCSet_QR_FmtAppIndicatorA(tag_BarCode* bc, const char* text);
ZV_API BCRESULT BCSet_QR_FmtAppIndicatorW(tag_BarCode* bc, const wchar_t* text);
ZV_API const char* BCGet_QR_FmtAppIndicatorA(tag_BarCode* bc);
ZV_API const wchar_t* BCGet_QR_FmtAppIndicatorW(tag_BarCode* bc);
ZV_API const char* const* BCGetQRCodeVersionsA(void);
ZV_API const wchar_t* const* BCGetQRCodeVersionsW(void);
ZV_API int BCGetQRCodeVersionCount(void);
ZV_API const char* const* BCGetMQRCodeVersionsA(void);
ZV_API const wchar_t* const* BCGetMQRCodeVersionsW(void);
ZV_API int BCGetMQRCodeVersionCount(void);
/* Structured append parity: XOR of the bytes; the W form takes 16-bit
   units, a unit of 256 or more contributing its high and low byte. */
ZV_API int BCCalcStructApp_ParityA(const char* data, int len);
ZV_API int BCCalcStructApp_ParityW(const uint16_t* data, int len);

/* ------------------------------------------------------------------------ */
/* PDF417, Macro PDF417 and MicroPDF417                                     */
/* ------------------------------------------------------------------------ */

typedef enum tagE_PDFModes { PDFMODE_AUTO = 0, PDFMODE_BINARY = 1 } tagE_PDFModes;

typedef enum tagE_MPDFVersions {
    MPDFVER_AUTO = 0,
    MPDFVER_1X11 = 1,
    MPDFVER_1X14 = 2,
    MPDFVER_1X17 = 3,
    MPDFVER_1X20 = 4,
    MPDFVER_1X24 = 5,
    MPDFVER_1X28 = 6,
    MPDFVER_2X8 = 7,
    MPDFVER_2X11 = 8,
    MPDFVER_2X14 = 9,
    MPDFVER_2X17 = 10,
    MPDFVER_2X20 = 11,
    MPDFVER_2X23 = 12,
    MPDFVER_2X26 = 13,
    MPDFVER_3X6 = 14,
    MPDFVER_3X8 = 15,
    MPDFVER_3X10 = 16,
    MPDFVER_3X12 = 17,
    MPDFVER_3X15 = 18,
    MPDFVER_3X20 = 19,
    MPDFVER_3X26 = 20,
    MPDFVER_3X32 = 21,
    MPDFVER_3X38 = 22,
    MPDFVER_3X44 = 23,
    MPDFVER_4X4 = 24,
    MPDFVER_4X6 = 25,
    MPDFVER_4X8 = 26,
    MPDFVER_4X10 = 27,
    MPDFVER_4X12 = 28,
    MPDFVER_4X15 = 29,
    MPDFVER_4X20 = 30,
    MPDFVER_4X26 = 31,
    MPDFVER_4X32 = 32,
    MPDFVER_4X38 = 33,
    MPDFVER_4X44 = 34
} tagE_MPDFVersions;

typedef enum tagE_MPDFModes {
    MPDFMODE_NONE = 0,
    MPDFMODE_903_905 = 1,
    MPDFMODE_910_911 = 2,
    MPDFMODE_908_909 = 3,
    MPDFMODE_906_915 = 4,
    MPDFMODE_916 = 5,
    MPDFMODE_917 = 6,
    MPDFMODE_CC_A = 7,
    MPDFMODE_CC_B = 8
} tagE_MPDFModes;

/* Rows 3..90, data columns 1..30, error-correction level 0..8 (-1 each:
   automatic); row height in 1/1000 mm (-1: three module heights; rows
   taller in all than a rectangle's side can be, 2147483647 thousandths of
   a millimetre, make the outputs and size queries fail with
   BCE_INVALID_PARAMETER); the row:column ratio as text ("3:1"); the
   codewords of the last create. */
ZV_API BCRESULT BCSet_PDF417_Rows(tag_BarCode* bc, int rows);
ZV_API int BCGet_PDF417_Rows(tag_BarCode* bc);
ZV_API BCRESULT BCSet_PDF417_Columns(tag_BarCode* bc, int columns);
ZV_API int BCGet_PDF417_Columns(tag_BarCode* bc);
ZV_API BCRESULT BCSet_PDF417_ECLevel(tag_BarCode* bc, int level);
ZV_API int BCGet_PDF417_ECLevel(tag_BarCode* bc);
ZV_API BCRESULT BCSet_PDF417_RowHeight(tag_BarCode* bc, int height);
ZV_API int BCGet_PDF417_RowHeight(tag_BarCode* bc);
ZV_API BCRESULT BCSet_PDF417_EncodingMode(tag_BarCode* bc, int mode);
ZV_API int BCGet_PDF417_EncodingMode(tag_BarCode* bc);
ZV_API BCRESULT BCSet_PDF417_RowColRatioA(tag_BarCode* bc, const char* ratio);
ZV_API BCRESULT BCSet_PDF417_RowColRatioW(tag_BarCode* bc, const wchar_t* ratio);
ZV_API const char* BCGet_PDF417_RowColRatioA(tag_BarCode* bc);
ZV_API const wchar_t* BCGet_PDF417_RowColRatioW(tag_BarCode* bc);
ZV_API int BCGet_PDF417_CodeWords(tag_BarCode* bc);

/* Macro PDF417: a control block is written when the segment index
   (1..99999) and a file ID are set. */
ZV_API BCRESULT BCSet_PDF417_SegIndex(tag_BarCode* bc, int index);
ZV_API int BCGet_PDF417_SegIndex(tag_BarCode* bc);
ZV_API BCRESULT BCSet_PDF417_FileIDA(tag_BarCode* bc, const char* id);
ZV_API BCRESULT BCSet_PDF417_FileIDW(tag_BarCode* bc, const wchar_t* id);
ZV_API const char* BCGet_PDF417_FileIDA(tag_BarCode* bc);
ZV_API const wchar_t* BCGet_PDF417_FileIDW(tag_BarCode* bc);
ZV_API BCRESULT BCSet_PDF417_SegLast(tag_BarCode* bc, int last);
ZV_API int BCGet_PDF417_SegLast(tag_BarCode* bc);
ZV_API BCRESULT BCSet_PDF417_FileNameA(tag_BarCode* bc, const char* name);
ZV_API BCRESULT BCSet_PDF417_FileNameW(tag_BarCode* bc, const wchar_t* name);
ZV_API const char* BCGet_PDF417_FileNameA(tag_BarCode* bc);
ZV_API const wchar_t* BCGet_PDF417_FileNameW(tag_BarCode* bc);
ZV_API BCRESULT BCSet_PDF417_SegCount(tag_BarCode* bc, int count);
ZV_API int BCGet_PDF417_SegCount(tag_BarCode* bc);
ZV_API BCRESULT BCSet_PDF417_TimeStamp(tag_BarCode* bc, int stamp);
ZV_API int BCGet_PDF417_TimeStamp(tag_BarCode* bc);
ZV_API BCRESULT BCSet_PDF417_SenderA(tag_BarCode* bc, const char* sender);
ZV_API BCRESULT BCSet_PDF417_SenderW(tag_BarCode* bc, const wchar_t* sender);
ZV_API const char* BCGet_PDF417_SenderA(tag_BarCode* bc);
ZV_API const wchar_t* BCGet_PDF417_SenderW(tag_BarCode* bc);
ZV_API BCRESULT BCSet_PDF417_AddresseeA(tag_BarCode* bc, const char* addressee);
ZV_API BCRESULT BCSet_PDF417_AddresseeW(tag_BarCode* bc, const wchar_t* addressee);
ZV_API const char* BCGet_PDF417_AddresseeA(tag_BarCode* bc);
ZV_API const wchar_t* BCGet_PDF417_AddresseeW(tag_BarCode* bc);
ZV_API BCRESULT BCSet_PDF417_FileSize(tag_BarCode* bc, int size);
ZV_API int BCGet_PDF417_FileSize(tag_BarCode* bc);
ZV_API BCRESULT BCSet_PDF417_CheckSum(tag_BarCode* bc, int sum);
ZV_API int BCGet_PDF417_CheckSum(tag_BarCode* bc);

/* MicroPDF417: mode 0..8 (tagE_MPDFModes), version 0..34
   (tagE_MPDFVersions); the version names, entry 0 the automatic choice.
   The automatic choice with columns set (1..4): the first version of those
   columns that holds the data, else the largest symbol, 4 x 44. */
ZV_API BCRESULT BCSet_MPDF417_Mode(tag_BarCode* bc, int mode);
ZV_API int BCGet_MPDF417_Mode(tag_BarCode* bc);
ZV_API BCRESULT BCSet_MPDF417_Version(tag_BarCode* bc, int version);
ZV_API int BCGet_MPDF417_Version(tag_BarCode* bc);
ZV_API const char* const* BCGet_MPDF417_VersionsA(void);
ZV_API const wchar_t* const* BCGet_MPDF417_VersionsW(void);
ZV_API int BCGet_MPDF417_VersionCount(void);

/* Sizes and capacities for layouts. The packed sizes hold the width in
   modules in the low 16 bits and the height in module rows in the high 16
   bits; structAppMode 1: a Macro PDF417 control block, 2: a 4-byte header. */
ZV_API int PDF417_ComputeEclFromCodewords(int type, int n);
ZV_API int PDF417_ComputeEclFromTotalCodewords(int type, int n);
ZV_API uint32_t PDF417_GetSize(int rows, int columns, double moduleWidth, double rowHeight, int truncated);
ZV_API int PDF417_MaxColumnsBySpace(int modules, int truncated);
ZV_API int PDF417_MaxRowsBySpace(tag_BarCode* bc, int modules, double moduleWidth);
ZV_API int PDF417_MaxColumnsFromRows(int rows);
ZV_API int PDF417_MaxRowsFromColumns(int columns);
ZV_API int PDF417_EstimateCapacity(tag_BarCode* bc, int rows, int columns);
ZV_API int PDF417_EstimateRows(tag_BarCode* bc, int bytes, int columns);
ZV_API int PDF417_EstimateColumns(tag_BarCode* bc, int bytes, int rows);
ZV_API uint32_t MicroPDF_GetSize(int version);
ZV_API int MicroPDF_GetCapacity(int version, int structAppMode);
ZV_API int MicroPDF_GetRequiredVersion(int length, int structAppMode);

/* ------------------------------------------------------------------------ */
/* MaxiCode                                                                 */
/* ------------------------------------------------------------------------ */

/* Mode 2 to 5 (default 4); modes 2 and 3 carry the structured carrier
   message, the encoder switching between them by the postal code. */
ZV_API BCRESULT BCSet_Maxi_Mode(tag_BarCode* bc, int mode);
ZV_API int BCGet_Maxi_Mode(tag_BarCode* bc);
/* Structured append: total 2 to 8 and index 1 to 8, or -1 for none. */
ZV_API BCRESULT BCSet_Maxi_Append(tag_BarCode* bc, int total, int index);
ZV_API int BCGet_Maxi_AppendSum(tag_BarCode* bc);
ZV_API int BCGet_Maxi_AppendIndex(tag_BarCode* bc);
/* Hexagon size in percent of the module, 0 to 100: 100, and 0 for no
   undercut, the full size; -1: 70. */
ZV_API BCRESULT BCSet_Maxi_UnderCut(tag_BarCode* bc, int percent);
ZV_API int BCGet_Maxi_UnderCut(tag_BarCode* bc);
/* The preamble "[)>" RS "01" GS and a two-character year in front of the
   data; a NULL year keeps the stored one (default "96"), a shorter one is
   refused. */
ZV_API BCRESULT BCSet_Maxi_UsePreambleA(tag_BarCode* bc, int use, const char* date);
ZV_API BCRESULT BCSet_Maxi_UsePreambleW(tag_BarCode* bc, int use, const wchar_t* date);
ZV_API int BCGet_Maxi_UsePreamble(tag_BarCode* bc);
ZV_API const char* BCGet_Maxi_PreambleDateA(tag_BarCode* bc);
ZV_API const wchar_t* BCGet_Maxi_PreambleDateW(tag_BarCode* bc);
/* Structured carrier message: at most 3 digits of service class, 3 of
   country code and 9 characters of postal code. */
ZV_API BCRESULT BCSet_Maxi_SCMA(tag_BarCode* bc, const char* serviceClass, const char* countryCode,
                                const char* postalCode);
ZV_API BCRESULT BCSet_Maxi_SCMW(tag_BarCode* bc, const wchar_t* serviceClass, const wchar_t* countryCode,
                                const wchar_t* postalCode);
ZV_API const char* BCGet_Maxi_SCMServClassA(tag_BarCode* bc);
ZV_API const char* BCGet_Maxi_SCMCountryCodeA(tag_BarCode* bc);
ZV_API const char* BCGet_Maxi_SCMPostalCodeA(tag_BarCode* bc);
ZV_API const wchar_t* BCGet_Maxi_SCMServClassW(tag_BarCode* bc);
ZV_API const wchar_t* BCGet_Maxi_SCMCountryCodeW(tag_BarCode* bc);
ZV_API const wchar_t* BCGet_Maxi_SCMPostalCodeW(tag_BarCode* bc);

/* ------------------------------------------------------------------------ */
/* Codablock-F                                                              */
/* ------------------------------------------------------------------------ */

/* Requested rows 2 to 44 and data columns 4 to 62, -1 automatic. */
ZV_API BCRESULT BCSet_CBF_Rows(tag_BarCode* bc, int rows);
ZV_API int BCGet_CBF_Rows(tag_BarCode* bc);
ZV_API BCRESULT BCSet_CBF_Columns(tag_BarCode* bc, int columns);
ZV_API int BCGet_CBF_Columns(tag_BarCode* bc);
/* Row height in thousandths of a millimetre (above 0); -1: the rows share
   the rectangle. Rows taller in all than a rectangle's side can be make
   the outputs and size queries fail with BCE_INVALID_PARAMETER. */
ZV_API BCRESULT BCSet_CBF_RowHeight(tag_BarCode* bc, int height);
ZV_API int BCGet_CBF_RowHeight(tag_BarCode* bc);
/* Separator line height in thousandths of a millimetre (0 or more); -1:
   one module. */
ZV_API BCRESULT BCSet_CBF_RowSeparatorHeight(tag_BarCode* bc, int height);
ZV_API int BCGet_CBF_RowSeparatorHeight(tag_BarCode* bc);
/* 0 none, 1 FNC1 first (GS1). */
ZV_API BCRESULT BCSet_CBF_Format(tag_BarCode* bc, int format);
ZV_API int BCGet_CBF_Format(tag_BarCode* bc);

/* Data Matrix ECC 200: size (0 automatic, 1..30), rectangular automatic
   size, format (0 none, 1 FNC1 first, 2 FNC1 second, 3 Macro 05,
   4 Macro 06, 5 reader programming), Base 256 throughout, structured
   append (total 2..16, index 1..16, each -1 for none; file ID 0..64515). */
ZV_API BCRESULT BCSet_DM_Size(tag_BarCode* bc, int size);
ZV_API int BCGet_DM_Size(tag_BarCode* bc);
ZV_API BCRESULT BCSet_DM_Rectangular(tag_BarCode* bc, int rectangular);
ZV_API int BCGet_DM_Rectangular(tag_BarCode* bc);
ZV_API BCRESULT BCSet_DM_Format(tag_BarCode* bc, int format);
ZV_API int BCGet_DM_Format(tag_BarCode* bc);
ZV_API BCRESULT BCSet_DM_EnforceBinaryEncoding(tag_BarCode* bc, int enforce);
ZV_API int BCGet_DM_EnforceBinaryEncoding(tag_BarCode* bc);
ZV_API BCRESULT BCSet_DM_Append(tag_BarCode* bc, int total, int index, int fileID);
ZV_API int BCGet_DM_AppendSum(tag_BarCode* bc);
ZV_API int BCGet_DM_AppendIndex(tag_BarCode* bc);
ZV_API int BCGet_DM_AppendFileID(tag_BarCode* bc);
ZV_API int BC_DM_IsAppendAllowed(int format);
/* The 31 size names ("Default", "10  x 10" ... "16  x 48"), index = size. */
ZV_API const char* const* BCGetDataMatrixSizesA(void);
ZV_API const wchar_t* const* BCGetDataMatrixSizesW(void);
ZV_API int BCGetDataMatrixSizesCount(void);
/* Rows in the high 16 bits, columns in the low (both 0xFFFF for 0 or an
   index out of range); data codewords less the structured append overhead
   (6 for modes 1 and 2, else 2; index 0 is 144 x 144); the first square
   size that holds length, -1 when none does. */
ZV_API int32_t Datamatrix_GetSize(int index);
ZV_API int Datamatrix_GetCapacity(int index, int saMode);
ZV_API int Datamatrix_GetRequiredVersion(int length, int saMode);

/* ------------------------------------------------------------------------ */
/* Aztec Code                                                               */
/* ------------------------------------------------------------------------ */

/* Aztec Code: size (0 automatic, 1..4 compact, 5..33 full range, 34..36
   reader initialisation, 37 the rune, set only through rune mode), binary
   throughout, runes, error correction in percent (-1: 23 % and 3
   codewords, else 0..89), format (0 none, 1 FNC1 first, 2 FNC1 second
   with a one-letter or two-digit application indicator), structured
   append (position and count 'A'..'Z', 255 for none, message ID without
   spaces). */
typedef enum tagE_AztecSizes {
    AZSIZE_AUTO = 0,
    AZSIZE_C15 = 1,
    AZSIZE_C19 = 2,
    AZSIZE_C23 = 3,
    AZSIZE_C27 = 4,
    AZSIZE_F31 = 5,
    AZSIZE_F37 = 6,
    AZSIZE_F41 = 7,
    AZSIZE_F45 = 8,
    AZSIZE_F49 = 9,
    AZSIZE_F53 = 10,
    AZSIZE_F57 = 11,
    AZSIZE_F61 = 12,
    AZSIZE_F67 = 13,
    AZSIZE_F71 = 14,
    AZSIZE_F75 = 15,
    AZSIZE_F79 = 16,
    AZSIZE_F83 = 17,
    AZSIZE_F87 = 18,
    AZSIZE_F91 = 19,
    AZSIZE_F95 = 20,
    AZSIZE_F101 = 21,
    AZSIZE_F105 = 22,
    AZSIZE_F109 = 23,
    AZSIZE_F113 = 24,
    AZSIZE_F117 = 25,
    AZSIZE_F121 = 26,
    AZSIZE_F125 = 27,
    AZSIZE_F131 = 28,
    AZSIZE_F135 = 29,
    AZSIZE_F139 = 30,
    AZSIZE_F143 = 31,
    AZSIZE_F147 = 32,
    AZSIZE_F151 = 33,
    AZSIZE_F19_READER = 34,
    AZSIZE_F23_READER = 35,
    AZSIZE_F27_READER = 36,
    AZSIZE_RUNE = 37
} tagE_AztecSizes;

typedef enum tagE_AztecFormat { AZFORMAT_NONE = 0, AZFORMAT_FNC1_FIRST = 1, AZFORMAT_FNC1_SECOND = 2 } tagE_AztecFormat;

/* One symbol size: layers, modules per side, codewords, bits a codeword. */
typedef struct tagAztecSize {
    int32_t nLayers;
    int32_t nSide;
    int32_t nCodeWords;
    int32_t nBits;
    const char* pszName;
} tagAztecSize;

ZV_API BCRESULT BCSet_Aztec_Size(tag_BarCode* bc, int size);
ZV_API int BCGet_Aztec_Size(tag_BarCode* bc);
ZV_API BCRESULT BCSet_Aztec_EnforceBinaryEncoding(tag_BarCode* bc, int enforce);
ZV_API int BCGet_Aztec_EnforceBinaryEncoding(tag_BarCode* bc);
ZV_API BCRESULT BCSet_Aztec_RuneMode(tag_BarCode* bc, int rune);
ZV_API int BCGet_Aztec_RuneMode(tag_BarCode* bc);
ZV_API BCRESULT BCSet_Aztec_ErrorCorrection(tag_BarCode* bc, int percent);
ZV_API int BCGet_Aztec_ErrorCorrection(tag_BarCode* bc);
ZV_API int BCGet_Aztec_Format(tag_BarCode* bc);
ZV_API const char* BCGet_Aztec_FormatSpecifierA(tag_BarCode* bc);
ZV_API const wchar_t* BCGet_Aztec_FormatSpecifierW(tag_BarCode* bc);
ZV_API BCRESULT BCSet_Aztec_FormatA(tag_BarCode* bc, int format, const char* specifier);
ZV_API BCRESULT BCSet_Aztec_FormatW(tag_BarCode* bc, int format, const wchar_t* specifier);
ZV_API BCRESULT BCSet_Aztec_AppendActive(tag_BarCode* bc, int active);
ZV_API int BCGet_Aztec_AppendActive(tag_BarCode* bc);
ZV_API int BCGet_Aztec_AppendTotalA(tag_BarCode* bc);
ZV_API int BCGet_Aztec_AppendIndexA(tag_BarCode* bc);
ZV_API wchar_t BCGet_Aztec_AppendTotalW(tag_BarCode* bc);
ZV_API wchar_t BCGet_Aztec_AppendIndexW(tag_BarCode* bc);
ZV_API const char* BCGet_Aztec_AppendMessageIDA(tag_BarCode* bc);
ZV_API const wchar_t* BCGet_Aztec_AppendMessageIDW(tag_BarCode* bc);
ZV_API BCRESULT BCSet_Aztec_AppendDataA(tag_BarCode* bc, char total, char index, const char* messageID);
ZV_API BCRESULT BCSet_Aztec_AppendDataW(tag_BarCode* bc, wchar_t total, wchar_t index, const wchar_t* messageID);
/* The 37 size names ("Default", "15  x 15" ... "27  x 27 reader"), index = size. */
ZV_API const char* const* BCGetAztecSizesA(void);
ZV_API const wchar_t* const* BCGetAztecSizesW(void);
ZV_API int BCGetAztecSizesCount(void);
/* Size records and queries by size index 0..37; an index out of range
   answers as the automatic entry 0 (side -1, the largest capacity).
   Aztec_GetSize packs the side in both 16-bit halves; the capacity is in
   bytes, 4 fewer with structured append (modes 1 and 2); the required
   version is the first size 1..33 that holds the length, -1 for none.
   The capacity counts bytes written in one binary shift (all-binary mode,
   or bytes that only binary mode holds: 128..255, 0 and 14..26) at the
   default error correction (23 % and 3 codewords), before the bit stream
   is padded to whole codewords and stuffed: create takes that many such
   bytes or up to 2 fewer, never more, and fewer still when long runs of
   equal bits (bytes 0 or 255 in a row) make it stuff many codewords. Text
   takes more characters (5 bits each, digits 4 after D/L: the largest
   symbol holds 3067 upper-case letters or 3832 digits); data that mixes
   bytes with characters of the other modes takes fewer, since the encoder
   leaves binary mode for such characters and each return costs a new
   shift (about 1770 random bytes in the largest symbol); another error
   correction (BCSet_Aztec_ErrorCorrection) shifts every figure. */
ZV_API tagAztecSize GetAztecSize(int index);
ZV_API int Aztec_IsSymbolCompact(int index);
ZV_API int32_t Aztec_GetSize(int index);
ZV_API int Aztec_GetCapacity(int index, int saMode);
ZV_API int Aztec_GetRequiredVersion(int length, int saMode);

/* ------------------------------------------------------------------------ */
/* Geometry and quiet zones                                                 */
/* ------------------------------------------------------------------------ */

/* The geometry every drawer uses, in millimetres, for a created record and
   the drawing context of an output call. Widths run along the reading
   direction of the unrotated symbol, heights across it. */
/* Places rectDrawing, rectSymbol and rectBC of the record in rect. */
ZV_API BCRESULT SetDrawRectangles(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect);
/* The module width in unit (MU_DEFAULT to MU_INCH). */
ZV_API double CalculateModuleWidth(tag_BarCode* bc, TRectangle rect, tag_DrawContext* ctx, int unit);
/* mm rounded down to whole pixels (at least one when atLeastOne is set). */
ZV_API double OptimizeForPixels(tag_BarCode* bc, tag_DrawContext* ctx, double mm, int atLeastOne);
ZV_API TSize GetBarcodeSize(tag_BarCode* bc, TRectangle rect, tag_DrawContext* ctx, int optimise);
/* Shrinks *rect to the symbol. */
ZV_API BCRESULT GetBarcodeRect(tag_BarCode* bc, TRectangle* rect, tag_DrawContext* ctx);
/* 1 when the symbol fits rect, else 0. */
ZV_API int CheckBarCodeSize(tag_BarCode* bc, TRectangle rect, tag_DrawContext* ctx);
ZV_API double GetTextAreaHeight(tag_BarCode* bc, tag_DrawContext* ctx);
ZV_API tagBCQuietZone GetQuietZoneInMM(tag_BarCode* bc, tag_DrawContext* ctx, int fixedModule, double moduleWidth,
                                       double symbolWidth, double symbolHeight, TRectangle rect);
ZV_API double MMToUnit(tag_DrawContext* ctx, double mm, int unit);
/* The extent of rect along (1) or across (0) the reading direction. */
ZV_API double GetRectangleExtent(const tag_BarCode* bc, TRectangle rect, int along);
ZV_API double AddQuietZoneToValue(const tag_BarCode* bc, double length, int vertical);
ZV_API double RemoveQuietZoneFromValue(double length, const tagBCQuietZone* qz, int vertical);
ZV_API BCRESULT AddQuietZoneToSize(const tag_BarCode* bc, double size[2]);
ZV_API double GetCountModules1D(const tag_BarCode* bc, const char* pattern);
ZV_API int PDF417_GetNumberOfModulesPerRow(const tag_BarCode* bc);
ZV_API int CountModulesPerRowOfPDF417(int type, int columns);
ZV_API int PDF417_GetNumberOfRows(const tag_BarCode* bc);
/* Heights of the height-coded bars '0' to '3' as fractions of the bar
   height, then their offsets from the top. */
ZV_API void GetHeightRatio(const tag_BarCode* bc, double ratios[8]);

/* ------------------------------------------------------------------------ */
/* Multiple barcodes                                                        */
/* ------------------------------------------------------------------------ */

/* One message split over a grid of symbols of the record's type. Rows and
   columns: -1 automatic, else at least 1. Distances in thousandths of a
   millimetre, -1 automatic (0 stores 0.0, which the layout also takes as
   automatic). Data limit: bytes per symbol, 0 or -1 automatic. Growth:
   tag_DynamicBoundingRect; structured append: tag_StructuredAppendMode. */
ZV_API BCRESULT BCSet_MultiBC_Enabled(tag_BarCode* bc, int enabled);
ZV_API int BCGet_MultiBC_Enabled(tag_BarCode* bc);
ZV_API BCRESULT BCSet_MultiBC_Rows(tag_BarCode* bc, int rows);
ZV_API int BCGet_MultiBC_Rows(tag_BarCode* bc);
ZV_API BCRESULT BCSet_MultiBC_Columns(tag_BarCode* bc, int columns);
ZV_API int BCGet_MultiBC_Columns(tag_BarCode* bc);
ZV_API BCRESULT BCSet_MultiBC_HDist(tag_BarCode* bc, long distance);
ZV_API long BCGet_MultiBC_HDist(tag_BarCode* bc);
ZV_API BCRESULT BCSet_MultiBC_VDist(tag_BarCode* bc, long distance);
ZV_API long BCGet_MultiBC_VDist(tag_BarCode* bc);
ZV_API BCRESULT BCSet_MultiBC_DataLimit(tag_BarCode* bc, int limit);
ZV_API int BCGet_MultiBC_DataLimit(tag_BarCode* bc);
ZV_API BCRESULT BCSet_MultiBC_StructApp(tag_BarCode* bc, int mode);
ZV_API int BCGet_MultiBC_StructApp(tag_BarCode* bc);
ZV_API BCRESULT BCSet_MultiBC_DynamicBoundingRect(tag_BarCode* bc, int growth);
ZV_API int BCGet_MultiBC_DynamicBoundingRect(tag_BarCode* bc);
/* Lays out the grid for rect (thousandths of a millimetre without a device
   context, else its units), splits the prepared data over a new chain of
   records that BCCreate creates and the output calls draw, and writes the
   size the grid needs, rounded up, also when the layout fails. */
ZV_API BCRESULT BC_MultiBC_CalculateLayout(tag_BarCode* bc, HDC hdc, const tagRECT* rect, long* usedWidth,
                                           long* usedHeight);

/* ---- Composite symbols ------------------------------------------------
   A linear GS1 symbol (EAN/UPC, GS1-128, GS1 DataBar) with a CC-A, CC-B or
   CC-C component above it. The data carries the component's element string
   after a '|' or after the linear part's fixed length. */
typedef enum tagE_2DCompositeComponent { CC_NONE = 0, CC_AUTO = 1, CC_A = 2, CC_B = 3, CC_C = 4 } tagE_2DCompositeComponent;

ZV_API int BCGet2DCompositeComponent(tag_BarCode* bc);
ZV_API BCRESULT BCSet2DCompositeComponent(tag_BarCode* bc, int component);
ZV_API int BCGet_CompSym_IsCCPresent(tag_BarCode* bc);
ZV_API int BCGet_CompSym_IsCCAvailable(tag_BarCode* bc, int ccType);
ZV_API int BCGet_CompSym_ErrorInCC(tag_BarCode* bc);
ZV_API int BCIsCompositeAllowed(int type);
ZV_API int BCIsCompositeComponentAllowed(int type, int ccType);

/* Which linear types take which components, and their layout in modules:
   one row per linear type and component type (CC_A to CC_C); -1 means
   computed from the symbol or of variable length. */
typedef struct tagCompSymInfo {
    int32_t eLinearType;
    int32_t nCCType;
    int32_t nCCColumns;     /* data columns of the component */
    int32_t nLinearDataLen; /* fixed data length of the linear part */
    int32_t nLinearWidth;
    int32_t nLinearHeight;
    int32_t nCCWidth;
    int32_t nSepRows;      /* separator rows between component and linear part */
    int32_t nSepRowHeight; /* their height in modules */
} tagCompSymInfo;
#define COMP_SYM_INFO_ROWS 28
ZV_API extern const tagCompSymInfo COMP_SYM_INFO[COMP_SYM_INFO_ROWS];

#ifdef __cplusplus
}
#endif

#endif /* ZORVANTA_H */
