#pragma once

#include <cstdint>
#include <functional>

namespace F2::media {

// A camera. open() starts delivering frames to the handler, on the capture's own thread, until stop() or
// destruction; each frame is width x height pixels of four bytes (red, green, blue, alpha), valid only
// during the call.
class IVideoCapture {
public:
    using FrameHandler =
        std::function<void(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height)>;

    virtual ~IVideoCapture() = default;
    // 0 on success; non-zero when the camera is not there or cannot deliver.
    virtual int open() = 0;
    // Stops delivering frames and waits for the capture thread; 0 on success.
    virtual int stop() = 0;
    // Set before open().
    virtual void setFrameHandler(FrameHandler handler) = 0;
};

} // namespace F2::media
