#include "engine/renderer/d3d11/D3D11VertexArrayObject.h"

#include "engine/renderer/d3d11/D3D11Device.h"
#include "engine/renderer/d3d11/D3D11StateCache.h"
#include "engine/renderer/d3d11/D3D11VertexLayout.h"

namespace F2::renderer::D3D11 {

D3D11VertexArrayObject::D3D11VertexArrayObject(D3D11Device* device, api::IVertexLayout* layout,
                                               std::vector<api::IBuffer*> buffers)
    : shared::StreamSource(device, layout, std::move(buffers)) {
    if (D3D11VertexLayout* d3dLayout = this->layout(); d3dLayout && !d3dLayout->inputLayout())
        d3dLayout->createInputLayout(device);
}

D3D11VertexArrayObject::~D3D11VertexArrayObject() {
    if (D3D11StateCache* cache = d3d11Device(this)->stateCache())
        cache->forgetStream(this);
}

D3D11VertexLayout* D3D11VertexArrayObject::layout() const {
    return dynamic_cast<D3D11VertexLayout*>(vertexLayout());
}

void D3D11VertexArrayObject::releaseDeviceObjects() {
    if (D3D11VertexLayout* d3dLayout = layout())
        d3dLayout->releaseInputLayout();
    m_lastIndexBuffer = nullptr;
}

void D3D11VertexArrayObject::restoreDeviceObjects() {
    if (D3D11VertexLayout* d3dLayout = layout(); d3dLayout && !d3dLayout->inputLayout())
        d3dLayout->createInputLayout(d3d11Device(this));
}

} // namespace F2::renderer::D3D11
