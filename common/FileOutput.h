// Writing a file whole or not at all, for every output of the library and
// the program that goes to a named file.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace qcl {

// One stretch of the bytes to write; the pieces follow each other.
struct FilePiece {
    const void* data;
    size_t size;
};

enum class FileWriteResult {
    Ok,
    CannotOpen,   // the file, or the new one beside it, could not be made or opened
    WriteFailed,  // a write, the close or the final rename failed
};

// Writes every piece to an open descriptor, on through short writes and
// interruptions; false with errno set when it takes no more.
bool WriteAll(int fd, const FilePiece* pieces, size_t count);

// Writes the pieces to the file at path. A regular file, or one that does
// not exist yet, is written to a new file beside it (made with O_EXCL) that
// is renamed over it only once every byte is written, so a full disk or a
// size limit leaves the old file as it was and no new file behind. An
// existing file must be writable, as opening it for writing would require,
// and its replacement keeps its permission bits (and, where allowed, its
// owner); a new file gets newMode less the umask, as creating it would
// give. A link is followed to the file it names. An existing device or FIFO
// is written directly. durable: the bytes and the rename reach the disk
// before the call returns. On failure *error holds the errno of the step
// that failed.
FileWriteResult WriteWholeFile(const char* path, const FilePiece* pieces, size_t count, mode_t newMode, bool durable,
                               int* error);

}  // namespace qcl
