#pragma once

#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/canvas/testing/GlCanvasFixture.h"
#include "engine/renderer/text/testing/FontEnvironment.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/testing/ElementFixture.h"
#include "engine/ui/element/testing/TestUIEnvironment.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

namespace F2::test {

// An element tree on a screen of `width` x `height` at scale 1, drawn through a Direct3D 11 device over the
// GL engine with the program's effects and faces, and read back; a clock the test drives. Skipped where this
// machine has no OpenGL 3.3 context.
class DeviceTreeFixture : public ::testing::Test {
protected:
    DeviceTreeFixture(std::uint32_t width, std::uint32_t height)
        : m_width(width)
        , m_height(height) {}

    void SetUp() override {
        if (!gl.start(renderer::canvastest::Backend::D3D11, m_width, m_height))
            GTEST_SKIP() << "no OpenGL 3.3 context";
        m_fonts = std::make_unique<renderer::testing::FontEnvironment>();
        renderer::api::IDevice* device = gl.device;
        MVRenderer::releaseInstance();
        MVRenderer::setDeviceSource([device] { return device; });
        gl.canvas->setFontManager(MVRenderer::instance()->fontManager());
        m_savedScreen = useScreen(m_width, m_height);
        resetElementGlobals();
        root = new UIElement();
        root->setSize(static_cast<float>(m_width), static_cast<float>(m_height));
        m_started = true;
    }
    void TearDown() override {
        if (!m_started)
            return;
        delete root;
        UIElement::deletePending();
        resetElementGlobals();
        gl.canvas->setFontManager(nullptr);
        MVRenderer::releaseInstance();
        MVRenderer::setDeviceSource(nullptr);
        *MVScreen::instance() = m_savedScreen;
        m_fonts.reset();
        gl.stop();
    }

    renderer::canvastest::GlCanvasFixture gl;
    TestUIEnvironment env;
    UIElement* root = nullptr;

private:
    std::uint32_t m_width;
    std::uint32_t m_height;
    std::unique_ptr<renderer::testing::FontEnvironment> m_fonts;
    MVScreen m_savedScreen;
    bool m_started = false;
};

} // namespace F2::test
