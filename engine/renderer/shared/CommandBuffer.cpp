#include "engine/renderer/shared/CommandBuffer.h"

#include "engine/renderer/shared/DeviceResource.h"

#include <algorithm>

namespace F2::renderer::shared {

UploadArena::UploadArena() {
    m_blocks.push_back(std::make_unique<std::uint8_t[]>(kBlockSize));
    enterBlock(0);
}

void UploadArena::enterBlock(std::size_t index) {
    m_current = index;
    m_cursor = reinterpret_cast<std::uintptr_t>(m_blocks[index].get());
    m_end = m_cursor + kBlockSize;
}

void* UploadArena::allocate(std::uint32_t size, std::uint32_t alignment) {
    for (;;) {
        const std::uintptr_t start = (m_cursor + alignment - 1) & ~std::uintptr_t{alignment - 1};
        if (start + size <= m_end) {
            m_cursor = start + size;
            return reinterpret_cast<void*>(start);
        }
        if (std::uint64_t{size} + alignment > kBlockSize)
            return nullptr;
        if (m_current + 1 == m_blocks.size())
            m_blocks.push_back(std::make_unique<std::uint8_t[]>(kBlockSize));
        enterBlock(m_current + 1);
    }
}

void UploadArena::rewind() {
    enterBlock(0);
}

CommandBuffer::CommandBuffer(DeviceBase* device)
    : m_device(device) {}

CommandBuffer::~CommandBuffer() {
    forEachRecord(
        [](CommandHandler handler, void* record) { return handler(CommandDispose, record, nullptr); });
    freeExtraChunks();
    releaseReferences();
}

void* CommandBuffer::allocateRecord(std::uint32_t size) {
    if (size > CommandChunk::kCapacity)
        return nullptr;
    if (m_last->used + size > CommandChunk::kCapacity) {
        auto* chunk = new CommandChunk;
        m_last->next = chunk;
        m_last = chunk;
    }
    void* place = m_last->data + m_last->used;
    m_last->used += size;
    return place;
}

const void* CommandBuffer::storeUpload(const void* data, std::uint32_t size) {
    void* place = m_arena.allocate(size);
    if (place && size)
        std::memcpy(place, data, size);
    return place;
}

void CommandBuffer::retain(DeviceResource* resource) {
    if (!resource || std::find(m_references.begin(), m_references.end(), resource) != m_references.end())
        return;
    m_references.push_back(resource);
    resource->addRef();
}

void CommandBuffer::appendFrom(const CommandBuffer& other) {
    other.forEachRecord([this](CommandHandler handler, void* record) {
        const std::uint32_t size = handler(CommandSize, record, nullptr);
        if (void* place = allocateRecord(size))
            std::memcpy(place, record, size);
        return size;
    });
    for (DeviceResource* resource : other.m_references)
        retain(resource);
}

void CommandBuffer::execute(CommandExecutor& executor) {
    for (DeviceResource* resource : m_references)
        if (resource->needsSync())
            resource->sync();
    forEachRecord([&executor](CommandHandler handler, void* record) {
        return handler(CommandExecute, record, &executor);
    });
    if (m_resetAfterExecution)
        reset();
}

void CommandBuffer::reset() {
    forEachRecord(
        [](CommandHandler handler, void* record) { return handler(CommandDispose, record, nullptr); });
    freeExtraChunks();
    m_first.used = 0;
    releaseReferences();
    m_arena.rewind();
    m_inUse.store(false, std::memory_order_release);
}

std::size_t CommandBuffer::chunkCount() const {
    std::size_t count = 0;
    for (const CommandChunk* chunk = &m_first; chunk; chunk = chunk->next)
        ++count;
    return count;
}

void CommandBuffer::freeExtraChunks() {
    CommandChunk* chunk = m_first.next;
    while (chunk) {
        CommandChunk* next = chunk->next;
        delete chunk;
        chunk = next;
    }
    m_first.next = nullptr;
    m_last = &m_first;
}

void CommandBuffer::releaseReferences() {
    // Taken out first: a release can delete a resource whose destructor reaches back into the device.
    std::vector<DeviceResource*> references;
    references.swap(m_references);
    for (DeviceResource* resource : references)
        resource->release();
    references.clear();
    if (m_references.empty())
        m_references.swap(references); // keep the capacity for the next recording
}

} // namespace F2::renderer::shared
