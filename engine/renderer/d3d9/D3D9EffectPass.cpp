#include "engine/renderer/d3d9/D3D9EffectPass.h"

#include "engine/base/LogLine.h"
#include "engine/io/MVDataSource.h"
#include "engine/io/ResourceManager.h"
#include "engine/renderer/d3d9/D3D9Device.h"
#include "engine/renderer/d3d9/D3D9StateCache.h"
#include "engine/renderer/d3d9/D3D9VertexBufferObject.h"
#include "engine/renderer/gpu/IGpu9.h"
#include "engine/renderer/shared/EffectLoader.h"
#include "engine/renderer/shared/EffectShaderFile.h"

namespace F2::renderer::D3D9 {

std::vector<std::string> D3D9EffectPass::preferredVersions(const D3D9Device* device) {
    if (device && device->pixelShaderMajorVersion() >= 3)
        return {"hlsl300", "hlsl200"};
    return {"hlsl200"};
}

D3D9EffectPass::D3D9EffectPass(D3D9Device* device, std::string name, api::EffectDefinitions effectDefinitions)
    : shared::DeviceEffectPass(device, std::move(name), std::move(effectDefinitions),
                               preferredVersions(device))
    , m_device(device) {}

D3D9EffectPass::~D3D9EffectPass() {
    if (D3D9StateCache* cache = m_device->stateCache())
        cache->forgetShaders(m_vertexShader, m_pixelShader);
}

void D3D9EffectPass::constantBufferLayoutAdded() {
    m_bindings.emplace_back();
}

std::int32_t D3D9EffectPass::registerStart(std::uint32_t slot) const {
    return slot < m_bindings.size() ? m_bindings[slot].registerStart : -1;
}

bool D3D9EffectPass::addShaderFromFile(const std::string& name, api::ShaderType type,
                                       const api::EffectDefinitions& definitions, const std::string& path) {
    const auto effective = shaderDefinitions(definitions);
    if (void* cached = m_device->findShader(path, effective, nullptr)) {
        if (type == api::ShaderType::vertex) {
            m_vertexShader = static_cast<gpu::IGpu9VertexShader*>(cached);
            return true;
        }
        if (type == api::ShaderType::fragment) {
            m_pixelShader = static_cast<gpu::IGpu9PixelShader*>(cached);
            return true;
        }
    }
    const std::string file = shared::shaderVariantPath(path, effective);
    const ResourceManager* resources =
        m_device->effectLoader() ? m_device->effectLoader()->resources() : nullptr;
    const auto source = resources ? resources->open(file) : nullptr;
    if (!source) {
        LogLine(true) << "Failed to load '" << name << "' from '" << path << "'";
        return false;
    }
    const std::vector<std::uint8_t> bytes = source->readAllBytes();
    bool created = false;
    if (type == api::ShaderType::vertex) {
        gpu::IGpu9VertexShader* shader = nullptr;
        if (gpu::succeeded(m_device->gpuDevice()->createVertexShader(bytes.data(), bytes.size(), &shader)) &&
            shader) {
            m_vertexShader = shader;
            m_device->addShader(path, effective, std::shared_ptr<void>(shader, [](void* p) {
                                    static_cast<gpu::IGpu9VertexShader*>(p)->release();
                                }));
            created = true;
        }
    } else if (type == api::ShaderType::fragment) {
        gpu::IGpu9PixelShader* shader = nullptr;
        if (gpu::succeeded(m_device->gpuDevice()->createPixelShader(bytes.data(), bytes.size(), &shader)) &&
            shader) {
            m_pixelShader = shader;
            m_device->addShader(path, effective, std::shared_ptr<void>(shader, [](void* p) {
                                    static_cast<gpu::IGpu9PixelShader*>(p)->release();
                                }));
            created = true;
        }
    }
    if (!created)
        LogLine(true) << "Failed to create shader '" << name << "' from '" << path << "'";
    return created;
}

bool D3D9EffectPass::finalizePass() {
    // Each element starts a register of its own; the element's count is not used.
    std::int32_t registers = 0;
    const auto& layouts = constantBufferLayouts();
    for (std::size_t slot = 0; slot < layouts.size() && slot < m_bindings.size(); ++slot) {
        m_bindings[slot].registerStart = registers;
        for (const auto& element : layouts[slot].elements)
            registers += static_cast<std::int32_t>((shared::constantTypeBytes(element.type) + 15) / 16);
    }
    D3D9StateCache* cache = m_device->stateCache();
    return !cache || cache->setShaders(m_vertexShader, m_pixelShader);
}

void D3D9EffectPass::uploadConstants(std::uint32_t slot, api::IBuffer* buffer) {
    auto* object = dynamic_cast<D3D9VertexBufferObject*>(buffer);
    if (slot >= m_bindings.size() || slot >= constantBufferLayouts().size() || !object)
        return;
    Binding& binding = m_bindings[slot];
    const auto changes = static_cast<std::int32_t>(object->changeCounter());
    if (binding.uploadedChanges == changes || binding.registerStart < 0)
        return;
    const std::uint32_t size = object->getDescription().size;
    const void* data = object->map(0, size, api::MapMode::Read);
    if (!data)
        return;
    const auto* floats = static_cast<const float*>(data);
    const auto start = static_cast<std::uint32_t>(binding.registerStart);
    const std::int32_t bindPoints = constantBufferLayouts()[slot].bindPoints;
    gpu::IGpu9Device* device = m_device->gpuDevice();
    if ((bindPoints & shared::bindVertex) &&
        gpu::failed(device->setVertexShaderConstantF(start, floats, size / 16)))
        LogLine(true) << "Failed SetVertexShaderConstantF";
    if ((bindPoints & shared::bindFragment) &&
        gpu::failed(device->setPixelShaderConstantF(start, floats, size / 16)))
        LogLine(true) << "Failed SetPixelShaderConstantF";
    object->unmap(const_cast<void*>(data));
    binding.uploadedChanges = changes;
}

} // namespace F2::renderer::D3D9
