#pragma once

#include <cstdint>
#include <string>

namespace F2::ui::styles {

class IStyleElement;

struct AttributeCondition {
    enum Operator : std::int32_t {
        None = 0,
        Equals = 1,
        Present = 2,
        Word = 3,
        Hyphen = 4,
        Contains = 5,
        StartsWith = 6,
        EndsWith = 7,
    };

    // Compares the element's attribute text; a presence test never matches.
    bool matches(const IStyleElement& element) const;

    std::int32_t op = None;
    std::string name;
    std::string value;
};

} // namespace F2::ui::styles
