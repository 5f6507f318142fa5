#pragma once

#include "engine/text/FormatString.h"
#include "engine/text/FormatStringContext.h"

#include <string>

namespace F2::l10n {

// A shared parsed message with a context of its own, so arguments can be bound one after another.
class LocalizedMessage {
public:
    explicit LocalizedMessage(const std::string& text);
    explicit LocalizedMessage(const char* text);
    explicit LocalizedMessage(const FormatString& message);

    LocalizedMessage& setArgument(const std::string& name, ModelValue value);
    LocalizedMessage& addArgument(ModelValue value);

    std::string toString() const;
    std::string format(const FormatStringContext& context) const;

    const FormatString& message() const { return m_message; }
    FormatStringContext& context() { return m_context; }
    const FormatStringContext& context() const { return m_context; }

private:
    FormatString m_message;
    FormatStringContext m_context;
};

} // namespace F2::l10n
