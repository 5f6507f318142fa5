#pragma once

#include <cstdint>

namespace F2::renderer::api {

struct FramebufferSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Not an IResource at the interface level; the back-end framebuffers still derive from their resource base.
class IFramebuffer {
public:
    virtual ~IFramebuffer() = default;
    virtual const FramebufferSize* getSize() const = 0;
};

} // namespace F2::renderer::api
