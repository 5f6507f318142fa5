#pragma once

#include "engine/io/IODevice.h"

#include <functional>

namespace F2::io {

// A device over an operating-system stream descriptor (a standard stream, a pipe or a socket end): no
// positions, no known size. The owners of a reader thread report through the two callbacks.
class StandardIODevice : public IODevice {
public:
    StandardIODevice() = default;
    ~StandardIODevice() override;
    StandardIODevice(const StandardIODevice&) = delete;
    StandardIODevice& operator=(const StandardIODevice&) = delete;

    // Takes the descriptor over (closing drops it); -1 leaves the device closed. Always true.
    virtual bool setHandle(int handle);
    int handle() const { return m_handle; }
    bool isOpen() const override { return m_handle >= 0; }

    std::function<void()> onReadyRead;
    std::function<void()> onDisconnected;

protected:
    // What one read of the descriptor gives: 0 at its end, -1 on an error.
    std::int64_t readData(void* buffer, std::int64_t count) override;
    // Writes everything unless the descriptor fails; -1 when nothing could be written.
    std::int64_t writeData(const void* buffer, std::int64_t count) override;
    void closeImpl() override;

private:
    int m_handle = -1;
};

} // namespace F2::io
