#include "engine/text/FormatString.h"

#include "engine/base/Logger.h"
#include "engine/text/FormatStringContext.h"
#include "engine/text/MessageParser.h"

namespace F2::l10n {

FormatString::FormatString(const char* text, std::size_t length) {
    auto state = std::make_shared<State>();
    details::MessageParser parser(state->pool);
    parser.parse(text, length);
    if (parser.failed()) {
        getLogger().error("Failed to parse message '{}': {}", std::string_view(text, length), parser.error());
        return;
    }
    state->root = parser.root();
    m_state = std::move(state);
}

FormatString::FormatString(const std::string& text)
    : FormatString(text.data(), text.size()) {}

FormatString::FormatString(std::string_view text)
    : FormatString(text.data(), text.size()) {}

FormatString::FormatString(const char* text)
    : FormatString(text, text ? std::char_traits<char>::length(text) : 0) {}

void FormatString::format(details::OutputBuffer& out, const FormatStringContext& context) const {
    if (m_state && m_state->root)
        details::formatParts(m_state->root, out, context);
}

std::string FormatString::format(const FormatStringContext& context) const {
    if (!m_state || !m_state->root)
        return {};
    details::OutputBuffer out;
    details::formatParts(m_state->root, out, context);
    return std::string(out.data(), out.size());
}

} // namespace F2::l10n
