#include "engine/net/local/Process.h"

#include "engine/base/Logger.h"
#include "engine/platform/ChildProcess.h"

namespace F2 {

Process::Process(std::string program)
    : m_program(std::move(program)) {}

bool Process::start(std::vector<std::string> arguments) {
    m_arguments = std::move(arguments);
    m_processId = 0;
    if (m_program.empty())
        return false;
    std::vector<std::string> argv;
    argv.reserve(m_arguments.size() + 1);
    argv.push_back(m_program);
    argv.insert(argv.end(), m_arguments.begin(), m_arguments.end());
    platform::SpawnOptions options;
    options.searchPath = false;
    std::optional<platform::ChildProcess> child = platform::ChildProcess::start(argv, options);
    if (!child) {
        getLogger().error("Cannot start process: {}", m_program);
        return false;
    }
    m_processId = child->pid();
    child->detach();
    return true;
}

} // namespace F2
