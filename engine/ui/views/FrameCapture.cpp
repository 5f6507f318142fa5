#include "engine/ui/views/FrameCapture.h"

#include "engine/base/ThreadPool.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/images/Image.h"
#include "engine/ui/views/ViewHost.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace F2 {

namespace {

ThreadPool& capturePool() {
    static ThreadPool pool;
    return pool;
}

std::uint32_t toFramePixels(std::int64_t windowUnits, float scale) {
    // Negative extents (a region given upside down) and positions left of the frame count as 0.
    const double pixels = static_cast<double>(windowUnits) / static_cast<double>(scale);
    return pixels <= 0.0 ? 0u : static_cast<std::uint32_t>(std::min(pixels, 4294967295.0));
}

} // namespace

FrameImage readCurrentFrame() {
    FrameImage image;
    const ViewHost& host = ViewHost::current();
    if (!host.currentFrame)
        return image;
    const ViewHost::FrameTarget frame = host.currentFrame();
    if (!frame.target || !frame.device)
        return image;
    renderer::api::PixelData data = frame.device->readFramebufferPixels(frame.target);
    if (data.format == renderer::api::PixelFormat::RGB8)
        image.kind = 1;
    else if (data.format == renderer::api::PixelFormat::RGBA8)
        image.kind = 2;
    else
        return image;
    image.width = data.width;
    image.height = data.height;
    image.pixels = std::move(data.pixels);
    return image;
}

std::vector<std::uint8_t> encodeFrameRegion(FrameImage image, const FrameRegion& region, float scale) {
    if (image.kind != 1 && image.kind != 2)
        return {};
    const std::size_t bytesPerPixel = image.kind == 1 ? 3 : 4;
    if (image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * bytesPerPixel)
        return {};
    if (region != kWholeFrame) {
        if (!(scale > 0.0f))
            scale = 1.0f;
        const std::uint32_t left = toFramePixels(region[0], scale);
        const std::uint32_t top = toFramePixels(region[1], scale);
        const std::uint32_t width = toFramePixels(std::int64_t(region[2]) - region[0], scale);
        const std::uint32_t height = toFramePixels(std::int64_t(region[3]) - region[1], scale);
        const std::uint32_t x = std::min(left, image.width);
        const std::uint32_t y = std::min(top, image.height);
        const std::uint32_t w = std::min(width, image.width - x);
        const std::uint32_t h = std::min(height, image.height - y);
        std::vector<std::uint8_t> cut(static_cast<std::size_t>(w) * h * bytesPerPixel);
        for (std::uint32_t row = 0; row < h; ++row)
            std::memcpy(cut.data() + static_cast<std::size_t>(row) * w * bytesPerPixel,
                        image.pixels.data() +
                            ((static_cast<std::size_t>(y) + row) * image.width + x) * bytesPerPixel,
                        static_cast<std::size_t>(w) * bytesPerPixel);
        image.pixels = std::move(cut);
        image.width = w;
        image.height = h;
    }
    if (image.width == 0 || image.height == 0 || image.width > renderer::Image::kMaxSide ||
        image.height > renderer::Image::kMaxSide)
        return {};
    if (image.kind == 2) {
        // The frame's alpha is what blending left behind; the picture is opaque.
        for (std::size_t at = 3; at < image.pixels.size(); at += 4)
            image.pixels[at] = 255;
    }
    const renderer::Image png(image.kind == 1 ? renderer::Image::Rgb : renderer::Image::Rgba,
                              static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height),
                              std::move(image.pixels));
    return png.encodePng();
}

void captureFrameToPng(PngCallback callback, const FrameRegion& region, bool synchronous) {
    if (!callback)
        return;
    FrameImage image = readCurrentFrame();
    const float scale = MVScreen::instance()->m_scale;
    std::function<void(std::function<void()>)> toUiThread = ViewHost::current().runOnUiThread;
    if (synchronous || !toUiThread) {
        callback(encodeFrameRegion(std::move(image), region, scale));
        return;
    }
    capturePool().submit([image = std::move(image), region, scale, callback = std::move(callback),
                          toUiThread = std::move(toUiThread)]() mutable {
        auto png =
            std::make_shared<std::vector<std::uint8_t>>(encodeFrameRegion(std::move(image), region, scale));
        toUiThread([callback = std::move(callback), png] { callback(std::move(*png)); });
    });
}

} // namespace F2
