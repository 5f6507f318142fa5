#include "engine/renderer/canvas/LinearGradient.h"

#include "engine/css/CSSValue.h"

#include <cmath>
#include <string>

namespace F2::renderer::canvas {

namespace {

using core::css::CSSArray;
using core::css::CSSValue;

// The direction after "to": the gradient starts at the side or corner opposite to the one named.
PointF directionOf(const std::string& first, const std::string* second) {
    if (!second) {
        if (first == "top")
            return {0.0f, -1.0f};
        if (first == "bottom")
            return {0.0f, 1.0f};
        if (first == "left")
            return {1.0f, 0.0f};
        if (first == "right")
            return {-1.0f, 0.0f};
        return {0.0f, 1.0f};
    }
    const std::string& other = *second;
    if (first == "top")
        return other == "left" ? PointF{1.0f, -1.0f} : PointF{-1.0f, -1.0f};
    if (first == "bottom")
        return other == "left" ? PointF{1.0f, 1.0f} : PointF{-1.0f, 1.0f};
    if (first == "left")
        return other == "top" ? PointF{1.0f, -1.0f} : PointF{1.0f, 1.0f};
    if (first == "right")
        return other == "top" ? PointF{-1.0f, -1.0f} : PointF{-1.0f, 1.0f};
    return {0.0f, 1.0f};
}

std::string textOf(const CSSValue& value) {
    return static_cast<const core::css::CSSString&>(value).text();
}

} // namespace

std::optional<Gradient> parseLinearGradient(const core::css::CSSFunction& function) {
    const CSSArray& args = function.arguments();
    double theta = 4.71238898038469;
    Gradient gradient;
    gradient.kind = 2;
    std::size_t first = 0;
    if (args.size() > 0 && args[0] && args[0]->type() == CSSValue::Angle) {
        theta = 1.5707963267948966 - static_cast<const core::css::CSSAngle&>(*args[0]).value();
        first = 1;
    } else if (args.size() > 0 && args[0] && args[0]->type() == CSSValue::Array) {
        const auto& words = static_cast<const CSSArray&>(*args[0]);
        if (words.size() < 2 || words.size() > 3)
            return std::nullopt;
        for (const auto& word : words.items())
            if (!word || word->type() != CSSValue::String)
                return std::nullopt;
        if (textOf(*words[0]) != "to")
            return std::nullopt;
        const std::string side = textOf(*words[1]);
        const std::string other = words.size() == 3 ? textOf(*words[2]) : std::string();
        gradient.direction = directionOf(side, words.size() == 3 ? &other : nullptr);
        first = 1;
    }
    for (std::size_t i = first; i < args.size(); ++i) {
        const CSSValue* value = args[i].get();
        if (!value)
            return std::nullopt;
        if (value->type() == CSSValue::Color) {
            gradient.stops.push_back(
                {std::nanf(""), static_cast<const core::css::CSSColor&>(*value).color(), 0});
            continue;
        }
        if (value->type() != CSSValue::Array)
            return std::nullopt;
        const auto& pair = static_cast<const CSSArray&>(*value);
        if (pair.size() != 2 || !pair[0] || !pair[1] || pair[0]->type() != CSSValue::Color ||
            pair[1]->type() != CSSValue::Distance)
            return std::nullopt;
        const std::uint32_t color = static_cast<const core::css::CSSColor&>(*pair[0]).color();
        const auto& distance = static_cast<const core::css::CSSDistance&>(*pair[1]);
        if (distance.unit() == core::css::CSSDistance::Pixels)
            gradient.stops.push_back({static_cast<float>(distance.value()), color, 1});
        else if (distance.unit() == core::css::CSSDistance::Percent)
            gradient.stops.push_back({static_cast<float>(distance.value()) * 0.01f, color, 0});
        else
            return std::nullopt;
    }
    if (gradient.stops.size() < 2)
        return std::nullopt;
    if (std::isnan(gradient.stops.front().offset))
        gradient.stops.front().offset = 0.0f;
    if (std::isnan(gradient.stops.back().offset))
        gradient.stops.back().offset = 1.0f;
    gradient.corner = {static_cast<float>(-std::cos(theta)), static_cast<float>(-std::sin(theta))};
    return gradient;
}

} // namespace F2::renderer::canvas
