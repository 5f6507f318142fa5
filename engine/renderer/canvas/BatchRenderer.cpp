#include "engine/renderer/canvas/BatchRenderer.h"

#include "engine/base/Logger.h"
#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/api/ICommandBufferBuilder.h"
#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/CanvasCommand.h"
#include "engine/renderer/canvas/FramebufferManager.h"
#include "engine/renderer/canvas/IndexStream.h"
#include "engine/renderer/canvas/VertexFormat.h"
#include "engine/renderer/canvas/VertexStream.h"

#include <algorithm>
#include <cstring>

namespace F2::renderer::canvas {

namespace {

constexpr int kWholeRange[4] = {0, -1, 0, -1};
constexpr int kIndexFormat16 = 3;

api::IBuffer* makeConstantBuffer(api::IDevice* device, std::uint32_t size) {
    api::BufferDescription desc;
    desc.size = size;
    desc.usage = api::ResourceUsage::Dynamic;
    desc.cpuAccess = api::CpuAccess::Write;
    desc.type = api::BufferType::Constant;
    return device->createBuffer(desc);
}

} // namespace

BatchRenderer::BatchRenderer(api::IDevice* device, VertexStream* vertices, IndexStream* indices)
    : m_device(device)
    , m_vertices(vertices)
    , m_indices(indices) {
    m_targetSizeBuffer = makeConstantBuffer(device, 16);
    m_blurStepBuffer = makeConstantBuffer(device, 48);
}

BatchRenderer::~BatchRenderer() {
    if (m_targetSizeBuffer)
        m_device->releaseBuffer(m_targetSizeBuffer);
    if (m_blurStepBuffer)
        m_device->releaseBuffer(m_blurStepBuffer);
}

void BatchRenderer::setCanvas(Canvas* canvas, FramebufferManager* framebuffers) {
    m_canvas = canvas;
    m_framebuffers = framebuffers;
}

void BatchRenderer::setFrame(api::ICommandBufferBuilder* builder, api::IFramebuffer* framebuffer) {
    m_builder = builder;
    m_defaultFramebuffer = framebuffer;
}

void BatchRenderer::bindConstantBuffers() {
    if (!m_builder)
        return;
    m_builder->setConstantBuffer(0, m_targetSizeBuffer);
    m_builder->setConstantBuffer(2, m_blurStepBuffer);
}

api::IFramebuffer* BatchRenderer::targetOf(const CanvasCommand& command) const {
    if (command.targetIndex == 255)
        return m_defaultFramebuffer;
    return m_framebuffers ? m_framebuffers->framebufferAt(command.targetIndex) : nullptr;
}

void BatchRenderer::drawVertices(const CanvasCommand& command, const void* data, std::uint32_t bytes) {
    if (m_current && m_batchBytes && !m_current->sameBatchState(command))
        flush();
    m_current = &command;
    const std::uint32_t stride = vertexStride(command.vertexFormat);
    const std::uint32_t capacity = kMaxBatchBytes - kMaxBatchBytes % stride;
    std::uint32_t room = capacity - std::min(capacity, m_batchBytes);
    const auto* bytesIn = static_cast<const std::uint8_t*>(data);
    while (bytes > 0) {
        if (m_batchBytes == 0)
            m_vertices->begin(command.vertexLayout, stride, 4 * stride);
        if (bytes < room) {
            m_vertices->append(bytesIn, bytes / stride);
            m_batchBytes += bytes;
            break;
        }
        std::uint32_t part = room / stride * stride;
        std::uint32_t next = part;
        if (command.topology == 0) {
            const std::uint32_t vertices = room / stride;
            part = (vertices - vertices % 4) * stride;
            next = part;
        } else if (part > 2 * stride) {
            next = part - 2 * stride; // a strip goes on from its last two vertices
        }
        if (part > 0) {
            m_vertices->append(bytesIn, part / stride);
            m_batchBytes += part;
        }
        flush();
        if (next == 0 && part == 0 && room == capacity)
            break; // not even one piece fits in an empty batch
        bytesIn += next;
        bytes -= std::min(bytes, next);
        room = capacity;
    }
    if (m_batchBytes > capacity - 4 * stride)
        flush();
}

void BatchRenderer::drawIndexedTriangles(const CanvasCommand& command, const void* vertices,
                                         std::uint32_t vertexBytes, const std::uint16_t* indices,
                                         std::uint32_t indexCount) {
    if (indexCount == 0 || vertexBytes == 0)
        return;
    if (indexCount > kMaxBatchIndices || vertexBytes > kMaxBatchBytes)
        drawIndexedInRuns(command, vertices, vertexBytes, indices, indexCount);
    else
        appendIndexed(command, vertices, vertexBytes, indices, indexCount);
}

void BatchRenderer::drawIndexedInRuns(const CanvasCommand& command, const void* vertices,
                                      std::uint32_t vertexBytes, const std::uint16_t* indices,
                                      std::uint32_t indexCount) {
    const std::uint32_t stride = vertexStride(command.vertexFormat);
    const std::uint32_t vertexCount = vertexBytes / stride;
    if (!m_runs.start(indices, indexCount, vertexCount, command.topology == 2,
                      {kMaxBatchBytes / stride, kMaxBatchIndices})) {
        getLogger().error("Indexed data of {} vertices uses a vertex beyond them; it is not drawn",
                          vertexCount);
        return;
    }
    const auto* source = static_cast<const std::uint8_t*>(vertices);
    while (m_runs.next()) {
        const std::vector<std::uint32_t>& picked = m_runs.vertices();
        m_runVertices.resize(picked.size() * stride);
        std::uint8_t* out = m_runVertices.data();
        for (std::uint32_t vertex : picked) {
            std::memcpy(out, source + std::size_t{vertex} * stride, stride);
            out += stride;
        }
        appendIndexed(command, m_runVertices.data(), static_cast<std::uint32_t>(m_runVertices.size()),
                      m_runs.indices().data(), static_cast<std::uint32_t>(m_runs.indices().size()));
    }
}

void BatchRenderer::appendIndexed(const CanvasCommand& command, const void* vertices,
                                  std::uint32_t vertexBytes, const std::uint16_t* indices,
                                  std::uint32_t indexCount) {
    const std::uint32_t stride = vertexStride(command.vertexFormat);
    const std::uint32_t stitch = command.topology == 2 && m_batchVertices > 0 ? 2 : 0;
    if ((m_current && m_batchBytes && !m_current->sameBatchState(command)) ||
        m_batchIndices + indexCount + stitch > kMaxBatchIndices ||
        m_batchBytes + vertexBytes > kMaxBatchBytes)
        flush();
    if (m_batchBytes == 0)
        m_vertices->begin(command.vertexLayout, stride, stride);
    m_vertices->append(vertices, vertexBytes / stride);
    if (command.topology == 2 && m_batchVertices > 0) {
        m_indices->push(m_lastIndex);
        m_indices->push(static_cast<std::uint16_t>(m_batchVertices + indices[0]));
        m_batchIndices += 2;
    }
    m_indices->stage(indices, indexCount, m_batchVertices);
    m_lastIndex = static_cast<std::uint16_t>(indices[indexCount - 1] + m_batchVertices);
    m_batchIndices += indexCount;
    m_batchBytes += vertexBytes;
    m_batchVertices = static_cast<std::uint16_t>(m_batchVertices + vertexBytes / stride);
    m_current = &command;
}

void BatchRenderer::drawGaussStep(const CanvasCommand& command, const void* vertices,
                                  std::uint32_t vertexBytes, const void* parameters, const float* rect) {
    if (m_batchBytes)
        flush();
    const std::uint32_t stride = vertexStride(command.vertexFormat);
    m_vertices->begin(command.vertexLayout, stride, 4 * stride);
    m_vertices->append(vertices, vertexBytes / stride);
    m_batchBytes += vertexBytes;
    std::uint8_t block[48];
    std::memcpy(block, parameters, 32);
    std::memcpy(block + 32, rect, 16);
    if (m_builder && m_blurStepBuffer)
        m_builder->updateBuffer(m_blurStepBuffer, 0, 48, block);
    m_current = &command;
    flush();
    m_current = nullptr;
}

void BatchRenderer::flush() {
    const CanvasCommand* command = m_current;
    auto reset = [this] {
        m_batchBytes = 0;
        m_batchIndices = 0;
        m_batchVertices = 0;
        m_lastIndex = 0;
    };
    if (!command || !m_builder) {
        if (m_vertices->isOpen())
            m_vertices->end();
        m_indices->discard();
        reset();
        return;
    }
    api::IFramebuffer* target = targetOf(*command);
    if (!target) {
        // A target that no longer exists (its pool was released): nothing of the batch is drawn.
        if (m_vertices->isOpen())
            m_vertices->end();
        m_indices->discard();
        reset();
        return;
    }
    const api::FramebufferSize* size = target->getSize();
    const int w = size ? static_cast<int>(size->width) : 0;
    const int h = size ? static_cast<int>(size->height) : 0;
    if (target != m_currentTarget) {
        m_builder->setFramebuffer(target).setViewport(target).setScissor(0, 0, w, h);
        if (target != m_defaultFramebuffer && !(command->flags & kCommandKeepTarget) &&
            std::find(m_clearedTargets.begin(), m_clearedTargets.end(), target) == m_clearedTargets.end()) {
            m_builder->clearColor(0);
            m_clearedTargets.push_back(target);
        }
        const float targetSize[2] = {static_cast<float>(w), static_cast<float>(h)};
        if (m_targetSizeBuffer)
            m_builder->updateBuffer(m_targetSizeBuffer, 0, 8, targetSize);
        m_currentTarget = target;
    }
    const bool clipped = command->clip.isSet();
    if (clipped)
        m_builder->setScissor(
            static_cast<int>(command->clip.left()), h - static_cast<int>(command->clip.bottom()),
            static_cast<int>(command->clip.right()), h - static_cast<int>(command->clip.top()));
    if (command->texture0)
        m_builder->setTexture(0, command->texture0, kWholeRange);
    if (command->texture1)
        m_builder->setTexture(1, command->texture1, kWholeRange);
    if (command->effectIndex != 255 && m_canvas) {
        const auto& passes = m_canvas->passTable();
        if (command->effectIndex < passes.size())
            m_builder->setEffectPass(passes[command->effectIndex]);
    }
    m_builder->setTopology(command->topology == 2 ? api::PrimitiveTopology::triangle_strip
                                                  : api::PrimitiveTopology::triangles);
    const VertexStream::Batch batch = m_vertices->isOpen() ? m_vertices->end() : VertexStream::Batch{};
    const bool drawn = batch.stream && m_batchNumber >= m_drawFirst && m_batchNumber < m_drawEnd;
    const std::uint32_t stride = vertexStride(command->vertexFormat);
    if (command->topology == 0) {
        if (drawn && m_batchBytes) {
            m_builder->setVertexStream(batch.stream);
            m_builder->setIndexBuffer(m_quadIndices, kIndexFormat16);
            m_builder->drawIndexed(batch.firstVertex / 4 * 6, m_batchBytes / 4 / stride * 6);
        }
    } else if (m_batchIndices) {
        const IndexStream::Range range = m_indices->flush(batch.firstVertex);
        if (drawn) {
            m_builder->setVertexStream(batch.stream);
            m_builder->setIndexBuffer(range.buffer, kIndexFormat16);
            m_builder->drawIndexed(range.firstIndex, m_batchIndices);
        }
    }
    if (clipped)
        m_builder->setScissor(0, 0, w, h);
    reset();
    ++m_batchNumber;
}

api::ICommandBufferBuilder* BatchRenderer::flushAndGetBuilder() {
    if (m_batchBytes)
        flush();
    return m_builder;
}

std::uint32_t BatchRenderer::finishList() {
    if (m_batchBytes)
        flush();
    const std::uint32_t batches = m_batchNumber;
    m_batchNumber = 0;
    m_current = nullptr;
    m_currentTarget = nullptr;
    m_clearedTargets.clear();
    return batches;
}

} // namespace F2::renderer::canvas
