#pragma once

#include "engine/renderer/canvas/IndexListSplitter.h"

#include <cstdint>
#include <vector>

namespace F2::renderer {
class Canvas;
namespace api {
class IBuffer;
class ICommandBufferBuilder;
class IDevice;
class IFramebuffer;
} // namespace api
} // namespace F2::renderer

namespace F2::renderer::canvas {

class CanvasCommand;
class FramebufferManager;
class IndexStream;
class VertexStream;

// Merges consecutive commands of equal state into batches (one vertex range, at most one index range, one
// draw call) and records them on the frame's command-buffer builder.
class BatchRenderer {
public:
    static constexpr std::uint32_t kMaxBatchBytes = 524288;
    static constexpr std::uint32_t kMaxBatchIndices = 65536;

    BatchRenderer(api::IDevice* device, VertexStream* vertices, IndexStream* indices);
    ~BatchRenderer();
    BatchRenderer(const BatchRenderer&) = delete;
    BatchRenderer& operator=(const BatchRenderer&) = delete;

    void setCanvas(Canvas* canvas, FramebufferManager* framebuffers);
    void setQuadIndexBuffer(api::IBuffer* buffer) { m_quadIndices = buffer; }
    void setFrame(api::ICommandBufferBuilder* builder, api::IFramebuffer* framebuffer);
    void bindConstantBuffers();

    // Whole quads or other non-indexed data; split over batches when it does not fit.
    void drawVertices(const CanvasCommand& command, const void* data, std::uint32_t bytes);
    // Vertices with 16-bit indices relative to the first of them. Data beyond one batch's limits is drawn in
    // runs that each fit a batch, with the vertices each run uses copied out and its indices renumbered.
    void drawIndexedTriangles(const CanvasCommand& command, const void* vertices, std::uint32_t vertexBytes,
                              const std::uint16_t* indices, std::uint32_t indexCount);
    // One blur step with its 48-byte parameter block; always its own draw call.
    void drawGaussStep(const CanvasCommand& command, const void* vertices, std::uint32_t vertexBytes,
                       const void* parameters, const float* rect);
    void flush();
    // Flushes pending vertices and returns the builder, for commands that record calls of their own.
    api::ICommandBufferBuilder* flushAndGetBuilder();
    // Batches recorded since the last call; the next list starts with no target and nothing cleared.
    std::uint32_t finishList();

    // Only batches numbered first <= n < end are drawn (a debugging aid; everything by default).
    void setDrawRange(std::uint32_t first, std::uint32_t end) {
        m_drawFirst = first;
        m_drawEnd = end;
    }

private:
    api::IFramebuffer* targetOf(const CanvasCommand& command) const;
    void appendIndexed(const CanvasCommand& command, const void* vertices, std::uint32_t vertexBytes,
                       const std::uint16_t* indices, std::uint32_t indexCount);
    void drawIndexedInRuns(const CanvasCommand& command, const void* vertices, std::uint32_t vertexBytes,
                           const std::uint16_t* indices, std::uint32_t indexCount);

    api::IDevice* m_device;
    Canvas* m_canvas = nullptr;
    VertexStream* m_vertices;
    IndexStream* m_indices;
    api::ICommandBufferBuilder* m_builder = nullptr;
    api::IFramebuffer* m_defaultFramebuffer = nullptr;
    const CanvasCommand* m_current = nullptr;
    FramebufferManager* m_framebuffers = nullptr;
    std::uint32_t m_batchBytes = 0;
    std::uint32_t m_batchIndices = 0;
    std::uint16_t m_batchVertices = 0;
    std::uint16_t m_lastIndex = 0;
    std::uint32_t m_batchNumber = 0;
    std::uint32_t m_drawFirst = 0;
    std::uint32_t m_drawEnd = 4294967295u;
    api::IBuffer* m_quadIndices = nullptr;
    std::vector<api::IFramebuffer*> m_clearedTargets;
    api::IFramebuffer* m_currentTarget = nullptr;
    api::IBuffer* m_targetSizeBuffer = nullptr;
    api::IBuffer* m_blurStepBuffer = nullptr;
    IndexListSplitter<std::uint16_t> m_runs;
    std::vector<std::uint8_t> m_runVertices;
};

} // namespace F2::renderer::canvas
