#pragma once

#include "engine/text/UString.h"

#include <optional>

namespace F2::validation {

// Where a validator reads a value: as a text, a number (a 64-bit float) or a flag; a kind of value the
// provider does not hold is absent.
class IValueProvider {
public:
    virtual ~IValueProvider() = default;
    virtual std::optional<UString> text() const = 0;
    virtual std::optional<double> number() const = 0;
    virtual std::optional<bool> flag() const = 0;
};

// Holds nothing: every query answers absent.
class BasicValueProvider : public IValueProvider {
public:
    std::optional<UString> text() const override { return std::nullopt; }
    std::optional<double> number() const override { return std::nullopt; }
    std::optional<bool> flag() const override { return std::nullopt; }
};

} // namespace F2::validation
