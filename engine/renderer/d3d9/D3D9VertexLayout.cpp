#include "engine/renderer/d3d9/D3D9VertexLayout.h"

#include "engine/base/LogLine.h"
#include "engine/renderer/d3d9/D3D9VertexBufferObject.h"
#include "engine/renderer/gpu/IGpu9.h"

namespace F2::renderer::D3D9 {

namespace {

gpu::DeclUsage9 usageOf(shared::VertexSemantic semantic) {
    switch (semantic) {
    case shared::VertexSemantic::Position:
        return gpu::DeclUsage9::POSITION;
    case shared::VertexSemantic::Color:
        return gpu::DeclUsage9::COLOR;
    case shared::VertexSemantic::TexCoord:
        break;
    }
    return gpu::DeclUsage9::TEXCOORD;
}

} // namespace

D3D9VertexLayout::~D3D9VertexLayout() {
    releaseDeclaration();
}

bool D3D9VertexLayout::createDeclaration(gpu::IGpu9Device* device,
                                         const std::vector<api::IBuffer*>& buffers) {
    if (m_declaration)
        return true;
    std::vector<gpu::VertexElement9> elements;
    for (std::size_t stream = 0; stream < slots().size() && stream < buffers.size(); ++stream) {
        auto* buffer = dynamic_cast<D3D9VertexBufferObject*>(buffers[stream]);
        if (slots()[stream].empty() || !buffer || !buffer->isCreated())
            continue;
        for (const Element& element : slots()[stream])
            elements.push_back({static_cast<std::uint16_t>(stream),
                                static_cast<std::uint16_t>(element.offset),
                                static_cast<gpu::DeclType9>(element.format), gpu::kDeclMethodDefault9,
                                usageOf(element.semantic), static_cast<std::uint8_t>(element.semanticIndex)});
    }
    elements.push_back(gpu::kDeclEnd9);
    if (gpu::failed(device->createVertexDeclaration(elements.data(), &m_declaration)) || !m_declaration) {
        m_declaration = nullptr;
        LogLine(true) << "Failed to CreateVertexDeclaration";
        return false;
    }
    return true;
}

void D3D9VertexLayout::releaseDeclaration() {
    if (m_declaration) {
        m_declaration->release();
        m_declaration = nullptr;
    }
}

void D3D9VertexLayout::apply(gpu::IGpu9Device* device) const {
    if (gpu::failed(device->setVertexDeclaration(m_declaration)))
        LogLine(true) << "Failed to SetVertexDeclaration";
}

std::uint32_t D3D9VertexLayout::slotStride(std::uint32_t slot) const {
    if (slot >= slots().size() || slots()[slot].empty())
        return 0;
    return slots()[slot].front().stride;
}

} // namespace F2::renderer::D3D9
