// The print-stream filter over any stream: the first byte picks the stream
// type, the insert mode and the filter options, the rest is the stream. A
// stream in which no escape sequence can be written (no '$', no hex string,
// no backslash escape, no Ostrel start where those are on) must come out
// byte for byte. With an insert pattern that the stream never holds, every
// barcode (or error text) waits for it and comes only after the end of the
// input, so the output begins with the input with each sequence blanked
// (its TABs and line feeds kept) or removed: exactly so for a stream of
// plain words, where every sequence is one of plain text; for any stream
// without PostScript strings (which are written back in their own
// encoding once a sequence was taken out of them), backslash escapes and
// Ostrel sequences, blanks are the only bytes that replace others, and only
// from a begin token to the end token after it.
#include <sys/mman.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "AppSettings.h"
#include "Barcode.h"
#include "Client.h"
#include "Filter.h"
#include "Trace.h"

namespace {

int MemoryFile(const std::string& bytes)
{
    const int fd = memfd_create("zv_fuzz_filter", MFD_CLOEXEC);
    if (fd < 0) std::abort();
    if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    lseek(fd, 0, SEEK_SET);
    return fd;
}

std::string ReadBack(int fd)
{
    std::string out;
    lseek(fd, 0, SEEK_SET);
    char buf[65536];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    return out;
}

// Where the sequences of the stream lie: from each begin token to the end
// of the first end token after it; a begin token without an end is none.
std::vector<std::pair<size_t, size_t>> Sequences(const std::string& stream, const std::string& begin,
                                                 const std::string& end)
{
    std::vector<std::pair<size_t, size_t>> spans;
    for (size_t at = stream.find(begin); at != std::string::npos; at = stream.find(begin, at)) {
        const size_t close = stream.find(end, at + begin.size());
        if (close == std::string::npos) break;
        spans.emplace_back(at, close + end.size());
        at = close + end.size();
    }
    return spans;
}

bool InSequence(const std::vector<std::pair<size_t, size_t>>& spans, size_t i)
{
    for (const auto& [from, to] : spans)
        if (i >= from && i < to) return true;
    return false;
}

// Words, blanks, TABs and line feeds only: no string, comment, escape or
// printer command can begin.
bool PlainWords(const std::string& stream)
{
    for (const unsigned char c : stream)
        if (!(std::isalnum(c) || c == ' ' || c == '\t' || c == '\n' || c == '$' || c == '_' || c == '-' ||
              c == '=' || c == '.' || c == ','))
            return false;
    return true;
}

void CheckBlankedOrRemoved(const std::string& stream, const std::string& out, bool remove,
                           const Settings::AppSettings& app)
{
    const auto spans = Sequences(stream, app.m_sEscBegin, app.m_sEscEnd);
    if (PlainWords(stream)) {
        std::string expected;
        for (size_t i = 0; i < stream.size(); ++i) {
            if (!InSequence(spans, i))
                expected += stream[i];
            else if (!remove)
                expected += stream[i] == '\t' || stream[i] == '\n' ? stream[i] : ' ';
        }
        if (out.compare(0, expected.size(), expected) != 0) std::abort();
        return;
    }
    if (remove) {
        // Where the bytes removed lie depends on the strings that hold the
        // sequences; up to the first sequence nothing changes.
        const size_t first = spans.empty() ? stream.size() : spans.front().first;
        if (out.compare(0, first, stream, 0, first) != 0) std::abort();
        return;
    }
    if (out.size() < stream.size()) std::abort();
    for (size_t i = 0; i < stream.size(); ++i)
        if (out[i] != stream[i] && (out[i] != ' ' || !InSequence(spans, i))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = [] {
        Trace::g_trace().SetTraceLevel(Trace::c_eTraceLevelOff);
        return Barcode::InitLib(ZV_TEMPLATE_DIR "/") == BCE_OK;
    }();
    if (!started || size == 0) return 0;
    const uint8_t choice = data[0];
    const std::string stream(reinterpret_cast<const char*>(data) + 1, size - 1);

    Settings::AppSettings& app = Client::g_settings();
    app = Settings::AppSettings();
    app.m_eStreamType = static_cast<Settings::e_StreamType>(choice % 3);
    app.m_eInsertMode = static_cast<Settings::e_InsertMode>((choice / 3) % 5);
    app.m_bLineByLine = (choice & 0x20) != 0;
    app.m_sInsertPattern = (choice & 0x40) != 0 ? "PAT" : "";
    if ((choice & 0x80) != 0) app.m_barcodeSettings.m_eEscStringOp = Settings::c_eEscStringOpRemove;
    // Ostrel sequences in streams of odd length.
    app.m_bOstrel = stream.size() % 2 == 1;

    const int in = MemoryFile(stream);
    const int out = MemoryFile(std::string());
    {
        Filter::Filter filter(in, out);
        filter.FilterStream();
    }
    const std::string written = ReadBack(out);
    const bool plain = stream.find_first_of(app.m_bOstrel ? "$<\\\x1c" : "$<\\") == std::string::npos;
    if (plain && written != stream) std::abort();
    if (!app.m_sInsertPattern.empty() && stream.find(app.m_sInsertPattern) == std::string::npos && !app.m_bOstrel &&
        stream.find_first_of("(<\\") == std::string::npos)
        CheckBlankedOrRemoved(stream, written, (choice & 0x80) != 0, app);
    close(in);
    close(out);
    return 0;
}
