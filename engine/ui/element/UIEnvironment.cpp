#include "engine/ui/element/UIEnvironment.h"

#include "engine/platform/LockKeys.h"

#include <chrono>

namespace F2 {

namespace {

class SystemEnvironment final : public UIEnvironment {
public:
    std::int64_t elapsedMs() override {
        using namespace std::chrono;
        static const auto base = steady_clock::now();
        return duration_cast<milliseconds>(steady_clock::now() - base).count();
    }
    std::int64_t wallTicks() override {
        using namespace std::chrono;
        return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
    }
    std::int64_t frameDurationNs() override { return 16'666'667; }
    void postDelayed(std::function<void()>, std::int64_t) override {}
    void setClipboardText(const std::string&) override {}
    void setCursorId(int id) override { m_cursor = id; }
    int cursorId() override { return m_cursor; }
    void playSound(const std::string&) override {}

private:
    int m_cursor = 0;
};

UIEnvironment* g_installed = nullptr;

} // namespace

UIEnvironment& UIEnvironment::current() {
    static SystemEnvironment builtIn;
    return g_installed ? *g_installed : builtIn;
}

void UIEnvironment::setCurrent(UIEnvironment* environment) {
    g_installed = environment;
}

void UIEnvironment::clearCurrent(UIEnvironment* environment) {
    if (g_installed == environment)
        g_installed = nullptr;
}

std::uint16_t UIEnvironment::lockKeyState(int which) {
    return platform::lockKeyState(which);
}

bool& UIDebugSwitches::developerMode() {
    static bool on = false;
    return on;
}

bool& UIDebugSwitches::automationOverlay() {
    static bool on = false;
    return on;
}

} // namespace F2
