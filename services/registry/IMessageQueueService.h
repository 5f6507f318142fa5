#pragma once

#include "services/registry/IService.h"

#include <memory>

namespace F2 {
class MVMessageQueueImpl;
}

namespace F2::services {

// Gives the main message bus ("incoming").
class IMessageQueueService : public IService {
public:
    // Empty before start and after stop.
    virtual std::shared_ptr<MVMessageQueueImpl> queue() const = 0;
};

} // namespace F2::services
