#include "engine/renderer/canvas/FramebufferManager.h"

#include "engine/base/Logger.h"
#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/api/ITexture2D.h"

#include <algorithm>
#include <bit>
#include <stb_rect_pack.h>

namespace F2::renderer::canvas {

namespace {

std::uint32_t powerOfTwoAtLeast(std::uint32_t size) {
    return size <= 1 ? 1u : std::bit_ceil(size);
}

} // namespace

// A skyline packer bound to one transient target for one frame.
class FramebufferManager::RectPacker {
public:
    RectPacker(std::uint32_t width, std::uint32_t height) { reset(width, height); }

    void reset(std::uint32_t width, std::uint32_t height) {
        m_width = width;
        m_height = height;
        m_nodes.assign(std::max<std::uint32_t>(width, 1), stbrp_node{});
        stbrp_init_target(&m_context, static_cast<int>(width), static_cast<int>(height), m_nodes.data(),
                          static_cast<int>(m_nodes.size()));
        texture = nullptr;
        framebuffer = nullptr;
        targetIndex = 255;
    }

    // The request plus a 2-pixel margin to the right and below.
    RenderTargetRect allocate(std::uint32_t w, std::uint32_t h) {
        stbrp_rect rect{};
        rect.w = static_cast<int>(std::min(w + 2, m_width));
        rect.h = static_cast<int>(std::min(h + 2, m_height));
        if (!stbrp_pack_rects(&m_context, &rect, 1) || !rect.was_packed)
            return {};
        return {texture,
                static_cast<std::uint16_t>(rect.x),
                static_cast<std::uint16_t>(rect.y),
                static_cast<std::uint16_t>(std::min<std::uint32_t>(w, static_cast<std::uint32_t>(rect.w))),
                static_cast<std::uint16_t>(std::min<std::uint32_t>(h, static_cast<std::uint32_t>(rect.h))),
                targetIndex};
    }

    api::IFramebuffer* framebuffer = nullptr;
    api::ITexture2D* texture = nullptr;
    std::uint32_t key = 0;
    std::uint8_t targetIndex = 255;

private:
    stbrp_context m_context{};
    std::vector<stbrp_node> m_nodes;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
};

PersistedRect::PersistedRect(PersistedRect&& other) noexcept
    : m_rect(other.m_rect)
    , m_owner(std::move(other.m_owner)) {
    other.m_rect = {};
    other.m_owner.reset();
}

PersistedRect& PersistedRect::operator=(PersistedRect&& other) noexcept {
    if (this != &other) {
        release();
        m_rect = other.m_rect;
        m_owner = std::move(other.m_owner);
        other.m_rect = {};
        other.m_owner.reset();
    }
    return *this;
}

void PersistedRect::release() {
    if (auto owner = m_owner.lock())
        owner->deferFree(m_rect);
    if (!m_owner.expired() || m_rect.targetIndex != 255)
        m_rect = {nullptr, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 255};
    m_owner.reset();
}

PersistedTarget::PersistedTarget(api::IDevice* device, std::uint32_t width, std::uint32_t height,
                                 std::uint8_t index)
    : device(device)
    , width(width)
    , height(height)
    , targetIndex(index)
    , m_grid(width, height, 16) {}

RenderTargetRect PersistedTarget::allocate(std::uint32_t w, std::uint32_t h) {
    const CellGridAllocator::Rect placed = m_grid.allocate({0, 0, w, h});
    if (placed.width == 0 || placed.height == 0)
        return {};
    return {texture,
            static_cast<std::uint16_t>(placed.x),
            static_cast<std::uint16_t>(placed.y),
            static_cast<std::uint16_t>(w),
            static_cast<std::uint16_t>(h),
            targetIndex};
}

void PersistedTarget::completeFrees() {
    for (const RenderTargetRect& rect : m_freed)
        m_grid.free({rect.x, rect.y, rect.width, rect.height});
    m_freed.clear();
}

void PersistedTarget::release() {
    if (framebuffer)
        device->releaseFramebuffer(framebuffer);
    if (texture)
        device->releaseTexture(texture);
    framebuffer = nullptr;
    texture = nullptr;
    m_freed.clear();
    m_grid = CellGridAllocator();
}

FramebufferManager::FramebufferManager(api::IDevice* device, std::uint32_t width, std::uint32_t height)
    : BaseDeviceStateListener(device) {
    m_targetWidth = clampedPowerOfTwo(width);
    m_targetHeight = clampedPowerOfTwo(height);
}

FramebufferManager::~FramebufferManager() {
    releaseAll();
}

std::uint32_t FramebufferManager::clampedPowerOfTwo(std::uint32_t size) const {
    std::uint32_t value = powerOfTwoAtLeast(size);
    const std::int32_t maximum = device ? device->capabilities().maxTextureSize : 0;
    if (maximum > 0)
        value = std::min(value, static_cast<std::uint32_t>(maximum));
    return value;
}

bool FramebufferManager::createTarget(std::uint32_t width, std::uint32_t height, bool persisted,
                                      api::ITexture2D*& texture, api::IFramebuffer*& framebuffer) {
    api::TextureDescription desc;
    desc.width = width;
    desc.height = height;
    desc.mipLevels = 0;
    desc.layers = 1;
    desc.kind = api::TextureKind::RenderTarget;
    desc.format = api::PixelFormat::RGBA8;
    desc.usage = api::ResourceUsage::Default;
    texture = device->createTexture2D(desc);
    if (!texture) {
        if (persisted)
            getLogger().critical(
                "Failed to allocate a persisted render target of size {}x{}, app will surely crash "
                "now",
                width, height);
        else
            getLogger().critical(
                "Failed to allocate a render target of size {}x{}, app will surely crash now", width, height);
        framebuffer = nullptr;
        return false;
    }
    api::IImage* attachments[] = {texture};
    framebuffer = device->createFramebuffer({width, height, attachments, attachments + 1});
    if (!framebuffer) {
        if (persisted)
            getLogger().critical(
                "Failed to allocate a persisted framebuffer of size {}x{}, app will surely crash now", width,
                height);
        else
            getLogger().critical("Failed to allocate a framebuffer of size {}x{}, app will surely crash now",
                                 width, height);
        return false;
    }
    return true;
}

RenderTargetRect FramebufferManager::allocateRect(std::uint32_t key, std::uint32_t width,
                                                  std::uint32_t height) {
    if (width > m_targetWidth || height > m_targetHeight) {
        getLogger().critical(
            "Trying to allocate a rect of size {}x{} which is larger than currently allocated "
            "render target size {}x{} (and larger than display resolution)",
            width, height, m_targetWidth, m_targetHeight);
        width = height = 1;
    }
    for (RectPacker* packer : m_activePackers) {
        if (packer->key != key)
            continue;
        const RenderTargetRect rect = packer->allocate(width, height);
        if (rect.valid())
            return rect;
    }
    RectPacker* packer = nullptr;
    if (!m_freePackers.empty()) {
        packer = m_freePackers.back();
        m_freePackers.pop_back();
    } else {
        m_packers.push_back(std::make_unique<RectPacker>(m_targetWidth, m_targetHeight));
        packer = m_packers.back().get();
    }
    packer->key = key;
    RenderTarget* bound = nullptr;
    for (RenderTarget& target : m_transient) {
        // A target that failed to be made never takes a packer.
        if (!target.framebuffer || !target.texture)
            continue;
        const bool taken = std::any_of(target.ownerKeys.begin(), target.ownerKeys.end(),
                                       [&](std::uint32_t owner) { return owner == key || owner + 1 == key; });
        if (!taken) {
            bound = &target;
            break;
        }
    }
    if (!bound) {
        if (m_framebuffers.size() >= 255) {
            getLogger().critical("Way too many framebuffers!");
            m_freePackers.push_back(packer);
            return {};
        }
        RenderTarget target;
        target.targetIndex = static_cast<std::uint8_t>(m_framebuffers.size());
        const bool made =
            createTarget(m_targetWidth, m_targetHeight, false, target.texture, target.framebuffer);
        m_framebuffers.push_back(target.framebuffer);
        m_transient.push_back(std::move(target));
        if (!made) {
            m_freePackers.push_back(packer);
            return {};
        }
        bound = &m_transient.back();
    }
    bound->ownerKeys.push_back(key);
    packer->framebuffer = bound->framebuffer;
    packer->texture = bound->texture;
    packer->targetIndex = bound->targetIndex;
    m_activePackers.push_back(packer);
    return packer->allocate(width, height);
}

PersistedRect FramebufferManager::allocatePersistedRect(std::uint32_t width, std::uint32_t height) {
    for (const auto& target : m_persisted) {
        if (target->width < width || target->height < height || !target->framebuffer)
            continue;
        const RenderTargetRect rect = target->allocate(width, height);
        if (rect.valid())
            return PersistedRect(rect, target);
    }
    if (m_framebuffers.size() >= 255) {
        getLogger().critical("Way too many framebuffers!");
        return {};
    }
    const std::uint32_t w = powerOfTwoAtLeast(std::max<std::uint32_t>(width, 1024));
    const std::uint32_t h = powerOfTwoAtLeast(std::max<std::uint32_t>(height, 1024));
    auto target =
        std::make_shared<PersistedTarget>(device, w, h, static_cast<std::uint8_t>(m_framebuffers.size()));
    const bool made = createTarget(w, h, true, target->texture, target->framebuffer);
    m_framebuffers.push_back(target->framebuffer);
    m_persisted.push_back(target);
    if (!made)
        return {};
    const RenderTargetRect rect = target->allocate(width, height);
    return rect.valid() ? PersistedRect(rect, target) : PersistedRect();
}

api::IFramebuffer* FramebufferManager::framebufferAt(std::uint32_t index) const {
    index %= 256;
    return index < m_framebuffers.size() ? m_framebuffers[index] : nullptr;
}

void FramebufferManager::endFrame() {
    for (RenderTarget& target : m_transient)
        target.ownerKeys.clear();
    for (RectPacker* packer : m_activePackers) {
        packer->reset(m_targetWidth, m_targetHeight);
        m_freePackers.push_back(packer);
    }
    m_activePackers.clear();
    for (const auto& target : m_persisted)
        target->completeFrees();
}

void FramebufferManager::releaseAll() {
    beforeRelease.emit();
    for (RenderTarget& target : m_transient) {
        if (target.framebuffer)
            device->releaseFramebuffer(target.framebuffer);
        if (target.texture)
            device->releaseTexture(target.texture);
    }
    m_transient.clear();
    for (const auto& target : m_persisted)
        target->release();
    m_persisted.clear();
    m_framebuffers.clear();
    // Packers bound to a released target must not hand out rectangles of it.
    for (RectPacker* packer : m_activePackers) {
        packer->reset(m_targetWidth, m_targetHeight);
        m_freePackers.push_back(packer);
    }
    m_activePackers.clear();
    afterRelease.emit();
}

void FramebufferManager::ensureSize(std::uint32_t width, std::uint32_t height) {
    const std::uint32_t w = clampedPowerOfTwo(width);
    const std::uint32_t h = clampedPowerOfTwo(height);
    if (m_targetWidth >= w && m_targetHeight >= h)
        return;
    m_targetWidth = w;
    m_targetHeight = h;
    releaseAll();
    for (auto& packer : m_packers)
        packer->reset(m_targetWidth, m_targetHeight);
}

} // namespace F2::renderer::canvas
