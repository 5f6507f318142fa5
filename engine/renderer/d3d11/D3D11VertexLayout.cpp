#include "engine/renderer/d3d11/D3D11VertexLayout.h"

#include "engine/base/Logger.h"
#include "engine/renderer/d3d11/D3D11Device.h"
#include "engine/renderer/gpu/IGpuDevice.h"
#include "engine/renderer/gpu/IGpuDeviceContext.h"

namespace F2::renderer::D3D11 {

namespace {

const char* semanticName(shared::VertexSemantic semantic) {
    switch (semantic) {
    case shared::VertexSemantic::Position:
        return "POSITION";
    case shared::VertexSemantic::Color:
        return "COLOR";
    case shared::VertexSemantic::TexCoord:
        break;
    }
    return "TEXCOORD";
}

} // namespace

D3D11VertexLayout::D3D11VertexLayout(Slots slots, std::vector<std::uint8_t> bytecode)
    : shared::VertexLayout(std::move(slots))
    , m_bytecode(std::move(bytecode)) {}

D3D11VertexLayout::~D3D11VertexLayout() {
    releaseInputLayout();
}

bool D3D11VertexLayout::createInputLayout(D3D11Device* device) {
    if (m_inputLayout)
        return true;
    std::vector<gpu::InputElementDesc> elements;
    for (std::uint32_t slot = 0; slot < slots().size(); ++slot) {
        for (const Element& element : slots()[slot]) {
            gpu::InputElementDesc desc;
            desc.semanticName = semanticName(element.semantic);
            desc.semanticIndex = element.semanticIndex;
            desc.format = static_cast<gpu::Format>(element.format);
            desc.inputSlot = slot;
            desc.alignedByteOffset = element.offset;
            desc.inputSlotClass = gpu::InputClassification::PER_VERTEX_DATA;
            desc.instanceDataStepRate = 0;
            elements.push_back(desc);
        }
    }
    const gpu::GpuStatus status =
        device->gpuDevice()->createInputLayout(elements.data(), static_cast<std::uint32_t>(elements.size()),
                                               m_bytecode.data(), m_bytecode.size(), &m_inputLayout);
    if (gpu::failed(status) || !m_inputLayout) {
        m_inputLayout = nullptr;
        getLogger().critical("Failed to CreateInputLayout: {}", gpu::statusCode(status));
        return false;
    }
    return true;
}

void D3D11VertexLayout::releaseInputLayout() {
    if (m_inputLayout) {
        m_inputLayout->release();
        m_inputLayout = nullptr;
    }
}

void D3D11VertexLayout::apply(gpu::IGpuDeviceContext* context) const {
    context->iaSetInputLayout(m_inputLayout);
}

std::uint32_t D3D11VertexLayout::slotStride(std::uint32_t slot) const {
    if (slot >= slots().size() || slots()[slot].empty())
        return 0;
    return slots()[slot].front().stride;
}

} // namespace F2::renderer::D3D11
