#pragma once

#include "services/registry/IService.h"

#include <memory>

namespace F2 {
class VozModelCommandX;
class VozModelQueryX;
} // namespace F2

namespace F2::services {

// Makes the application model over the main bus when it starts: its read side (the model query, which
// owns the model caches) and its command side.
class ICQRSBridgeService : public IService {
public:
    // Null before start.
    virtual std::shared_ptr<VozModelCommandX> modelCommand() const = 0;
    // Null before start, and when no maker of the query was installed.
    virtual std::shared_ptr<VozModelQueryX> modelQuery() const = 0;
};

} // namespace F2::services
