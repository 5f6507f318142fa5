#include "app/shell/FrameRenderer.h"

#include "engine/base/Logger.h"
#include "engine/core/AppCoreWindows.h"
#include "engine/platform/SdlWindow.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/api/ICommandBufferBuilder.h"
#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/IDeviceQueue.h"
#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/api/ISwapChain.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/d3d11/D3D11SwapChain.h"
#include "engine/renderer/d3d9/D3D9SwapChain.h"
#include "engine/renderer/gpu/GlEngine.h"
#include "engine/renderer/gpu/IGpuEngine.h"
#include "engine/ui/element/DebugOverlay.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/layout/TextSelectionManager.h"
#include "engine/ui/widgets/InputState.h"

#include <utility>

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
    // The front object (with its canvas, fonts and images) exists before anything is built to be drawn.
    MVRenderer::instance();
    if (!m_builder)
        return false;
    m_redraw.watchDevice(device);
    m_redraw.invalidate();
    core.setDrawHooks([this, &core] { return beginFrame(core); }, [this, &core] { endFrame(core); });
    return true;
}

renderer::Canvas* FrameRenderer::beginFrame(AppCoreWindows& core) {
    m_framebuffer = nullptr;
    m_drawing = false;
    renderer::api::IDeviceQueue* queue = core.deviceQueue();
    renderer::api::ISwapChain* swapChain = queue ? core.swapChain() : nullptr;
    if (!swapChain || !m_builder)
        return nullptr;
    m_framebuffer = swapChain->acquireFramebuffer(0);
    if (!m_framebuffer)
        return nullptr;
    MVRenderer* frontObject = MVRenderer::instance();
    bool resized = false;
    if (const renderer::api::FramebufferSize* size = m_framebuffer->getSize();
        size && (size->width != m_width || size->height != m_height)) {
        resized = true;
        m_width = size->width;
        m_height = size->height;
        MVScreen* screen = MVScreen::instance();
        screen->setSize(m_width, m_height, 0, false);
        frontObject->setViewport(screen->width(), screen->height(), true);
        core.screenChanged();
    }
    // A swap chain presenting a resized frame rebuilds its buffers blank, so the frame after it is drawn
    // too. What is drawn over the views follows state no element tracks: it is drawn every frame it shows,
    // and once more when it went.
    const InputState& input = InputState::instance();
    const bool overlays = TextSelectionManager::instance().isActive() ||
                          (input.touchEmulation() && input.secondFinger()) ||
                          UIDebugSwitches::developerMode() || UIDebugSwitches::automationOverlay();
    if (resized || m_resizedLastFrame || overlays || m_overlaysLastFrame)
        m_redraw.invalidate();
    m_resizedLastFrame = resized;
    m_overlaysLastFrame = overlays;
    renderer::Canvas* canvas = frontObject->canvas();
    if (canvas && !m_redraw.needsRedraw()) {
        m_framebuffer = nullptr;
        return nullptr;
    }
    ++m_drawnFrames;
    if (canvas) {
        m_redraw.beginDraw();
        m_drawing = true;
        canvas->beginFrame();
    }
    return canvas;
}

void FrameRenderer::endFrame(AppCoreWindows& core) {
    renderer::api::IDeviceQueue* queue = core.deviceQueue();
    renderer::api::ISwapChain* swapChain = queue ? core.swapChain() : nullptr;
    if (!swapChain || !m_builder)
        return;
    const bool exposed = core.takeWindowExposed();
    renderer::api::IFramebuffer* framebuffer = std::exchange(m_framebuffer, nullptr);
    if (!framebuffer) {
        // The window still shows the last presented frame; presenting it again costs a full-window pass.
        if (exposed)
            queue->present(swapChain);
        return;
    }
    renderer::Canvas* canvas = MVRenderer::instance()->canvas();
    if (canvas) {
        TextSelectionManager& selection = TextSelectionManager::instance();
        selection.updateSelection();
        selection.drawSelectionOverlay(*canvas);
        const InputState& input = InputState::instance();
        if (input.touchEmulation() && input.secondFinger()) {
            const auto [x, y] = input.secondPointerPosition();
            canvas->pushState();
            canvas->state().brush.setColor(kSecondFinger);
            canvas->fillRect({x - kSecondFingerRadius, y - kSecondFingerRadius, x + kSecondFingerRadius,
                              y + kSecondFingerRadius});
            canvas->popState();
        }
        if (UIDebugSwitches::developerMode() || UIDebugSwitches::automationOverlay())
            DebugOverlay::instance().draw(*canvas);
        else
            DebugOverlay::instance().clear();
        if (std::exchange(m_drawing, false))
            m_redraw.endDraw(*canvas);
    }
    if (m_builder->begin(false)) {
        m_builder->setFramebuffer(framebuffer).setViewport(framebuffer).clearColor(kBackground);
        renderer::api::ICommandBuffer* clear = m_builder->end(true);
        if (clear)
            queue->execute(&clear, &clear + 1);
    }
    if (canvas && m_builder->begin(false)) {
        m_lastBatches = canvas->render(m_builder, framebuffer);
        renderer::api::ICommandBuffer* frame = m_builder->end(true);
        if (frame)
            queue->execute(&frame, &frame + 1);
    }
    queue->present(swapChain);
}

void FrameRenderer::stop(AppCoreWindows& core) {
    core.setDrawHooks({}, {});
    m_redraw.watchDevice(nullptr);
    m_framebuffer = nullptr;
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
