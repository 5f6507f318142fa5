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

// The main window's renderer: it sets up the swap chain on the window, keeps the screen description and the
// canvas at the window's size, and every frame clears the window, draws the core's element tree, the text
// selection and the developer overlay through the canvas, and presents.
class FrameRenderer {
public:
    static constexpr std::uint32_t kBackground = 0xFF201A14; // red in the low byte

    FrameRenderer() = default;
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Puts the graphics engine on the core's window and registers the Direct3D 11 and Direct3D 9 back-ends,
    // then asks the core for its renderer. False, logged by the core, when there is none; frames are then not
    // drawn.
    bool start(AppCoreWindows& core);
    // Draws one frame of the core's element tree and presents it.
    void drawFrame(AppCoreWindows& core);
    // Batches the canvas recorded in the last frame.
    std::uint32_t lastBatchCount() const { return m_lastBatches; }
    // Before the window closes.
    void stop(AppCoreWindows& core);

private:
    std::shared_ptr<renderer::gpu::GlEngine> m_engine;
    renderer::api::ICommandBufferBuilder* m_builder = nullptr;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_lastBatches = 0;
};

} // namespace F2
