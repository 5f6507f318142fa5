// Atlas textures of the pack: made from a BC7 cache file when one is valid, else decoded (and compressed on
// a worker for the next start).
#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/io/IResourcePackAccess.h"
#include "engine/io/ResourceManager.h"
#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/renderer/images/Bc7CacheFile.h"
#include "engine/renderer/images/Image.h"
#include "engine/renderer/shared/FunctionalResourceStateListener.h"

namespace F2::renderer {
namespace {

std::string packMd5(const std::string& name) {
    const ResourceManager* resources = AppContext::resources();
    const IResourcePackAccess* pack = resources ? resources->packAccess() : nullptr;
    return pack ? pack->packEntryMd5(name) : std::string();
}

api::TextureDescription atlasDescription(std::uint32_t width, std::uint32_t height, api::PixelFormat format) {
    api::TextureDescription desc;
    desc.width = width;
    desc.height = height;
    desc.format = format;
    return desc;
}

} // namespace

bool AtlasManager::loadAtlasTexture(const std::string& resourceName) {
    std::string cachePath;
    if (m_device->isFormatSupported(api::PixelFormat::BC7)) {
        cachePath = Bc7CacheFile::pathFor(resourceName);
        Bc7CacheFile cache;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        if (const std::uint8_t* blocks = cache.read(cachePath, packMd5(resourceName), width, height)) {
            getLogger().trace("Loading BC7 texture {}", cachePath);
            api::TextureDescription desc = atlasDescription(width, height, api::PixelFormat::BC7);
            desc.initialData = blocks;
            if (api::ITexture2D* texture = m_device->createTexture2D(desc)) {
                m_atlasTextures.push_back(texture);
                // This device does not keep what a texture was created with across a device loss: the
                // blocks are read again (and a file that no longer matches leaves the texture empty).
                const std::string key = packMd5(resourceName);
                addRestoreListener(texture, [cachePath, key, texture] {
                    Bc7CacheFile again;
                    std::uint32_t w = 0;
                    std::uint32_t h = 0;
                    const std::uint8_t* data = again.read(cachePath, key, w, h);
                    if (data && w == texture->getWidth() && h == texture->getHeight())
                        texture->update(0, 0, 0, w, h, data, 0);
                });
                return true;
            }
        }
    }

    Image image(resourceName);
    if (!image.isUsable())
        return false;
    if (image.format() == Image::Rgba && !cachePath.empty()) {
        // Without the pack's key no file could be written; the job is not worth a worker then.
        std::string key = packMd5(resourceName);
        if (key.size() == Bc7CacheFile::kKeyLength)
            Bc7CacheFile::submitCompression(cachePath, std::move(key), image.width(), image.height(),
                                            image.pixels());
    }
    api::TextureDescription desc =
        atlasDescription(static_cast<std::uint32_t>(image.width()),
                         static_cast<std::uint32_t>(image.height()), Image::deviceFormatOf(image.format()));
    desc.usage = api::ResourceUsage::Stream;
    desc.cpuAccess = api::CpuAccess::Write;
    api::ITexture2D* texture = m_device->createTexture2D(desc);
    if (!texture)
        return false;
    m_atlasTextures.push_back(texture);
    image.uploadTo(texture, 0, 0);
    addRestoreListener(texture, [resourceName, texture] {
        const Image again(resourceName);
        if (again.isUsable())
            again.uploadTo(texture, 0, 0);
    });
    return true;
}

} // namespace F2::renderer
