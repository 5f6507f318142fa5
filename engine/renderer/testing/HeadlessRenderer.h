#pragma once

#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/images/testing/HeadlessDevice.h"
#include "engine/renderer/text/testing/FontEnvironment.h"

#include <memory>

namespace F2::renderer::testing {

// The renderer front object on the headless device, with the program's pack and fallback faces, for as long
// as this lives. Without OpenGL there is none (`available` is false) and nothing is set up.
class HeadlessRenderer {
public:
    HeadlessRenderer() {
        api::IDevice* device = m_gpu.device();
        if (!device)
            return;
        m_fonts = std::make_unique<FontEnvironment>();
        MVRenderer::setDeviceSource([device] { return device; });
    }
    ~HeadlessRenderer() {
        if (!available())
            return;
        MVRenderer::releaseInstance();
        MVRenderer::setDeviceSource(nullptr);
        m_fonts.reset();
    }
    HeadlessRenderer(const HeadlessRenderer&) = delete;
    HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;

    bool available() const { return m_fonts != nullptr; }

private:
    HeadlessDevice m_gpu;
    std::unique_ptr<FontEnvironment> m_fonts;
};

} // namespace F2::renderer::testing
