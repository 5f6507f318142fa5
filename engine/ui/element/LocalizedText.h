#pragma once

#include "engine/base/Signal.h"
#include "engine/text/FormatString.h"
#include "engine/text/FormatStringContext.h"
#include "engine/ui/element/UIElement.h"

#include <memory>
#include <string>

namespace F2 {

// An element's localised text: a key and its message (or a message set directly) with the arguments it is
// formatted with. While it has a key it follows language changes.
class UIElement::LocalizedText {
public:
    explicit LocalizedText(UIElement* owner)
        : m_owner(owner) {}

    // A new key re-subscribes to language changes and looks its message up; the arguments are dropped.
    void setKey(const std::string& key);
    void setMessage(const l10n::FormatString& message);
    void setArgument(std::size_t index, const std::string& value);
    void setNamedArgument(const std::string& name, const std::string& value);
    void setParameter(const std::string& text);
    // Formats the message into the owner's text layout.
    void applyText();

    const std::string& key() const { return m_key; }
    bool messageSetDirectly() const { return m_direct; }
    bool subscribed() const { return m_subscription != nullptr; }
    // A copy bound to another element (cloning).
    std::unique_ptr<LocalizedText> cloneFor(UIElement* owner) const;

private:
    void subscribe();
    bool shouldApply() const { return !m_key.empty() || m_direct; }

    std::string m_key;
    l10n::FormatString m_message;
    l10n::FormatStringContext m_context;
    std::shared_ptr<callback<void()>> m_subscription;
    UIElement* m_owner;
    bool m_direct = false;
};

} // namespace F2
