#pragma once

#include "engine/renderer/testing/HeadlessRenderer.h"

#include <gtest/gtest.h>
#include <optional>

namespace F2::renderer::testing {

// The renderer front object on the headless device, with the program's pack and fallback faces. Skips without
// OpenGL.
class RendererFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_renderer.emplace();
        if (!m_renderer->available())
            GTEST_SKIP() << "no OpenGL 3.3 context here";
    }
    void TearDown() override { m_renderer.reset(); }

    std::optional<HeadlessRenderer> m_renderer;
};

} // namespace F2::renderer::testing
