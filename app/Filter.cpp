#include "Filter.h"

#include <cerrno>
#include <cstring>

#include "AppSettings.h"
#include "Barcode.h"
#include "Client.h"
#include "OptionFiles.h"
#include "Ostrel.h"
#include "StringParser.h"
#include "Trace.h"
#include "Util.h"
#include "V1Format.h"

namespace Filter {

const std::string Filter::c_sPSBegin = "%!PS";
const std::string Filter::c_sPCLReset1 = "\x1b%-12345X";
const std::string Filter::c_sPCLReset2 = "\x1b" "E";

namespace {

Settings::AppSettings& App()
{
    // Asked for at every string and sequence: looked up once.
    static Settings::AppSettings& app = Client::g_settings();
    return app;
}

void Log(const std::string& text, Trace::e_TraceLevel level) { Trace::g_trace().WriteLnExt(text, level); }

void Verbose(const std::string& text) { Log(text, Trace::c_eTraceLevelVerbose); }

std::string Quoted(const std::string& text) { return "\"" + Utilities::Printable(text) + "\""; }

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A literal string as GetPSLiteralString read it ends at the parenthesis
// that balances its first byte, or was cut off by a line feed (line-by-line
// mode) or by the end of the input.
bool LiteralClosed(const std::string& s)
{
    int depth = 0;
    // Starts behind the opening parenthesis, so depth counts only the nested ones. The byte behind
    // a backslash is passed over, so an escaped parenthesis does not count.
    for (size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\\') {
            ++i;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth == 0) return i + 1 == s.size();
            --depth;
        }
    }
    return false;
}

bool IsWhite(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0'; }

bool IsDelimiter(int c)
{
    return IsWhite(c) || c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
           c == '}' || c == '/' || c == '%';
}

bool IsNumber(const std::string& t)
{
    if (t.empty()) return false;
    size_t i = t[0] == '+' || t[0] == '-' ? 1 : 0;
    bool digit = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9')
            digit = true;
        else if (t[i] != '.' && t[i] != '#' && t[i] != 'e' && t[i] != 'E')
            return false;
    }
    return digit;
}

// One PostScript token of a text read ahead: an executable name or number
// ('n'), a literal name ('/'), a string with its bytes decoded ('s'), a
// bracket or dictionary mark ('p'), or nothing at the end of the text (0).
struct Token {
    char kind = 0;
    std::string text;
    size_t end = 0;
};

Token NextToken(const std::string& t, size_t i)
{
    const size_t n = t.size();
    while (i < n) {
        if (IsWhite(t[i])) {
            ++i;
        } else if (t[i] == '%') {
            while (i < n && t[i] != '\n' && t[i] != '\r') ++i;
        } else {
            break;
        }
    }
    Token k;
    k.end = i;
    if (i >= n) return k;
    const char c = t[i];
    if (c == '(') {
        int depth = 0;
        for (size_t j = i + 1; j < n; ++j) {
            if (t[j] == '\\') {
                ++j;
            } else if (t[j] == '(') {
                ++depth;
            } else if (t[j] == ')' && depth-- == 0) {
                return {'s', Utilities::PSLiteralToAscii(t.substr(i, j + 1 - i)), j + 1};
            }
        }
        return k;
    }
    if (c == '<' || c == '>') {
        if (i + 1 < n && t[i + 1] == c) return {'p', std::string(2, c), i + 2};
        if (c == '>') return {'p', ">", i + 1};
        const bool base85 = i + 1 < n && t[i + 1] == '~';
        const size_t close = base85 ? t.find("~>", i + 2) : t.find('>', i + 1);
        if (close == std::string::npos) return k;
        const size_t end = close + (base85 ? 2 : 1);
        const std::string raw = t.substr(i, end - i);
        return {'s', base85 ? Utilities::Base85ToAscii(raw) : Utilities::HexToAscii(raw), end};
    }
    if (c == '[' || c == ']' || c == '{' || c == '}') return {'p', std::string(1, c), i + 1};
    size_t j = i;
    if (c == '/') {
        ++j;
        if (j < n && t[j] == '/') ++j;
    }
    const size_t from = j;
    while (j < n && !IsDelimiter(static_cast<unsigned char>(t[j]))) ++j;
    if (c == '/') return {'/', t.substr(from, j - from), j};
    return {'n', t.substr(i, j - i), j};
}

// Where `marker` ends in v (the index behind it), found also when it began
// in the bytes before v, whose last bytes carry keeps; npos when it is not
// there, and carry then holds the last bytes of v.
size_t FindAcross(std::string& carry, std::string_view v, const std::string& marker)
{
    const size_t keep = marker.size() - 1;
    if (!carry.empty()) {
        std::string joint = carry;
        joint.append(v.substr(0, keep));
        const size_t at = joint.find(marker);
        if (at != std::string::npos) return at + marker.size() - carry.size();
    }
    const size_t at = v.find(marker);
    if (at != std::string_view::npos) return at + marker.size();
    if (v.size() >= keep) {
        carry.assign(v.substr(v.size() - keep));
    } else {
        carry.append(v);
        if (carry.size() > keep) carry.erase(0, carry.size() - keep);
    }
    return std::string::npos;
}

// How far the look-ahead is read at a construct that may start data.
constexpr int c_nLookAhead = 4096;
// The most bytes of a sequence found in data that its warning shows.
constexpr size_t c_nDataHitShown = 256;

}  // namespace

Filter::Filter() : Filter(STDIN_FILENO, STDOUT_FILENO) {}

// Without an insert pattern barcodes may go out at once; with one they wait in m_sPending until
// HandleInsertPattern meets it.
Filter::Filter(int inFd, int outFd)
    : m_stream(inFd, outFd),
      m_bInsertAllowed(App().m_sInsertPattern.empty())
{
}

Filter::~Filter() = default;

void Filter::BuildStops()
{
    // Every byte at which the main loop does more than copy it.
    const Settings::AppSettings& app = App();
    Stream::StopTable stops;
    if (!app.m_sInsertPattern.empty()) stops.Add(app.m_sInsertPattern[0]);
    if (!app.m_sEscBegin.empty()) stops.Add(app.m_sEscBegin[0]);
    if (app.m_eInsertMode == Settings::c_eInsertModeBeforeLine || app.m_eInsertMode == Settings::c_eInsertModeAfterLine)
        stops.Add('\n');
    if (app.m_bOstrel) stops.Add(Ostrel::c_cOstrelStart);
    if (m_bPJL) stops.Add('@');
    // PCL commands with binary data, whose bytes are passed over; in
    // PostScript the universal exit.
    stops.Add('\x1b');
    m_stopsPCL = stops;
    // Bytes that CopyPlainPS can pass over itself when they start nothing:
    // procedure brackets, literal strings that hold no sequence, a name that
    // is not currentfile, a '>' that is not the end of a stream dictionary,
    // a comment that begins no section.
    m_inlinePS.fill(false);
    for (const char c : {'{', '}', '(', 'c', '>', '%'}) {
        m_inlinePS[static_cast<unsigned char>(c)] = !stops.Has(static_cast<unsigned char>(c));
        stops.Add(c);
    }
    stops.Add('<');
    m_stopsPS = stops;
    // Strings decode to their own bytes but for escapes: with no byte of the
    // token's first and no octal escape in it, a string holds no token.
    const std::string& escBegin = app.m_sEscBegin;
    m_bFastStrings = !escBegin.empty() && std::string("\n\r\t\b\f\\()").find(escBegin[0]) == std::string::npos;
    m_stopsLiteral = Stream::StopTable();
    for (const char c : {'(', ')', '\\', '\n', '\x1b'}) m_stopsLiteral.Add(c);
    if (!escBegin.empty()) m_stopsLiteral.Add(escBegin[0]);
}

void Filter::CopyPlainPS()
{
    static const char c_sCurrentFile[] = "currentfile";
    constexpr ptrdiff_t c_nWord = sizeof c_sCurrentFile - 1;
    const std::string& escBegin = App().m_sEscBegin;
    const char escFirst = escBegin.empty() ? '\0' : escBegin[0];
    for (;;) {
        const std::string_view v = m_stream.Available();
        if (v.empty()) return;
        const char* const begin = v.data();
        const char* const end = begin + v.size();
        const char* p = begin;
        // The literal string being passed over, and its nesting.
        const char* literal = nullptr;
        int depth = 0;
        // The first byte of the block is escaped inside that string.
        bool escaped = false;
        bool stop = false;
        bool redo = false;
        // A plain byte that the scan stops at: passed over (p moves on) or
        // the end of the scan (stop).
        auto plain = [&](const char* q) {
            p = q;
            const auto c = static_cast<unsigned char>(*q);
            if (!m_inlinePS[c]) {
                stop = true;
            } else if (c == '{') {
                ++m_nProcDepth;
                ++p;
            } else if (c == '}') {
                if (m_nProcDepth > 0) --m_nProcDepth;
                ++p;
            } else if (c == '(') {
                if (m_bFastStrings && m_sPending.empty()) {
                    literal = q;
                    depth = 0;
                    ++p;
                } else {
                    stop = true;
                }
            } else if (c == '%') {
                // A comment is copied as it stands, up to its line end,
                // unless it begins a DSC section or holds a universal exit.
                const auto* lineEnd = static_cast<const char*>(std::memchr(q, '\n', static_cast<size_t>(end - q)));
                if (!lineEnd || (lineEnd - q > 2 && q[1] == '%' && q[2] == 'B') ||
                    std::memchr(q, '\x1b', static_cast<size_t>(lineEnd - q))) {
                    stop = true;
                } else {
                    p = lineEnd;
                    // Its parentheses opened no string: the block is looked
                    // at again from the line end.
                    redo = true;
                }
            } else if (c == 'c') {
                // The name is checked here where the buffer holds it whole.
                if (end - q <= c_nWord) {
                    stop = true;
                } else if (std::memcmp(q, c_sCurrentFile, c_nWord) == 0 &&
                           IsDelimiter(static_cast<unsigned char>(q[c_nWord])) &&
                           (q == begin || IsDelimiter(static_cast<unsigned char>(q[-1])))) {
                    if (m_nProcDepth == 0)
                        stop = true;
                    else
                        p += c_nWord;
                } else {
                    ++p;
                }
            } else if (end - q < 2) {
                stop = true;
            } else if (q[1] != '>') {
                ++p;
            } else {
                // The end of a dictionary: followed by the stream keyword?
                const char* k = q + 2;
                while (k != end && k - q < 24 && IsWhite(static_cast<unsigned char>(*k))) ++k;
                if (end - k < 7)
                    stop = true;
                else if (m_nProcDepth == 0 && std::memcmp(k, "stream", 6) == 0 && (k[6] == '\r' || k[6] == '\n'))
                    stop = true;
                else
                    p += 2;
            }
        };
        // 64 bytes at a time. Where every string of the block stands alone
        // (no nesting, no backslash outside strings, no octal escape, none
        // of the bytes that need the string handler) the strings are found
        // by the parentheses that escapes leave, all at once, and only the
        // plain stop bytes are looked at; elsewhere byte by stop byte.
        // Strings are passed over only while no barcode waits behind one.
        const bool fast = m_bFastStrings && m_sPending.empty();
        Stream::StopTable::Bits batch[Stream::StopTable::c_nBatch];
        const char* batchBegin = nullptr;
        size_t batchCount = 0;
        for (const char* block = begin; !stop && block < end; block += 64) {
            const size_t size = static_cast<size_t>(end - block) < 64 ? static_cast<size_t>(end - block) : 64;
            if (p >= block + static_cast<ptrdiff_t>(size)) {
                escaped = false;
                continue;
            }
            if (!batchBegin || block >= batchBegin + 64 * batchCount) {
                batchBegin = block;
                batchCount = Stream::StopTable::Classify(m_stopsPS, m_stopsLiteral, block,
                                                         static_cast<size_t>(end - block), batch);
            }
            const Stream::StopTable::Bits& bits = batch[(block - batchBegin) / 64];
            if (size == 64 && p == block && !escaped && depth == 0 && fast) {
                // The common block: passed whole, as the batch found.
                const unsigned in = literal ? 1 : 0;
                if ((bits.whole >> in) & 1) {
                    // Whether the block ends inside a string is no pattern
                    // to predict: selected without a branch.
                    const bool ends = (bits.whole >> (2 + in)) & 1;
                    const char* const opened = bits.lastOpen < 64 ? block + bits.lastOpen : literal;
                    literal = ends ? opened : nullptr;
                    escaped = ends & bits.carry;
                    p = block + 64;
                    continue;
                }
            }
            const uint64_t valid = size == 64 ? ~uint64_t{0} : (uint64_t{1} << size) - 1;
            if (p > block) escaped = false;
            const uint64_t from = valid & (~uint64_t{0} << (p > block ? p - block : 0));
            if (depth == 0 && fast) {
                const uint64_t backslash = bits.backslash & from;
                bool carry = escaped;
                uint64_t esc;
                uint64_t strings;
                if (!escaped && p <= block) {
                    // The block whole, as the batch worked it out.
                    carry = bits.carry;
                    esc = bits.escaped & from;
                    strings = bits.strings;
                } else {
                    esc = Stream::StopTable::EscapedBytes(backslash, carry) & from;
                    strings = Stream::StopTable::PrefixXor((bits.open | bits.close) & from & ~esc);
                }
                const uint64_t open = bits.open & from & ~esc;
                const uint64_t close = bits.close & from & ~esc;
                const uint64_t toggles = open | close;
                const uint64_t after = strings ^ (literal ? from : 0);
                // In a string before the byte: its parentheses and content.
                const uint64_t inside = (after ^ toggles) & from;
                const uint64_t slow = bits.b & ~(bits.backslash | bits.open | bits.close);
                if ((open & inside) == 0 && (close & ~inside) == 0 && (backslash & ~inside) == 0 &&
                    (esc & bits.octal & inside) == 0 && (slow & inside) == 0) {
                    for (uint64_t stops = bits.a & from & ~inside & ~open; stops != 0 && !stop && !redo;
                         stops &= stops - 1) {
                        const char* q = block + __builtin_ctzll(stops);
                        if (q >= p) plain(q);
                    }
                    if (stop) {
                        literal = nullptr;
                        break;
                    }
                    if (redo) {
                        redo = false;
                        literal = nullptr;
                        escaped = false;
                        block -= 64;
                        continue;
                    }
                    if ((after >> (size - 1)) & 1) {
                        if (open != 0) literal = block + (63 - __builtin_clzll(open));
                        escaped = carry;
                    } else {
                        literal = nullptr;
                        escaped = false;
                    }
                    if (p < block + static_cast<ptrdiff_t>(size)) p = block + size;
                    continue;
                }
            }
            if (escaped && p == block) ++p;
            escaped = false;
            while (!stop && p < block + static_cast<ptrdiff_t>(size)) {
                const uint64_t next = (literal ? bits.b : bits.a) & valid & (~uint64_t{0} << (p - block));
                if (next == 0) {
                    p = block + size;
                    break;
                }
                const char* q = block + __builtin_ctzll(next);
                if (!literal) {
                    plain(q);
                    redo = false;
                    continue;
                }
                const char c = *q;
                p = q;
                // With no byte of the token's first and no octal escape in
                // it, a string decodes to no token.
                if (c == '\\' && end - q >= 2 && (q[1] < '0' || q[1] > '7') && q[1] != escFirst) {
                    p += 2;
                } else if (c == '(') {
                    ++depth;
                    ++p;
                } else if (c == ')') {
                    if (depth == 0)
                        literal = nullptr;
                    else
                        --depth;
                    ++p;
                } else {
                    // The string handler decides.
                    p = literal;
                    stop = true;
                }
            }
        }
        if (literal && !stop) {
            // The buffer ends inside the string: the string handler reads it.
            p = literal;
            stop = true;
        }
        const auto n = static_cast<size_t>(p - begin);
        if (n > 0) {
            m_stream.Put(begin, n);
            m_stream.Skip(n);
        }
        if (stop) return;
    }
}

void Filter::EnterPJL()
{
    App().m_eStreamType = Settings::c_eStreamTypePCL;
    m_nProcDepth = 0;
    if (!m_bPJL) {
        m_bPJL = true;
        BuildStops();
    }
}

void Filter::HandleUEL()
{
    // The universal exit ends a PostScript job wherever it stands, as the
    // printer's input channel takes it before any interpreter: inside a
    // comment, a string or data as well. PJL follows it, and the language
    // that a PJL ENTER LANGUAGE names; PostScript that follows at once is
    // taken as printers that detect the language take it.
    if (!AtUEL()) {
        m_stream.Put(m_stream.Get());
        return;
    }
    CopyBytes(c_sPCLReset1.size());
    if (m_stream.Peek(c_sPSBegin.size()) == c_sPSBegin) {
        m_nProcDepth = 0;
        if (!m_bPJL) {
            m_bPJL = true;
            BuildStops();
        }
        return;
    }
    Log("Universal exit: PJL follows.", Trace::c_eTraceLevelInfo);
    EnterPJL();
}

long Filter::HandleCurrentFile()
{
    static const std::string word = "currentfile";
    const std::string ahead(m_stream.Peek(c_nLookAhead));
    const bool at = ahead.compare(0, word.size(), word) == 0 &&
                    (ahead.size() == word.size() || IsDelimiter(static_cast<unsigned char>(ahead[word.size()])));
    Section section;
    size_t start = 0;
    if (at && m_nProcDepth == 0) {
        // What reads the file decides where its data ends: eexec, or the
        // first of a chain of filters on it.
        size_t i = word.size();
        Token t = NextToken(ahead, i);
        if (t.kind == 'n' && t.text == "eexec") {
            section.kind = Section::c_eMarker;
            section.markers = {"cleartomark"};
            start = t.end;
        } else {
            std::vector<Token> params;
            std::vector<Token> firstParams;
            std::string first;
            size_t chainEnd = 0;
            size_t consumerEnd = 0;
            for (int n = 0; n < 64 && t.kind != 0; ++n, t = NextToken(ahead, i)) {
                i = t.end;
                if (t.kind == 'n' && t.text == "filter") {
                    if (params.empty() || params.back().kind != '/') break;
                    if (first.empty()) {
                        first = params.back().text;
                        firstParams.assign(params.begin(), params.end() - 1);
                    }
                    chainEnd = t.end;
                    params.clear();
                } else if (t.kind == 'n' && !IsNumber(t.text)) {
                    // The operator that starts reading; one that stores the
                    // file for later starts nothing here.
                    static const char* const readers[] = {"image",      "imagemask",     "colorimage", "exec",
                                                          "readstring", "readhexstring", "readline",   "read",
                                                          "shfill",     "run"};
                    bool reader = false;
                    for (const char* name : readers) reader = reader || t.text == name;
                    if (reader) consumerEnd = t.end;
                    if (reader || t.text == "def" || t.text == "store" || t.text == "put") break;
                } else {
                    params.push_back(t);
                }
            }
            // The scanner takes the one white-space byte (or CR LF) behind
            // the operator that starts reading.
            if (consumerEnd > 0 && consumerEnd < ahead.size() && IsWhite(static_cast<unsigned char>(ahead[consumerEnd]))) {
                ++consumerEnd;
                if (ahead[consumerEnd - 1] == '\r' && consumerEnd < ahead.size() && ahead[consumerEnd] == '\n')
                    ++consumerEnd;
            }
            const size_t np = firstParams.size();
            if (first == "ASCII85Decode") {
                section.kind = Section::c_eMarker;
                section.markers = {"~>"};
                start = chainEnd;
            } else if (first == "ASCIIHexDecode") {
                section.kind = Section::c_eMarker;
                section.markers = {">"};
                start = consumerEnd > 0 ? consumerEnd : chainEnd;
            } else if (first == "SubFileDecode" && np >= 2 && IsNumber(firstParams[np - 2].text) &&
                       firstParams[np - 1].kind == 's') {
                const std::string& eod = firstParams[np - 1].text;
                const long long count = std::atoll(firstParams[np - 2].text.c_str());
                if (!eod.empty() && count >= 0) {
                    section.kind = Section::c_eMarker;
                    section.markers = {eod};
                    section.count = static_cast<uint64_t>(count);
                    start = chainEnd;
                } else if (eod.empty() && count > 0 && consumerEnd > 0) {
                    section.kind = Section::c_eCount;
                    section.count = static_cast<uint64_t>(count);
                    start = consumerEnd;
                }
            } else if (first == "RunLengthDecode" && consumerEnd > 0) {
                section.kind = Section::c_eRunLength;
                start = consumerEnd;
            } else if (first.size() > 6 && first.compare(first.size() - 6, 6, "Decode") == 0 && chainEnd > 0) {
                // Binary data without an end of its own: up to the marker
                // that the job writer puts behind it.
                section.kind = Section::c_eMarker;
                section.markers = {"%%EndData", "%%EndBinary", "endstream"};
                start = chainEnd;
            }
        }
    }
    if (start == 0) {
        CopyBytes(at ? word.size() : 1);
        return 0;
    }
    CopyBytes(start);
    return CopySection(section);
}

long Filter::HandleDictEnd()
{
    // A PDF object inside the job (as PostScript that carries a PDF reader
    // writes it): the stream's bytes are data up to endstream.
    const std::string_view ahead = m_stream.Peek(32);
    size_t i = 2;
    bool stream = ahead.size() > 2 && ahead[1] == '>' && m_nProcDepth == 0;
    if (stream) {
        while (i < ahead.size() && i < 26 && IsWhite(static_cast<unsigned char>(ahead[i]))) ++i;
        stream = ahead.compare(i, 6, "stream") == 0 && i + 6 < ahead.size() && (ahead[i + 6] == '\r' || ahead[i + 6] == '\n');
    }
    if (!stream) {
        CopyBytes(ahead.size() > 1 && ahead[1] == '>' ? 2 : 1);
        return 0;
    }
    size_t start = i + 6;
    if (ahead[start] == '\r' && start + 1 < ahead.size() && ahead[start + 1] == '\n') ++start;
    ++start;
    CopyBytes(start);
    Section section;
    section.kind = Section::c_eMarker;
    section.markers = {"endstream"};
    return CopySection(section);
}

long Filter::CopySection(Section section)
{
    // Nothing is inserted in front of data: the output held so far goes.
    m_stream.UnMark();
    m_sDataTail.clear();
    m_sDataHit.clear();
    std::vector<std::string> carries(section.markers.size());
    std::string uelCarry;
    uint64_t runLeft = 0;
    bool ended = section.kind != Section::c_eMarker && section.kind != Section::c_eRunLength && section.count == 0;
    bool uel = false;
    while (!ended) {
        std::string_view v = m_stream.Available();
        char one = 0;
        const bool single = v.empty();
        if (single) {
            const int c = m_stream.Get();
            if (c < 0) break;
            one = static_cast<char>(c);
            v = std::string_view(&one, 1);
        }
        size_t take = v.size();
        switch (section.kind) {
        case Section::c_eCount:
            if (section.count <= take) {
                take = static_cast<size_t>(section.count);
                ended = true;
            }
            section.count -= take;
            break;
        case Section::c_eLines:
            for (const char* p = v.data(); (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(v.data() + v.size() - p)))) != nullptr; ++p) {
                if (--section.count == 0) {
                    take = static_cast<size_t>(p + 1 - v.data());
                    ended = true;
                    break;
                }
            }
            break;
        case Section::c_eMarker:
            for (size_t k = 0; k < section.markers.size(); ++k) {
                size_t base = 0;
                size_t at;
                while ((at = FindAcross(carries[k], v.substr(base), section.markers[k])) != std::string::npos) {
                    base += at;
                    if (k > 0 || section.count == 0) {
                        if (!ended || base < take) take = base;
                        ended = true;
                        break;
                    }
                    --section.count;
                    carries[k].clear();
                }
            }
            break;
        case Section::c_eRunLength: {
            size_t i = 0;
            while (i < v.size()) {
                if (runLeft > 0) {
                    const size_t step = runLeft < v.size() - i ? static_cast<size_t>(runLeft) : v.size() - i;
                    i += step;
                    runLeft -= step;
                    continue;
                }
                const auto b = static_cast<unsigned char>(v[i++]);
                if (b == 128) {
                    ended = true;
                    break;
                }
                runLeft = b < 128 ? b + 1u : 1u;
            }
            take = i;
            break;
        }
        }
        // A universal exit ends the data with the job.
        const size_t exit = FindAcross(uelCarry, v, c_sPCLReset1);
        if (exit != std::string::npos && exit <= take) {
            take = exit;
            ended = true;
            uel = true;
        }
        PutData(v.data(), take);
        if (!single)
            m_stream.Skip(take);
        else if (take == 0)
            m_stream.UnGet(one);
    }
    if (uel) {
        Log("Universal exit: PJL follows.", Trace::c_eTraceLevelInfo);
        EnterPJL();
    }
    return ReportData();
}

void Filter::PutData(const char* bytes, size_t size)
{
    m_stream.Put(bytes, size);
    const Settings::AppSettings& app = App();
    const std::string& escBegin = app.m_sEscBegin;
    if (escBegin.empty() || size == 0) return;
    const std::string_view v(bytes, size);
    if (!m_sDataHit.empty()) {
        if (m_sDataHit.size() < c_nDataHitShown && m_sDataHit.find(app.m_sEscEnd, escBegin.size()) == std::string::npos)
            m_sDataHit.append(v.substr(0, c_nDataHitShown - m_sDataHit.size()));
        return;
    }
    const std::string before = m_sDataTail;
    const size_t at = FindAcross(m_sDataTail, v, escBegin);
    if (at == std::string::npos) return;
    const std::string window = before + std::string(v.substr(0, at + c_nDataHitShown));
    m_sDataHit = window.substr(before.size() + at - escBegin.size(), c_nDataHitShown);
}

long Filter::ReportData()
{
    if (m_sDataHit.empty()) return 0;
    const Settings::AppSettings& app = App();
    std::string sequence = m_sDataHit;
    m_sDataHit.clear();
    m_sDataTail.clear();
    const size_t end = app.m_sEscEnd.empty() ? std::string::npos : sequence.find(app.m_sEscEnd, app.m_sEscBegin.size());
    if (end != std::string::npos) sequence.resize(end + app.m_sEscEnd.size());
    Log("Barcode escape sequence in data left as it stands, no barcode made: " + Quoted(sequence),
        Trace::c_eTraceLevelWarning);
    return c_nResultEscapeInData;
}

long Filter::FilterStream()
{
    Settings::AppSettings& app = App();
    m_stream.Flush();
    m_bPJL = false;
    m_nProcDepth = 0;
    long result = DetectStreamType(m_bPJL);
    if (result == 0) {
        if (app.m_bPCLReset) {
            m_stream.Put(c_sPCLReset1);
            m_stream.Put(c_sPCLReset2);
        }
        BuildStops();
        auto keep = [&result](long r) {
            if (result == 0) result = r;
        };
        const std::string& escBegin = app.m_sEscBegin;
        const std::string& pattern = app.m_sInsertPattern;
        while (!m_stream.WriteFailed()) {
            const bool ps = app.m_eStreamType == Settings::c_eStreamTypePS;
            if (ps)
                CopyPlainPS();
            else
                m_stream.CopyRun(m_stopsPCL);
            const int c = m_stream.Get();
            if (c < 0) break;
            if (!m_sPending.empty() && !pattern.empty() && c == static_cast<unsigned char>(pattern[0]) &&
                !m_bInsertAllowed) {
                m_stream.UnGet(c);
                HandleInsertPattern();
            } else if (c == '@' && m_bPJL) {
                // Most '@' of a binary job are followed by anything but the
                // P of @PJL: copied at once, as HandlePJLCommand would.
                const int c2 = m_stream.Get();
                m_stream.UnGet(c2);
                if (c2 == 'P' || c2 == 'p') {
                    m_stream.UnGet(c);
                    HandlePJLCommand();
                } else {
                    m_stream.Put(c);
                }
            } else if (ps && c == '%') {
                m_stream.UnGet(c);
                keep(HandlePSComment());
            } else if (ps && (c == '(' || c == '<')) {
                const int c2 = m_stream.Get();
                if (c == '<' && c2 == '<') {
                    m_stream.Put(c);
                    m_stream.Put(c2);
                } else {
                    m_stream.UnGet(c2);
                    m_stream.UnGet(c);
                    keep(HandlePSString());
                }
            } else if (!escBegin.empty() && c == static_cast<unsigned char>(escBegin[0])) {
                // The same shortcut for a first byte that is not followed by
                // the token's second.
                const int c2 = escBegin.size() > 1 ? m_stream.Get() : -1;
                m_stream.UnGet(c2);
                if (escBegin.size() == 1 || c2 == static_cast<unsigned char>(escBegin[1])) {
                    m_stream.UnGet(c);
                    keep(HandleEscString());
                } else {
                    m_stream.Put(c);
                }
            } else if (ps && c == 0x1B) {
                m_stream.UnGet(c);
                HandleUEL();
            } else if (ps && c == '{') {
                ++m_nProcDepth;
                m_stream.Put(c);
            } else if (ps && c == '}') {
                if (m_nProcDepth > 0) --m_nProcDepth;
                m_stream.Put(c);
            } else if (ps && c == 'c') {
                m_stream.UnGet(c);
                keep(HandleCurrentFile());
            } else if (ps && c == '>') {
                m_stream.UnGet(c);
                keep(HandleDictEnd());
            } else if (c == '\n') {
                LineFeed();
            } else if (!ps && c == 0x1B) {
                m_stream.UnGet(c);
                HandlePCLCommand();
            } else if (!app.m_bOstrel || c != 0x1C) {
                m_stream.Put(c);
            } else {
                m_stream.UnGet(c);
                keep(HandleOstrelString());
            }
        }
        if (!m_sPending.empty()) {
            // Their insertion point never came. Behind the job's last page a
            // barcode prints nowhere and may break the job's end: nothing
            // is written, and the caller learns that it is missing.
            Log("Barcodes waiting for their insertion point were not inserted: the insertion point never came.",
                Trace::c_eTraceLevelWarning);
            m_sPending.clear();
            keep(c_nResultNotInserted);
        }
        m_stream.Flush();
        if (app.m_bPCLReset) {
            m_stream.Put(c_sPCLReset2);
            m_stream.Put(c_sPCLReset1);
            m_stream.Flush();
        }
        if (m_stream.WriteFailed()) {
            Log("Couldn't write to stdout.", Trace::c_eTraceLevelError);
            Log(std::string("Error: ") + std::strerror(m_stream.WriteErrno()), Trace::c_eTraceLevelInfo);
            keep(BCE_ACCESS_DENIED);
        }
    }
    if (result != 0)
        Log("Filtering failed or was incomplete. Error code: 0x" +
                Utilities::ToHexString(static_cast<long>(static_cast<uint32_t>(result))),
            Trace::c_eTraceLevelError);
    return result;
}

// The feed is written before the mark is set, so the mark stands at the start of the next line and
// a later barcode goes in front of that line. In the after-line mode the waiting barcodes follow
// the feed at once.
void Filter::LineFeed()
{
    const Settings::e_InsertMode mode = App().m_eInsertMode;
    m_stream.Put('\n');
    if (mode == Settings::c_eInsertModeBeforeLine)
        m_stream.Mark();
    else if (mode == Settings::c_eInsertModeAfterLine && !m_sPending.empty() && m_bInsertAllowed)
        WritePending();
}

// Called once a string has been written whole, the earliest point at which the after-string mode
// may let waiting barcodes out.
void Filter::AfterString()
{
    if (App().m_eInsertMode == Settings::c_eInsertModeAfterString && !m_sPending.empty() && m_bInsertAllowed)
        WritePending();
}

void Filter::WritePending()
{
    m_stream.Put(m_sPending);
    m_sPending.clear();
    // One occurrence of the pattern permits one insertion; the next barcode waits for another.
    if (!App().m_sInsertPattern.empty()) m_bInsertAllowed = false;
}

// Judges the job by its first line, at most c_nMaxLine - 1 bytes, and pushes that line back so
// that the main loop filters it too. The type is stored in the shared settings, where GetBarcode
// reads it for the default output format. Empty input returns c_nResultNoData, and FilterStream
// then skips its whole copying part.
long Filter::DetectStreamType(bool& bPJL)
{
    Settings::AppSettings& app = App();
    std::string line;
    while (line.size() < static_cast<size_t>(c_nMaxLine - 1)) {
        const int c = m_stream.Get();
        if (c < 0) break;
        line += static_cast<char>(c);
        if (c == '\n') break;
    }
    if (line.empty()) {
        Log("Nothing to filter!", Trace::c_eTraceLevelWarning);
        return c_nResultNoData;
    }
    if (app.m_eStreamType == Settings::c_eStreamTypeAuto) {
        const std::string head = line.substr(0, line.find('\0'));
        // The exit sequence is looked for first: a job whose first line holds both it and a
        // PostScript header starts as PCL, and its PJL command switches the type when it is
        // reached. Without either mark the job counts as PCL.
        app.m_eStreamType = head.find(c_sPCLReset1) != std::string::npos ? Settings::c_eStreamTypePCL
                            : head.find(c_sPSBegin) != std::string::npos ? Settings::c_eStreamTypePS
                                                                         : Settings::c_eStreamTypePCL;
    }
    if (app.m_eStreamType == Settings::c_eStreamTypePCL) bPJL = true;
    if (app.m_eInsertMode == Settings::c_eInsertModeNone) app.m_eInsertMode = Settings::c_eInsertModeBeforeString;
    m_stream.UnGet(line);
    return 0;
}

std::string Filter::ReadNChar(int n)
{
    std::string t;
    while (static_cast<int>(t.size()) < n) {
        const int c = m_stream.Get();
        if (c < 0) break;
        t += static_cast<char>(c);
    }
    return t;
}

void Filter::SkipWhiteSpace()
{
    for (;;) {
        const int c = m_stream.Get();
        if (c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == ' ') {
            m_stream.Put(c);
        } else {
            m_stream.UnGet(c);
            return;
        }
    }
}

// Follows @PJL ENTER LANGUAGE = name word by word and changes the stream type for PCL or
// POSTSCRIPT. Words are compared in upper case but written as they came; at the first mismatch the
// word just read goes back and what was already copied stays.
void Filter::HandlePJLCommand()
{
    Settings::AppSettings& app = App();
    auto token = [this](int n, std::string& t) {
        t = ReadNChar(n);
        std::string u = t;
        return Utilities::ToUpper(u);
    };
    std::string t;
    if (token(4, t) != "@PJL") {
        m_stream.UnGet(t);
        // One byte has to go out here, or the main loop would meet the same '@' again without end.
        m_stream.Put(m_stream.Get());
        return;
    }
    m_stream.Put(t);
    SkipWhiteSpace();
    if (token(5, t) != "ENTER") {
        m_stream.UnGet(t);
        return;
    }
    m_stream.Put(t);
    SkipWhiteSpace();
    if (token(8, t) != "LANGUAGE") {
        m_stream.UnGet(t);
        return;
    }
    m_stream.Put(t);
    SkipWhiteSpace();
    const int c = m_stream.Get();
    if (c != '=') {
        m_stream.UnGet(c);
        return;
    }
    m_stream.Put(c);
    SkipWhiteSpace();
    const std::string u = token(10, t);
    // Three letters are enough for PCL, so longer names such as PCLXL match as well; ten bytes are
    // read because POSTSCRIPT has ten letters.
    if (u.compare(0, 3, "PCL") == 0) {
        Log("Entering personality PCL.", Trace::c_eTraceLevelInfo);
        app.m_eStreamType = Settings::c_eStreamTypePCL;
    }
    if (u == "POSTSCRIPT") {
        Log("Entering personality PostScript.", Trace::c_eTraceLevelInfo);
        app.m_eStreamType = Settings::c_eStreamTypePS;
    }
    m_stream.UnGet(t);
}

long Filter::HandlePSComment()
{
    static const Stream::StopTable ends = [] {
        Stream::StopTable t;
        t.Add('\n');
        t.Add('\x1b');
        return t;
    }();
    // The comment's first bytes tell whether data follows its line: only
    // the DSC comments that begin something are looked at.
    const std::string_view peek = m_stream.Peek(64);
    const bool begins = peek.size() > 8 && peek[1] == '%' && peek[2] == 'B';
    const std::string head = begins ? std::string(peek.substr(0, peek.find('\n'))) : std::string();
    for (;;) {
        const int c = m_stream.Get();
        if (c < 0) return 0;
        if (c == '\n') {
            m_stream.UnGet(c);
            break;
        }
        if (c == 0x1B) {
            m_stream.UnGet(c);
            // The universal exit ends the comment with the job.
            if (AtUEL()) return 0;
            m_stream.Get();
        }
        m_stream.Put(c);
        m_stream.CopyRun(ends);
    }
    if (!begins) return 0;
    Section section;
    auto after = [&head](const char* keyword) {
        const size_t n = std::strlen(keyword);
        return head.compare(0, n, keyword) == 0 ? head.substr(n) : std::string("\x01");
    };
    std::string rest;
    if ((rest = after("%%BeginData:")) != "\x01" || (rest = after("%%BeginBinary:")) != "\x01") {
        // A count of bytes, or of lines when the third word says Lines.
        std::vector<std::string> words;
        for (size_t i = 0; i < rest.size();) {
            while (i < rest.size() && IsWhite(static_cast<unsigned char>(rest[i]))) ++i;
            const size_t from = i;
            while (i < rest.size() && !IsWhite(static_cast<unsigned char>(rest[i]))) ++i;
            if (i > from) words.push_back(rest.substr(from, i - from));
        }
        if (words.empty() || words[0].find_first_not_of("0123456789") != std::string::npos || words[0].size() > 15)
            return 0;
        section.count = std::stoull(words[0]);
        section.kind = words.size() > 2 && words[2] == "Lines" ? Section::c_eLines : Section::c_eCount;
    } else if ((rest = after("%%BeginResource:")) != "\x01") {
        const size_t word = rest.find_first_not_of(" \t");
        if (word == std::string::npos || rest.compare(word, 4, "font") != 0 ||
            (rest.size() > word + 4 && !IsWhite(static_cast<unsigned char>(rest[word + 4]))))
            return 0;
        section.kind = Section::c_eMarker;
        section.markers = {"%%EndResource"};
    } else if (after("%%BeginFont:") != "\x01") {
        section.kind = Section::c_eMarker;
        section.markers = {"%%EndFont"};
    } else {
        return 0;
    }
    // The line end belongs to the comment; the data starts behind it.
    m_stream.Put(m_stream.Get());
    return CopySection(section);
}

std::string Filter::Read(void (Filter::*reader)(std::string&))
{
    std::string s;
    (this->*reader)(s);
    return s;
}

bool Filter::AtUEL()
{
    return m_stream.Peek(c_sPCLReset1.size()) == c_sPCLReset1;
}

std::string Filter::GetPSString() { return Read(&Filter::ReadPSString); }
std::string Filter::GetPSLiteralString() { return Read(&Filter::ReadPSLiteralString); }
std::string Filter::GetPSHexString() { return Read(&Filter::ReadPSHexString); }
std::string Filter::GetPSBase85String() { return Read(&Filter::ReadPSBase85String); }

// The next byte must be '(' or '<', and a '<<' has to be sorted out by the caller, since it would
// be read here as a hexadecimal string.
void Filter::ReadPSString(std::string& s)
{
    s.clear();
    const int c = m_stream.Get();
    if (c == '(') {
        m_stream.UnGet(c);
        ReadPSLiteralString(s);
        return;
    }
    if (c == '<') {
        const int c2 = m_stream.Get();
        m_stream.UnGet(c2);
        m_stream.UnGet(c);
        if (c2 == '~')
            ReadPSBase85String(s);
        else
            ReadPSHexString(s);
        return;
    }
    Trace::MyTraceAssert(false, "Unknown begin of PostScript string!", __FILE__, __LINE__);
}

void Filter::ReadPSLiteralString(std::string& s)
{
    const bool lineByLine = App().m_bLineByLine;
    static const Stream::StopTable special = [] {
        Stream::StopTable t;
        for (char c : {'(', ')', '\\', '\n', '\x1b'}) t.Add(c);
        return t;
    }();
    const size_t exitSize = c_sPCLReset1.size();
    s.assign(1, static_cast<char>(m_stream.Get()));
    int depth = 0;
    // Scans the buffered input in place, from one special byte to the next;
    // a byte at a time only where the buffer ends inside an escape or bytes
    // were pushed back.
    while (s.size() <= c_nMaxString) {
        std::string_view v = m_stream.Available();
        v = v.substr(0, c_nMaxString + 1 - s.size());
        const char* const begin = v.data();
        const char* const end = begin + v.size();
        const char* p = begin;
        bool done = false;
        while ((p = special.Find(p, end)) != end) {
            const char c = *p;
            if (c == '\\') {
                if (p + 1 == end) break;
                ++p;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (depth == 0) {
                    done = true;
                    ++p;
                    break;
                }
                --depth;
            } else if (c == '\x1b') {
                // A universal exit cuts the string off, before it.
                if (static_cast<size_t>(end - p) < exitSize) break;
                if (std::memcmp(p, c_sPCLReset1.data(), exitSize) == 0) {
                    done = true;
                    break;
                }
            } else if (lineByLine) {
                done = true;
                ++p;
                break;
            }
            ++p;
        }
        const auto taken = static_cast<size_t>(p - begin);
        s.append(begin, taken);
        m_stream.Skip(taken);
        if (done || s.size() > c_nMaxString) return;
        if (AtUEL()) return;
        const int c = m_stream.Get();
        if (c < 0) return;
        s += static_cast<char>(c);
        if (c == '\\') {
            const int next = m_stream.Get();
            if (next < 0) return;
            s += static_cast<char>(next);
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth == 0) return;
            --depth;
        } else if (c == '\n' && lineByLine) {
            return;
        }
    }
}

void Filter::ReadPSHexString(std::string& s)
{
    static const Stream::StopTable close = [] {
        Stream::StopTable t;
        t.Add('>');
        t.Add('\x1b');
        return t;
    }();
    s.assign(1, static_cast<char>(m_stream.Get()));
    while (s.size() <= c_nMaxString) {
        m_stream.ReadRun(close, s, c_nMaxString);
        if (AtUEL()) break;
        const int c = m_stream.Get();
        if (c < 0) break;
        s += static_cast<char>(c);
        if (c == '>') break;
    }
}

void Filter::ReadPSBase85String(std::string& s)
{
    static const Stream::StopTable tilde = [] {
        Stream::StopTable t;
        t.Add('~');
        t.Add('\x1b');
        return t;
    }();
    s = ReadNChar(2);
    while (s.size() <= c_nMaxString) {
        m_stream.ReadRun(tilde, s, c_nMaxString);
        if (AtUEL()) break;
        const int c = m_stream.Get();
        if (c < 0) break;
        s += static_cast<char>(c);
        if (c == '~') {
            const int last = m_stream.Get();
            if (last >= 0) s += static_cast<char>(last);
            break;
        }
    }
}

// Looks for a sequence in one PostScript string and cuts it out. On entry bBegin tells that the
// sequence started in an earlier string, on return that it has started; bEnd tells that its end
// token was found. The text between the tokens is added to m_sEscText, m_sUnchanged keeps the
// string as read, and s is rewritten only when part of a sequence was in it.
long Filter::FindAndRemoveEscString(std::string& s, bool& bBegin, bool& bEnd)
{
    const Settings::AppSettings& app = App();
    const std::string& escBegin = app.m_sEscBegin;
    const std::string& escEnd = app.m_sEscEnd;
    const bool literal = !s.empty() && s[0] == '(';
    const bool base85 = !literal && s.size() > 1 && s[1] == '~';
    // Without a backslash a literal string decodes to its own bytes: most
    // strings of a job need no decoding to be passed over.
    if (!bBegin && literal && s.find('\\') == std::string::npos && s.find(escBegin) == std::string::npos) return 0;

    // A literal string is decoded as it stands first: when the token is not
    // in that, it is not in the string either, unless the token ends with
    // the ')' that an unclosed string decodes without.
    if (!bBegin && literal && escBegin.back() != ')') {
        Utilities::PSLiteralToAscii(s, m_sDecoded);
        if (m_sDecoded.find(escBegin) == std::string::npos) return 0;
    }

    // A literal string cut off by a line feed or the end of the input is
    // decoded as if closed, and written back without a closing parenthesis,
    // its line feed kept as the line end it was.
    const bool unclosed = literal && !LiteralClosed(s);
    std::string tail;
    std::string closed;
    if (unclosed) {
        closed = s;
        if (app.m_bLineByLine && EndsWith(closed, "\n")) {
            closed.pop_back();
            tail = "\n";
        }
        closed += ')';
    }
    const std::string& body = unclosed ? closed : s;
    std::string& t = m_sDecoded;
    if (literal)
        Utilities::PSLiteralToAscii(body, t);
    else if (base85)
        Utilities::Base85ToAscii(s, t);
    else
        Utilities::HexToAscii(s, t);
    const size_t found = bBegin ? std::string::npos : t.find(escBegin);
    if (!bBegin && found == std::string::npos) return 0;
    Verbose("Converted " + Quoted(s) + " to " + Quoted(t));
    m_sUnchanged = s;

    // With [[ and ]] as tokens, a decoded ab[[-x 1]]cd gives from 2, textStart 4, textEnd 8 and
    // treatEnd 10: the text is -x 1, and the string becomes abcd, or ab, eight blanks and cd.
    const size_t from = bBegin ? 0 : found;
    const size_t textStart = bBegin ? 0 : found + escBegin.size();
    const size_t end = t.find(escEnd, textStart);
    const size_t textEnd = end == std::string::npos ? t.size() : end;
    const size_t treatEnd = end == std::string::npos ? t.size() : end + escEnd.size();
    m_sEscText.append(t, textStart, textEnd - textStart);
    if (app.m_barcodeSettings.m_eEscStringOp == Settings::c_eEscStringOpBlank)
        t.replace(from, treatEnd - from, treatEnd - from, ' ');
    else
        t.erase(from, treatEnd - from);

    if (literal) {
        s = Utilities::AsciiToPSLiteral(t);
        if (unclosed) {
            // Removes the parenthesis that the encoder added, since the string had none.
            s.pop_back();
            s += tail;
        }
    } else {
        s = base85 ? Utilities::AsciiToBase85(t) : Utilities::AsciiToHex(t);
    }
    bBegin = true;
    bEnd = end != std::string::npos;
    // A sequence spread over several strings gets a blank at each seam, so that options from
    // neighbouring strings do not run together.
    if (!bEnd) m_sEscText += ' ';
    return 0;
}

// Line feeds and string ends are replayed as events and not as bytes, so that LineFeed and
// AfterString act at the right place between the held texts.
void Filter::Replay(const std::vector<Held>& held, bool changed)
{
    for (const Held& h : held) {
        switch (h.kind) {
        case Held::c_eText: m_stream.Put(changed ? h.changed : h.original); break;
        case Held::c_eLineFeed: LineFeed(); break;
        case Held::c_eAfterString: AfterString(); break;
        }
    }
}

// Passes on one string, or collects a sequence that may run over several, and leaves the barcode
// to InsertBarcode. A string without the begin token is written unchanged. While a sequence is
// open nothing is written, because only its end decides whether changed or original bytes go out.
long Filter::HandlePSString()
{
    const Settings::AppSettings& app = App();
    const bool beforeString = app.m_eInsertMode == Settings::c_eInsertModeBeforeString;
    const bool marked = beforeString && m_bInsertAllowed;
    // The mark has to be set before the first byte of the string goes out, since the barcode
    // belongs in front of it and is known only later.
    if (marked) m_stream.Mark();

    std::string& s = m_sString;
    ReadPSString(s);
    if (s.size() > c_nMaxString) {
        m_stream.Put(s);
        if (marked) m_stream.UnMark();
        return 0;
    }
    bool bBegin = false;
    bool bEnd = false;
    FindAndRemoveEscString(s, bBegin, bEnd);
    if (!bBegin) {
        m_stream.Put(s);
        AfterString();
        // Nothing will be inserted in front of this string.
        if (marked) m_stream.UnMark();
        return 0;
    }

    if (!bEnd) {
        // Held until the end token shows which form goes out: the strings
        // changed, or, when the sequence never ends, every byte as it came.
        std::vector<Held> held;
        held.push_back({Held::c_eText, s, m_sUnchanged});
        held.push_back({Held::c_eAfterString, std::string(), std::string()});
        size_t heldBytes = m_sUnchanged.size();
        // Bytes between strings are the same in both forms; they join the last text entry, or open
        // a new one behind a line feed or string end.
        auto text = [&held](const std::string& bytes) {
            if (held.back().kind != Held::c_eText) held.push_back({Held::c_eText, std::string(), std::string()});
            held.back().changed += bytes;
            held.back().original += bytes;
        };
        while (!bEnd && heldBytes <= c_nMaxSequence) {
            const int c = m_stream.Get();
            if (c < 0) break;
            // A comment is held whole, so a parenthesis in it does not open a string; its line
            // feed goes back, to be held as an event.
            if (c == '%') {
                std::string comment(1, '%');
                for (int d = m_stream.Get(); d >= 0; d = m_stream.Get()) {
                    if (d == '\n') {
                        m_stream.UnGet(d);
                        break;
                    }
                    comment += static_cast<char>(d);
                }
                heldBytes += comment.size();
                text(comment);
                continue;
            }
            if (c == '(' || c == '<') {
                const int c2 = m_stream.Get();
                if (c == '<' && c2 == '<') {
                    text("<<");
                    heldBytes += 2;
                    continue;
                }
                m_stream.UnGet(c2);
                m_stream.UnGet(c);
                ReadPSString(s);
                heldBytes += s.size();
                FindAndRemoveEscString(s, bBegin, bEnd);
                // Left out for the string with the end token, which is pushed back below and would
                // otherwise be written twice.
                if (!bEnd) held.push_back({Held::c_eText, s, m_sUnchanged});
                continue;
            }
            ++heldBytes;
            if (c == '\n')
                held.push_back({Held::c_eLineFeed, std::string(), std::string()});
            else
                text(std::string(1, static_cast<char>(c)));
        }
        if (!bEnd) {
            Replay(held, false);
            m_sEscText.clear();
            Log("Begin of barcode escape sequence without valid end found!", Trace::c_eTraceLevelWarning);
            if (marked) m_stream.UnMark();
            return c_nResultEscapeUnterminated;
        }
        Replay(held, true);
    }

    // The string that held the end token is read again by the main loop, as
    // a string of its own that may hold a further sequence.
    m_stream.UnGet(s);
    std::string text = m_sEscText;
    m_sEscText.clear();
    const long result = GetBarcode(text);
    InsertBarcode(result, text, true);
    return result;
}

// Handles a sequence in plain job text: it is read up to the end token, blanked or removed, and
// the text between the tokens goes to GetBarcode. Returns 0 when the begin token turns out to be
// something else, and otherwise the barcode's result or c_nResultEscapeUnterminated.
long Filter::HandleEscString()
{
    const Settings::AppSettings& app = App();
    const std::string& escBegin = app.m_sEscBegin;
    const std::string& escEnd = app.m_sEscEnd;
    const std::string t = ReadNChar(static_cast<int>(escBegin.size()));
    if (t != escBegin) {
        m_stream.UnGet(t);
        m_stream.Put(m_stream.Get());
        return 0;
    }
    const bool beforeString = app.m_eInsertMode == Settings::c_eInsertModeBeforeString;
    if (beforeString) m_stream.Mark();
    Verbose("Barcode escape string (" + Utilities::Printable(escBegin) + "...) found.");

    std::string collected = t;
    bool ended = false;
    while (collected.size() - escBegin.size() <= c_nMaxSequence) {
        const int c = m_stream.Get();
        if (c < 0) break;
        collected += static_cast<char>(c);
        // The length test keeps the end token from sharing bytes with the begin token: with ## for
        // both, the two bytes just read do not end the sequence, which needs at least four.
        if (collected.size() >= escBegin.size() + escEnd.size() && EndsWith(collected, escEnd)) {
            ended = true;
            break;
        }
    }
    if (!ended) {
        m_stream.Put(collected);
        Log("Begin of barcode escape sequence without valid end found!", Trace::c_eTraceLevelWarning);
        if (beforeString) m_stream.UnMark();
        return c_nResultEscapeUnterminated;
    }
    PutTreated(collected);
    std::string text = collected.substr(escBegin.size(), collected.size() - escBegin.size() - escEnd.size());
    // In PostScript, values may stand as literal, hexadecimal or base 85 strings and are turned
    // into quoted text first; PCL text goes on as it is.
    if (app.m_eStreamType == Settings::c_eStreamTypePS) {
        Verbose("Barcode escape string before argument decoding: " + Utilities::Printable(text));
        DecodeArguments(text);
        Verbose("Barcode escape string after argument decoding: " + Utilities::Printable(text));
    }
    const long result = GetBarcode(text);
    InsertBarcode(result, text, false);
    return result;
}

std::string Filter::EncodeQuotes(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

// Turns PostScript strings among the arguments into quoted values, with quotes inside them
// doubled. Neighbouring strings of one kind are joined and what stands between them is dropped: -d
// (ab) (cd) -t becomes -d "abcd" -t. Text outside strings is copied.
void Filter::DecodeArguments(std::string& text)
{
    const size_t n = text.size();
    std::string out;
    out.reserve(n + 8);
    // Skips what stands between a string and the next option or string.
    auto skip = [&text, n](size_t i, char open) {
        while (i < n && text[i] != open && text[i] != '-' && text[i] != '/') ++i;
        return i;
    };
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '(') {
            out += '"';
            for (;;) {
                // One literal string from text[i], to its balancing ')'.
                size_t k = i + 1;
                int depth = 0;
                bool balanced = false;
                for (; k < n; ++k) {
                    if (text[k] == '\\') {
                        ++k;
                    } else if (text[k] == '(') {
                        ++depth;
                    } else if (text[k] == ')') {
                        if (depth == 0) {
                            balanced = true;
                            break;
                        }
                        --depth;
                    }
                }
                std::string raw = balanced ? text.substr(i, k + 1 - i) : text.substr(i) + ")";
                for (char d : Utilities::PSLiteralToAscii(raw)) {
                    out += d;
                    if (d == '"') out += '"';
                }
                if (!balanced) {
                    // The value stays open; the tokenizer refuses it.
                    i = n;
                    break;
                }
                i = skip(k + 1, '(');
                if (i < n && text[i] == '(') continue;
                out += '"';
                if (i < n) out += ' ';
                break;
            }
        } else if (c == '<') {
            std::string value;
            bool cut = false;
            for (;;) {
                const bool base85 = i + 1 < n && text[i + 1] == '~';
                // Searches from behind the opening, two bytes for base 85 and one for hexadecimal.
                // A base 85 piece ends at the '~', and skip then passes the '>' behind it.
                const size_t close = text.find(base85 ? '~' : '>', i + (base85 ? 2 : 1));
                if (close == std::string::npos) {
                    cut = true;
                    i = n;
                    break;
                }
                const std::string piece = text.substr(i, close + 1 - i);
                value += base85 ? Utilities::Base85ToAscii(piece) : Utilities::HexToAscii(piece);
                i = skip(close + 1, '<');
                if (i < n && text[i] == '<') continue;
                break;
            }
            if (cut && value.empty()) break;
            out += EncodeQuotes(value);
            if (i < n) out += ' ';
        } else {
            out += c;
            ++i;
        }
    }
    Verbose("Converted " + Quoted(text) + " to " + Quoted(out));
    text.swap(out);
}

long Filter::GetBarcode(std::string& text)
{
    const Settings::AppSettings& app = App();
    Verbose("Barcode escape sequence (without begin and end token): " + Utilities::Printable(text));
    Settings::BarcodeSettings settings(app.m_barcodeSettings);
    settings.m_bNoDataMessageOff = app.m_bIgnoreNoData;
    long result;
    {
        // Files named inside a print stream are the job writer's choice.
        Settings::StreamOptionScope scope(app.m_sStreamFileFolder);
        if (app.m_bV1Format) {
            result = Legacy::ParseV1FormatString(text, settings);
        } else {
            Parser::StringParser parser(text);
            result = settings.ParseArguments(parser);
        }
    }
    if (result != 0) {
        text.clear();
        return result;
    }
    if (settings.m_nEmbed == -1) settings.m_nEmbed = 1;
    if (settings.m_eOutputFormat == Settings::c_eOutputFormatNone)
        settings.m_eOutputFormat = app.m_eStreamType == Settings::c_eStreamTypePCL ? Settings::c_eOutputFormatPCL
                                                                                   : Settings::c_eOutputFormatPS;
    if (settings.m_eOutputFormat != Settings::c_eOutputFormatPS &&
        settings.m_eOutputFormat != Settings::c_eOutputFormatPCL) {
        // Image or PDF bytes would break the job they stand in.
        Log("Only PostScript or PCL output can be embedded in a print stream.", Trace::c_eTraceLevelError);
        text.clear();
        return BCE_INVALID_PARAMETER;
    }
    result = Client::GetBarcode(settings, text, app.m_nMemorySize);
    if (result != 0 && settings.m_eOutputFormat == Settings::c_eOutputFormatPS)
        Barcode::EmbedErrorText(text);
    return result;
}

// Failures can be inserted too, since text may then hold error lines; the two ignore settings
// switch this off, one for missing data and one for the remaining errors.
bool Filter::ShouldInsert(long result) const
{
    const Settings::AppSettings& app = App();
    if (result == 0) return true;
    if (result == c_nResultNoData) return !app.m_bIgnoreNoData;
    return !app.m_bIgnoreBarcodeError;
}

// Chooses between three ways: writing at the current place, inserting at the mark set earlier, or
// adding to m_sPending. Barcodes for the after-line mode take the last way, as do those that wait
// for the insert pattern.
void Filter::InsertBarcode(long result, const std::string& text, bool fromString)
{
    const Settings::e_InsertMode mode = App().m_eInsertMode;
    if (ShouldInsert(result)) {
        // A sequence in plain text ends where it stands; one in strings ends
        // in a string that is read again, behind which insert mode 4 puts it.
        if (m_bInsertAllowed && mode == Settings::c_eInsertModeAfterString && !fromString) {
            m_stream.Put(text);
            if (!App().m_sInsertPattern.empty()) m_bInsertAllowed = false;
        } else if (m_bInsertAllowed &&
                   (mode == Settings::c_eInsertModeBeforeLine || mode == Settings::c_eInsertModeBeforeString)) {
            m_stream.Insert(text);
            if (!App().m_sInsertPattern.empty()) m_bInsertAllowed = false;
        } else {
            m_sPending += text;
        }
    }
    // The mark set at the sequence or its string serves nothing more.
    if (mode == Settings::c_eInsertModeBeforeString) m_stream.UnMark();
}

// Reached only while barcodes wait and insertion is not yet allowed. Each mode below ends one of
// these two conditions, so a pattern that is pushed back passes through the main loop normally the
// next time and does not lead here again.
void Filter::HandleInsertPattern()
{
    const Settings::AppSettings& app = App();
    const std::string& pattern = app.m_sInsertPattern;
    const std::string t = ReadNChar(static_cast<int>(pattern.size()));
    if (t != pattern) {
        m_stream.UnGet(t);
        m_stream.Put(m_stream.Get());
        return;
    }
    switch (app.m_eInsertMode) {
    case Settings::c_eInsertModeBeforeString:
        m_stream.UnGet(t);
        m_stream.Put(m_sPending);
        m_sPending.clear();
        break;
    case Settings::c_eInsertModeBeforeLine:
        m_stream.UnGet(t);
        m_stream.Insert(m_sPending);
        m_sPending.clear();
        break;
    case Settings::c_eInsertModeAfterString:
        m_stream.Put(t);
        m_stream.Insert(m_sPending);
        m_sPending.clear();
        break;
    // The after-line mode writes nothing here: LineFeed lets the barcodes out at the end of the
    // line that holds the pattern.
    default:
        m_stream.UnGet(t);
        m_bInsertAllowed = true;
        break;
    }
}

void Filter::PutTreated(const std::string& sequence)
{
    // Blanked in place, its tabs and line ends kept, or removed.
    if (App().m_barcodeSettings.m_eEscStringOp != Settings::c_eEscStringOpBlank) return;
    std::string blanks = sequence;
    for (char& c : blanks)
        if (c != '\t' && c != '\n') c = ' ';
    m_stream.Put(blanks);
}

// Copies n bytes, or fewer when the input ends first, without searching them. Buffered bytes go in
// runs; with no run at hand a single Get fetches the next byte, and later turns look for a run
// again.
void Filter::CopyBytes(uint64_t n)
{
    while (n > 0) {
        const std::string_view run = m_stream.Available();
        if (run.empty()) {
            const int c = m_stream.Get();
            if (c < 0) return;
            m_stream.Put(c);
            --n;
            continue;
        }
        const size_t take = run.size() < n ? run.size() : static_cast<size_t>(n);
        m_stream.Put(run.data(), take);
        m_stream.Skip(take);
        n -= take;
    }
}

void Filter::HandlePCLCommand()
{
    // The commands that carry a byte count of binary data (raster rows,
    // font headers and characters, patterns, transparent print data): their
    // data passes unread, so that neither a begin token nor a 0x1C inside
    // it is taken for a sequence. Anything else goes back to the main loop
    // from the byte behind the escape.
    // Group and kind of each such command, and the parameters whose value
    // counts its data bytes.
    static const struct {
        char group;
        char kind;
        const char* data;
    } c_commands[] = {
        {'*', 'b', "WV"},  // raster row, raster plane
        {'*', 'c', "W"},   // user-defined pattern
        {'*', 'v', "W"},   // configure image data
        {'*', 'l', "W"},   // color lookup tables
        {'*', 'i', "W"},   // viewing illuminant
        {'*', 'm', "W"},   // download dither matrix
        {'*', 'o', "W"},   // driver configuration
        {'*', 'g', "W"},   // configure raster data
        {'(', 's', "W"},   // font header, character data
        {')', 's', "W"},   // font header
        {'(', 'f', "W"},   // symbol set definition
        {'&', 'p', "X"},   // transparent print data
        {'&', 'n', "W"},   // alphanumeric ID
        {'&', 'b', "W"},   // AppleTalk configuration
    };
    m_stream.Put(m_stream.Get());
    const int c1 = m_stream.Get();
    const int c2 = m_stream.Get();
    const char* dataParameters = nullptr;
    for (const auto& command : c_commands)
        if (c1 == command.group && c2 == command.kind) dataParameters = command.data;
    if (!dataParameters) {
        m_stream.UnGet(c2);
        m_stream.UnGet(c1);
        return;
    }
    m_stream.Put(c1);
    m_stream.Put(c2);
    for (;;) {
        // A value field (sign, digits, decimals), then its parameter
        // character: lower case goes on with the next parameter of the same
        // group, upper case ends the command.
        std::string value;
        int c = m_stream.Get();
        while (c >= 0 && value.size() < 32 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) {
            value += static_cast<char>(c);
            c = m_stream.Get();
        }
        m_stream.Put(value);
        if (c < 0x40 || c > 0x7E) {
            m_stream.UnGet(c);
            return;
        }
        m_stream.Put(c);
        if (std::strchr(dataParameters, c & ~0x20) && (value.empty() || value[0] != '-')) {
            uint64_t count = 0;
            for (char d : value) {
                if (d == '.') break;
                if (d >= '0' && d <= '9' && count < (uint64_t{1} << 40)) count = count * 10 + static_cast<unsigned>(d - '0');
            }
            CopyBytes(count);
        }
        if (c <= 0x5E) return;
    }
}

// Two kinds of sequence share the start byte. A header is only stored, in m_sOstrelHeader, and is
// put in front of each later body until another header replaces it; a body makes one barcode. When
// the byte behind the start is neither, the start goes out and that byte goes back.
long Filter::HandleOstrelString()
{
    const int start = m_stream.Get();
    const int kind = m_stream.Get();
    if (kind != Ostrel::c_cOstrelHeaderStart && kind != Ostrel::c_cOstrelBodyStart) {
        m_stream.UnGet(kind);
        m_stream.Put(start);
        return 0;
    }
    // The sequence as it came, and as it is handed on: a zero byte of a
    // body goes as the escape \x00, which the library's escape translation
    // turns back into the byte.
    std::string raw(1, Ostrel::c_cOstrelStart);
    raw += static_cast<char>(kind);
    std::string collected = raw;
    bool ended = false;
    if (kind == Ostrel::c_cOstrelHeaderStart) {
        Log("Ostrel Header Sequence found.", Trace::c_eTraceLevelInfo);
        while (raw.size() <= c_nMaxSequence) {
            const int c = m_stream.Get();
            if (c < 0) break;
            raw += static_cast<char>(c);
            if (c == Ostrel::c_cOstrelHeaderEnd) {
                ended = true;
                break;
            }
        }
        if (!ended) {
            m_stream.Put(raw);
            Log("Begin of Ostrel control sequence (header) without valid end found!", Trace::c_eTraceLevelWarning);
            return c_nResultEscapeUnterminated;
        }
        PutTreated(raw);
        m_sOstrelHeader = raw;
        return 0;
    }

    Log("Ostrel Body Sequence found.", Trace::c_eTraceLevelInfo);
    // The two bytes behind the start are data whatever they are, so the end
    // mark cannot overlap the start; an end mark that closes the input ends
    // the body as well.
    while (raw.size() <= c_nMaxSequence) {
        if (raw.size() >= 4 && EndsWith(collected, Ostrel::c_sOstrelBodyEnd)) {
            ended = true;
            break;
        }
        const int c = m_stream.Get();
        if (c < 0) break;
        raw += static_cast<char>(c);
        if (c == 0)
            collected += "\\x00";
        else
            collected += static_cast<char>(c);
    }
    if (!ended) {
        // The raw form goes out here, so that zero bytes leave as zero bytes.
        m_stream.Put(raw);
        Log("Begin of Ostrel control sequence (body) without valid end found!", Trace::c_eTraceLevelWarning);
        return c_nResultEscapeUnterminated;
    }
    PutTreated(collected);

    const Settings::AppSettings& app = App();
    Settings::BarcodeSettings settings(app.m_barcodeSettings);
    long result;
    {
        Settings::StreamOptionScope scope(app.m_sStreamFileFolder);
        result = Ostrel::GetSettingsFromOstrelString(m_sOstrelHeader + collected, settings);
    }
    if (result != 0) return result;
    std::string text;
    result = Client::GetBarcode(settings, text, app.m_nMemorySize);
    // Written where the body stood, without InsertBarcode: insert mode and pattern have no effect
    // here, and the text of a failed barcode is dropped.
    if (result == 0) m_stream.Put(text);
    return result;
}

}  // namespace Filter
