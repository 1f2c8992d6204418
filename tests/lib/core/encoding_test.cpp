// Code-page conversion with converters kept open per thread: every call must
// start from a converter's initial state, whatever the calls before it on
// the thread converted or where they failed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/encoding.h"

namespace {

struct Conversion {
    const char* to;
    const char* from;
    std::string input;
    std::string expected;
};

// BCE_OK and the bytes, or the failure code and "".
std::pair<BCRESULT, std::string> Convert(const Conversion& c)
{
    char* out = nullptr;
    int outLen = 0;
    const BCRESULT hr =
        ConvertEncoding(c.to, c.from, c.input.data(), static_cast<int>(c.input.size()), &out, &outLen, 4);
    std::string bytes = out ? std::string(out, static_cast<size_t>(outLen)) : std::string();
    free(out);
    return {hr, bytes};
}

// More pairs than a thread keeps open, so that they are closed and opened
// again in turn; ISO-2022-JP is stateful and must end each text back in
// ASCII. "\xE6\x97\xA5" is U+65E5 in UTF-8, "\xC4" is LATIN1 A-umlaut.
const std::vector<Conversion> c_conversions = {
    {"CP1252", "CP1252", "Code 128", "Code 128"},
    {"CP1252", "UTF-8", "\xE2\x82\xAC", "\x80"},
    {"UTF-8", "LATIN1", "\xC4", "\xC3\x84"},
    {"CP437", "LATIN1", "\xC4", "\x8E"},
    {"ISO-2022-JP", "UTF-8", "A\xE6\x97\xA5", "A\x1B$BF|\x1B(B"},
    {"CP932", "UTF-8", "\xE6\x97\xA5", "\x93\xFA"},
    {"KOI8-R", "UTF-8", "\xD0\x96", "\xF6"},
    {"CP1251", "UTF-8", "\xD0\x96", "\xC6"},
    {"UTF-16BE", "CP1252", "\x80", std::string("\x20\xAC", 2)},
    // ASCII between pages that keep it, and into one that does not.
    {"UTF-8", "CP1252", "A\x01~\x7F", "A\x01~\x7F"},
    {"UTF-16LE", "CP1252", "A", std::string("A\0", 2)},
};

TEST(Encoding, ConversionsInTurnGiveTheSameBytesEveryTime)
{
    for (int round = 0; round < 3; ++round)
        for (const Conversion& c : c_conversions) {
            const auto [hr, bytes] = Convert(c);
            EXPECT_EQ(hr, BCE_OK) << c.from << " to " << c.to << ", round " << round;
            EXPECT_EQ(bytes, c.expected) << c.from << " to " << c.to << ", round " << round;
        }
}

TEST(Encoding, AFailedConversionLeavesNoStateBehind)
{
    // U+1F600 has no JIS character: the conversion stops after the kanji,
    // in the converter's JIS state, and fails.
    const auto failed = Convert({"ISO-2022-JP", "UTF-8", "\xE6\x97\xA5\xF0\x9F\x98\x80", ""});
    EXPECT_EQ(failed.first, BCE_INVALID_CODEPAGE);
    // The next text on the same pair starts in ASCII: no escape in front.
    const auto next = Convert({"ISO-2022-JP", "UTF-8", "AB", ""});
    EXPECT_EQ(next.first, BCE_OK);
    EXPECT_EQ(next.second, "AB");
    // A character that only transliterates, then a plain one on both pairs.
    EXPECT_EQ(Convert({"CP1252", "UTF-8", "\xE2\x80\x9F", ""}).second, "\"");  // U+201F to '"'
    EXPECT_EQ(Convert({"CP1252", "UTF-8", "\xE2\x82\xAC", ""}).second, "\x80");
}

TEST(Encoding, UnknownCodePageStaysAnError)
{
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Convert({"NO-SUCH-PAGE", "UTF-8", "A", ""}).first, BCE_INVALID_PARAMETER);
    EXPECT_EQ(Convert(c_conversions[0]).second, c_conversions[0].expected);
}

TEST(Encoding, ThreadsConvertIndependently)
{
    std::vector<std::thread> threads;
    std::vector<int> wrong(8, 0);
    for (size_t t = 0; t < wrong.size(); ++t)
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 200; ++i) {
                const Conversion& c = c_conversions[(t + static_cast<size_t>(i)) % c_conversions.size()];
                const auto result = Convert(c);
                if (result.first != BCE_OK || result.second != c.expected) ++wrong[t];
            }
        });
    for (std::thread& th : threads) th.join();
    for (size_t t = 0; t < wrong.size(); ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

}  // namespace
