#pragma once

#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace F2::test {

// Runs `body` in a child process that has no right to read or write files it is not allowed to: when
// the tests run as root, the child first becomes the "nobody" user (and group). Folders the body uses
// must be open to others. Answers the child's exit code (what `body` returned), or -1 when it did not
// exit normally. The body must not use test assertions: they would stay in the child.
inline int runWithoutRootRights(const std::function<int()>& body) {
    constexpr uid_t nobody = 65534;
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            ::_exit(125);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace F2::test
