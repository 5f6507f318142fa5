#pragma once

#include "engine/io/FileSystem.h"
#include "engine/io/MVMemoryDataSource.h"
#include "engine/renderer/images/Image.h"
#include "engine/renderer/images/ImageNetwork.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace F2::renderer::testing {

// Stands in for the networking layer until it lands: serves "https://images.test/<file>" from a folder on a
// thread of its own (a missing file answers HTTP 404), keeps the HTTP and thumbnail caches in memory and
// resamples by nearest neighbour. Installs itself while it lives.
class FakeImageNetwork : public ImageNetwork {
public:
    static constexpr const char* kHost = "https://images.test/";

    explicit FakeImageNetwork(std::string folder)
        : m_folder(std::move(folder)) {
        ImageNetwork::install(this);
    }
    ~FakeImageNetwork() override {
        ImageNetwork::install(nullptr);
        std::lock_guard lock(m_mutex);
        for (std::thread& thread : m_threads)
            thread.join();
    }

    // The file a URL of the host maps to.
    std::string fileOf(const std::string& url) const {
        return url.rfind(kHost, 0) == 0 ? m_folder + "/" + url.substr(std::string(kHost).size())
                                        : std::string();
    }

    // Test controls.
    void setCached(const std::string& url) {
        std::lock_guard lock(m_mutex);
        m_cached.insert(url);
    }
    void failWith(const std::string& url, std::int32_t error) {
        std::lock_guard lock(m_mutex);
        m_failures[url] = error;
    }
    void setResizedCopy(const std::string& name, std::int32_t w, std::int32_t h, const std::string& path) {
        std::lock_guard lock(m_mutex);
        m_copies[{name, w, h}] = path;
    }
    std::vector<std::string> downloads() const {
        std::lock_guard lock(m_mutex);
        return m_downloads;
    }
    std::vector<std::tuple<std::string, int, int>> stored() const {
        std::lock_guard lock(m_mutex);
        return m_stored;
    }
    bool recorded(const std::string& name) const {
        std::lock_guard lock(m_mutex);
        return m_sizes.count(name) != 0;
    }
    void setConnectivity(bool reachable) { m_reachable = reachable; }
    int connectivityChecks() const { return m_checks; }

    bool hasCachedEntry(const std::string& url) override {
        std::lock_guard lock(m_mutex);
        return m_cached.count(url) != 0;
    }
    std::string cachedFilePath(const std::string& url) override { return fileOf(url); }

    void download(const std::string& url, std::int32_t maxRedirects,
                  std::function<void(const Download&)> finished) override {
        std::lock_guard lock(m_mutex);
        m_downloads.push_back(url);
        std::int32_t error = NoError;
        if (const auto found = m_failures.find(url); found != m_failures.end())
            error = found->second;
        m_threads.emplace_back([this, url, error, finished = std::move(finished)] {
            Download result;
            result.url = url;
            result.error = error;
            const std::string file = fileOf(url);
            if (error == NoError && (file.empty() || !fileExists(file))) {
                result.error = HttpError;
                result.errorText = "HTTP 404";
            } else if (error != NoError) {
                result.errorText = error == Timeout ? "Timeout" : "Failed";
            } else {
                result.body = std::make_shared<MVMemoryDataSource>(loadFile(file));
                result.cachePath = file;
            }
            finished(result);
        });
    }
    void checkConnectivity(std::function<void(bool)> answer) override {
        ++m_checks;
        answer(m_reachable.load());
    }

    std::string resizedCopyPath(const std::string& name, std::int32_t w, std::int32_t h) override {
        std::lock_guard lock(m_mutex);
        const auto found = m_copies.find({name, w, h});
        return found == m_copies.end() ? std::string() : found->second;
    }
    bool naturalSize(const std::string& name, std::int32_t& w, std::int32_t& h) override {
        std::lock_guard lock(m_mutex);
        const auto found = m_sizes.find(name);
        if (found == m_sizes.end())
            return false;
        w = found->second.first;
        h = found->second.second;
        return true;
    }
    bool hasRecord(const std::string& name, const std::string&) override {
        std::lock_guard lock(m_mutex);
        return m_sizes.count(name) != 0;
    }
    void recordNaturalSize(const std::string& name, const std::string&, std::int32_t w,
                           std::int32_t h) override {
        std::lock_guard lock(m_mutex);
        m_sizes[name] = {w, h};
    }
    void storeResized(const std::string& name, const Image& image, bool) override {
        std::lock_guard lock(m_mutex);
        m_stored.emplace_back(name, image.width(), image.height());
    }
    bool resample(const PixelView& source, const PixelView& destination, int) override {
        const int channels = source.alpha ? 4 : 3;
        for (int y = 0; y < destination.height; ++y) {
            for (int x = 0; x < destination.width; ++x) {
                const int sx = x * source.width / destination.width;
                const int sy = y * source.height / destination.height;
                for (int c = 0; c < channels; ++c)
                    destination.pixels[(y * destination.width + x) * channels + c] =
                        source.pixels[(sy * source.width + sx) * channels + c];
            }
        }
        return true;
    }
    std::string resourcesEndpoint() override { return "https://images.test"; }

private:
    std::string m_folder;
    mutable std::mutex m_mutex;
    std::vector<std::thread> m_threads;
    std::set<std::string> m_cached;
    std::map<std::string, std::int32_t> m_failures;
    std::map<std::tuple<std::string, int, int>, std::string> m_copies;
    std::map<std::string, std::pair<int, int>> m_sizes;
    std::vector<std::string> m_downloads;
    std::vector<std::tuple<std::string, int, int>> m_stored;
    std::atomic<bool> m_reachable{true};
    std::atomic<int> m_checks{0};
};

} // namespace F2::renderer::testing
