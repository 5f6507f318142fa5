#pragma once

#include "engine/renderer/shared/StreamSource.h"

namespace F2::renderer::D3D9 {

class D3D9Buffer;
class D3D9Device;
class D3D9VertexLayout;

// The stream source: a layout and the buffers of its streams. It makes the layout's declaration when the
// layout has none and remembers the index buffer last bound with it.
class D3D9VertexArrayObject : public shared::StreamSource {
public:
    D3D9VertexArrayObject(D3D9Device* device, api::IVertexLayout* layout, std::vector<api::IBuffer*> buffers);
    ~D3D9VertexArrayObject() override;

    D3D9VertexLayout* layout() const;
    void releaseDeviceObjects() override;
    void restoreDeviceObjects() override;

    D3D9Buffer* lastIndexBuffer() const { return m_lastIndexBuffer; }
    void setLastIndexBuffer(D3D9Buffer* buffer) { m_lastIndexBuffer = buffer; }

private:
    void makeDeclaration();

    D3D9Buffer* m_lastIndexBuffer = nullptr;
};

} // namespace F2::renderer::D3D9
