#pragma once

namespace F2::renderer::api {

class ICommandBuffer {
public:
    virtual ~ICommandBuffer() = default;
    virtual bool isSecondary() const = 0;
    virtual bool hasCommands() const = 0;
    // Disposes of the records, drops the references and returns the buffer to the device's pool.
    virtual void reset() = 0;
};

} // namespace F2::renderer::api
