// The Aztec encoder: symbols of every size against zint module for module,
// the bit stream of the mode selection, codewords and sizes, the function
// characters and headers read back by zxing-cpp, runes, and the errors.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "aztec_test_util.h"

using aztest::Record;

namespace {

// The numbers by which zint knows its Aztec and rune symbologies, and its output option for reader
// initialisation.
constexpr int kZintAztec = 92;
constexpr int kZintRune = 128;
constexpr int kZintReaderInit = 0x10;

// The reference symbol for a size in the library's own numbering, which ZintSize translates. Sizes
// from 34 up are reader initialisation symbols, so zint must get its flag for them or the modules
// would differ. Error codes below 5 are only warnings in zint, and the symbol is still made.
zvtest::ModuleMatrix Zint(const std::string& data, int size, zvtest::ZintOptions o = {})
{
    o.option2 = aztest::ZintSize(size);
    if (size >= 34) o.outputOptions |= kZintReaderInit;
    const zvtest::ZintResult r = zvtest::ZintEncode(kZintAztec, data, o);
    EXPECT_LT(r.error, 5) << r.message;
    return r.rows;
}

std::vector<uint16_t> Elems(const std::string& s) { return Record::Elems(s); }

// Element lists let function characters such as FC_FNC1 stand in line with ordinary text, so the
// tests build their data from such parts.
std::vector<uint16_t> Join(std::initializer_list<std::vector<uint16_t>> parts)
{
    std::vector<uint16_t> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

const std::vector<uint16_t> kFnc1{FC_FNC1};

// The digits are kept as given, leading zeros included, so a test can see what the encoder makes
// of them.
std::vector<uint16_t> Eci(const std::string& digits) { return Join({{FC_ECI}, Elems(digits)}); }

TEST(Aztec, EverySizeMatchesZintAndDecodes)
{
    for (int size = 1; size <= 36; ++size) {
        SCOPED_TRACE(size);
        Record r;
        r.bc->aztec.eSize = size;
        // The factor gives each size its own digits, from 7919 for size 1 to 285084 for size 36.
        const std::string data = "AZTEC" + std::to_string(size * 7919);
        ASSERT_EQ(r.Create(data), BCE_OK);
        EXPECT_EQ(r.bc->aztec.nSizeUsed, size);
        EXPECT_EQ(r.Modules(), Zint(data, size));
        const zvtest::Decoded d = r.Decode(size > 20 ? 4 : 3);
        EXPECT_TRUE(d.valid);
        EXPECT_EQ(aztest::Bytes(d), data);
        // The reader sizes are reader initialisation symbols.
        EXPECT_EQ(d.readerInit, size >= 34);
    }
}

// Data filling the sizes it lands in, so every data layer carries data;
// upper case and digits leave zint no other way to encode them.
TEST(Aztec, FullSymbolsOfManySizesMatchZint)
{
    for (int n : {10, 30, 60, 100, 160, 300, 500, 800, 1200, 1700, 2300}) {
        SCOPED_TRACE(n);
        std::string data;
        // Every third block is digits and the others are letters; the resize then cuts the last
        // block to exactly n characters.
        for (int i = 0; static_cast<int>(data.size()) < n; ++i) data += i % 3 ? "ABCDEFGHIJ" : "0123456789";
        data.resize(static_cast<size_t>(n));
        Record r;
        ASSERT_EQ(r.Create(data), BCE_OK);
        // The encoder chooses the size and zint is told to use the same one, so this compares the
        // symbols and not the choice of size.
        const int size = r.bc->aztec.nSizeUsed;
        EXPECT_EQ(r.Modules(), Zint(data, size)) << "size " << size;
        const zvtest::Decoded d = r.Decode(size > 15 ? 4 : 3);
        EXPECT_EQ(aztest::Bytes(d), data) << "size " << size;
    }
}

// The benchmarks' symbols: upper-case words between spaces in 32 layers,
// letters and digits in the 27 x 27 compact symbol.
TEST(Aztec, BenchmarkSymbolsMatchZint)
{
    std::string words, compact;
    for (int i = 0; i < 3000; ++i) words += i % 6 == 5 ? ' ' : static_cast<char>('A' + i * 7 % 26);
    for (int i = 0; static_cast<int>(compact.size()) < 80; ++i) compact += i % 3 ? "AZTECCODE" : "0123456789";
    compact.resize(80);
    const struct {
        const std::string& data;
        int size;
    } cases[] = {{words, 33}, {compact, 4}};
    for (const auto& c : cases) {
        Record r;
        r.bc->aztec.eSize = c.size;
        ASSERT_EQ(r.Create(c.data), BCE_OK);
        EXPECT_EQ(r.Modules(), Zint(c.data, c.size)) << c.size;
        EXPECT_EQ(aztest::Bytes(r.Decode(4)), c.data) << c.size;
    }
}

// ---- Bit stream ---------------------------------------------------------------

// Expected bits, written value by value in the widths of the standard.
struct Bits {
    std::string s;
    // Writes the highest bit first, as the encoder's buffer does: W(9, 5) adds 01001. Returning
    // the object lets values of different widths be chained in stream order.
    Bits& W(int v, int width)
    {
        for (int i = width - 1; i >= 0; --i) s += ((v >> i) & 1) ? '1' : '0';
        return *this;
    }
    Bits& C(std::initializer_list<int> v)  // 5-bit values
    {
        for (int x : v) W(x, 5);
        return *this;
    }
    Bits& D(std::initializer_list<int> v)  // 4-bit Digit values
    {
        for (int x : v) W(x, 4);
        return *this;
    }
};

// Runs the mode selection alone, starting in Upper, and returns its bits as text. The length is
// nByte full bytes plus nBit bits of the next one, and each byte is read from its top bit down. A
// caller that passes status gets the result code there; otherwise anything but BCE_OK fails the
// test.
std::string Stream(const std::vector<uint16_t>& data, int* status = nullptr)
{
    Record r;
    AztecState st{};
    st.eMode = AZMODE_UPPER;
    const int s = _AztecEncodeData(r.bc, &st, data.data(), static_cast<int>(data.size()));
    if (status) *status = s;
    else EXPECT_EQ(s, BCE_OK);
    std::string bits;
    for (int i = 0; i < st.nByte * 8 + st.nBit; ++i)
        bits += ((r.bc->aztec.pBitBuffer[i / 8] >> (7 - i % 8)) & 1) ? '1' : '0';
    return bits;
}

// Switch values: Upper L/L 28, M/L 29, D/L 30, B/S 31, P/S 0; Lower U/S 28;
// Mixed P/L 30, U/L 29; Punctuation U/L 31; FLG(n) 0 and 3 bits of n.
TEST(Aztec, ModeSelectionWritesTheCheapestSwitches)
{
    std::vector<uint16_t> high;
    for (int c = 0x80; c <= 0x88; ++c) high.push_back(static_cast<uint16_t>(c));
    Bits binary;
    // A is 2 in Upper, 31 opens the binary shift and 9 is its length, one for each byte from 0x80
    // to 0x88. Upper is in force again after the run, so B follows as 3 without a switch.
    binary.C({2, 31}).W(9, 5);
    for (int c = 0x80; c <= 0x88; ++c) binary.W(c, 8);
    binary.C({3});
    // In "AB. 12" the early latch wins: A and B take 10 bits, the latch 5 and four Digit values
    // 16, which makes 31. Shifting to the punctuation pair for full stop and space would take 10 +
    // 5 + 5, then 5 for the latch and 8 for the digits, which makes 33.
    const struct Case {
        const char* what;
        std::vector<uint16_t> data;
        // For ECI 000026 the stream has 0 0 for P/S and FLG(n), then n = 2 in three bits, then the
        // digits 2 and 6 as Digit values 4 and 8, each digit plus 2.
        std::string bits;
    } cases[] = {
        {"upper shift between lower", Elems("aBc"), Bits().C({28, 2, 28, 3, 4}).s},
        {"lone full stop shifted", Elems("ABC.DEF"), Bits().C({2, 3, 4, 0, 19, 5, 6, 7}).s},
        {"full stop and space go with later digits", Elems("AB. 12"), Bits().C({2, 3, 30}).D({13, 1, 3, 4}).s},
        {"five punctuation latched", Elems("A!!!!!B"), Bits().C({2, 29, 30, 6, 6, 6, 6, 6, 31, 3}).s},
        {"CR LF as one pair", Elems("A\r\nB"), Bits().C({2, 0, 2, 3}).s},
        {"lower with space", Elems("ab cd"), Bits().C({28, 2, 3, 1, 4, 5}).s},
        {"digits latched", Elems("12345"), Bits().C({30}).D({3, 4, 5, 6, 7}).s},
        {"bytes 0x80..0x88 are binary", Join({Elems("A"), high, Elems("B")}), binary.s},
        {"FNC1 between upper case", Join({Elems("AB"), kFnc1, Elems("CD")}),
         Bits().C({2, 3, 0, 0}).W(0, 3).C({4, 5}).s},
        {"ECI without its leading zeros", Join({Elems("A"), Eci("000026"), Elems("B")}),
         Bits().C({2, 0, 0}).W(2, 3).D({4, 8}).C({3}).s},
        {"ECI of zeros is FLG(1) 0", Join({Eci("000000"), Elems("A")}), Bits().C({0, 0}).W(1, 3).D({2}).C({2}).s},
    };
    for (const Case& c : cases) EXPECT_EQ(Stream(c.data), c.bits) << c.what;
}

TEST(Aztec, BinaryRunsTakeTheirLength)
{
    std::vector<uint16_t> bytes;
    for (int i = 0; i < 40; ++i) bytes.push_back(static_cast<uint16_t>(0x80 + i));
    Bits expect;
    // A run longer than 31 bytes writes 0 in the 5-bit length and then its length less 31 in 11
    // bits: 40 - 31 = 9.
    expect.C({31, 0}).W(9, 11);
    for (uint16_t b : bytes) expect.W(b, 8);
    EXPECT_EQ(Stream(bytes), expect.s);

    // All-binary mode: one binary shift for everything, text included.
    Record r;
    r.bc->aztec.bEnforceBinary = 1;
    r.SetText(std::string(40, 'A'));
    ASSERT_EQ(_CreateAztec(r.bc), BCE_OK);
    Bits head;
    // The same header as for the 40 bytes above, but A now stands as its 8-bit byte and not as
    // Upper 2. Only this start of the stream is compared.
    head.C({31, 0}).W(9, 11).W('A', 8);
    std::string got;
    for (int i = 0; i < static_cast<int>(head.s.size()); ++i)
        got += ((r.bc->aztec.pBitBuffer[i / 8] >> (7 - i % 8)) & 1) ? '1' : '0';
    EXPECT_EQ(got, head.s);
    // A function character is not a byte, so a stream made only of binary data has no place for
    // it.
    r.SetData(Join({Elems("AB"), kFnc1}));
    EXPECT_EQ(_CreateAztec(r.bc), BCE_WRONG_CHARACTER);
}

// ---- Codewords, sizes, error correction ------------------------------------------

int DataWords(const tag_BarCode* bc)
{
    const uint8_t* m = bc->aztec.arrbModeMessage;
    // Compact symbols, sizes 1 to 4, keep the number of data codewords less one in the low six
    // bits of the first byte.
    if (bc->aztec.nSizeUsed <= 4) return (m[0] & 0x3F) + 1;
    return (((m[0] << 8) | m[1]) & 0x3FF) + 1;
}

TEST(Aztec, CodewordsAreStuffedAndPadded)
{
    const struct Case {
        std::vector<uint16_t> data;
        // Trace for 0x80, whose stream is 11111 00001 10000000. The five ones are closed with a
        // stuffed 0 (62), 000011 is taken as it is (3), the next five zeros are closed with a
        // stuffed 1 (1), and the remaining 00 is filled up with ones to 001111 (15). Without the
        // stuffing a codeword could be all ones or all zeros.
        std::vector<int> words;
    } cases[] = {
        // "00010" and one padding 1.
        {Elems("A"), {0x05}},
        // 30 bits end on a codeword boundary: no padding codeword.
        {Elems("ABCDEF"), {4, 12, 33, 19, 7}},
        // B/S 11111 starts the stream: 111110, then the fifth 1 goes on.
        {{0x80}, {62, 3, 1, 15}},
    };
    for (const Case& c : cases) {
        Record r;
        r.SetData(c.data);
        ASSERT_EQ(_CreateAztec(r.bc), BCE_OK);
        ASSERT_EQ(r.bc->aztec.nSizeUsed, 1);
        // The smallest symbol has 17 codewords of 6 bits; those after the data are check
        // codewords.
        EXPECT_EQ(r.bc->aztec.nLenCodeWords, 17);
        ASSERT_EQ(DataWords(r.bc), static_cast<int>(c.words.size()));
        for (size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(r.bc->aztec.pwCodeWords[i], c.words[i]) << i;
    }
    // "A": layers 1, one data codeword: the mode message value is 0.
    Record a;
    ASSERT_EQ(a.Create("A"), BCE_OK);
    EXPECT_EQ(a.bc->aztec.arrbModeMessage[0], 0x00);
    EXPECT_EQ(a.Modules(), Zint("A", 1));
}

TEST(Aztec, SizeChoiceAndErrorCorrection)
{
    // An A takes 5 bits. Size 1 has 17 codewords of 6 bits, and 3 are kept for checking even at 0
    // %, which leaves 14 or 84 bits: 16 characters need 80 and fit, 17 need 85 and do not. The 105
    // characters need 66 codewords of 8 bits, but the count in a compact mode message ends at 64,
    // so size 5 is used.
    const struct Case {
        const char* what;
        std::string data;
        // 0 leaves the choice of size to the encoder.
        int size;       // requested
        // -1 asks for the default. 30 characters are 25 codewords of 6 bits, and size 2 has 40: at
        // 50 % only 20 at most are left for data, so the symbol grows to size 3.
        int ecPercent;
        int status;
        int sizeUsed;
    } cases[] = {
        {"65 data codewords are never compact", std::string(105, 'A'), 0, 0, BCE_OK, 5},
        {"0 % still keeps 3 codewords: fits", std::string(16, 'A'), 1, 0, BCE_OK, 1},
        {"0 % still keeps 3 codewords: too long", std::string(17, 'A'), 1, 0, BCE_INPUT_TOO_LONG, 0},
        {"20 characters in 15 x 15", std::string(20, 'A'), 1, -1, BCE_INPUT_TOO_LONG, 0},
        {"100 % is refused", "A", 0, 100, BCE_INVALID_PARAMETER, 0},
        {"50 % grows the symbol", std::string(30, 'A'), 0, 50, BCE_OK, 3},
        {"default: 23 % and 3 codewords", std::string(30, 'A'), 0, -1, BCE_OK, 2},
        {"largest size", std::string(1914, '\x80'), 0, -1, BCE_OK, 33},
        {"beyond the largest size", std::string(1915, '\x80'), 0, -1, BCE_INPUT_TOO_LONG, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record r;
        r.bc->aztec.eSize = c.size;
        r.bc->aztec.nECPercent = c.ecPercent;
        ASSERT_EQ(r.Create(c.data), c.status);
        // A refused case has no symbol to read, so its sizeUsed is not compared.
        if (c.status != BCE_OK) continue;
        EXPECT_EQ(r.bc->aztec.nSizeUsed, c.sizeUsed);
        const zvtest::Decoded d = r.Decode(4);
        EXPECT_EQ(aztest::Bytes(d), c.data);
    }
}

// A record made again keeps what its last create left (the bit buffer, the
// check-word encoders kept for the last error correction lengths): every
// symbol of a run through one record, long after short and short after
// long, check counts in turn in each field, is that of a fresh record.
TEST(Aztec, ARecordCreatedAgainMatchesAFreshOne)
{
    struct Input {
        std::string data;
        int size;
        int ecPercent;
    };
    std::vector<Input> inputs = {
        {std::string(1500, '\xFF'), 0, -1}, {"A", 0, -1}, {std::string(600, '\xFF'), 0, -1}, {"AB12", 0, -1}};
    for (int ec = 5; ec <= 85; ec += 10) {
        inputs.push_back({"AZTEC 0123", 2, ec});             // 19 x 19, 6-bit codewords
        inputs.push_back({"AZTEC CODE 0123456789", 4, ec});  // 27 x 27, 8-bit
        inputs.push_back({std::string(200, 'x'), 0, ec});    // full range, sized by the data
    }
    Record reused;
    for (const Input& in : inputs) {
        SCOPED_TRACE(in.data.substr(0, 12) + " size " + std::to_string(in.size) + " ec " +
                     std::to_string(in.ecPercent));
        Record fresh;
        for (Record* r : {&reused, &fresh}) {
            r->bc->aztec.eSize = in.size;
            r->bc->aztec.nECPercent = in.ecPercent;
        }
        const int status = fresh.Create(in.data);
        ASSERT_EQ(reused.Create(in.data), status);
        if (status != BCE_OK) continue;
        EXPECT_EQ(reused.bc->aztec.nSizeUsed, fresh.bc->aztec.nSizeUsed);
        EXPECT_EQ(reused.Modules(), fresh.Modules());
    }
}

// The byte capacity (Aztec_GetCapacity) counts bytes in one binary shift
// at the default error correction before the stream is padded to whole
// codewords and stuffed: create takes that many or up to 2 fewer, never
// more. Upper-case text (5 bits a letter) and digits (4 bits after D/L)
// fill whole codewords by the standard's arithmetic: 23 % of the symbol and
// 3 codewords for error correction, at most 64 data codewords in a compact
// symbol.
int MostCharacters(int size, int headBits, int charBits)
{
    const tagAztecSize rec = GetAztecSize(size);
    const int b = rec.nBits;
    int most = 0;
    for (int n = 1;; ++n) {
        const int words = (headBits + charBits * n + b - 1) / b;
        const int total = ((3 * b + words * b) * 100 + 76) / 77;
        if (total > rec.nCodeWords * b || (size <= 4 && words > 64)) return most;
        most = n;
    }
}

TEST(Aztec, CapacityIsWhatCreateTakes)
{
    auto takes = [](int size, const std::string& data, bool binary) {
        Record r;
        r.bc->aztec.eSize = size;
        r.bc->aztec.bEnforceBinary = binary;
        return r.Create(data) == BCE_OK;
    };
    auto bytes = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>(i % 2 ? 0x55 : 0xAA);
        return s;
    };
    auto digits = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>('0' + i % 10);
        return s;
    };
    for (int size : {1, 2, 3, 4, 5, 6, 11, 15, 20, 24, 28, 32, 33, 34, 35, 36}) {
        SCOPED_TRACE(size);
        const int cap = Aztec_GetCapacity(size, 0);
        EXPECT_FALSE(takes(size, bytes(cap + 1), true));
        EXPECT_TRUE(takes(size, bytes(cap - 2), true));
        const int upper = MostCharacters(size, 0, 5), digit = MostCharacters(size, 5, 4);
        EXPECT_TRUE(takes(size, std::string(static_cast<size_t>(upper), 'A'), false));
        EXPECT_FALSE(takes(size, std::string(static_cast<size_t>(upper) + 1, 'A'), false));
        EXPECT_TRUE(takes(size, digits(digit), false));
        EXPECT_FALSE(takes(size, digits(digit + 1), false));
    }
    // The largest symbol, as the header states it: 1914 bytes, 3067
    // upper-case letters, 3832 digits; the automatic size takes as much.
    EXPECT_EQ(Aztec_GetCapacity(AZSIZE_AUTO, 0), 1914);
    EXPECT_EQ(MostCharacters(33, 0, 5), 3067);
    EXPECT_EQ(MostCharacters(33, 5, 4), 3832);
    std::string high;
    for (int i = 0; i < 1914; ++i) high += static_cast<char>(0x80 + i % 128);
    EXPECT_TRUE(takes(AZSIZE_AUTO, high, false));
    EXPECT_FALSE(takes(AZSIZE_AUTO, high + '\x80', false));
    EXPECT_TRUE(takes(AZSIZE_AUTO, std::string(3067, 'A'), false));
    EXPECT_FALSE(takes(AZSIZE_AUTO, std::string(3068, 'A'), false));
    EXPECT_TRUE(takes(AZSIZE_AUTO, digits(3832), false));
    EXPECT_FALSE(takes(AZSIZE_AUTO, digits(3833), false));
    // The fullest symbols read back and are zint's module for module.
    for (const std::string& data : {std::string(3067, 'A'), digits(3832)}) {
        Record r;
        ASSERT_EQ(r.Create(data), BCE_OK);
        ASSERT_EQ(r.bc->aztec.nSizeUsed, 33);
        EXPECT_EQ(r.Modules(), Zint(data, 33));
        EXPECT_EQ(aztest::Bytes(r.Decode(4)), data);
    }
}

// Longer than one binary shift can carry: several shifts, read back whole.
TEST(Aztec, LongBinaryRunsSplitOverShifts)
{
    std::string data;
    // One binary shift carries at most 31 + 2047 = 2078 bytes, so 2200 need a second one.
    for (int i = 0; i < 2200; ++i) data += static_cast<char>(0x80 + i % 128);
    Record r;
    // At the default error correction 1914 such bytes are the limit, so the share is lowered to
    // make room.
    r.bc->aztec.nECPercent = 10;
    ASSERT_EQ(r.Create(data), BCE_OK);
    EXPECT_EQ(r.bc->aztec.nSizeUsed, 33);
    EXPECT_EQ(aztest::Bytes(r.Decode(4)), data);
}

TEST(Aztec, MixedTextRoundTrips)
{
    std::string all;
    // Holds each byte value once, zero included, so the data must travel with its length and not
    // as a C string.
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    const std::string cases[] = {
        "Hello, World! It's 12:30. Ok?",
        "lower case text with UPPER parts, Mixed @ \\ ^ _ ` | ~ and 0123.456,789",
        "Line one\r\nLine two\r\n\r\n: . , \t end",
        "a1b2c3d4e5 A1B2C3 !!!!!!!!!! ...... ,,,,, ::::",
        "\x80\x81\x82 bytes \x88\xFF\xFE then text \x01\x02\x1B",
        all,
        "  leading spaces and a tail.  ",
        "x",
        // A CR after a binary run is decided from Binary, then from Mixed:
        // no shift may be left without its character.
        std::string("`\0)\r\r  :\x80\r", 10),
    };
    for (const std::string& data : cases) {
        Record r;
        ASSERT_EQ(r.Create(data), BCE_OK) << data;
        EXPECT_EQ(aztest::Bytes(r.Decode(4)), data);
    }
}

// Random runs of every character class, each read back whole. zxing-cpp
// misses some symbols at one pixel pitch that it reads at another.
TEST(Aztec, RandomTextRoundTrips)
{
    // The seed is fixed, so each run builds the same texts and a failing index can be repeated.
    std::mt19937 rng(7);
    const std::string classes[] = {"ABCDEFXYZ", "abcxyz", "0123456789", " ", ".,:", "\r\n", "!?#$%&()*+-/;<=>[]{}",
                                   "@\\^_`|~\x01\x1b\x7f", std::string("\x80\x81\x88\xA0\xFF\x00\x10\x1a", 8)};
    for (int i = 0; i < 300; ++i) {
        std::string data;
        const int len = 1 + static_cast<int>(rng() % 120);
        // The 9 must match the number of entries in classes.
        size_t cls = rng() % 9;
        for (int j = 0; j < len; ++j) {
            // A new class is drawn about every fourth character, so runs are a few characters long
            // and latches, shifts and binary runs all come into play.
            if (rng() % 4 == 0) cls = rng() % 9;
            data += classes[cls][rng() % classes[cls].size()];
        }
        Record r;
        ASSERT_EQ(r.Create(data), BCE_OK);
        std::string read = aztest::Bytes(r.Decode(4));
        if (read != data) read = aztest::Bytes(r.Decode(5));
        EXPECT_EQ(read, data) << i;
    }
}

// ---- Function characters and headers ---------------------------------------------

TEST(Aztec, EciFnc1AndStructuredAppendReadBack)
{
    {
        Record r;
        // ECI 26 stands for UTF-8, so the reader must give back the accented letters and not two
        // characters for each.
        r.SetData(Join({Eci("000026"), Elems("\xC3\xA9t\xC3\xA9")}));
        ASSERT_EQ(_CreateAztec(r.bc), BCE_OK);
        const zvtest::Decoded d = r.Decode();
        EXPECT_TRUE(d.hasECI);
        EXPECT_EQ(d.text, "\xC3\xA9t\xC3\xA9");
    }
    // The values have one, two, three and six digits, so FLG(n) is written with different n.
    for (int eci : {3, 26, 899, 123456}) {
        Record r;
        r.SetData(Join({Eci(std::to_string(eci)), Elems("ECIABC")}));
        ASSERT_EQ(_CreateAztec(r.bc), BCE_OK);
        zvtest::ZintOptions o;
        o.eci = eci;
        EXPECT_EQ(r.Modules(), Zint("ECIABC", r.bc->aztec.nSizeUsed, o)) << eci;
    }
    {
        // FNC1 first: GS1 data, a further FNC1 separating the fields.
        Record r;
        // The leading FNC1 comes from eFormat and is not part of the data. Field 10 has a variable
        // length, so it needs the FNC1 behind it, which the reader reports as 0x1D; field 01 has a
        // fixed length and needs none.
        r.bc->aztec.eFormat = 1;
        r.SetData(Join({Elems("0112345678901231"), Elems("10ABC"), kFnc1, Elems("3102000100")}));
        ASSERT_EQ(_CreateAztec(r.bc), BCE_OK);
        const zvtest::Decoded d = r.Decode();
        EXPECT_EQ(d.symbologyId, "]z1");
        EXPECT_EQ(aztest::Bytes(d), "011234567890123110ABC\x1D" "3102000100");
    }
    // The specifier is either one letter or two digits, so AB and 7 are refused while 07 and X
    // pass. The reader returns it in front of the data.
    for (const char* spec : {"AB", "7", "07", "X"}) {
        Record r;
        r.bc->aztec.eFormat = 2;
        snprintf(r.bc->aztec.szFormatSpecifier, sizeof r.bc->aztec.szFormatSpecifier, "%s", spec);
        const int status = r.Create("DATA");
        if (std::string(spec) == "AB" || std::string(spec) == "7") {
            EXPECT_EQ(status, BCE_INVALID_PARAMETER) << spec;
            continue;
        }
        ASSERT_EQ(status, BCE_OK) << spec;
        const zvtest::Decoded d = r.Decode();
        EXPECT_EQ(d.symbologyId, "]z2") << spec;
        EXPECT_EQ(aztest::Bytes(d), std::string(spec) + "DATA") << spec;
    }
    {
        Record r;
        r.bc->aztec.eFormat = 2;
        r.bc->aztec.szFormatSpecifier[0] = 0;
        EXPECT_EQ(r.Create("DATA"), BCE_INVALID_PARAMETER);
    }
    for (const char* id : {"", "MSGID"}) {
        Record r;
        r.bc->aztec.bAppendActive = 1;
        // Letters give the position: B is the second part and D makes four in total. The reader
        // counts from 0 and expects 1, while zint counts from 1 and gets 2.
        r.bc->aztec.cAppendIndex = 'B';
        r.bc->aztec.cAppendTotal = 'D';
        r.bc->aztec.pszMessageID = strdup(id);
        ASSERT_EQ(r.Create("PART TWO"), BCE_OK);
        const zvtest::Decoded d = r.Decode();
        EXPECT_EQ(d.sequenceIndex, 1) << id;
        EXPECT_EQ(d.sequenceSize, 4) << id;
        EXPECT_EQ(d.sequenceId, id);
        EXPECT_EQ(aztest::Bytes(d), "PART TWO");
        zvtest::ZintOptions o;
        o.structAppIndex = 2;
        o.structAppCount = 4;
        o.structAppId = id;
        EXPECT_EQ(r.Modules(), Zint("PART TWO", r.bc->aztec.nSizeUsed, o)) << id;
    }
    Record spaced;
    spaced.bc->aztec.bAppendActive = 1;
    // In the symbol's header a space marks each end of the message ID, so an ID containing one is
    // refused.
    spaced.bc->aztec.pszMessageID = strdup("MSG ID");
    EXPECT_EQ(spaced.Create("X"), BCE_WRONG_CHARACTER);
    Record other;
    other.SetData(Join({Elems("A"), {FC_FNC2}}));
    EXPECT_EQ(_CreateAztec(other.bc), BCE_INVALID_PARAMETER);
}

// ---- Runes ---------------------------------------------------------------------

TEST(Aztec, RunesMatchZint)
{
    for (int v = 0; v < 256; ++v) {
        Record r;
        r.bc->aztec.bRuneMode = 1;
        ASSERT_EQ(r.Create(std::to_string(v)), BCE_OK);
        EXPECT_EQ(r.bc->aztec.nSizeUsed, AZTEC_SIZE_RUNE);
        EXPECT_EQ(r.bc->aztec.nRuneValue, v);
        const zvtest::ZintResult z = zvtest::ZintEncode(kZintRune, std::to_string(v));
        // Stops at the first difference, so a general fault does not print 256 symbols.
        ASSERT_EQ(r.Modules(), z.rows) << v;
    }
    // 65600 leaves 64 when cut to 8 or 16 bits, so the range must be checked before the value is
    // narrowed. A leading zero is allowed: 0255 is 255.
    const struct Case {
        const char* data;
        int status;
        int pos;
    } errors[] = {{"256", BCE_INVALID_PARAMETER, -1}, {"65600", BCE_INVALID_PARAMETER, -1},
                  {"12a", BCE_WRONG_CHARACTER, 2}, {"0255", BCE_OK, -1}};
    for (const Case& c : errors) {
        Record r;
        r.bc->aztec.bRuneMode = 1;
        // Starts at -1 so that an untouched position can be recognised. Only the wrong character
        // sets it, to 2 for the a in 12a, counted from 0; a value out of range has no single
        // position to blame.
        r.bc->nInvalidDataPos = -1;
        EXPECT_EQ(r.Create(c.data), c.status) << c.data;
        EXPECT_EQ(r.bc->nInvalidDataPos, c.pos) << c.data;
    }
}

}  // namespace
