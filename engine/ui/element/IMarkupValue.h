#pragma once

#include <string>

namespace F2 {

class ModelIndex;

// A markup attribute value as the element takes it: its text, and, when it names model data, its
// evaluation for a model row. The layout reader's values implement it.
class IMarkupValue {
public:
    virtual ~IMarkupValue() = default;
    virtual bool hasModelBinding() const = 0;
    // The text and placeholder parts joined.
    virtual std::string toString() const = 0;
    virtual std::string evaluate(const ModelIndex& index) const = 0;
};

} // namespace F2
