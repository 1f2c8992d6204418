// Inflates a deflate, gzip or zlib stream with the real zlib, for the tests
// of the compression plug-in.
#pragma once

#include <string>

#if ZV_HAVE_ZLIB_ORACLE
#include <zlib.h>

// windowBits: -15 raw deflate, 31 gzip, 15 zlib. Returns false when the
// stream does not inflate completely.
inline bool ZlibInflate(const char* data, size_t len, int windowBits, std::string* out)
{
    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK) return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    zs.avail_in = static_cast<uInt>(len);
    out->clear();
    int rc = Z_OK;
    char chunk[4096];
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        out->append(chunk, sizeof chunk - zs.avail_out);
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) break;
    }
    const bool whole = rc == Z_STREAM_END && zs.avail_in == 0;
    inflateEnd(&zs);
    return whole;
}
#endif
