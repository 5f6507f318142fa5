#pragma once

#include "engine/renderer/canvas/RectF.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace F2 {

class UIElement;
namespace renderer {
class Canvas;
}

// A blurred shadow outside or inside an element, from the "boxShadow" text: horizontal and vertical position,
// then optionally blur and spread, and a colour and the word "inset" in any order. An invalid text gives a
// shadow that draws nothing.
class UIBoxShadow {
public:
    explicit UIBoxShadow(std::string_view text);
    UIBoxShadow(float hOffset, float vOffset, float blur, float spread, std::uint32_t argb, bool inset);

    bool valid() const { return m_valid; }
    bool inset() const { return m_inset; }
    const std::string& source() const { return m_source; }
    float hOffset() const { return m_hOffset; }
    float vOffset() const { return m_vOffset; }
    float blur() const { return m_blur; }
    float spread() const { return m_spread; }
    // 0xAARRGGBB.
    std::uint32_t color() const { return m_color; }

    // The rectangle the shadow covers, relative to the element.
    renderer::canvas::RectF bounds(renderer::Canvas& canvas, UIElement& element) const;
    // Draws the shadow of the element's rectangle in the element's coordinates.
    void draw(renderer::Canvas& canvas, UIElement& element) const;

private:
    float m_hOffset = 0.0f;
    float m_vOffset = 0.0f;
    float m_blur = 0.0f;
    float m_spread = 0.0f;
    std::uint32_t m_color = 0xFF000000u;
    std::string m_source;
    bool m_inset = false;
    bool m_valid = false;
};

} // namespace F2
