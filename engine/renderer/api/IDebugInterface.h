#pragma once

#include <cstdint>

namespace F2::renderer::api {

class IResource;

class IDebugInterface {
public:
    virtual ~IDebugInterface() = default;
    virtual void debugEvent1(std::uint32_t value) = 0;
    virtual void debugEvent2() = 0;
    // Calls the resource's debug visitor, which calls back the hook of its kind; null does nothing.
    virtual void visitResource(IResource* resource, void* context) = 0;
    virtual void debugEvent4() = 0;
};

} // namespace F2::renderer::api
