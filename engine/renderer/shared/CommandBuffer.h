#pragma once

#include "engine/renderer/api/ICommandBuffer.h"
#include "engine/renderer/shared/CommandRecords.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace F2::renderer::shared {

class DeviceBase;
class DeviceResource;

struct CommandChunk {
    static constexpr std::uint32_t kCapacity = 4096;

    alignas(16) std::uint8_t data[kCapacity];
    std::uint32_t used = 0;
    CommandChunk* next = nullptr;
};

// Blocks of 65,536 bytes for the data of buffer updates; rewound, not freed, on reset.
class UploadArena {
public:
    static constexpr std::uint32_t kBlockSize = 65536;
    static constexpr std::uint32_t kAlignment = 16;

    UploadArena();
    // Null when size plus alignment does not fit in one block.
    void* allocate(std::uint32_t size, std::uint32_t alignment = kAlignment);
    void rewind();
    std::size_t blockCount() const { return m_blocks.size(); }

private:
    void enterBlock(std::size_t index);

    std::vector<std::unique_ptr<std::uint8_t[]>> m_blocks;
    std::size_t m_current = 0;
    std::uintptr_t m_cursor = 0;
    std::uintptr_t m_end = 0;
};

// Records in a chain of 4,096-byte chunks, the resources they use (one reference each, held until reset) and
// the upload data. Made and pooled by the device.
class CommandBuffer : public api::ICommandBuffer {
public:
    explicit CommandBuffer(DeviceBase* device);
    ~CommandBuffer() override;
    CommandBuffer(const CommandBuffer&) = delete;
    CommandBuffer& operator=(const CommandBuffer&) = delete;

    bool isSecondary() const override { return m_secondary; }
    bool hasCommands() const override { return m_first.used > 0; }
    void reset() override;

    // Space for one record of n bytes at the end of the chain; null when n exceeds a chunk.
    void* allocateRecord(std::uint32_t size);
    template <class Payload> bool write(const Payload& payload) {
        using Record = CommandRecord<Payload>;
        void* place = allocateRecord(Record::size());
        if (!place)
            return false;
        new (place) Record{&Record::handle, payload};
        return true;
    }
    // Copies the data into the upload arena; null when it does not fit in a block.
    const void* storeUpload(const void* data, std::uint32_t size);

    // Adds the resource to the reference list with one reference unless it is there already.
    void retain(DeviceResource* resource);
    const std::vector<DeviceResource*>& references() const { return m_references; }

    // Copies every record of the other buffer to the end of this one and joins its references.
    void appendFrom(const CommandBuffer& other);

    // Syncs the referenced resources, runs every record in order, then resets when asked to at the end of
    // the recording.
    void execute(CommandExecutor& executor);

    void setSecondary(bool secondary) { m_secondary = secondary; }
    void setResetAfterExecution(bool reset) { m_resetAfterExecution = reset; }
    bool resetAfterExecution() const { return m_resetAfterExecution; }
    // Set by the device's pool when it hands the buffer out; cleared by reset.
    bool tryAcquire() { return !m_inUse.exchange(true, std::memory_order_acq_rel); }
    bool inUse() const { return m_inUse.load(std::memory_order_acquire); }

    DeviceBase* device() const { return m_device; }
    const CommandChunk& firstChunk() const { return m_first; }
    std::size_t chunkCount() const;
    const UploadArena& arena() const { return m_arena; }

    // Calls fn(handler, record) for every record in chain order.
    template <class Fn> void forEachRecord(Fn&& fn) const {
        for (const CommandChunk* chunk = &m_first; chunk; chunk = chunk->next) {
            std::uint32_t offset = 0;
            while (offset < chunk->used) {
                auto* record = const_cast<std::uint8_t*>(chunk->data + offset);
                CommandHandler handler;
                std::memcpy(&handler, record, sizeof handler);
                const std::uint32_t size = fn(handler, static_cast<void*>(record));
                if (size == 0)
                    break;
                offset += size;
            }
        }
    }

private:
    void releaseReferences();
    void freeExtraChunks();

    DeviceBase* m_device;
    CommandChunk m_first;
    CommandChunk* m_last = &m_first;
    std::vector<DeviceResource*> m_references;
    UploadArena m_arena;
    bool m_secondary = false;
    bool m_resetAfterExecution = false;
    std::atomic<bool> m_inUse{false};
};

} // namespace F2::renderer::shared
