#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace F2::renderer::api {
class IBuffer;
class IDevice;
} // namespace F2::renderer::api

namespace F2::renderer::canvas {

// Collects the 16-bit indices of one batch and copies them, rebased, into per-frame index buffers of
// 65536 indices that rotate over the frame slots.
class IndexStream {
public:
    static constexpr std::uint32_t kBlockIndices = 65536;

    struct Range {
        api::IBuffer* buffer = nullptr;
        std::uint32_t firstIndex = 0;
    };

    IndexStream(api::IDevice* device, std::uint32_t slots);
    ~IndexStream();
    IndexStream(const IndexStream&) = delete;
    IndexStream& operator=(const IndexStream&) = delete;

    // Appends one index; false when the batch holds 65536 already.
    bool push(std::uint16_t index);
    // Appends count indices each plus base (16-bit, wrapping); false when the total would pass 65536.
    bool stage(const std::uint16_t* indices, std::uint32_t count, std::uint16_t base);
    // Copies the batch into an index buffer of the current slot, each index plus base when base is not 0,
    // and empties the batch.
    Range flush(std::uint32_t base);
    // Drops the staged indices.
    void discard() { m_staged = 0; }
    void nextFrame();

    std::uint32_t staged() const { return m_staged; }

private:
    struct Block {
        api::IBuffer* buffer = nullptr;
        std::uint16_t* mapped = nullptr;
        std::uint32_t count = 0;
    };

    api::IDevice* m_device;
    std::uint32_t m_slotCount;
    std::uint32_t m_current = 0;
    std::vector<std::vector<Block>> m_slots;
    std::unique_ptr<std::array<std::uint16_t, kBlockIndices>> m_staging;
    std::uint32_t m_staged = 0;
};

} // namespace F2::renderer::canvas
