#include "engine/media/VideoCaptureV4L2.h"

#include "engine/base/Logger.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <poll.h>

namespace F2::media {

namespace {

constexpr int kPollMs = 100;

} // namespace

std::string VideoCaptureV4L2::defaultDevice() {
    const char* device = std::getenv("ZR_CAMERA_DEVICE");
    return device && *device ? device : "/dev/video0";
}

VideoCaptureV4L2::VideoCaptureV4L2(std::string device, std::uint32_t width, std::uint32_t height)
    : m_device(std::move(device))
    , m_width(width)
    , m_height(height) {}

VideoCaptureV4L2::~VideoCaptureV4L2() {
    stop();
}

int VideoCaptureV4L2::open() {
    stop();
    m_fd = v4l2_open(m_device.c_str(), O_RDWR | O_NONBLOCK);
    if (m_fd < 0) {
        getLogger().debug("No camera at {}: {}", m_device, std::strerror(errno));
        return 1;
    }
    v4l2_capability caps{};
    if (v4l2_ioctl(m_fd, VIDIOC_QUERYCAP, &caps) != 0 || !(caps.capabilities & V4L2_CAP_VIDEO_CAPTURE)) {
        getLogger().debug("{} is no capture device", m_device);
        v4l2_close(m_fd);
        m_fd = -1;
        return 2;
    }
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = m_width;
    format.fmt.pix.height = m_height;
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
    format.fmt.pix.field = V4L2_FIELD_ANY;
    if (v4l2_ioctl(m_fd, VIDIOC_S_FMT, &format) != 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24 ||
        format.fmt.pix.width == 0 || format.fmt.pix.height == 0) {
        getLogger().debug("{} cannot deliver RGB24 frames", m_device);
        v4l2_close(m_fd);
        m_fd = -1;
        return 3;
    }
    m_width = format.fmt.pix.width;
    m_height = format.fmt.pix.height;
    m_running = true;
    m_thread = std::thread([this] { run(); });
    return 0;
}

int VideoCaptureV4L2::stop() {
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0) {
        v4l2_close(m_fd);
        m_fd = -1;
    }
    return 0;
}

void VideoCaptureV4L2::run() {
    const std::size_t pixels = static_cast<std::size_t>(m_width) * m_height;
    std::vector<std::uint8_t> rgb(pixels * 3);
    std::vector<std::uint8_t> rgba(pixels * 4);
    while (m_running) {
        pollfd ready{m_fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, kPollMs);
        if (polled < 0 && errno != EINTR)
            break;
        if (polled <= 0)
            continue;
        // libv4l2 serves read() from its own streaming buffers when the driver only streams.
        const ssize_t got = v4l2_read(m_fd, rgb.data(), rgb.size());
        if (got < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            getLogger().error("Camera {} stopped: {}", m_device, std::strerror(errno));
            break;
        }
        if (static_cast<std::size_t>(got) < rgb.size())
            continue;
        for (std::size_t i = 0; i < pixels; ++i) {
            rgba[i * 4] = rgb[i * 3];
            rgba[i * 4 + 1] = rgb[i * 3 + 1];
            rgba[i * 4 + 2] = rgb[i * 3 + 2];
            rgba[i * 4 + 3] = 0xFF;
        }
        if (m_handler)
            m_handler(rgba.data(), m_width, m_height);
    }
}

} // namespace F2::media
