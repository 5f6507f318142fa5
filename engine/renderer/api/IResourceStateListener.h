#pragma once

namespace F2::renderer::api {

class IResource;

class IResourceStateListener {
public:
    virtual ~IResourceStateListener() = default;
    virtual void onResourceLost(IResource* resource) = 0;
    virtual void onResourceRestored(IResource* resource) = 0;
};

} // namespace F2::renderer::api
