#pragma once

#include "engine/renderer/api/IResource.h"
#include "engine/renderer/api/PixelFormat.h"

namespace F2::renderer::api {

class IImage : public IResource {
public:
    virtual std::uint32_t getWidth() const = 0;
    virtual std::uint32_t getHeight() const = 0;
    virtual PixelFormat getFormat() const = 0;
};

} // namespace F2::renderer::api
