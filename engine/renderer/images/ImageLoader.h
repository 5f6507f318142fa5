#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace F2 {
class ThreadPool;
namespace core::http {
class IResponse;
}
} // namespace F2

namespace F2::renderer {

class Image;

// The one way images are asked for by name: from a resized copy in the thumbnail cache, the embedded pack or
// a file, the HTTP cache, or a download. Decoding and resizing run on the shared worker pool; every public
// request is answered on the main thread during a later frame (through the bus's incoming queue), never
// inside the call. Keeps no state of its own.
class ImageLoader {
public:
    // (image, available): the image may be null or empty; `available` tells whether a later attempt could
    // succeed (for a file: it existed; for a download: the failure was not an HTTP error).
    using Completion = std::function<void(std::unique_ptr<Image>, bool)>;

    // The public entry: expands the resources path, then dispatches with hand-over to the main thread.
    static void loadImageAsync(const std::string& name, Completion completion, std::int32_t width = 0,
                               std::int32_t height = 0, std::int32_t sizeFlags = 0);
    // Chooses the source and the task; with `handOver` false the completion runs on the producing thread.
    static void dispatchImageLoad(const std::string& name, Completion completion, std::int32_t width,
                                  std::int32_t height, bool handOver, std::int32_t sizeFlags);

    // A local name: the pack holds it or a file exists; a web name: the HTTP cache holds a usable entry.
    static bool isAvailableLocally(const std::string& name);
    // A local name unchanged; a web name: the HTTP cache's file of the URL.
    static std::string localPathFor(const std::string& name);
    // Starts a download through the core's request manager (at most 10 redirects); the body is decoded on
    // the manager's thread.
    static void downloadImage(const std::string& url, Completion completion, bool handOver);

    // A name beginning with "/storage/public" gets the configured "[resources_endpoint]" put in front of it;
    // any other name is returned unchanged.
    static std::string expandResourcePath(const std::string& name);
    // True when the name contains "https://" or "http://" anywhere.
    static bool isWebName(const std::string& name);

    // The worker tasks.
    static void loadResizedCopyTask(const std::string& path, const Completion& completion);
    static void loadLocalNameTask(const std::string& name, const Completion& completion, bool handOver);
    static void loadImageTask(const std::string& name, const Completion& completion, bool handOver);
    static void downloadCompletionTask(const std::string& url, core::http::IResponse& response,
                                       const Completion& completion, bool handOver);
    // A completion in front of the caller's for sized requests: resizes what arrives, stores the copy in
    // the thumbnail cache and passes it on.
    static Completion resizeStage(const std::string& name, std::int32_t width, std::int32_t height,
                                  std::int32_t sizeFlags, Completion completion, bool handOver);

    // Delivers (image, available): at once without hand-over, else on the main thread at the next drain
    // of the bus's incoming queue. Without a registered bus nothing is delivered.
    static void handOver(const Completion& completion, std::unique_ptr<Image> image, bool available,
                         bool toMainThread);

    // The process-wide pool of image tasks (the application's shared worker pool).
    static ThreadPool& workerPool();
};

} // namespace F2::renderer
