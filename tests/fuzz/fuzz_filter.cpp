// The print-stream filter over any stream: the first byte picks the stream
// type, the insert mode and the filter options, the rest is the stream. A
// stream in which no escape sequence can be written (no '$', no hex string,
// no backslash escape, no Ostrel start where those are on) must come out
// byte for byte.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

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
    const bool plain = stream.find_first_of(app.m_bOstrel ? "$<\\\x1c" : "$<\\") == std::string::npos;
    if (plain && ReadBack(out) != stream) std::abort();
    close(in);
    close(out);
    return 0;
}
