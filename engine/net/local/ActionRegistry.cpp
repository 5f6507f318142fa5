#include "engine/net/local/ActionRegistry.h"

namespace F2 {

ActionRegistry& ActionRegistry::instance() {
    static auto* registry = new ActionRegistry(); // invoked until the process ends
    return *registry;
}

void ActionRegistry::setHandler(const std::string& name, Handler handler) {
    std::lock_guard lock(m_mutex);
    m_handlers[name] = std::move(handler);
}

void ActionRegistry::invoke(const std::string& name, const std::string& argument) {
    std::lock_guard lock(m_mutex);
    const auto found = m_handlers.find(name);
    if (found != m_handlers.end() && found->second)
        found->second(argument);
}

} // namespace F2
