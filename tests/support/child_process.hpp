#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace test_support {

// Runs `child` in a forked process and answers its exit code, or -signal when a signal ended it. The child is ended
// by SIGALRM once `seconds` have passed, so a part that hangs fails its test instead of holding up the run; an
// exception leaving `child` ends it with 99 (rather than unwinding into the test runner's copy in the child).
template <typename Child>
int InChild(Child child, unsigned seconds = 30) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(seconds);
        int code = 99;
        try {
            code = child();
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace test_support
