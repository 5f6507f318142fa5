#include "engine/renderer/canvas/IndexStream.h"

#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/api/IDevice.h"

#include <cstring>

namespace F2::renderer::canvas {

IndexStream::IndexStream(api::IDevice* device, std::uint32_t slots)
    : m_device(device)
    , m_slotCount(slots ? slots : 1)
    , m_slots(m_slotCount)
    , m_staging(std::make_unique<std::array<std::uint16_t, kBlockIndices>>()) {}

IndexStream::~IndexStream() {
    for (auto& slot : m_slots) {
        for (Block& block : slot) {
            if (!block.buffer)
                continue;
            if (block.mapped)
                block.buffer->unmap(block.mapped);
            m_device->releaseBuffer(block.buffer);
        }
    }
}

bool IndexStream::push(std::uint16_t index) {
    if (m_staged >= kBlockIndices)
        return false;
    (*m_staging)[m_staged++] = index;
    return true;
}

bool IndexStream::stage(const std::uint16_t* indices, std::uint32_t count, std::uint16_t base) {
    if (std::uint64_t{m_staged} + count > kBlockIndices)
        return false;
    std::uint16_t* out = m_staging->data() + m_staged;
    for (std::uint32_t i = 0; i < count; ++i)
        out[i] = static_cast<std::uint16_t>(indices[i] + base);
    m_staged += count;
    return true;
}

IndexStream::Range IndexStream::flush(std::uint32_t base) {
    Range range;
    auto& slot = m_slots[m_current];
    Block* chosen = nullptr;
    for (Block& block : slot) {
        if (kBlockIndices - block.count >= m_staged) {
            chosen = &block;
            break;
        }
    }
    if (!chosen) {
        api::BufferDescription desc;
        desc.size = kBlockIndices * sizeof(std::uint16_t);
        desc.usage = api::ResourceUsage::Dynamic;
        desc.cpuAccess = api::CpuAccess::Write;
        desc.type = api::BufferType::Index;
        slot.push_back({m_device->createBuffer(desc), nullptr, 0});
        chosen = &slot.back();
    }
    if (!chosen->mapped && chosen->buffer)
        chosen->mapped = static_cast<std::uint16_t*>(
            chosen->buffer->map(0, kBlockIndices * sizeof(std::uint16_t), api::MapMode::WriteDiscard));
    if (chosen->mapped && m_staged) {
        std::uint16_t* out = chosen->mapped + chosen->count;
        const std::uint16_t* in = m_staging->data();
        if (base & 0xFFFF) {
            const auto add = static_cast<std::uint16_t>(base);
            for (std::uint32_t i = 0; i < m_staged; ++i)
                out[i] = static_cast<std::uint16_t>(in[i] + add);
        } else {
            std::memcpy(out, in, m_staged * sizeof(std::uint16_t));
        }
    }
    range.buffer = chosen->buffer;
    range.firstIndex = chosen->count;
    chosen->count += m_staged;
    m_staged = 0;
    return range;
}

void IndexStream::nextFrame() {
    for (Block& block : m_slots[m_current]) {
        if (block.mapped) {
            block.buffer->unmap(block.mapped);
            block.mapped = nullptr;
        }
        block.count = 0;
    }
    m_current = m_current + 1 == m_slotCount ? 0 : m_current + 1;
}

} // namespace F2::renderer::canvas
