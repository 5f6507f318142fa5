#pragma once

#include "engine/renderer/canvas/Canvas.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/ScrollWidgetTags.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/layout/testing/PointerFixture.h"
#include "engine/ui/widgets/InputState.h"

#include <string_view>

namespace F2::test {

// A plain element that fills its rectangle with its colour, so that drawn trees show where it went.
class Swatch : public UIElement {
public:
    void drawContent(renderer::Canvas& canvas) override { canvas.fillRect({0.0f, 0.0f, width(), height()}); }
};

// The pointer fixture with the scrolling widgets registered: layouts are built from markup through the
// program's layout reader, and frames run as the program runs them (input, update, drawing).
class ScrollFixture : public PointerFixture {
protected:
    void SetUp() override {
        PointerFixture::SetUp();
        registerScrollWidgets();
        UIBuilder::registerElement("swatch", [] { return new Swatch(); });
    }
    UIElement* build(std::string_view markup) {
        UIBuilder::instance()->parser().buildFromText(root, markup);
        drawFrame();
        return root;
    }
    void wheel(float delta) {
        InputState::instance().pushWheel(delta);
        InputState::instance().processEvents();
    }
    // One frame after the input: the hover bookkeeping of the routed events, then the update and drawing.
    void step(std::int64_t ms = 16) {
        router.endFrame();
        frame(ms);
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i)
            step();
    }
};

} // namespace F2::test
