#pragma once

#include "engine/text/UString.h"
#include "engine/ui/widgets/InputState.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace F2::test {

// Keys and typed characters through the input state to the focused element, as the window delivers them,
// spaced as a person types (characters that follow a fired shortcut within a millisecond are dropped).
class KeyboardInput {
public:
    // The next event time.
    std::int64_t nextTime() { return m_timeNs += 20'000'000; }
    // Presses the keys in order, then releases them in reverse order.
    void keys(std::initializer_list<std::int32_t> codes) {
        InputState& input = InputState::instance();
        for (std::int32_t code : codes)
            input.pushKey(code, true, nextTime());
        for (auto it = std::rbegin(codes); it != std::rend(codes); ++it)
            input.pushKey(*it, false, nextTime());
        input.processEvents();
    }
    void key(std::int32_t code) { keys({code}); }
    // One event per code point.
    void type(const std::string& utf8) {
        InputState& input = InputState::instance();
        for (char32_t c : UString::fromUtf8(utf8).toUtf32())
            input.pushCharacter(static_cast<std::uint32_t>(c), nextTime());
        input.processEvents();
    }

private:
    std::int64_t m_timeNs = 1'000'000'000;
};

} // namespace F2::test
