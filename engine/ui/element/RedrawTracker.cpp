#include "engine/ui/element/RedrawTracker.h"

#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/shared/BaseDeviceStateListener.h"
#include "engine/renderer/text/MVFont.h"
#include "engine/text/MVLocalization.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/element/UIEnvironment.h"

namespace F2 {

class RedrawTracker::DeviceWatch final : public renderer::shared::BaseDeviceStateListener {
public:
    DeviceWatch(renderer::api::IDevice* device, RedrawTracker& tracker)
        : BaseDeviceStateListener(device)
        , m_tracker(tracker) {}
    void onDeviceLost(renderer::api::IDevice*) override { m_tracker.invalidate(); }
    void onDeviceRestored(renderer::api::IDevice*) override { m_tracker.invalidate(); }

private:
    RedrawTracker& m_tracker;
};

RedrawTracker::RedrawTracker() = default;

RedrawTracker::~RedrawTracker() = default;

RedrawTracker::Revisions RedrawTracker::current() {
    // Text layouts follow the last two by themselves when they are drawn.
    return {UIElement::drawGeneration(),
            renderer::api::textureContentRevision().load(std::memory_order_relaxed),
            MVFont::glyphCacheGeneration(), MVLocalization::instance().revision()};
}

bool RedrawTracker::needsRedraw() const {
    return m_forced || m_untracked || UIElement::anyTreeLive() || !(current() == m_drawnFrom) ||
           UIElement::nextRedrawTime() <= UIEnvironment::current().elapsedMs();
}

void RedrawTracker::beginDraw() {
    m_drawnFrom = current();
    m_forced = false;
    UIElement::clearRedrawTime();
}

void RedrawTracker::endDraw(const renderer::Canvas& canvas) {
    m_untracked = canvas.hasUntrackedContent();
}

void RedrawTracker::watchDevice(renderer::api::IDevice* device) {
    m_deviceWatch.reset();
    if (device)
        m_deviceWatch = std::make_unique<DeviceWatch>(device, *this);
}

} // namespace F2
