#include "engine/renderer/MVRenderer.h"

#include "engine/renderer/MVScreen.h"
#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/renderer/text/FontManager.h"
#include "engine/renderer/text/MVFont.h"

#include <cmath>
#include <cstring>

namespace F2 {
namespace {

struct Instance {
    MVRenderer* renderer = nullptr;
    MVRenderer::DeviceSource deviceSource;
};

Instance& instanceState() {
    static Instance* state = new Instance();
    return *state;
}

renderer::api::IBuffer* makeConstantBuffer(renderer::api::IDevice* device, std::uint32_t size) {
    if (!device)
        return nullptr;
    renderer::api::BufferDescription desc;
    desc.size = size;
    desc.usage = renderer::api::ResourceUsage::Stream;
    desc.cpuAccess = renderer::api::CpuAccess::Read | renderer::api::CpuAccess::Write;
    desc.type = renderer::api::BufferType::Constant;
    return device->createBuffer(desc);
}

void writeBuffer(renderer::api::IBuffer* buffer, const void* bytes, std::uint32_t size) {
    if (!buffer)
        return;
    if (void* mapped = buffer->map(0, size, renderer::api::MapMode::WriteDiscard)) {
        std::memcpy(mapped, bytes, size);
        buffer->unmap(mapped);
    }
}

renderer::Matrix4 orthographic(float w, float h, bool flipY) {
    using renderer::Matrix4;
    Matrix4 t;
    t.translate(-w / 2.0f, -h / 2.0f, 0.0f);
    Matrix4 s;
    s.m[0] *= 2.0f / w;
    s.m[5] *= (flipY ? -1.0f : 1.0f) * 2.0f / h;
    s.m[10] *= 0.0035f;
    return Matrix4::multiply(s, t);
}

} // namespace

MVRenderer* MVRenderer::instance() {
    Instance& state = instanceState();
    if (!state.renderer)
        state.renderer = new MVRenderer(state.deviceSource ? state.deviceSource() : nullptr);
    return state.renderer;
}

void MVRenderer::setDeviceSource(DeviceSource source) {
    instanceState().deviceSource = std::move(source);
}

void MVRenderer::releaseInstance() {
    Instance& state = instanceState();
    delete state.renderer;
    state.renderer = nullptr;
}

MVRenderer::MVRenderer(renderer::api::IDevice* device)
    : m_device(device) {
    m_screen = MVScreen::instance();
    m_lowFpsThreshold = m_lowFpsDefault;
    const float eye[3] = {0, 0, 1}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    m_view = Matrix4::lookAt(eye, target, up);
    m_projection3d = Matrix4::zero();
    const float focal = static_cast<float>(1.0 / std::tan(static_cast<double>(0.7853981852531433f)));
    m_projection3d.m[0] = focal;
    m_projection3d.m[5] = focal;
    m_projection3d.m[10] = -1.002002f;
    m_projection3d.m[11] = -1.0f;
    m_projection3d.m[14] = -0.2002002f;

    if (m_device) {
        m_commandBuffer = m_device->createCommandBufferBuilder();
        m_matrixBuffer = makeConstantBuffer(m_device, 64);
        const Matrix4 identity;
        writeBuffer(m_matrixBuffer, identity.m, 64);
        m_samplerBuffer = makeConstantBuffer(m_device, 16);
        const std::int32_t units[4] = {0, 1, 2, 3};
        writeBuffer(m_samplerBuffer, units, 16);
        m_resolutionBuffer = makeConstantBuffer(m_device, 16);
        m_atlasManager = std::make_unique<renderer::AtlasManager>(m_device);
        renderer::AtlasManager::setCurrent(m_atlasManager.get());
    }
    m_fontManager = std::make_unique<FontManager>(m_device);
    if (m_device) {
        // The built-in solid images are drawn from the lookup block of the last atlas texture.
        m_canvas =
            std::make_unique<renderer::Canvas>(m_device, m_atlasManager->lastAtlasTexture(), 0, 0, 1.0f);
        m_canvas->setFontManager(m_fontManager.get());
        m_canvas->setRendererMatrices(this);
    }
}

MVRenderer::~MVRenderer() {
    if (m_device) {
        for (renderer::api::IBuffer* buffer : {m_matrixBuffer, m_samplerBuffer, m_resolutionBuffer})
            if (buffer)
                m_device->releaseBuffer(buffer);
        if (m_commandBuffer)
            m_device->destroyCommandBufferBuilder(m_commandBuffer);
    }
    m_canvas.reset();
    m_fontManager.reset();
    if (m_atlasManager) {
        renderer::AtlasManager::clearCurrent(m_atlasManager.get());
        m_atlasManager.reset();
    }
    // The glyph atlases are textures of this renderer's device.
    MVFont::releaseGlyphAtlases();
    m_matrixStack.clear();
}

std::shared_ptr<MVFont> MVRenderer::getFont(const std::string& name, float lineHeight) {
    return m_fontManager->getFont(name, lineHeight);
}

std::shared_ptr<MVFont> MVRenderer::createFont(const std::string& name, std::shared_ptr<MVDataSource> data,
                                               float lineHeight) {
    return m_fontManager->createFont(name, std::move(data), lineHeight);
}

renderer::Sprite* MVRenderer::getImage(const std::string& name) {
    return m_atlasManager ? m_atlasManager->getImage(name, {}, false, 0, 0, 0) : nullptr;
}

std::uint32_t MVRenderer::canvasSide(float side) {
    if (!std::isfinite(side) || side < 0.0f || side >= 4294967296.0f)
        return 1;
    return static_cast<std::uint32_t>(side);
}

void MVRenderer::setViewport(float width, float height, bool flipY) {
    m_projection2d = orthographic(width, height, flipY);
    const float pixelRatio = 1.0f / m_screen->m_scale;
    if (m_canvas) {
        m_canvas->resize(canvasSide(width), canvasSide(height));
        m_canvas->setScale(pixelRatio);
    }
    m_fontManager->setScale(pixelRatio);
}

void MVRenderer::setProjection(float width, float height, bool flipY) {
    m_projection2d = orthographic(width, height, flipY);
}

void MVRenderer::popMatrix() {
    if (m_matrixStack.empty())
        return;
    m_modelView = m_matrixStack.back();
    m_matrixStack.pop_back();
}

void MVRenderer::writeResolution(float width, float height) {
    const float resolution[4] = {width, height, 0.0f, 0.0f};
    writeBuffer(m_resolutionBuffer, resolution, 16);
}

} // namespace F2
