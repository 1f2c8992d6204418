#include "FileOutput.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace qcl {

namespace {

FileWriteResult Fail(FileWriteResult result, int err, int* error)
{
    if (error) *error = err;
    return result;
}

// Makes a new file beside target with a name no other file has; -1 with
// errno set when none can be made.
int CreateBeside(const std::string& target, mode_t mode, std::string& temp)
{
    static const char c_letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6] = {};
        if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
            // Without random bytes the name is still unique through O_EXCL.
            const unsigned long seed = static_cast<unsigned long>(::getpid()) * 7919u + static_cast<unsigned long>(attempt);
            for (size_t i = 0; i < sizeof random; ++i) random[i] = static_cast<unsigned char>(seed >> (i * 5));
        }
        temp = target + ".";
        for (unsigned char r : random) temp += c_letters[r % (sizeof c_letters - 1)];
        // O_EXCL: never a file or link that is already there.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

void SyncFolderOf(const std::string& target)
{
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

}  // namespace

bool WriteAll(int fd, const FilePiece* pieces, size_t count)
{
    std::vector<iovec> parts;
    parts.reserve(count);
    for (size_t i = 0; i < count; ++i)
        if (pieces[i].size) parts.push_back(iovec{const_cast<void*>(pieces[i].data), pieces[i].size});
    size_t first = 0;
    while (first < parts.size()) {
        const int n = static_cast<int>(std::min<size_t>(parts.size() - first, IOV_MAX));
        const ssize_t written = ::writev(fd, parts.data() + first, n);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        auto done = static_cast<size_t>(written);
        for (; first < parts.size() && done >= parts[first].iov_len; ++first) done -= parts[first].iov_len;
        if (done) {
            parts[first].iov_base = static_cast<uint8_t*>(parts[first].iov_base) + done;
            parts[first].iov_len -= done;
        }
    }
    return true;
}

FileWriteResult WriteWholeFile(const char* path, const FilePiece* pieces, size_t count, mode_t newMode, bool durable,
                               int* error)
{
    if (!path || !*path) return Fail(FileWriteResult::CannotOpen, ENOENT, error);
    struct stat st {};
    // Only a link needs its target found; any other file is replaced where
    // the path names it, through whatever folders lead there.
    bool exists = ::lstat(path, &st) == 0;
    const bool link = exists && S_ISLNK(st.st_mode);
    if (link) exists = ::stat(path, &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        const int fd = ::open(path, O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) return Fail(FileWriteResult::CannotOpen, errno, error);
        const bool written = WriteAll(fd, pieces, count);
        int err = errno;
        const bool closed = ::close(fd) == 0;
        if (written && !closed) err = errno;
        return written && closed ? FileWriteResult::Ok : Fail(FileWriteResult::WriteFailed, err, error);
    }
    std::string target = path;
    if (exists) {
        if (char* real = link ? ::realpath(path, nullptr) : nullptr) {
            target = real;
            std::free(real);
        }
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return Fail(FileWriteResult::CannotOpen, errno, error);
    }
    std::string temp;
    // A new file is made with the mode it keeps, so the umask (or a
    // default ACL) applies as it would to the file itself; the replacement
    // of an existing one stays private until it has that file's bits.
    const int fd = CreateBeside(target, exists ? 0600 : newMode, temp);
    if (fd < 0) return Fail(FileWriteResult::CannotOpen, errno, error);
    bool ok = true;
    if (exists) {
        // Only the superuser may hand a file to another owner; otherwise
        // the new file stays the writer's.
        if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) && ::fchown(fd, st.st_uid, st.st_gid) != 0)
            errno = 0;
        ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    }
    ok = ok && WriteAll(fd, pieces, count) && (!durable || ::fsync(fd) == 0);
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return Fail(FileWriteResult::WriteFailed, err, error);
    }
    if (durable) SyncFolderOf(target);
    return FileWriteResult::Ok;
}

}  // namespace qcl
