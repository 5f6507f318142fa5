#pragma once

#include "engine/base/Signal.h"
#include "engine/renderer/images/CellGridAllocator.h"
#include "engine/renderer/shared/BaseDeviceStateListener.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace F2::renderer::api {
class IFramebuffer;
class ITexture2D;
} // namespace F2::renderer::api

namespace F2::renderer::canvas {

// A rectangle inside a pooled render target; a failed allocation is all zero with target index 255.
struct RenderTargetRect {
    api::ITexture2D* texture = nullptr;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t targetIndex = 255;

    bool valid() const { return targetIndex != 255; }
};

class PersistedTarget;

// A rectangle that stays valid across frames until released. Move-only; destroying or overwriting one that
// has an owner hands its rectangle back (reusable after the owner's next endFrame).
class PersistedRect {
public:
    PersistedRect() = default;
    PersistedRect(const RenderTargetRect& rect, std::weak_ptr<PersistedTarget> owner)
        : m_rect(rect)
        , m_owner(std::move(owner)) {}
    PersistedRect(PersistedRect&& other) noexcept;
    PersistedRect& operator=(PersistedRect&& other) noexcept;
    PersistedRect(const PersistedRect&) = delete;
    PersistedRect& operator=(const PersistedRect&) = delete;
    ~PersistedRect() { release(); }

    void release();
    const RenderTargetRect& rect() const { return m_rect; }
    // Still placed in a target that exists.
    bool valid() const { return !m_owner.expired(); }

private:
    RenderTargetRect m_rect;
    // Weak, so that a holder that misses the release signal finds its target gone rather than freed memory.
    std::weak_ptr<PersistedTarget> m_owner;
};

// Every off-screen render target of the canvas: transient rectangles for the current frame, keyed by layer
// depth, packed into shared power-of-two targets; and persisted rectangles on a 16-pixel grid that live
// until released. Commands name targets by their index in the framebuffer table (255 = the frame's own).
class FramebufferManager : public shared::BaseDeviceStateListener {
public:
    FramebufferManager(api::IDevice* device, std::uint32_t width, std::uint32_t height);
    ~FramebufferManager() override;

    void onDeviceLost(api::IDevice* device) override { releaseAll(); }

    RenderTargetRect allocateRect(std::uint32_t key, std::uint32_t width, std::uint32_t height);
    PersistedRect allocatePersistedRect(std::uint32_t width, std::uint32_t height);
    // The framebuffer at that table index (modulo 256), or none.
    api::IFramebuffer* framebufferAt(std::uint32_t index) const;
    void ensureSize(std::uint32_t width, std::uint32_t height);
    void endFrame();
    void releaseAll();

    std::uint32_t targetWidth() const { return m_targetWidth; }
    std::uint32_t targetHeight() const { return m_targetHeight; }
    std::size_t framebufferCount() const { return m_framebuffers.size(); }
    std::size_t transientTargetCount() const { return m_transient.size(); }
    std::size_t persistedTargetCount() const { return m_persisted.size(); }

    F2::signal<void()> beforeRelease;
    F2::signal<void()> afterRelease;

private:
    struct RenderTarget {
        api::IFramebuffer* framebuffer = nullptr;
        api::ITexture2D* texture = nullptr;
        std::vector<std::uint32_t> ownerKeys;
        std::uint8_t targetIndex = 255;
    };
    class RectPacker;

    bool createTarget(std::uint32_t width, std::uint32_t height, bool persisted, api::ITexture2D*& texture,
                      api::IFramebuffer*& framebuffer);
    std::uint32_t clampedPowerOfTwo(std::uint32_t size) const;

    std::vector<RenderTarget> m_transient;
    std::uint32_t m_targetWidth = 0;
    std::uint32_t m_targetHeight = 0;
    std::deque<std::unique_ptr<RectPacker>> m_packers;
    std::vector<RectPacker*> m_freePackers;
    std::vector<RectPacker*> m_activePackers;
    std::deque<std::shared_ptr<PersistedTarget>> m_persisted;
    std::vector<api::IFramebuffer*> m_framebuffers;
};

// A render target of the persisted kind with its grid allocator and the rectangles freed this frame.
class PersistedTarget {
public:
    PersistedTarget(api::IDevice* device, std::uint32_t width, std::uint32_t height, std::uint8_t index);

    RenderTargetRect allocate(std::uint32_t width, std::uint32_t height);
    void deferFree(const RenderTargetRect& rect) { m_freed.push_back(rect); }
    void completeFrees();
    void release();

    api::IDevice* device;
    api::IFramebuffer* framebuffer = nullptr;
    api::ITexture2D* texture = nullptr;
    std::uint32_t width;
    std::uint32_t height;
    std::uint8_t targetIndex;

private:
    CellGridAllocator m_grid;
    std::vector<RenderTargetRect> m_freed;
};

} // namespace F2::renderer::canvas
