#pragma once

#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/text/testing/FontEnvironment.h"
#include "engine/ui/keyboard/VirtualKeyboard.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

namespace F2::test {

// What the keyboard needs around it in a test: the program's fonts (through the renderer front object, made
// afresh) and a steady clock the test drives, starting well above 0 as a real one does.
class KeyboardEnvironment {
public:
    KeyboardEnvironment() {
        MVRenderer::releaseInstance();
        VirtualKeyboard::setClock([this] { return nowNs; });
    }
    ~KeyboardEnvironment() {
        VirtualKeyboard::setClock(nullptr);
        MVRenderer::releaseInstance();
    }
    KeyboardEnvironment(const KeyboardEnvironment&) = delete;
    KeyboardEnvironment& operator=(const KeyboardEnvironment&) = delete;

    void advanceMs(std::int64_t ms) { nowNs += ms * 1'000'000; }

    std::int64_t nowNs = 10'000'000'000;

private:
    renderer::testing::FontEnvironment m_fonts;
};

// The keyboard environment on an 800 x 600 landscape screen at scale 1, without a device.
class KeyboardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedScreen = *MVScreen::instance();
        MVScreen* screen = MVScreen::instance();
        screen->m_uiScale = 1.0f;
        screen->m_dpiFactor = 1.0f;
        screen->setSize(800, 600, 0, false);
        m_environment = std::make_unique<KeyboardEnvironment>();
    }
    void TearDown() override {
        m_environment.reset();
        *MVScreen::instance() = m_savedScreen;
    }

    void advanceMs(std::int64_t ms) { m_environment->advanceMs(ms); }

private:
    std::unique_ptr<KeyboardEnvironment> m_environment;
    MVScreen m_savedScreen;
};

} // namespace F2::test
