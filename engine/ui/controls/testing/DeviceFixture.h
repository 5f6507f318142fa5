#pragma once

#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/canvas/testing/GlCanvasFixture.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/controls/ScrollWidgetTags.h"
#include "engine/ui/controls/testing/ScrollFixture.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/ElementFixture.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"

#include <gtest/gtest.h>

namespace F2::test {

// A 400 x 400 element tree drawn through a Direct3D 11 device over the GL engine, with the program's
// effects, and read back. Skipped where this machine has no OpenGL 3.3 context.
class DeviceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl.start(renderer::canvastest::Backend::D3D11, 400, 400))
            GTEST_SKIP() << "no OpenGL 3.3 context";
        m_savedScreen = *MVScreen::instance();
        MVScreen::instance()->m_uiScale = 1.0f;
        MVScreen::instance()->m_dpiFactor = 1.0f;
        MVScreen::instance()->setSize(400, 400, 0, false);
        resetElementGlobals();
        registerScrollWidgets();
        UIBuilder::registerElement("swatch", [] { return new Swatch(); });
        root = new UIElement();
        root->setSize(400.0f, 400.0f);
        m_started = true;
    }
    void TearDown() override {
        if (!m_started)
            return;
        delete root;
        UIElement::deletePending();
        resetElementGlobals();
        MVRenderer::releaseInstance();
        *MVScreen::instance() = m_savedScreen;
        gl.stop();
    }
    // One frame: the update, then the tree drawn on black and read back.
    renderer::api::PixelData drawn() {
        env.advance(16);
        UIElement::updateTree(root);
        root->render(*gl.canvas);
        return gl.render(0xFF000000u);
    }

    renderer::canvastest::GlCanvasFixture gl;
    TestUIEnvironment env;
    UIElement* root = nullptr;

private:
    MVScreen m_savedScreen;
    bool m_started = false;
};

} // namespace F2::test
