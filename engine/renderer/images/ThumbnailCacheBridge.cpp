#include "engine/renderer/images/ThumbnailCacheBridge.h"

#include "engine/net/thumbnails/ImageCache.h"
#include "engine/net/thumbnails/ImageResampler.h"
#include "engine/renderer/images/Image.h"

#include <mutex>

namespace F2::renderer {

ThumbnailCacheBridge::ThumbnailCacheBridge(std::function<ImageResizing::ImageCache&()> cache)
    : m_cache(std::move(cache)) {}

void ThumbnailCacheBridge::installForProcess(const std::string& applicationVersion) {
    static std::once_flag once;
    std::call_once(once, [&] {
        ImageResizing::ImageCache::Options options;
        options.applicationVersion = applicationVersion;
        ImageResizing::ImageCache::configureInstance(std::move(options));
        static ThumbnailCacheBridge bridge(
            []() -> ImageResizing::ImageCache& { return ImageResizing::ImageCache::instance(); });
        ImageThumbnails::install(&bridge);
    });
}

std::string ThumbnailCacheBridge::resizedCopyPath(const std::string& name, std::int32_t width,
                                                  std::int32_t height) {
    return m_cache().cachedPath(name, width, height);
}

bool ThumbnailCacheBridge::naturalSize(const std::string& name, std::int32_t& width, std::int32_t& height) {
    return m_cache().sourceSize(name, width, height);
}

bool ThumbnailCacheBridge::hasRecord(const std::string& name, const std::string& path) {
    return m_cache().hasSource(name, path);
}

void ThumbnailCacheBridge::recordNaturalSize(const std::string& name, const std::string& path,
                                             std::int32_t width, std::int32_t height) {
    m_cache().addSource(name, path, width, height);
}

void ThumbnailCacheBridge::storeResized(const std::string& name, const Image& image, bool sideWasZero) {
    m_cache().addScaled(name, {image.width(), image.height(), image.encodePng()}, sideWasZero);
}

bool ThumbnailCacheBridge::resample(const PixelView& source, const PixelView& destination, int filter) {
    if (filter < ImageResizing::Box || filter > ImageResizing::Gaussian)
        return false;
    const std::int32_t alpha = source.alpha ? 1 : 0;
    ImageResizing::resample({source.pixels, source.width, source.height, alpha},
                            {destination.pixels, destination.width, destination.height, alpha},
                            static_cast<ImageResizing::ResampleKernel>(filter));
    return true;
}

} // namespace F2::renderer
