#pragma once

#include "engine/renderer/canvas/PixelRect.h"

#include <cstdint>

namespace F2::renderer {
class Canvas;
namespace api {
class IImage;
class IVertexLayout;
} // namespace api
} // namespace F2::renderer

namespace F2::renderer::canvas {

class Arena;
class BatchRenderer;

// Bits of CanvasCommand::flags.
enum CommandFlag : std::uint32_t {
    kCommandEmpty = 0x80000000u,     // nothing to draw: never submitted
    kCommandKeepTarget = 0x1000000u, // do not clear the target at its first use in a list
    kTexture0Usage = 0x700u,
    kTexture1Usage = 0x3800u,
    kTextureUsage = 0x3F00u,
};

// The scissor of a command in target pixels, y from the top; both words 0 = no scissor.
struct CommandClip {
    std::uint32_t leftTop = 0;     // left + top * 65536
    std::uint32_t rightBottom = 0; // right + bottom * 65536

    static CommandClip from(const PixelRect& r);
    bool isSet() const {
        return !(leftTop == 0 && rightBottom == 0) && !(leftTop == 0xFFFFFFFFu && rightBottom == 0);
    }
    std::uint32_t left() const { return leftTop & 0xFFFF; }
    std::uint32_t top() const { return leftTop >> 16; }
    std::uint32_t right() const { return rightBottom & 0xFFFF; }
    std::uint32_t bottom() const { return rightBottom >> 16; }
    bool operator==(const CommandClip&) const = default;
};

// A finished drawing command: vertices in one of the vertex formats and the pipeline state they need. Made
// in the canvas's arena and never destroyed one by one.
class CanvasCommand {
public:
    CanvasCommand() = default;
    CanvasCommand(const CanvasCommand&) = default;
    CanvasCommand& operator=(const CanvasCommand&) = default;
    virtual ~CanvasCommand() = default;

    // Hands the vertices and state to the batch renderer.
    virtual void execute(BatchRenderer& renderer) = 0;
    // A copy in `arena`, re-targeted to the canvas's current target with the source rectangle `rect` of
    // the old target at its origin; null when the copy cannot be made.
    virtual CanvasCommand* clone(Canvas& canvas, Arena& arena, const RectF& rect) const = 0;

    bool isEmpty() const { return (flags & kCommandEmpty) != 0; }
    // Equal clip, pass, target, topology and format: the key under which commands may share a batch.
    bool sameBatchKey(const CanvasCommand& other) const {
        return clip == other.clip && effectIndex == other.effectIndex && targetIndex == other.targetIndex &&
               topology == other.topology && vertexFormat == other.vertexFormat;
    }
    // Everything a batch shares.
    bool sameBatchState(const CanvasCommand& other) const {
        return sameBatchKey(other) && flags == other.flags && vertexLayout == other.vertexLayout &&
               texture0 == other.texture0 && texture1 == other.texture1;
    }
    // Records the target the command's positions are normalised for: the canvas's pixel size, and the
    // size and scale of the open layer's target or of the canvas.
    void takeTarget(const Canvas& canvas);

    CommandClip clip;
    std::uint8_t effectIndex = 255; // 255 = not chosen yet
    std::uint8_t targetIndex = 255; // 255 = the frame's default framebuffer
    std::uint8_t topology = 0;      // 0 quads, 1 indexed triangle list, 2 indexed triangle strip
    std::uint8_t vertexFormat = 0;
    std::uint32_t flags = 0;
    api::IVertexLayout* vertexLayout = nullptr;
    api::IImage* texture0 = nullptr;
    api::IImage* texture1 = nullptr;
    PixelRect bounds;
    CanvasCommand* prev = nullptr;
    CanvasCommand* next = nullptr;
    std::uint32_t viewportSize[2] = {0, 0};
    float scale = 1.0f;
    // The size of the target the positions were normalised with (the canvas's pixel size or, while a layer
    // was open, its render target's size), so that a copy can take them back to pixels.
    float targetSize[2] = {0.0f, 0.0f};
    // Increases along the command list the command is in (OverlapIndex); meaningless elsewhere.
    std::uint64_t order = 0;
};

// The usage bits of a sprite's flags for texture unit 0 (second = false) or 1.
std::uint32_t textureUsageBits(std::uint32_t spriteFlags, bool second);

} // namespace F2::renderer::canvas
