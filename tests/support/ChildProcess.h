// Runs a file write in a child process, under conditions a test cannot set
// in its own process: unprivileged (as nobody when the tests run as root,
// so that permissions hold) and with a limit on the size of files it may
// write (SIGXFSZ ignored, so that the write fails with EFBIG as on a full
// disk, also for the superuser).
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace zvtest {

// The result of write() in the child; failed when the child could not run
// it or report it.
template <typename Result>
Result WriteInChild(const std::function<Result()>& write, bool unprivileged, rlim_t fileLimit, Result failed)
{
    int fds[2];
    if (pipe(fds) != 0) return failed;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        if (fileLimit) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{fileLimit, fileLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        const Result r = write();
        _exit(::write(fds[1], &r, sizeof r) == sizeof r ? 0 : 3);
    }
    close(fds[1]);
    Result r = failed;
    if (read(fds[0], &r, sizeof r) != sizeof r) r = failed;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return r;
}

}  // namespace zvtest
