#pragma once

#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/IStateObjects.h"
#include "engine/renderer/shared/SpinLock.h"
#include "engine/renderer/shared/StateObjectCache.h"
#include "engine/renderer/shared/VertexLayout.h"

#include <array>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace F2::renderer::shared {

class CommandBuffer;
class CommandExecutor;
class DeviceResource;
class StreamSource;

// True when both lists hold the same (name, value) pairs: pair by pair in order, and from the first pair
// that differs on, the rest of both as permutations of each other.
bool definitionsMatch(const api::EffectDefinitions& a, const api::EffectDefinitions& b);

// The machinery both back-end devices share: state-object, effect, layout and stream-source caches, the
// command-buffer pool, the shader cache, the resource registry with deferred deletion, the device-loss and
// restoration protocol, statistics and the two spin locks. A back-end derives from it, supplies the
// factories below, and calls shutdown() first thing in its destructor.
class DeviceBase : public api::IDevice {
public:
    DeviceBase();
    ~DeviceBase() override;

    // IDevice: the parts that are the same on every back-end.
    const api::DeviceFeatures& features() const override { return m_features; }
    const api::DeviceCapabilities& capabilities() const override { return m_capabilities; }
    bool isFormatSupported(api::PixelFormat format) const override;
    api::DeviceStatistics statistics() override;

    api::IBlendState* createBlendState(const api::BlendDescription& desc) override;
    api::IDepthStencilState* createDepthStencilState(const api::DepthStencilDescription& desc) override;
    api::IRasterizerState* createRasterizerState(const api::RasterizerDescription& desc) override;
    api::ISamplerState* createSamplerState(const api::SamplerDescription& desc) override;
    // The sampler state of a default-constructed description.
    api::ISamplerState* defaultSamplerState();

    void releaseBuffer(api::IBuffer* buffer) override;
    void releaseTexture(api::ITexture2D* texture) override;
    api::ITexture2D* createTexture2D(const api::TextureDescription& desc) override {
        return createTexture2D(desc, 1);
    }
    api::ITexture2D* createTexture2D(const api::TextureDescription& desc,
                                     std::uint32_t sampleCount) override = 0;
    api::IImage* createImage(const api::TextureDescription& desc) override;
    void releaseImage(api::IImage* image) override;
    void releaseFramebuffer(api::IFramebuffer* framebuffer) override;

    api::IEffect* createEffect(const std::string& name, const api::EffectDefinitions& definitions) override;
    void releaseEffect(api::IEffect* effect) override;

    api::IVertexLayout* createVertexLayout(const api::VertexLayoutElement* elements, std::uint32_t count,
                                           api::IEffectPass* pass) override;
    void releaseVertexLayout(api::IVertexLayout* layout) override {}
    api::IStreamSource* createStreamSource(api::IVertexLayout* layout, api::IBuffer* const* buffers,
                                           std::uint32_t count) override;
    void releaseStreamSource(api::IStreamSource* source) override {}

    api::IDeviceQueue* createDeviceQueue() override;
    void destroyDeviceQueue() override;
    api::ICommandBufferBuilder* createCommandBufferBuilder() override;
    void destroyCommandBufferBuilder(api::ICommandBufferBuilder* builder) override;
    api::IDebugInterface* debugInterface() override { return m_debugInterface.get(); }

    void addDeviceStateListener(api::IDeviceStateListener* listener) override;
    void removeDeviceStateListener(api::IDeviceStateListener* listener) override;

    // Operations outside IDevice.
    void registerResource(DeviceResource* resource, bool restorable);
    void destroyResource(DeviceResource* resource);
    void removeEffect(api::IEffect* effect);
    void removeStreamSource(StreamSource* source);
    CommandBuffer* acquireCommandBuffer();
    // The shader object of the first entry with this path and matching definitions, or null; copies the
    // entry's bytecode when asked.
    void* findShader(const std::string& path, const api::EffectDefinitions& definitions,
                     std::vector<std::uint8_t>* bytecode);
    // The shared pointer's deleter releases the platform shader when the device goes.
    void addShader(const std::string& path, const api::EffectDefinitions& definitions,
                   std::shared_ptr<void> shader, std::vector<std::uint8_t> bytecode = {});
    void notifyDeviceLost();
    void notifyDeviceRestored();

    // Statistics change under the statistics lock: fn(DeviceStatistics&).
    template <class Fn> void updateStatistics(Fn&& fn) {
        std::lock_guard lock(m_statisticsLock);
        fn(m_statistics);
    }
    SpinLock& objectLock() { return m_objectLock; }

    // Registry views for tests and the back-ends (copies, taken under the object lock).
    std::vector<DeviceResource*> resources();
    std::vector<DeviceResource*> restoreList();
    std::size_t commandBufferPoolSize();
    std::size_t vertexLayoutCount();
    const std::vector<api::IDeviceStateListener*>& deviceStateListeners() const { return m_deviceListeners; }

    // Back-end's record executor and draw counters (its state cache); null while it has none.
    virtual CommandExecutor* commandExecutor() = 0;
    virtual api::DrawStatistics* drawStatistics() = 0;

    // Writes the "DeviceFeatures:", "DeviceCapabilities:" and "SupportedTextureFormats:" trace lines, or
    // each of them alone.
    void writeCapabilityReport() const;
    void writeFeatureLine() const;
    void writeCapabilityLine() const;
    void writeFormatLine() const;

protected:
    // Back-end factories.
    virtual std::unique_ptr<api::IBlendState> newBlendState(const api::BlendDescription& desc) = 0;
    virtual std::unique_ptr<api::IDepthStencilState>
    newDepthStencilState(const api::DepthStencilDescription&) = 0;
    virtual std::unique_ptr<api::IRasterizerState>
    newRasterizerState(const api::RasterizerDescription& desc) = 0;
    virtual std::unique_ptr<api::ISamplerState> newSamplerState(const api::SamplerDescription& desc) = 0;
    // The effect object made by the back-end, or null when it has no content (the back-end then disposes
    // of it). resource is the effect's device resource (its reference count).
    struct EffectObject {
        api::IEffect* effect = nullptr;
        DeviceResource* resource = nullptr;
    };
    virtual EffectObject newEffect(const std::string& name, const api::EffectDefinitions& definitions) = 0;
    virtual std::uint32_t vertexFormat(api::VertexComponentType type, std::uint32_t count,
                                       bool normalized) = 0;
    // The pass's input index for a semantic, -1 when it has none (or no pass is given).
    virtual std::int32_t inputIndexOf(api::IEffectPass* pass, const std::string& semantic);
    virtual std::unique_ptr<VertexLayout> newVertexLayout(VertexLayout::Slots slots);
    virtual StreamSource* newStreamSource(api::IVertexLayout* layout, std::vector<api::IBuffer*> buffers);
    virtual std::unique_ptr<CommandBuffer> newCommandBuffer();
    virtual std::unique_ptr<api::ICommandBufferBuilder> newCommandBufferBuilder() = 0;
    virtual std::unique_ptr<api::IDeviceQueue> newDeviceQueue();
    // The state cache goes on loss and comes back empty on restoration.
    virtual void destroyStateCache() {}
    virtual void createStateCache() {}

    // Tears down in the shared order: resources, shaders, state objects, listeners, state cache, queue,
    // command buffers and layouts, the effect and stream-source lists, the debug interface. Idempotent.
    void shutdown();

    api::DeviceFeatures m_features;
    api::DeviceCapabilities m_capabilities;
    std::array<bool, api::kPixelFormatCount> m_supportedFormats{};
    std::unique_ptr<api::IDebugInterface> m_debugInterface;

private:
    struct EffectEntry {
        api::IEffect* effect;
        DeviceResource* resource;
        std::string name;
        api::EffectDefinitions definitions;
    };
    struct ShaderEntry {
        std::string path;
        api::EffectDefinitions definitions;
        std::shared_ptr<void> shader;
        std::vector<std::uint8_t> bytecode;
    };

    void deleteResources(bool containersFirst);

    std::vector<EffectEntry> m_effects;
    std::vector<StreamSource*> m_streamSources;
    std::deque<std::unique_ptr<VertexLayout>> m_vertexLayouts;
    std::deque<std::unique_ptr<CommandBuffer>> m_commandBuffers;
    std::unique_ptr<api::IDeviceQueue> m_queue;
    SpinLock m_statisticsLock;
    SpinLock m_objectLock;
    std::vector<DeviceResource*> m_resources;
    std::vector<DeviceResource*> m_restoreList;
    std::vector<DeviceResource*> m_pendingDeletion;
    std::vector<api::IDeviceStateListener*> m_deviceListeners;
    api::DeviceStatistics m_statistics;
    StateObjectCache<api::IBlendState, api::BlendDescription> m_blendStates;
    StateObjectCache<api::IDepthStencilState, api::DepthStencilDescription> m_depthStencilStates;
    StateObjectCache<api::IRasterizerState, api::RasterizerDescription> m_rasterizerStates;
    StateObjectCache<api::ISamplerState, api::SamplerDescription> m_samplerStates;
    std::vector<ShaderEntry> m_shaders;
    bool m_shutDown = false;
};

} // namespace F2::renderer::shared
