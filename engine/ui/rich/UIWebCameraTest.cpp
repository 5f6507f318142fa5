#include "engine/ui/rich/UIWebCamera.h"

#include "engine/media/TestPatternCapture.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/ui/rich/testing/RichFixture.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace F2 {
namespace {

using Rgba = renderer::canvastest::Rgba;
constexpr std::uint32_t kBackground = 0xFF000000u;

std::vector<std::uint8_t> solid(std::uint32_t width, std::uint32_t height, std::uint32_t colour) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(colour >> (8 * (i % 4)));
    return pixels;
}

// Cameras on the device tree; no camera node exists, so the test pattern stands in.
class UIWebCameraTest : public test::RichFixture {
protected:
    void SetUp() override {
        ::setenv("ZR_CAMERA_DEVICE", "/nonexistent/video0", 1);
        RichFixture::SetUp();
    }
    void TearDown() override {
        RichFixture::TearDown();
        ::unsetenv("ZR_CAMERA_DEVICE");
    }
    UIWebCamera* camera(float w, float h) {
        return build<UIWebCamera>("webcamera(cam) x=0; y=0; w=" + std::to_string(w) +
                                  "; h=" + std::to_string(h) + "; {}");
    }
    media::TestPatternCapture* pattern(UIWebCamera* cam) {
        return dynamic_cast<media::TestPatternCapture*>(cam->capture());
    }
    // Drawn frames until the picture has the frame size, at most ~10 s.
    renderer::api::PixelData drawnWithFrame(UIWebCamera* cam, std::uint32_t width, std::uint32_t height) {
        renderer::api::PixelData pixels;
        for (int i = 0; i < 1000; ++i) {
            pixels = drawn();
            if (cam->frameWidth() == width && cam->frameHeight() == height && cam->texture())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return pixels;
    }
};

TEST_F(UIWebCameraTest, TheTestPatternShowsCentredWithItsAspectAndFollowsASizeChange) {
    UIWebCamera* cam = camera(400, 400);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->openStatus(), 0);
    media::TestPatternCapture* source = pattern(cam);
    ASSERT_NE(source, nullptr) << "no camera: the test pattern";

    // 640 x 480 in 400 x 400: 400 x 300 at (0, 50); eight bars 50 wide.
    renderer::api::PixelData pixels = drawnWithFrame(cam, 640, 480);
    ASSERT_EQ(cam->frameWidth(), 640u);
    for (int bar = 0; bar < media::TestPatternCapture::kBars; ++bar)
        EXPECT_PRED2(near, at(pixels, bar * 50 + 25, 60), media::TestPatternCapture::kBarColours[bar]) << bar;
    EXPECT_PRED2(near, at(pixels, 25, 45), kBackground) << "above the picture";
    EXPECT_PRED2(near, at(pixels, 25, 355), kBackground) << "below the picture";
    const renderer::api::ITexture2D* first = cam->texture();
    EXPECT_EQ(first->getDescription().width, 640u);

    // Taller frames: 320 x 480 in 400 x 400 is 266.7 x 400 at x 66.7.
    source->setFrameSize(320, 480);
    pixels = drawnWithFrame(cam, 320, 480);
    ASSERT_EQ(cam->frameWidth(), 320u);
    ASSERT_NE(cam->texture(), nullptr);
    EXPECT_EQ(cam->texture()->getDescription().width, 320u) << "a texture of the new size";
    EXPECT_EQ(cam->texture()->getDescription().height, 480u);
    EXPECT_PRED2(near, at(pixels, 60, 10), kBackground);
    EXPECT_PRED2(near, at(pixels, 70, 10), media::TestPatternCapture::kBarColours[0]);
    EXPECT_PRED2(near, at(pixels, 330, 10), media::TestPatternCapture::kBarColours[7] | 0xFF000000u);
    EXPECT_PRED2(near, at(pixels, 340, 10), kBackground);

    // A deactivated view stops the camera.
    UIElement::notifyDeactivated(root);
    const std::uint64_t delivered = source->framesDelivered();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(source->framesDelivered(), delivered);
}

TEST_F(UIWebCameraTest, AWideBoxCentresThePictureAcross) {
    UIWebCamera* cam = camera(800, 300);
    ASSERT_NE(cam, nullptr);
    pattern(cam)->stop();
    const auto frame = solid(640, 480, 0xFF0000FFu);
    cam->deliverFrame(frame.data(), 640, 480);
    const renderer::api::PixelData pixels = drawn();
    // 400 x 300 at (200, 0): the root is 400 wide, so the picture covers its right half.
    EXPECT_PRED2(near, at(pixels, 195, 150), kBackground);
    EXPECT_PRED2(near, at(pixels, 205, 150), 0xFF0000FFu);
    EXPECT_PRED2(near, at(pixels, 395, 295), 0xFF0000FFu);
}

// Frames of two shapes and colours arrive from another thread while the main thread draws: every drawn
// picture is one whole frame, its colour matching its shape.
TEST_F(UIWebCameraTest, FramesFedFromAnotherThreadAreDrawnWhole) {
    UIWebCamera* cam = camera(400, 400);
    ASSERT_NE(cam, nullptr);
    pattern(cam)->stop();
    const auto wide = solid(64, 48, 0xFF0000FFu); // red, 400 x 300 at (0, 50)
    const auto tall = solid(48, 64, 0xFF00FF00u); // green, 300 x 400 at (50, 0)
    std::atomic<bool> done{false};
    std::atomic<int> fed{0};
    std::thread feeder([&] {
        for (int i = 0; !done; ++i) {
            const auto& frame = i % 2 ? tall : wide;
            cam->deliverFrame(frame.data(), i % 2 ? 48 : 64, i % 2 ? 64 : 48);
            ++fed;
        }
    });
    int wideSeen = 0;
    int tallSeen = 0;
    for (int i = 0; i < 60; ++i) {
        const renderer::api::PixelData pixels = drawn();
        if (!cam->texture())
            continue;
        const Rgba centre = at(pixels, 200, 200);
        if (near(centre, 0xFF0000FFu)) {
            ++wideSeen;
            EXPECT_PRED2(near, at(pixels, 200, 20), kBackground) << "a wide frame leaves the top free";
            EXPECT_PRED2(near, at(pixels, 20, 200), 0xFF0000FFu);
        } else if (near(centre, 0xFF00FF00u)) {
            ++tallSeen;
            EXPECT_PRED2(near, at(pixels, 20, 200), kBackground) << "a tall frame leaves the left free";
            EXPECT_PRED2(near, at(pixels, 200, 20), 0xFF00FF00u);
        } else {
            ADD_FAILURE() << "frame " << i << " shows neither frame";
        }
    }
    done = true;
    feeder.join();
    EXPECT_GT(fed.load(), 60);
    EXPECT_GT(wideSeen + tallSeen, 50);
}

TEST_F(UIWebCameraTest, WithoutAnOpenCameraOnlyTheBackgroundShows) {
    auto* cam = new UIWebCamera();
    cam->setSize(200, 200);
    root->appendChild(cam);
    EXPECT_EQ(cam->openStatus(), 1);
    const auto frame = solid(8, 8, 0xFF0000FFu);
    cam->deliverFrame(frame.data(), 8, 8);
    EXPECT_PRED2(near, at(drawn(), 100, 100), kBackground);
    EXPECT_EQ(cam->texture(), nullptr);
}

} // namespace
} // namespace F2
