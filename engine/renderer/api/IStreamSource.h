#pragma once

namespace F2::renderer::api {

// A vertex layout together with the buffers that feed its input slots.
class IStreamSource {
public:
    virtual ~IStreamSource() = default;
};

} // namespace F2::renderer::api
