#include "engine/renderer/shared/StreamSource.h"

#include "engine/renderer/shared/DeviceBase.h"

namespace F2::renderer::shared {

StreamSource::StreamSource(DeviceBase* device, api::IVertexLayout* layout, std::vector<api::IBuffer*> buffers)
    : ResourceBase(device)
    , m_layout(layout)
    , m_buffers(std::move(buffers)) {
    if (device)
        device->registerResource(this, true);
}

StreamSource::~StreamSource() {
    if (device())
        device()->removeStreamSource(this);
}

} // namespace F2::renderer::shared
