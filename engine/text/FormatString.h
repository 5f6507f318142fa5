#pragma once

#include "engine/text/MemoryPool.h"
#include "engine/text/MessagePart.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace F2::l10n {

class FormatStringContext;

// A parsed localised message. Copies share the parsed parts; an empty handle stands for a message
// that failed to parse and formats as an empty text.
class FormatString {
public:
    struct State {
        const details::MessagePart* root = nullptr;
        MemoryPool pool;
    };

    FormatString() = default;
    // Parses the text; a malformed one is logged and leaves the handle empty.
    FormatString(const char* text, std::size_t length);
    explicit FormatString(const std::string& text);
    explicit FormatString(std::string_view text);
    explicit FormatString(const char* text);

    bool isEmpty() const { return !m_state; }
    explicit operator bool() const { return m_state != nullptr; }
    const details::MessagePart* root() const { return m_state ? m_state->root : nullptr; }
    const std::shared_ptr<State>& state() const { return m_state; }

    std::string format(const FormatStringContext& context) const;
    void format(details::OutputBuffer& out, const FormatStringContext& context) const;

private:
    std::shared_ptr<State> m_state;
};

} // namespace F2::l10n
