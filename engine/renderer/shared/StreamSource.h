#pragma once

#include "engine/renderer/api/IStreamSource.h"
#include "engine/renderer/shared/DeviceResource.h"

#include <vector>

namespace F2::renderer::api {
class IBuffer;
class IVertexLayout;
} // namespace F2::renderer::api

namespace F2::renderer::shared {

// A vertex layout with the buffers that feed its slots. Holds no references on the buffers; shared by all
// requests for the same layout and buffer sequence.
class StreamSource : public ResourceBase<api::IStreamSource> {
public:
    StreamSource(DeviceBase* device, api::IVertexLayout* layout, std::vector<api::IBuffer*> buffers);
    ~StreamSource() override;

    api::IVertexLayout* vertexLayout() const { return m_layout; }
    const std::vector<api::IBuffer*>& buffers() const { return m_buffers; }

    std::uint32_t getResourceType() const override { return 0; }
    bool keepsContent() const override { return true; }

private:
    api::IVertexLayout* m_layout;
    std::vector<api::IBuffer*> m_buffers;
};

} // namespace F2::renderer::shared
