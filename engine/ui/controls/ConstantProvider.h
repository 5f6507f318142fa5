#pragma once

#include "engine/ui/controls/IValueProvider.h"

#include <variant>

namespace F2::validation {

// A fixed text, number or flag; only the query of its own kind answers.
class ConstantProvider : public BasicValueProvider {
public:
    explicit ConstantProvider(UString text)
        : m_value(std::move(text)) {}
    explicit ConstantProvider(double number)
        : m_value(number) {}
    explicit ConstantProvider(bool flag)
        : m_value(flag) {}

    std::optional<UString> text() const override;
    std::optional<double> number() const override;
    std::optional<bool> flag() const override;

private:
    std::variant<UString, double, bool> m_value;
};

} // namespace F2::validation
