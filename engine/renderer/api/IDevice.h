#pragma once

#include "engine/renderer/api/DeviceRecords.h"
#include "engine/renderer/api/Forward.h"
#include "engine/renderer/api/PipelineDescriptions.h"
#include "engine/renderer/api/ResourceDescriptions.h"

#include <cstdint>
#include <string>

namespace F2::renderer::api {

// The render device. Made and owned by its swap chain. Objects marked "cached" are shared among equal
// requests, so callers compare them by pointer.
class IDevice {
public:
    virtual ~IDevice() = default;

    virtual const DeviceFeatures& features() const = 0;
    virtual const DeviceCapabilities& capabilities() const = 0;
    virtual bool isFormatSupported(PixelFormat format) const = 0;
    virtual DeviceStatistics statistics() = 0;

    // Cached and owned by the device.
    virtual IBlendState* createBlendState(const BlendDescription& desc) = 0;
    virtual IDepthStencilState* createDepthStencilState(const DepthStencilDescription& desc) = 0;
    virtual IRasterizerState* createRasterizerState(const RasterizerDescription& desc) = 0;
    virtual ISamplerState* createSamplerState(const SamplerDescription& desc) = 0;

    // New resources with one reference, owned by the caller; the release operations drop one reference.
    virtual IBuffer* createBuffer(const BufferDescription& desc) = 0;
    virtual void releaseBuffer(IBuffer* buffer) = 0;
    virtual ITexture2D* createTexture2D(const TextureDescription& desc) = 0;
    virtual void releaseTexture(ITexture2D* texture) = 0;
    virtual ITexture2D* createTexture2D(const TextureDescription& desc, std::uint32_t sampleCount) = 0;
    virtual IImage* createImage(const TextureDescription& desc) = 0;
    virtual void releaseImage(IImage* image) = 0;
    // Null when the framebuffer turns out invalid.
    virtual IFramebuffer* createFramebuffer(const FramebufferDescription& desc) = 0;
    virtual void releaseFramebuffer(IFramebuffer* framebuffer) = 0;

    // Cached; one reference per successful call; null when the effect has no content.
    virtual IEffect* createEffect(const std::string& name, const EffectDefinitions& definitions) = 0;
    virtual void releaseEffect(IEffect* effect) = 0;

    // Cached; owned by the device until it is destroyed.
    virtual IVertexLayout* createVertexLayout(const VertexLayoutElement* elements, std::uint32_t count,
                                              IEffectPass* pass) = 0;
    virtual void releaseVertexLayout(IVertexLayout* layout) = 0;
    // Cached; one reference per call.
    virtual IStreamSource* createStreamSource(IVertexLayout* layout, IBuffer* const* buffers,
                                              std::uint32_t count) = 0;
    virtual void releaseStreamSource(IStreamSource* source) = 0;

    // The device's only queue, owned by the device; null while one exists.
    virtual IDeviceQueue* createDeviceQueue() = 0;
    virtual void destroyDeviceQueue() = 0;

    virtual ICommandBufferBuilder* createCommandBufferBuilder() = 0;
    virtual void destroyCommandBufferBuilder(ICommandBufferBuilder* builder) = 0;

    virtual IDebugInterface* debugInterface() = 0;

    virtual void addDeviceStateListener(IDeviceStateListener* listener) = 0;
    virtual void removeDeviceStateListener(IDeviceStateListener* listener) = 0;

    virtual PixelData readImagePixels(IImage* image) = 0;
    virtual PixelData readFramebufferPixels(IFramebuffer* framebuffer) = 0;
};

} // namespace F2::renderer::api
