#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace F2::renderer::api {
class IBuffer;
class IDevice;
class IStreamSource;
class IVertexLayout;
} // namespace F2::renderer::api

namespace F2::renderer::canvas {

// Packs batches of vertices into 512 KiB dynamic vertex buffers that are mapped once per frame and reused
// in rotation, one set per frame slot, so that a buffer the GPU may still read is not overwritten. A batch
// is always contiguous within one buffer.
class VertexStream {
public:
    static constexpr std::uint32_t kBlockSize = 524288;

    struct Batch {
        api::IStreamSource* stream = nullptr;
        std::uint32_t firstVertex = 0;
    };

    // framesInFlight + 1 slots rotate.
    VertexStream(api::IDevice* device, std::uint32_t framesInFlight);
    ~VertexStream();
    VertexStream(const VertexStream&) = delete;
    VertexStream& operator=(const VertexStream&) = delete;

    // Opens a batch starting at a multiple of max(alignment, stride); false while one is open.
    bool begin(api::IVertexLayout* layout, std::uint32_t stride, std::uint32_t alignment);
    // Copies count x stride bytes; false when the batch would pass one block.
    bool append(const void* vertices, std::uint32_t count);
    // Closes the batch: the device's stream object for (layout, buffer) and the batch's first vertex.
    Batch end();
    // Unmaps the current slot's buffers and moves to the next slot, whose buffers start empty.
    void nextFrame();

    bool isOpen() const { return m_open; }
    std::uint32_t batchBytes() const { return m_batchBytes; }
    std::size_t blockCount(std::uint32_t slot) const { return m_slots[slot].size(); }
    std::uint32_t currentSlot() const { return m_current; }

private:
    struct Block {
        api::IBuffer* buffer = nullptr;
        std::uint8_t* mapped = nullptr;
        std::uint32_t used = 0;
        std::vector<std::pair<api::IVertexLayout*, api::IStreamSource*>> streams;
    };

    Block* newBlock();
    bool map(Block& block);
    void startIn(Block& block);

    api::IDevice* m_device;
    std::uint32_t m_slotCount;
    std::uint32_t m_current = 0;
    bool m_open = false;
    api::IVertexLayout* m_layout = nullptr;
    std::uint32_t m_stride = 0;
    std::uint32_t m_alignment = 0;
    std::uint32_t m_batchBytes = 0;
    Block* m_block = nullptr;
    std::uint8_t* m_write = nullptr;
    std::uint32_t m_free = 0;
    std::vector<std::deque<Block>> m_slots;
};

} // namespace F2::renderer::canvas
