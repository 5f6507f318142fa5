#pragma once

#include "engine/ui/element/RedrawTracker.h"

#include <cstdint>
#include <memory>

namespace F2 {

class AppCoreWindows;
namespace renderer {
class Canvas;
}
namespace renderer::api {
class ICommandBufferBuilder;
class IFramebuffer;
} // namespace renderer::api
namespace renderer::gpu {
class GlEngine;
}

// The main window's renderer: it sets up the swap chain on the window, keeps the screen description and the
// canvas at the window's size, and every frame hands the core a fresh canvas for its views, then draws the
// text selection, the emulated second finger and the developer overlay over them, clears the window, renders
// the canvas and presents. A frame in which nothing drawn has changed gives the views no canvas and presents
// nothing, since the window still shows the last drawn frame; when the window lost it (uncovered, restored),
// the swap chain's back buffer, which still holds it, is presented again.
class FrameRenderer {
public:
    static constexpr std::uint32_t kBackground = 0xFF201A14; // red in the low byte
    // The mark of the emulated second finger in touch emulation.
    static constexpr std::uint32_t kSecondFinger = 0x80FFFFFF;
    static constexpr float kSecondFingerRadius = 8.0f;

    FrameRenderer() = default;
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Puts the graphics engine on the core's window and registers the Direct3D 11 and Direct3D 9 back-ends,
    // asks the core for its renderer and gives the core this renderer's frame hooks. False, logged by the
    // core, when there is no renderer; frames are then not drawn.
    bool start(AppCoreWindows& core);
    // Starts a frame: the canvas the views draw into, null when the window gives nothing to draw into or
    // nothing has changed since the last drawn frame. A changed window size reaches the screen description
    // and the core first.
    renderer::Canvas* beginFrame(AppCoreWindows& core);
    // Draws what goes over the views, renders the canvas and presents; after a frame that drew nothing,
    // presents only for a window that lost what it showed.
    void endFrame(AppCoreWindows& core);
    // Batches the canvas recorded in the last drawn frame.
    std::uint32_t lastBatchCount() const { return m_lastBatches; }
    // Frames drawn so far (the others showed the last one again).
    std::uint64_t drawnFrameCount() const { return m_drawnFrames; }
    // The next frame is drawn whatever changed.
    void invalidate() { m_redraw.invalidate(); }
    // Before the window closes: takes the hooks back and releases the renderer.
    void stop(AppCoreWindows& core);

private:
    std::shared_ptr<renderer::gpu::GlEngine> m_engine;
    renderer::api::ICommandBufferBuilder* m_builder = nullptr;
    // The frame under way: its target, null when the window gave none.
    renderer::api::IFramebuffer* m_framebuffer = nullptr;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_lastBatches = 0;
    RedrawTracker m_redraw;
    bool m_drawing = false;
    // What the last frame had that the swap chain or the overlays over the views may lose without a change.
    bool m_resizedLastFrame = false;
    bool m_overlaysLastFrame = false;
    std::uint64_t m_drawnFrames = 0;
};

} // namespace F2
