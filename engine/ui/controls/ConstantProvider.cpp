#include "engine/ui/controls/ConstantProvider.h"

namespace F2::validation {

std::optional<UString> ConstantProvider::text() const {
    if (const auto* text = std::get_if<UString>(&m_value))
        return *text;
    return std::nullopt;
}

std::optional<double> ConstantProvider::number() const {
    if (const auto* number = std::get_if<double>(&m_value))
        return *number;
    return std::nullopt;
}

std::optional<bool> ConstantProvider::flag() const {
    if (const auto* flag = std::get_if<bool>(&m_value))
        return *flag;
    return std::nullopt;
}

} // namespace F2::validation
