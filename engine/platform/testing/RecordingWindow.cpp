#include "engine/platform/testing/RecordingWindow.h"

#include <cmath>
#include <fmt/format.h>

namespace F2::platform {

RecordingWindow::RecordingWindow(WindowSize size)
    : m_size(size)
    , m_geometry{0, 0, size.width, size.height} {}

void RecordingWindow::pushEvent(PlatformEvent event) {
    event.windowId = windowId();
    if (event.timeNs == 0)
        event.timeNs = steadyNowNs();
    m_events.push_back(std::move(event));
}

void RecordingWindow::resizeForTesting(WindowSize size) {
    m_size = size;
    if (!m_fullScreen) {
        m_geometry.width = size.width;
        m_geometry.height = size.height;
    }
    PlatformEvent event;
    event.kind = PlatformEventKind::Resize;
    event.width = size.width;
    event.height = size.height;
    pushEvent(std::move(event));
}

void RecordingWindow::show() {
    m_calls.push_back("show");
    m_shown = true;
}

void RecordingWindow::hide() {
    m_calls.push_back("hide");
    m_shown = false;
}

void RecordingWindow::setTitle(const std::string& title) {
    m_calls.push_back("setTitle " + title);
    m_title = title;
}

void RecordingWindow::bringToFront() {
    m_calls.push_back("bringToFront");
    m_minimized = false;
    m_active = true;
}

void RecordingWindow::requestClose() {
    m_calls.push_back("requestClose");
    PlatformEvent event;
    event.kind = PlatformEventKind::CloseRequest;
    pushEvent(std::move(event));
}

WindowSize RecordingWindow::drawableSize() const {
    return {static_cast<int>(std::lround(m_size.width * m_dpiScale)),
            static_cast<int>(std::lround(m_size.height * m_dpiScale))};
}

void RecordingWindow::setGeometry(const WindowRect& rect) {
    m_calls.push_back(fmt::format("setGeometry {},{},{},{}", rect.x, rect.y, rect.width, rect.height));
    m_geometry = rect;
    if (rect.width > 0 && rect.height > 0 && !m_fullScreen && WindowSize{rect.width, rect.height} != m_size)
        resizeForTesting({rect.width, rect.height});
}

bool RecordingWindow::setFullScreen(bool on) {
    m_calls.push_back(fmt::format("setFullScreen {}", on ? 1 : 0));
    if (m_fullScreenFails)
        return false;
    m_fullScreen = on;
    return true;
}

void RecordingWindow::setTextInputRect(const WindowRect& rect) {
    m_calls.push_back(fmt::format("setTextInputRect {},{},{},{}", rect.x, rect.y, rect.width, rect.height));
    m_textInputRect = rect;
}

void RecordingWindow::startTextInput() {
    m_calls.push_back("startTextInput");
    m_textInput = true;
}

void RecordingWindow::stopTextInput() {
    m_calls.push_back("stopTextInput");
    m_textInput = false;
}

bool RecordingWindow::pollEvent(PlatformEvent& event) {
    if (m_events.empty())
        return false;
    event = std::move(m_events.front());
    m_events.pop_front();
    return true;
}

bool RecordingWindow::waitEvent(PlatformEvent& event, int timeoutMs) {
    m_calls.push_back(fmt::format("waitEvent {}", timeoutMs));
    return pollEvent(event);
}

} // namespace F2::platform
