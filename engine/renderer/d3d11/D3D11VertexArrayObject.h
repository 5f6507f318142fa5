#pragma once

#include "engine/renderer/shared/StreamSource.h"

namespace F2::renderer::D3D11 {

class D3D11Buffer;
class D3D11Device;
class D3D11VertexLayout;

// The stream source: a layout and the buffers of its slots. It makes the layout's input layout when the
// layout has none and remembers the index buffer last bound with it.
class D3D11VertexArrayObject : public shared::StreamSource {
public:
    D3D11VertexArrayObject(D3D11Device* device, api::IVertexLayout* layout,
                           std::vector<api::IBuffer*> buffers);
    ~D3D11VertexArrayObject() override;

    D3D11VertexLayout* layout() const;
    void releaseDeviceObjects() override;
    void restoreDeviceObjects() override;

    D3D11Buffer* lastIndexBuffer() const { return m_lastIndexBuffer; }
    void setLastIndexBuffer(D3D11Buffer* buffer) { m_lastIndexBuffer = buffer; }

private:
    D3D11Buffer* m_lastIndexBuffer = nullptr;
};

} // namespace F2::renderer::D3D11
