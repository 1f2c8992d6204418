// The parts of zlib's binary interface the plug-in calls, as its manual
// documents them: the stream record and the deflate entry points. Written
// out here because the product does not build against zlib's own header.
#pragma once

namespace zabi {

struct ZStream {
    const unsigned char* next_in;
    unsigned avail_in;
    unsigned long total_in;
    unsigned char* next_out;
    unsigned avail_out;
    unsigned long total_out;
    const char* msg;
    void* state;
    void* (*zalloc)(void*, unsigned, unsigned);
    void (*zfree)(void*, void*);
    void* opaque;
    int data_type;
    unsigned long adler;
    unsigned long reserved;
};

constexpr int c_nOK = 0;
constexpr int c_nSTREAM_END = 1;
constexpr int c_nMEM_ERROR = -4;
constexpr int c_nBUF_ERROR = -5;
constexpr int c_nFINISH = 4;
constexpr int c_nDEFLATED = 8;
constexpr int c_nDEFAULT_COMPRESSION = -1;
constexpr int c_nDEFAULT_STRATEGY = 0;
constexpr int c_nDefMemLevel = 8;
// Window bits 15 (32 KiB): negative for a raw deflate stream, + 16 for the
// gzip wrapper, as is for the zlib wrapper.
constexpr int c_nWindowRaw = -15;
constexpr int c_nWindowGzip = 15 + 16;
constexpr int c_nWindowZlib = 15;

using FnVersion = const char* (*)();
// deflateInit2 is a macro around this entry, which checks the caller's
// version and record size.
using FnDeflateInit2 = int (*)(ZStream*, int level, int method, int windowBits, int memLevel, int strategy,
                               const char* version, int streamSize);
using FnDeflate = int (*)(ZStream*, int flush);
using FnDeflateEnd = int (*)(ZStream*);
using FnDeflateBound = unsigned long (*)(ZStream*, unsigned long sourceLen);

}  // namespace zabi
