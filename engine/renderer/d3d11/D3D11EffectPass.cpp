#include "engine/renderer/d3d11/D3D11EffectPass.h"

#include "engine/base/AppContext.h"
#include "engine/base/LogLine.h"
#include "engine/io/MVDataSource.h"
#include "engine/io/ResourceManager.h"
#include "engine/renderer/d3d11/D3D11Buffer.h"
#include "engine/renderer/d3d11/D3D11Device.h"
#include "engine/renderer/d3d11/D3D11StateCache.h"
#include "engine/renderer/gpu/IGpuDevice.h"
#include "engine/renderer/gpu/IGpuDeviceContext.h"
#include "engine/renderer/shared/EffectLoader.h"
#include "engine/renderer/shared/EffectShaderFile.h"

#include <utility>

namespace F2::renderer::D3D11 {

namespace {

constexpr std::int64_t kReadSize = 4096;

bool readShaderFile(const ResourceManager* resources, const std::string& file,
                    std::vector<std::uint8_t>& bytes) {
    auto source = resources != nullptr ? resources->open(file) : nullptr;
    if (!source) {
        return false;
    }
    for (;;) {
        const auto size = bytes.size();
        bytes.resize(size + kReadSize);
        const std::int64_t read = source->read(bytes.data() + size, kReadSize);
        bytes.resize(size + static_cast<std::size_t>(read > 0 ? read : 0));
        if (read < kReadSize) {
            break;
        }
    }
    return true;
}

} // namespace

std::vector<std::string> D3D11EffectPass::preferredVersions(const D3D11Device* device) {
    if (device != nullptr && device->featureLevel() >= gpu::FeatureLevel::level_10_0) {
        return {"hlsl1000", "hlsl0910"};
    }
    return {"hlsl0910"};
}

D3D11EffectPass::D3D11EffectPass(D3D11Device* device, std::string name,
                                 api::EffectDefinitions effectDefinitions, const ResourceManager* resources)
    : shared::DeviceEffectPass(device, std::move(name), std::move(effectDefinitions),
                               preferredVersions(device))
    , m_device(device)
    , m_resources(resources) {}

const ResourceManager* D3D11EffectPass::resources() const {
    if (m_resources != nullptr) {
        return m_resources;
    }
    const auto* loader = m_device->effectLoader();
    return loader != nullptr ? loader->resources() : AppContext::resources();
}

D3D11EffectPass::~D3D11EffectPass() {
    if (m_device != nullptr) {
        if (auto* cache = m_device->stateCache()) {
            cache->forgetShaders(m_vertexShader, m_pixelShader);
        }
    }
}

void D3D11EffectPass::constantBufferLayoutAdded() {
    m_bindings.emplace_back();
}

bool D3D11EffectPass::addShaderFromFile(const std::string& name, api::ShaderType type,
                                        const api::EffectDefinitions& definitions, const std::string& path) {
    const auto effective = shaderDefinitions(definitions);
    std::vector<std::uint8_t> cachedCode;
    if (void* cached =
            m_device->findShader(path, effective, type == api::ShaderType::vertex ? &cachedCode : nullptr)) {
        if (type == api::ShaderType::vertex) {
            m_vertexShader = static_cast<gpu::IGpuVertexShader*>(cached);
            m_vertexCode = std::move(cachedCode);
            return true;
        }
        if (type == api::ShaderType::fragment) {
            m_pixelShader = static_cast<gpu::IGpuPixelShader*>(cached);
            return true;
        }
    }

    const std::string file = shared::shaderVariantPath(path, effective);
    std::vector<std::uint8_t> bytes;
    if (!readShaderFile(resources(), file, bytes)) {
        LogLine(true) << "Failed to load '" << name << "' from '" << path << "'";
        return false;
    }

    bool created = false;
    if (type == api::ShaderType::vertex) {
        gpu::IGpuVertexShader* shader = nullptr;
        if (gpu::succeeded(m_device->gpuDevice()->createVertexShader(bytes.data(), bytes.size(), &shader)) &&
            shader != nullptr) {
            m_vertexShader = shader;
            m_vertexCode = bytes;
            m_device->addShader(
                path, effective,
                std::shared_ptr<void>(shader,
                                      [](void* p) { static_cast<gpu::IGpuVertexShader*>(p)->release(); }),
                std::move(bytes));
            created = true;
        }
    } else if (type == api::ShaderType::fragment) {
        gpu::IGpuPixelShader* shader = nullptr;
        if (gpu::succeeded(m_device->gpuDevice()->createPixelShader(bytes.data(), bytes.size(), &shader)) &&
            shader != nullptr) {
            m_pixelShader = shader;
            m_device->addShader(path, effective, std::shared_ptr<void>(shader, [](void* p) {
                                    static_cast<gpu::IGpuPixelShader*>(p)->release();
                                }));
            created = true;
        }
    } else {
        LogLine(true) << "Unknown type of shader";
    }
    if (!created) {
        LogLine(true) << "Failed to create shader '" << name << "' from '" << path << "'";
    }
    return created;
}

bool D3D11EffectPass::finalizePass() {
    if (auto* cache = m_device->stateCache()) {
        cache->setShaders(m_vertexShader, m_pixelShader);
    }
    return true;
}

void D3D11EffectPass::bindConstantBuffer(std::uint32_t slot, api::IBuffer* buffer) {
    if (slot >= m_bindings.size() || slot >= constantBufferLayouts().size()) {
        return;
    }
    auto* d3dBuffer = dynamic_cast<D3D11Buffer*>(buffer);
    gpu::IGpuBuffer* native = d3dBuffer != nullptr ? d3dBuffer->nativeBuffer() : nullptr;
    const std::int64_t changeCounter = d3dBuffer != nullptr ? d3dBuffer->changeCounter() : -1;
    Binding& binding = m_bindings[slot];
    if (binding.buffer == buffer && binding.changeCounter == changeCounter) {
        return;
    }
    const std::int32_t bindPoints = constantBufferLayouts()[slot].bindPoints;
    auto* context = m_device->context();
    if (context != nullptr) {
        if ((bindPoints & shared::bindVertex) != 0) {
            context->vsSetConstantBuffers(slot, 1, &native);
        }
        if ((bindPoints & shared::bindFragment) != 0) {
            context->psSetConstantBuffers(slot, 1, &native);
        }
    }
    binding.changeCounter = changeCounter;
    binding.buffer = buffer;
}

} // namespace F2::renderer::D3D11
