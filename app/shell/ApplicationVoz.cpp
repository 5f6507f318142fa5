#include "app/shell/ApplicationVoz.h"

#include "engine/core/AppCoreCommon.h"
#include "engine/core/Logger.h"

namespace F2 {

ApplicationVoz::ApplicationVoz(AppCoreCommon& core)
    : m_core(core) {
    m_core.setFrameWork([this] { frameWork(); });
}

ApplicationVoz::~ApplicationVoz() {
    if (!m_exited)
        exit();
    m_core.setFrameWork(nullptr);
}

void ApplicationVoz::run() {
    getLogger().info("Running application...");
    m_running = true;
}

void ApplicationVoz::frameWork() {
    ++m_framesWorked;
}

void ApplicationVoz::exit() {
    if (m_exited)
        return;
    m_exited = true;
    m_running = false;
    getLogger().info("Exiting application...");
}

} // namespace F2
