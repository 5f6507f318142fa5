#pragma once

#include <cstdint>
#include <string>

namespace F2::renderer {

class Image;

// What image loading needs of the networking layer's thumbnail cache and image resampler: resized copies of
// images kept on disk, the natural sizes of names and URLs, and resampling. The application installs the
// implementation over those; until one is installed nothing is recorded, no copy is found and nothing can be
// resampled (sized requests then get the natural image). Every operation may be called from any thread.
class ImageThumbnails {
public:
    // Pixels for the resampler: `width` x `height`, 4 bytes a pixel with alpha, 3 without.
    struct PixelView {
        std::uint8_t* pixels = nullptr;
        std::int32_t width = 0;
        std::int32_t height = 0;
        bool alpha = false;
    };

    virtual ~ImageThumbnails() = default;

    // The installed implementation, or the empty one.
    static ImageThumbnails& current();
    // Installs `thumbnails` (not owned; null restores the empty one). The owner uninstalls it before it goes.
    static void install(ImageThumbnails* thumbnails);

    // The file of a stored resized copy of the name at that size; empty when none, or its file is gone.
    virtual std::string resizedCopyPath(const std::string& name, std::int32_t width, std::int32_t height) = 0;
    // The natural size of a name or URL, when it is known.
    virtual bool naturalSize(const std::string& name, std::int32_t& width, std::int32_t& height) = 0;
    virtual bool hasRecord(const std::string& name, const std::string& path) = 0;
    virtual void recordNaturalSize(const std::string& name, const std::string& path, std::int32_t width,
                                   std::int32_t height) = 0;
    // Keeps a resized image under the name; `sideWasZero` when a requested side was 0.
    virtual void storeResized(const std::string& name, const Image& image, bool sideWasZero) = 0;
    // Fills the destination from the source with the filter kind; false when it cannot.
    virtual bool resample(const PixelView& source, const PixelView& destination, int filter) = 0;
};

} // namespace F2::renderer
