#pragma once

#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/MVTouchState.h"
#include "engine/renderer/canvas/testing/RecordCanvasFixture.h"
#include "engine/ui/element/TooltipState.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"
#include "engine/ui/layout/TextSelectionManager.h"
#include "engine/ui/widgets/InputState.h"

#include <gtest/gtest.h>

namespace F2::test {

// Clears the process-wide input, pointer, tooltip and selection state the element layer keeps.
inline void resetElementGlobals() {
    InputState::instance().resetForTesting();
    MVTouchState* touch = MVTouchState::instance();
    touch->m_pressedElements.clear();
    touch->m_hoveredElements.clear();
    touch->m_previousHovered.clear();
    touch->m_handlerElements.clear();
    touch->m_hitElements.clear();
    touch->m_touches = {};
    touch->m_scrollElement = nullptr;
    touch->m_scrollVelocityX = touch->m_scrollVelocityY = 0.0f;
    touch->m_wheelDelta = 0.0f;
    TooltipState::instance().hide();
    TextSelectionManager& selection = TextSelectionManager::instance();
    selection.onPointerReleased();
    selection.clearSelection();
    selection.setSeparator(0);
    UIElement::clearPressedList();
    UIElement::setSuppressClick(false);
    if (UIElement* focused = UIElement::focusedElement())
        focused->removeFocus();
}

// Makes the screen `width` x `height` at scale 1; the screen as it was, for the test to put back.
inline MVScreen useScreen(std::uint32_t width, std::uint32_t height) {
    MVScreen saved = *MVScreen::instance();
    MVScreen* screen = MVScreen::instance();
    screen->m_uiScale = 1.0f;
    screen->m_dpiFactor = 1.0f;
    screen->setSize(width, height, 0, false);
    return saved;
}

// An 800 x 600 screen at scale 1, a clock the test drives, a canvas on the record engine to draw trees with
// (drawing computes the transforms hit testing uses), and a root element the test fills; everything is
// destroyed after the test.
class ElementFixture : public renderer::canvastest::RecordCanvasFixture {
protected:
    void SetUp() override {
        RecordCanvasFixture::SetUp();
        m_savedScreen = useScreen(800, 600);
        // The touch state's clock follows whatever environment is installed (this test's while it runs).
        MVTouchState::instance()->setClock([] { return UIEnvironment::current().elapsedMs(); });
        MVTouchState::instance()->m_lastScrollTime = env.elapsedMs();
        resetElementGlobals();
        root = new UIElement();
        root->setName("root");
        root->setSize(800.0f, 600.0f);
    }
    void TearDown() override {
        delete root;
        UIElement::deletePending();
        resetElementGlobals();
        // Drawing made the front object without a device; a later test may want one with a device.
        MVRenderer::releaseInstance();
        *MVScreen::instance() = m_savedScreen;
        RecordCanvasFixture::TearDown();
    }

    UIElement* add(UIElement* parent, float x, float y, float width, float height,
                   const char* name = nullptr) {
        auto* element = new UIElement();
        element->setPosition(x, y);
        element->setSize(width, height);
        if (name)
            element->setName(name);
        parent->appendChild(element);
        return element;
    }
    // One drawn frame: lays out and draws the tree, which also stores every element's transform.
    void drawFrame(UIElement* tree = nullptr) {
        renderer::Canvas& c = makeCanvas(800, 600);
        (tree ? tree : root)->render(c);
    }
    // One frame of the element tree: due tasks, the deleter, the update and the drawing.
    void frame(std::int64_t ms = 16) {
        env.advance(ms);
        env.runDueTasks();
        UIElement::deletePending();
        UIElement::updateTree(root);
        drawFrame();
    }

    TestUIEnvironment env;
    UIElement* root = nullptr;

private:
    MVScreen m_savedScreen;
};

} // namespace F2::test
