#include "engine/renderer/d3d11/D3D11Device.h"

#include "engine/renderer/d3d11/D3D11CommandBuffer.h"
#include "engine/renderer/d3d11/D3D11CommandBufferBuilder.h"
#include "engine/renderer/d3d11/D3D11DebugInterface.h"
#include "engine/renderer/d3d11/D3D11DeviceQueue.h"
#include "engine/renderer/d3d11/D3D11Effect.h"
#include "engine/renderer/d3d11/D3D11EffectPass.h"
#include "engine/renderer/d3d11/D3D11Framebuffer.h"
#include "engine/renderer/d3d11/D3D11PassBinding.h"
#include "engine/renderer/d3d11/D3D11StateCache.h"
#include "engine/renderer/d3d11/D3D11StateObjects.h"
#include "engine/renderer/d3d11/D3D11Texture2D.h"
#include "engine/renderer/d3d11/D3D11Translate.h"
#include "engine/renderer/d3d11/D3D11VertexArrayObject.h"
#include "engine/renderer/d3d11/D3D11VertexBufferObject.h"
#include "engine/renderer/d3d11/D3D11VertexLayout.h"
#include "engine/renderer/gpu/IGpuDevice.h"
#include "engine/renderer/gpu/IGpuDeviceContext.h"
#include "engine/renderer/gpu/IGpuSwapChain.h"
#include "engine/renderer/shared/EffectLoader.h"
#include "engine/renderer/shared/EffectPass.h"

#include <cstring>

namespace F2::renderer::D3D11 {

namespace {

// The pass whose layout is being built on this thread; its vertex-shader bytecode goes with the layout.
thread_local api::IEffectPass* t_layoutPass = nullptr;

constexpr std::uint32_t kLevel10 = static_cast<std::uint32_t>(gpu::FeatureLevel::level_10_0);

} // namespace

D3D11Device::D3D11Device(gpu::IGpuDevice* device, gpu::IGpuDeviceContext* context,
                         gpu::IGpuSwapChain* swapChain)
    : m_device(device)
    , m_context(context)
    , m_swapChain(swapChain) {
    gpu::SwapChainDesc swapDesc;
    if (swapChain)
        swapChain->getDesc(&swapDesc);
    m_featureLevel = device->featureLevel();
    const std::uint32_t level = static_cast<std::uint32_t>(m_featureLevel);

    api::DeviceFeatures& f = m_features;
    f.AnisotropicFiltering = true;
    f.Multisampling = swapDesc.sampleDesc.count > 1;
    f.MRT = level >= kLevel10;
    f.FullTextureNPOTSupport = true;
    f.TextureLODs = true;
    f.Texture3D = true;
    f.SeparateBlendState = true;
    f.TwoSidedStencil = true;
    setFixedFeatures();

    if (level >= kLevel10)
        m_capabilities = {16, 0, 8192, 0, 0, 0, 0, 0, -1, 8};
    else
        m_capabilities = {2, 0, 2048, 0, 0, 0, 0, 0, 0xFFFE, 1};

    for (std::uint32_t i = 0; i < api::kPixelFormatCount; ++i) {
        std::uint32_t support = 0;
        const gpu::GpuStatus status =
            device->checkFormatSupport(toGpuFormat(static_cast<api::PixelFormat>(i)), &support);
        m_supportedFormats[i] = gpu::succeeded(status) && (support & gpu::FormatSupport::TEXTURE2D) != 0;
    }
    writeCapabilityReport();

    finishSetUp();
}

D3D11Device::~D3D11Device() {
    shutdown();
}

api::IBuffer* D3D11Device::createBuffer(const api::BufferDescription& desc) {
    return new D3D11VertexBufferObject(this, desc);
}

api::ITexture2D* D3D11Device::createTexture2D(const api::TextureDescription& desc,
                                              std::uint32_t sampleCount) {
    return new D3D11Texture2D(this, desc, sampleCount);
}

api::IVertexLayout* D3D11Device::createVertexLayout(const api::VertexLayoutElement* elements,
                                                    std::uint32_t count, api::IEffectPass* pass) {
    t_layoutPass = pass;
    api::IVertexLayout* layout = shared::DeviceBase::createVertexLayout(elements, count, pass);
    t_layoutPass = nullptr;
    return layout;
}

std::unique_ptr<shared::VertexLayout> D3D11Device::newVertexLayout(shared::VertexLayout::Slots slots) {
    std::vector<std::uint8_t> bytecode;
    if (auto* source = dynamic_cast<D3D11PassBinding*>(t_layoutPass))
        bytecode = source->vertexShaderBytecode();
    return std::make_unique<D3D11VertexLayout>(std::move(slots), std::move(bytecode));
}

std::uint32_t D3D11Device::vertexFormat(api::VertexComponentType type, std::uint32_t count, bool normalized) {
    return static_cast<std::uint32_t>(vertexElementFormat(type, count, normalized));
}

std::int32_t D3D11Device::inputIndexOf(api::IEffectPass* pass, const std::string& semantic) {
    auto* effectPass = dynamic_cast<shared::EffectPass*>(pass);
    return effectPass ? effectPass->inputIndexOf(semantic) : -1;
}

api::PixelData D3D11Device::readTexturePixels(gpu::IGpuTexture2D* texture) {
    api::PixelData result;
    if (!texture)
        return result;
    gpu::Texture2DDesc desc;
    texture->getDesc(&desc);
    gpu::Texture2DDesc stagingDesc = desc;
    stagingDesc.sampleDesc = {1, 0};
    stagingDesc.usage = gpu::Usage::STAGING;
    stagingDesc.bindFlags = 0;
    stagingDesc.cpuAccessFlags = gpu::CpuAccess::READ;
    stagingDesc.miscFlags = 0;
    gpu::IGpuTexture2D* staging = nullptr;
    if (gpu::failed(m_device->createTexture2D(&stagingDesc, nullptr, &staging)) || !staging)
        return result;
    gpu::IGpuTexture2D* resolved = nullptr;
    if (desc.sampleDesc.count > 1) {
        gpu::Texture2DDesc resolvedDesc = desc;
        resolvedDesc.sampleDesc = {1, 0};
        resolvedDesc.usage = gpu::Usage::DEFAULT;
        resolvedDesc.cpuAccessFlags = 0;
        if (gpu::failed(m_device->createTexture2D(&resolvedDesc, nullptr, &resolved)) || !resolved) {
            staging->release();
            return result;
        }
        m_context->resolveSubresource(resolved, 0, texture, 0, desc.format);
    }
    m_context->copyResource(staging, resolved ? resolved : texture);
    gpu::MappedSubresource mapped;
    if (gpu::succeeded(m_context->map(staging, 0, gpu::MapType::READ, 0, &mapped)) && mapped.data) {
        result.format = fromGpuFormat(desc.format);
        result.width = desc.width;
        result.height = desc.height;
        const auto rowSize = static_cast<std::size_t>(api::pixelFormatSize(result.format, desc.width, 1));
        result.pixels.resize(rowSize * desc.height);
        const auto* src = static_cast<const std::uint8_t*>(mapped.data);
        if (mapped.rowPitch == rowSize) {
            std::memcpy(result.pixels.data(), src, result.pixels.size());
        } else {
            for (std::uint32_t row = 0; row < desc.height; ++row)
                std::memcpy(result.pixels.data() + row * rowSize,
                            src + static_cast<std::size_t>(row) * mapped.rowPitch,
                            std::min<std::size_t>(rowSize, mapped.rowPitch));
        }
        m_context->unmap(staging, 0);
    }
    if (resolved)
        resolved->release();
    staging->release();
    return result;
}

api::PixelData D3D11Device::readImagePixels(api::IImage* image) {
    auto* texture = dynamic_cast<D3D11ImageBase*>(image);
    if (!texture)
        return {};
    return readTexturePixels(texture->nativeTexture());
}

api::PixelData D3D11Device::readFramebufferPixels(api::IFramebuffer* framebuffer) {
    auto* d3dFramebuffer = dynamic_cast<D3D11Framebuffer*>(framebuffer);
    if (!d3dFramebuffer)
        return {};
    // A framebuffer with attachments is read from its first colour attachment; the window framebuffer from
    // the swap chain's back buffer.
    for (api::IImage* image : d3dFramebuffer->attachments()) {
        auto* texture = dynamic_cast<D3D11Texture2D*>(image);
        if (texture && !api::isDepthFormat(texture->getFormat()))
            return readTexturePixels(texture->nativeTexture());
    }
    D3D11StateCache* cache = stateCache();
    D3D11Framebuffer* previous = cache ? cache->framebuffer() : nullptr;
    if (cache)
        cache->setFramebuffer(d3dFramebuffer);
    api::PixelData result;
    gpu::IGpuSwapChain* swapChain = d3dFramebuffer->swapChain() ? d3dFramebuffer->swapChain() : m_swapChain;
    gpu::IGpuTexture2D* backBuffer = nullptr;
    if (swapChain && gpu::succeeded(swapChain->getBuffer(0, &backBuffer)) && backBuffer) {
        result = readTexturePixels(backBuffer);
        backBuffer->release();
    }
    if (cache)
        cache->setFramebuffer(previous);
    return result;
}

} // namespace F2::renderer::D3D11

template class F2::renderer::shared::DeviceCore<F2::renderer::D3D11::D3D11Backend>;
