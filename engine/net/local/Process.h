#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace F2 {

// A program started with an argument vector, never through a shell, and not waited for.
class Process {
public:
    explicit Process(std::string program);

    // Starts the program with the arguments. False after "Cannot start process: {}" when it cannot be
    // started.
    bool start(std::vector<std::string> arguments = {});

    const std::string& program() const { return m_program; }
    const std::vector<std::string>& arguments() const { return m_arguments; }
    // The id of the last started process; 0 before a start succeeded.
    pid_t processId() const { return m_processId; }

private:
    std::string m_program;
    std::vector<std::string> m_arguments;
    pid_t m_processId = 0;
};

} // namespace F2
