#include "engine/platform/ChildProcess.h"

#include "engine/base/Logger.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace F2::platform {

namespace {

std::optional<int> exitCodeOf(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return std::nullopt;
}

// Collects a child's exit in the background so that it leaves no zombie behind.
void reapLater(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawnattr_init(&m_attributes);
        // The child starts with no blocked signals and default handlers, whatever this process has set.
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&m_attributes, &defaults);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

} // namespace

std::optional<ChildProcess> ChildProcess::start(const std::vector<std::string>& argv,
                                                const SpawnOptions& options) {
    if (argv.empty() || argv.front().empty()) {
        getLogger().error("Cannot start a program without a name");
        return std::nullopt;
    }
    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    SpawnSetup setup;
    int pipeFds[2] = {-1, -1};
    if (options.captureOutput) {
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
            getLogger().error("Cannot start '{}': {}", argv.front(), std::strerror(errno));
            return std::nullopt;
        }
        posix_spawn_file_actions_adddup2(&setup.m_actions, pipeFds[1], STDOUT_FILENO);
    }
    // Sockets, pipes and locks of this program stay here, whatever flags they were opened with.
    posix_spawn_file_actions_addclosefrom_np(&setup.m_actions, STDERR_FILENO + 1);
    if (!options.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&setup.m_actions, options.workingDirectory.c_str());

    pid_t pid = -1;
    const bool search = options.searchPath && argv.front().find('/') == std::string::npos;
    const int result = search ? posix_spawnp(&pid, arguments[0], &setup.m_actions, &setup.m_attributes,
                                             arguments.data(), environ)
                              : posix_spawn(&pid, arguments[0], &setup.m_actions, &setup.m_attributes,
                                            arguments.data(), environ);
    if (pipeFds[1] >= 0)
        ::close(pipeFds[1]);
    if (result != 0) {
        if (pipeFds[0] >= 0)
            ::close(pipeFds[0]);
        getLogger().error("Cannot start '{}': {}", argv.front(), std::strerror(result));
        return std::nullopt;
    }
    return ChildProcess(pid, pipeFds[0]);
}

std::optional<int> ChildProcess::run(const std::vector<std::string>& argv, const SpawnOptions& options) {
    std::optional<ChildProcess> child = start(argv, options);
    if (!child)
        return std::nullopt;
    return child->wait();
}

bool ChildProcess::openUrl(const std::string& url) {
    // xdg-open would take a leading "-" as an option.
    if (url.empty() || url.front() == '-') {
        getLogger().error("Refusing to open the address '{}'", url);
        return false;
    }
    std::optional<ChildProcess> child = start({"xdg-open", url});
    if (!child)
        return false;
    child->detach();
    return true;
}

ChildProcess::ChildProcess(pid_t pid, int outputFd)
    : m_pid(pid)
    , m_outputFd(outputFd) {}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_pid(other.m_pid)
    , m_outputFd(other.m_outputFd)
    , m_exitCode(other.m_exitCode) {
    other.m_pid = -1;
    other.m_outputFd = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        release();
        m_pid = other.m_pid;
        m_outputFd = other.m_outputFd;
        m_exitCode = other.m_exitCode;
        other.m_pid = -1;
        other.m_outputFd = -1;
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    release();
}

void ChildProcess::release() {
    if (m_outputFd >= 0) {
        ::close(m_outputFd);
        m_outputFd = -1;
    }
    if (m_pid > 0 && !m_exitCode)
        reapLater(m_pid);
    m_pid = -1;
}

void ChildProcess::detach() {
    release();
}

std::optional<int> ChildProcess::wait() {
    if (m_exitCode)
        return m_exitCode;
    if (m_pid <= 0)
        return std::nullopt;
    int status = 0;
    pid_t result;
    while ((result = ::waitpid(m_pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (result != m_pid) {
        getLogger().error("Cannot wait for process {}: {}", m_pid, std::strerror(errno));
        return std::nullopt;
    }
    m_exitCode = exitCodeOf(status);
    return m_exitCode;
}

std::optional<int> ChildProcess::tryWait() {
    if (m_exitCode || m_pid <= 0)
        return m_exitCode;
    int status = 0;
    const pid_t result = ::waitpid(m_pid, &status, WNOHANG);
    if (result == m_pid)
        m_exitCode = exitCodeOf(status);
    return m_exitCode;
}

bool ChildProcess::isRunning() {
    return m_pid > 0 && !tryWait();
}

std::string ChildProcess::readOutput() {
    std::string output;
    if (m_outputFd < 0)
        return output;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(m_outputFd, buffer, sizeof buffer);
        if (got > 0) {
            output.append(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    ::close(m_outputFd);
    m_outputFd = -1;
    return output;
}

} // namespace F2::platform
