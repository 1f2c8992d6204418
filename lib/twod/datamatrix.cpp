// Data Matrix ECC 200 encoder: header codewords, the six encodations with
// their look-ahead, size choice, pads and the interleaved Reed-Solomon
// blocks (ISO/IEC 16022 5.2, 5.4, 5.7). The create ends with the module
// matrix in the record; drawing only reads it.
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <utility>
#include <vector>

#include "core/hibc.h"
#include "twod/datamatrix.h"
#include "twod/lazyrs.h"
#include "twod/packedmatrix.h"

namespace {

// Turns the integer data of a bar code record into a finished Data Matrix module matrix.
// _CreateDataMatrix runs an Encoder that writes codewords straight into pPattern, then picks the
// size, appends pads and check codewords there, and lets BuildModules place the bits and add the
// borders. EncodeData asks LookupMode which encodation suits the coming characters, collects a
// run, and has Close write it when the encodation changes. The end-of-data shortcuts depend on
// LeftInSymbol predicting the size that ComputeSize picks later, so the two must agree. The first
// error stops further output.
constexpr int kMaxDataWords = 1558;  // 144 x 144
// The largest count that the two-codeword length field of a Base 256 segment is used for.
constexpr int kMaxBase256 = 1555;
// Added to a look-ahead cost, this puts the encodation out of reach for the rest of the scan.
constexpr double kUnusable = 1000000.0;

bool IsFunction(int c) { return c == DM_FC_ECI || c == DM_FC_RESERVED || c == DM_FC_FNC1; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// The values of one character in C40, Text or X12 (at most four), or -1
// when the encodation has no form for it. FNC1 is Shift 2 value 27 in C40
// and Text (ISO/IEC 16022 Table C.1) and has no X12 form.
constexpr int ComputeCharValues(tagDMEncodation enc, int c, int* v)
{
    if (enc == DMENC_X12) {
        if (c == 13) {
            v[0] = 0;
            return 1;
        }
        // Indexed rather than through _DMCharSet: a null test of a pointer
        // into the table is no constant expression under GCC's sanitizers.
        if (c < 32 || c > 127 || s_DMEncodation[c - 32].x12Set < 0) return -1;
        v[0] = s_DMEncodation[c - 32].x12Value;
        return 1;
    }
    const bool text = enc == DMENC_TEXT;
    int n = 0;
    if (c == DM_FC_FNC1) c = DM_CHAR_FNC1;
    else if (c > 255) return -1;
    else if (c >= 128) {
        const tagDMCharSet& us = s_DMEncodation[DM_CHAR_UPPER_SHIFT - 32];
        v[n++] = us.c40Set - 1;
        v[n++] = us.c40Value;
        c -= 128;
    }
    if (c < 32) {
        v[n++] = 0;
        v[n++] = c;
        return n;
    }
    const tagDMCharSet& s = s_DMEncodation[c - 32];
    const int set = text ? s.textSet : s.c40Set;
    if (set > 0) v[n++] = set - 1;
    v[n++] = text ? s.textValue : s.c40Value;
    return n;
}

// The values of every byte and of FNC1 in C40, Text and X12, worked out
// at compile time: the encoder and its look-ahead ask for them at every
// character, and a table built at load would cost every process.
struct CharValueTable {
    static constexpr int kFnc1 = 256;
    int8_t count[3][257] = {};
    int8_t values[3][257][4] = {};
    constexpr CharValueTable()
    {
        const tagDMEncodation encs[3] = {DMENC_C40, DMENC_TEXT, DMENC_X12};
        for (int e = 0; e < 3; ++e)
            for (int i = 0; i <= kFnc1; ++i) {
                int v[4] = {};
                count[e][i] = static_cast<int8_t>(ComputeCharValues(encs[e], i == kFnc1 ? DM_FC_FNC1 : i, v));
                for (int j = 0; j < 4; ++j) values[e][i][j] = static_cast<int8_t>(v[j]);
            }
    }
};

constexpr CharValueTable s_charValues;

int CharValues(tagDMEncodation enc, int c, int* v)
{
    const CharValueTable& t = s_charValues;
    const int e = enc == DMENC_X12 ? 2 : enc == DMENC_TEXT ? 1 : 0;
    const int i = c < 256 ? c : c == DM_FC_FNC1 ? CharValueTable::kFnc1 : -1;
    if (i < 0) return -1;
    const int n = t.count[e][i];
    for (int j = 0; j < n; ++j) v[j] = t.values[e][i][j];
    return n;
}

bool EdifactEncodable(int c) { return c >= 32 && c <= 94; }

// Tells whether one element can stand in a segment of the given encodation. ECI markers and
// reserved function characters fit none of them, and FNC1 does not fit Base 256, EDIFACT or X12.
bool Encodable(tagDMEncodation enc, int c)
{
    int v[4];
    switch (enc) {
    case DMENC_ASCII: return c < 256 || c == DM_FC_FNC1;
    case DMENC_BASE256: return c < 256;
    case DMENC_EDIFACT: return EdifactEncodable(c);
    default: return CharValues(enc, c, v) > 0;
    }
}

class Encoder {
public:
    explicit Encoder(tag_BarCode* bc)
        : bc_(bc), cw_(reinterpret_cast<uint8_t*>(bc->pPattern)), v_(static_cast<const uint16_t*>(bc->pIntData)),
          n_(bc->nIntDataLen)
    {
    }

    BCRESULT Run();
    int Count() const { return cw_count_; }

private:
    bool StructAppend() const
    {
        // Structured append needs all three of its fields set, and a macro format takes precedence
        // over it.
        const tagBCDM& d = bc_->dm;
        return d.nAppendIndex != -1 && d.nAppendSum != -1 && d.nAppendFileID != -1 && d.eFormat != DMFMT_MACRO05 &&
               d.eFormat != DMFMT_MACRO06;
    }

    bool Put(int value)
    {
        // After the first error nothing more is written, so callers may issue several Put calls in
        // a row and test status_ later.
        if (status_ != 0) return false;
        if (cw_count_ >= kMaxDataWords) {
            status_ = BCE_INPUT_TOO_LONG;
            return false;
        }
        cw_[cw_count_++] = static_cast<uint8_t>(value);
        return true;
    }
    // FNC1 in second position (AIM): it follows the first data character,
    // which is always written in ASCII.
    void AfterFirstCharacter()
    {
        // Clearing the flag first makes this a one-time insertion, although ComputeASCII calls it
        // after each codeword group.
        if (fnc1Second_) {
            fnc1Second_ = false;
            Put(232);
        }
    }

    // Codewords left in the symbol the encoder will choose for cw codewords:
    // the requested size, else the first rectangle or square that holds
    // them; -1 when none does.
    int LeftInSymbol(int cw) const
    {
        const int req = bc_->dm.eSize;
        if (req >= 1 && req < DMSIZE_COUNT) {
            const int cap = GetDatamatrixSize(req)->nDataWords;
            return cw <= cap ? cap - cw : -1;
        }
        // This search must pick the same size as ComputeSize. If it differed, an unlatch could be
        // left out in a symbol that still has room after the data.
        const int first = bc_->dm.bRectangular ? DMSIZE_144 + 1 : 1;
        const int last = bc_->dm.bRectangular ? DMSIZE_COUNT - 1 : DMSIZE_144;
        for (int i = first; i <= last; ++i) {
            const int cap = GetDatamatrixSize(i)->nDataWords;
            if (cw <= cap) return cap - cw;
        }
        return -1;
    }

    void AsciiChar(int c)
    {
        // Codes up to 127 are written plus one. Code 233 becomes the Upper Shift 235 and then 106.
        // Function characters other than FNC1 end the encoding with an error.
        if (c == DM_FC_FNC1) Put(232);
        else if (c < 128) Put(c + 1);
        else if (c < 256) {
            Put(235);
            Put(c - 127);
        } else if (status_ == 0) status_ = BCE_INVALID_PARAMETER;
    }

    void ComputeASCII(int from, int k)
    {
        for (int i = from; i < from + k && status_ == 0; ++i) {
            const int c = v_[i];
            // Two digits share one codeword, so "12" becomes 142. The bound keeps a pair inside
            // the run. For FNC1 in second position, a pair counts as the first character.
            if (i + 1 < from + k && IsDigit(c) && IsDigit(v_[i + 1])) {
                Put(130 + (c - '0') * 10 + (v_[i + 1] - '0'));
                ++i;
            } else {
                AsciiChar(c);
            }
            AfterFirstCharacter();
        }
    }

    void AddECI(int& pos)
    {
        ++pos;  // the marker
        long number = 0;
        // Reads at most six digits and leaves pos on the first element after them.
        for (int d = 0; d < 6 && pos < n_ && IsDigit(v_[pos]); ++d, ++pos) number = number * 10 + (v_[pos] - '0');
        Put(241);
        if (number <= 126) {
            Put(static_cast<int>(number) + 1);
        } else if (number <= 16382) {
            // Values from 127 take two codewords after the 241: for 1000, 873 / 254 gives 3 + 128
            // = 131 and the remainder 111 gives 112. From 16383 on, three are needed.
            Put(static_cast<int>((number - 127) / 254) + 128);
            Put(static_cast<int>((number - 127) % 254) + 1);
        } else {
            const long m = number - 16383;
            Put(static_cast<int>(m / 64516) + 192);
            Put(static_cast<int>((m / 254) % 254) + 1);
            Put(static_cast<int>(m % 254) + 1);
        }
    }

    // ---- C40, Text, X12 ----
    void Pack(int value)
    {
        pend_[packed_ % 3] = value;
        ++packed_;
        if (packed_ % 3 == 0) {
            // Three values become one 16-bit number: 14, 22, 26 give 23307, written as 91 and 11.
            // With values up to 39 the largest result is 64000, so two codewords suffice.
            const int w = 1600 * pend_[0] + 40 * pend_[1] + pend_[2] + 1;
            Put(w >> 8);
            Put(w & 0xFF);
        }
    }
    bool PackChar(tagDMEncodation enc, int c)
    {
        int v[4];
        const int n = CharValues(enc, c, v);
        if (n < 0) {
            if (status_ == 0) status_ = BCE_UNEXPECTED;
            return false;
        }
        for (int i = 0; i < n; ++i) Pack(v[i]);
        return true;
    }
    // Ends a C40/Text/X12 segment mid-data: the open triple is completed
    // with Shift 1 values, then the unlatch.
    void FlushTriples()
    {
        while (packed_ % 3 != 0) Pack(0);
        Put(254);
    }

    void ComputeC40TextX12(tagDMEncodation enc, int from, int k, bool end, bool flush)
    {
        // All characters but the last are packed without further thought. The last one, L, is held
        // back because the state of the open triple and the room in the symbol decide how the
        // segment ends.
        for (int i = from; i < from + k - 1 && status_ == 0; ++i) PackChar(enc, v_[i]);
        if (status_ != 0 || k <= 0) return;
        const int L = v_[from + k - 1];
        int lv[4];
        const int nl = CharValues(enc, L, lv);
        if (nl < 0) {
            status_ = BCE_UNEXPECTED;
            return;
        }
        flush = flush || end;
        int lCount = nl;
        // Two values are waiting and the last character needs two more. A pad completes the triple
        // and the character moves to ASCII, where it takes one codeword, hence lCount = 1.
        if (end && enc != DMENC_X12 && packed_ % 3 == 2 && nl == 2) {
            Pack(0);
            lCount = 1;
        }
        int left = end ? LeftInSymbol(cw_count_) : 0;
        // In X12 each character is one value, so zero or one waiting value plus L cannot fill a
        // triple. The waiting character is written again in ASCII from the data; its packed value
        // is simply not used. The unlatch may be omitted when L alone fills the last codeword of
        // the symbol.
        if (enc == DMENC_X12 && flush && packed_ % 3 <= 1) {
            const int pending = packed_ % 3;
            if (!(left == 1 && pending == 0)) Put(254);
            if (pending == 1) AsciiChar(v_[from + k - 2]);
            AsciiChar(L);
            return;
        }
        // L would open a new triple. Unless its three values fill that triple exactly, it goes to
        // ASCII, without an unlatch when it takes the one codeword left.
        if (flush && lCount != 3 && packed_ % 3 == 0) {
            if (!(left == 1 && lCount == 1)) Put(254);
            AsciiChar(L);
            return;
        }
        for (int i = 0; i < nl; ++i) Pack(lv[i]);
        // Callers that feed single characters return here with the triple still open; packed_ and
        // pend_ carry it into the next call.
        if (!flush) return;
        left = end ? LeftInSymbol(cw_count_) : 0;
        // Two values with room for exactly two codewords: one pad completes the triple, the symbol
        // is full, and no unlatch is written.
        if (left == 2 && packed_ % 3 == 2) {
            Pack(0);
            return;
        }
        // A complete triple that fills the symbol needs no unlatch either.
        if (end && left <= 0 && packed_ % 3 == 0) return;
        FlushTriples();
    }

    // ---- EDIFACT ----
    void PackEdifact(int value)
    {
        pend_[packed_ % 4] = value;
        ++packed_;
        if (packed_ % 4 == 0) {
            // Four values of six bits fill three codewords exactly.
            const long w = (static_cast<long>(pend_[0]) << 18) | (pend_[1] << 12) | (pend_[2] << 6) | pend_[3];
            Put(static_cast<int>(w >> 16) & 0xFF);
            Put(static_cast<int>(w >> 8) & 0xFF);
            Put(static_cast<int>(w & 0xFF));
        }
    }

    // ASCII codewords of count elements from `from`; -1 for a function
    // character other than FNC1.
    int AsciiCost(int from, int count) const
    {
        int cost = 0;
        for (int i = from; i < from + count; ++i) {
            const int c = v_[i];
            // The cost is 1 for a digit pair, 2 for an extended character and 1 otherwise; the
            // increment below the tests applies to each of these cases. "12" followed by code 233
            // costs 3.
            if (i + 1 < from + count && IsDigit(c) && IsDigit(v_[i + 1])) ++i;
            else if (c > 255 && c != DM_FC_FNC1) return -1;
            else if (c >= 128 && c <= 255) ++cost;
            ++cost;
        }
        return cost;
    }

    // Packs the run; with flush it ends the segment. A reader leaves
    // EDIFACT by itself when at most two codewords of the symbol follow a
    // complete group (ISO/IEC 16022 5.2.8.2): then the characters left over
    // and the rest of the data go to ASCII with no unlatch; otherwise the
    // unlatch value closes the open group. True when the data continues in
    // ASCII that way.
    bool ComputeEDIFACT(int from, int k, int remaining, bool end, bool flush)
    {
        for (int i = from; i < from + k && status_ == 0; ++i) {
            if (!EdifactEncodable(v_[i])) {
                status_ = BCE_UNEXPECTED;
                return false;
            }
            PackEdifact(v_[i] & 63);
        }
        if (status_ != 0 || !(flush || end)) return false;
        int pending = packed_ % 4;
        // r counts the elements after this run. Only a short rest can go along into the last two
        // codewords.
        const int r = remaining - k;
        if (r >= 0 && r <= 2) {
            const int rest = AsciiCost(from + k, r);
            const int ascii = pending + rest;
            // Asks for the room left if the open characters and the rest were written in ASCII.
            // One open character, no rest and one spare codeword give 1 + 1 = 2, so the segment
            // ends without an unlatch.
            const int left = rest < 0 ? -1 : LeftInSymbol(cw_count_ + ascii);
            if (left >= 0 && ascii + left <= 2) {
                for (int i = from + k - pending; i < from + k; ++i) AsciiChar(v_[i]);
                return true;
            }
        }
        PackEdifact(31);
        pending = packed_ % 4;
        // The unlatch value itself completed a group of four, and PackEdifact has already written
        // it.
        if (pending == 0) return false;
        long w = 0;
        // An incomplete group is aligned to the left of 24 bits. One, two or three values cover 6,
        // 12 or 18 bits and so need one, two or three codewords.
        for (int i = 0; i < pending; ++i) w |= static_cast<long>(pend_[i]) << (18 - 6 * i);
        for (int i = 0; i < pending; ++i) Put(static_cast<int>(w >> (16 - 8 * i)) & 0xFF);
        return false;
    }

    // ---- Base 256 ----
    void PutRandomised255(int value)
    {
        // The mask depends on the one-based position of the codeword about to be written, so
        // codewords must go out in their final order. At position 3 a value of 5 becomes 5 + 192 +
        // 1 = 198.
        const int p = cw_count_ + 1;
        Put((value + ((149 * p) % 255) + 1) % 256);
    }

    void ComputeBase256(int from, int k, bool end)
    {
        // Length 0 says that the field runs to the end of the symbol. It is used only when one
        // length codeword and the data fill the symbol exactly.
        if (end && LeftInSymbol(cw_count_ + 1 + k) == 0) {
            PutRandomised255(0);
        } else if (k <= 249) {
            PutRandomised255(k);
        } else if (k <= kMaxBase256) {
            // A length of 600 is written as 600 / 250 + 249 = 251 and 600 % 250 = 100.
            PutRandomised255(k / 250 + 249);
            PutRandomised255(k % 250);
        } else {
            status_ = BCE_INPUT_TOO_LONG;
            return;
        }
        for (int i = from; i < from + k && status_ == 0; ++i) PutRandomised255(v_[i] & 0xFF);
    }

    // ---- the data loop ----
    static int Latch(tagDMEncodation e)
    {
        // These codewords switch out of ASCII, so a segment has to return to ASCII before the next
        // latch is written.
        switch (e) {
        case DMENC_C40: return 230;
        case DMENC_BASE256: return 231;
        case DMENC_EDIFACT: return 240;
        case DMENC_TEXT: return 239;
        case DMENC_X12: return 238;
        default: return 0;
        }
    }
    bool AllEncodable(tagDMEncodation enc, int from) const
    {
        for (int i = from; i < n_; ++i)
            if (!Encodable(enc, v_[i])) return false;
        return true;
    }

    // Whether the elements from `from` to the end can finish a C40 or Text
    // segment: all encodable, and not ending on a single value after a
    // character of three (an Upper Shift character), which no Shift 1 pad
    // can complete without adding a character.
    bool TailPacks(tagDMEncodation enc, int from) const
    {
        // One waiting value followed by an Upper Shift character of three gives 4 values, leaving
        // a remainder of 1 that belongs to that last character: the tail is refused.
        int values = 0, last = 0;
        for (int i = from; i < n_; ++i) {
            int v[4];
            last = CharValues(enc, v_[i], v);
            if (last < 0) return false;
            values += last;
        }
        return !(values % 3 == 1 && last == 3);
    }

    void Header();
    void EncodeData();
    BCRESULT Lookup(int index, tagDMEncodation current, tagDMEncodation* next);
    void Close(tagDMEncodation cur, tagDMEncodation& next, int pos, int& run, bool eci, bool& end);

    tag_BarCode* bc_;
    uint8_t* cw_;
    const uint16_t* v_;
    int n_;
    int cw_count_ = 0;
    BCRESULT status_ = BCE_OK;
    int packed_ = 0;
    int pend_[4] = {};
    bool fnc1Second_ = false;
    bool stop_ = false;  // the C40/Text run cannot take its next triple
    std::vector<uint8_t> x12First_;  // X12FirstScan from each position, once needed
};

void Encoder::Header()
{
    const int fmt = bc_->dm.eFormat;
    if (fmt == DMFMT_MACRO05) Put(236);
    else if (fmt == DMFMT_MACRO06) Put(237);
    else if (StructAppend()) {
        const tagBCDM& d = bc_->dm;
        // Two codewords of 1..254 each: file identifications 0..64515.
        if (d.nAppendFileID < 0 || d.nAppendFileID > 254 * 254 - 1) {
            status_ = BCE_INVALID_PARAMETER;
            return;
        }
        Put(233);
        // Position and total share one codeword: symbol 3 of 7 gives 48 - 7 + 1 = 42.
        Put(16 * d.nAppendIndex - d.nAppendSum + 1);
        Put(d.nAppendFileID / 254 + 1);
        Put(d.nAppendFileID % 254 + 1);
    }
    // A separate test, so that a leading FNC1 or the reader programming codeword can follow
    // structured append.
    if (fmt == DMFMT_FNC1_FIRST) Put(232);
    else if (fmt == DMFMT_READER_PROGRAMMING) Put(234);
}

// Writes what is still open of the segment that starts at pos and ends it. On return run tells how
// many elements the caller must step over, end may have been set because the data is used up, and
// next may have been changed to ASCII.
void Encoder::Close(tagDMEncodation cur, tagDMEncodation& next, int pos, int& run, bool eci, bool& end)
{
    switch (cur) {
    case DMENC_ASCII:
        // If the data would leave ASCII at once, its first character is still written in ASCII, so
        // that the FNC1 in second position has something to follow.
        if (fnc1Second_ && run == 0 && !eci) run = 1;
        ComputeASCII(pos, run);
        break;
    case DMENC_BASE256: ComputeBase256(pos, run, end); break;
    case DMENC_EDIFACT:
        // EncodeData calls this with next unchanged and no ECI only at the end of the data, so the
        // other branch finishes the segment for good. The X12 case below works the same way.
        if (eci || pos + run < n_ - 2 || next != DMENC_EDIFACT || !AllEncodable(cur, pos + run)) {
            if (ComputeEDIFACT(pos, run, n_ - pos, end, true)) next = DMENC_ASCII;
        } else {
            run = n_ - pos;
            ComputeEDIFACT(pos, run, n_ - pos, true, true);
            end = true;
        }
        break;
    case DMENC_X12:
        if (eci || pos + run < n_ - 2 || next != DMENC_X12 || !AllEncodable(cur, pos + run)) {
            // An empty run has nothing to pack, and the unlatch alone ends the segment.
            if (run > 0) ComputeC40TextX12(cur, pos, run, end, true);
            else Put(254);
        } else {
            run = n_ - pos;
            ComputeC40TextX12(cur, pos, run, true, true);
            end = true;
        }
        break;
    case DMENC_C40:
    case DMENC_TEXT:
        // The run is packed as it grows: here it stands at a triple boundary
        // with data left.
        if (eci || pos < n_ - 2 || !TailPacks(cur, pos)) {
            FlushTriples();
        } else {
            run = n_ - pos;
            ComputeC40TextX12(cur, pos, run, true, false);
            end = true;
        }
        break;
    }
}

void Encoder::EncodeData()
{
    int pos = 0, run = 0;
    tagDMEncodation cur = DMENC_ASCII;
    tagDMEncodation next = DMENC_ASCII;
    while (status_ == 0 && pos < n_) {
        const int index = pos + run;
        bool end = index >= n_;
        const bool eci = !end && v_[index] == DM_FC_ECI;
        if (!end && !eci && stop_) {
            next = DMENC_ASCII;
            stop_ = false;
        } else if (!end && !eci) {
            if (bc_->dm.bEnforceBinary) next = DMENC_BASE256;
            else Lookup(index, cur, &next);
            // Function characters are written in ASCII (ISO/IEC 16022 5.2.4):
            // a Base 256 field never holds one.
            if (next == DMENC_BASE256 && IsFunction(v_[index])) next = DMENC_ASCII;
            if (!Encodable(next, v_[index])) next = DMENC_ASCII;
        }
        if (next != cur || eci || end) {
            Close(cur, next, pos, run, eci, end);
            stop_ = false;
            pos += run;
            run = 0;
            packed_ = 0;
            if (status_ != 0 || end) break;
            if (eci) {
                // ECI codewords belong to ASCII encodation: the data after it
                // chooses its encodation afresh.
                AddECI(pos);
                cur = next = DMENC_ASCII;
                continue;
            }
            cur = next;
            if (cur != DMENC_ASCII) Put(Latch(cur));
        }
        switch (cur) {
        case DMENC_ASCII:
            ++run;
            if (index + 1 < n_ && IsDigit(v_[index]) && IsDigit(v_[index + 1])) ++run;
            break;
        case DMENC_BASE256: ++run; break;
        case DMENC_EDIFACT:
            for (int i = 0; i < 4 && pos + run < n_ && EdifactEncodable(v_[pos + run]); ++i) ++run;
            break;
        case DMENC_X12:
            for (int i = 0; i < 3 && pos + run < n_ && Encodable(DMENC_X12, v_[pos + run]); ++i) ++run;
            break;
        case DMENC_C40:
        case DMENC_TEXT: {
            // The characters up to the next complete triple, taken only when
            // they all encode; at the end of the data, only a tail that packs.
            int values = 0, k = 0;
            bool fits = true;
            while (pos + k < n_) {
                int v[4];
                const int nv = CharValues(cur, v_[pos + k], v);
                if (nv < 0) {
                    fits = false;
                    break;
                }
                values += nv;
                ++k;
                if (values % 3 == 0) break;
            }
            if (fits && values % 3 != 0) fits = TailPacks(cur, pos);
            if (!fits || k == 0) {
                stop_ = true;
                break;
            }
            for (int i = 0; i < k && status_ == 0; ++i, ++pos) ComputeC40TextX12(cur, pos, 1, pos == n_ - 1, false);
            break;
        }
        }
    }
    bc_->dm.nPackValue = packed_;
}

BCRESULT ComputeSize(tag_BarCode* bc, int cw, int* size)
{
    const int req = bc->dm.eSize;
    if (req != DMSIZE_AUTO) {
        if (req < 1 || req >= DMSIZE_COUNT) return BCE_INVALID_PARAMETER;
        if (GetDatamatrixSize(req)->nDataWords < cw) return BCE_INPUT_TOO_LONG;
        *size = req;
        return BCE_OK;
    }
    const int first = bc->dm.bRectangular ? DMSIZE_144 + 1 : 1;
    const int last = bc->dm.bRectangular ? DMSIZE_COUNT - 1 : DMSIZE_144;
    for (int i = first; i <= last; ++i)
        if (GetDatamatrixSize(i)->nDataWords >= cw) {
            *size = i;
            return BCE_OK;
        }
    return BCE_INPUT_TOO_LONG;
}

void AddPads(uint8_t* cw, int& count, int total)
{
    if (count >= total) return;
    // The first pad is written plain and the others are masked by position. At position 5, 745 %
    // 253 = 239, so 129 + 239 + 1 = 369 exceeds 254 and becomes 115.
    cw[count++] = 129;
    while (count < total) {
        const int p = count + 1;
        int v = 129 + ((149 * p) % 253) + 1;
        if (v > 254) v -= 254;
        cw[count++] = static_cast<uint8_t>(v);
    }
}

// The encoders of the check lengths the sizes use, over GF(256) with
// x^8 + x^5 + x^3 + x^2 + 1: constants, so that nothing runs at load or at
// exit, and each builds its table only when its symbols pay for it.
constexpr int kMaxChecks = 68;
constexpr int kDMPoly[9] = {1, 0, 1, 1, 0, 1, 0, 0, 1};

template <std::size_t... K>
struct DMEncoders {
    constexpr explicit DMEncoders(std::index_sequence<K...>) {}
    CLazyRS rs[sizeof...(K)] = {CLazyRS(kDMPoly, 8, static_cast<int>(K))...};
};
using AllDMEncoders = decltype(DMEncoders(std::make_index_sequence<kMaxChecks + 1>()));

constinit Forever<AllDMEncoders> s_dmEncoders{std::make_index_sequence<kMaxChecks + 1>()};

CLazyRS* RSEncoderFor(int e) { return e >= 1 && e <= kMaxChecks ? &s_dmEncoders.value.rs[e] : nullptr; }

BCRESULT AddErrorCorrection(tag_BarCode* bc, int index)
{
    const tagDMSize* s = GetDatamatrixSize(index);
    const int b = s->nBlocks, e = s->nECWords / b, k = s->nDataWords / b;
    CLazyRS* rs = RSEncoderFor(e);
    if (!rs) return BCE_UNEXPECTED;
    uint8_t* cw = reinterpret_cast<uint8_t*>(bc->pPattern);
    const int nData = s->nDataWords;
    const auto countOf = [&](int i) {
        // Blocks 8 and 9 of 144 x 144 hold one data codeword less; their check
        // codewords lead each group of ten so that the groups keep the block
        // cycle (ISO/IEC 16022 5.8.2).
        return index == DMSIZE_144 && i < 8 ? k + 1 : k;
    };
    const auto checksOf = [&](int i) {
        const int offset = index == DMSIZE_144 && !bc->dm.bNo144Shift ? (i < 8 ? 2 : -8) : 0;
        return cw + nData + i + offset;
    };
    BCRESULT status = 0;
    // Blocks of the same length two at a time.
    for (int i = 0; i < b && status == 0;) {
        if (i + 1 < b && countOf(i) == countOf(i + 1)) {
            status = rs->EncodePair(cw + i, cw + i + 1, countOf(i), b, checksOf(i), checksOf(i + 1));
            i += 2;
        } else {
            status = rs->Encode(cw + i, countOf(i), b, checksOf(i));
            ++i;
        }
    }
    return status;
}

// Module rows assembled a word at a time: bits go in at the next column.
class RowWriter {
public:
    explicit RowWriter(uint64_t* out) : out_(out) {}
    // The n <= 57 low bits of v, lowest first.
    void Put(uint64_t v, int n)
    {
        acc_ |= v << pos_;
        pos_ += n;
        if (pos_ >= 64) {
            *out_++ = acc_;
            pos_ -= 64;
            acc_ = pos_ ? v >> (n - pos_) : 0;
        }
    }
    void Flush()
    {
        if (pos_) *out_ = acc_;
    }

private:
    uint64_t* out_;
    uint64_t acc_ = 0;
    int pos_ = 0;
};

// Eight modules of 0 or 1 bytes as eight bits, the first lowest: each byte's
// bit lands at its own place of the top byte of the product, none carrying.
uint64_t PackEight(const uint8_t* p)
{
    if constexpr (std::endian::native == std::endian::little) {
        uint64_t v;
        memcpy(&v, p, 8);
        return (v * 0x0102040810204080u) >> 56;
    } else {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(p[i] & 1) << i;
        return v;
    }
}

void PutModules(RowWriter& w, const uint8_t* p, int n)
{
    for (; n >= 8; n -= 8, p += 8) w.Put(PackEight(p), 8);
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(p[i]) << i;
    if (n) w.Put(v, n);
}

// The placement of one symbol size as a map, worked out on first use and
// kept: each module of the mapping matrix holds 8 * (codeword - 1) plus the
// right shift that brings its bit down, or one of the two fixed values.
// Null for an index that is no size.
constexpr uint16_t kPlacedLight = 0xFFFF;
constexpr uint16_t kPlacedDark = 0xFFFE;
const std::vector<uint16_t>* PlacementMap(int index);

// The symbol's module rows: the mapping matrix cut into its data regions,
// each with the solid L on its left and bottom and the clock track on its
// top and right.
BCRESULT BuildModules(tag_BarCode* bc, int index)
{
    const tagDMSize* s = GetDatamatrixSize(index);
    const int nrow = _GetDataRows(index), ncol = _GetDataCols(index);
    uint8_t* grid = static_cast<uint8_t*>(malloc(static_cast<size_t>(nrow) * ncol));
    CPackedMatrix modules(s->nRows, s->nCols);
    if (!grid || modules.Empty()) {
        free(grid);
        return BCE_OUT_OF_MEMORY;
    }
    const uint8_t* codewords = reinterpret_cast<const uint8_t*>(bc->pPattern);
    if (const std::vector<uint16_t>* map = PlacementMap(index)) {
        const uint16_t* m = map->data();
        for (size_t i = 0, n = map->size(); i < n; ++i)
            grid[i] = m[i] < kPlacedDark ? static_cast<uint8_t>((codewords[m[i] >> 3] >> (m[i] & 7)) & 1)
                                         : static_cast<uint8_t>(m[i] == kPlacedDark);
    } else {
        _DMPlaceCodewords(codewords, nrow, ncol, grid);
    }
    const int rr = s->nRegionRows, rc = s->nRegionCols, words = modules.Words();
    const int across = s->nCols / (rc + 2);
    // Bits past the last column stay light.
    const uint64_t lastMask = s->nCols % 64 ? (uint64_t{1} << (s->nCols % 64)) - 1 : ~uint64_t{0};
    for (int y = 0; y < s->nRows; ++y) {
        uint64_t* row = modules.Row(y);
        const int ry = y % (rr + 2);
        if (ry == rr + 1 || ry == 0) {
            // The solid bottom edge, or the clock track on top (dark at even columns).
            const uint64_t fill = ry == 0 ? 0x5555555555555555u : ~uint64_t{0};
            for (int w = 0; w < words; ++w) row[w] = fill;
            row[words - 1] &= lastMask;
            continue;
        }
        const uint8_t* data = grid + static_cast<size_t>(y / (rr + 2) * rr + ry - 1) * ncol;
        const uint64_t clock = y % 2;  // the right clock track: dark on odd rows
        RowWriter w(row);
        for (int c = 0; c < across; ++c) {
            w.Put(1, 1);  // the solid left edge
            PutModules(w, data + c * rc, rc);
            w.Put(clock, 1);
        }
        w.Flush();
    }
    free(grid);
    free(bc->dm.modules.pWords);
    bc->dm.modules = modules.Release();
    return BCE_OK;
}

}  // namespace

BCRESULT Encoder::Run()
{
    BCRESULT hibc = BCE_OK;
    if (bc_->eBCType == BCT_HIBC_LIC_DATAMATRIX) hibc = _CheckHibcLic_W(bc_);
    else if (bc_->eBCType == BCT_HIBC_PAS_DATAMATRIX) hibc = _CheckHibcPas_W(bc_);
    // The HIBC check may have rewritten the data.
    v_ = static_cast<const uint16_t*>(bc_->pIntData);
    n_ = bc_->nIntDataLen;
    Header();
    fnc1Second_ = bc_->dm.eFormat == DMFMT_FNC1_SECOND;
    if (status_ == 0 && hibc != BCE_OK) status_ = hibc;
    if (status_ == 0) EncodeData();
    return status_;
}

namespace {

// Whether X12 takes a character of value 0 to 2 (CR, *, >) from values[from]
// on before a character it cannot take or a function character ends its
// run: what the look-ahead's tie between C40 and X12 turns on.
bool X12FirstScan(const uint16_t* values, long count, long from)
{
    int v[4];
    for (long q = from; q < count; ++q) {
        if (CharValues(DMENC_X12, values[q], v) < 0 || IsFunction(values[q])) return false;
        if (v[0] <= 2) return true;
    }
    return false;
}

// What the look-ahead's costs ask of a character other than a function
// character: whether C40 and Text write it (less 128 when it is above 127)
// as a shifted pair, and whether X12 takes it.
struct CharClass {
    bool c40Shifted, textShifted, x12;
};

CharClass ClassOf(int ch)
{
    int v[4];
    const int base = ch >= 128 ? ch - 128 : ch;
    CharClass k{};
    k.c40Shifted = base < 256 && CharValues(DMENC_C40, base, v) == 2;
    k.textShifted = base < 256 && CharValues(DMENC_TEXT, base, v) == 2;
    k.x12 = CharValues(DMENC_X12, ch, v) > 0;
    return k;
}

// The classes of the bytes, made once.
struct CharClasses {
    CharClass of[256];
    CharClasses()
    {
        for (int ch = 0; ch < 256; ++ch) of[ch] = ClassOf(ch);
    }
};

// The look-ahead; x12First(from) answers X12FirstScan for values[from...].
template <typename X12First>
BCRESULT LookupModeWith(const uint16_t* values, long count, tagDMEncodation current, tagDMEncodation* next,
                        X12First x12First)
{
    if (!values || !next) return BCE_INVALID_PARAMETER;
    static const CharClasses table;
    const CharClass* classes = table.of;
    double c[6];
    if (current == DMENC_ASCII) {
        const double start[6] = {0, 1, 1.25, 1, 1, 1};
        memcpy(c, start, sizeof c);
    } else {
        const double start[6] = {1, 2, 2.25, 2, 2, 2};
        memcpy(c, start, sizeof c);
        c[current] = 0;
    }
    const auto lessAll = [&c](double x, int except, bool orEqual) {
        for (int i = 0; i < 6; ++i) {
            if (i == except) continue;
            if (orEqual ? !(x <= c[i]) : !(x < c[i])) return false;
        }
        return true;
    };
    for (long p = 0;; ++p) {
        if (p == count) {
            int best = 0;
            for (int i = 0; i < 6; ++i) c[i] = std::ceil(c[i]);
            for (int i = 1; i < 6; ++i)
                if (c[i] < c[best]) best = i;
            *next = static_cast<tagDMEncodation>(best);
            return BCE_OK;
        }
        if (p > 3) {
            if (lessAll(c[0] + 1, 0, true)) {
                *next = DMENC_ASCII;
                return BCE_OK;
            }
            const double b = c[2] + 1;
            if (b <= c[0] && b < c[1] && b < c[3] && b < c[4] && b < c[5]) {
                *next = DMENC_BASE256;
                return BCE_OK;
            }
            if (lessAll(c[3] + 1, 3, false)) {
                *next = DMENC_EDIFACT;
                return BCE_OK;
            }
            if (lessAll(c[4] + 1, 4, false)) {
                *next = DMENC_TEXT;
                return BCE_OK;
            }
            if (lessAll(c[5] + 1, 5, false)) {
                *next = DMENC_X12;
                return BCE_OK;
            }
            const double a = c[1] + 1;
            if (a < c[0] && a < c[2] && a < c[3] && a < c[4] && c[1] <= c[5] + 0.00001) {
                if (c[1] < c[5] - 0.00001) {
                    *next = DMENC_C40;
                    return BCE_OK;
                }
                *next = x12First(p + 1) ? DMENC_X12 : DMENC_C40;
                return BCE_OK;
            }
        }
        if (p == 1 && IsDigit(values[0]) && IsDigit(values[1])) {
            *next = DMENC_ASCII;
            return BCE_OK;
        }
        const int ch = values[p];
        const bool function = IsFunction(ch);
        const bool extended = !function && ch >= 128;
        const bool digit = !function && IsDigit(ch);
        const CharClass k = ch < 256 ? classes[ch] : ClassOf(ch);
        // ASCII
        if (digit) c[0] += 0.5;
        else if (extended || function) c[0] = std::ceil(c[0]) + 2;
        else c[0] = std::ceil(c[0]) + 1;
        // C40 and Text
        for (int e : {1, 4}) {
            if (function) {
                c[e] += kUnusable;
                continue;
            }
            const bool shifted = e == 1 ? k.c40Shifted : k.textShifted;
            if (!shifted) c[e] += extended ? 2.0 : 2.0 / 3.0;
            else c[e] += extended ? 8.0 / 3.0 : 4.0 / 3.0;
        }
        // X12
        if (function) c[5] += kUnusable;
        else if (k.x12) c[5] += 2.0 / 3.0;
        else if (extended) c[5] += 13.0 / 3.0;
        else c[5] += p > 2 ? 10.0 / 3.0 : kUnusable;
        c[3] += EdifactEncodable(ch) ? 0.75 : kUnusable;
        c[2] += function ? 4.0 : 1.0;
    }
}

}  // namespace

BCRESULT LookupMode(const uint16_t* values, long count, tagDMEncodation current, tagDMEncodation* next)
{
    return LookupModeWith(values, count, current, next,
                          [values, count](long from) { return X12FirstScan(values, count, from); });
}

BCRESULT Encoder::Lookup(int index, tagDMEncodation current, tagDMEncodation* next)
{
    // The tie's answer for every position, from the end backwards, made the
    // first time a tie needs it: scanning afresh at each would make long
    // data that X12 and C40 take alike cost the square of its length.
    const auto x12First = [this, index](long from) {
        if (x12First_.empty()) {
            x12First_.assign(static_cast<size_t>(n_) + 1, 0);
            int v[4];
            for (int q = n_ - 1; q >= 0; --q) {
                const int c = v_[q];
                if (CharValues(DMENC_X12, c, v) < 0 || IsFunction(c)) x12First_[q] = 0;
                else x12First_[q] = v[0] <= 2 ? 1 : x12First_[q + 1];
            }
        }
        const long at = index + from;
        return at < n_ && x12First_[static_cast<size_t>(at)] != 0;
    };
    return LookupModeWith(v_ + index, n_ - index, current, next, x12First);
}

namespace {

// The ECC 200 placement over an nrow x ncol mapping matrix: put(index,
// chr, bit) for bit 1..8 (1 the most significant) of codeword chr (from 1)
// at module index = row * ncol + col. occupied (nrow * ncol bytes, all 0
// on entry) marks the modules placed; the caller adds the fixed pattern of
// the four spare modules where the last module is still free.
template <typename Put>
void PlaceModules(int nrow, int ncol, uint8_t* occupied, Put put)
{
    const auto module = [&](int row, int col, int chr, int bit) {
        if (row < 0) {
            row += nrow;
            col += 4 - ((nrow + 4) % 8);
        }
        if (col < 0) {
            col += ncol;
            row += 4 - ((ncol + 4) % 8);
        }
        const int index = row * ncol + col;
        occupied[index] = 1;
        put(index, chr, bit);
    };
    const auto utah = [&](int row, int col, int chr) {
        module(row - 2, col - 2, chr, 1);
        module(row - 2, col - 1, chr, 2);
        module(row - 1, col - 2, chr, 3);
        module(row - 1, col - 1, chr, 4);
        module(row - 1, col, chr, 5);
        module(row, col - 2, chr, 6);
        module(row, col - 1, chr, 7);
        module(row, col, chr, 8);
    };
    // The four corner shapes (ISO/IEC 16022 Annex F.3), bits 1..8 as
    // (row, column), a negative value counting back from nrow or ncol.
    static const int8_t kCorners[4][8][2] = {
        {{-1, 0}, {-1, 1}, {-1, 2}, {0, -2}, {0, -1}, {1, -1}, {2, -1}, {3, -1}},
        {{-3, 0}, {-2, 0}, {-1, 0}, {0, -4}, {0, -3}, {0, -2}, {0, -1}, {1, -1}},
        {{-3, 0}, {-2, 0}, {-1, 0}, {0, -2}, {0, -1}, {1, -1}, {2, -1}, {3, -1}},
        {{-1, 0}, {-1, -1}, {0, -3}, {0, -2}, {0, -1}, {1, -3}, {1, -2}, {1, -1}},
    };
    const auto corner = [&](int which, int chr) {
        for (int bit = 0; bit < 8; ++bit) {
            const int r = kCorners[which][bit][0], c = kCorners[which][bit][1];
            module(r < 0 ? nrow + r : r, c < 0 ? ncol + c : c, chr, bit + 1);
        }
    };
    int chr = 1, row = 4, col = 0;
    do {
        if (row == nrow && col == 0) corner(0, chr++);
        if (row == nrow - 2 && col == 0 && ncol % 4) corner(1, chr++);
        if (row == nrow - 2 && col == 0 && ncol % 8 == 4) corner(2, chr++);
        if (row == nrow + 4 && col == 2 && !(ncol % 8)) corner(3, chr++);
        do {
            if (row < nrow && col >= 0 && !occupied[row * ncol + col]) utah(row, col, chr++);
            row -= 2;
            col += 2;
        } while (row >= 0 && col < ncol);
        row += 1;
        col += 3;
        do {
            if (row >= 0 && col < ncol && !occupied[row * ncol + col]) utah(row, col, chr++);
            row += 2;
            col -= 2;
        } while (row < nrow && col >= 0);
        row += 3;
        col += 1;
    } while (row < nrow || col < ncol);
}

const std::vector<uint16_t>* PlacementMap(int index)
{
    static std::vector<uint16_t> maps[DMSIZE_COUNT];
    static std::once_flag built[DMSIZE_COUNT];
    if (index < 1 || index >= DMSIZE_COUNT) return nullptr;
    std::call_once(built[index], [index] {
        const int nrow = _GetDataRows(index), ncol = _GetDataCols(index);
        const size_t n = static_cast<size_t>(nrow) * ncol;
        std::vector<uint16_t> map(n, kPlacedLight);
        std::vector<uint8_t> occupied(n, 0);
        PlaceModules(nrow, ncol, occupied.data(), [&map](int i, int chr, int bit) {
            map[static_cast<size_t>(i)] = static_cast<uint16_t>(8 * (chr - 1) + 8 - bit);
        });
        if (!occupied[n - 1]) map[n - 1] = map[n - 1 - static_cast<size_t>(ncol) - 1] = kPlacedDark;
        maps[index] = std::move(map);
    });
    return maps[index].empty() ? nullptr : &maps[index];
}

}  // namespace

void _DMPlaceCodewords(const uint8_t* codewords, int nrow, int ncol, uint8_t* grid)
{
    // Each cell holds 0 (unset) or 2 + bit, so set cells are told apart.
    memset(grid, 0, static_cast<size_t>(nrow) * ncol);
    PlaceModules(nrow, ncol, grid, [&](int i, int chr, int bit) {
        grid[i] = static_cast<uint8_t>(2 + ((codewords[chr - 1] >> (8 - bit)) & 1));
    });
    // The fixed pattern of the four spare modules.
    if (!grid[nrow * ncol - 1]) {
        grid[nrow * ncol - 1] = 3;
        grid[nrow * ncol - ncol - 2] = 3;
    }
    for (int i = 0; i < nrow * ncol; ++i) grid[i] = grid[i] == 3 ? 1 : 0;
}

BCRESULT _CreateDataMatrix(tag_BarCode* bc)
{
    if (!bc || !bc->pPattern || bc->nPatternSize < 2178 + 2) return BCE_INVALID_PARAMETER;
    free(bc->dm.modules.pWords);
    bc->dm.modules = tagPackedModules{};
    if (!bc->pIntData) bc->nIntDataLen = 0;
    Encoder enc(bc);
    BCRESULT status = bc->pIntData || bc->nIntDataLen == 0 ? enc.Run() : BCE_INVALID_PARAMETER;
    int cw = enc.Count();
    int size = 0;
    if (status == 0) status = ComputeSize(bc, cw, &size);
    if (status == 0) {
        bc->dm.nSizeUsed = size;
        AddPads(reinterpret_cast<uint8_t*>(bc->pPattern), cw, GetDatamatrixSize(size)->nDataWords);
        status = AddErrorCorrection(bc, size);
    }
    bc->nPatternLen = cw;
    if (status == 0) status = BuildModules(bc, size);
    return status;
}

int DM_GetSymbolRows(const tag_BarCode* bc) { return bc && bc->dm.modules.pWords ? GetDatamatrixSize(bc->dm.nSizeUsed)->nRows : 0; }
int DM_GetSymbolCols(const tag_BarCode* bc) { return bc && bc->dm.modules.pWords ? GetDatamatrixSize(bc->dm.nSizeUsed)->nCols : 0; }
