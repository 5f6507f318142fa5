#pragma once

#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/images/testing/HeadlessDevice.h"
#include "engine/renderer/text/testing/FontEnvironment.h"

#include <gtest/gtest.h>
#include <memory>

namespace F2::renderer::testing {

// The renderer front object on the headless device, with the program's pack and fallback faces. Skips without
// OpenGL.
class RendererFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_gpu.device())
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        m_environment = std::make_unique<FontEnvironment>();
        api::IDevice* device = m_gpu.device();
        MVRenderer::setDeviceSource([device] { return device; });
    }
    void TearDown() override {
        MVRenderer::releaseInstance();
        MVRenderer::setDeviceSource(nullptr);
        m_environment.reset();
    }

    HeadlessDevice m_gpu;
    std::unique_ptr<FontEnvironment> m_environment;
};

} // namespace F2::renderer::testing
