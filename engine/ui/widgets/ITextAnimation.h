#pragma once

#include "engine/renderer/canvas/PointF.h"
#include "engine/renderer/canvas/RectF.h"
#include "engine/text/UString.h"

#include <cstdint>
#include <memory>

namespace F2 {

class TextLayout;
class UIElement;
struct Color;
namespace renderer {
class Canvas;
namespace canvas {
struct Layer;
}
} // namespace renderer

// Where one frame of a text change puts the two texts: the rectangle each text's texture is drawn into, the
// horizontal position of each text inside its texture, the factor by which each one's alpha is scaled, and
// which is drawn first.
struct TextAnimationFrame {
    float t = 0.0f;
    renderer::canvas::RectF oldRect;
    renderer::canvas::RectF newRect;
    float oldTextX = 0.0f;
    float newTextX = 0.0f;
    float oldAlpha = 1.0f;
    float newAlpha = 1.0f;
    bool newFirst = false;
};

// Draws an element's text while it changes from an old text to a new one. Each frame both texts are drawn
// into off-screen layers in white and the layers are drawn tinted with the element's text colour.
class ITextAnimation {
public:
    virtual ~ITextAnimation() = default;
    // Draws one frame; false once the animation is over (then the element draws its text itself).
    virtual bool step(UIElement& element, renderer::Canvas& canvas, const Color& colour) = 0;
    // The placement of the last frame drawn.
    const TextAnimationFrame& lastFrame() const { return m_frame; }

protected:
    // The time fraction now, and whether the animation goes on (it stays finished once over).
    bool advance(std::int64_t start, float duration, bool& finished, float& t);
    // Draws both texts as the frame says.
    void drawFrame(UIElement& element, renderer::Canvas& canvas, const Color& colour, const UString& oldText,
                   const UString& newText);

    TextAnimationFrame m_frame;
};

// The text box of the layout scaled by k about the edge or centre its alignment keeps in place.
renderer::canvas::RectF scaleTextBox(const TextLayout& layout, float k);

// An animation of the kind (0 and 1 barrel down and up, 2 and 3 slide left and right) from the old text to
// the new one; null for any other kind. Two gap pairs of (0, 0) take the gaps around the element's text box;
// the travel is the smaller of the gaps above and below. The duration (ms) is scaled by the animation speed.
std::unique_ptr<ITextAnimation> makeTextAnimation(UIElement& element, int kind, float duration,
                                                  const UString& oldText, const UString& newText,
                                                  renderer::canvas::PointF firstGap = {},
                                                  renderer::canvas::PointF secondGap = {});

} // namespace F2
