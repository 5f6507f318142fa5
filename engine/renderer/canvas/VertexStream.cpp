#include "engine/renderer/canvas/VertexStream.h"

#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/api/IDevice.h"

#include <algorithm>
#include <cstring>

namespace F2::renderer::canvas {

VertexStream::VertexStream(api::IDevice* device, std::uint32_t framesInFlight)
    : m_device(device)
    , m_slotCount(framesInFlight + 1)
    , m_slots(m_slotCount) {}

VertexStream::~VertexStream() {
    for (auto& slot : m_slots) {
        for (Block& block : slot) {
            for (auto& [layout, stream] : block.streams)
                m_device->releaseStreamSource(stream);
            if (block.buffer) {
                if (block.mapped)
                    block.buffer->unmap(block.mapped);
                m_device->releaseBuffer(block.buffer);
            }
        }
    }
}

VertexStream::Block* VertexStream::newBlock() {
    api::BufferDescription desc;
    desc.size = kBlockSize;
    desc.usage = api::ResourceUsage::Dynamic;
    desc.cpuAccess = api::CpuAccess::Write;
    desc.type = api::BufferType::Vertex;
    Block& block = m_slots[m_current].emplace_back();
    block.buffer = m_device->createBuffer(desc);
    return &block;
}

bool VertexStream::map(Block& block) {
    if (!block.mapped && block.buffer)
        block.mapped =
            static_cast<std::uint8_t*>(block.buffer->map(0, kBlockSize, api::MapMode::WriteDiscard));
    return block.mapped != nullptr;
}

void VertexStream::startIn(Block& block) {
    block.used = std::min(kBlockSize, (block.used + m_alignment - 1) / m_alignment * m_alignment);
    m_block = &block;
    m_write = block.mapped ? block.mapped + block.used : nullptr;
    m_free = kBlockSize - block.used;
}

bool VertexStream::begin(api::IVertexLayout* layout, std::uint32_t stride, std::uint32_t alignment) {
    if (m_open || stride == 0)
        return false;
    m_open = true;
    m_layout = layout;
    m_stride = stride;
    m_batchBytes = 0;
    auto& slot = m_slots[m_current];
    if (slot.empty())
        newBlock();
    Block* best = nullptr;
    for (Block& block : slot) {
        if (block.used < kBlockSize && (!best || block.used < best->used))
            best = &block;
    }
    if (!best)
        best = newBlock();
    map(*best);
    m_alignment = std::max(alignment, stride);
    startIn(*best);
    return true;
}

bool VertexStream::append(const void* vertices, std::uint32_t count) {
    if (!m_open)
        return false;
    const std::uint64_t bytes = std::uint64_t{count} * m_stride;
    if (m_batchBytes + bytes > kBlockSize)
        return false;
    if (m_free < m_batchBytes + bytes) {
        // The batch moves whole to a fresh buffer; what it leaves behind stays unused until recycled.
        const std::uint8_t* written = m_write;
        Block* fresh = newBlock();
        map(*fresh);
        if (fresh->mapped && written && m_batchBytes)
            std::memcpy(fresh->mapped, written, m_batchBytes);
        startIn(*fresh);
    }
    if (m_write && bytes)
        std::memcpy(m_write + m_batchBytes, vertices, bytes);
    m_batchBytes += static_cast<std::uint32_t>(bytes);
    return true;
}

VertexStream::Batch VertexStream::end() {
    Batch batch;
    if (m_open && m_block) {
        batch.firstVertex = m_block->used / m_stride;
        auto found = std::find_if(m_block->streams.begin(), m_block->streams.end(),
                                  [&](const auto& entry) { return entry.first == m_layout; });
        if (found != m_block->streams.end()) {
            batch.stream = found->second;
        } else if (m_block->buffer && m_layout) {
            batch.stream = m_device->createStreamSource(m_layout, &m_block->buffer, 1);
            if (batch.stream)
                m_block->streams.emplace_back(m_layout, batch.stream);
        }
        m_block->used += m_batchBytes;
    }
    m_open = false;
    m_layout = nullptr;
    m_stride = 0;
    m_alignment = 0;
    m_batchBytes = 0;
    m_block = nullptr;
    m_write = nullptr;
    m_free = 0;
    return batch;
}

void VertexStream::nextFrame() {
    for (Block& block : m_slots[m_current]) {
        if (block.mapped) {
            block.buffer->unmap(block.mapped);
            block.mapped = nullptr;
        }
        block.used = 0;
    }
    m_current = m_current + 1 == m_slotCount ? 0 : m_current + 1;
}

} // namespace F2::renderer::canvas
