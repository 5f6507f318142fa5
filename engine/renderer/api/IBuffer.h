#pragma once

#include "engine/renderer/api/IResource.h"
#include "engine/renderer/api/ResourceDescriptions.h"

namespace F2::renderer::api {

class IBuffer : public IResource {
public:
    virtual const BufferDescription& getDescription() const = 0;
    // Null when size is 0 or offset + size passes the end.
    virtual void* map(std::uint32_t offset, std::uint32_t size, MapMode mode) = 0;
    virtual void unmap(void* mapped) = 0;
    // map with WriteDiscard, copy, unmap; false when the map failed.
    virtual bool update(std::uint32_t offset, std::uint32_t size, const void* data) = 0;
};

} // namespace F2::renderer::api
