#pragma once

#include "services/cache/VozModelCacheBase.h"

namespace F2 {

// The instrument lists per type, kept current from the platform's messages.
class VozModelCacheInstruments final : public VozModelCacheBase {
public:
    explicit VozModelCacheInstruments(VozModelCache& owner);
};

} // namespace F2
