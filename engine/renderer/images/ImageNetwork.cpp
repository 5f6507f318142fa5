#include "engine/renderer/images/ImageNetwork.h"

#include <atomic>

namespace F2::renderer {
namespace {

// No network: nothing cached, every download fails as unreachable, nothing resampled.
class OfflineImageNetwork : public ImageNetwork {
public:
    bool hasCachedEntry(const std::string&) override { return false; }
    std::string cachedFilePath(const std::string&) override { return {}; }
    void download(const std::string& url, std::int32_t,
                  std::function<void(const Download&)> finished) override {
        Download result;
        result.url = url;
        result.error = ConnectionFailed;
        result.errorText = "No network";
        finished(result);
    }
    void checkConnectivity(std::function<void(bool)> answer) override { answer(false); }
    std::string resizedCopyPath(const std::string&, std::int32_t, std::int32_t) override { return {}; }
    bool naturalSize(const std::string&, std::int32_t&, std::int32_t&) override { return false; }
    bool hasRecord(const std::string&, const std::string&) override { return false; }
    void recordNaturalSize(const std::string&, const std::string&, std::int32_t, std::int32_t) override {}
    void storeResized(const std::string&, const Image&, bool) override {}
    bool resample(const PixelView&, const PixelView&, int) override { return false; }
    std::string resourcesEndpoint() override { return {}; }
};

std::atomic<ImageNetwork*> g_installed{nullptr};

} // namespace

ImageNetwork& ImageNetwork::current() {
    static OfflineImageNetwork offline;
    ImageNetwork* installed = g_installed.load();
    return installed ? *installed : offline;
}

void ImageNetwork::install(ImageNetwork* network) {
    g_installed.store(network);
}

std::string expandResourcePath(const std::string& name) {
    static constexpr std::string_view prefix = "/storage/public";
    if (name.compare(0, prefix.size(), prefix) == 0)
        return ImageNetwork::current().resourcesEndpoint() + name;
    return name;
}

bool isWebName(const std::string& name) {
    return name.find("https://") != std::string::npos || name.find("http://") != std::string::npos;
}

} // namespace F2::renderer
