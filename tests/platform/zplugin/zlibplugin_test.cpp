/*
 * Checks the plug-in that finds zlib at run time and compresses through it. The stream record and
 * constants are compared with zlib's own header, and compressed output is inflated again by
 * separate test code and must give back the input. The remaining tests cover how library names are
 * tried and loaded, and which arguments doCompress refuses. The tests that need zlib's header or
 * inflater are built just where ZV_HAVE_ZLIB_ORACLE is set.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>

#include "zorvanta.h"
#include "support/ZlibOracle.h"
#include "zplugin/ZLibAbi.h"
#include "zplugin/ZLibPlugin.h"

namespace {

#if ZV_HAVE_ZLIB_ORACLE
TEST(ZLibPlugin, StreamRecordMatchesZlib)
{
    // The plug-in fills zlib's stream record without zlib's header: its
    // layout must be zlib's to the byte.
    EXPECT_EQ(sizeof(zabi::ZStream), sizeof(z_stream));
    // Equal sizes alone would not show two swapped fields or shifted padding, so the offsets are
    // compared as well.
    EXPECT_EQ(offsetof(zabi::ZStream, avail_in), offsetof(z_stream, avail_in));
    EXPECT_EQ(offsetof(zabi::ZStream, next_out), offsetof(z_stream, next_out));
    EXPECT_EQ(offsetof(zabi::ZStream, avail_out), offsetof(z_stream, avail_out));
    EXPECT_EQ(offsetof(zabi::ZStream, total_out), offsetof(z_stream, total_out));
    EXPECT_EQ(offsetof(zabi::ZStream, msg), offsetof(z_stream, msg));
    EXPECT_EQ(offsetof(zabi::ZStream, zalloc), offsetof(z_stream, zalloc));
    EXPECT_EQ(offsetof(zabi::ZStream, opaque), offsetof(z_stream, opaque));
    EXPECT_EQ(offsetof(zabi::ZStream, adler), offsetof(z_stream, adler));
    // These are passed to or returned by the loaded library as plain numbers, so a wrong value
    // would compile and fail only at run time.
    EXPECT_EQ(zabi::c_nFINISH, Z_FINISH);
    EXPECT_EQ(zabi::c_nDEFLATED, Z_DEFLATED);
    EXPECT_EQ(zabi::c_nSTREAM_END, Z_STREAM_END);
}

TEST(ZLibPlugin, StreamsInflateBackToTheInput)
{
    std::string input;
    for (int i = 0; i < 5000; ++i) input += static_cast<char>((i * 7919) % 251);  // every byte value, little redundancy
    input += std::string(3000, 'A');
    const std::string inputs[] = {"", "x", "Hello, barcode world! Hello, barcode world!", input};
    struct Mode {
        int mode;
        int windowBits;
    };
    // The inflater's window bits select the wrapper it accepts: -15 is raw deflate, 31 is 15 + 16
    // for gzip, and 15 is a zlib header. A stream of the wrong kind therefore fails to inflate.
    const Mode modes[] = {{COMPRESS_DEFLATE, -15}, {COMPRESS_GZIP, 31}, {COMPRESS_ZLIB, 15}};
    CZLibPlugin plugin;
    ASSERT_TRUE(plugin.IsAvailable());
    for (const Mode& m : modes) {
        for (const std::string& in : inputs) {
            char* out = nullptr;
            // Starts at an impossible length, so a call that never sets it is noticed.
            int outLen = -1;
            ASSERT_EQ(CZLibPlugin::doCompress(plugin, in.data(), static_cast<int>(in.size()), &out, &outLen, m.mode),
                      0);
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(out[outLen], 0);  // terminated like all prepared data
            std::string back;
            EXPECT_TRUE(ZlibInflate(out, static_cast<size_t>(outLen), m.windowBits, &back)) << m.mode;
            EXPECT_EQ(back, in) << "mode " << m.mode << " length " << in.size();
            // Each stream is only of its own kind.
            if (m.mode == COMPRESS_GZIP) {
                EXPECT_EQ(static_cast<unsigned char>(out[0]), 0x1F);
                EXPECT_EQ(static_cast<unsigned char>(out[1]), 0x8B);
            }
            if (m.mode == COMPRESS_ZLIB) {
                // The two header bytes form a big-endian number that must divide by 31: 0x78 0x9C
                // gives 120 * 256 + 156 = 30876 = 31 * 996.
                const int header = static_cast<unsigned char>(out[0]) * 256 + static_cast<unsigned char>(out[1]);
                EXPECT_EQ(header % 31, 0);  // RFC 1950 header check
            }
            // The output buffer belongs to the caller and is released with free, once per call.
            free(out);
        }
    }
}
#endif

TEST(ZLibPlugin, RunTimeNameIsTriedWhenTheDevelopmentNameIsMissing)
{
    // "libz.so" exists only with zlib's development files.
    CZLibPlugin plugin({"libzorvanta-no-such-zlib.so", "libz.so.1"});
    EXPECT_TRUE(plugin.IsAvailable());
}

TEST(ZLibPlugin, MissingLibraryMakesThePluginUnavailable)
{
    CZLibPlugin plugin({"libzorvanta-no-such-zlib.so", "libzorvanta-no-such-zlib.so.1"});
    EXPECT_FALSE(plugin.IsAvailable());
    EXPECT_NE(plugin.Init(), 0);
    // A non-null pointer and a non-zero length go in, so the checks below prove that a failed call
    // clears both.
    char* out = reinterpret_cast<char*>(1);
    int outLen = 5;
    EXPECT_EQ(CZLibPlugin::doCompress(plugin, "abc", 3, &out, &outLen, COMPRESS_ZLIB), BCE_PLUGIN_MISSING);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(outLen, 0);

    // A library that loads but has no deflate functions is no zlib.
    CZLibPlugin notZlib({"libc.so.6"});
    EXPECT_FALSE(notZlib.IsAvailable());

    // Without automatic loading the flag is answered as it stands.
    CZLibPlugin manual({"libz.so.1"}, false);
    EXPECT_FALSE(manual.IsAvailable());
    EXPECT_EQ(manual.Init(), 0);
    EXPECT_TRUE(manual.IsAvailable());

    // A new list of names loads again on the next question.
    plugin.SetLibraryNames({"libz.so.1"});
    // The earlier failure must not stick: the same object, unavailable until now, loads with the
    // new names.
    EXPECT_TRUE(plugin.IsAvailable());
}

TEST(ZLibPlugin, BadArguments)
{
    CZLibPlugin plugin;
    char* out = nullptr;
    int outLen = 0;
    // 4 and 0 lie outside the accepted modes; the calls after these use mode 1, so there the null
    // pointer is what gets refused.
    EXPECT_EQ(CZLibPlugin::doCompress(plugin, "abc", 3, &out, &outLen, 4), BCE_INVALID_PARAMETER);
    EXPECT_EQ(CZLibPlugin::doCompress(plugin, "abc", 3, &out, &outLen, 0), BCE_INVALID_PARAMETER);
    EXPECT_EQ(CZLibPlugin::doCompress(plugin, nullptr, 3, &out, &outLen, 1), BCE_INVALID_PARAMETER);
    EXPECT_EQ(CZLibPlugin::doCompress(plugin, "abc", 3, nullptr, &outLen, 1), BCE_INVALID_PARAMETER);
}

}  // namespace
