#include "engine/renderer/images/ImageLoader.h"

#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ThreadPool.h"
#include "engine/io/FileSystem.h"
#include "engine/io/IResourcePackAccess.h"
#include "engine/io/ResourceManager.h"
#include "engine/net/http/HttpCache.h"
#include "engine/net/http/IRequestManager.h"
#include "engine/net/http/UrlPlaceholders.h"
#include "engine/net/local/MVNetwork.h"
#include "engine/renderer/images/Image.h"
#include "engine/renderer/images/ImageSizeRules.h"
#include "engine/renderer/images/ImageThumbnails.h"
#include "engine/text/Timer.h"

#include <thread>

namespace F2::renderer {
namespace {

constexpr std::int32_t kMaxRedirects = 10;

bool packHolds(const std::string& name) {
    const ResourceManager* resources = AppContext::resources();
    const IResourcePackAccess* pack = resources ? resources->packAccess() : nullptr;
    return pack && pack->hasPackEntry(name);
}

core::http::HttpCache& httpCache() {
    return MVNetwork::instance().requestManager().httpCache();
}

// The file the HTTP cache keeps for a URL.
std::string cacheFileOf(const std::string& url) {
    return httpCache().cacheFilePath(core::http::HttpCache::keyFor(core::http::Uri(url)));
}

// The loader drops the futures of its tasks; a stopped pool runs nothing and no completion comes.
template <typename Task> void submit(Task&& task) {
    (void)ImageLoader::workerPool().enqueue(std::forward<Task>(task));
}

} // namespace

ThreadPool& ImageLoader::workerPool() {
    return ThreadPool::shared();
}

void ImageLoader::handOver(const Completion& completion, std::unique_ptr<Image> image, bool available,
                           bool toMainThread) {
    if (!toMainThread) {
        completion(std::move(image), available);
        return;
    }
    MVMessageQueueImpl* bus = AppContext::messageQueue();
    if (!bus) {
        getLogger().error("Loaded image dropped: the message queue to the main thread is gone");
        return;
    }
    // The bus's tasks are copyable functions, so the image travels in a shared holder.
    auto holder = std::make_shared<std::unique_ptr<Image>>(std::move(image));
    bus->pushTask([completion, holder, available] { completion(std::move(*holder), available); });
}

std::string ImageLoader::expandResourcePath(const std::string& name) {
    static constexpr std::string_view prefix = "/storage/public";
    if (name.compare(0, prefix.size(), prefix) == 0)
        return core::http::urlPlaceholder("[resources_endpoint]") + name;
    return name;
}

bool ImageLoader::isWebName(const std::string& name) {
    return name.find("https://") != std::string::npos || name.find("http://") != std::string::npos;
}

bool ImageLoader::isAvailableLocally(const std::string& name) {
    if (isWebName(name)) {
        const std::string key = core::http::HttpCache::keyFor(core::http::Uri(name));
        core::http::HttpCache& cache = httpCache();
        return cache.isFresh(key, cache.cacheFilePath(key));
    }
    return packHolds(name) || fileExists(name);
}

std::string ImageLoader::localPathFor(const std::string& name) {
    const std::string expanded = expandResourcePath(name);
    return isWebName(expanded) ? cacheFileOf(expanded) : name;
}

void ImageLoader::loadImageAsync(const std::string& name, Completion completion, std::int32_t width,
                                 std::int32_t height, std::int32_t sizeFlags) {
    // Without the bus no worker could hand the image back: the request fails on this thread's timers, still
    // after the call, so that the caller sees its failed state instead of waiting for ever.
    if (!AppContext::messageQueue()) {
        getLogger().error("Failed to load image async '{}': no message queue to hand it to the main thread",
                          name);
        Timer::singleShot(0, [completion = std::move(completion)] { completion(nullptr, false); });
        return;
    }
    dispatchImageLoad(expandResourcePath(name), std::move(completion), width, height, true, sizeFlags);
}

void ImageLoader::dispatchImageLoad(const std::string& name, Completion completion, std::int32_t width,
                                    std::int32_t height, bool toMainThread, std::int32_t sizeFlags) {
    const bool available = isAvailableLocally(name);
    const bool sized = width != 0 || height != 0;
    if (available && sized) {
        const std::string copy = ImageThumbnails::current().resizedCopyPath(name, width, height);
        if (!copy.empty()) {
            submit([copy, completion] { loadResizedCopyTask(copy, completion); });
            return;
        }
    }
    if (sized) {
        // The natural image first, without hand-over; the stage resizes it and hands the result over.
        Completion stage = resizeStage(name, width, height, sizeFlags, std::move(completion), toMainThread);
        dispatchImageLoad(name, std::move(stage), 0, 0, false, 0);
        return;
    }
    if (available) {
        submit([name, completion, toMainThread] { loadImageTask(name, completion, toMainThread); });
        return;
    }
    if (!isWebName(name)) {
        submit([name, completion, toMainThread] { loadLocalNameTask(name, completion, toMainThread); });
        return;
    }
    downloadImage(name, std::move(completion), toMainThread);
}

void ImageLoader::loadResizedCopyTask(const std::string& path, const Completion& completion) {
    auto image = std::make_unique<Image>(path);
    const bool exists = fileExists(path);
    handOver(completion, std::move(image), exists, true);
}

void ImageLoader::loadLocalNameTask(const std::string& name, const Completion& completion,
                                    bool toMainThread) {
    auto image = std::make_unique<Image>(name);
    const bool exists = fileExists(name);
    handOver(completion, std::move(image), exists, toMainThread);
}

void ImageLoader::loadImageTask(const std::string& name, const Completion& completion, bool toMainThread) {
    const std::string path = localPathFor(name);
    const bool available = fileExists(path);
    auto image = std::make_unique<Image>(path);
    ImageThumbnails& thumbnails = ImageThumbnails::current();
    if (image->isUsable() && !thumbnails.hasRecord(name, path))
        thumbnails.recordNaturalSize(name, path, image->width(), image->height());
    handOver(completion, std::move(image), available, toMainThread);
}

void ImageLoader::downloadImage(const std::string& url, Completion completion, bool toMainThread) {
    core::http::Request request{core::http::Uri(url)};
    request.setMaxRedirects(kMaxRedirects);
    std::shared_ptr<core::http::IResponse> response = MVNetwork::instance().requestManager().get(request);
    if (!response)
        return;
    // The handler holds the response until it has run; the manager drops its handlers after the event. An
    // answer the cache gave at once calls it right here, and decoding never runs on the caller's thread.
    const std::thread::id caller = std::this_thread::get_id();
    response->onFinished([url, completion = std::move(completion), toMainThread, caller,
                          keep = response](core::http::IResponse& finished) {
        if (std::this_thread::get_id() != caller) {
            downloadCompletionTask(url, finished, completion, toMainThread);
            return;
        }
        submit([url, completion, toMainThread, keep] {
            downloadCompletionTask(url, *keep, completion, toMainThread);
        });
    });
}

void ImageLoader::downloadCompletionTask(const std::string& url, core::http::IResponse& response,
                                         const Completion& completion, bool toMainThread) {
    auto image = std::make_unique<Image>(response);
    if (!image->isUsable()) {
        getLogger().error("Failed to load {} ({}, code: {})", url, response.errorText(),
                          static_cast<std::int32_t>(response.error()));
    } else {
        ImageThumbnails::current().recordNaturalSize(url, cacheFileOf(url), image->width(), image->height());
    }
    const bool available = response.error() != core::http::IResponse::HTTPError;
    handOver(completion, std::move(image), available, toMainThread);
}

ImageLoader::Completion ImageLoader::resizeStage(const std::string& name, std::int32_t width,
                                                 std::int32_t height, std::int32_t sizeFlags,
                                                 Completion completion, bool toMainThread) {
    return [name, width, height, sizeFlags, completion = std::move(completion),
            toMainThread](std::unique_ptr<Image> image, bool available) {
        if (image && flagsAllow(image->width(), image->height(), width, height, sizeFlags) &&
            image->resize(width, height, Image::kLoaderFilter)) {
            ImageThumbnails::current().storeResized(name, *image, width == 0 || height == 0);
        }
        handOver(completion, std::move(image), available, toMainThread);
    };
}

} // namespace F2::renderer
