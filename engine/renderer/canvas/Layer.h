#pragma once

#include "engine/renderer/canvas/ArenaAllocator.h"
#include "engine/renderer/canvas/PixelRect.h"
#include "engine/renderer/canvas/Transform.h"

#include <cstdint>
#include <deque>

namespace F2::renderer::api {
class ITexture2D;
}

namespace F2::renderer::canvas {

class CanvasCommand;

// An off-screen region of a pooled render target that commands are drawn into first and that is then drawn
// like a texture. While open it has its own transform and clip stacks; its clips are in target pixels.
struct Layer {
    explicit Layer(Arena& frameArena)
        : arena(&frameArena)
        , commands(ArenaAllocator<CanvasCommand*>(frameArena)) {}

    Arena* arena;
    ArenaVector<CanvasCommand*> commands;
    // On the heap, not in the arena: cached layers outlive the frame.
    std::deque<Transform> transforms;
    std::deque<RectF> clips;
    // Target-pixel position of logical (0, 0).
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float scale = 1.0f;
    float pixelWidth = 0.0f;
    float pixelHeight = 0.0f;
    // The whole pooled target.
    float targetWidth = 0.0f;
    float targetHeight = 0.0f;
    // The region in the target in units of 1/32767: left u, top v, right u, bottom v.
    std::uint16_t uv[4] = {0, 0, 0, 0};
    api::ITexture2D* texture = nullptr;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t uvLeftBottom = 0;
    std::uint8_t cached = 0;
    std::uint8_t empty = 0; // popped without any command
    std::uint8_t targetIndex = 255;
};

} // namespace F2::renderer::canvas
