#pragma once

#include "engine/renderer/shared/DeviceBase.h"
#include "engine/renderer/shared/EffectLoader.h"
#include "engine/renderer/shared/IEffectPassFactory.h"

#include <memory>
#include <string>
#include <vector>

namespace F2::renderer::shared {

// What both Direct3D devices make the same way out of their own classes: the factories DeviceBase asks
// for, framebuffers and effect passes, and the state cache and effect loader they own. Backend names the
// classes; its Device derives from this core, sets features, capabilities and formats in its constructor
// and then calls finishSetUp(), and calls shutdown() first thing in its destructor.
template <class Backend> class DeviceCore : public DeviceBase, public IEffectPassFactory {
public:
    using StateCache = typename Backend::StateCache;

    ~DeviceCore() override;

    // Null, and nothing kept, when an attachment cannot be used.
    api::IFramebuffer* createFramebuffer(const api::FramebufferDescription& desc) override;
    std::unique_ptr<EffectPass> createEffectPass(const std::string& name,
                                                 const api::EffectDefinitions& definitions) override;
    CommandExecutor* commandExecutor() override;
    api::DrawStatistics* drawStatistics() override;

    // Null while the device is lost.
    StateCache* stateCache() const { return m_stateCache.get(); }
    EffectLoader* effectLoader() const { return m_effectLoader.get(); }

protected:
    DeviceCore() = default;

    // The features both back-ends fix to the same values, whatever the device.
    void setFixedFeatures() {
        api::DeviceFeatures& f = m_features;
        f.DepthTexture = true;
        f.SharedDepthStencil = true;
        f.DiscardFramebuffer = true;
        f.ShaderDerivatives = false;
        f.FloatTextures = true;
        f.HalfFloatTextures = false;
        f.HalfFloatVertex = false;
        f.SubTexImageBroken = false;
        f.SubBufferDataBroken = false;
        f.ExplicitInternalFormat = false;
        f.MultisampledFramebuffer = true;
        f.DepthClipControl = false;
        f.PixelBufferObject = false;
        f.UVLeftBottom = false;
    }
    // Makes the debug interface, the state cache and the effect loader.
    void finishSetUp();

    std::unique_ptr<api::IBlendState> newBlendState(const api::BlendDescription& desc) override;
    std::unique_ptr<api::IDepthStencilState>
    newDepthStencilState(const api::DepthStencilDescription& desc) override;
    std::unique_ptr<api::IRasterizerState>
    newRasterizerState(const api::RasterizerDescription& desc) override;
    std::unique_ptr<api::ISamplerState> newSamplerState(const api::SamplerDescription& desc) override;
    EffectObject newEffect(const std::string& name, const api::EffectDefinitions& definitions) override;
    StreamSource* newStreamSource(api::IVertexLayout* layout, std::vector<api::IBuffer*> buffers) override;
    std::unique_ptr<CommandBuffer> newCommandBuffer() override;
    std::unique_ptr<api::ICommandBufferBuilder> newCommandBufferBuilder() override;
    std::unique_ptr<api::IDeviceQueue> newDeviceQueue() override;
    void destroyStateCache() override;
    void createStateCache() override;

private:
    using Derived = typename Backend::Device;
    Derived* self() { return static_cast<Derived*>(this); }

    // The state cache goes before the effect loader.
    std::unique_ptr<EffectLoader> m_effectLoader;
    std::unique_ptr<StateCache> m_stateCache;
};

// The members below use Backend's classes whole: they are instantiated once, in the back-end's device
// source.

template <class Backend> DeviceCore<Backend>::~DeviceCore() = default;

template <class Backend> void DeviceCore<Backend>::finishSetUp() {
    m_debugInterface = std::make_unique<typename Backend::DebugInterface>(self());
    m_stateCache = std::make_unique<StateCache>(self());
    m_effectLoader = std::make_unique<EffectLoader>(this, this);
}

template <class Backend>
api::IFramebuffer* DeviceCore<Backend>::createFramebuffer(const api::FramebufferDescription& desc) {
    auto* framebuffer = new typename Backend::Framebuffer(self(), desc);
    if (!framebuffer->isValid()) {
        framebuffer->release();
        return nullptr;
    }
    return framebuffer;
}

template <class Backend>
std::unique_ptr<EffectPass> DeviceCore<Backend>::createEffectPass(const std::string& name,
                                                                  const api::EffectDefinitions& definitions) {
    return std::make_unique<typename Backend::EffectPass>(self(), name, definitions);
}

template <class Backend> CommandExecutor* DeviceCore<Backend>::commandExecutor() {
    return m_stateCache.get();
}

template <class Backend> api::DrawStatistics* DeviceCore<Backend>::drawStatistics() {
    return m_stateCache ? &m_stateCache->statistics() : nullptr;
}

template <class Backend>
std::unique_ptr<api::IBlendState> DeviceCore<Backend>::newBlendState(const api::BlendDescription& desc) {
    return std::make_unique<typename Backend::BlendState>(desc, self());
}

template <class Backend>
std::unique_ptr<api::IDepthStencilState>
DeviceCore<Backend>::newDepthStencilState(const api::DepthStencilDescription& desc) {
    return std::make_unique<typename Backend::DepthStencilState>(desc, self());
}

template <class Backend>
std::unique_ptr<api::IRasterizerState>
DeviceCore<Backend>::newRasterizerState(const api::RasterizerDescription& desc) {
    return std::make_unique<typename Backend::RasterizerState>(desc, self());
}

template <class Backend>
std::unique_ptr<api::ISamplerState>
DeviceCore<Backend>::newSamplerState(const api::SamplerDescription& desc) {
    return std::make_unique<typename Backend::SamplerState>(desc, self());
}

template <class Backend>
DeviceBase::EffectObject DeviceCore<Backend>::newEffect(const std::string& name,
                                                        const api::EffectDefinitions& definitions) {
    auto* effect = Backend::Effect::create(self(), name, definitions);
    if (!effect)
        return {};
    return {effect, effect};
}

template <class Backend>
StreamSource* DeviceCore<Backend>::newStreamSource(api::IVertexLayout* layout,
                                                   std::vector<api::IBuffer*> buffers) {
    return new typename Backend::VertexStream(self(), layout, std::move(buffers));
}

template <class Backend> std::unique_ptr<CommandBuffer> DeviceCore<Backend>::newCommandBuffer() {
    return std::make_unique<typename Backend::CommandBuffer>(self());
}

template <class Backend>
std::unique_ptr<api::ICommandBufferBuilder> DeviceCore<Backend>::newCommandBufferBuilder() {
    return std::make_unique<typename Backend::CommandBufferBuilder>(self());
}

template <class Backend> std::unique_ptr<api::IDeviceQueue> DeviceCore<Backend>::newDeviceQueue() {
    return std::make_unique<typename Backend::DeviceQueue>(self());
}

template <class Backend> void DeviceCore<Backend>::destroyStateCache() {
    m_stateCache.reset();
}

template <class Backend> void DeviceCore<Backend>::createStateCache() {
    m_stateCache = std::make_unique<StateCache>(self());
}

} // namespace F2::renderer::shared
