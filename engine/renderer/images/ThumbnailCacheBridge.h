#pragma once

#include "engine/renderer/images/ImageThumbnails.h"

#include <functional>

namespace F2::ImageResizing {
class ImageCache;
}

namespace F2::renderer {

// Image loading's thumbnails over the networking layer: resized copies and natural sizes in the thumbnail
// cache, resampling by its resampler (the filter kinds are its kernels 0 to 4).
class ThumbnailCacheBridge final : public ImageThumbnails {
public:
    // `cache` gives the thumbnail cache at each use.
    explicit ThumbnailCacheBridge(std::function<ImageResizing::ImageCache&()> cache);

    // Installs, once for the process, a bridge over the process's thumbnail cache, which is made on first
    // use in the temporary folder with the program's version.
    static void installForProcess(const std::string& applicationVersion);

    std::string resizedCopyPath(const std::string& name, std::int32_t width, std::int32_t height) override;
    bool naturalSize(const std::string& name, std::int32_t& width, std::int32_t& height) override;
    bool hasRecord(const std::string& name, const std::string& path) override;
    void recordNaturalSize(const std::string& name, const std::string& path, std::int32_t width,
                           std::int32_t height) override;
    void storeResized(const std::string& name, const Image& image, bool sideWasZero) override;
    bool resample(const PixelView& source, const PixelView& destination, int filter) override;

private:
    std::function<ImageResizing::ImageCache&()> m_cache;
};

} // namespace F2::renderer
