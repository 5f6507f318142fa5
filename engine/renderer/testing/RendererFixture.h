#pragma once

#include "engine/base/ProcessValues.h"
#include "engine/io/EmbeddedPack.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/images/testing/HeadlessDevice.h"
#include "engine/renderer/text/FallbackSet.h"
#include "engine/renderer/text/testing/FontFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace F2::renderer::testing {

// The renderer front object on the headless device, with the program's pack and fallback faces. Skips without
// OpenGL.
class RendererFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_gpu.device())
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        m_savedLocale = userLocale();
        userLocale() = "en_US";
        setFallbackFontsFiller(&fillFallbackFontsFromPack);
        m_context = std::make_unique<PackContext>(&io::embeddedResourcePack());
        api::IDevice* device = m_gpu.device();
        MVRenderer::setDeviceSource([device] { return device; });
    }
    void TearDown() override {
        MVRenderer::releaseInstance();
        MVRenderer::setDeviceSource(nullptr);
        m_context.reset();
        setFallbackFontsFiller(nullptr);
        userLocale() = m_savedLocale;
    }

    HeadlessDevice m_gpu;
    std::unique_ptr<PackContext> m_context;
    std::string m_savedLocale;
};

} // namespace F2::renderer::testing
