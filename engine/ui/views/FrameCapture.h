#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace F2 {

// Pixels read back from a drawn frame: kind 1 three bytes a pixel (RGB), 2 four (RGBA), 0 none; rows from
// the top.
struct FrameImage {
    int kind = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
};

// Left, top, right, bottom in window units; kWholeFrame takes everything.
using FrameRegion = std::array<std::int32_t, 4>;
inline constexpr FrameRegion kWholeFrame{-1, -1, 0, 0};

using PngCallback = std::function<void(std::vector<std::uint8_t> png)>;

// Reads back the frame the renderer drew last (through the core's render target and device), cuts out the
// region and hands it to the callback as PNG bytes: before returning when synchronous, else encoded on a
// worker and called back later on the UI thread. Without a frame the bytes are empty. An empty callback
// makes the call do nothing. UI thread.
void captureFrameToPng(PngCallback callback, const FrameRegion& region, bool synchronous);

// The region of the image (window units divided by the screen's scale, clamped to the frame) as PNG; empty
// for an image without pixels or a region without area. Any thread.
std::vector<std::uint8_t> encodeFrameRegion(FrameImage image, const FrameRegion& region, float scale);

// The image of the core's last frame; kind 0 when there is no render target or device.
FrameImage readCurrentFrame();

} // namespace F2
