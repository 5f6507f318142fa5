#pragma once

#include "engine/ui/element/UIEnvironment.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace F2::test {

// An environment whose clock the test drives; delayed tasks run when the test says a frame passed.
// Installs itself while it lives.
class TestUIEnvironment final : public UIEnvironment {
public:
    TestUIEnvironment() { UIEnvironment::setCurrent(this); }
    ~TestUIEnvironment() override { UIEnvironment::clearCurrent(this); }
    TestUIEnvironment(const TestUIEnvironment&) = delete;
    TestUIEnvironment& operator=(const TestUIEnvironment&) = delete;

    std::int64_t elapsedMs() override { return m_nowMs; }
    std::int64_t wallTicks() override { return m_nowMs * 10'000; }
    std::int64_t frameDurationNs() override { return m_frameNs; }
    void postDelayed(std::function<void()> task, std::int64_t delayMs) override {
        m_tasks.push_back({m_nowMs + std::max<std::int64_t>(delayMs, 0), std::move(task)});
    }
    void setClipboardText(const std::string& utf8) override { clipboard = utf8; }
    void setCursorId(int id) override { cursor = id; }
    int cursorId() override { return cursor; }
    void playSound(const std::string& name) override { sounds.push_back(name); }
    std::string clipboardText() override { return clipboard; }
    std::vector<std::uint8_t> clipboardImage() override { return clipboardPixels; }
    bool isWindowActive(float, float) override { return windowActive; }
    std::uint16_t lockKeyState(int which) override { return which == 0 && capsLock ? 1 : 0; }
    void startTextInput() override { textInputActive = true; }
    void stopTextInput() override { textInputActive = false; }
    void setTextInputKind(int kind) override { textInputKind = kind; }
    void setTextInputRect(float left, float top, float right, float bottom) override {
        textInputRect = {left, top, right, bottom};
    }
    bool isVirtualKeyboardMode() override { return virtualKeyboardMode; }
    bool isVirtualKeyboardShown() override { return virtualKeyboardShown; }
    bool isVirtualKeyboardSliding() override { return virtualKeyboardSliding; }
    MVPlatformIME* showVirtualKeyboard(bool show, const std::string& text, std::uint32_t, std::uint32_t, bool,
                                       int kind) override {
        if (!virtualKeyboardMode)
            return nullptr;
        virtualKeyboardShown = show;
        keyboardRequests.push_back({show, text, kind});
        return ime;
    }

    void advance(std::int64_t ms) { m_nowMs += ms; }
    void setNow(std::int64_t ms) { m_nowMs = ms; }
    void setFrameDurationNs(std::int64_t ns) { m_frameNs = ns; }
    // Runs the tasks that are due, as the start of a frame does; tasks they post wait for the next call.
    void runDueTasks() {
        std::vector<Task> due;
        for (auto it = m_tasks.begin(); it != m_tasks.end();) {
            if (it->dueMs <= m_nowMs) {
                due.push_back(std::move(*it));
                it = m_tasks.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& task : due)
            task.run();
    }
    std::size_t pendingTaskCount() const { return m_tasks.size(); }

    std::string clipboard;
    int cursor = 0;
    std::vector<std::string> sounds;
    std::vector<std::uint8_t> clipboardPixels;
    bool windowActive = true;
    bool capsLock = false;
    bool textInputActive = false;
    int textInputKind = -1;
    std::vector<float> textInputRect;
    bool virtualKeyboardMode = false;
    bool virtualKeyboardShown = false;
    bool virtualKeyboardSliding = false;
    struct KeyboardRequest {
        bool show;
        std::string text;
        int kind;
    };
    std::vector<KeyboardRequest> keyboardRequests;
    // What showVirtualKeyboard hands out in keyboard mode.
    MVPlatformIME* ime = nullptr;

private:
    struct Task {
        std::int64_t dueMs;
        std::function<void()> run;
    };
    std::int64_t m_nowMs = 100'000;
    std::int64_t m_frameNs = 16'000'000;
    std::vector<Task> m_tasks;
};

} // namespace F2::test
