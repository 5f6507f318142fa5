#pragma once

namespace F2::html {

// Process-wide developer switches of the engine, which an HTML view sets from its debug flags for the
// duration of one build or one drawing and restores afterwards. UI thread.
struct DebugSwitches {
    // Unsupported attributes, style properties and display values are logged.
    static bool& unsupportedNames();
    // The renderer outlines hovered and selected blocks.
    static bool& renderOverlays();
};

// Sets a switch for the life of the object and restores the previous value.
class ScopedSwitch {
public:
    ScopedSwitch(bool& value, bool on)
        : m_value(value)
        , m_saved(value) {
        m_value = on;
    }
    ~ScopedSwitch() { m_value = m_saved; }
    ScopedSwitch(const ScopedSwitch&) = delete;
    ScopedSwitch& operator=(const ScopedSwitch&) = delete;

private:
    bool& m_value;
    bool m_saved;
};

} // namespace F2::html
