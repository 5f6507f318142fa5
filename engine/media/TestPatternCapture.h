#pragma once

#include "engine/media/IVideoCapture.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace F2::media {

// A camera without a device: colour bars (white, yellow, cyan, green, magenta, red, blue, black from the
// left) with a white marker square that moves one bar to the right with every frame, delivered on a thread
// of its own at a fixed rate. Stands in where no camera is there.
class TestPatternCapture final : public IVideoCapture {
public:
    static constexpr int kBars = 8;
    static constexpr std::uint32_t kBarColours[kBars] = {0xFFFFFFFFu, 0xFF00FFFFu, 0xFFFFFF00u, 0xFF00FF00u,
                                                         0xFFFF00FFu, 0xFF0000FFu, 0xFFFF0000u, 0xFF000000u};

    explicit TestPatternCapture(std::uint32_t width = 640, std::uint32_t height = 480,
                                std::chrono::milliseconds interval = std::chrono::milliseconds(33));
    ~TestPatternCapture() override;
    TestPatternCapture(const TestPatternCapture&) = delete;
    TestPatternCapture& operator=(const TestPatternCapture&) = delete;

    int open() override;
    int stop() override;
    void setFrameHandler(FrameHandler handler) override { m_handler = std::move(handler); }
    // The size of the frames from the next one on. Any thread.
    void setFrameSize(std::uint32_t width, std::uint32_t height);
    std::uint64_t framesDelivered() const { return m_frames.load(); }

    // Frame n of the pattern at that size, pixels of four bytes (red in the low byte of each packed pixel).
    static void render(std::uint8_t* pixels, std::uint32_t width, std::uint32_t height, std::uint64_t frame);

private:
    void run();

    std::atomic<std::uint32_t> m_width;
    std::atomic<std::uint32_t> m_height;
    std::chrono::milliseconds m_interval;
    FrameHandler m_handler;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_running = false;
    std::atomic<std::uint64_t> m_frames{0};
};

} // namespace F2::media
