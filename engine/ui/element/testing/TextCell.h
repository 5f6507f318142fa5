#pragma once

#include "engine/renderer/TextLayout.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/ui/element/UIElement.h"

namespace F2::test {

// Draws its text, as labels do; its drawing reads nothing but the element's own state, so it may be
// registered with UIElement::registerTrackedDrawing.
class TextCell final : public UIElement {
public:
    void drawContent(renderer::Canvas& canvas) override {
        UIElement::drawContent(canvas);
        if (TextLayout* layout = textLayoutIfAny())
            canvas.drawTextLayout(*layout);
    }
};

} // namespace F2::test
