// Files that options name (datafile, bcfile). Options of the command line
// and of the configuration file come from the person who runs the program;
// options inside a print stream come from whoever wrote the print job, who
// must not read what the program's account can read. While a
// StreamOptionScope lives, such files are refused, or read only from the
// folder the configuration file names for them.
#ifndef ZORVANTA_APP_OPTIONFILES_H
#define ZORVANTA_APP_OPTIONFILES_H

#include <cstddef>
#include <cstdio>
#include <string>

namespace Settings {

// Largest file read on behalf of a print stream.
constexpr size_t c_nMaxStreamFileSize = 1u << 20;
// Largest file an option of the command line or the configuration file
// names: far above the library's data limit and the longest settings line,
// small enough that a device or a runaway file is cut off.
constexpr size_t c_nMaxOptionFileSize = 64u << 20;

class StreamOptionScope {
public:
    // folder: where print streams may read files from; empty: nowhere.
    explicit StreamOptionScope(const std::string& folder);
    ~StreamOptionScope();
    StreamOptionScope(const StreamOptionScope&) = delete;
    StreamOptionScope& operator=(const StreamOptionScope&) = delete;

    static bool Active();

private:
    bool m_bOuter;
    std::string m_sOuterFolder;
};

// Opens a file named by an option for reading, each refusal with an error
// line naming the file and the reason. Outside a print stream the path is
// opened as given, and anything but a folder is read (a FIFO, /dev/stdin),
// up to c_nMaxOptionFileSize bytes. Inside one only a regular file of at
// most c_nMaxStreamFileSize bytes is read, and none at all unless a folder
// is set: then a relative path is taken inside the folder, and the file must
// resolve to a place inside it (no links leading out). Null when refused or not opened; when the file could not be opened,
// errno says why (0 when it was refused with a line of its own).
std::FILE* OpenOptionFile(const std::string& path);

}  // namespace Settings

#endif
