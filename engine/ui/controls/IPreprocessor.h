#pragma once

namespace F2::validation {

// Rewrites a candidate text before it is judged or stored (trims it, unifies the decimal separator).
// Immutable once made and shared by whoever holds it.
template <class Text> class IPreprocessor {
public:
    virtual ~IPreprocessor() = default;
    virtual Text process(const Text& text) const = 0;
};

} // namespace F2::validation
