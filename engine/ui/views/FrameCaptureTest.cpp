#include "engine/ui/views/FrameCapture.h"

#include "engine/renderer/MVScreen.h"
#include "engine/renderer/canvas/testing/GlCanvasFixture.h"
#include "engine/renderer/images/Image.h"
#include "engine/ui/views/ViewHost.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace F2 {
namespace {

using renderer::canvastest::Backend;
using renderer::canvastest::GlCanvasFixture;
using Rgba = renderer::canvastest::Rgba;

Rgba pixelOf(const renderer::Image& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * image.width() + x) * 4;
    const auto& p = image.pixels();
    return {p[at], p[at + 1], p[at + 2], p[at + 3]};
}

renderer::Image decode(const std::vector<std::uint8_t>& png) {
    renderer::Image image;
    image.decodeBytes(png);
    return image;
}

// A frame of 4 x 3 pixels whose bytes tell where they came from: (column, row, kind, 7).
FrameImage numberedFrame(int kind) {
    FrameImage image;
    image.kind = kind;
    image.width = 4;
    image.height = 3;
    for (std::uint8_t y = 0; y < 3; ++y) {
        for (std::uint8_t x = 0; x < 4; ++x) {
            image.pixels.insert(image.pixels.end(), {x, y, static_cast<std::uint8_t>(kind)});
            if (kind == 2)
                image.pixels.push_back(7);
        }
    }
    return image;
}

TEST(FrameCaptureTest, EncodingCutsTheRegionOutOfTheFrame) {
    struct Case {
        const char* what;
        FrameRegion region;
        float scale;
        int width, height, left, top;
    };
    const Case cases[] = {
        {"the whole frame", kWholeFrame, 1.0f, 4, 3, 0, 0},
        {"a region reaching the bottom edge", {1, 1, 3, 3}, 1.0f, 2, 2, 1, 1},
        {"a region past the bottom and right edges", {2, 2, 40, 30}, 1.0f, 2, 1, 2, 2},
        {"window units at scale 2", {2, 2, 6, 4}, 2.0f, 2, 1, 1, 1},
        {"a region outside the frame", {10, 10, 20, 20}, 1.0f, 0, 0, 0, 0},
        {"a region upside down", {3, 3, 1, 1}, 1.0f, 0, 0, 0, 0},
    };
    for (const int kind : {1, 2}) {
        for (const Case& c : cases) {
            const std::vector<std::uint8_t> png = encodeFrameRegion(numberedFrame(kind), c.region, c.scale);
            if (c.width == 0) {
                EXPECT_TRUE(png.empty()) << c.what << ", kind " << kind;
                continue;
            }
            const renderer::Image image = decode(png);
            ASSERT_EQ(image.width(), c.width) << c.what << ", kind " << kind;
            ASSERT_EQ(image.height(), c.height) << c.what << ", kind " << kind;
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x)
                    EXPECT_EQ(pixelOf(image, x, y), (Rgba{c.left + x, c.top + y, kind, 255})) << c.what;
            }
        }
    }
    EXPECT_TRUE(encodeFrameRegion(FrameImage{}, kWholeFrame, 1.0f).empty()) << "no frame read";
}

class FrameCaptureDeviceTest : public ::testing::Test, public GlCanvasFixture {
protected:
    void SetUp() override {
        if (!start(Backend::D3D11, 64, 48))
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        m_savedScale = MVScreen::instance()->m_scale;
        MVScreen::instance()->m_scale = 1.0f;
        ViewHost::current().currentFrame = [this] { return ViewHost::FrameTarget{framebuffer(), device}; };
    }
    void TearDown() override {
        ViewHost::current() = ViewHost();
        MVScreen::instance()->m_scale = m_savedScale;
        stop();
    }

    float m_savedScale = 1.0f;
};

TEST_F(FrameCaptureDeviceTest, CapturesTheDrawnFrameNowOrFromTheWorkerPool) {
    constexpr std::uint32_t kBlue = 0xFFFF0000u;
    constexpr std::uint32_t kRed = 0xFF0000FFu;
    canvas->setBrush(renderer::canvas::Brush::solid(kRed));
    canvas->fillRect({10, 10, 20, 20});
    render(kBlue);

    std::vector<std::uint8_t> whole;
    captureFrameToPng([&whole](std::vector<std::uint8_t> png) { whole = std::move(png); }, kWholeFrame, true);
    const renderer::Image frame = decode(whole);
    ASSERT_EQ(frame.width(), 64);
    ASSERT_EQ(frame.height(), 48);
    EXPECT_EQ(pixelOf(frame, 15, 15), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelOf(frame, 0, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixelOf(frame, 63, 47), (Rgba{0, 0, 255, 255}));

    // From the pool: the callback comes back through the UI-thread list, and runs where that list is run.
    std::mutex mutex;
    std::condition_variable handed;
    std::vector<std::function<void()>> uiCalls;
    ViewHost::current().runOnUiThread = [&](std::function<void()> call) {
        std::lock_guard lock(mutex);
        uiCalls.push_back(std::move(call));
        handed.notify_one();
    };
    std::vector<std::uint8_t> region;
    std::thread::id calledOn;
    captureFrameToPng(
        [&](std::vector<std::uint8_t> png) {
            region = std::move(png);
            calledOn = std::this_thread::get_id();
        },
        {8, 8, 22, 22}, false);
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(handed.wait_for(lock, std::chrono::seconds(30), [&] { return !uiCalls.empty(); }));
    }
    EXPECT_TRUE(region.empty()) << "not before the UI thread runs it";
    uiCalls.front()();
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    const renderer::Image cut = decode(region);
    ASSERT_EQ(cut.width(), 14);
    ASSERT_EQ(cut.height(), 14);
    EXPECT_EQ(pixelOf(cut, 0, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixelOf(cut, 2, 2), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelOf(cut, 12, 12), (Rgba{0, 0, 255, 255}));

    // Without a render target the callback gets no bytes.
    ViewHost::current().currentFrame = nullptr;
    bool called = false;
    captureFrameToPng(
        [&called](std::vector<std::uint8_t> png) {
            called = true;
            EXPECT_TRUE(png.empty());
        },
        kWholeFrame, true);
    EXPECT_TRUE(called);
}

} // namespace
} // namespace F2
