#pragma once

#include "services/registry/IService.h"

#include <memory>

namespace F2 {
class VozModelCommandX;
}

namespace F2::services {

// Makes the application model's command side over the main bus when it starts.
class ICQRSBridgeService : public IService {
public:
    // Null before start.
    virtual std::shared_ptr<VozModelCommandX> modelCommand() const = 0;
};

} // namespace F2::services
