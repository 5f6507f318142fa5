#include "engine/ui/widgets/FadeValue.h"

#include "engine/base/Logger.h"
#include "engine/css/CSSValue.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/LinearGradient.h"
#include "engine/ui/element/UIElement.h"

namespace F2 {

namespace {

using namespace core::css;

bool pixelSize(const CSSValuePtr& value, float& out) {
    if (!value)
        return false;
    if (value->type() == CSSValue::Number) {
        out = static_cast<float>(static_cast<const CSSNumber&>(*value).value());
        return true;
    }
    if (value->type() == CSSValue::Distance) {
        const auto& distance = static_cast<const CSSDistance&>(*value);
        if (distance.unit() != CSSDistance::Pixels)
            return false;
        out = static_cast<float>(distance.value());
        return true;
    }
    return false;
}

} // namespace

FadeValue::FadeValue(std::string_view text) {
    m_valid = parse(text);
}

bool FadeValue::parse(std::string_view text) {
    if (text.empty())
        return false;
    const CSSValuePtr value = parseValue(text.data(), text.size());
    const int type = value ? value->type() : 0;
    if (type == CSSValue::Number || type == CSSValue::Distance) {
        if (!pixelSize(value, m_size)) {
            getLogger().error(
                "Invalid format for the 'fade' value: {}. First argument must be size in pixels.", text);
            return false;
        }
        m_distance = m_size;
        return true;
    }
    if (type != CSSValue::Array) {
        getLogger().error("Invalid format for the 'fade' value: {}. First argument must be distance.", text);
        return false;
    }
    const auto& items = static_cast<const CSSArray&>(*value).items();
    if (items.empty() || !pixelSize(items[0], m_size)) {
        getLogger().error("Invalid format for the 'fade' value: {}. First argument must be size in pixels.",
                          text);
        return false;
    }
    m_distance = m_size;
    std::size_t i = 1;
    if (i < items.size() && pixelSize(items[i], m_distance))
        ++i;
    if (i < items.size() && items[i] && items[i]->type() == CSSValue::Color) {
        const std::uint32_t rgba = static_cast<const CSSColor&>(*items[i]).color();
        m_color = std::make_shared<Color>(
            Color{static_cast<std::uint8_t>(rgba), static_cast<std::uint8_t>(rgba >> 8),
                  static_cast<std::uint8_t>(rgba >> 16), static_cast<std::uint8_t>(rgba >> 24)});
        ++i;
    }
    if (i < items.size() && items[i] && items[i]->type() == CSSValue::Function) {
        if (auto gradient =
                renderer::canvas::parseLinearGradient(static_cast<const CSSFunction&>(*items[i]))) {
            if (m_gradient)
                *m_gradient = *gradient;
            else
                m_gradient = std::make_shared<renderer::canvas::Gradient>(*gradient);
        }
        ++i;
    }
    for (; i < items.size(); ++i) {
        if (!items[i] || items[i]->type() != CSSValue::String) {
            getLogger().error(
                "Invalid format for the 'fade' value: {}. String list is expected to end the scroll", text);
            return false;
        }
        m_styleClasses += static_cast<const CSSString&>(*items[i]).text() + " ";
    }
    if (!m_styleClasses.empty())
        m_styleClasses.pop_back();
    return true;
}

void FadeValue::applyTo(UIElement& strip, bool vertical) const {
    if (vertical)
        strip.setHeight(m_distance);
    else
        strip.setWidth(m_distance);
    if (m_color)
        strip.setColor(m_color->r, m_color->g, m_color->b, m_color->a);
    if (m_gradient)
        strip.setBrush(renderer::canvas::Brush::fromGradient(*m_gradient));
    if (!m_styleClasses.empty())
        strip.setStyleClass(m_styleClasses);
}

} // namespace F2
