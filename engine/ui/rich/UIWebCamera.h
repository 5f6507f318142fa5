#pragma once

#include "engine/ui/widgets/UIControl.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace F2 {

namespace media {
class IVideoCapture;
}
namespace renderer {
class Canvas;
namespace api {
class IDevice;
class ITexture2D;
} // namespace api
} // namespace renderer

// The live picture of the computer's camera (markup "webcamera"), drawn centred in the element with the
// frame's aspect kept. Opens a Video4Linux2 camera when one is there, else a test pattern stands in. Frames
// arrive on the capture's thread and are handed to drawing under a lock; the texture is made and filled on
// the main thread, which draws.
class UIWebCamera : public UIControl {
public:
    UIWebCamera();
    ~UIWebCamera() override;

    // Opens the camera: the previous capture goes first.
    void buildParts() override;
    // Opens again without dropping children.
    void rebuildParts() override { buildParts(); }
    void refreshContent() override { invalidateLayout(); }
    void drawContent(renderer::Canvas& canvas) override;
    void onDeactivated() override;
    void onUpdate() override;

    // The frame handler of the capture: copies the frame for the next draw. Any thread.
    void deliverFrame(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height);

    // 1 before the first open, then the open's result (0 success).
    int openStatus() const { return m_openStatus; }
    media::IVideoCapture* capture() const { return m_capture.get(); }
    renderer::api::ITexture2D* texture() const { return m_texture; }
    std::uint32_t frameWidth() const { return m_frameWidth; }
    std::uint32_t frameHeight() const { return m_frameHeight; }

    static void registerClass();

private:
    void releaseTexture();

    int m_openStatus = 1;
    // Drawing's side: the frame being shown, its size and its texture.
    renderer::api::ITexture2D* m_texture = nullptr;
    renderer::api::IDevice* m_textureDevice = nullptr;
    std::uint32_t m_frameWidth = 0;
    std::uint32_t m_frameHeight = 0;
    std::vector<std::uint8_t> m_pixels;
    // The capture's side, under the mutex: the last frame not drawn yet.
    std::mutex m_frameMutex;
    std::vector<std::uint8_t> m_incoming;
    std::uint32_t m_incomingWidth = 0;
    std::uint32_t m_incomingHeight = 0;
    bool m_frameReady = false;
    std::atomic<bool> m_fresh{false};
    // Last, so that it stops delivering before the frame buffers go.
    std::unique_ptr<media::IVideoCapture> m_capture;
};

} // namespace F2
