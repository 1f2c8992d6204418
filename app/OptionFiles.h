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

// Opens a file named by an option for reading. Outside a print stream the
// path is opened as given. Inside one it is refused with an error line,
// unless a folder is set: then a relative path is taken inside the folder,
// and only a regular file that resolves to a place inside the folder and
// holds at most c_nMaxStreamFileSize bytes is read (no links leading out,
// no devices, FIFOs or sockets). Null when refused or not opened.
std::FILE* OpenOptionFile(const std::string& path);

}  // namespace Settings

#endif
