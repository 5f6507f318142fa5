#include "engine/renderer/images/ImageThumbnails.h"

#include <atomic>

namespace F2::renderer {
namespace {

class NoThumbnails : public ImageThumbnails {
public:
    std::string resizedCopyPath(const std::string&, std::int32_t, std::int32_t) override { return {}; }
    bool naturalSize(const std::string&, std::int32_t&, std::int32_t&) override { return false; }
    bool hasRecord(const std::string&, const std::string&) override { return false; }
    void recordNaturalSize(const std::string&, const std::string&, std::int32_t, std::int32_t) override {}
    void storeResized(const std::string&, const Image&, bool) override {}
    bool resample(const PixelView&, const PixelView&, int) override { return false; }
};

std::atomic<ImageThumbnails*> g_installed{nullptr};

} // namespace

ImageThumbnails& ImageThumbnails::current() {
    static NoThumbnails none;
    ImageThumbnails* installed = g_installed.load();
    return installed ? *installed : none;
}

void ImageThumbnails::install(ImageThumbnails* thumbnails) {
    g_installed.store(thumbnails);
}

} // namespace F2::renderer
