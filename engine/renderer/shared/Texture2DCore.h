#pragma once

#include "engine/renderer/api/DeviceRecords.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/api/PixelFormat.h"
#include "engine/renderer/api/ResourceDescriptions.h"

#include <cstdint>

namespace F2::renderer::shared {

// What the 2-D textures of both back-ends share: the description with its effective level count, the
// byte total and its place in the device's statistics, binding through the state cache and the debug
// visit. Backend names the classes; its Texture2D derives from this core, which derives from
// Backend::TextureBase.
template <class Backend> class Texture2DCore : public Backend::TextureBase {
public:
    using Device = typename Backend::Device;

    std::uint32_t getResourceType() const override { return api::ResourceTypeImage; }
    std::uint32_t getWidth() const override { return m_desc.width; }
    std::uint32_t getHeight() const override { return m_desc.height; }
    api::PixelFormat getFormat() const override { return m_desc.format; }
    const api::TextureDescription& getDescription() const override { return m_desc; }
    void acceptDebugVisitor(api::IDebugInterface* debug, void* context) override;
    bool bindToStage(std::uint32_t stage) override;

    std::uint64_t byteTotal() const { return m_byteTotal; }

protected:
    Texture2DCore(Device* device, const api::TextureDescription& desc);

    using Derived = typename Backend::Texture2D;
    Device* owner() const { return static_cast<Device*>(this->device()); }
    static std::uint32_t rowSize(api::PixelFormat format, std::uint32_t width) {
        return static_cast<std::uint32_t>(api::pixelFormatSize(format, width, 1));
    }
    // The texture and its byte total enter the device's statistics (and its texture memory when asked);
    // countOut takes back what countIn added, once.
    void countIn(bool textureMemory);
    void countOut();
    // Forgets the texture in the state cache; a step of the derived destructor.
    void leaveStateCache();

    api::TextureDescription m_desc;
    std::uint64_t m_byteTotal = 0;

private:
    bool m_counted = false;
    bool m_inTextureMemory = false;
};

// The members below use Backend's classes whole: they are instantiated once, in the back-end's texture
// source.

template <class Backend>
Texture2DCore<Backend>::Texture2DCore(Device* device, const api::TextureDescription& desc)
    : Backend::TextureBase(device)
    , m_desc(desc) {
    m_desc.mipLevels = api::textureLevelCount(desc.width, desc.height, desc.mipLevels);
}

template <class Backend> void Texture2DCore<Backend>::countIn(bool textureMemory) {
    m_counted = true;
    m_inTextureMemory = textureMemory;
    owner()->updateStatistics([&](api::DeviceStatistics& stats) {
        stats.textureCount += 1;
        stats.resourceBytes += static_cast<std::uint32_t>(m_byteTotal);
        if (textureMemory)
            stats.textureMemoryBytes += static_cast<std::uint32_t>(m_byteTotal);
    });
}

template <class Backend> void Texture2DCore<Backend>::countOut() {
    if (!m_counted)
        return;
    m_counted = false;
    owner()->updateStatistics([&](api::DeviceStatistics& stats) {
        stats.textureCount -= 1;
        stats.resourceBytes -= static_cast<std::uint32_t>(m_byteTotal);
        if (m_inTextureMemory)
            stats.textureMemoryBytes -= static_cast<std::uint32_t>(m_byteTotal);
    });
}

template <class Backend> void Texture2DCore<Backend>::leaveStateCache() {
    if (auto* cache = owner()->stateCache())
        cache->forgetImage(static_cast<Derived*>(this));
}

template <class Backend> bool Texture2DCore<Backend>::bindToStage(std::uint32_t stage) {
    if (auto* cache = owner()->stateCache())
        cache->setTexture(static_cast<Derived*>(this), stage);
    return true;
}

template <class Backend>
void Texture2DCore<Backend>::acceptDebugVisitor(api::IDebugInterface* debug, void* context) {
    if (auto* hooks = dynamic_cast<typename Backend::DebugInterface*>(debug))
        hooks->visitTexture(static_cast<Derived*>(this), context);
}

} // namespace F2::renderer::shared
