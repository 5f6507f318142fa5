#pragma once

#include "services/cache/VozActiveIcon.h"
#include "services/cache/VozExpirationData.h"
#include "services/cache/VozModelCacheBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace F2 {

class VozModelCacheInstruments;
class VozModelCacheOTN;
struct VozActiveData;

// The signed-in user's model: the profile and what hangs off it, and the sub-caches of instruments and
// assets it owns. Every member is read and written under modelMutex.
class VozModelCache final : public VozModelCacheBase {
public:
    explicit VozModelCache(std::shared_ptr<MVMessageQueueImpl> queue);
    ~VozModelCache();

    std::unique_ptr<VozModelCacheInstruments> instrumentsCache;
    std::unique_ptr<VozModelCacheOTN> activesCache;

    // Written by the actives cache.
    std::vector<std::shared_ptr<VozActiveData>> actives;
    std::unordered_map<std::int32_t, std::shared_ptr<const std::string>> activeTexts;
    std::unordered_map<std::int32_t, std::vector<std::shared_ptr<VozActiveData>>> activesByType;
    std::unordered_set<std::int32_t> instrumentTypeSet;
    bool buybackEnabled = false;
    std::unordered_map<std::int32_t, std::shared_ptr<VozActiveIcon>> activeIcons;
    // The offered expirations of each (instrument type, underlying), earliest first.
    std::unordered_map<ExpirationKey, std::vector<std::shared_ptr<VozExpirationData>>, ExpirationKeyHash>
        timedEntriesByKey;

private:
    void registerHandlers();
};

} // namespace F2
