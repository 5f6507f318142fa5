#pragma once

#include "engine/io/StandardIODevice.h"

#include <string>

namespace F2::io {

// A device that is the client end of a connection to a named server.
class AbstractSocket : public StandardIODevice {
public:
    // True when the connection is open and being read.
    virtual bool connectToServer(const std::string& name) = 0;
    virtual void disconnectFromServer() = 0;
};

} // namespace F2::io
