#pragma once

#include "engine/base/Signal.h"
#include "engine/renderer/canvas/FramebufferManager.h"
#include "engine/renderer/canvas/Layer.h"

#include <memory>
#include <vector>

namespace F2::renderer::canvas {

// Layers whose pixels are kept across frames, each in a persisted rectangle of the framebuffer pool. When
// the pool releases its targets every region is given up and the layers keep no target (index 255).
class LayerCache {
public:
    explicit LayerCache(FramebufferManager& framebuffers);
    ~LayerCache();
    LayerCache(const LayerCache&) = delete;
    LayerCache& operator=(const LayerCache&) = delete;

    // A persisted region of w x h, or an empty one.
    PersistedRect request(std::uint32_t width, std::uint32_t height);
    Layer* add(std::unique_ptr<Layer> layer, PersistedRect region);
    // Removes the layer's entry, releasing its region; false when it is not cached here.
    bool release(const Layer* layer);
    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        std::unique_ptr<Layer> layer;
        PersistedRect region;
    };
    void invalidate();

    FramebufferManager& m_framebuffers;
    std::vector<Entry> m_entries;
    std::shared_ptr<F2::callback<void()>> m_connection;
};

} // namespace F2::renderer::canvas
