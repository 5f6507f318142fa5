#include "engine/renderer/canvas/Pen.h"

#include "engine/base/Logger.h"
#include "engine/css/CSSValue.h"

#include <array>
#include <cstring>

namespace F2::renderer::canvas {

namespace {

const std::array<std::vector<float>, 5>& builtinPatterns() {
    static const std::array<std::vector<float>, 5> patterns = {
        std::vector<float>{}, std::vector<float>{}, std::vector<float>{4.0f, 1.0f},
        std::vector<float>{1.0f, 1.0f}, std::vector<float>{4.0f, 1.0f, 1.0f, 1.0f}};
    return patterns;
}

std::int32_t styleForPattern(const std::vector<float>& pattern) {
    return pattern.size() < 2 ? Pen::Solid : Pen::CustomDash;
}

} // namespace

Pen::Pen(std::uint32_t color, float width, std::uint32_t style, std::uint32_t capStyle,
         std::uint32_t joinStyle)
    : color(color)
    , dashPattern(builtinDashPattern(style))
    , width(width)
    , style(style)
    , capStyle(capStyle)
    , joinStyle(joinStyle) {}

Pen Pen::defaultPen(std::int32_t style) {
    Pen pen;
    pen.style = style;
    return pen;
}

const std::vector<float>& Pen::builtinDashPattern(std::int32_t style) {
    static const std::vector<float> none;
    return style >= 0 && static_cast<std::size_t>(style) < builtinPatterns().size()
               ? builtinPatterns()[static_cast<std::size_t>(style)]
               : none;
}

void Pen::setDashPattern(std::vector<float> pattern) {
    dashPattern = std::move(pattern);
    style = styleForPattern(dashPattern);
}

void Pen::setColorSource(IPenColorSource* source) {
    colorSource = source;
    style = source ? ColorSourced : styleForPattern(dashPattern);
}

std::optional<Pen> Pen::fromCss(const char* text, std::size_t length) {
    if (!text)
        return std::nullopt;
    if (length == 0)
        length = std::strlen(text);
    const core::css::CSSValuePtr value = core::css::parseValue(text, length);
    return fromCssValue(value.get(), std::string_view(text, length));
}

std::optional<Pen> Pen::fromCssValue(const core::css::CSSValue* value, std::string_view text) {
    using core::css::CSSColor;
    using core::css::CSSFunction;
    using core::css::CSSValue;
    if (!value)
        return std::nullopt;
    std::uint32_t color = 0xFF000000u;
    float width = 1.0f;
    auto fail = [&](const char* message) -> std::optional<Pen> {
        getLogger().error(fmt::runtime(message), text, text.size());
        return std::nullopt;
    };
    if (value->type() == CSSValue::Color) {
        color = static_cast<const CSSColor*>(value)->color();
    } else if (core::css::cssLengthValue(value, width)) {
    } else if (value->type() == CSSValue::Function &&
               static_cast<const CSSFunction*>(value)->name() == "pen") {
        const auto& args = static_cast<const CSSFunction*>(value)->arguments();
        if (args.size() == 0)
            return fail(
                "Function pen([color], [width]) should have at least one argument (parsing '{:.{}}')");
        if (args.size() > 2)
            return fail("Too many argument for function pen([color], [width]) (parsing '{:.{}}')");
        const CSSValue* first = args[0].get();
        if (first && first->type() == CSSValue::Color)
            color = static_cast<const CSSColor*>(first)->color();
        else if (!core::css::cssLengthValue(first, width))
            return fail("First argument for function pen(color, width) must be a color or a CSS absolute "
                        "distance or a CSS number (parsing '{:.{}}')");
        if (args.size() == 2 && !core::css::cssLengthValue(args[1], width))
            return fail("Second argument for function pen(color, width) must be a CSS absolute distance or a "
                        "CSS number (parsing '{:.{}}')");
    } else {
        return fail("Unsupported CSS type for Pen (parsing '{:.{}}')");
    }
    return Pen(color, width, Solid, ButtCap, MiterJoin);
}

} // namespace F2::renderer::canvas
