#pragma once

#include "engine/renderer/Color.h"

#include <memory>
#include <string>
#include <string_view>

namespace F2 {

class UIElement;
namespace renderer::canvas {
struct Gradient;
}

// A fade strip's description as scrolling elements read it from their fade attributes, for example
// "34 30 linear-gradient(to top, #202020, #20202000) shadow": the strip's size in pixels, the distance over
// which it reaches full strength (the size unless a second number is given), an optional colour or
// gradient and style class names. A text that does not parse is logged and leaves the record invalid.
class FadeValue {
public:
    explicit FadeValue(std::string_view text);

    bool valid() const { return m_valid; }
    float size() const { return m_size; }
    float distance() const { return m_distance; }
    std::shared_ptr<Color> color() const { return m_color; }
    std::shared_ptr<renderer::canvas::Gradient> gradient() const { return m_gradient; }
    const std::string& styleClasses() const { return m_styleClasses; }
    // Gives the strip its extent (its height when vertical, else its width), colour or gradient and style
    // classes.
    void applyTo(UIElement& strip, bool vertical) const;

private:
    bool parse(std::string_view text);

    bool m_valid = false;
    float m_size = 0.0f;
    float m_distance = 0.0f;
    std::shared_ptr<Color> m_color;
    std::shared_ptr<renderer::canvas::Gradient> m_gradient;
    std::string m_styleClasses;
};

} // namespace F2
