// The image and font libraries, loaded on first use: a job that writes
// PostScript, PCL or PDF, or an image without text, never pays for opening
// libtiff, libjpeg, giflib, FreeType and fontconfig (and the libraries they
// pull in) when the program starts. Each table holds the functions of one
// library, or is null when the library cannot be loaded; a caller then
// fails with BCE_LIBRARY_MISSING.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

#include <gif_lib.h>
#include <jpeglib.h>
#include <tiffio.h>

namespace drawlib {

#define ZV_JPEG_FUNCTIONS(X)                                                                                     \
    X(jpeg_std_error) X(jpeg_CreateCompress) X(jpeg_mem_dest) X(jpeg_set_defaults) X(jpeg_set_quality)          \
    X(jpeg_start_compress) X(jpeg_write_scanlines) X(jpeg_finish_compress) X(jpeg_destroy_compress)

#define ZV_TIFF_FUNCTIONS(X)                                                                                     \
    X(TIFFIsCODECConfigured) X(TIFFOpenOptionsAlloc) X(TIFFOpenOptionsSetErrorHandlerExtR)                      \
    X(TIFFOpenOptionsSetWarningHandlerExtR) X(TIFFClientOpenExt) X(TIFFOpenOptionsFree) X(TIFFSetField)         \
    X(TIFFDefaultStripSize) X(TIFFWriteScanline) X(TIFFWriteDirectory) X(TIFFClose)

#define ZV_GIF_FUNCTIONS(X)                                                                                      \
    X(EGifOpen) X(GifMakeMapObject) X(EGifPutScreenDesc) X(EGifPutImageDesc) X(EGifPutLine) X(EGifCloseFile)    \
    X(GifFreeMapObject)

#define ZV_FREETYPE_FUNCTIONS(X)                                                                                 \
    X(FT_Init_FreeType) X(FT_Done_FreeType) X(FT_New_Face) X(FT_Done_Face) X(FT_Set_Char_Size)                  \
    X(FT_Set_Transform) X(FT_Get_Char_Index) X(FT_Load_Glyph) X(FT_Render_Glyph)

#define ZV_FONTCONFIG_FUNCTIONS(X)                                                                               \
    X(FcInitLoadConfigAndFonts) X(FcConfigReference) X(FcConfigDestroy) X(FcPatternCreate) X(FcPatternDestroy) \
    X(FcPatternAddString) X(FcPatternAddInteger) X(FcPatternAddBool) X(FcConfigSubstitute)                      \
    X(FcDefaultSubstitute) X(FcFontMatch) X(FcPatternGetString) X(FcPatternGetInteger)

#define ZV_LIB_MEMBER(f) decltype(&::f) f;
struct JpegLib {
    ZV_JPEG_FUNCTIONS(ZV_LIB_MEMBER)
};
struct TiffLib {
    ZV_TIFF_FUNCTIONS(ZV_LIB_MEMBER)
};
struct GifLib {
    ZV_GIF_FUNCTIONS(ZV_LIB_MEMBER)
};
struct FreeTypeLib {
    ZV_FREETYPE_FUNCTIONS(ZV_LIB_MEMBER)
};
struct FontconfigLib {
    ZV_FONTCONFIG_FUNCTIONS(ZV_LIB_MEMBER)
};
#undef ZV_LIB_MEMBER

// Loaded once per process, on the first call, and kept to its end; null
// when the library or one of its functions is missing.
const JpegLib* Jpeg();
const TiffLib* Tiff();
const GifLib* Gif();
const FreeTypeLib* FreeType();
const FontconfigLib* Fontconfig();

// Every function of `names` (`count` of them) from the library `file`, into
// `slots` in the same order; false, with nothing kept open, when the
// library or any of its functions cannot be had.
bool LoadFunctions(const char* file, const char* const* names, void** slots, size_t count);

}  // namespace drawlib
