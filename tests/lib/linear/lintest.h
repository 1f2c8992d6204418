// Test helpers for the linear encoders: a record with internal data set up
// directly, pattern expansion to modules, and zint as an outside encoder.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "linear/linear.h"
#include "support/Record.h"
#include "zorvanta.h"

extern char** environ;

namespace lintest {

// A record of the given type whose internal data holds data as 1-byte
// elements (and a terminating 0) and whose pattern buffer is empty.
class Rec : public zvtest::Record {
public:
    Rec(int type, const std::string& data, int patternSize = 10240)
    {
        BCSetBCType(bc, type);
        bc->eBCType = type;  // also where the setter refuses to prepare empty data
        SetData(data);
        AllocPattern(patternSize);
    }

    void SetData(const std::string& data) { SetIntData(data); }
    std::string Data() const { return IntData(); }
};

// len characters drawn from set, and len digits.
inline std::string RandomFrom(std::mt19937& rng, const std::string& set, int len)
{
    std::string s;
    for (int i = 0; i < len; ++i) s += set[rng() % set.size()];
    return s;
}
inline std::string RandomDigits(std::mt19937& rng, int len) { return RandomFrom(rng, "0123456789", len); }

// Widths in modules of the classes 'A'.. (bars) and 'a'.. (spaces).
struct Widths {
    std::vector<int> bars;
    std::vector<int> spaces;
};

inline Widths W(std::vector<int> bars, std::vector<int> spaces) { return Widths{std::move(bars), std::move(spaces)}; }

// Modules ('1' bar, '0' space) of a pattern; guard, add-on and colour bytes
// carry no width.
inline std::string Modules(const std::string& pattern, const Widths& w)
{
    std::string out;
    for (unsigned char c : pattern) {
        if (c >= 'A' && c <= 'Z') {
            const size_t k = c - 'A';
            EXPECT_LT(k, w.bars.size()) << "bar class " << c << " has no width";
            if (k < w.bars.size()) out.append(static_cast<size_t>(w.bars[k]), '1');
        } else if (c >= 'a' && c <= 'z') {
            const size_t k = c - 'a';
            EXPECT_LT(k, w.spaces.size()) << "space class " << c << " has no width";
            if (k < w.spaces.size()) out.append(static_cast<size_t>(w.spaces[k]), '0');
        } else if (c < 0x80) {
            ADD_FAILURE() << "unexpected pattern byte " << int(c);
        }
    }
    return out;
}

inline std::string Trim(const std::string& m)
{
    const size_t a = m.find('1');
    if (a == std::string::npos) return "";
    const size_t b = m.rfind('1');
    return m.substr(a, b - a + 1);
}

// Runs a program without a shell and returns its standard output.
inline std::string Run(const std::vector<std::string>& args)
{
    int fds[2];
    if (pipe(fds) != 0) return "";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", 0, 0);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buf[4096];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(fds[0]);
    return out;
}

// The first module row of zint's symbol (4 bits per hex digit), trimmed to
// its first and last bar. Every byte of data goes through zint's escapes.
inline std::string Zint(int symbology, const std::string& data, const std::vector<std::string>& extra = {})
{
    std::string esc;
    for (unsigned char c : data) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            esc += static_cast<char>(c);
        } else {
            char b[8];
            snprintf(b, sizeof b, "\\x%02X", c);
            esc += b;
        }
    }
    std::vector<std::string> args = {"zint", "-b", std::to_string(symbology), "--esc", "--dump", "-d", esc};
    args.insert(args.end(), extra.begin(), extra.end());
    const std::string out = Run(args);
    std::string bits;
    for (char c : out) {
        if (c == '\n') break;
        if (c == ' ') continue;
        const int v = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (v < 0) return "";
        for (int k = 3; k >= 0; --k) bits += ((v >> k) & 1) ? '1' : '0';
    }
    return Trim(bits);
}

inline bool HaveZint()
{
    static const bool have = !Zint(8, "A").empty();
    return have;
}

#define REQUIRE_ZINT() \
    if (!lintest::HaveZint()) GTEST_SKIP() << "zint command line not installed"

}  // namespace lintest
