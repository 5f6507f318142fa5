#include "engine/renderer/images/ImageLoader.h"

#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ThreadPool.h"
#include "engine/io/FileSystem.h"
#include "engine/io/IResourcePackAccess.h"
#include "engine/io/ResourceManager.h"
#include "engine/renderer/images/Image.h"
#include "engine/renderer/images/ImageSizeRules.h"

namespace F2::renderer {
namespace {

constexpr std::int32_t kMaxRedirects = 10;

bool packHolds(const std::string& name) {
    const ResourceManager* resources = AppContext::resources();
    const IResourcePackAccess* pack = resources ? resources->packAccess() : nullptr;
    return pack && pack->hasPackEntry(name);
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
    if (!bus)
        return;
    // The bus's tasks are copyable functions, so the image travels in a shared holder.
    auto holder = std::make_shared<std::unique_ptr<Image>>(std::move(image));
    bus->pushTask([completion, holder, available] { completion(std::move(*holder), available); });
}

bool ImageLoader::isAvailableLocally(const std::string& name) {
    if (isWebName(name))
        return ImageNetwork::current().hasCachedEntry(name);
    return packHolds(name) || fileExists(name);
}

std::string ImageLoader::localPathFor(const std::string& name) {
    if (!isWebName(expandResourcePath(name)))
        return name;
    return ImageNetwork::current().cachedFilePath(expandResourcePath(name));
}

void ImageLoader::loadImageAsync(const std::string& name, Completion completion, std::int32_t width,
                                 std::int32_t height, std::int32_t sizeFlags) {
    dispatchImageLoad(expandResourcePath(name), std::move(completion), width, height, true, sizeFlags);
}

void ImageLoader::dispatchImageLoad(const std::string& name, Completion completion, std::int32_t width,
                                    std::int32_t height, bool toMainThread, std::int32_t sizeFlags) {
    const bool available = isAvailableLocally(name);
    const bool sized = width != 0 || height != 0;
    if (available && sized) {
        const std::string copy = ImageNetwork::current().resizedCopyPath(name, width, height);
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
    ImageNetwork& network = ImageNetwork::current();
    if (image->isUsable() && !network.hasRecord(name, path))
        network.recordNaturalSize(name, path, image->width(), image->height());
    handOver(completion, std::move(image), available, toMainThread);
}

void ImageLoader::downloadImage(const std::string& url, Completion completion, bool toMainThread) {
    ImageNetwork::current().download(
        url, kMaxRedirects,
        [completion = std::move(completion), toMainThread](const ImageNetwork::Download& download) {
            downloadCompletionTask(download, completion, toMainThread);
        });
}

void ImageLoader::downloadCompletionTask(const ImageNetwork::Download& download, const Completion& completion,
                                         bool toMainThread) {
    std::unique_ptr<Image> image =
        download.body ? std::make_unique<Image>(*download.body) : std::make_unique<Image>();
    if (!image->isUsable()) {
        getLogger().error("Failed to load {} ({}, code: {})", download.url, download.errorText,
                          download.error);
    } else {
        ImageNetwork::current().recordNaturalSize(download.url, download.cachePath, image->width(),
                                                  image->height());
    }
    const bool available = download.error != ImageNetwork::HttpError;
    handOver(completion, std::move(image), available, toMainThread);
}

ImageLoader::Completion ImageLoader::resizeStage(const std::string& name, std::int32_t width,
                                                 std::int32_t height, std::int32_t sizeFlags,
                                                 Completion completion, bool toMainThread) {
    return [name, width, height, sizeFlags, completion = std::move(completion),
            toMainThread](std::unique_ptr<Image> image, bool available) {
        if (image && flagsAllow(image->width(), image->height(), width, height, sizeFlags) &&
            image->resize(width, height, Image::kLoaderFilter)) {
            ImageNetwork::current().storeResized(name, *image, width == 0 || height == 0);
        }
        handOver(completion, std::move(image), available, toMainThread);
    };
}

} // namespace F2::renderer
