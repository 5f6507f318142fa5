#include "engine/media/TestPatternCapture.h"

#include "engine/media/VideoCaptureV4L2.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace F2::media {
namespace {

std::uint32_t pixelAt(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t x,
                      std::uint32_t y) {
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    return pixels[at] | (pixels[at + 1] << 8) | (pixels[at + 2] << 16) |
           (static_cast<std::uint32_t>(pixels[at + 3]) << 24);
}

TEST(TestPatternCaptureTest, BarsWithAMarkerThatMovesOneBarAFrame) {
    constexpr std::uint32_t w = 160, h = 40; // bars of 20, a marker of 10 in the middle
    std::vector<std::uint8_t> pixels(w * h * 4);
    TestPatternCapture::render(pixels.data(), w, h, 0);
    for (int bar = 0; bar < TestPatternCapture::kBars; ++bar)
        EXPECT_EQ(pixelAt(pixels, w, static_cast<std::uint32_t>(bar) * 20 + 2, 2),
                  TestPatternCapture::kBarColours[bar]);
    EXPECT_EQ(pixelAt(pixels, w, 10, 20), 0xFFFFFFFFu) << "the marker on the first bar";
    TestPatternCapture::render(pixels.data(), w, h, 9);
    EXPECT_EQ(pixelAt(pixels, w, 30, 20), 0xFFFFFFFFu) << "frame 9 on the second bar, over yellow";
    EXPECT_EQ(pixelAt(pixels, w, 10, 20), TestPatternCapture::kBarColours[0]);
}

TEST(TestPatternCaptureTest, FramesArriveOnTheCapturesThreadUntilItStops) {
    TestPatternCapture capture(32, 16, std::chrono::milliseconds(1));
    std::mutex mutex;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes;
    std::atomic<bool> elsewhere{true};
    const auto caller = std::this_thread::get_id();
    capture.setFrameHandler([&](const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height) {
        elsewhere = elsewhere && std::this_thread::get_id() != caller && pixels != nullptr;
        const std::lock_guard lock(mutex);
        sizes.emplace_back(width, height);
    });
    ASSERT_EQ(capture.open(), 0);
    while (capture.framesDelivered() < 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    capture.setFrameSize(8, 8);
    const std::uint64_t resizedAt = capture.framesDelivered();
    while (capture.framesDelivered() < resizedAt + 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(capture.stop(), 0);
    const std::uint64_t stopped = capture.framesDelivered();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(capture.framesDelivered(), stopped);
    EXPECT_TRUE(elsewhere);
    const std::lock_guard lock(mutex);
    EXPECT_EQ(sizes.front(), std::make_pair(32u, 16u));
    EXPECT_EQ(sizes.back(), std::make_pair(8u, 8u));
}

TEST(VideoCaptureV4L2Test, AMissingOrForeignDeviceDoesNotOpen) {
    for (const char* device : {"/nonexistent/video0", "/dev/null"}) {
        VideoCaptureV4L2 capture(device);
        EXPECT_NE(capture.open(), 0) << device;
        EXPECT_EQ(capture.stop(), 0) << device;
    }
}

} // namespace
} // namespace F2::media
