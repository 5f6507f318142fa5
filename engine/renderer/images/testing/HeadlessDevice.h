#pragma once

#include "engine/renderer/api/DeviceRecords.h"
#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/d3d11/D3D11Device.h"
#include "engine/renderer/d3d11/D3D11SwapChain.h"
#include "engine/renderer/d3d11/D3D11Texture2D.h"
#include "engine/renderer/gpu/GlEngine.h"
#include "engine/renderer/gpu/IGpuEngine.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace F2::renderer::testing {

// The real device stack on the off-screen GL engine, for tests that read back what was written into
// textures. `device()` is null when this machine has no OpenGL 3.3 context (tests then skip).
class HeadlessDevice {
public:
    HeadlessDevice() {
        m_engine = gpu::GlEngine::createHeadless();
        if (!m_engine)
            return;
        gpu::installGpuEngine(m_engine);
        m_swapChain = std::make_unique<windows::D3D11SwapChain>(
            nullptr, [] { return std::pair<std::int32_t, std::int32_t>(64, 64); });
        if (m_swapChain->init({}))
            m_device = m_swapChain->d3d11Device();
    }
    ~HeadlessDevice() {
        m_swapChain.reset();
        if (m_engine)
            gpu::installGpuEngine(nullptr);
    }
    HeadlessDevice(const HeadlessDevice&) = delete;
    HeadlessDevice& operator=(const HeadlessDevice&) = delete;

    api::IDevice* device() const { return m_device; }

    // The texture's texels as the device holds them, row-major; partial updates are uploaded first.
    api::PixelData read(api::ITexture2D* texture) const {
        if (auto* d3d = dynamic_cast<D3D11::D3D11Texture2D*>(texture))
            d3d->sync();
        return m_device->readImagePixels(texture);
    }

private:
    std::shared_ptr<gpu::GlEngine> m_engine;
    std::unique_ptr<windows::D3D11SwapChain> m_swapChain;
    api::IDevice* m_device = nullptr;
};

} // namespace F2::renderer::testing
