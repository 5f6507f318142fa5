#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace F2 {
class MVDataSource;
}

namespace F2::renderer {

class Image;

// What image loading needs of the networking layer: downloads through the request manager, the HTTP cache,
// the thumbnail cache of resized copies, the image resampler, the connectivity check and the resources
// endpoint. The application installs the implementation over the networking layer; until one is installed,
// nothing is cached, downloads fail as unreachable and nothing can be resampled. Every operation may be
// called from any thread.
class ImageNetwork {
public:
    // Error kinds of a finished download, as the request manager numbers them.
    enum Error : std::int32_t {
        NoError = 0,
        ConnectionFailed = 2,
        Timeout = 6,
        UnknownError = 12,
        HttpError = 13
    };

    struct Download {
        std::string url;
        // The body; null when nothing was received.
        std::shared_ptr<MVDataSource> body;
        std::int32_t error = NoError;
        std::string errorText;
        // Where the HTTP cache keeps the body, empty when it does not.
        std::string cachePath;
    };

    // Pixels for the resampler: `width` x `height`, 4 bytes a pixel with alpha, 3 without.
    struct PixelView {
        std::uint8_t* pixels = nullptr;
        std::int32_t width = 0;
        std::int32_t height = 0;
        bool alpha = false;
    };

    virtual ~ImageNetwork() = default;

    // The installed implementation, or the one without a network.
    static ImageNetwork& current();
    // Installs `network` (not owned; null restores the default). The owner uninstalls it before it goes.
    static void install(ImageNetwork* network);

    // HTTP cache: whether it holds a usable entry for the URL, and the local file of the URL's entry.
    virtual bool hasCachedEntry(const std::string& url) = 0;
    virtual std::string cachedFilePath(const std::string& url) = 0;
    // Starts a GET with a time-out of 30000 ms that follows at most `maxRedirects` redirects; `finished`
    // runs once, on a thread of the network layer (or at once when the request cannot start).
    virtual void download(const std::string& url, std::int32_t maxRedirects,
                          std::function<void(const Download&)> finished) = 0;
    // `answer` runs once, on a thread of the network layer, with whether the internet can be reached.
    virtual void checkConnectivity(std::function<void(bool)> answer) = 0;

    // Thumbnail cache: the file of a stored resized copy (empty when none, or its file is gone); the natural
    // size of a name or URL; whether a record exists for a name and path; recording a natural size; storing a
    // resized image (`sideWasZero` when a requested side was 0).
    virtual std::string resizedCopyPath(const std::string& name, std::int32_t width, std::int32_t height) = 0;
    virtual bool naturalSize(const std::string& name, std::int32_t& width, std::int32_t& height) = 0;
    virtual bool hasRecord(const std::string& name, const std::string& path) = 0;
    virtual void recordNaturalSize(const std::string& name, const std::string& path, std::int32_t width,
                                   std::int32_t height) = 0;
    virtual void storeResized(const std::string& name, const Image& image, bool sideWasZero) = 0;

    // Fills the destination from the source with the filter kind; false when it cannot.
    virtual bool resample(const PixelView& source, const PixelView& destination, int filter) = 0;

    // The base URL configured for "[resources_endpoint]".
    virtual std::string resourcesEndpoint() = 0;
};

// A name beginning with "/storage/public" gets the resources endpoint put in front of it; any other name is
// returned unchanged.
std::string expandResourcePath(const std::string& name);
// True when the name contains "https://" or "http://" anywhere.
bool isWebName(const std::string& name);

} // namespace F2::renderer
