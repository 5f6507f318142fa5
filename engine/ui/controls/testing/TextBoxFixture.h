#pragma once

#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/MVTouchState.h"
#include "engine/renderer/canvas/testing/GlCanvasFixture.h"
#include "engine/renderer/text/testing/FontEnvironment.h"
#include "engine/text/UString.h"
#include "engine/ui/controls/TextWidgetTags.h"
#include "engine/ui/controls/UITextBox.h"
#include "engine/ui/element/PointerRouter.h"
#include "engine/ui/element/testing/ElementFixture.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"
#include "engine/ui/widgets/InputState.h"
#include "engine/ui/widgets/testing/KeyboardInput.h"
#include "engine/ui/widgets/testing/PointerInput.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>

namespace F2::test {

// Text boxes in an 800 x 600 tree drawn with the program's faces on the Direct3D 11 device over the GL
// engine; keys, typed characters and the pointer go through the input state and the pointer router as the
// window's events do. Skips without OpenGL.
class TextBoxFixture : public ::testing::Test,
                       public renderer::canvastest::GlCanvasFixture,
                       public KeyboardInput {
protected:
    void SetUp() override {
        if (!start(renderer::canvastest::Backend::D3D11, 800, 600))
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        m_fonts = std::make_unique<renderer::testing::FontEnvironment>();
        renderer::api::IDevice* gpu = device;
        MVRenderer::releaseInstance();
        MVRenderer::setDeviceSource([gpu] { return gpu; });
        canvas->setFontManager(MVRenderer::instance()->fontManager());
        m_savedScreen = *MVScreen::instance();
        MVScreen::instance()->m_uiScale = 1.0f;
        MVScreen::instance()->m_dpiFactor = 1.0f;
        MVScreen::instance()->setSize(800, 600, 0, false);
        MVTouchState::instance()->setClock([] { return UIEnvironment::current().elapsedMs(); });
        resetElementGlobals();
        registerTextWidgets();
        root = new UIElement();
        root->setName("root");
        root->setSize(800.0f, 600.0f);
        router.setOverlayRoot(root);
        InputState::instance().setPointerDispatcher(
            [this](float x, float y, int kind, int index) { router.route(x, y, kind, index); });
    }
    void TearDown() override {
        if (!canvas)
            return;
        InputState::instance().setPointerDispatcher(nullptr);
        delete root;
        UIElement::deletePending();
        resetElementGlobals();
        canvas->setFontManager(nullptr);
        MVRenderer::releaseInstance();
        MVRenderer::setDeviceSource(nullptr);
        *MVScreen::instance() = m_savedScreen;
        m_fonts.reset();
        stop();
    }

    UITextBox* addBox(float x, float y, float width, float height, const char* name = nullptr) {
        auto* box = new UITextBox();
        box->setPosition(x, y);
        box->setSize(width, height);
        box->setFontScale(-20.0f);
        if (name)
            box->setName(name);
        root->appendChild(box);
        return box;
    }
    // Lays the tree out and draws it, which also places the elements for hit testing; the pixels come back.
    renderer::api::PixelData drawFrame(std::uint32_t background = 0xFF000000u) {
        UIElement::updateTree(root);
        root->render(*canvas);
        return render(background);
    }

    void hover(float x, float y) {
        pointerHover(x, y);
        router.endFrame();
    }
    void click(float x, float y) {
        pointerPress(x, y);
        pointerRelease(x, y);
    }
    void press(float x, float y) { pointerPress(x, y); }
    void dragTo(float x, float y) { pointerDrag(x, y); }
    void release(float x, float y) { pointerRelease(x, y); }

    TestUIEnvironment env;
    UIElement* root = nullptr;
    PointerRouter router;

private:
    std::unique_ptr<renderer::testing::FontEnvironment> m_fonts;
    MVScreen m_savedScreen;
};

} // namespace F2::test
