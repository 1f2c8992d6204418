#include "OptionFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Trace.h"
#include "Util.h"

namespace Settings {

namespace {

struct Memory {
    std::string bytes;
    size_t pos;
};

bool g_bActive = false;
std::string g_sFolder;

void Refuse(const std::string& text, const std::string& path)
{
    Trace::g_trace().WriteLnExt(text + Utilities::Printable(path), Trace::c_eTraceLevelError);
}

// The canonical form of a path, or empty.
std::string Resolve(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return std::string();
    std::string out(real);
    std::free(real);
    return out;
}

// Where an open descriptor leads, with every link resolved.
std::string ResolveDescriptor(int fd)
{
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::vector<char> buf(PATH_MAX + 1);
    const ssize_t n = ::readlink(link.c_str(), buf.data(), buf.size() - 1);
    if (n <= 0 || static_cast<size_t>(n) >= buf.size() - 1) return std::string();
    return std::string(buf.data(), static_cast<size_t>(n));
}

}  // namespace

StreamOptionScope::StreamOptionScope(const std::string& folder) : m_bOuter(g_bActive), m_sOuterFolder(g_sFolder)
{
    g_bActive = true;
    g_sFolder = folder;
}

StreamOptionScope::~StreamOptionScope()
{
    g_bActive = m_bOuter;
    g_sFolder = m_sOuterFolder;
}

bool StreamOptionScope::Active() { return g_bActive; }

namespace {

// Reads what an open descriptor holds, at most limit bytes, as a FILE
// reading those bytes from memory. A folder is refused, so that it is not
// read as an empty file; so are devices, FIFOs and sockets unless
// anyKind (the person at the shell means /dev/stdin or a pipe), and, with a
// folder, a file that lies outside it; each refusal with a line naming the
// file and the reason. The limit holds for every kind, so that /dev/zero
// cannot grow the program without end. Closes the descriptor.
std::FILE* ReadWhole(int fd, const std::string& path, const std::string& folder, size_t limit, bool anyKind)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || (!anyKind && !S_ISREG(st.st_mode))) {
        ::close(fd);
        Refuse(S_ISDIR(st.st_mode) ? "A folder is not a file: " : "Only regular files are read: ", path);
        return nullptr;
    }
    if (!folder.empty()) {
        const std::string where = ResolveDescriptor(fd);
        const bool inside = where.size() > folder.size() && where.compare(0, folder.size(), folder) == 0 &&
                            (folder == "/" || where[folder.size()] == '/');
        if (!inside) {
            ::close(fd);
            Refuse("Only regular files inside the folder for print streams are read: ", path);
            return nullptr;
        }
    }
    // The bytes are taken at once, up to the limit, so that a file that
    // grows while it is read cannot pass it.
    std::string content;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            Refuse(std::string("Couldn't read file (") + std::strerror(err) + "): ", path);
            return nullptr;
        }
        if (n == 0) break;
        content.append(buf, static_cast<size_t>(n));
        if (content.size() > limit) {
            ::close(fd);
            Refuse("File too large (at most " + std::to_string(limit) + " bytes): ", path);
            return nullptr;
        }
    }
    ::close(fd);
    // The readers take a FILE: one that reads these bytes from memory.
    cookie_io_functions_t io{};
    io.read = [](void* cookie, char* into, size_t size) -> ssize_t {
        auto* memory = static_cast<Memory*>(cookie);
        const size_t n = std::min(size, memory->bytes.size() - memory->pos);
        std::memcpy(into, memory->bytes.data() + memory->pos, n);
        memory->pos += n;
        return static_cast<ssize_t>(n);
    };
    io.close = [](void* cookie) -> int {
        delete static_cast<Memory*>(cookie);
        return 0;
    };
    auto* memory = new Memory{std::move(content), 0};
    std::FILE* file = ::fopencookie(memory, "r", io);
    if (!file) delete memory;
    return file;
}

// A file of a print stream is opened non-blocking, so that a FIFO cannot
// stall the program before it is seen for what it is; one of the command
// line waits for its writer, as any reader of a FIFO does. A failure leaves
// errno for the caller's message.
int OpenForReading(const std::string& path, bool blocking)
{
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (blocking ? 0 : O_NONBLOCK));
}

}  // namespace

std::FILE* OpenOptionFile(const std::string& path)
{
    errno = 0;
    if (!g_bActive) {
        const int fd = OpenForReading(path, true);
        return fd < 0 ? nullptr : ReadWhole(fd, path, std::string(), c_nMaxOptionFileSize, true);
    }
    if (g_sFolder.empty()) {
        Refuse("Files are not read on behalf of a print stream: ", path);
        return nullptr;
    }
    const std::string folder = Resolve(g_sFolder);
    if (folder.empty()) {
        Refuse("The folder for files of print streams cannot be found: ", g_sFolder);
        return nullptr;
    }
    const std::string full = !path.empty() && path[0] == '/' ? path : folder + "/" + path;
    const int fd = OpenForReading(full, false);
    return fd < 0 ? nullptr : ReadWhole(fd, path, folder, c_nMaxStreamFileSize, false);
}

}  // namespace Settings
