#pragma once

#include <cstdint>
#include <memory>

namespace F2 {

namespace renderer {
class Canvas;
namespace api {
class IDevice;
}
} // namespace renderer

// Decides, once per frame, whether the element trees must be drawn again or the last drawn frame, still
// held by the target, can be shown once more. A frame is drawn when anything drawing reads has changed
// since the last drawn frame began (the elements' drawing generation, texture content, the glyph caches,
// the localised texts), when that frame held content that changes on its own
// (Canvas::hasUntrackedContent), when an element asked for it by then (UIElement::redrawAt), when nothing was
// drawn yet, and after invalidate or a loss of the watched device. The frame decides before its views are
// updated: while the last update of a tree found something that goes on changing by itself
// (UIElement::anyTreeLive), every frame is drawn; a change that first appears inside an update after quiet
// frames (a view's own update, or the onUpdate of a class registered with UIElement::registerTrackedDrawing)
// shows one frame later. Main thread only.
class RedrawTracker {
public:
    RedrawTracker();
    ~RedrawTracker();
    RedrawTracker(const RedrawTracker&) = delete;
    RedrawTracker& operator=(const RedrawTracker&) = delete;

    bool needsRedraw() const;
    // Right before the frame is drawn: changes from here on count for the next frame.
    void beginDraw();
    // Right after the frame was drawn on the canvas.
    void endDraw(const renderer::Canvas& canvas);
    // The next frame is drawn in full whatever changed (the target lost its pixels, a switch changed).
    void invalidate() { m_forced = true; }
    // A lost or restored device loses the target's pixels; null stops watching. The device must outlive the
    // watch.
    void watchDevice(renderer::api::IDevice* device);

private:
    class DeviceWatch;
    struct Revisions {
        std::uint64_t drawing = 0;
        std::uint64_t textures = 0;
        std::uint32_t glyphCaches = 0;
        std::int32_t localization = 0;
        bool operator==(const Revisions&) const = default;
    };
    static Revisions current();

    Revisions m_drawnFrom;
    bool m_forced = true;
    bool m_untracked = false;
    std::unique_ptr<DeviceWatch> m_deviceWatch;
};

} // namespace F2
