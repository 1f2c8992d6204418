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

#endif
