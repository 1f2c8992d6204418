// Shared pieces of the fuzz targets: a byte reader over the fuzzer's input
// and every memory output of a record, each through the size protocol.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "zorvanta.h"

namespace zvfuzz {

// Takes values off the front of the input; past its end every value is 0.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_p(data), m_n(size) {}
    uint8_t Byte()
    {
        if (m_n == 0) return 0;
        --m_n;
        return *m_p++;
    }
    int32_t Int()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
        return static_cast<int32_t>(v);
    }
    double Double()
    {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v = v << 8 | Byte();
        double d;
        std::memcpy(&d, &v, sizeof d);
        return d;
    }
    // A text of up to max bytes, its length from the input.
    std::string Text(size_t max)
    {
        size_t len = Byte();
        if (len > max) len = max;
        if (len > m_n) len = m_n;
        std::string s(reinterpret_cast<const char*>(m_p), len);
        m_p += len;
        m_n -= len;
        return s;
    }
    std::string Rest()
    {
        std::string s(reinterpret_cast<const char*>(m_p), m_n);
        m_p += m_n;
        m_n = 0;
        return s;
    }

private:
    const uint8_t* m_p;
    size_t m_n;
};

// The library started once per process with the folder of the PDF template.
inline void StartLibrary()
{
    static const bool started = [] {
        BCInitLibraryA(ZV_TEMPLATE_DIR "/");
        return true;
    }();
    (void)started;
}

// The size protocol: a one-byte probe answers BCE_OUT_OF_MEMORY and the size
// needed, and a buffer of that size then holds the output. Anything else is a
// fault the fuzzer must see.
template <typename Call>
void SizeProtocol(Call call)
{
    char probe[1];
    long size = 1;
    BCRESULT r = call(probe, &size);
    if (r != BCE_OUT_OF_MEMORY) return;  // refused for its own reasons, or it fits one byte
    if (size <= 1 || size > (1L << 28)) std::abort();
    std::vector<char> buf(static_cast<size_t>(size));
    long got = size;
    r = call(buf.data(), &got);
    if (r == BCE_OUT_OF_MEMORY) std::abort();  // the size reported was not enough
    if (r == BCE_OK && (got < 0 || got > size)) std::abort();
}

inline void EveryOutput(tag_BarCode* bc, const tagRECT& rect)
{
    SizeProtocol([&](char* b, long* n) { return BCPostscriptToMemoryExt(bc, b, n, &rect, 1); });
    SizeProtocol([&](char* b, long* n) { return BCPCLToMemoryExt(bc, b, n, &rect, 0); });
    SizeProtocol([&](char* b, long* n) { return BCPCLToMemoryExt(bc, b, n, &rect, 1); });
    SizeProtocol([&](char* b, long* n) { return BCPDFFragmentToMemory(bc, b, n, &rect); });
    SizeProtocol([&](char* b, long* n) { return BCPDFToMemory(bc, b, n, &rect); });
    // Images are kept small: the fuzzer looks for faults, not large pictures.
    // Images up to the library's size cap are legitimate, only slow to
    // encode (tens of megapixels at thousands of dpi), so high resolutions
    // are left to the vector outputs.
    if (BCGetDPIHorz(bc) > 1200.0 || BCGetDPIVert(bc) > 1200.0) return;
    const tagRECT small{0, 0, 30000, 15000};
    SizeProtocol([&](char* b, long* n) { return BCBitmapToMemoryA(bc, b, "PNG", n, &small); });
    SizeProtocol([&](char* b, long* n) { return BCBitmapToMemoryA(bc, b, "BMP", n, &small); });
}

}  // namespace zvfuzz
