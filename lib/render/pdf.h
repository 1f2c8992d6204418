// Complete PDF documents: the page-content fragment of a barcode put into
// the library's template file.
#pragma once

#include <ctime>

#include "core/barcstruct.h"

inline constexpr int PDF_SECTION_COUNT = 9;

// The generated values of one document, each a NUL-terminated text, and the
// byte lengths of its sections. Every document keeps its own lengths, so
// documents written on several threads at once each get their own startxref.
struct tag_PDFValues {
    char szDate[32];      // D:YYYYMMDDHHmmSS with the zone of the call, 23 characters
    char szProduct[16];
    char szVersion[32];   // major.minor.patch.build
    char szSizeRect[30];  // the page box, at most 29 characters
    char szLength[16];    // the fragment's size
    char szId[72];        // <hex><hex>, 68 characters
    char szStartXRef[16];
    int anLenSection[PDF_SECTION_COUNT];
};

// The template's placeholders, in the order they stand in it.
inline constexpr const char* c_aszPdfFields[] = {"%%DATE_CREATE%%", "%%PRODUCT%%", "%%VERSION%%",
                                                 "%%DATE_MODIFY%%", "%%SIZE_RECT%%", "%%LENGTH%%",
                                                 "%%CONTENT%%",     "%%ID%%",      "%%STARTXREF%%"};
inline constexpr const char c_szPdfTemplateName[] = "template.pdf";

// The byte lengths of the template's sections as the document has them
// before the generated values are counted in; the cross-reference table
// starts behind the last one.
extern const int c_anTemplateSectionLength[PDF_SECTION_COUNT];
void _InitLenSections(int lengths[PDF_SECTION_COUNT]);

BCRESULT EmbedPdfIntoTemplate(tag_BarCode* bc, char** document, int* length, const void* fragment,
                              int fragmentSize);
// The same, written into `buffer` when its capacity holds any document the
// fragment and template can make (*document stays null then); else as
// EmbedPdfIntoTemplate.
BCRESULT EmbedPdfInto(tag_BarCode* bc, char* buffer, long capacity, char** document, int* length,
                      const void* fragment, int fragmentSize);
BCRESULT SavePdf(const char* path, const void* data, int length);
BCRESULT PDFToFile(tag_BarCode* bc, const char* path, const tagRECT* rect);
BCRESULT SetTemplate(tag_BarCode* bc, const char* path);

// Steps, reachable for tests.
BCRESULT LoadTemplate(const tag_BarCode* bc, char** text, long* length);
long _GetFileSize(FILE* f);
// The page box from the fragment's size line ("% " and three numbers, each
// ended by one byte): "first first third second". BCE_INVALID_FORMAT when
// the line is not there in that form within the fragment.
BCRESULT ParseSizeRect(const char* fragment, int fragmentSize, char* out, size_t outSize);
void GenerateDate(char* out, size_t outSize, time_t when);
BCRESULT GenerateFields(tag_PDFValues* values, const void* fragment, int fragmentSize);
void UpdateSectionLength(tag_PDFValues* values, int fragmentSize);
void GenerateStartXRef(tag_PDFValues* values);
// The merged document's length, or -1 when it does not fit capacity.
long MergeIntoDocument(char* document, long capacity, const char* templ, long templLength,
                       const tag_PDFValues* values, const char* fragment, int fragmentSize);
