#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace F2::ui::styles {

class StyleContext;

// A node of a compiled declaration value. Functions, var( and cat( keep their name (without "(") as the
// first child.
struct ValueNode {
    enum Kind : std::int32_t { Literal = 0, List = 1, Function = 2, Var = 3, Cat = 4, Operator = 5 };

    std::int32_t kind = Literal;
    std::string text;
    std::vector<ValueNode*> children;

    // The node's text: lists join their parts with one blank before each that is not an operator, functions
    // give "name(" and their arguments joined the same way and ")", cat( concatenates its arguments without
    // operators, var( gives the variable's text found through the context (its fallback, or empty text,
    // when none defines it; empty text without a context).
    std::string evaluate(StyleContext* context) const;
};

} // namespace F2::ui::styles
