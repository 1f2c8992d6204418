/* Makes a barcode record and prints the library version and the catalogue
   of barcode types and check-digit methods. Written in C: the public header
   is a C interface. */
#include <stdio.h>

#include "zorvanta.h"

int main(void)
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
    if (hr == BCE_OK) hr = BCSetBCType(bc, BCT_CODE128);
    if (hr != BCE_OK) {
        char text[128];
        BCGetErrorTextA(hr, text, sizeof text);
        fprintf(stderr, "Error: %s\n", text);
        BCFree(bc);
        BCDeInitLibrary();
        return 1;
    }
    printf("A new record has type %d (%s)\n\n", BCGetBCType(bc), BCGetBCListA()[BCGetBCType(bc)]);

    printf("Barcode types:\n");
    for (i = 0; i < BCGetBCCount(); ++i) {
        const tag_BCInfo* info = BCGetBCInfoByType(i);
        printf("%4d  %-40s ratio %-16s check digits: %s\n", i, BCGetBCListA()[i], info->pszRatio ? info->pszRatio : "",
               BCGetCDNameListA()[info->eCDMethod]);
    }
    printf("\nCheck-digit methods:\n");
    for (i = 0; i < BCGetCDTypeCount(); ++i) printf("%4d  %s\n", i, BCGetCDNameListA()[i]);

    BCFree(bc);
    BCDeInitLibrary();
    return 0;
}
