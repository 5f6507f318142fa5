#pragma once

#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/text/testing/FontEnvironment.h"
#include "engine/ui/keyboard/VirtualKeyboard.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

namespace F2::test {

// The keyboard's surroundings: the program's fonts (through a renderer front object without a device unless
// the test installs one), an 800 x 600 landscape screen at scale 1, and a steady clock the test drives,
// starting well above 0 as a real one does.
class KeyboardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_fonts = std::make_unique<renderer::testing::FontEnvironment>();
        MVRenderer::releaseInstance();
        m_savedScreen = *MVScreen::instance();
        MVScreen* screen = MVScreen::instance();
        screen->m_uiScale = 1.0f;
        screen->m_dpiFactor = 1.0f;
        screen->setSize(800, 600, 0, false);
        VirtualKeyboard::setClock([this] { return nowNs; });
    }
    void TearDown() override {
        VirtualKeyboard::setClock(nullptr);
        MVRenderer::releaseInstance();
        *MVScreen::instance() = m_savedScreen;
        m_fonts.reset();
    }

    void advanceMs(std::int64_t ms) { nowNs += ms * 1'000'000; }

    std::int64_t nowNs = 10'000'000'000;

private:
    std::unique_ptr<renderer::testing::FontEnvironment> m_fonts;
    MVScreen m_savedScreen;
};

} // namespace F2::test
