// Library enumerations that the program's settings records hold but that
// include/zorvanta.h does not declare yet. Their values are the library's;
// each one moves to the library header with its symbology family, and its
// definition here goes at that moment.
#ifndef ZORVANTA_APP_LIBRARYTYPES_H
#define ZORVANTA_APP_LIBRARYTYPES_H

#include "zorvanta.h"

typedef enum tag_Degree { DEG_0 = 0, DEG_90 = 1, DEG_180 = 2, DEG_270 = 3 } tag_Degree;

typedef enum tagE_PCLMode { PCLMODE_PCL5 = 0, PCLMODE_PCL5_NOHPGL = 1 } tagE_PCLMode;

typedef enum tagE_DMSizes {
    DMSIZE_AUTO = 0,
    DMSIZE_10X10 = 1,
    DMSIZE_12X12 = 2,
    DMSIZE_14X14 = 3,
    DMSIZE_16X16 = 4,
    DMSIZE_18X18 = 5,
    DMSIZE_20X20 = 6,
    DMSIZE_22X22 = 7,
    DMSIZE_24X24 = 8,
    DMSIZE_26X26 = 9,
    DMSIZE_32X32 = 10,
    DMSIZE_36X36 = 11,
    DMSIZE_40X40 = 12,
    DMSIZE_44X44 = 13,
    DMSIZE_48X48 = 14,
    DMSIZE_52X52 = 15,
    DMSIZE_64X64 = 16,
    DMSIZE_72X72 = 17,
    DMSIZE_80X80 = 18,
    DMSIZE_88X88 = 19,
    DMSIZE_96X96 = 20,
    DMSIZE_104X104 = 21,
    DMSIZE_120X120 = 22,
    DMSIZE_132X132 = 23,
    DMSIZE_144X144 = 24,
    DMSIZE_8X18 = 25,
    DMSIZE_8X32 = 26,
    DMSIZE_12X26 = 27,
    DMSIZE_12X36 = 28,
    DMSIZE_16X36 = 29,
    DMSIZE_16X48 = 30
} tagE_DMSizes;

typedef enum tagE_DMFormat {
    DMFORMAT_NONE = 0,
    DMFORMAT_FNC1_FIRST = 1,
    DMFORMAT_FNC1_SECOND = 2,
    DMFORMAT_MACRO05 = 3,
    DMFORMAT_MACRO06 = 4,
    DMFORMAT_READER_PROGRAMMING = 5
} tagE_DMFormat;

typedef enum tagE_CBFFormat { CBFFORMAT_NONE = 0, CBFFORMAT_FNC1_FIRST = 1 } tagE_CBFFormat;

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

typedef enum tagE_2DCompositeComponent { CC_NONE = 0, CC_AUTO = 1, CC_A = 2, CC_B = 3, CC_C = 4 } tagE_2DCompositeComponent;

#endif
