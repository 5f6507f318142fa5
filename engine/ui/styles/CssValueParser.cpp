#include "engine/ui/styles/CssValueParser.h"

#include "engine/renderer/Color.h"
#include "engine/ui/styles/KatanaParser.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace F2::ui::styles {

namespace {

using namespace core::css;

constexpr double pi = 3.141592653589793;

CSSValuePtr convert(const katana_value& value);

std::shared_ptr<const CSSArray> convertAll(const katana_array* values) {
    std::vector<CSSValuePtr> items;
    for (unsigned int i = 0; values && i < values->length; ++i) {
        if (CSSValuePtr item = convert(*static_cast<const katana_value*>(values->data[i])))
            items.push_back(std::move(item));
    }
    return std::make_shared<const CSSArray>(std::move(items));
}

std::uint8_t colorByte(double fraction) {
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    return static_cast<std::uint8_t>(clamped * 255 + 0.5);
}

// rgb(r, g, b) and rgba(r, g, b, a): the numbers between the commas; anything else gives no colour.
CSSValuePtr colorFunction(const katana_array* args) {
    const unsigned int count = args ? args->length : 0;
    if (count != 5 && count != 7)
        return nullptr;
    auto number = [&](unsigned int index) {
        return static_cast<const katana_value*>(args->data[index])->fValue;
    };
    const double alpha = count == 7 ? number(6) : 1.0;
    return std::make_shared<CSSColor>(colorByte(number(0) / 255), colorByte(number(2) / 255),
                                      colorByte(number(4) / 255), colorByte(alpha));
}

// Arguments grouped at the commas: a group of one value stands as itself, a larger one as an array.
CSSValuePtr otherFunction(const std::string& name, const katana_array* args) {
    std::vector<CSSValuePtr> arguments;
    std::vector<CSSValuePtr> group;
    auto closeGroup = [&] {
        if (group.size() == 1)
            arguments.push_back(group.front());
        else if (group.size() > 1)
            arguments.push_back(std::make_shared<CSSArray>(group));
        group.clear();
    };
    for (unsigned int i = 0; args && i < args->length; ++i) {
        const auto& arg = *static_cast<const katana_value*>(args->data[i]);
        if (arg.unit == KATANA_VALUE_PARSER_OPERATOR && arg.op == ',') {
            closeGroup();
            continue;
        }
        if (CSSValuePtr converted = convert(arg))
            group.push_back(std::move(converted));
    }
    closeGroup();
    return std::make_shared<CSSFunction>(name.substr(0, name.size() - 1),
                                         std::make_shared<const CSSArray>(std::move(arguments)));
}

CSSValuePtr convert(const katana_value& value) {
    const double n = value.fValue;
    const auto text = [&] { return std::string(value.string ? value.string : ""); };
    switch (value.unit) {
    case KATANA_VALUE_NUMBER:
        return std::make_shared<CSSNumber>(n);
    case KATANA_VALUE_PERCENTAGE:
        return std::make_shared<CSSDistance>(n, CSSDistance::Percent);
    case KATANA_VALUE_EMS:
        return std::make_shared<CSSDistance>(n, CSSDistance::Em);
    case KATANA_VALUE_PX:
        return std::make_shared<CSSDistance>(n, CSSDistance::Pixels);
    case KATANA_VALUE_CM:
        return std::make_shared<CSSDistance>(n * 96 / 2.54, CSSDistance::Pixels);
    case KATANA_VALUE_MM:
        return std::make_shared<CSSDistance>(n * 96 / 25.4, CSSDistance::Pixels);
    case KATANA_VALUE_IN:
        return std::make_shared<CSSDistance>(n * 96, CSSDistance::Pixels);
    case KATANA_VALUE_PT:
        return std::make_shared<CSSDistance>(n * 96 / 72, CSSDistance::Pixels);
    case KATANA_VALUE_PC:
        return std::make_shared<CSSDistance>(n * 16, CSSDistance::Pixels);
    case KATANA_VALUE_DEG:
        return std::make_shared<CSSAngle>(n * pi / 180);
    case KATANA_VALUE_RAD:
        return std::make_shared<CSSAngle>(n);
    case KATANA_VALUE_GRAD:
        return std::make_shared<CSSAngle>(n * pi / 200);
    case KATANA_VALUE_TURN:
        return std::make_shared<CSSAngle>(n * 2 * pi);
    case KATANA_VALUE_STRING:
    case KATANA_VALUE_URI:
    case KATANA_VALUE_UNICODE_RANGE:
        return std::make_shared<CSSString>(text());
    case KATANA_VALUE_IDENT: {
        bool recognised = false;
        const std::string word = text();
        const Color color = parseColorString(word, &recognised);
        if (recognised)
            return std::make_shared<CSSColor>(color.r, color.g, color.b, color.a);
        return std::make_shared<CSSString>(word);
    }
    case KATANA_VALUE_PARSER_HEXCOLOR: {
        const Color color = parseColorString("#" + text());
        return std::make_shared<CSSColor>(color.r, color.g, color.b, color.a);
    }
    case KATANA_VALUE_PARSER_FUNCTION: {
        const std::string name = value.function && value.function->name ? value.function->name : "";
        if (name.size() <= 1)
            return nullptr;
        if (name.rfind("rgb(", 0) == 0 || name.rfind("rgba(", 0) == 0)
            return colorFunction(value.function->args);
        return otherFunction(name, value.function->args);
    }
    case KATANA_VALUE_PARSER_LIST:
        return convertAll(value.list);
    default:
        return nullptr;
    }
}

} // namespace

core::css::CSSValuePtr parseCssValue(const char* text, std::size_t length) {
    if (!text || length == 0)
        return nullptr;
    katana_output* output = katana_parse_text(text, length, KatanaParserModeValue);
    if (!output)
        return nullptr;
    CSSValuePtr result;
    const katana_array* values = output->values;
    if (values && values->length == 1)
        result = convert(*static_cast<const katana_value*>(values->data[0]));
    else if (values && values->length > 1)
        result = convertAll(values);
    katana_release_output(output);
    return result;
}

void installCssValueParser() {
    core::css::setValueParser(parseCssValue);
}

} // namespace F2::ui::styles
