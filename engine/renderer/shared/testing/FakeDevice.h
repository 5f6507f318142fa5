#pragma once

// A device for the shared machinery's tests: resources without device objects, state objects that only
// hold their description, and an executor that writes every record it runs into a log.

#include "engine/renderer/api/IBuffer.h"
#include "engine/renderer/api/IDeviceStateListener.h"
#include "engine/renderer/api/IEffect.h"
#include "engine/renderer/api/IFramebuffer.h"
#include "engine/renderer/api/IResourceStateListener.h"
#include "engine/renderer/api/IStreamSource.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/shared/CommandBufferBuilder.h"
#include "engine/renderer/shared/CommandRecords.h"
#include "engine/renderer/shared/DeviceBase.h"
#include "engine/renderer/shared/DeviceEffectPass.h"
#include "engine/renderer/shared/DeviceResource.h"

#include <atomic>
#include <fmt/format.h>
#include <memory>
#include <string>
#include <vector>

namespace F2::renderer::shared::testing {

using EventLog = std::vector<std::string>;

class FakeDevice;

template <class Interface> class FakeResource : public ResourceBase<Interface> {
public:
    FakeResource(FakeDevice* device, std::string name, EventLog* log);
    ~FakeResource() override;

    void releaseDeviceObjects() override { record("release " + m_name); }
    void restoreDeviceObjects() override { record("restore " + m_name); }
    const std::string& name() const { return m_name; }

protected:
    void record(std::string event) {
        if (m_log)
            m_log->push_back(std::move(event));
    }

    std::string m_name;
    EventLog* m_log;
};

class FakeTexture : public FakeResource<api::ITexture2D> {
public:
    FakeTexture(FakeDevice* device, const api::TextureDescription& desc, std::string name, EventLog* log)
        : FakeResource(device, std::move(name), log)
        , m_desc(desc) {}
    std::uint32_t getResourceType() const override { return api::ResourceTypeImage; }
    bool keepsContent() const override { return false; }
    std::uint32_t getWidth() const override { return m_desc.width; }
    std::uint32_t getHeight() const override { return m_desc.height; }
    api::PixelFormat getFormat() const override { return m_desc.format; }
    const api::TextureDescription& getDescription() const override { return m_desc; }
    bool update(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, const void*,
                std::uint32_t) override {
        return true;
    }

private:
    api::TextureDescription m_desc;
};

class FakeBuffer : public FakeResource<api::IBuffer> {
public:
    FakeBuffer(FakeDevice* device, const api::BufferDescription& desc, std::string name, EventLog* log)
        : FakeResource(device, std::move(name), log)
        , m_desc(desc)
        , m_bytes(desc.size) {}
    std::uint32_t getResourceType() const override { return api::ResourceTypeBuffer; }
    bool keepsContent() const override { return false; }
    const api::BufferDescription& getDescription() const override { return m_desc; }
    void* map(std::uint32_t offset, std::uint32_t size, api::MapMode mode) override {
        if (size == 0 || std::uint64_t{offset} + size > m_desc.size)
            return nullptr;
        if (mode != api::MapMode::Read)
            ++m_changes;
        return m_bytes.data() + offset;
    }
    void unmap(void*) override {}
    bool update(std::uint32_t offset, std::uint32_t size, const void* data) override {
        void* place = map(offset, size, api::MapMode::WriteDiscard);
        if (!place)
            return false;
        std::memcpy(place, data, size);
        return true;
    }
    bool needsSync() const override { return m_changes != m_syncedChanges; }
    void sync() override {
        m_syncedChanges = m_changes;
        record("sync " + m_name);
    }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    api::BufferDescription m_desc;
    std::vector<std::uint8_t> m_bytes;
    std::uint32_t m_changes = 0;
    std::uint32_t m_syncedChanges = 0;
};

class FakeFramebuffer : public FakeResource<api::IFramebuffer> {
public:
    FakeFramebuffer(FakeDevice* device, std::uint32_t width, std::uint32_t height, std::string name,
                    EventLog* log)
        : FakeResource(device, std::move(name), log)
        , m_size{width, height} {}
    std::uint32_t getResourceType() const override { return api::ResourceTypeOther; }
    bool keepsContent() const override { return true; }
    const api::FramebufferSize* getSize() const override { return &m_size; }

private:
    api::FramebufferSize m_size;
};

class FakeEffect : public FakeResource<api::IEffect> {
public:
    FakeEffect(FakeDevice* device, std::string name, EventLog* log);
    ~FakeEffect() override;
    std::uint32_t getResourceType() const override { return api::ResourceTypeOther; }
    bool keepsContent() const override { return true; }
    unsigned techniqueCount() const override { return 0; }
    api::IEffectTechnique* techniqueByName(const std::string&) const override { return nullptr; }
    api::IEffectTechnique* techniqueByIndex(unsigned) const override { return nullptr; }
    api::IEffectTechnique* defaultTechnique() const override { return nullptr; }
};

template <class Interface, class Description> class FakeState : public Interface {
public:
    explicit FakeState(const Description& desc)
        : m_desc(desc) {}
    const Description* description() const override { return &m_desc; }

private:
    Description m_desc;
};

class FakeSamplerState : public ResourceBase<api::ISamplerState> {
public:
    FakeSamplerState(FakeDevice* device, const api::SamplerDescription& desc);
    const api::SamplerDescription* description() const override { return &m_desc; }
    std::uint32_t getResourceType() const override { return api::ResourceTypeOther; }
    bool keepsContent() const override { return false; }

private:
    api::SamplerDescription m_desc;
};

// A pass whose shaders are never loaded.
class FakePass : public DeviceEffectPass {
public:
    FakePass(api::IDevice* device, std::string name)
        : DeviceEffectPass(device, std::move(name), {}, {}) {}
    bool addShaderFromFile(const std::string&, api::ShaderType, const api::EffectDefinitions&,
                           const std::string&) override {
        return false;
    }
    bool finalizePass() override { return true; }
};

class FakeDevice : public DeviceBase, public CommandExecutor {
public:
    explicit FakeDevice(EventLog* log = nullptr)
        : m_log(log) {
        m_features = api::DeviceFeatures{};
        m_capabilities.maxRenderTargets = 4;
        m_hasStateCache = true;
    }
    ~FakeDevice() override { shutdown(); }

    // Names resources created from here on in the event log.
    void setNextName(std::string name) { m_nextName = std::move(name); }

    api::IBuffer* createBuffer(const api::BufferDescription& desc) override {
        return new FakeBuffer(this, desc, takeName(), m_log);
    }
    using DeviceBase::createTexture2D;
    api::ITexture2D* createTexture2D(const api::TextureDescription& desc, std::uint32_t) override {
        return new FakeTexture(this, desc, takeName(), m_log);
    }
    api::IFramebuffer* createFramebuffer(const api::FramebufferDescription& desc) override {
        return new FakeFramebuffer(this, desc.width, desc.height, takeName(), m_log);
    }
    api::PixelData readImagePixels(api::IImage*) override { return {}; }
    api::PixelData readFramebufferPixels(api::IFramebuffer*) override { return {}; }

    CommandExecutor* commandExecutor() override { return this; }
    api::DrawStatistics* drawStatistics() override { return m_hasStateCache ? &m_draw : nullptr; }

    // Every record run, in order.
    std::vector<std::string> executed;
    int effectsMade = 0;
    std::atomic<int> deleted{0};
    bool nextEffectEmpty = false;

    void execute(const BeginSceneCommand&) override { executed.push_back("begin scene"); }
    void execute(const EndSceneCommand&) override { executed.push_back("end scene"); }
    void execute(const FramebufferCommand& c) override {
        executed.push_back("framebuffer " + nameOf(c.framebuffer));
    }
    void execute(const ViewportCommand& c) override {
        executed.push_back(fmt::format("viewport {} {} {} {}", c.left, c.top, c.right, c.bottom));
    }
    void execute(const ClearCommand& c) override {
        executed.push_back(fmt::format("clear {:08x} {} {} {:d} {:d}", c.color, c.depth, c.stencil,
                                       c.clearColor, c.clearDepthStencil));
    }
    void execute(const ScissorCommand& c) override {
        executed.push_back(fmt::format("scissor {} {} {} {}", c.left, c.bottom, c.right, c.top));
    }
    void execute(const BlendStateCommand&) override { executed.push_back("blend"); }
    void execute(const DepthStencilStateCommand& c) override {
        executed.push_back(fmt::format("depth-stencil {:d} {} {} {:d} {:d}", c.state != nullptr,
                                       c.frontReference, c.backReference, c.frontChanged, c.backChanged));
    }
    void execute(const RasterizerStateCommand&) override { executed.push_back("rasterizer"); }
    void execute(const SamplerStateCommand& c) override {
        executed.push_back(
            fmt::format("sampler {} {}", c.stage, c.state == defaultSamplerState() ? "default" : "set"));
    }
    void execute(const ShadersCommand&) override { executed.push_back("shaders"); }
    void execute(const VertexStreamCommand&) override { executed.push_back("stream"); }
    void execute(const TextureCommand& c) override {
        executed.push_back(fmt::format("texture {} {}", c.stage, nameOf(c.image)));
    }
    void execute(const IndexBufferCommand& c) override { executed.push_back("index " + nameOf(c.buffer)); }
    void execute(const ConstantBufferCommand& c) override {
        executed.push_back(fmt::format("constant {} {}", c.slot, nameOf(c.buffer)));
    }
    void execute(const UpdateBufferCommand& c) override {
        std::string bytes(static_cast<const char*>(c.data), c.size);
        executed.push_back(fmt::format("update {} {} {}", nameOf(c.buffer), c.offset, bytes));
    }
    void execute(const GenerateMipmapsCommand& c) override {
        executed.push_back("mipmaps " + nameOf(c.image));
    }
    void execute(const DrawCommand& c) override {
        m_draw.countDraw(c.topology, c.vertexCount);
        executed.push_back(fmt::format("draw {} {}", c.firstVertex, c.vertexCount));
    }
    void execute(const DrawIndexedCommand& c) override {
        m_draw.countDraw(c.topology, c.indexCount);
        executed.push_back(fmt::format("drawIndexed {} {} {}", c.indexFormat, c.firstIndex, c.indexCount));
    }

    bool hasStateCache() const { return m_hasStateCache; }

protected:
    std::unique_ptr<api::IBlendState> newBlendState(const api::BlendDescription& desc) override {
        return std::make_unique<FakeState<api::IBlendState, api::BlendDescription>>(desc);
    }
    std::unique_ptr<api::IDepthStencilState>
    newDepthStencilState(const api::DepthStencilDescription& desc) override {
        return std::make_unique<FakeState<api::IDepthStencilState, api::DepthStencilDescription>>(desc);
    }
    std::unique_ptr<api::IRasterizerState>
    newRasterizerState(const api::RasterizerDescription& desc) override {
        return std::make_unique<FakeState<api::IRasterizerState, api::RasterizerDescription>>(desc);
    }
    std::unique_ptr<api::ISamplerState> newSamplerState(const api::SamplerDescription& desc) override {
        return std::make_unique<FakeSamplerState>(this, desc);
    }
    EffectObject newEffect(const std::string& name, const api::EffectDefinitions&) override {
        ++effectsMade;
        auto* effect = new FakeEffect(this, name, m_log);
        if (nextEffectEmpty) {
            nextEffectEmpty = false;
            effect->release();
            return {};
        }
        return {effect, effect};
    }
    std::uint32_t vertexFormat(api::VertexComponentType type, std::uint32_t count, bool normalized) override {
        return static_cast<std::uint32_t>(type) * 100 + count * 10 + (normalized ? 1 : 0);
    }
    std::unique_ptr<api::ICommandBufferBuilder> newCommandBufferBuilder() override {
        return std::make_unique<CommandBufferBuilder>(this, CommandBufferBuilder::Options{});
    }
    void destroyStateCache() override {
        m_hasStateCache = false;
        if (m_log)
            m_log->push_back("state cache destroyed");
    }
    void createStateCache() override {
        m_hasStateCache = true;
        m_draw = {};
        if (m_log)
            m_log->push_back("state cache created");
    }

private:
    std::string takeName() { return std::exchange(m_nextName, std::string{}); }
    template <class T> static std::string nameOf(T* object) {
        if (auto* named = dynamic_cast<FakeResource<T>*>(object))
            return named->name();
        if (auto* texture = dynamic_cast<FakeTexture*>(object))
            return texture->name();
        return object ? "?" : "null";
    }

    EventLog* m_log;
    std::string m_nextName;
    bool m_hasStateCache = false;
    api::DrawStatistics m_draw;
};

template <class Interface>
FakeResource<Interface>::FakeResource(FakeDevice* device, std::string name, EventLog* log)
    : ResourceBase<Interface>(device)
    , m_name(std::move(name))
    , m_log(log) {
    device->registerResource(this, true);
}

template <class Interface> FakeResource<Interface>::~FakeResource() {
    ++static_cast<FakeDevice*>(this->device())->deleted;
    record("delete " + m_name);
}

inline FakeEffect::FakeEffect(FakeDevice* device, std::string name, EventLog* log)
    : FakeResource(device, std::move(name), log) {}

inline FakeEffect::~FakeEffect() {
    if (device())
        device()->removeEffect(this);
}

inline FakeSamplerState::FakeSamplerState(FakeDevice* device, const api::SamplerDescription& desc)
    : ResourceBase(device)
    , m_desc(desc) {}

// Records the notifications it gets, by the name it was given.
class RecordingDeviceListener : public api::IDeviceStateListener {
public:
    RecordingDeviceListener(std::string name, EventLog* log)
        : m_name(std::move(name))
        , m_log(log) {}
    void onDeviceLost(api::IDevice*) override { m_log->push_back("device lost " + m_name); }
    void onDeviceRestored(api::IDevice*) override { m_log->push_back("device restored " + m_name); }

private:
    std::string m_name;
    EventLog* m_log;
};

class RecordingResourceListener : public api::IResourceStateListener {
public:
    RecordingResourceListener(std::string name, EventLog* log)
        : m_name(std::move(name))
        , m_log(log) {}
    void onResourceLost(api::IResource* resource) override {
        m_log->push_back("lost " + m_name);
        lastResource = resource;
    }
    void onResourceRestored(api::IResource* resource) override {
        m_log->push_back("restored " + m_name);
        lastResource = resource;
    }
    api::IResource* lastResource = nullptr;

private:
    std::string m_name;
    EventLog* m_log;
};

} // namespace F2::renderer::shared::testing
