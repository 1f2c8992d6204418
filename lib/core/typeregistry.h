// The type registry: one descriptor per barcode type, holding its operations
// and properties, looked up by type number from every layer.
//
// Adding a symbology touches these library files and no others:
//   - its own: the encoder and its header (say lib/twod/mysym.cpp and
//     mysym.h), with the descriptor defined beside the encoder, as every
//     symbology's is (lib/linear/code11.cpp and code39.cpp are the models),
//     and declared in the header as `extern const BCTypeDescriptor g_MySymType;`:
//        extern const BCTypeDescriptor g_MySymType = {
//            .create = _CreateMySym, .check = _CheckMySym, .draw = DrawMySym,
//            .columns = MySymColumns, .rows = MySymRows, .elementSize = 2,
//            .flags = BCF_2D | BCF_MULTIROW | BCF_NOCHECK};
//     Name the fields in the order they are declared below and leave out
//     what the type does not need: a null operation or a zero field means
//     the default its comment names. Everything the library asks of a type
//     is a field: check-digit rules (BCF_CD_*), multiple barcodes (multi),
//     the buffers it keeps in the record (owned), its record defaults
//     (initRecord) and its process-wide lists (releaseStatics). Its tests
//     go under tests/ beside the others.
//   - include/zorvanta.h: its BCT_ number and public setters, and
//     lib/core/barcstruct.h where it keeps settings in the record;
//   - platform/bccatalog/BCCatalog.cpp: its catalogue row (name, standard
//     check digit, ratio text, fixed length, sample data); the ratio text
//     must spell the descriptor's width classes, which a test checks;
//   - lib/registry/typetable.cpp: one row {{BCT_MYSYM}, &g_MySymType} (in
//     place of the type's row there, if it has one).
// Nothing else in the library needs to learn the type number, unless the
// type carries a composite component: which linear types take which
// components is the composite table's (lib/twod/composite.cpp).
//
// The core owns this header and the lookup; the table, which names the
// symbologies' descriptors, lives in lib/registry above every symbology and
// is installed when the library starts, so no lower layer ever reaches upward.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/barcstruct.h"
#include "core/textwriter.h"

struct tag_DrawContext;

// The width classes of a type, in the order of a ratio text: bar classes
// (upper case letters) first, then space classes (lower case), with their
// default widths in modules.
inline constexpr int BC_RATIO_CLASSES = 9;
struct BCRatioClasses {
    const char* fields;
    double bars[BC_RATIO_CLASSES];
    double spaces[BC_RATIO_CLASSES];
};

// What "\F" in the data stands for.
enum BCFnc1Escape : int32_t {
    BCFNC1_BYTE = 0,      // the FNC1 byte of the linear codes (FC_FNC1_BYTE)
    BCFNC1_FUNCTION,      // the 16-bit function code of the 2D codes (FC_FNC1)
    BCFNC1_GS,            // a group separator (FC_GS)
    BCFNC1_MICROPDF_MODE  // FC_FNC1 in MicroPDF417 code modes 1 to 4, else FC_GS
};

// Bar heights of the height-modulated codes, as fractions of the bar height:
// heights and offsets from the top of the bar classes 0 to 3.
struct BCHeightClasses {
    double heights[4];
    double offsets[4];
};

enum BCTypeFlag : uint32_t {
    BCF_2D = 1u << 0,             // a two-dimensional symbol (stacked, matrix or MaxiCode)
    BCF_MULTIROW = 1u << 1,       // drawn in rows or modules by its own drawer; no text area
    BCF_GS1 = 1u << 2,            // data of GS1 application identifiers
    BCF_RESERVED = 1u << 3,       // the number is reserved: create and check answer BCE_NOT_IMPLEMENTED
    BCF_UNASSIGNED = 1u << 4,     // no symbology behind the number: drawing answers BCE_UNEXPECTED
    BCF_NOCHECK = 1u << 5,        // checks its data while creating: the check road accepts
    BCF_SQUARE = 1u << 6,         // square modules: a hardware decoder's module is 0.5 mm
    BCF_EANUPC = 1u << 7,         // EAN/UPC: digit groups between guard bars, quiet-zone marks
    BCF_CODE128 = 1u << 8,        // a Code 128 family type
    BCF_ESC_MAXI_ECI = 1u << 9,   // "\E" stands for the MaxiCode ECI
    BCF_ESC_QR_MODES = 1u << 10,  // "\EB", "\EE" stand for the QR mode 14 and 15 indicators
    BCF_ESC_SEPARATOR = 1u << 11,  // "\S" is the MicroPDF417 symbol separator in code modes
    // Check digits. Data of the catalogue's fixed length already holds the
    // check digit (where checkDigitPos puts it), which the standard method
    // verifies over the characters before it.
    BCF_CD_VERIFIED = 1u << 12,
    BCF_CD_MOD43_FULLASCII = 1u << 13,  // modulo 43 over the Full ASCII pairs of the characters
    BCF_CD_OWN_MOD47 = 1u << 14,        // the encoder adds the modulo 47 C and K itself
    BCF_CD_GS1_128 = 1u << 15,          // takes CDM_GS1_128 (the encoder's own check character)
    BCF_CD_CODE128 = 1u << 16,          // takes CDM_CODE128 (the encoder's own check character)
    BCF_FIXED_SIZE = 1u << 17,          // one size of symbol: no minimal module width for a device
    BCF_DIGIT_PAIRS = 1u << 18          // the data is read in digit pairs: a wrong length is an odd count
};

// How a type takes part when one message is split over a grid of symbols.
enum BCMultiFamily : int32_t {
    BCMULTI_LINEAR = 0,  // symbols of any length: the record's data limit only
    BCMULTI_PDF417,      // rows and columns of codewords chosen for the cell
    BCMULTI_MATRIX       // versions of a fixed size and capacity
};

struct BCMultiTraits {
    BCMultiFamily family = BCMULTI_LINEAR;
    // Matrix family: the record's version, a version's capacity in bytes, the
    // smallest version that holds a length, and a version's modules (width
    // in the low, height in the high 16 bits). Null: version 0, no limit,
    // version 0, one module.
    int (*version)(const tag_BarCode*) = nullptr;
    int (*capacity)(const tag_BarCode*, int version) = nullptr;
    int (*requiredVersion)(const tag_BarCode*, int length) = nullptr;
    uint32_t (*moduleSize)(int version) = nullptr;
    // Puts the version the layout chose (above 0) into a split record; null:
    // the record keeps its own.
    void (*useVersion)(tag_BarCode*, int version) = nullptr;
    // The distance between the symbols of a 2D family, in modules, where the
    // record sets none.
    double distance = 5.0;
    // PDF417 family: rows without the right row indicator and stop pattern.
    int32_t truncated = 0;
    // Sets the symbology's own structured append on symbol index (from 0) of
    // count with the two-character file identifier; null: BCE_NOT_IMPLEMENTED.
    BCRESULT (*setAppend)(tag_BarCode*, int index, int count, const char* id) = nullptr;
    // Prepares the chain of split records (first, then multiBC.pNext) from
    // the whole message before setAppend runs on each; null: nothing to do.
    void (*beginAppend)(tag_BarCode* first, const char* data, int length) = nullptr;
};

// A buffer a symbology keeps in the record and the record owns: where its
// pointer sits (offsetof(tag_BarCode, qr.modules.pWords)) and how many bytes
// it holds. A list of them ends with an entry without bytes.
struct BCOwnedBuffer {
    size_t offset = 0;
    size_t (*bytes)(const tag_BarCode*, const void* buffer) = nullptr;
};
// An owned text: its characters and the terminator.
inline size_t BCOwnedTextBytes(const tag_BarCode*, const void* text)
{
    return strlen(static_cast<const char*>(text)) + 1;
}

struct BCTypeDescriptor {
    // Builds the symbol from the prepared internal data; null: not built,
    // BCE_NOT_IMPLEMENTED.
    BCRESULT (*create)(tag_BarCode*) = nullptr;
    // Checks the internal data (the caller's characters as they are); null:
    // BCE_NOT_IMPLEMENTED unless BCF_NOCHECK.
    BCRESULT (*check)(tag_BarCode*) = nullptr;
    // Draws a stacked or matrix symbol from what create stored; null: the
    // linear pattern drawer for a linear type, BCE_NOT_IMPLEMENTED for a 2D one.
    BCRESULT (*draw)(tag_BarCode*, tag_DrawContext*, TRectangle) = nullptr;
    // The fit-mode bounding rectangle of a square-module symbol; null: the
    // rectangle as given.
    void (*boundingRect)(tag_BarCode*, tag_DrawContext*, TRectangle rect, TRectangle* out) = nullptr;
    // Whether rows may stretch to the rectangle's height; null: never.
    int (*canGrowVertical)(const tag_BarCode*) = nullptr;
    // Module columns and rows of a 2D symbol; null: -1, unknown.
    int (*columns)(tag_BarCode*) = nullptr;
    int (*rows)(tag_BarCode*) = nullptr;
    // Modules in all and rows; null: the linear pattern's modules, one row.
    double (*countModules)(tag_BarCode*) = nullptr;
    int (*countRows)(tag_BarCode*) = nullptr;
    // Appends the human-readable text of the internal data; null: the data
    // as it stands.
    void (*formatText)(const tag_BarCode*, const unsigned char* data, long length, BCTextWriter& out) = nullptr;
    // Width classes and their defaults; null: none (a reserved number then
    // refuses a ratio).
    const BCRatioClasses* ratio = nullptr;
    // Bytes per internal-data element; 0: 1. The stacked and matrix
    // symbologies use 2, carrying function characters as codes above 255.
    int32_t elementSize = 0;
    // Bytes of the pattern buffer; 0: 10240.
    int32_t patternSize = 0;
    // The code page of CODEPAGE_DEFAULT, as an iconv name; null: "CP1252".
    const char* defaultCodePage = nullptr;
    BCFnc1Escape fnc1 = BCFNC1_BYTE;
    uint32_t flags = 0;  // BCTypeFlag

    // The symbol's size in mm for the geometry: moduleWidth is the fixed
    // module width, below 0 in fit mode; *width and *height come in as -1
    // (the rectangle's extent) and *fit as the rectangle, which fit mode may
    // narrow. Null: square modules for a 2D type, the pattern's modules for
    // a linear one.
    void (*symbolSize)(tag_BarCode*, tag_DrawContext*, TRectangle rect, double moduleWidth, double* width,
                       double* height, TRectangle* fit) = nullptr;
    // Bar heights of a height-modulated code; null: none.
    const BCHeightClasses* heights = nullptr;
    // The check-digit methods a host may choose for the type (CDM_*, ended
    // by -1, at most five entries); null: none and standard.
    const int* checkDigitMethods = nullptr;
    // Where the check digits go in the data of the given length; null: after
    // the data.
    int (*checkDigitPos)(const char* data, int length) = nullptr;
    // The format string the type always uses; null: the record's.
    const char* fixedFormat = nullptr;
    // The code set letter put before the record's format; 0: none.
    char formatCodeSet = 0;
    // A format-string letter the type reads as a switch: sets it and answers
    // 1; 0 or null: the letter is data.
    int (*formatSwitch)(tag_BarCode*, char letter) = nullptr;
    // Multiple barcodes: the layout family and the structured append; null:
    // the linear family, no structured append of its own.
    const BCMultiTraits* multi = nullptr;
    // The buffers the symbology keeps in the record, which the record's
    // release frees and its copy duplicates whatever the record's type is
    // then; null: none.
    const BCOwnedBuffer* owned = nullptr;
    // Sets the symbology's settings in the default record every new record
    // is copied from (all zero before); null: all zero.
    void (*initRecord)(tag_BarCode*) = nullptr;
    // Releases the process-wide lists the symbology builds on first use; the
    // library stop runs it. Null: none.
    void (*releaseStatics)() = nullptr;
    // Rows of codeword columns (the PDF417 family): the modules of a row of
    // `columns` columns. bc is null where no record is at hand; a type whose
    // rows depend on the record answers 0 then. Null: no such rows.
    int (*rowModules)(const tag_BarCode* bc, int columns) = nullptr;
};

// Helpers for writing descriptors.
//
// A check taking an argument, as a descriptor's check: BCCheckWith<_CheckNumeric, 14>.
template <BCRESULT (*Check)(tag_BarCode*, int), int Arg>
BCRESULT BCCheckWith(tag_BarCode* bc)
{
    return Check(bc, Arg);
}
// A copy of a descriptor with changes, at compile time:
//   BCLike(g_MySymType, [](BCTypeDescriptor& d) { d.formatCodeSet = 'A'; })
template <typename Change>
constexpr BCTypeDescriptor BCLike(BCTypeDescriptor d, Change change)
{
    change(d);
    return d;
}

// The installed table and the empty descriptor; read through BCTypeOf, which
// every create asks a score of times and so is inline.
extern const BCTypeDescriptor* g_arrpBCTypeTable[BCT_COUNT];
extern const BCTypeDescriptor g_tBCNoType;

// The descriptor of a type number; any number answers, one outside the table
// or not registered an empty descriptor (nothing built, no flags).
inline const BCTypeDescriptor& BCTypeOf(int type)
{
    if (type < 0 || type >= BCT_COUNT || !g_arrpBCTypeTable[type]) return g_tBCNoType;
    return *g_arrpBCTypeTable[type];
}
// A 2D type's part in multiple barcodes with no sizing or append of its own.
inline constexpr BCMultiTraits g_BCMultiMatrixOnly = {.family = BCMULTI_MATRIX};
inline const BCMultiTraits& BCMultiOf(int type)
{
    static constexpr BCMultiTraits kLinear = {};
    const BCMultiTraits* m = BCTypeOf(type).multi;
    return m ? *m : kLinear;
}
inline bool BCTypeHas(int type, uint32_t flag) { return (BCTypeOf(type).flags & flag) != 0; }
inline int BCElementSizeOf(int type)
{
    const int n = BCTypeOf(type).elementSize;
    return n > 0 ? n : 1;
}

// The registry layer installs its table (BCT_COUNT entries, null for none)
// when the library starts; installing again replaces it.
void BCInstallTypeTable(const BCTypeDescriptor* const* table);
// Puts a descriptor (null: none) in the place of one type's and returns the
// one it replaces, which puts it back. For tests and made-up types.
const BCTypeDescriptor* BCRegisterType(int type, const BCTypeDescriptor* descriptor);

// The buffers every registered symbology owns in a record: frees them and
// nulls their pointers; nulls the pointers alone (of a record that is a
// byte copy of another); duplicates src's into dst, whose pointers must be
// null, and answers false when memory runs out (dst's pointers are then
// duplicates or null).
void BCReleaseOwnedBuffers(tag_BarCode* bc);
void BCForgetOwnedBuffers(tag_BarCode* bc);
bool BCCopyOwnedBuffers(tag_BarCode* dst, const tag_BarCode* src);
// Every registered symbology's initRecord on bc, and its releaseStatics,
// each distinct operation once.
void BCInitRecordDefaults(tag_BarCode* bc);
void BCReleaseTypeStatics();
