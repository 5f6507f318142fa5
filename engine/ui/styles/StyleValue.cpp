#include "engine/ui/styles/StyleValue.h"

#include "engine/ui/styles/KatanaTypes.h"

#include <cstring>
#include <fmt/format.h>

namespace F2::ui::styles {

std::string formatStyleNumber(double value) {
    return fmt::format("{}", value);
}

ValueNode* StyleValue::add(std::int32_t kind, std::string text) {
    ValueNode& node = m_nodes.emplace_back();
    node.kind = kind;
    node.text = std::move(text);
    return &node;
}

void StyleValue::compile(const katana_array* values) {
    if (!values || values->length == 0)
        return;
    if (values->length == 1) {
        compileValue(*static_cast<const katana_value*>(values->data[0]));
    } else {
        ValueNode* list = add(ValueNode::List);
        for (unsigned int i = 0; i < values->length; ++i)
            list->children.push_back(compileValue(*static_cast<const katana_value*>(values->data[i])));
    }
    for (const ValueNode& node : m_nodes)
        m_hasVar = m_hasVar || node.kind == ValueNode::Var;
}

ValueNode* StyleValue::compileValue(const katana_value& value) {
    const auto text = [](const char* string) { return std::string(string ? string : ""); };
    switch (value.unit) {
    case KATANA_VALUE_NUMBER:
        if (value.isInt)
            return add(ValueNode::Literal, fmt::format("{}", value.iValue));
        return add(ValueNode::Literal, formatStyleNumber(value.fValue));
    case KATANA_VALUE_PX:
        return add(ValueNode::Literal, formatStyleNumber(value.fValue));
    // Absolute lengths become pixels at 96 per inch.
    case KATANA_VALUE_CM:
        return add(ValueNode::Literal, formatStyleNumber(value.fValue * 96 / 2.54));
    case KATANA_VALUE_MM:
        return add(ValueNode::Literal, formatStyleNumber(value.fValue * 96 / 25.4));
    case KATANA_VALUE_IN:
        return add(ValueNode::Literal, formatStyleNumber(value.fValue * 96));
    case KATANA_VALUE_PT:
        return add(ValueNode::Literal, formatStyleNumber(value.fValue * 96 / 72));
    case KATANA_VALUE_PC:
        return add(ValueNode::Literal, formatStyleNumber(value.fValue * 96 / 6));
    case KATANA_VALUE_PERCENTAGE:
    case KATANA_VALUE_DEG:
    case KATANA_VALUE_RAD:
    case KATANA_VALUE_GRAD:
    case KATANA_VALUE_TURN:
    case KATANA_VALUE_MS:
    case KATANA_VALUE_S:
        return add(ValueNode::Literal, text(value.raw));
    case KATANA_VALUE_STRING:
    case KATANA_VALUE_IDENT:
    case KATANA_VALUE_URI:
    case KATANA_VALUE_UNICODE_RANGE:
        return add(ValueNode::Literal, text(value.string));
    case KATANA_VALUE_PARSER_HEXCOLOR:
        return add(ValueNode::Literal, "#" + text(value.string));
    case KATANA_VALUE_PARSER_OPERATOR:
        return add(ValueNode::Operator, std::string(1, value.op));
    case KATANA_VALUE_PARSER_FUNCTION: {
        const std::string name = text(value.function ? value.function->name : nullptr);
        const std::string bare = name.empty() ? name : name.substr(0, name.size() - 1);
        const std::int32_t kind = name == "var("   ? ValueNode::Var
                                  : name == "cat(" ? ValueNode::Cat
                                                   : ValueNode::Function;
        ValueNode* function = add(kind);
        function->children.push_back(add(ValueNode::Literal, bare));
        if (const katana_array* args = value.function ? value.function->args : nullptr) {
            for (unsigned int i = 0; i < args->length; ++i)
                function->children.push_back(compileValue(*static_cast<const katana_value*>(args->data[i])));
        }
        return function;
    }
    case KATANA_VALUE_PARSER_LIST: {
        ValueNode* list = add(ValueNode::List);
        if (value.list) {
            for (unsigned int i = 0; i < value.list->length; ++i)
                list->children.push_back(
                    compileValue(*static_cast<const katana_value*>(value.list->data[i])));
        }
        return list;
    }
    default:
        return add(ValueNode::Literal);
    }
}

std::string StyleValue::evaluate(StyleContext* context) {
    if (m_nodes.empty())
        return {};
    if (m_hasVar || m_dirty) {
        m_text = m_nodes.front().evaluate(context);
        m_dirty = false;
    }
    return m_text;
}

} // namespace F2::ui::styles
