#include "engine/renderer/d3d9/D3D9VertexArrayObject.h"

#include "engine/renderer/d3d9/D3D9Device.h"
#include "engine/renderer/d3d9/D3D9StateCache.h"
#include "engine/renderer/d3d9/D3D9VertexLayout.h"

namespace F2::renderer::D3D9 {

D3D9VertexArrayObject::D3D9VertexArrayObject(D3D9Device* device, api::IVertexLayout* layout,
                                             std::vector<api::IBuffer*> buffers)
    : shared::StreamSource(device, layout, std::move(buffers)) {
    makeDeclaration();
}

D3D9VertexArrayObject::~D3D9VertexArrayObject() {
    if (D3D9StateCache* cache = d3d9Device(this)->stateCache())
        cache->forgetStream(this);
}

D3D9VertexLayout* D3D9VertexArrayObject::layout() const {
    return dynamic_cast<D3D9VertexLayout*>(vertexLayout());
}

void D3D9VertexArrayObject::makeDeclaration() {
    if (D3D9VertexLayout* d3dLayout = layout(); d3dLayout && !d3dLayout->declaration())
        d3dLayout->createDeclaration(d3d9Device(this)->gpuDevice(), buffers());
}

void D3D9VertexArrayObject::releaseDeviceObjects() {
    if (D3D9VertexLayout* d3dLayout = layout())
        d3dLayout->releaseDeclaration();
    m_lastIndexBuffer = nullptr;
}

void D3D9VertexArrayObject::restoreDeviceObjects() {
    makeDeclaration();
}

} // namespace F2::renderer::D3D9
