#include "engine/ui/rich/UIWebCamera.h"

#include "engine/media/TestPatternCapture.h"
#include "engine/media/VideoCaptureV4L2.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/TexturedQuad.h"
#include "engine/ui/controls/ControlParts.h"

namespace F2 {

namespace {

AttributeRegistry& cameraAttributes() {
    static AttributeRegistry* table = newControlAttributeTable();
    return *table;
}

} // namespace

UIWebCamera::UIWebCamera() {
    registerTrackedDrawing<UIWebCamera>();
}

UIWebCamera::~UIWebCamera() {
    m_capture.reset();
    releaseTexture();
}

void UIWebCamera::registerClass() {
    static const bool done = (registerControlClass<UIWebCamera>("webcamera", cameraAttributes(), true), true);
    (void)done;
}

void UIWebCamera::buildParts() {
    m_capture.reset();
    m_openStatus = 1;
    const media::IVideoCapture::FrameHandler handler = [this](const std::uint8_t* pixels, std::uint32_t width,
                                                              std::uint32_t height) {
        deliverFrame(pixels, width, height);
    };
    std::unique_ptr<media::IVideoCapture> capture = std::make_unique<media::VideoCaptureV4L2>();
    capture->setFrameHandler(handler);
    m_openStatus = capture->open();
    if (m_openStatus != 0) {
        // No camera here: the test pattern shows instead.
        capture = std::make_unique<media::TestPatternCapture>();
        capture->setFrameHandler(handler);
        m_openStatus = capture->open();
    }
    if (m_openStatus == 0)
        m_capture = std::move(capture);
}

void UIWebCamera::deliverFrame(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height) {
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    {
        const std::lock_guard lock(m_frameMutex);
        m_incoming.assign(pixels, pixels + bytes);
        m_incomingWidth = width;
        m_incomingHeight = height;
        m_frameReady = true;
    }
    m_fresh = true;
}

void UIWebCamera::onUpdate() {
    if (m_fresh.exchange(false))
        invalidateDrawing();
}

void UIWebCamera::onDeactivated() {
    if (m_openStatus == 0 && m_capture)
        m_capture->stop();
}

void UIWebCamera::releaseTexture() {
    if (m_texture && m_textureDevice)
        m_textureDevice->releaseTexture(m_texture);
    m_texture = nullptr;
    m_textureDevice = nullptr;
}

void UIWebCamera::drawContent(renderer::Canvas& canvas) {
    UIElement::drawContent(canvas);
    if (m_openStatus != 0)
        return;
    bool uploaded = false;
    {
        const std::lock_guard lock(m_frameMutex);
        if (m_frameReady) {
            // The buffers change hands; the capture fills the other one next time.
            m_pixels.swap(m_incoming);
            if (m_incomingWidth != m_frameWidth || m_incomingHeight != m_frameHeight)
                releaseTexture();
            m_frameWidth = m_incomingWidth;
            m_frameHeight = m_incomingHeight;
            m_frameReady = false;
            uploaded = true;
        }
    }
    if (uploaded && m_frameWidth > 0 && m_frameHeight > 0) {
        if (!m_texture) {
            renderer::api::IDevice* device = MVRenderer::instance()->device();
            if (device) {
                renderer::api::TextureDescription desc;
                desc.width = m_frameWidth;
                desc.height = m_frameHeight;
                desc.format = renderer::api::PixelFormat::RGBA8;
                desc.usage = renderer::api::ResourceUsage::Dynamic;
                desc.cpuAccess = renderer::api::CpuAccess::Write;
                m_texture = device->createTexture2D(desc);
                m_textureDevice = m_texture ? device : nullptr;
            }
        }
        if (m_texture && m_pixels.size() == static_cast<std::size_t>(m_frameWidth) * m_frameHeight * 4)
            m_texture->update(0, 0, 0, m_frameWidth, m_frameHeight, m_pixels.data(), 0);
    }
    // Frames follow the camera's clock.
    canvas.markUntracked();
    if (!m_texture || m_frameWidth == 0 || m_frameHeight == 0)
        return;
    const float width = getWidth();
    const float height = getHeight();
    if (width <= 0.0f || height <= 0.0f)
        return;
    const auto frameWidth = static_cast<float>(m_frameWidth);
    const auto frameHeight = static_cast<float>(m_frameHeight);
    float w = height * frameWidth / frameHeight;
    float h = height;
    if (w > width) {
        w = width;
        h = w * frameHeight / frameWidth;
    }
    const float left = (width - w) / 2.0f;
    const float top = (height - h) / 2.0f;
    canvas.pushState();
    canvas.setBrush(renderer::canvas::Brush::solid(0xFFFFFFFFu));
    canvas.setBlendMode(renderer::canvas::Multiplicative);
    canvas.drawTexture(m_texture, {left, top, left + w, top + h},
                       renderer::canvas::TexCoords{0, 0, static_cast<std::int16_t>(m_frameWidth),
                                                   static_cast<std::int16_t>(m_frameHeight)});
    canvas.popState();
}

} // namespace F2
