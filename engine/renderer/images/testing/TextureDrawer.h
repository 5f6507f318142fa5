#pragma once

#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/api/ICommandBufferBuilder.h"
#include "engine/renderer/api/IDeviceQueue.h"
#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/api/IStreamSource.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/d3d11/D3D11Device.h"
#include "engine/renderer/d3d11/testing/QuadPass.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace F2::renderer::testing {

// Draws a texture one texel to one pixel into a render target of its size and reads the pixels back: the
// way to see what the GPU samples from textures it cannot read back, such as block-compressed ones.
class TextureDrawer {
public:
    explicit TextureDrawer(api::IDevice* device)
        : m_device(dynamic_cast<D3D11::D3D11Device*>(device)) {
        if (!m_device)
            return;
        m_queue = m_device->createDeviceQueue();
        m_builder = m_device->createCommandBufferBuilder();
        m_pass = std::make_unique<d3d11test::QuadPass>(m_device);
        api::BufferDescription vb;
        vb.size = 6 * sizeof(d3d11test::QuadVertex);
        vb.usage = api::ResourceUsage::Dynamic;
        vb.cpuAccess = api::CpuAccess::Write;
        m_vertices = m_device->createBuffer(vb);
        m_layout =
            m_device->createVertexLayout(d3d11test::quadLayout(), d3d11test::kQuadLayoutCount, m_pass.get());
        m_stream = m_device->createStreamSource(m_layout, &m_vertices, 1);
    }
    ~TextureDrawer() {
        if (!m_device)
            return;
        m_device->releaseStreamSource(m_stream);
        m_device->releaseBuffer(m_vertices);
        m_device->destroyCommandBufferBuilder(m_builder);
        m_pass.reset();
        m_device->destroyDeviceQueue();
    }
    TextureDrawer(const TextureDrawer&) = delete;
    TextureDrawer& operator=(const TextureDrawer&) = delete;

    // RGBA rows from the top; empty when nothing could be drawn.
    std::vector<std::uint8_t> draw(api::ITexture2D* texture) {
        if (!m_device || !texture)
            return {};
        const std::uint32_t w = texture->getWidth();
        const std::uint32_t h = texture->getHeight();
        api::TextureDescription desc;
        desc.width = w;
        desc.height = h;
        desc.kind = api::TextureKind::RenderTarget;
        api::ITexture2D* target = m_device->createTexture2D(desc);
        api::IImage* attachments[] = {target};
        api::IFramebuffer* framebuffer = m_device->createFramebuffer({w, h, attachments, attachments + 1});
        std::vector<d3d11test::QuadVertex> quad;
        d3d11test::appendQuad(quad, 0, 0, float(w), float(h), float(w), float(h), 0xFFFFFFFF);
        std::vector<std::uint8_t> pixels;
        if (framebuffer &&
            m_vertices->update(0, static_cast<std::uint32_t>(quad.size() * sizeof quad[0]), quad.data()) &&
            m_builder->begin(false)) {
            m_builder->setFramebuffer(framebuffer).setViewport(framebuffer).clearColor(0);
            m_builder->setEffectPass(m_pass.get()).setVertexStream(m_stream);
            m_builder->setTexture(0, texture, nullptr);
            m_builder->setTopology(api::PrimitiveTopology::triangles);
            m_builder->draw(0, static_cast<unsigned>(quad.size()));
            api::ICommandBuffer* buffer = m_builder->end(true);
            if (buffer && m_queue->execute(&buffer, &buffer + 1))
                pixels = m_device->readImagePixels(target).pixels;
        }
        if (framebuffer)
            m_device->releaseFramebuffer(framebuffer);
        m_device->releaseTexture(target);
        return pixels;
    }

private:
    D3D11::D3D11Device* m_device = nullptr;
    api::IDeviceQueue* m_queue = nullptr;
    api::ICommandBufferBuilder* m_builder = nullptr;
    std::unique_ptr<d3d11test::QuadPass> m_pass;
    api::IBuffer* m_vertices = nullptr;
    api::IVertexLayout* m_layout = nullptr;
    api::IStreamSource* m_stream = nullptr;
};

} // namespace F2::renderer::testing
