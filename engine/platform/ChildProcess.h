#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace F2::platform {

struct SpawnOptions {
    // Empty: the caller's working folder.
    std::string workingDirectory;
    // Look the program up in PATH when it has no "/".
    bool searchPath = true;
    // Collect what the child writes to its standard output (read with readOutput()).
    bool captureOutput = false;
};

// A program started with an argument vector; never through a shell, so each
// argument reaches the child exactly as given.
class ChildProcess {
public:
    // argv[0] is the program. Nothing, logged, when it cannot be started.
    static std::optional<ChildProcess> start(const std::vector<std::string>& argv,
                                             const SpawnOptions& options = {});
    // Starts, waits and returns the exit code (see wait()).
    static std::optional<int> run(const std::vector<std::string>& argv, const SpawnOptions& options = {});
    // Opens an address in the user's browser through xdg-open and does not wait.
    // Returns false, logged, for an empty address, one that would read as an option, or a failed start.
    static bool openUrl(const std::string& url);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A child still running is left running; its exit is collected in the background.
    ~ChildProcess();

    pid_t pid() const { return m_pid; }
    // The exit code, or 128 + the signal number when a signal ended it.
    // Nothing when the child was already collected or cannot be waited for.
    std::optional<int> wait();
    // Like wait() but returns nothing at once while the child runs.
    std::optional<int> tryWait();
    bool isRunning();
    // With captureOutput: reads the child's output to its end. Call before wait()
    // when the output may be larger than a pipe holds.
    std::string readOutput();
    // Stops caring about the child: its exit is collected in the background.
    void detach();

private:
    ChildProcess(pid_t pid, int outputFd);
    void release();

    pid_t m_pid = -1;
    int m_outputFd = -1;
    std::optional<int> m_exitCode;
};

} // namespace F2::platform
