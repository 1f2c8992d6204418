// The QR encoder: segments read back from the codewords by an independent
// bit-stream reader, round trips through zxing-cpp, and the error paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qr_test_util.h"

using qrtest::Record;

namespace {

// One decoded segment. Which fields are filled depends on kind: a segment without a character
// count (eci, sa, fnc1, fnc1ai) keeps count at 0, so Kinds() prints it as "eci:0" and the like.
struct Segment {
    std::string kind;  // num, alnum, byte, kanji, hanzi, eci, sa, fnc1, fnc1ai
    // The character count as stored in the stream. A kanji or hanzi character adds two bytes to
    // text, so text is then twice as long as count.
    int count = 0;
    std::string text;  // decoded characters / bytes
    int value = 0;     // ECI number, application indicator, SA byte
};

// Reads the data bit stream of the created symbol (ISO/IEC 18004 clause 7.4).
class StreamReader {
public:
    // Needs a symbol that _CreateQRCode has just created with success, because the version, level
    // and codewords read here are its results. The bits are copied out and bc is not kept, so the
    // reader stays valid when the record is encoded again.
    explicit StreamReader(const tag_BarCode* bc)
    {
        const bool micro = _IsMicroQR(bc->eBCType);
        version_ = micro ? bc->mqr.nVersionUsed : bc->qr.nVersionUsed;
        micro_ = micro;
        const CQRVersionInfo* info = CQRVersionInfo::GetQRVersionInfo(version_, bc->eBCType);
        const int level = bc->qr.nECLevelUsed;
        const int b1 = info->GetECBlocks(level, 0), b2 = info->GetECBlocks(level, 1);
        // k is the length of the short blocks. The b1 blocks of the first group hold k data
        // codewords, the b2 blocks of the second group hold k + 1.
        const int blocks = b1 + b2, nData = info->GetDataWords(level), k = nData / blocks;
        const int half = CQRVersionInfo::GetPositionOfHalfword(version_, level, bc->eBCType);
        const auto* cw = reinterpret_cast<const unsigned char*>(bc->pPattern);
        // De-interleave the data codewords, block by block.
        for (int b = 0; b < blocks; ++b) {
            const int len = b < b1 ? k : k + 1;
            for (int i = 0; i < len; ++i) {
                // The first k codewords of the blocks are interleaved row by row over all blocks;
                // the extra codeword of the long blocks follows after those rows. With b1 = 2, b2
                // = 2 and k = 15, codeword 15 of block 2 is at 15 * 4 + 0 = 60.
                const int at = i < k ? i * blocks + b : k * blocks + (b - b1);
                // The size of data_ before the push is the index of the current codeword. The
                // codeword at index half carries 4 bits in its low nibble; taking 8 would insert
                // four zero bits into the stream.
                const int bitsOf = (static_cast<int>(data_.size()) == half) ? 4 : 8;
                data_.push_back(cw[at]);
                for (int j = bitsOf - 1; j >= 0; --j)
                    bits_.push_back((cw[at] >> j) & 1);
            }
        }
        group_ = CQRVersionInfo::GetVersionGroup(version_, bc->eBCType);
        term_ = info->GetTermLength();
        modeLen_ = info->GetModeIndLength();
    }

    // Reads n bits, most significant first. Past the end it delivers zeros and leaves pos_ alone,
    // so a stream that is too short gives wrong values and no access out of range. Read(0) returns
    // 0, which the M1 case in Segments() relies on.
    int Read(int n)
    {
        int v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 1) | (pos_ < bits_.size() ? bits_[pos_++] : 0);
        return v;
    }
    size_t Left() const { return bits_.size() - pos_; }

    // Parses from the current position up to the terminator, the end of the bits or an unknown
    // mode. It consumes the stream: earlier Read() calls shift the start, and a second call does
    // not begin again at the first segment.
    std::vector<Segment> Segments()
    {
        std::vector<Segment> out;
        const char* alnum = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
        while (Left() > 0) {
            // terminator: all zero (abbreviated at the end)
            size_t peek = std::min<size_t>(Left(), static_cast<size_t>(term_));
            bool zero = true;
            for (size_t i = 0; i < peek; ++i)
                zero = zero && bits_[pos_ + i] == 0;
            if (zero)
                break;
            int mode = Read(modeLen_);
            if (micro_) {
                // Micro QR numbers its modes 0 to 3; mapping them to the QR mode numbers lets one
                // switch serve both. M1 has no mode indicator, so its mode reads as 0 and becomes
                // numeric.
                static const int map[4] = {1, 2, 4, 8};
                mode = map[mode & 3];
            }
            Segment s;
            const int cc = CountLen(mode);
            switch (mode) {
            case 1:
                s.kind = "num";
                s.count = Read(cc);
                // Three digits take 10 bits, a rest of two takes 7 and a rest of one takes 4.
                // "12345" is read as 123 and 45.
                for (int left = s.count; left > 0; left -= 3) {
                    const int n = left >= 3 ? 3 : left;
                    const int v = Read(n == 3 ? 10 : n == 2 ? 7 : 4);
                    std::string d = std::to_string(v);
                    // Restores leading zeros lost in the number: the group "012" is stored as 12
                    // and needs one '0' in front.
                    s.text += std::string(static_cast<size_t>(n) - d.size(), '0') + d;
                }
                break;
            case 2:
                s.kind = "alnum";
                s.count = Read(cc);
                for (int left = s.count; left > 0; left -= 2) {
                    if (left >= 2) {
                        // A pair is stored as first * 45 + second. "AB" is 10 * 45 + 11 = 461, and
                        // 461 / 45 = 10, 461 % 45 = 11 give the letters back.
                        const int v = Read(11);
                        s.text += alnum[v / 45];
                        s.text += alnum[v % 45];
                    } else
                        s.text += alnum[Read(6)];
                }
                break;
            case 4:
                s.kind = "byte";
                s.count = Read(cc);
                for (int i = 0; i < s.count; ++i)
                    s.text += static_cast<char>(Read(8));
                break;
            case 8:
                s.kind = "kanji";
                s.count = Read(cc);
                for (int i = 0; i < s.count; ++i) {
                    const int v = Read(13);
                    // Undoes the 13-bit packing, high part times 0xC0 plus low part. For 0x93FA
                    // the stream holds 3642: 3642 / 192 = 0x12 and 3642 % 192 = 0xBA, which makes
                    // 0x12BA.
                    int sj = ((v / 0xC0) << 8) | (v % 0xC0);
                    // Below 0x1F00 the character comes from the lead bytes 0x81 to 0x9F, from
                    // there on from 0xE0 and up. 0x12BA + 0x8140 = 0x93FA; 0x1F00 + 0xC140 =
                    // 0xE040.
                    sj += sj < 0x1F00 ? 0x8140 : 0xC140;
                    s.text += static_cast<char>(sj >> 8);
                    s.text += static_cast<char>(sj & 0xFF);
                }
                break;
            case 13:
                s.kind = "hanzi";
                // Chinese mode has a 4-bit subset indicator between mode and count; reading the
                // count first would shift all that follows.
                s.value = Read(4);
                s.count = Read(cc);
                for (int i = 0; i < s.count; ++i) {
                    const int v = Read(13);
                    int gb = ((v / 0x60) << 8) | (v % 0x60);
                    gb += gb < 0x3BF ? 0xA1A1 : 0xA6A1;
                    s.text += static_cast<char>(gb >> 8);
                    s.text += static_cast<char>(gb & 0xFF);
                }
                break;
            case 7: {
                s.kind = "eci";
                // The leading bits of the first byte give the length of the designator: 0 for one
                // byte, 10 for two, otherwise three. 200 is stored as 0x80 0xC8 and 20000 as 0xC0
                // 0x4E 0x20.
                const int first = Read(8);
                if ((first & 0x80) == 0)
                    s.value = first;
                else if ((first & 0xC0) == 0x80)
                    s.value = ((first & 0x3F) << 8) | Read(8);
                else
                    s.value = ((first & 0x1F) << 16) | Read(16);
                break;
            }
            case 3:
                s.kind = "sa";
                // Four bits of position, four bits of total and eight bits of parity, kept
                // together as one number.
                s.value = Read(16);
                break;
            case 5: s.kind = "fnc1"; break;
            case 9:
                s.kind = "fnc1ai";
                s.value = Read(8);
                break;
            default:
                // The length of an unknown segment is not known, so parsing cannot go on. The mode
                // number goes into kind, so that a failing comparison of Kinds() shows it.
                s.kind = "?" + std::to_string(mode);
                out.push_back(s);
                return out;
            }
            out.push_back(s);
        }
        return out;
    }

    const std::vector<int>& Data() const { return data_; }

private:
    // Expects the QR mode number, that is, the value after the Micro QR mapping. Modes without a
    // character count give 0 bits.
    int CountLen(int mode) const
    {
        const int m = mode == 1 ? 0 : mode == 2 ? 1 : mode == 4 ? 2 : mode == 8 ? 3 : mode == 13 ? 4 : -1;
        return m < 0 ? 0 : CQRModeInfo::GetModeInfo(m)->arrbCountInd[group_];
    }

    std::vector<int> bits_;
    // The data codewords in block order, after de-interleaving; a 4-bit codeword is kept as its
    // full byte value.
    std::vector<int> data_;
    size_t pos_ = 0;
    int version_ = 0, group_ = 0, term_ = 4, modeLen_ = 4;
    bool micro_ = false;
};

// Makes a compact form such as "alnum:2 num:14", so that one string comparison checks the order,
// kinds and lengths of the segments. The text is left out and has to be checked separately.
std::string Kinds(const std::vector<Segment>& segs)
{
    std::string s;
    for (const auto& g : segs)
        s += (s.empty() ? "" : " ") + g.kind + ":" + std::to_string(g.count);
    return s;
}

// Joins element lists, mostly to put a function code in front of text, as a function code is an
// element of its own and no character of the string.
std::vector<uint16_t> Cat(std::vector<uint16_t> a, const std::vector<uint16_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(QREncoder, NumericDigitsChooseVersion1AndM2)
{
    Record qr(BCT_QRCODE);
    qr.SetText("01234567");
    ASSERT_EQ(_CreateQRCode(qr.bc), BCE_OK);
    EXPECT_EQ(qr.bc->qr.nVersionUsed, 1);
    EXPECT_EQ(qr.bc->nPatternLen, 26);
    EXPECT_EQ(Kinds(StreamReader(qr.bc).Segments()), "num:8");

    Record mqr(BCT_MICROQR);
    mqr.SetText("01234567");
    ASSERT_EQ(_CreateQRCode(mqr.bc), BCE_OK);
    // M1 has room for five digits at most, so eight digits need M2.
    EXPECT_EQ(mqr.bc->mqr.nVersionUsed, 2);
    EXPECT_EQ(Kinds(StreamReader(mqr.bc).Segments()), "num:8");
}

TEST(QREncoder, ModeChoiceForDigitRunsInAlphanumeric)
{
    // The cases lie around the point where a switch of mode pays off. In version 1, "AB" with
    // seven digits takes 24 + 38 = 62 bits in two segments against 63 in one; with six digits it
    // is 24 + 34 = 58 against 57. A "C" after the seven digits would need a third header, 81 bits
    // against 68, so all stays alphanumeric.
    struct {
        std::string data;
        std::string segments;
    } cases[] = {
        {"AB" + std::string("12345678901234"), "alnum:2 num:14"},
        {"AB" + std::string("1234567"), "alnum:2 num:7"},
        {"AB" + std::string("1234567") + "a", "alnum:2 num:7 byte:1"},
        {"AB" + std::string("1234567") + "C", "alnum:10"},
        {"AB" + std::string("123456"), "alnum:8"},
        {"hello world", "byte:11"},
        {"abc123456789012DEF", "byte:3 num:12 alnum:3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        Record r(BCT_QRCODE);
        r.SetText(c.data);
        r.bc->qr.eMBCompaction = 0;
        ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
        const auto segs = StreamReader(r.bc).Segments();
        EXPECT_EQ(Kinds(segs), c.segments);
        std::string text;
        for (const auto& s : segs)
            text += s.text;
        // The joined text shows that no character is lost, doubled or moved where two segments
        // meet.
        EXPECT_EQ(text, c.data);
        // The first checks look at the data bits alone; this one goes through the finished modules
        // and so covers error correction and placement too.
        const auto res = qrtest::Decode(qrtest::BuildModules(r.bc), false);
        ASSERT_TRUE(res.isValid());
        EXPECT_EQ(qrtest::Bytes(res), c.data);
    }
}

TEST(QREncoder, Fnc1FirstPositionDoublesPercent)
{
    Record r(BCT_QRCODE);
    r.SetData({'A', '%', 'B'});
    r.bc->qr.eFormat = 1;
    ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
    const auto segs = StreamReader(r.bc).Segments();
    // The count is 4 for three input characters, because the doubled '%' counts as two.
    ASSERT_EQ(Kinds(segs), "fnc1:0 alnum:4");
    EXPECT_EQ(segs[1].text, "A%%B");
    // zxing-cpp 1.4 drops everything after a "%%" (its erase takes the rest
    // of the text), so its check uses a '%' at the end; a single '%' would
    // come back as GS.
    Record e(BCT_QRCODE);
    e.SetText("AB%");
    e.bc->qr.eFormat = 1;
    ASSERT_EQ(_CreateQRCode(e.bc), BCE_OK);
    const auto res = qrtest::Decode(qrtest::BuildModules(e.bc), false);
    ASSERT_TRUE(res.isValid());
    EXPECT_EQ(res.symbologyIdentifier(), "]Q3");
    EXPECT_EQ(qrtest::Bytes(res), "AB%");
}

TEST(QREncoder, Fnc1FirstPositionGs1DataWithSeparators)
{
    // (01)09501101530003 (10)AB-1 FNC1 (21)12%: FNC1 in alphanumeric is '%',
    // in byte mode GS; the data '%' is doubled.
    std::vector<uint16_t> data = Record::Elems("010950110153000310AB-1");
    data.push_back(QR_FC_FNC1);
    data = Cat(data, Record::Elems("2112%"));
    Record r(BCT_QRCODE);
    r.SetData(data);
    r.bc->qr.eFormat = 1;
    ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
    const auto res = qrtest::Decode(qrtest::BuildModules(r.bc), false);
    ASSERT_TRUE(res.isValid());
    EXPECT_EQ(res.symbologyIdentifier(), "]Q3");
    // The literal is split after \x1d because a hex escape takes in all hex digits that follow,
    // here "2112".
    EXPECT_EQ(qrtest::Bytes(res), std::string("010950110153000310AB-1\x1d" "2112%"));
}

TEST(QREncoder, Fnc1SecondPositionWithApplicationIndicatorAndPercent)
{
    // Letter indicator 'a' = 197; the '%' is doubled in this mode as well.
    Record r(BCT_QRCODE);
    r.SetText("A%B");
    r.bc->qr.eFormat = 2;
    r.bc->qr.nAppIndicator = 'a' + 100;
    ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
    const auto segs = StreamReader(r.bc).Segments();
    ASSERT_EQ(Kinds(segs), "fnc1ai:0 alnum:4");
    EXPECT_EQ(segs[0].value, 197);
    EXPECT_EQ(segs[1].text, "A%%B");
    // The reader puts the indicator in front (see above for the '%' at the end).
    Record e(BCT_QRCODE);
    e.SetText("AB%");
    e.bc->qr.eFormat = 2;
    e.bc->qr.nAppIndicator = 'a' + 100;
    ASSERT_EQ(_CreateQRCode(e.bc), BCE_OK);
    const auto res = qrtest::Decode(qrtest::BuildModules(e.bc), false);
    ASSERT_TRUE(res.isValid());
    EXPECT_EQ(res.symbologyIdentifier(), "]Q5");
    EXPECT_EQ(qrtest::Bytes(res), "aAB%");
}

TEST(QREncoder, EciDesignators)
{
    // The numbers cover the three designator lengths: 3 takes one byte, 200 two and 20000 three.
    // The six digits after the function code are used up as the number, which leaves "ABC" as
    // data; with no digits the number is 0.
    struct {
        std::vector<uint16_t> data;
        int number;
    } cases[] = {
        {Cat({QR_FC_ECI}, Record::Elems("000003ABC")), 3},
        {Cat({QR_FC_ECI}, Record::Elems("ABC")), 0},
        {Cat({QR_FC_ECI}, Record::Elems("000200ABC")), 200},
        {Cat({QR_FC_ECI}, Record::Elems("020000ABC")), 20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Record r(BCT_QRCODE);
        r.SetData(c.data);
        ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
        const auto segs = StreamReader(r.bc).Segments();
        ASSERT_EQ(Kinds(segs), "eci:0 alnum:3");
        EXPECT_EQ(segs[0].value, c.number);
        EXPECT_EQ(segs[1].text, "ABC");
    }
    // ECI 26 (UTF-8) before byte data decodes as such.
    Record r(BCT_QRCODE);
    r.SetData(Cat({QR_FC_ECI}, Record::Elems("000026caf\xc3\xa9")));
    r.bc->qr.eMBCompaction = 0;
    ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
    const auto res = qrtest::Decode(qrtest::BuildModules(r.bc), false);
    ASSERT_TRUE(res.isValid());
    EXPECT_TRUE(res.hasECI());
    // text() is the converted text, so this holds only if the reader applied the ECI; a comparison
    // of the raw bytes would not show that.
    EXPECT_EQ(res.text(), "caf\xc3\xa9");
    // Micro QR has no ECI.
    Record m(BCT_MICROQR);
    m.SetData(Cat({QR_FC_ECI}, Record::Elems("000003AB")));
    EXPECT_EQ(_CreateQRCode(m.bc), BCE_INVALID_PARAMETER);
}

TEST(QREncoder, StructuredAppendHeader)
{
    Record r(BCT_QRCODE);
    r.SetText("PART THREE");
    r.bc->qr.nAppendIndex = 3;
    r.bc->qr.nAppendSum = 5;
    r.bc->qr.nAppendParity = 0x41;
    ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
    StreamReader reader(r.bc);
    // Position and total are stored less one: mode 0011, 3 - 1 = 0010, 5 - 1 = 0100.
    EXPECT_EQ(reader.Read(12), 0x324);  // 0011 0010 0100
    // The parity is written as given. The XOR over "PART THREE" itself would be 0x79, so a
    // computed value would show up here.
    EXPECT_EQ(reader.Read(8), 0x41);
    const auto res = qrtest::Decode(qrtest::BuildModules(r.bc), false);
    ASSERT_TRUE(res.isValid());
    // The reader counts from zero, nAppendIndex from one.
    EXPECT_EQ(res.sequenceIndex(), 2);
    EXPECT_EQ(res.sequenceSize(), 5);
    EXPECT_EQ(qrtest::Bytes(res), "PART THREE");
    // Format 2 follows the structured append header.
    r.bc->qr.eFormat = 2;
    r.bc->qr.nAppIndicator = 37;
    ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
    EXPECT_EQ(Kinds(StreamReader(r.bc).Segments()), "sa:0 fnc1ai:0 alnum:10");
    // ... and any leading ECI.
    r.SetData(Cat({QR_FC_ECI}, Record::Elems("3PART")));
    ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
    EXPECT_EQ(Kinds(StreamReader(r.bc).Segments()), "sa:0 eci:0 fnc1ai:0 alnum:4");
    // Micro QR writes no header.
    Record m(BCT_MICROQR);
    m.SetText("123");
    m.bc->qr.nAppendIndex = 1;
    m.bc->qr.nAppendSum = 2;
    ASSERT_EQ(_CreateQRCode(m.bc), BCE_OK);
    EXPECT_EQ(Kinds(StreamReader(m.bc).Segments()), "num:3");
}

TEST(QREncoder, KanjiCompactionTakesShiftJisPairs)
{
    // 0x93 0xFA is one Kanji; a lone 0x93 at the end stays a byte.
    Record r(BCT_QRCODE);
    r.SetData({0x93, 0xFA, 0x96, 0x7B, 0x93});
    ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);  // default code page: Kanji compaction
    // Five input bytes become three characters: two pairs and the single byte at the end.
    EXPECT_EQ(r.bc->nIntDataLen, 3);
    const auto segs = StreamReader(r.bc).Segments();
    ASSERT_EQ(Kinds(segs), "kanji:2 byte:1");
    const auto res = qrtest::Decode(qrtest::BuildModules(r.bc), false);
    ASSERT_TRUE(res.isValid());
    EXPECT_EQ(qrtest::Bytes(res), std::string("\x93\xfa\x96\x7b\x93"));
    // Without compaction the same bytes stay bytes.
    Record n(BCT_QRCODE);
    n.SetData({0x93, 0xFA});
    n.bc->qr.eMBCompaction = 0;
    ASSERT_EQ(_CreateQRCode(n.bc), BCE_OK);
    EXPECT_EQ(Kinds(StreamReader(n.bc).Segments()), "byte:2");
    // Another code page turns the automatic compaction off.
    Record cp(BCT_QRCODE);
    cp.SetData({0x93, 0xFA});
    cp.bc->eCodePage = 6;
    ASSERT_EQ(_CreateQRCode(cp.bc), BCE_OK);
    EXPECT_EQ(Kinds(StreamReader(cp.bc).Segments()), "byte:2");
}

TEST(QREncoder, BinaryDataIsNeverAlteredByKanjiCompaction)
{
    // Pairs in the Kanji number range whose second byte is no Shift JIS
    // trail byte (0x82 0x00, 0x9F 0x30, 0xE0 0xFF, 0x88 0x7F) must stay bytes.
    std::vector<uint16_t> data = {0x82, 0x00, 0x9F, 0x30, 0xE0, 0xFF, 0x88, 0x7F, 0x81, 0x40};
    Record r(BCT_QRCODE);
    r.SetData(data);
    ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
    // The last pair, 0x81 0x40, is a true Kanji and shows that compaction is active, so the eight
    // bytes before it stay bytes because of their values.
    EXPECT_EQ(Kinds(StreamReader(r.bc).Segments()), "byte:8 kanji:1");
    const auto res = qrtest::Decode(qrtest::BuildModules(r.bc), false);
    ASSERT_TRUE(res.isValid());
    // The length is passed because the data has a zero byte, at which a string built from the
    // literal alone would end.
    EXPECT_EQ(qrtest::Bytes(res), std::string("\x82\x00\x9f\x30\xe0\xff\x88\x7f\x81\x40", 10));

    // Every byte value next to every other in one message survives.
    std::vector<uint16_t> all;
    std::string expected;
    for (int i = 0; i < 512; ++i) {
        // 97 is odd, so the first 256 steps reach each byte value once (0, 97, 194, 35, ...). The
        // second half runs through them again shifted by 13.
        const int b = (i * 97 + (i >> 8) * 13) & 0xFF;
        all.push_back(static_cast<uint16_t>(b));
        expected += static_cast<char>(b);
    }
    Record big(BCT_QRCODE);
    big.SetData(all);
    ASSERT_EQ(_CreateQRCode(big.bc), BCE_OK);
    const auto res2 = qrtest::Decode(qrtest::BuildModules(big.bc), false);
    ASSERT_TRUE(res2.isValid());
    EXPECT_EQ(qrtest::Bytes(res2), expected);
}

TEST(QREncoder, ChineseCompaction)
{
    Record r(BCT_QRCODE);
    r.SetData({0xB0, 0xA1, 0xC4, 0xE3, 'A', 0xA1, 0xA1});
    r.bc->qr.eMBCompaction = 2;
    ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
    const auto segs = StreamReader(r.bc).Segments();
    ASSERT_FALSE(segs.empty());
    EXPECT_EQ(segs[0].kind, "hanzi");
    EXPECT_EQ(segs[0].value, 1);
    std::string text;
    // Only the first segment is pinned down above; how the rest is split is left open as long as
    // the joined bytes are right.
    for (const auto& s : segs)
        text += s.text;
    EXPECT_EQ(text, std::string("\xb0\xa1\xc4\xe3" "A\xa1\xa1"));
    const auto res = qrtest::Decode(qrtest::BuildModules(r.bc), false);
    ASSERT_TRUE(res.isValid());
    EXPECT_EQ(qrtest::Bytes(res), std::string("\xb0\xa1\xc4\xe3" "A\xa1\xa1"));
    // Micro QR has no Chinese mode: the pairs stay bytes.
    Record m(BCT_MICROQR);
    m.SetData({0xB0, 0xA1});
    m.bc->qr.eMBCompaction = 2;
    ASSERT_EQ(_CreateQRCode(m.bc), BCE_OK);
    EXPECT_EQ(Kinds(StreamReader(m.bc).Segments()), "byte:2");
}

TEST(QREncoder, MicroQrM1Codewords)
{
    Record r(BCT_MICROQR);
    r.SetText("1");
    ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
    EXPECT_EQ(r.bc->mqr.nVersionUsed, 1);
    // Three data codewords, the last one of 4 bits, and two error correction codewords.
    ASSERT_EQ(r.bc->nPatternLen, 5);
    const auto cw = r.Codewords();
    EXPECT_EQ(cw[0], 0x22);  // count 001, digit 0001, first terminator bit
    EXPECT_EQ(cw[1], 0x00);
    EXPECT_EQ(cw[2], 0x00);  // the 4-bit pad

    // Five digits fill M1's 20 bits: no terminator.
    Record f(BCT_MICROQR);
    f.SetText("12345");
    ASSERT_EQ(_CreateQRCode(f.bc), BCE_OK);
    EXPECT_EQ(f.bc->mqr.nVersionUsed, 1);
    EXPECT_EQ(Kinds(StreamReader(f.bc).Segments()), "num:5");
    // count 101, 123 = 0001111011, 45 = 0101101: 10100011 11011010 1101
    EXPECT_EQ(f.Codewords()[0], 0xA3);
    EXPECT_EQ(f.Codewords()[1], 0xDA);
    // The last four bits, 1101, are in the low nibble, which is where StreamReader looks for them.
    EXPECT_EQ(f.Codewords()[2], 0x0D);
}

TEST(QREncoder, MicroQrVersionsAndLevels)
{
    // A requested version of 0 leaves the choice to the encoder. Levels run from 0 for L to 3 for
    // H. Since the level is lowered to what a version offers, size and level depend on each other:
    // eight bytes at M need 2 + 4 + 64 = 70 bits, M3 has 68, so "abcdefgh" goes to M4, where H
    // becomes Q.
    struct {
        std::string data;
        int requested, level, version, levelUsed;
    } cases[] = {
        {"ABC", 0, 1, 2, 1},       // letters skip M1
        {"12345", 0, 3, 1, 0},     // M1 has one level
        {"ABC", 0, 3, 2, 1},       // M2: H becomes M
        {"abc", 0, 3, 3, 1},       // M3: H becomes M
        {"abcdefgh", 0, 3, 4, 2},  // M4: H becomes Q
        {"ab", 4, 0, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        Record r(BCT_MICROQR);
        r.SetText(c.data);
        r.bc->mqr.eVersion = c.requested;
        r.bc->qr.eECLevel = c.level;
        ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
        EXPECT_EQ(r.bc->mqr.nVersionUsed, c.version);
        EXPECT_EQ(r.bc->qr.nECLevelUsed, c.levelUsed);
        const auto res = qrtest::Decode(qrtest::BuildModules(r.bc), true);
        ASSERT_TRUE(res.isValid());
        EXPECT_EQ(qrtest::Bytes(res), c.data);
    }
    // M1 requested with a letter: the letter's position.
    Record r(BCT_MICROQR);
    r.SetText("12A4");
    r.bc->mqr.eVersion = 1;
    EXPECT_EQ(_CreateQRCode(r.bc), BCE_WRONG_CHARACTER);
    // Positions count from zero in the input, so the 'A' of "12A4" is at 2.
    EXPECT_EQ(r.bc->nInvalidDataPos, 2);
    // M2 requested with a lower-case letter.
    Record r2(BCT_MICROQR);
    r2.SetText("AB c");
    r2.bc->mqr.eVersion = 2;
    EXPECT_EQ(_CreateQRCode(r2.bc), BCE_WRONG_CHARACTER);
    EXPECT_EQ(r2.bc->nInvalidDataPos, 3);
}

TEST(QREncoder, AbbreviatedTerminatorFillsTheLastCodeword)
{
    // 14 bytes in M4-L leave exactly one codeword: the 9-bit terminator is cut
    // to 8 zero bits (ISO/IEC 18004 7.4.9) instead of a pad that would read
    // as a mode indicator.
    Record r(BCT_MICROQR);
    r.SetText("abcdefghijklmn");
    r.bc->mqr.eVersion = 4;
    r.bc->qr.eECLevel = 0;
    // The mask is fixed because the symbol is compared with Zint's module by module below, and
    // another mask would change nearly the whole picture.
    r.bc->mqr.eMask = 1;
    ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
    StreamReader reader(r.bc);
    // M4-L has 16 data codewords, or 128 bits. Mode, count and 14 bytes take 3 + 5 + 112 = 120, so
    // index 15 is the codeword left for the terminator.
    EXPECT_EQ(reader.Data()[15], 0);
    const qrtest::Modules m = qrtest::BuildModules(r.bc);
    const auto res = qrtest::Decode(m, true);
    ASSERT_TRUE(res.isValid());
    EXPECT_EQ(qrtest::Bytes(res), "abcdefghijklmn");
    EXPECT_TRUE(m == qrtest::Zint(true, "abcdefghijklmn", 4, 0, 1));
}

TEST(QREncoder, Failures)
{
    {
        Record r(BCT_QRCODE);  // requested version too small
        // Version 1 holds 17 bytes at most, at level L.
        r.SetText(std::string(30, 'a'));
        r.bc->qr.eVersion = 1;
        EXPECT_EQ(_CreateQRCode(r.bc), BCE_INPUT_TOO_LONG);
    }
    {
        Record r(BCT_QRCODE);  // no version holds it; the previous codewords stay
        r.SetText("KEEP");
        ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
        const auto before = r.Codewords();
        // Version 40 holds 2953 bytes at most, at level L.
        r.SetText(std::string(3000, 'a'));
        r.bc->qr.eMBCompaction = 0;
        EXPECT_EQ(_CreateQRCode(r.bc), BCE_INPUT_TOO_LONG);
        EXPECT_EQ(r.Codewords(), before);
    }
    {
        Record r(BCT_QRCODE);
        r.SetText("A");
        r.bc->qr.eVersion = 41;
        EXPECT_EQ(_CreateQRCode(r.bc), BCE_INVALID_PARAMETER);
    }
    {
        Record r(BCT_QRCODE);  // a function code in a byte segment
        r.SetData({'a', 'b', 259, 'c'});
        EXPECT_EQ(_CreateQRCode(r.bc), BCE_WRONG_CHARACTER);
        EXPECT_EQ(r.bc->nInvalidDataPos, 2);
    }
    {
        // Thousands of one-character Kanji and byte segments in a requested
        // version would need more items than the work array holds.
        std::vector<uint16_t> data;
        for (int i = 0; i < 6000; ++i) {
            data.push_back(0x93);
            data.push_back(0xFA);
            data.push_back('a');
        }
        Record r(BCT_QRCODE);
        r.SetData(data);
        r.bc->qr.eVersion = 40;
        // Even at the lowest level the data is far too long: 57 bits for a Kanji and a byte
        // segment make 342000 bits in all, against 23648 in the symbol. The error must come back
        // as a normal return code.
        r.bc->qr.eECLevel = 0;
        EXPECT_EQ(_CreateQRCode(r.bc), BCE_INPUT_TOO_LONG);
    }
    {
        Record r(BCT_HIBC_LIC_QRCODE);
        r.SetText("+A123");
        EXPECT_NE(_CreateQRCode(r.bc), BCE_OK);
    }
}

TEST(QREncoder, LargeVersionRoundTrip)
{
    std::string data;
    // 2900 bytes lie between the 2809 of version 39 and the 2953 of version 40 at level L. Version
    // 40-L has 19 blocks of 118 and 6 of 119 data codewords, so interleaving with unequal blocks
    // is covered as well.
    for (int i = 0; i < 2900; ++i)
        data += static_cast<char>('a' + i % 26);
    Record r(BCT_QRCODE);
    r.SetText(data);
    r.bc->qr.eECLevel = 0;
    ASSERT_EQ(_CreateQRCode(r.bc), BCE_OK);
    EXPECT_EQ(r.bc->qr.nVersionUsed, 40);
    EXPECT_EQ(r.bc->nPatternLen, 3706);
    const auto res = qrtest::Decode(qrtest::BuildModules(r.bc), false);
    ASSERT_TRUE(res.isValid());
    EXPECT_EQ(qrtest::Bytes(res), data);
}

TEST(QREncoder, StructuredAppendParity)
{
    const uint16_t bytes[2] = {0x41, 0x42};
    EXPECT_EQ(_CalcSAParity(bytes, 2), 0x03);
    const uint16_t wide[2] = {0x93FA, 0x41};
    // An element above 0xFF counts as two bytes, high and low: 0x93 ^ 0xFA = 0x69, and 0x69 ^ 0x41
    // = 0x28.
    EXPECT_EQ(_CalcSAParity(wide, 2), 0x93 ^ 0xFA ^ 0x41);
}

}  // namespace
