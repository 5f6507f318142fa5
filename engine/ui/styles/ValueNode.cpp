#include "engine/ui/styles/ValueNode.h"

#include "engine/ui/styles/StyleContext.h"

namespace F2::ui::styles {

namespace {

// Texts joined left to right, one blank before each part that is not an operator (when something came
// before it).
void join(std::string& text, const ValueNode& node, StyleContext* context, bool blankBeforeFirst) {
    bool first = true;
    for (std::size_t i = node.kind == ValueNode::List ? 0 : 1; i < node.children.size(); ++i) {
        const ValueNode* child = node.children[i];
        const bool blank =
            child->kind != ValueNode::Operator && (blankBeforeFirst || !first) && !text.empty();
        if (blank)
            text += ' ';
        text += child->evaluate(context);
        first = false;
    }
}

} // namespace

std::string ValueNode::evaluate(StyleContext* context) const {
    switch (kind) {
    case Literal:
    case Operator:
        return text;
    case List: {
        std::string result;
        join(result, *this, context, true);
        return result;
    }
    case Function: {
        std::string result = children.empty() ? std::string() : children.front()->text;
        result += '(';
        std::string arguments;
        join(arguments, *this, context, false);
        return result + arguments + ')';
    }
    case Cat: {
        std::string result;
        for (std::size_t i = 1; i < children.size(); ++i) {
            if (children[i]->kind != Operator)
                result += children[i]->evaluate(context);
        }
        return result;
    }
    case Var: {
        if (!context || children.size() < 2)
            return {};
        const std::string name = children[1]->evaluate(context);
        if (auto found = context->resolveVariable(name))
            return *found;
        return children.size() > 3 ? children[3]->evaluate(context) : std::string();
    }
    default:
        return {};
    }
}

} // namespace F2::ui::styles
