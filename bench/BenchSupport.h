// Shared by the benchmarks: a scratch file of this process, in memory
// (/dev/shm) when there is one, since the disk is not what is measured, and
// named by the process so that runs side by side do not meet.
#pragma once

#include <unistd.h>

#include <string>

inline std::string TempFile(const std::string& suffix)
{
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/zv_bench_" + std::to_string(getpid()) + suffix;
}
