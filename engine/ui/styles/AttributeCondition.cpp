#include "engine/ui/styles/AttributeCondition.h"

#include "engine/ui/styles/IStyleElement.h"

namespace F2::ui::styles {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

} // namespace

bool AttributeCondition::matches(const IStyleElement& element) const {
    const std::string text = element.getAttribute(name);
    switch (op) {
    case None:
        return true;
    case Equals:
        return text == value;
    case Present:
        return false;
    case Word: {
        // Only the first occurrence is tried.
        const std::size_t at = text.find(value);
        if (at == std::string::npos)
            return false;
        const std::size_t end = at + value.size();
        return (at == 0 || isBlank(text[at - 1])) && (end == text.size() || isBlank(text[end]));
    }
    case Hyphen:
        return text == value || (text.size() > value.size() && text.compare(0, value.size(), value) == 0 &&
                                 text[value.size()] == '-');
    case Contains:
        return text.find(value) != std::string::npos;
    case StartsWith:
        return text.compare(0, value.size(), value) == 0;
    case EndsWith:
        return text.size() >= value.size() &&
               text.compare(text.size() - value.size(), value.size(), value) == 0;
    default:
        return false;
    }
}

} // namespace F2::ui::styles
