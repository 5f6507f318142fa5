#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace F2 {

// Actions that other parts of the program trigger by name ("accept-normal-update"). The handler runs on
// the invoking thread while the registry's lock is held, so a handler never calls the registry.
class ActionRegistry {
public:
    using Handler = std::function<void(const std::string&)>;

    // The process's registry, made on first use and never destroyed.
    static ActionRegistry& instance();

    // Registers the handler under the name, replacing an earlier one.
    void setHandler(const std::string& name, Handler handler);
    // Calls the name's handler with the argument; nothing when the name is not registered.
    void invoke(const std::string& name, const std::string& argument);

private:
    std::mutex m_mutex;
    std::map<std::string, Handler> m_handlers;
};

} // namespace F2
