#pragma once

#include <cstdint>
#include <memory>

namespace F2 {

class AppCoreWindows;
namespace renderer::api {
class ICommandBufferBuilder;
}
namespace renderer::gpu {
class GlEngine;
}

// The main window's renderer until the canvas exists: it sets up the swap chain on the window and clears
// and presents the window every frame.
class FrameRenderer {
public:
    static constexpr std::uint32_t kBackground = 0xFF201A14; // red in the low byte

    FrameRenderer() = default;
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Puts the graphics engine on the core's window and registers the Direct3D 11 and Direct3D 9 back-ends, then asks the
    // core for its renderer. False, logged by the core, when there is none; frames are then not drawn.
    bool start(AppCoreWindows& core);
    // Clears the window framebuffer and presents it.
    void drawFrame(AppCoreWindows& core);
    // Before the window closes.
    void stop(AppCoreWindows& core);

private:
    std::shared_ptr<renderer::gpu::GlEngine> m_engine;
    renderer::api::ICommandBufferBuilder* m_builder = nullptr;
};

} // namespace F2
