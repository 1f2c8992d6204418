/* Makes a barcode record and prints the library version and the catalogue
   of barcode types and check-digit methods; given a file name, also writes
   a Code 128 barcode into it as a one-page PDF document made from the
   library's template. Written in C: the public header is a C interface. */
#include <stdio.h>

#include "zorvanta.h"

/* Reports a failed call and ends the library. */
static int Fail(tag_BarCode* bc, BCRESULT hr, const char* what)
{
    char text[128];
    BCGetErrorTextA(hr, text, sizeof text);
    fprintf(stderr, "Error %s: %s\n", what, text);
    BCFree(bc);
    BCDeInitLibrary();
    return 1;
}

int main(int argc, char** argv)
{
    int major = 0, minor = 0, patch = 0, build = 0;
    const char* version = NULL;
    const char* date = NULL;
    tag_BarCode* bc = NULL;
    BCRESULT hr;
    int i;

    BCInitLibraryA(NULL);
    BCGetLibraryVersionA(&major, &minor, &patch, &build, &version, &date);
    printf("libzorvanta%d %s (build %d, %s)\n", major, version, build, date);

    hr = BCAlloc(&bc);
    if (hr != BCE_OK) return Fail(bc, hr, "making a record");
    /* A new record holds the defaults: no type (BCT_NONE), no data, a
       create on it succeeds with an empty symbol. Set a type first. */
    printf("A new record has type %d (%s)\n", BCGetBCType(bc), BCGetBCListA()[BCGetBCType(bc)]);
    hr = BCSetBCType(bc, BCT_CODE128);
    if (hr != BCE_OK) return Fail(bc, hr, "setting the type");
    printf("Now it has type %d (%s)\n\n", BCGetBCType(bc), BCGetBCListA()[BCGetBCType(bc)]);

    printf("Barcode types:\n");
    for (i = 0; i < BCGetBCCount(); ++i) {
        const tag_BCInfo* info = BCGetBCInfoByType(i);
        printf("%4d  %-40s ratio %-16s check digits: %s\n", i, BCGetBCListA()[i], info->pszRatio ? info->pszRatio : "",
               BCGetCDNameListA()[info->eCDMethod]);
    }
    printf("\nCheck-digit methods:\n");
    for (i = 0; i < BCGetCDTypeCount(); ++i) printf("%4d  %s\n", i, BCGetCDNameListA()[i]);

    if (argc > 1) {
        /* 60 x 20 mm: output rectangles are in thousandths of a millimetre. */
        const tagRECT rect = {0, 0, 60000, 20000};
        const char data[] = "Hello, zorvanta";
        hr = BCSetTextA(bc, data, (int)(sizeof data - 1));
        if (hr == BCE_OK) hr = BCCreate(bc);
        if (hr == BCE_OK) hr = BCPDFToFileA(bc, argv[1], &rect);
        if (hr != BCE_OK) return Fail(bc, hr, argv[1]);
        printf("\nWrote %s\n", argv[1]);
    }

    BCFree(bc);
    BCDeInitLibrary();
    return 0;
}
