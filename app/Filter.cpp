#include "Filter.h"

#include <cerrno>
#include <cstring>

#include "AppSettings.h"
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

}  // namespace

Filter::Filter() : Filter(STDIN_FILENO, STDOUT_FILENO) {}

Filter::Filter(int inFd, int outFd)
    : m_stream(inFd, outFd),
      m_bInsertAllowed(App().m_sInsertPattern.empty())
{
}

Filter::~Filter() = default;

void Filter::BuildStops(bool bPJL)
{
    // Every byte at which the main loop does more than copy it.
    const Settings::AppSettings& app = App();
    Stream::StopTable stops;
    if (!app.m_sInsertPattern.empty()) stops.Add(app.m_sInsertPattern[0]);
    if (!app.m_sEscBegin.empty()) stops.Add(app.m_sEscBegin[0]);
    if (app.m_eInsertMode == Settings::c_eInsertModeBeforeLine || app.m_eInsertMode == Settings::c_eInsertModeAfterLine)
        stops.Add('\n');
    if (app.m_bOstrel) stops.Add(Ostrel::c_cOstrelStart);
    if (bPJL) stops.Add('@');
    m_stopsPCL = stops;
    // PCL commands with binary data, whose bytes are passed over.
    if (app.m_bOstrel) m_stopsPCL.Add('\x1b');
    stops.Add('%');
    stops.Add('(');
    stops.Add('<');
    m_stopsPS = stops;
}

long Filter::FilterStream()
{
    Settings::AppSettings& app = App();
    m_stream.Flush();
    bool bPJL = false;
    long result = DetectStreamType(bPJL);
    if (result == 0) {
        if (app.m_bPCLReset) {
            m_stream.Put(c_sPCLReset1);
            m_stream.Put(c_sPCLReset2);
        }
        BuildStops(bPJL);
        auto keep = [&result](long r) {
            if (result == 0) result = r;
        };
        const std::string& escBegin = app.m_sEscBegin;
        const std::string& pattern = app.m_sInsertPattern;
        while (!m_stream.WriteFailed()) {
            const bool ps = app.m_eStreamType == Settings::c_eStreamTypePS;
            m_stream.CopyRun(ps ? m_stopsPS : m_stopsPCL);
            const int c = m_stream.Get();
            if (c < 0) break;
            if (!m_sPending.empty() && !pattern.empty() && c == static_cast<unsigned char>(pattern[0]) &&
                !m_bInsertAllowed) {
                m_stream.UnGet(c);
                HandleInsertPattern();
            } else if (c == '@' && bPJL) {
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
                HandlePSComment();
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
            } else if (c == '\n') {
                LineFeed();
            } else if (app.m_bOstrel && !ps && c == 0x1B) {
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

void Filter::LineFeed()
{
    const Settings::e_InsertMode mode = App().m_eInsertMode;
    m_stream.Put('\n');
    if (mode == Settings::c_eInsertModeBeforeLine)
        m_stream.Mark();
    else if (mode == Settings::c_eInsertModeAfterLine && !m_sPending.empty() && m_bInsertAllowed)
        WritePending();
}

void Filter::AfterString()
{
    if (App().m_eInsertMode == Settings::c_eInsertModeAfterString && !m_sPending.empty() && m_bInsertAllowed)
        WritePending();
}

void Filter::WritePending()
{
    m_stream.Put(m_sPending);
    m_sPending.clear();
    if (!App().m_sInsertPattern.empty()) m_bInsertAllowed = false;
}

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

void Filter::HandlePSComment()
{
    static const Stream::StopTable lineFeed = [] {
        Stream::StopTable t;
        t.Add('\n');
        return t;
    }();
    for (;;) {
        const int c = m_stream.Get();
        if (c < 0) return;
        if (c == '\n') {
            m_stream.UnGet(c);
            return;
        }
        m_stream.Put(c);
        m_stream.CopyRun(lineFeed);
    }
}

std::string Filter::Read(void (Filter::*reader)(std::string&))
{
    std::string s;
    (this->*reader)(s);
    return s;
}

std::string Filter::GetPSString() { return Read(&Filter::ReadPSString); }
std::string Filter::GetPSLiteralString() { return Read(&Filter::ReadPSLiteralString); }
std::string Filter::GetPSHexString() { return Read(&Filter::ReadPSHexString); }
std::string Filter::GetPSBase85String() { return Read(&Filter::ReadPSBase85String); }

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
        for (char c : {'(', ')', '\\', '\n'}) t.Add(c);
        return t;
    }();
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
        return t;
    }();
    s.assign(1, static_cast<char>(m_stream.Get()));
    while (s.size() <= c_nMaxString) {
        m_stream.ReadRun(close, s, c_nMaxString);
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
        return t;
    }();
    s = ReadNChar(2);
    while (s.size() <= c_nMaxString) {
        m_stream.ReadRun(tilde, s, c_nMaxString);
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
            s.pop_back();
            s += tail;
        }
    } else {
        s = base85 ? Utilities::AsciiToBase85(t) : Utilities::AsciiToHex(t);
    }
    bBegin = true;
    bEnd = end != std::string::npos;
    if (!bEnd) m_sEscText += ' ';
    return 0;
}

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

long Filter::HandlePSString()
{
    const Settings::AppSettings& app = App();
    const bool beforeString = app.m_eInsertMode == Settings::c_eInsertModeBeforeString;
    const bool marked = beforeString && m_bInsertAllowed;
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
        auto text = [&held](const std::string& bytes) {
            if (held.back().kind != Held::c_eText) held.push_back({Held::c_eText, std::string(), std::string()});
            held.back().changed += bytes;
            held.back().original += bytes;
        };
        while (!bEnd && heldBytes <= c_nMaxSequence) {
            const int c = m_stream.Get();
            if (c < 0) break;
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
        text = Utilities::AsciiToPSLiteral(text) + " show";
    return result;
}

bool Filter::ShouldInsert(long result) const
{
    const Settings::AppSettings& app = App();
    if (result == 0) return true;
    if (result == c_nResultNoData) return !app.m_bIgnoreNoData;
    return !app.m_bIgnoreBarcodeError;
}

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
    // data passes unread, so that a 0x1C inside it is not taken for an
    // Ostrel sequence. Anything else goes back to the main loop from the
    // byte behind the escape.
    m_stream.Put(m_stream.Get());
    const int c1 = m_stream.Get();
    const int c2 = m_stream.Get();
    const bool binary = (c1 == '*' && (c2 == 'b' || c2 == 'c' || c2 == 'v')) ||
                        ((c1 == '(' || c1 == ')') && c2 == 's') || (c1 == '&' && c2 == 'p');
    if (!binary) {
        m_stream.UnGet(c2);
        m_stream.UnGet(c1);
        return;
    }
    m_stream.Put(c1);
    m_stream.Put(c2);
    const int dataParameter = c1 == '&' ? 'X' : 'W';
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
        if ((c & ~0x20) == dataParameter && (value.empty() || value[0] != '-')) {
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
    if (result == 0) m_stream.Put(text);
    return result;
}

}  // namespace Filter
