#pragma once

#include <cstdint>

namespace F2::renderer::api {

class IResourceStateListener;

class IResource {
public:
    virtual ~IResource() = default;
    virtual std::uint32_t getResourceType() const = 0;
    // True when a device loss leaves the content usable without help from the owner.
    virtual bool keepsContent() const = 0;
    virtual void addListener(IResourceStateListener* listener) = 0;
    virtual void removeListener(IResourceStateListener* listener) = 0;
};

} // namespace F2::renderer::api
