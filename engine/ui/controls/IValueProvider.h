#pragma once

#include "engine/text/UString.h"

#include <cstdint>
#include <optional>

namespace F2::validation {

// Where a validator reads a value: as a text, a number or a flag; a kind of value the provider does not hold
// is absent.
class IValueProvider {
public:
    virtual ~IValueProvider() = default;
    virtual std::optional<UString> text() const = 0;
    virtual std::optional<std::int64_t> number() const = 0;
    virtual std::optional<bool> flag() const = 0;
};

// Holds nothing: every query answers absent.
class BasicValueProvider : public IValueProvider {
public:
    std::optional<UString> text() const override { return std::nullopt; }
    std::optional<std::int64_t> number() const override { return std::nullopt; }
    std::optional<bool> flag() const override { return std::nullopt; }
};

} // namespace F2::validation
