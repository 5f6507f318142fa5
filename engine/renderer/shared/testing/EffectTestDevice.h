#pragma once

#include "engine/io/IResourceResolver.h"
#include "engine/io/MVMemoryDataSource.h"
#include "engine/renderer/api/IDevice.h"
#include "engine/renderer/api/IStateObjects.h"
#include "engine/renderer/shared/DeviceEffectPass.h"
#include "engine/renderer/shared/EffectShaderFile.h"
#include "engine/renderer/shared/IEffectPassFactory.h"

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace F2::renderer::shared::test {

template <typename Interface, typename Description> class TestState : public Interface {
public:
    explicit TestState(const Description& desc)
        : m_desc(desc) {}
    const Description* description() const override { return &m_desc; }

private:
    Description m_desc;
};

// Shares state objects among equal descriptions, as devices do.
template <typename Interface, typename Description> class TestStateCache {
public:
    Interface* get(const Description& desc) {
        for (auto& state : m_states) {
            if (*state->description() == desc) {
                return state.get();
            }
        }
        m_states.push_back(std::make_unique<TestState<Interface, Description>>(desc));
        return m_states.back().get();
    }
    std::size_t size() const { return m_states.size(); }

private:
    std::vector<std::unique_ptr<Interface>> m_states;
};

struct ShaderRequest {
    std::string pass;
    std::string name;
    api::ShaderType type;
    api::EffectDefinitions definitions; // effective
    std::string path;
    std::string file;

    bool operator==(const ShaderRequest&) const = default;
};

class EffectTestDevice;

// A pass that records the shader files it is asked for instead of creating shaders.
class RecordingEffectPass : public DeviceEffectPass {
public:
    RecordingEffectPass(EffectTestDevice& device, const std::string& name,
                        const api::EffectDefinitions& definitions);
    ~RecordingEffectPass() override;

    bool addShaderFromFile(const std::string& name, api::ShaderType type,
                           const api::EffectDefinitions& definitions, const std::string& path) override;
    bool finalizePass() override;

private:
    EffectTestDevice& m_testDevice;
};

// A device that makes state objects and recording passes; everything else is inert.
class EffectTestDevice : public api::IDevice, public IEffectPassFactory {
public:
    std::vector<std::string> preferredVersions = {"hlsl1000", "hlsl0910"};
    // A shader file this refuses; empty for none.
    std::function<bool(const std::string& file)> refuseFile;
    std::set<std::string> failFinalize;
    std::vector<ShaderRequest> requests;
    int passesAlive = 0;

    TestStateCache<api::IBlendState, api::BlendDescription> blendStates;
    TestStateCache<api::IDepthStencilState, api::DepthStencilDescription> depthStencilStates;
    TestStateCache<api::IRasterizerState, api::RasterizerDescription> rasterizerStates;
    TestStateCache<api::ISamplerState, api::SamplerDescription> samplerStates;

    std::unique_ptr<EffectPass> createEffectPass(const std::string& name,
                                                 const api::EffectDefinitions& definitions) override {
        return std::make_unique<RecordingEffectPass>(*this, name, definitions);
    }

    const api::DeviceFeatures& features() const override { return m_features; }
    const api::DeviceCapabilities& capabilities() const override { return m_capabilities; }
    bool isFormatSupported(api::PixelFormat) const override { return false; }
    api::DeviceStatistics statistics() override { return {}; }
    api::IBlendState* createBlendState(const api::BlendDescription& desc) override {
        return blendStates.get(desc);
    }
    api::IDepthStencilState* createDepthStencilState(const api::DepthStencilDescription& desc) override {
        return depthStencilStates.get(desc);
    }
    api::IRasterizerState* createRasterizerState(const api::RasterizerDescription& desc) override {
        return rasterizerStates.get(desc);
    }
    api::ISamplerState* createSamplerState(const api::SamplerDescription& desc) override {
        return samplerStates.get(desc);
    }
    api::IBuffer* createBuffer(const api::BufferDescription&) override { return nullptr; }
    void releaseBuffer(api::IBuffer*) override {}
    api::ITexture2D* createTexture2D(const api::TextureDescription&) override { return nullptr; }
    void releaseTexture(api::ITexture2D*) override {}
    api::ITexture2D* createTexture2D(const api::TextureDescription&, std::uint32_t) override {
        return nullptr;
    }
    api::IImage* createImage(const api::TextureDescription&) override { return nullptr; }
    void releaseImage(api::IImage*) override {}
    api::IFramebuffer* createFramebuffer(const api::FramebufferDescription&) override { return nullptr; }
    void releaseFramebuffer(api::IFramebuffer*) override {}
    api::IEffect* createEffect(const std::string&, const api::EffectDefinitions&) override { return nullptr; }
    void releaseEffect(api::IEffect*) override {}
    api::IVertexLayout* createVertexLayout(const api::VertexLayoutElement*, std::uint32_t,
                                           api::IEffectPass*) override {
        return nullptr;
    }
    void releaseVertexLayout(api::IVertexLayout*) override {}
    api::IStreamSource* createStreamSource(api::IVertexLayout*, api::IBuffer* const*,
                                           std::uint32_t) override {
        return nullptr;
    }
    void releaseStreamSource(api::IStreamSource*) override {}
    api::IDeviceQueue* createDeviceQueue() override { return nullptr; }
    void destroyDeviceQueue() override {}
    api::ICommandBufferBuilder* createCommandBufferBuilder() override { return nullptr; }
    void destroyCommandBufferBuilder(api::ICommandBufferBuilder*) override {}
    api::IDebugInterface* debugInterface() override { return nullptr; }
    void addDeviceStateListener(api::IDeviceStateListener*) override {}
    void removeDeviceStateListener(api::IDeviceStateListener*) override {}
    api::PixelData readImagePixels(api::IImage*) override { return {}; }
    api::PixelData readFramebufferPixels(api::IFramebuffer*) override { return {}; }

private:
    api::DeviceFeatures m_features;
    api::DeviceCapabilities m_capabilities;
};

inline RecordingEffectPass::RecordingEffectPass(EffectTestDevice& device, const std::string& name,
                                                const api::EffectDefinitions& definitions)
    : DeviceEffectPass(&device, name, definitions, device.preferredVersions)
    , m_testDevice(device) {
    ++m_testDevice.passesAlive;
}

inline RecordingEffectPass::~RecordingEffectPass() {
    --m_testDevice.passesAlive;
}

inline bool RecordingEffectPass::addShaderFromFile(const std::string& name, api::ShaderType type,
                                                   const api::EffectDefinitions& definitions,
                                                   const std::string& path) {
    const auto effective = shaderDefinitions(definitions);
    const auto file = shaderVariantPath(path, effective);
    m_testDevice.requests.push_back({getName(), name, type, effective, path, file});
    return !(m_testDevice.refuseFile && m_testDevice.refuseFile(file));
}

inline bool RecordingEffectPass::finalizePass() {
    return m_testDevice.failFinalize.count(getName()) == 0;
}

// Serves resources from memory, falling back to a folder on disk.
class EffectTestResolver : public IResourceResolver {
public:
    std::map<std::string, std::string> files;
    std::string folder;

    bool handlesKind(ResourceKind) const override { return true; }
    std::int32_t priority(ResourceKind) const override { return 100; }
    bool accepts(ResourceKind, const std::string& path) const override { return !text(path).empty(); }
    std::shared_ptr<MVDataSource> load(ResourceKind, const std::string& path) const override {
        const auto content = text(path);
        if (content.empty()) {
            return nullptr;
        }
        return std::make_shared<MVMemoryDataSource>(
            std::vector<std::uint8_t>(content.begin(), content.end()));
    }

private:
    std::string text(const std::string& path) const {
        if (auto found = files.find(path); found != files.end()) {
            return found->second;
        }
        if (folder.empty()) {
            return {};
        }
        std::ifstream in(folder + "/" + path, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }
};

} // namespace F2::renderer::shared::test
