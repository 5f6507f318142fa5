#pragma once

#include "engine/ui/controls/IValueProvider.h"

#include <variant>

namespace F2::validation {

// A fixed text, number or flag; only the query of its own kind answers.
class ConstantProvider : public BasicValueProvider {
public:
    explicit ConstantProvider(UString text)
        : m_value(std::move(text)) {}
    explicit ConstantProvider(std::int64_t number)
        : m_value(number) {}
    explicit ConstantProvider(bool flag)
        : m_value(flag) {}

    std::optional<UString> text() const override;
    std::optional<std::int64_t> number() const override;
    std::optional<bool> flag() const override;

private:
    std::variant<UString, std::int64_t, bool> m_value;
};

} // namespace F2::validation
