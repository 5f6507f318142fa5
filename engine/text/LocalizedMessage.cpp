#include "engine/text/LocalizedMessage.h"

namespace F2::l10n {

LocalizedMessage::LocalizedMessage(const std::string& text)
    : m_message(text) {}

LocalizedMessage::LocalizedMessage(const char* text)
    : m_message(text) {}

LocalizedMessage::LocalizedMessage(const FormatString& message)
    : m_message(message) {}

LocalizedMessage& LocalizedMessage::setArgument(const std::string& name, ModelValue value) {
    m_context.setArgument(name, std::move(value));
    return *this;
}

LocalizedMessage& LocalizedMessage::addArgument(ModelValue value) {
    m_context.addArgument(std::move(value));
    return *this;
}

std::string LocalizedMessage::toString() const {
    return m_message.format(m_context);
}

std::string LocalizedMessage::format(const FormatStringContext& context) const {
    return m_message.format(context);
}

} // namespace F2::l10n
