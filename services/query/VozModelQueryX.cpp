#include "services/query/VozModelQueryX.h"

#include "engine/json/JsonText.h"
#include "engine/text/UString.h"
#include "services/cache/AssetTexts.h"
#include "services/cache/MarkupRisksItemData.h"
#include "services/cache/VozActiveData.h"
#include "services/cache/VozArticleData.h"
#include "services/cache/VozChatMessageData.h"
#include "services/cache/VozChatRoomData.h"
#include "services/cache/VozCurrencyInfoData.h"
#include "services/cache/VozExpirationData.h"
#include "services/cache/VozLeveragesData.h"
#include "services/cache/VozModelCache.h"
#include "services/cache/VozModelCacheChat.h"
#include "services/cache/VozModelCacheOTN.h"
#include "services/cache/VozUserData.h"
#include "services/commands/CQRSBridgeService.h"
#include "services/features/FeaturesRequest.h"
#include "services/features/FeaturesService.h"
#include "services/model/EnumerationNames.h"
#include "services/model/IBalancesService.h"
#include "services/model/IBuybackService.h"
#include "services/model/IChatConsentSettings.h"
#include "services/model/IChatService.h"
#include "services/model/IFeaturesService.h"
#include "services/query/InstrumentTypes.h"
#include "services/registry/ServiceRegistry.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>

namespace F2 {

namespace {

std::int64_t serverNanosNow() {
    return serverTimeNow().time_since_epoch().count();
}

template <class T, class Match>
std::shared_ptr<const T> firstMatching(const std::vector<std::shared_ptr<const T>>& list, Match match) {
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry && match(*entry); });
    return found == list.end() ? nullptr : *found;
}

} // namespace

VozModelQueryX::VozModelQueryX(std::shared_ptr<MVMessageQueueImpl> queue)
    : m_cache(std::make_unique<VozModelCache>(std::move(queue))) {
    m_cache->repostFeatures = repostCachedFeatures;
}

VozModelQueryX::~VozModelQueryX() = default;

std::pair<VozModelCache*, std::unique_lock<std::recursive_mutex>> VozModelQueryX::lockData() const {
    return {m_cache.get(), std::unique_lock(*m_cache->modelMutex)};
}

std::shared_ptr<VozActiveData> VozModelQueryX::findActive(std::int32_t activeId) const {
    const auto [model, lock] = lockData();
    return findActiveById(model->actives, activeId);
}

std::vector<std::shared_ptr<VozActiveData>> VozModelQueryX::allActives() const {
    const auto [model, lock] = lockData();
    return model->actives;
}

std::vector<std::shared_ptr<VozActiveData>> VozModelQueryX::activesWithInstrument(VozOptionType type) const {
    const auto [model, lock] = lockData();
    const auto key = static_cast<std::int32_t>(type);
    if (const auto found = model->activesByType.find(key); found != model->activesByType.end())
        return found->second;
    std::vector<std::shared_ptr<VozActiveData>> list;
    for (const auto& active : model->actives) {
        if (active && active->instrumentOfType(type))
            list.push_back(active);
    }
    model->activesByType.emplace(key, list);
    return list;
}

bool VozModelQueryX::hasActiveOfTypes(const std::vector<VozOptionType>& types) const {
    const auto [model, lock] = lockData();
    return std::any_of(model->actives.begin(), model->actives.end(), [&](const auto& active) {
        return active && std::any_of(types.begin(), types.end(), [&](VozOptionType type) {
                   return active->instrumentOfType(type) != nullptr;
               });
    });
}

std::shared_ptr<VozActiveData> VozModelQueryX::findActiveByCodes(const std::string& left,
                                                                 const std::string& right,
                                                                 VozOptionType type) const {
    for (const auto& active : activesWithInstrument(type)) {
        if (active->currencyLeftSide == left && active->currencyRightSide == right)
            return active;
    }
    return nullptr;
}

std::vector<std::shared_ptr<VozActiveData>>
VozModelQueryX::activesFiltered(VozOptionType type, const std::string& left, const std::string& right) const {
    auto list = type == VozOptionType::Unknown ? allActives() : activesWithInstrument(type);
    std::erase_if(list, [&](const auto& active) {
        return !active || (!left.empty() && active->currencyLeftSide != left) ||
               (!right.empty() && active->currencyRightSide != right);
    });
    return list;
}

std::vector<std::shared_ptr<VozActiveData>>
VozModelQueryX::activesOfType(const AssetCategoryId& category) const {
    const auto type = static_cast<VozOptionType>(category.rootKind());
    auto list = activesWithInstrument(type);
    if (type == VozOptionType::Cfd) {
        std::erase_if(list, [&](const auto& active) {
            return AssetCategoryId::defaultForInstrumentType(type, active->activeType) != category;
        });
    }
    return list;
}

std::vector<std::shared_ptr<VozActiveData>>
VozModelQueryX::activesOfCategoryOpenNow(const AssetCategoryId& category) const {
    const std::int64_t now = serverNanosNow();
    const auto type = static_cast<VozOptionType>(category.rootKind());
    return withInstrumentWhere(type, [&](const VozActiveData& active, const VozOptionData& instrument) {
        return instrument.isTradingAt(now) &&
               AssetCategoryId::defaultForInstrumentType(type, active.activeType) == category;
    });
}

std::vector<std::shared_ptr<VozActiveData>> VozModelQueryX::activesTradingNow(VozOptionType type) const {
    const std::int64_t now = serverNanosNow();
    return withInstrumentWhere(type, [&](const VozActiveData&, const VozOptionData& instrument) {
        return instrument.isTradingAt(now);
    });
}

std::vector<std::shared_ptr<VozActiveData>> VozModelQueryX::activesAvailableNow(VozOptionType type) const {
    const std::int64_t now = serverNanosNow();
    return withInstrumentWhere(type, [&](const VozActiveData&, const VozOptionData& instrument) {
        return instrument.isAvailableAt(now);
    });
}

std::vector<std::shared_ptr<VozActiveData>> VozModelQueryX::withInstrumentWhere(
    VozOptionType type, const std::function<bool(const VozActiveData&, const VozOptionData&)>& keep) const {
    auto list = activesWithInstrument(type);
    std::erase_if(list, [&](const auto& active) {
        const auto instrument = active->instrumentOfType(type);
        return !instrument || !keep(*active, *instrument);
    });
    return list;
}

AssetCategoryId VozModelQueryX::assetCategoryId(std::int32_t activeId, VozOptionType type) const {
    const auto [model, lock] = lockData();
    return model->activesCache->categoryOf(activeId, type);
}

std::string VozModelQueryX::instrumentTypeCaptionKey(std::int32_t activeId, VozOptionType type) const {
    switch (type) {
    case VozOptionType::Binary:
    case VozOptionType::Turbo:
        return "desktop.binary";
    case VozOptionType::Blitz:
        return "desktop.blitz";
    case VozOptionType::Cfd:
    case VozOptionType::MarginalCfd:
        return categoryCaptionKey(type, assetCategoryId(activeId, type).name);
    default:
        return optionTypeCaptionKey(type);
    }
}

bool VozModelQueryX::isInstrumentBuyback(std::int32_t activeId, VozOptionType type) const {
    const auto [model, lock] = lockData();
    if (!model->buybackEnabled)
        return false;
    const auto active = findActiveById(model->actives, activeId);
    const auto instrument = active ? active->instrumentOfType(type) : nullptr;
    return instrument && instrument->isBuyback;
}

std::shared_ptr<VozOptionData> VozModelQueryX::rolloverInstrument(std::int32_t activeId,
                                                                  VozOptionType type) const {
    if (type != VozOptionType::Binary && type != VozOptionType::Turbo)
        return nullptr;
    const auto active = findActive(activeId);
    auto instrument = active ? active->instrumentOfType(type) : nullptr;
    return instrument && instrument->rolloverEnabled ? instrument : nullptr;
}

std::shared_ptr<const VozUserData> VozModelQueryX::configuration() const {
    const auto [model, lock] = lockData();
    const auto* balances = services::getService<services::IBalancesService>();
    if (!model->userData || !balances || !balances->currentBalance())
        return nullptr;
    return model->userData;
}

std::shared_ptr<const VozUserData> VozModelQueryX::configurationUnchecked() const {
    const auto [model, lock] = lockData();
    return model->userData;
}

std::shared_ptr<const VozUserSettingsData> VozModelQueryX::profile() const {
    const auto [model, lock] = lockData();
    return model->userSettings;
}

std::shared_ptr<const VozContactInfoData> VozModelQueryX::sharedMember() const {
    const auto [model, lock] = lockData();
    return model->contactInfo;
}

std::shared_ptr<const VozVipManagerContactInfoData> VozModelQueryX::vipManager() const {
    const auto [model, lock] = lockData();
    return model->vipManagerContactInfo;
}

bool VozModelQueryX::isConfigurationFeatureOn() const {
    const auto user = configurationUnchecked();
    if (!user)
        return false;
    const auto* features = services::getService<services::IFeaturesService>();
    const std::optional<bool> regulated = features ? features->isRegulated() : std::nullopt;
    return regulated.value_or(user->isRegulatedUser);
}

std::string VozModelQueryX::clientSessionId() const {
    const auto [model, lock] = lockData();
    return model->clientSessionId;
}

std::vector<std::shared_ptr<const VozCurrencyInfoData>> VozModelQueryX::currencies() const {
    const auto [model, lock] = lockData();
    return model->currencies;
}

std::shared_ptr<const VozCurrencyInfoData> VozModelQueryX::findCurrencyByName(const std::string& name) const {
    const auto [model, lock] = lockData();
    return firstMatching(model->currencies, [&](const VozCurrencyInfoData& c) { return c.name == name; });
}

std::shared_ptr<const VozCurrencyInfoData>
VozModelQueryX::findCurrencyBySymbol(const std::string& symbol) const {
    const auto [model, lock] = lockData();
    return firstMatching(model->currencies, [&](const VozCurrencyInfoData& c) { return c.symbol == symbol; });
}

std::vector<std::pair<std::string, std::string>> VozModelQueryX::timezones() const {
    const auto [model, lock] = lockData();
    return model->timezones;
}

std::unordered_set<std::int32_t> VozModelQueryX::instrumentTypeSet() const {
    const auto [model, lock] = lockData();
    return model->instrumentTypeSet;
}

bool VozModelQueryX::hasInstrumentType(VozOptionType type) const {
    const auto [model, lock] = lockData();
    return model->instrumentTypeSet.count(static_cast<std::int32_t>(type)) != 0;
}

bool VozModelQueryX::isInstrumentTypeOffered(VozOptionType type) const {
    return hasInstrumentType(type) && isInstrumentTypeAvailable(type);
}

std::shared_ptr<const void> VozModelQueryX::findRecordByName(const std::string& name) const {
    const auto [model, lock] = lockData();
    const auto found = model->recordsByName.find(name);
    return found == model->recordsByName.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<VozExpirationData>> VozModelQueryX::futureEntries(const std::string& underlying,
                                                                              VozOptionType type) const {
    const std::int64_t now = serverNanosNow();
    std::vector<std::shared_ptr<VozExpirationData>> entries;
    const auto [model, lock] = lockData();
    const auto found = model->timedEntriesByKey.find({type, underlying});
    if (found == model->timedEntriesByKey.end())
        return entries;
    for (const auto& entry : found->second) {
        // FX options keep only the expirations marked with a kind.
        if (entry && entry->expiration > now && (type != VozOptionType::FxOption || entry->extra != 0))
            entries.push_back(entry);
    }
    return entries;
}

bool VozModelQueryX::isActivesFlagSet(const std::string& key) {
    const auto [model, lock] = lockData();
    return model->activesCache->flags[key];
}

std::int32_t VozModelQueryX::lastTimescaleDuration(VozOptionType type) const {
    const auto [model, lock] = lockData();
    const auto found = model->lastTimescaleDurations.find(optionTypeToString(type));
    return found == model->lastTimescaleDurations.end() ? -1 : found->second;
}

std::vector<std::string> VozModelQueryX::supportPhones(std::int32_t countryId) const {
    const auto [model, lock] = lockData();
    const auto found = model->supportPhones.find(countryId);
    return found == model->supportPhones.end() ? std::vector<std::string>() : found->second;
}

std::shared_ptr<const VozSocialProfileData> VozModelQueryX::socialProfile(std::int64_t userId) const {
    const auto [model, lock] = lockData();
    const auto found = model->socialProfiles.find(userId);
    return found == model->socialProfiles.end() ? nullptr : found->second;
}

std::shared_ptr<const VozArticleData> VozModelQueryX::findArticle(const UString& alias) const {
    const std::string key = alias.toUtf8();
    const auto [model, lock] = lockData();
    return firstMatching(model->articles, [&](const VozArticleData& a) { return a.alias.toUtf8() == key; });
}

std::vector<std::shared_ptr<VozFaqArticleData>> VozModelQueryX::faqList() const {
    const auto [model, lock] = lockData();
    return model->faqArticles;
}

std::vector<std::string> VozModelQueryX::generatedNicknames() const {
    const auto [model, lock] = lockData();
    return model->generatedNicknames;
}

void VozModelQueryX::trackPoint(vizevod::VozClock::time_point time) {
    const auto [model, lock] = lockData();
    model->trackedPoints.times.insert(time);
}

double VozModelQueryX::trackedValue(std::int32_t id, vizevod::VozClock::time_point time,
                                    double fallback) const {
    const auto [model, lock] = lockData();
    return model->trackedValue(id, time, fallback);
}

std::shared_ptr<const VozLeveragesData> VozModelQueryX::leverages(VozOptionType type,
                                                                  std::int32_t activeId) const {
    const auto [model, lock] = lockData();
    const auto& map = model->instrumentsCache->leverages;
    const auto found = map.find(VozModelCacheInstruments::Key{type, activeId});
    return found == map.end() ? nullptr : found->second;
}

VozModelCacheInstruments::MarkupList VozModelQueryX::markups(VozOptionType type,
                                                             std::int32_t activeId) const {
    const auto [model, lock] = lockData();
    const auto& map = model->instrumentsCache->markups;
    const auto found = map.find(VozModelCacheInstruments::Key{type, activeId});
    return found == map.end() || !found->second ? VozModelCacheInstruments::MarkupList() : *found->second;
}

namespace {

// The threshold above which leverages of the type are hidden, from the "hide-big-leverages" params;
// no limit without the flag, with it "disabled", or when the params do not name the type.
std::int32_t hiddenLeverageThreshold(VozOptionType type) {
    std::int32_t threshold = std::numeric_limits<std::int32_t>::max();
    const auto* features = services::getService<services::IFeaturesService>();
    const auto feature = features ? features->getFeature("hide-big-leverages") : nullptr;
    if (!feature || feature->status == "disabled")
        return threshold;
    const json::JsonValue params = json::parseString(feature->params);
    if (!params.isObject() || !params.contains("instruments") || !params.contains("hide_leverage_threshold"))
        return threshold;
    const json::JsonValue& limit = params.get("hide_leverage_threshold");
    std::int32_t value = 0;
    if (limit.isNumber()) {
        const double number = limit.asDouble();
        value = number >= std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                : number <= std::numeric_limits<std::int32_t>::min()
                    ? std::numeric_limits<std::int32_t>::min()
                    : static_cast<std::int32_t>(number);
    }
    const json::JsonValue& instruments = params.get("instruments");
    for (const json::JsonValue& name :
         instruments.isArray() ? instruments.asArray() : json::JsonValue::emptyElements()) {
        if (name.isString() && parseOptionType(name.asString()) == type)
            threshold = value;
    }
    return threshold;
}

// The assets of the highest scores first, at most `count`.
template <class Score>
std::vector<std::shared_ptr<VozActiveData>>
bestFirst(std::vector<std::pair<Score, std::shared_ptr<VozActiveData>>> scored, std::size_t count) {
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::shared_ptr<VozActiveData>> ranked;
    for (std::size_t i = 0; i < scored.size() && i < count; ++i)
        ranked.push_back(std::move(scored[i].second));
    return ranked;
}

} // namespace

std::shared_ptr<const VozLeveragesData> VozModelQueryX::hideLeverageThreshold(std::int32_t activeId,
                                                                              VozOptionType type) const {
    if (isMarginalOptionType(type))
        return nullptr;
    const auto cached = leverages(type, activeId);
    if (!cached)
        return nullptr;
    const std::int32_t threshold = hiddenLeverageThreshold(type);
    auto shown = std::make_shared<VozLeveragesData>(*cached);
    std::erase_if(shown->leverages, [threshold](std::int32_t leverage) { return leverage > threshold; });
    if (threshold < shown->defaultLeverage && !shown->leverages.empty())
        shown->defaultLeverage = shown->leverages.back();
    return shown;
}

std::shared_ptr<const VozModelCacheInstruments::MarkupList>
VozModelQueryX::spreadMarkups(std::int32_t activeId, VozOptionType type) const {
    if (isMarginalOptionType(type))
        return nullptr;
    const auto [model, lock] = lockData();
    const auto& map = model->instrumentsCache->markups;
    const auto found = map.find(VozModelCacheInstruments::Key{type, activeId});
    // The cache refills its lists in place, so the caller gets its own copy.
    return found == map.end() || !found->second
               ? nullptr
               : std::make_shared<const VozModelCacheInstruments::MarkupList>(*found->second);
}

double VozModelQueryX::spreadForLeverage(std::int32_t activeId, VozOptionType type,
                                         std::int32_t leverage) const {
    if (!isFeatureEnabled("spread-by-leverage"))
        return 0;
    for (const MarkupRisksItemData& item : markups(type, activeId)) {
        if (item.from <= leverage && leverage <= item.to)
            return item.value;
    }
    return 0;
}

std::vector<std::shared_ptr<VozActiveData>> VozModelQueryX::topActivesByProfit(std::size_t count,
                                                                               VozOptionType type) const {
    if (!isInstrumentTypeAvailable(type))
        return {};
    const std::int64_t now = serverNanosNow();
    std::vector<std::pair<double, std::shared_ptr<VozActiveData>>> kept;
    {
        const auto [model, lock] = lockData();
        for (const auto& asset : model->actives) {
            if (!asset || !asset->hasInstrumentTradingAt(now))
                continue;
            const auto instrument = asset->instrumentOfType(type);
            if (instrument && instrument->profitPercent() > 0)
                kept.emplace_back(instrument->profitPercent(), asset);
        }
    }
    return bestFirst(std::move(kept), count);
}

std::vector<std::shared_ptr<VozActiveData>> VozModelQueryX::topTurboActives(std::size_t count) const {
    return topActivesByProfit(count, VozOptionType::Turbo);
}

std::vector<std::shared_ptr<VozActiveData>> VozModelQueryX::topActivesAllTypes(std::size_t count) const {
    if (count == 0)
        return {};
    std::vector<std::pair<float, std::shared_ptr<VozActiveData>>> listed;
    std::set<std::int32_t> types; // in increasing order
    for (const WireName& entry : optionTypeNames()) {
        if (!entry.text.empty() && entry.value >= 1 && entry.value <= 999)
            types.insert(entry.value);
    }
    for (const std::int32_t type : types) {
        for (auto& asset : topActivesByProfit(count, static_cast<VozOptionType>(type))) {
            float best = -std::numeric_limits<float>::infinity();
            for (const auto& instrument : asset->options) {
                if (instrument)
                    best = std::max(best, static_cast<float>(instrument->profitPercent()));
            }
            listed.emplace_back(best, std::move(asset));
        }
    }
    return bestFirst(std::move(listed), count);
}

bool VozModelQueryX::isSellBackAvailable(std::int32_t activeId, VozOptionType kind,
                                         std::int64_t expiration) const {
    if (kind == VozOptionType::Digital || kind == VozOptionType::FxOption ||
        kind == VozOptionType::ExchangeOption)
        return true;
    if (kind != VozOptionType::Binary && kind != VozOptionType::Turbo)
        return false;
    const auto* buyback = services::getService<services::IBuybackService>();
    if (!buyback)
        return false;
    const std::int64_t left = expiration - serverNanosNow();
    // In 128 bits: a large deadline must not wrap into a small one.
    const __int128 deadline = buyback->sellBackDeadline(activeId, kind);
    if (deadline * 1'000'000'000 >= left)
        return false;
    const auto table = buyback->sellBackTable(activeId, kind, expiration);
    if (!isBuybackEnabled() || !table)
        return false;
    const std::int64_t period = kind == VozOptionType::Turbo ? 60 : 900;
    const auto found = table->lower_bound(period);
    if (found == table->end() || found->first > period)
        return false;
    return !found->second.first.empty() || !found->second.second.empty();
}

bool VozModelQueryX::isBuybackEnabled() const {
    const auto [model, lock] = lockData();
    return model->buybackEnabled;
}

namespace {

// Whether a room of the type and name stays hidden from the user, by the flags read once for a list.
struct ChatRoomRules {
    bool depositor = false;
    bool publicOn = false;
    bool supportOn = false;
    bool supportDemoOn = false;
    bool feedbackOn = false;
    bool vipOn = false;
    bool forexOn = false;
    bool cryptoOn = false;
    bool cfdOn = false;

    bool hides(const VozChatRoomData& room) const {
        switch (room.type) {
        case 0:
            return true;
        case 1:
            return !(supportOn && (depositor || supportDemoOn));
        case 2:
            if (!publicOn)
                return true;
            if (room.name == "forex-instrument" || room.name == "margin-forex-instrument")
                return !forexOn;
            if (room.name == "crypto-instrument" || room.name == "margin-crypto-instrument" ||
                room.name == "btc-asset" || room.name == "eth-asset" || room.name == "xrp-asset")
                return !cryptoOn;
            if (room.name == "cfd-instrument" || room.name == "margin-cfd-instrument")
                return !cfdOn;
            return false;
        case 4:
            return !publicOn;
        case 5:
            return !feedbackOn;
        case 6:
            return !vipOn;
        default:
            return false;
        }
    }
};

// A message id read as a 64-bit decimal; 0 when it is not one.
std::int64_t messageNumber(const std::string& id) {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
    return error == std::errc() ? number : 0;
}

using ChatMessageList = std::vector<std::shared_ptr<const VozChatMessageData>>;

template <class Begin, class End>
std::shared_ptr<const VozChatMessageData> firstUnlisted(Begin begin, End end, bool includeListed) {
    for (auto it = begin; it != end; ++it) {
        if (*it && (includeListed || !(*it)->listed))
            return *it;
    }
    return nullptr;
}

} // namespace

std::vector<std::shared_ptr<const VozChatRoomData>> VozModelQueryX::chatRooms() const {
    std::vector<std::shared_ptr<const VozChatRoomData>> rooms;
    std::shared_ptr<const VozUserData> user;
    {
        const auto [model, lock] = lockData();
        rooms = model->chatCache->rooms;
        user = model->userData;
    }
    ChatRoomRules rules;
    rules.depositor = user && !user->isDemo && user->depositCount > 0;
    rules.publicOn = isFeatureEnabled("chat-public");
    rules.supportOn = isFeatureEnabled("chat-support");
    rules.supportDemoOn = isFeatureEnabled("chat-support-demo-users");
    rules.feedbackOn = isFeatureEnabled("chat-feedback");
    rules.vipOn = isFeatureEnabled("chat-vip");
    rules.forexOn = isInstrumentTypeEnabled(static_cast<std::int32_t>(forexOptionType()));
    rules.cryptoOn = isInstrumentTypeEnabled(static_cast<std::int32_t>(cryptoOptionType()));
    rules.cfdOn = isInstrumentTypeEnabled(static_cast<std::int32_t>(cfdOptionType()));
    std::erase_if(rooms, [&](const auto& room) { return !room || rules.hides(*room); });
    return rooms;
}

std::shared_ptr<const VozChatRoomData> VozModelQueryX::findChatRoom(const std::string& roomId) const {
    for (auto& room : chatRooms()) {
        if (room->id == roomId)
            return room;
    }
    return nullptr;
}

bool VozModelQueryX::hasChatRoomOfType(std::int32_t type) const {
    const auto rooms = chatRooms();
    return std::any_of(rooms.begin(), rooms.end(), [type](const auto& room) { return room->type == type; });
}

std::vector<std::shared_ptr<const VozChatMessageData>> VozModelQueryX::chatMessages(const std::string& roomId,
                                                                                    bool raw) const {
    const std::int64_t nowMs = serverNanosNow() / 1'000'000;
    std::shared_ptr<const VozUserData> user;
    std::shared_ptr<const VozChatRoomData> room;
    ChatMessageList list;
    {
        const auto [model, lock] = lockData();
        user = model->userData;
        const auto& rooms = model->chatCache->rooms;
        const auto found =
            std::find_if(rooms.begin(), rooms.end(), [&](const auto& r) { return r && r->id == roomId; });
        if (!user || found == rooms.end())
            return {};
        room = *found;
        list = model->chatCache->messages[roomId];
    }
    if (raw)
        return list;
    std::map<std::int32_t, const VozChatMessageData*> lastOfKind;
    std::erase_if(list, [&](const std::shared_ptr<const VozChatMessageData>& message) {
        if (!message)
            return true;
        if (message->kind >= 2 && message->kind <= 4)
            lastOfKind[message->kind] = message.get();
        if (message->removed && !(room->isPublic && !message->isSenderAdmin && !message->isSenderSystem))
            return true;
        if (message->authorOnly && (message->senderId == 0 || message->senderId != user->id))
            return true;
        if (message->kind == 0)
            return true;
        return message->rating && message->rating->deadlineMs != 0 && message->rating->deadlineMs <= nowMs;
    });
    std::erase_if(list, [&](const auto& message) {
        return message->kind >= 2 && message->kind <= 4 && lastOfKind[message->kind] != message.get();
    });
    return list;
}

std::shared_ptr<const VozChatMessageData>
VozModelQueryX::findChatMessage(const std::string& roomId, const std::string& messageId, bool raw) const {
    for (auto& message : chatMessages(roomId, raw)) {
        if (message && message->id == messageId)
            return message;
    }
    return nullptr;
}

std::shared_ptr<const VozChatMessageData>
VozModelQueryX::firstChatMessage(const std::string& roomId, bool includeListed, bool raw) const {
    return edgeChatMessage(roomId, includeListed, raw, false);
}

std::shared_ptr<const VozChatMessageData>
VozModelQueryX::lastChatMessage(const std::string& roomId, bool includeListed, bool raw) const {
    return edgeChatMessage(roomId, includeListed, raw, true);
}

std::shared_ptr<const VozChatMessageData>
VozModelQueryX::edgeChatMessage(const std::string& roomId, bool includeListed, bool raw, bool last) const {
    if (!findChatRoom(roomId))
        return nullptr;
    const auto list = chatMessages(roomId, raw);
    return last ? firstUnlisted(list.rbegin(), list.rend(), includeListed)
                : firstUnlisted(list.begin(), list.end(), includeListed);
}

std::shared_ptr<const VozChatMessageData>
VozModelQueryX::lastFlaggedChatMessage(const std::string& roomId) const {
    const auto list = chatMessages(roomId, false);
    const auto found =
        std::find_if(list.rbegin(), list.rend(), [](const auto& message) { return message->isSenderAdmin; });
    return found == list.rend() ? nullptr : *found;
}

std::int32_t VozModelQueryX::chatWriteStatus(const std::string& roomId) const {
    const auto user = lockData().first->userData;
    const auto* settings = services::getService<services::IChatConsentSettings>();
    const auto room = findChatRoom(roomId);
    const auto* chat = services::getService<services::IChatService>();
    const auto start = chat ? chat->roomStartValue(roomId) : std::nullopt;
    if (!user || !settings || !room || !room->isWrite)
        return 1;
    if (room->isPublic) {
        if (start && *start < 0)
            return 1;
        if (start) {
            const auto current = chat->currentValue();
            if (!current || *current < static_cast<double>(*start))
                return 3;
        }
        const auto consent = settings->chatConsent();
        if (consent && !*consent)
            return 4;
        if (chat && chat->restriction(toWireName(static_cast<ChatRoomType>(room->type))))
            return 5;
    }
    return 0;
}

std::shared_ptr<const VozChatMessageData> VozModelQueryX::lastMessageOfUser(const std::string& roomId,
                                                                            std::int64_t userId) const {
    const auto list = chatMessages(roomId, false);
    const auto found = std::find_if(list.rbegin(), list.rend(),
                                    [userId](const auto& message) { return message->senderId == userId; });
    return found == list.rend() ? nullptr : *found;
}

bool VozModelQueryX::hasUnreadMessages(const std::string& roomId) const {
    std::string lastRead;
    {
        const auto [model, lock] = lockData();
        const auto& marks = model->chatCache->lastReadMessageIds;
        const auto found = marks.find(roomId);
        if (found == marks.end())
            return false;
        lastRead = found->second;
    }
    const auto last = lastChatMessage(roomId, false, false);
    return last && messageNumber(last->id) > messageNumber(lastRead);
}

bool VozModelQueryX::isHistoryComplete(const std::string& roomId) const {
    if (chatMessages(roomId, false).size() > 999)
        return true;
    if (const auto first = firstChatMessage(roomId, false, false))
        return first->previousNumber == 0;
    const auto [model, lock] = lockData();
    return model->chatCache->loadedRooms.count(roomId) != 0;
}

std::int32_t VozModelQueryX::chatRoomCounter(const std::string& roomId) const {
    const auto [model, lock] = lockData();
    const auto& counters = model->chatCache->counters;
    const auto found = counters.find(roomId);
    return found == counters.end() ? 0 : found->second;
}

std::vector<std::shared_ptr<const VozChatMessageData>>
VozModelQueryX::chatRoomList(const std::string& roomId) const {
    const auto [model, lock] = lockData();
    const auto& lists = model->chatCache->lists;
    const auto found = lists.find(roomId);
    return found == lists.end() ? std::vector<std::shared_ptr<const VozChatMessageData>>{} : found->second;
}

std::shared_ptr<const VozChatRoomData> VozModelQueryX::chatCurrentObject() const {
    const auto [model, lock] = lockData();
    return model->chatCache->current;
}

std::optional<FeatureUser> VozModelQueryX::featureUser() const {
    const auto user = configurationUnchecked();
    if (!user)
        return std::nullopt;
    return FeatureUser{user->countryId, user->isVipGroup, user->userGroup, user->userCircle};
}

void VozModelQueryX::install() {
    services::CQRSBridgeService::setQueryMaker([](std::shared_ptr<MVMessageQueueImpl> queue) {
        auto query = std::make_shared<VozModelQueryX>(std::move(queue));
        // The enabling rules of the feature flags read the signed-in user from this model.
        if (auto* features = dynamic_cast<services::FeaturesService*>(
                services::getService<services::IFeaturesService>())) {
            features->setUserSource(
                [weak = std::weak_ptr<VozModelQueryX>(query)]() -> std::optional<FeatureUser> {
                    const auto alive = weak.lock();
                    return alive ? alive->featureUser() : std::nullopt;
                });
        }
        return query;
    });
}

std::shared_ptr<VozModelQueryX> modelQuery() {
    const auto* bridge = services::getService<services::ICQRSBridgeService>();
    return bridge ? bridge->modelQuery() : nullptr;
}

vizevod::VozClock::time_point serverTimeNow() {
    return vizevod::VozClock::now();
}

} // namespace F2
