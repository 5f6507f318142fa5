#pragma once

#include "engine/ui/styles/ValueNode.h"

#include <deque>
#include <string>

struct katana_array;
struct katana_value;

namespace F2::ui::styles {

class StyleContext;

// The compiled value of one declaration and its last text. A value without var( is evaluated once;
// one with var( at every use, in the context of that use.
class StyleValue {
public:
    StyleValue() = default;
    StyleValue(const StyleValue&) = delete;
    StyleValue& operator=(const StyleValue&) = delete;

    // One parsed value becomes the root node, several a list node.
    void compile(const katana_array* values);
    std::string evaluate(StyleContext* context);

    bool hasVar() const { return m_hasVar; }
    const ValueNode* root() const { return m_nodes.empty() ? nullptr : &m_nodes.front(); }

private:
    ValueNode* compileValue(const katana_value& value);
    ValueNode* add(std::int32_t kind, std::string text = {});

    std::deque<ValueNode> m_nodes;
    std::string m_text;
    bool m_dirty = true;
    bool m_hasVar = false;
};

// A number as the engine writes it: integers without a point, others in their shortest exact form, an
// exponent (two digits at least) from 10^16 up and below 0.0001.
std::string formatStyleNumber(double value);

} // namespace F2::ui::styles
