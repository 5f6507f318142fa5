#include "app/shell/FrameRenderer.h"

#include "engine/base/Logger.h"
#include "engine/core/AppCoreWindows.h"
#include "engine/platform/SdlWindow.h"
#include "engine/renderer/api/ICommandBufferBuilder.h"
#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/IDeviceQueue.h"
#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/api/ISwapChain.h"
#include "engine/renderer/d3d11/D3D11SwapChain.h"
#include "engine/renderer/d3d9/D3D9SwapChain.h"
#include "engine/renderer/gpu/GlEngine.h"
#include "engine/renderer/gpu/IGpuEngine.h"

namespace F2 {

FrameRenderer::~FrameRenderer() {
    if (m_engine)
        renderer::gpu::installGpuEngine(nullptr);
}

bool FrameRenderer::start(AppCoreWindows& core) {
    auto* window = dynamic_cast<platform::SdlWindow*>(core.window());
    if (window && window->sdlWindow()) {
        m_engine = renderer::gpu::GlEngine::createForWindow(window->sdlWindow());
        renderer::gpu::installGpuEngine(m_engine);
    }
    core.setSwapChainFactories(
        [](platform::IPlatformWindow* target) -> std::unique_ptr<renderer::api::ISwapChain> {
            auto* sdl = dynamic_cast<platform::SdlWindow*>(target);
            return std::make_unique<renderer::windows::D3D11SwapChain>(sdl ? sdl->sdlWindow() : nullptr);
        },
        [](platform::IPlatformWindow* target) -> std::unique_ptr<renderer::api::ISwapChain> {
            auto* sdl = dynamic_cast<platform::SdlWindow*>(target);
            return std::make_unique<renderer::windows::D3D9SwapChain>(sdl ? sdl->sdlWindow() : nullptr);
        });
    renderer::api::IDevice* device = core.device();
    if (!device || !core.deviceQueue())
        return false;
    m_builder = device->createCommandBufferBuilder();
    getLogger().info("Renderer: {}", core.swapChain()->renderType());
    return m_builder != nullptr;
}

void FrameRenderer::drawFrame(AppCoreWindows& core) {
    renderer::api::IDeviceQueue* queue = core.deviceQueue();
    renderer::api::ISwapChain* swapChain = queue ? core.swapChain() : nullptr;
    if (!swapChain || !m_builder)
        return;
    renderer::api::IFramebuffer* framebuffer = swapChain->acquireFramebuffer(0);
    if (framebuffer && m_builder->begin(false)) {
        m_builder->setFramebuffer(framebuffer).setViewport(framebuffer).clearColor(kBackground);
        renderer::api::ICommandBuffer* buffer = m_builder->end(true);
        if (buffer)
            queue->execute(&buffer, &buffer + 1);
    }
    queue->present(swapChain);
}

void FrameRenderer::stop(AppCoreWindows& core) {
    if (m_builder) {
        if (renderer::api::IDevice* device = core.device())
            device->destroyCommandBufferBuilder(m_builder);
        m_builder = nullptr;
    }
    core.releaseRenderer();
    if (m_engine) {
        renderer::gpu::installGpuEngine(nullptr);
        m_engine.reset();
    }
}

} // namespace F2
