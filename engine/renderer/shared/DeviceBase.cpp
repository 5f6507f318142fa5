#include "engine/renderer/shared/DeviceBase.h"

#include "engine/base/LogLine.h"
#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/api/ICommandBufferBuilder.h"
#include "engine/renderer/api/IDebugInterface.h"
#include "engine/renderer/api/IDeviceQueue.h"
#include "engine/renderer/api/IDeviceStateListener.h"
#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/shared/CommandBuffer.h"
#include "engine/renderer/shared/DeviceQueue.h"
#include "engine/renderer/shared/DeviceResource.h"
#include "engine/renderer/shared/EffectPass.h"
#include "engine/renderer/shared/StreamSource.h"

#include <algorithm>

namespace F2::renderer::shared {

namespace {

template <class T> bool removeBySwap(std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end())
        return false;
    *it = list.back();
    list.pop_back();
    return true;
}

} // namespace

bool definitionsMatch(const api::EffectDefinitions& a, const api::EffectDefinitions& b) {
    if (a.size() != b.size())
        return false;
    auto [ai, bi] = std::mismatch(a.begin(), a.end(), b.begin());
    return std::is_permutation(ai, a.end(), bi, b.end());
}

DeviceBase::DeviceBase() = default;

DeviceBase::~DeviceBase() {
    shutdown();
}

bool DeviceBase::isFormatSupported(api::PixelFormat format) const {
    return m_supportedFormats[static_cast<std::uint32_t>(format)];
}

api::DeviceStatistics DeviceBase::statistics() {
    std::lock_guard lock(m_statisticsLock);
    return m_statistics;
}

api::IBlendState* DeviceBase::createBlendState(const api::BlendDescription& desc) {
    return m_blendStates.findOrCreate(
        desc, [this](const auto& d) { return newBlendState(d); },
        [this] { updateStatistics([](api::DeviceStatistics& s) { ++s.blendStateCount; }); });
}

api::IDepthStencilState* DeviceBase::createDepthStencilState(const api::DepthStencilDescription& desc) {
    return m_depthStencilStates.findOrCreate(
        desc, [this](const auto& d) { return newDepthStencilState(d); },
        [this] { updateStatistics([](api::DeviceStatistics& s) { ++s.depthStencilStateCount; }); });
}

api::IRasterizerState* DeviceBase::createRasterizerState(const api::RasterizerDescription& desc) {
    return m_rasterizerStates.findOrCreate(
        desc, [this](const auto& d) { return newRasterizerState(d); },
        [this] { updateStatistics([](api::DeviceStatistics& s) { ++s.rasterizerStateCount; }); });
}

api::ISamplerState* DeviceBase::createSamplerState(const api::SamplerDescription& desc) {
    return m_samplerStates.findOrCreate(
        desc, [this](const auto& d) { return newSamplerState(d); },
        [this] { updateStatistics([](api::DeviceStatistics& s) { ++s.samplerStateCount; }); });
}

api::ISamplerState* DeviceBase::defaultSamplerState() {
    return createSamplerState(api::SamplerDescription{});
}

void DeviceBase::releaseBuffer(api::IBuffer* buffer) {
    if (DeviceResource* resource = asDeviceResource(buffer))
        resource->release();
}

void DeviceBase::releaseTexture(api::ITexture2D* texture) {
    if (DeviceResource* resource = asDeviceResource(texture))
        resource->release();
}

api::IImage* DeviceBase::createImage(const api::TextureDescription& desc) {
    return createTexture2D(desc);
}

void DeviceBase::releaseImage(api::IImage* image) {
    if (DeviceResource* resource = asDeviceResource(image))
        resource->release();
}

void DeviceBase::releaseFramebuffer(api::IFramebuffer* framebuffer) {
    if (DeviceResource* resource = asDeviceResource(framebuffer))
        resource->release();
}

api::IEffect* DeviceBase::createEffect(const std::string& name, const api::EffectDefinitions& definitions) {
    {
        std::lock_guard lock(m_objectLock);
        for (const EffectEntry& entry : m_effects) {
            if (entry.name == name && definitionsMatch(entry.definitions, definitions)) {
                entry.resource->addRef();
                return entry.effect;
            }
        }
    }
    // Constructing runs the effect's script, which must not happen under the lock.
    EffectObject object = newEffect(name, definitions);
    if (!object.effect || !object.resource)
        return nullptr;
    std::lock_guard lock(m_objectLock);
    m_effects.push_back({object.effect, object.resource, name, definitions});
    return object.effect;
}

void DeviceBase::releaseEffect(api::IEffect* effect) {
    if (!effect)
        return;
    DeviceResource* resource = nullptr;
    {
        std::lock_guard lock(m_objectLock);
        for (const EffectEntry& entry : m_effects)
            if (entry.effect == effect)
                resource = entry.resource;
    }
    if (resource)
        resource->release();
}

void DeviceBase::removeEffect(api::IEffect* effect) {
    std::lock_guard lock(m_objectLock);
    auto it = std::find_if(m_effects.begin(), m_effects.end(),
                           [effect](const EffectEntry& e) { return e.effect == effect; });
    if (it == m_effects.end())
        return;
    *it = std::move(m_effects.back());
    m_effects.pop_back();
}

api::IVertexLayout* DeviceBase::createVertexLayout(const api::VertexLayoutElement* elements,
                                                   std::uint32_t count, api::IEffectPass* pass) {
    VertexLayout::Slots slots;
    std::uint32_t texCoordIndex = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const api::VertexLayoutElement& in = elements[i];
        VertexLayout::Element out;
        out.inputIndex = inputIndexOf(pass, in.semantic);
        out.format = vertexFormat(in.componentType, in.componentCount, in.normalized);
        if (in.semantic == "a_position") {
            out.semantic = VertexSemantic::Position;
        } else if (in.semantic == "a_color") {
            out.semantic = VertexSemantic::Color;
        } else {
            out.semantic = VertexSemantic::TexCoord;
            out.semanticIndex = texCoordIndex++;
        }
        out.offset = in.offset;
        out.stride = in.stride;
        if (slots.size() <= in.slot)
            slots.resize(in.slot + 1);
        slots[in.slot].push_back(out);
    }
    std::lock_guard lock(m_objectLock);
    for (const auto& layout : m_vertexLayouts)
        if (layout->sameAs(slots))
            return layout.get();
    m_vertexLayouts.push_back(newVertexLayout(std::move(slots)));
    return m_vertexLayouts.back().get();
}

std::int32_t DeviceBase::inputIndexOf(api::IEffectPass* pass, const std::string& semantic) {
    return pass ? static_cast<EffectPass*>(pass)->inputIndexOf(semantic) : -1;
}

std::unique_ptr<VertexLayout> DeviceBase::newVertexLayout(VertexLayout::Slots slots) {
    return std::make_unique<VertexLayout>(std::move(slots));
}

api::IStreamSource* DeviceBase::createStreamSource(api::IVertexLayout* layout, api::IBuffer* const* buffers,
                                                   std::uint32_t count) {
    {
        std::lock_guard lock(m_objectLock);
        for (StreamSource* source : m_streamSources) {
            if (source->vertexLayout() == layout &&
                std::equal(source->buffers().begin(), source->buffers().end(), buffers, buffers + count)) {
                source->addRef();
                return source;
            }
        }
    }
    StreamSource* source = newStreamSource(layout, std::vector<api::IBuffer*>(buffers, buffers + count));
    if (!source)
        return nullptr;
    std::lock_guard lock(m_objectLock);
    m_streamSources.push_back(source);
    return source;
}

StreamSource* DeviceBase::newStreamSource(api::IVertexLayout* layout, std::vector<api::IBuffer*> buffers) {
    return new StreamSource(this, layout, std::move(buffers));
}

void DeviceBase::removeStreamSource(StreamSource* source) {
    std::lock_guard lock(m_objectLock);
    removeBySwap(m_streamSources, source);
}

api::IDeviceQueue* DeviceBase::createDeviceQueue() {
    if (m_queue)
        return nullptr;
    m_queue = newDeviceQueue();
    return m_queue.get();
}

std::unique_ptr<api::IDeviceQueue> DeviceBase::newDeviceQueue() {
    return std::make_unique<DeviceQueue>(this);
}

void DeviceBase::destroyDeviceQueue() {
    m_queue.reset();
}

api::ICommandBufferBuilder* DeviceBase::createCommandBufferBuilder() {
    return newCommandBufferBuilder().release();
}

void DeviceBase::destroyCommandBufferBuilder(api::ICommandBufferBuilder* builder) {
    delete builder;
}

void DeviceBase::addDeviceStateListener(api::IDeviceStateListener* listener) {
    if (std::find(m_deviceListeners.begin(), m_deviceListeners.end(), listener) == m_deviceListeners.end())
        m_deviceListeners.push_back(listener);
}

void DeviceBase::removeDeviceStateListener(api::IDeviceStateListener* listener) {
    removeBySwap(m_deviceListeners, listener);
}

void DeviceBase::registerResource(DeviceResource* resource, bool restorable) {
    std::lock_guard lock(m_objectLock);
    m_resources.push_back(resource);
    if (restorable)
        m_restoreList.push_back(resource);
}

void DeviceBase::destroyResource(DeviceResource* resource) {
    std::vector<DeviceResource*> pending;
    {
        std::lock_guard lock(m_objectLock);
        if (removeBySwap(m_resources, resource)) {
            m_pendingDeletion.push_back(resource);
            removeBySwap(m_restoreList, resource);
        }
        pending.swap(m_pendingDeletion);
    }
    // Destructors of effects and stream sources take the object lock themselves.
    for (DeviceResource* object : pending)
        delete object;
}

CommandBuffer* DeviceBase::acquireCommandBuffer() {
    std::lock_guard lock(m_objectLock);
    for (const auto& buffer : m_commandBuffers)
        if (buffer->tryAcquire())
            return buffer.get();
    m_commandBuffers.push_back(newCommandBuffer());
    m_commandBuffers.back()->tryAcquire();
    return m_commandBuffers.back().get();
}

std::unique_ptr<CommandBuffer> DeviceBase::newCommandBuffer() {
    return std::make_unique<CommandBuffer>(this);
}

void* DeviceBase::findShader(const std::string& path, const api::EffectDefinitions& definitions,
                             std::vector<std::uint8_t>* bytecode) {
    for (const ShaderEntry& entry : m_shaders) {
        if (entry.path == path && definitionsMatch(entry.definitions, definitions)) {
            if (bytecode)
                *bytecode = entry.bytecode;
            return entry.shader.get();
        }
    }
    return nullptr;
}

void DeviceBase::addShader(const std::string& path, const api::EffectDefinitions& definitions,
                           std::shared_ptr<void> shader, std::vector<std::uint8_t> bytecode) {
    m_shaders.push_back({path, definitions, std::move(shader), std::move(bytecode)});
}

void DeviceBase::notifyDeviceLost() {
    for (DeviceResource* resource : restoreList())
        resource->notifyLost();
    for (api::IDeviceStateListener* listener : std::vector(m_deviceListeners))
        listener->onDeviceLost(this);
    destroyStateCache();
}

void DeviceBase::notifyDeviceRestored() {
    createStateCache();
    for (api::IDeviceStateListener* listener : std::vector(m_deviceListeners))
        listener->onDeviceRestored(this);
    for (DeviceResource* resource : restoreList())
        resource->notifyRestored();
}

std::vector<DeviceResource*> DeviceBase::resources() {
    std::lock_guard lock(m_objectLock);
    return m_resources;
}

std::vector<DeviceResource*> DeviceBase::restoreList() {
    std::lock_guard lock(m_objectLock);
    return m_restoreList;
}

std::size_t DeviceBase::commandBufferPoolSize() {
    std::lock_guard lock(m_objectLock);
    return m_commandBuffers.size();
}

std::size_t DeviceBase::vertexLayoutCount() {
    std::lock_guard lock(m_objectLock);
    return m_vertexLayouts.size();
}

void DeviceBase::writeCapabilityReport() const {
    writeFeatureLine();
    writeCapabilityLine();
    writeFormatLine();
}

void DeviceBase::writeFeatureLine() const {
    LogLine line;
    line << "DeviceFeatures:";
    for (std::size_t i = 0; i < api::DeviceFeatures::kCount; ++i)
        if (m_features.flag(i))
            line << " " << api::DeviceFeatures::flagName(i);
}

void DeviceBase::writeCapabilityLine() const {
    LogLine line;
    line << "DeviceCapabilities:";
    for (std::int32_t value : m_capabilities.values())
        line << " " << value;
}

void DeviceBase::writeFormatLine() const {
    LogLine line;
    line << "SupportedTextureFormats:";
    for (std::uint32_t i = 0; i < api::kPixelFormatCount; ++i)
        if (m_supportedFormats[i])
            line << " " << api::pixelFormatName(static_cast<api::PixelFormat>(i));
}

void DeviceBase::deleteResources(bool containersFirst) {
    // Framebuffers, stream sources and effects (type 0) go first: a framebuffer releases its attachments,
    // which must still exist then.
    for (;;) {
        DeviceResource* victim = nullptr;
        {
            std::lock_guard lock(m_objectLock);
            for (auto it = m_resources.rbegin(); it != m_resources.rend(); ++it) {
                if (!containersFirst || (*it)->getResourceType() == 0) {
                    victim = *it;
                    break;
                }
            }
            if (!victim)
                return;
            removeBySwap(m_resources, victim);
            removeBySwap(m_restoreList, victim);
        }
        delete victim;
    }
}

void DeviceBase::shutdown() {
    if (m_shutDown)
        return;
    m_shutDown = true;
    // Recorded buffers still hold references; they must be dropped while the resources exist.
    for (const auto& buffer : m_commandBuffers)
        if (!buffer->references().empty())
            buffer->reset();
    deleteResources(true);
    deleteResources(false);
    {
        std::vector<DeviceResource*> pending;
        {
            std::lock_guard lock(m_objectLock);
            pending.swap(m_pendingDeletion);
        }
        for (DeviceResource* object : pending)
            delete object;
    }
    m_shaders.clear();
    const auto blend = m_blendStates.clear();
    const auto depthStencil = m_depthStencilStates.clear();
    const auto rasterizer = m_rasterizerStates.clear();
    const auto sampler = m_samplerStates.clear();
    updateStatistics([&](api::DeviceStatistics& s) {
        s.blendStateCount -= static_cast<std::uint32_t>(blend);
        s.depthStencilStateCount -= static_cast<std::uint32_t>(depthStencil);
        s.rasterizerStateCount -= static_cast<std::uint32_t>(rasterizer);
        s.samplerStateCount -= static_cast<std::uint32_t>(sampler);
    });
    m_deviceListeners.clear();
    destroyStateCache();
    m_restoreList.clear();
    m_resources.clear();
    m_queue.reset();
    m_commandBuffers.clear();
    m_vertexLayouts.clear();
    m_effects.clear();
    m_streamSources.clear();
    m_debugInterface.reset();
}

} // namespace F2::renderer::shared
