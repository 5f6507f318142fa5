#pragma once

#include "engine/media/IVideoCapture.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace F2::media {

// A camera through Video4Linux2 and libv4l2, which converts whatever the device delivers to RGB24; frames
// are read on a thread of the capture's own.
class VideoCaptureV4L2 final : public IVideoCapture {
public:
    // The device node: $ZR_CAMERA_DEVICE, else /dev/video0.
    static std::string defaultDevice();

    explicit VideoCaptureV4L2(std::string device = defaultDevice(), std::uint32_t width = 640,
                              std::uint32_t height = 480);
    ~VideoCaptureV4L2() override;
    VideoCaptureV4L2(const VideoCaptureV4L2&) = delete;
    VideoCaptureV4L2& operator=(const VideoCaptureV4L2&) = delete;

    // Non-zero, logged at debug level, when the node is missing or is no capture device.
    int open() override;
    int stop() override;
    void setFrameHandler(FrameHandler handler) override { m_handler = std::move(handler); }

private:
    void run();

    std::string m_device;
    std::uint32_t m_width;
    std::uint32_t m_height;
    int m_fd = -1;
    FrameHandler m_handler;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
};

} // namespace F2::media
