#pragma once

#include "services/cache/MarkupRisksItemData.h"
#include "services/cache/VozModelCacheBase.h"
#include "services/model/VozOptionType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace F2 {

struct VozLeveragesData;

namespace json {
class JsonValue;
}

// The leverages and spread mark-ups per instrument type and active, kept from the platform's pushes, and
// the exposure and withdrawal pushes turned into bus events.
class VozModelCacheInstruments final : public VozModelCacheBase {
public:
    struct Key {
        VozOptionType type = VozOptionType::Unknown;
        std::int32_t activeId = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };
    using MarkupList = std::vector<MarkupRisksItemData>;

    explicit VozModelCacheInstruments(VozModelCache& owner);
    ~VozModelCacheInstruments();

    // The logout empties the leverages; the mark-ups stay.
    void clearLeverages() { leverages.clear(); }

    std::unordered_map<Key, std::shared_ptr<const VozLeveragesData>, KeyHash> leverages;
    // Each list object is kept and refilled in place by the pushes of its key.
    std::unordered_map<Key, std::shared_ptr<MarkupList>, KeyHash> markups;

private:
    void onAvailableLeverages(const MVMessageData& message);
    void onSpreadMarkups(const MVMessageData& message);
    void onSpreadMarkupChanged(const MVMessageData& message);
    void applyMarkups(const json::JsonValue& list, std::int32_t activeId, VozOptionType type);
    void onActiveExposure(const MVMessageData& message);
    void onPositionWithdraw(const MVMessageData& message);
};

} // namespace F2
