#include "engine/media/TestPatternCapture.h"

#include <algorithm>
#include <vector>

namespace F2::media {

TestPatternCapture::TestPatternCapture(std::uint32_t width, std::uint32_t height,
                                       std::chrono::milliseconds interval)
    : m_width(width)
    , m_height(height)
    , m_interval(interval) {}

TestPatternCapture::~TestPatternCapture() {
    stop();
}

int TestPatternCapture::open() {
    stop();
    {
        const std::lock_guard lock(m_mutex);
        m_running = true;
    }
    m_thread = std::thread([this] { run(); });
    return 0;
}

int TestPatternCapture::stop() {
    {
        const std::lock_guard lock(m_mutex);
        m_running = false;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    return 0;
}

void TestPatternCapture::setFrameSize(std::uint32_t width, std::uint32_t height) {
    m_width = width;
    m_height = height;
}

void TestPatternCapture::render(std::uint8_t* pixels, std::uint32_t width, std::uint32_t height,
                                std::uint64_t frame) {
    const std::uint32_t barWidth = std::max<std::uint32_t>(width / kBars, 1);
    const std::uint32_t marker = std::min(barWidth, height) / 2;
    const std::uint32_t markerLeft =
        static_cast<std::uint32_t>(frame % kBars) * barWidth + (barWidth - marker) / 2;
    const std::uint32_t markerTop = (height - marker) / 2;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const bool inMarker =
                x >= markerLeft && x < markerLeft + marker && y >= markerTop && y < markerTop + marker;
            const std::uint32_t colour =
                inMarker ? 0xFFFFFFFFu : kBarColours[std::min<std::uint32_t>(x / barWidth, kBars - 1)];
            std::uint8_t* pixel = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
            for (int c = 0; c < 4; ++c)
                pixel[c] = static_cast<std::uint8_t>(colour >> (8 * c));
        }
    }
}

void TestPatternCapture::run() {
    std::vector<std::uint8_t> pixels;
    std::uint64_t frame = 0;
    std::unique_lock lock(m_mutex);
    while (m_running) {
        lock.unlock();
        const std::uint32_t width = m_width;
        const std::uint32_t height = m_height;
        pixels.resize(static_cast<std::size_t>(width) * height * 4);
        render(pixels.data(), width, height, frame);
        if (m_handler)
            m_handler(pixels.data(), width, height);
        ++frame;
        m_frames = frame;
        lock.lock();
        m_wake.wait_for(lock, m_interval, [this] { return !m_running; });
    }
}

} // namespace F2::media
