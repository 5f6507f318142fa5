#pragma once

#include "engine/text/Timer.h"
#include "services/cache/ActivesContext.h"
#include "services/cache/AssetCategoryId.h"
#include "services/cache/VozActiveData.h"
#include "services/cache/VozActiveGroupData.h"
#include "services/cache/VozActiveIcon.h"
#include "services/cache/VozModelCacheBase.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace F2 {

class MVMessageData;
namespace json {
class JsonValue;
}
namespace JSON {
class MVJSONNode;
}
namespace core::http {
class IResponse;
}

struct OptionTypeHash {
    std::size_t operator()(VozOptionType type) const { return static_cast<std::size_t>(type); }
};

// The assets and their instruments, kept current from the platform's messages: the initialization data,
// the instrument and underlying lists and their changes, schedules and expirations. Assets are written into
// the owner's model data under the model mutex; every stored asset is announced on the bus afterwards.
// The instrument lists of the server are kept in the local store and read back once per run.
class VozModelCacheOTN final : public VozModelCacheBase {
public:
    explicit VozModelCacheOTN(VozModelCache& owner,
                              ActivesContext context = ActivesContext::programDefaults());
    ~VozModelCacheOTN();

    // Stores one asset (nothing when it has no instrument) and announces it.
    void storeActive(std::shared_ptr<VozActiveData> active, VozOptionType type);
    void saveInstrumentsCache(VozOptionType type, const std::string& text);
    void loadInstrumentsCache();
    void clearOnLogout();

    // Server messages, by record.
    void onInitializationData(const std::shared_ptr<const MVMessageData>& record);
    void onActiveSchedule(const std::shared_ptr<const MVMessageData>& record);
    void onActiveExpirations(const std::shared_ptr<const MVMessageData>& record);
    void onInstrumentsAnswer(const std::shared_ptr<const MVMessageData>& record);
    void onInstrumentsChanged(const std::shared_ptr<const MVMessageData>& record);
    void onUnderlyingListAnswer(const std::string& text, std::chrono::milliseconds duration,
                                std::int32_t status, VozOptionType type);

    // The list readers: each answers whether the text had the list's form.
    bool readInstrumentsList(const std::string& text, bool fromCache, bool notify);
    bool readUnderlyingOrItems(const std::string& text, bool fromCache, bool notify);
    bool readUnderlyingList(const std::string& text, bool fromCache, bool notify);
    void readExchangeList(const std::string& text, bool fromCache);
    void readMarginList(VozOptionType type, const std::string& text, bool fromCache);

    // Merging.
    void applyInitActive(std::string_view key, const JSON::MVJSONNode& asset, VozOptionType storeType,
                         VozOptionType instrumentType);
    OptionList readOptionInstruments(const JSON::MVJSONNode& option, VozOptionType type,
                                     const JSON::MVJSONNode& asset) const;
    std::shared_ptr<VozActiveData> addTagGroups(std::shared_ptr<VozActiveData> active,
                                                const json::JsonValue& tags, const std::string& kind);
    std::int32_t groupIdFor(const std::string& kind, const std::string& name);
    void addBoomActive();
    // The brand-icon answer: applied when ok, logged otherwise.
    void onBrandIconsReceived(const std::string& url, bool ok, std::int32_t status, const std::string& body);
    void requestBrandIcons();
    static std::unordered_map<std::int32_t, std::shared_ptr<VozActiveIcon>>
    readBrandIcons(const std::string& text);

    // Replaces the expirations of (type, underlying); the first expiration of the items in nanoseconds.
    std::int64_t readExpirations(const json::JsonValue& items, VozOptionType type,
                                 const std::string& underlying);

    // For the query side, under the model lock.
    AssetCategoryId categoryOf(std::int32_t activeId, VozOptionType type) const;
    bool hasAvailableActives(const AssetCategoryId& category);

    ActivesContext context;

    std::unordered_map<std::int32_t, std::shared_ptr<VozActiveData>> activesById;
    std::unordered_map<std::string, std::vector<std::shared_ptr<VozActiveGroupData>>> groupsByKind;
    bool instrumentsCacheLoaded = false;
    std::unordered_set<VozOptionType, OptionTypeHash> savedInstrumentTypes;
    std::unordered_map<VozOptionType, std::string, OptionTypeHash> instrumentFeatureNames;
    Timer instrumentsCacheTimer;
    std::unordered_map<VozOptionType, std::vector<std::string>, OptionTypeHash> cfdCategories;
    std::unordered_map<std::string, std::int32_t> lastGroupId;
    std::unordered_map<AssetCategoryId, std::unordered_set<std::int32_t>, AssetCategoryIdHash>
        availableActives;
    // Flags kept per key for the query side; asking for an unknown key enters it cleared.
    std::unordered_map<std::string, bool> flags;

private:
    void bindHandlers();
    void readInstrumentItem(const json::JsonValue& item, VozOptionType type);
    // Merges one item of an exchange or margin list with its instrument into the stored asset.
    void storeListItem(const json::JsonValue& item, std::int32_t id,
                       std::shared_ptr<VozOptionData> instrument, const std::string& activeType,
                       const std::string& image);
    void mergeUnderlyingItems(const json::JsonValue& items, VozOptionType type);
    std::shared_ptr<VozActiveData>
    activeFromUnderlyingItem(VozOptionType type, const json::JsonValue& item, std::int32_t id,
                             const std::shared_ptr<VozActiveData>& cached) const;
    std::string iconImageOr(std::int32_t id, const std::string& fallback, bool prefixFallback) const;
    void applyTurboLike(std::string_view key, const JSON::MVJSONNode& asset, VozOptionType type);
    void announceInstruments(VozOptionType type);

    static constexpr std::size_t kNotStored = static_cast<std::size_t>(-1);
    // Where an asset stands in the model's asset list, and the first asset with an id; under the model mutex.
    std::size_t storedPosition(std::int32_t id);
    std::shared_ptr<VozActiveData> storedActive(std::int32_t id);

    std::unordered_map<std::int32_t, std::size_t> m_positions;
    const void* m_indexedData = nullptr;
    std::size_t m_indexedSize = 0;
    std::shared_ptr<VozModelCacheOTN*> m_alive;
    std::shared_ptr<core::http::IResponse> m_iconReply;
};

} // namespace F2
