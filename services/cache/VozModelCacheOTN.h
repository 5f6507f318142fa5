#pragma once

#include "services/cache/VozModelCacheBase.h"

namespace F2 {

// The assets and their instruments, kept current from the platform's messages.
class VozModelCacheOTN final : public VozModelCacheBase {
public:
    explicit VozModelCacheOTN(VozModelCache& owner);
};

} // namespace F2
