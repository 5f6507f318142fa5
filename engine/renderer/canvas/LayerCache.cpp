#include "engine/renderer/canvas/LayerCache.h"

#include <algorithm>

namespace F2::renderer::canvas {

LayerCache::LayerCache(FramebufferManager& framebuffers)
    : m_framebuffers(framebuffers) {
    m_connection = m_framebuffers.beforeRelease.connect([this] { invalidate(); });
}

LayerCache::~LayerCache() {
    if (m_connection)
        m_connection->disconnect();
}

PersistedRect LayerCache::request(std::uint32_t width, std::uint32_t height) {
    return m_framebuffers.allocatePersistedRect(width, height);
}

Layer* LayerCache::add(std::unique_ptr<Layer> layer, PersistedRect region) {
    Layer* raw = layer.get();
    m_entries.push_back({std::move(layer), std::move(region)});
    return raw;
}

bool LayerCache::release(const Layer* layer) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry& entry) { return entry.layer.get() == layer; });
    if (it == m_entries.end())
        return false;
    m_entries.erase(it);
    return true;
}

void LayerCache::invalidate() {
    for (Entry& entry : m_entries) {
        entry.region.release();
        entry.layer->targetIndex = 255;
        entry.layer->texture = nullptr;
    }
}

} // namespace F2::renderer::canvas
