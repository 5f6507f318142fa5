#pragma once

#include "engine/renderer/canvas/IRendererMatrices.h"
#include "engine/renderer/canvas/Matrix4.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace F2 {

class FontManager;
class MVDataSource;
class MVFont;
class MVScreen;

namespace renderer {
class AtlasManager;
class Canvas;
struct Sprite;
namespace api {
class IBuffer;
class ICommandBufferBuilder;
class IDevice;
} // namespace api
} // namespace renderer

// The one object through which drawing reaches its shared resources: the screen description, the font
// manager, the device's command buffer builder and the three small buffers every frame binds. It keeps the
// model-view matrix with its stack, the 2-D projection of the screen (or of an off-screen target) and the
// fixed 3-D projection and view, and the frame-rate statistics the frame loop writes. Main thread only; made
// on first use and kept until the process exits.
class MVRenderer : public renderer::canvas::IRendererMatrices {
public:
    using Matrix4 = renderer::Matrix4;
    using DeviceSource = std::function<renderer::api::IDevice*()>;

    ~MVRenderer() override;
    MVRenderer(const MVRenderer&) = delete;
    MVRenderer& operator=(const MVRenderer&) = delete;

    static MVRenderer* instance();
    // Where the renderer gets its device when it is made: the application core installs its own.
    static void setDeviceSource(DeviceSource source);
    // Destroys the instance, releasing what it holds of the device; the application core does it before its
    // device goes. A later instance() makes a new one.
    static void releaseInstance();

    std::shared_ptr<MVFont> getFont(const std::string& name, float lineHeight);
    std::shared_ptr<MVFont> createFont(const std::string& name, std::shared_ptr<MVDataSource> data,
                                       float lineHeight);
    FontManager* fontManager() const { return m_fontManager.get(); }
    // The atlas manager's sprite of the name at natural size, not kept; null without a device.
    renderer::Sprite* getImage(const std::string& name);
    // Null without a device.
    renderer::AtlasManager* atlasManager() const { return m_atlasManager.get(); }
    // Null without a device.
    renderer::Canvas* canvas() const { return m_canvas.get(); }
    renderer::api::IDevice* device() const { return m_device; }

    // The 2-D projection of a w x h screen (y downwards with flipY), and the canvas size and scales that
    // follow from it.
    void setViewport(float width, float height, bool flipY);
    // Only the 2-D projection, for drawing into an off-screen target of that size.
    void setProjection(float width, float height, bool flipY) override;
    void translate(float x, float y, float z) { m_modelView.translate(x, y, z); }
    void pushMatrix() override { m_matrixStack.push_back(m_modelView); }
    // Leaves the matrix unchanged when the stack is empty.
    void popMatrix() override;
    void loadIdentity() override { m_modelView = Matrix4::identity(); }

    const Matrix4& modelView() const { return m_modelView; }
    Matrix4& modelView() { return m_modelView; }
    const Matrix4& projection2d() const { return m_projection2d; }
    const Matrix4& projection3d() const { return m_projection3d; }
    const Matrix4& view() const { return m_view; }
    std::size_t matrixStackDepth() const { return m_matrixStack.size(); }
    renderer::api::ICommandBufferBuilder* commandBuffer() const { return m_commandBuffer; }
    renderer::api::IBuffer* matrixBuffer() const { return m_matrixBuffer; }
    renderer::api::IBuffer* samplerBuffer() const { return m_samplerBuffer; }
    renderer::api::IBuffer* resolutionBuffer() const { return m_resolutionBuffer; }
    // Writes the screen's size into the "resolution" constant.
    void writeResolution(float width, float height);
    // The integer size the canvas gets for a viewport: the truncated value, or 1 when it is not a size.
    static std::uint32_t canvasSide(float side);

    MVScreen* m_screen = nullptr;
    std::int32_t m_lowFpsDefault = 15;
    std::int32_t m_lowFpsThreshold = 15;
    std::int32_t m_fps = 0;
    std::int32_t m_lowFpsSeconds = 0;
    std::int32_t m_uptime = 0;

private:
    explicit MVRenderer(renderer::api::IDevice* device);

    renderer::api::IDevice* m_device = nullptr;
    std::unique_ptr<renderer::AtlasManager> m_atlasManager;
    std::unique_ptr<FontManager> m_fontManager;
    std::unique_ptr<renderer::Canvas> m_canvas;
    renderer::api::ICommandBufferBuilder* m_commandBuffer = nullptr;
    renderer::api::IBuffer* m_matrixBuffer = nullptr;
    renderer::api::IBuffer* m_samplerBuffer = nullptr;
    renderer::api::IBuffer* m_resolutionBuffer = nullptr;
    Matrix4 m_modelView;
    std::deque<Matrix4> m_matrixStack;
    Matrix4 m_projection2d;
    Matrix4 m_projection3d;
    Matrix4 m_view;
};

} // namespace F2
