#pragma once

#include "engine/renderer/images/Image.h"
#include "engine/renderer/images/ImageThumbnails.h"

#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace F2::renderer::testing {

// Stands in for the networking layer's thumbnail cache and resampler where a test watches what the loader
// asks of them: records in memory and nearest-neighbour resampling. Installs itself while it lives.
class FakeThumbnails : public ImageThumbnails {
public:
    FakeThumbnails() { ImageThumbnails::install(this); }
    ~FakeThumbnails() override { ImageThumbnails::install(nullptr); }

    void setResizedCopy(const std::string& name, std::int32_t w, std::int32_t h, const std::string& path) {
        std::lock_guard lock(m_mutex);
        m_copies[{name, w, h}] = path;
    }
    std::vector<std::tuple<std::string, int, int>> stored() const {
        std::lock_guard lock(m_mutex);
        return m_stored;
    }
    bool recorded(const std::string& name) const {
        std::lock_guard lock(m_mutex);
        return m_sizes.count(name) != 0;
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

private:
    mutable std::mutex m_mutex;
    std::map<std::tuple<std::string, int, int>, std::string> m_copies;
    std::map<std::string, std::pair<int, int>> m_sizes;
    std::vector<std::tuple<std::string, int, int>> m_stored;
};

} // namespace F2::renderer::testing
