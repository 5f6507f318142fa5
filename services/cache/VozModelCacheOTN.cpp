#include "services/cache/VozModelCacheOTN.h"

#include "engine/base/Logger.h"
#include "engine/base/ProcessValues.h"
#include "engine/core/LocalStorage.h"
#include "engine/json/JsonText.h"
#include "engine/json/MVJSONReader.h"
#include "engine/net/http/IRequestManager.h"
#include "engine/net/http/IResponse.h"
#include "services/cache/ActivesEvents.h"
#include "services/cache/ActivesJson.h"
#include "services/cache/MarginalQtyInfoData.h"
#include "services/cache/VozExpirationData.h"
#include "services/cache/VozModelCache.h"
#include "services/commands/MVMessageData.h"
#include "services/model/EnumerationNames.h"
#include "services/model/FeatureEvents.h"
#include "services/model/ModelEvents.h"
#include "services/wsapi/VozAnalyticEvent.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

namespace F2 {

namespace {

using actives::integerMember;
using actives::integerOf;
using actives::localisationKey;
using actives::memberOf;
using actives::trimmedText;
using Json = json::JsonValue;

constexpr std::int64_t kNanosPerSecond = 1000000000;
constexpr const char* kResourcesPrefix = "https://[resources_endpoint]";
constexpr std::int32_t kBoomActiveId = 110;

std::string cacheKey(VozOptionType type) {
    return optionTypeToString(type) + "_instruments_cache";
}

// Text of a member by the lenient rules of the list readers: strings as they are, booleans and numbers
// written out; the fallback for anything else.
std::string lenientText(const Json& object, std::string_view key, const std::string& fallback = {}) {
    const Json& value = memberOf(object, key);
    return value.toString(fallback);
}

std::int32_t lenientInt(const Json& object, std::string_view key, std::int32_t fallback) {
    return memberOf(object, key).toInt(fallback);
}

bool lenientBool(const Json& object, std::string_view key, bool fallback) {
    return memberOf(object, key).toBool(fallback);
}

std::string storedText(const Json& object, std::string_view key) {
    return JSON::MVJSONNode::storedText(memberOf(object, key));
}

bool strictBool(const Json& value) {
    if (value.isBool())
        return value.asBool();
    return value.isInteger() && integerOf(value) != 0;
}

void sortByOpen(ScheduleList& schedule) {
    std::stable_sort(schedule.begin(), schedule.end(),
                     [](const auto& a, const auto& b) { return a->open < b->open; });
}

// Intervals from an array of objects with the two named members (64-bit integers, 0 otherwise);
// elements that are not objects, or objects without members, are skipped.
ScheduleList readIntervals(const Json& list, std::string_view openKey, std::string_view closeKey) {
    if (!list.isArray())
        return {};
    std::vector<VozOptionScheduleItemData> intervals;
    intervals.reserve(list.size());
    for (const Json& element : list.asArray()) {
        if (!element.isObject() || element.asObject().empty())
            continue;
        intervals.push_back({integerOf(memberOf(element, openKey)), integerOf(memberOf(element, closeKey))});
    }
    return makeSchedule(intervals);
}

OptionList withoutType(const OptionList& options, VozOptionType type) {
    OptionList kept;
    for (const auto& option : options) {
        if (option && option->type != type)
            kept.push_back(option);
    }
    return kept;
}

std::shared_ptr<VozActiveData> fillCurrencies(std::shared_ptr<VozActiveData> active, const std::string& left,
                                              const std::string& right) {
    if (active->currencyLeftSide.empty() && !left.empty())
        active = active->withCurrencyLeftSide(left);
    if (active->currencyRightSide.empty() && !right.empty())
        active = active->withCurrencyRightSide(right);
    return active;
}

template <int Index, class Value>
std::shared_ptr<VozActiveData> replaced(const std::shared_ptr<VozActiveData>& active, Value value) {
    VozActiveData::Tuple fields = active->toTuple();
    std::get<Index>(fields) = std::move(value);
    return VozActiveData::fromTuple(std::move(fields));
}

std::shared_ptr<VozOptionData> instrumentOfType(const VozActiveData& active, VozOptionType type) {
    for (const auto& option : active.options) {
        if (option && option->type == type)
            return option;
    }
    return nullptr;
}

// The list's items as the readers take them: nothing (logged) when the text is no JSON object or the
// member is no array.
const Json* itemsOf(const JSON::MVJSONReader& reader, std::string_view member, std::string_view what) {
    if (!reader.root()) {
        getLogger().error("{}: the text is no JSON object: {}", what, reader.error());
        return nullptr;
    }
    const Json* items = reader.root()->findValue(member);
    if (!items || !items->isArray()) {
        getLogger().error("{}: \"{}\" is not a list", what, member);
        return nullptr;
    }
    return items;
}

// The list's type by its exact table name; an unknown one is logged, and the list is not read.
VozOptionType listType(const JSON::MVJSONReader& reader, std::string_view what) {
    const std::string name = reader.root()->getString("type");
    const VozOptionType type = optionTypeFromString(name);
    if (type == VozOptionType::Unknown)
        getLogger().error("{}: unknown type \"{}\"", what, name);
    return type;
}

} // namespace

VozModelCacheOTN::VozModelCacheOTN(VozModelCache& cache, ActivesContext activesContext)
    : VozModelCacheBase("VozModelCacheOTN", cache.messageQueue, cache.modelMutex, &cache)
    , context(std::move(activesContext))
    , m_alive(std::make_shared<VozModelCacheOTN*>(this)) {
    instrumentFeatureNames = {
        {VozOptionType::Crypto, "crypto-instrument"},
        {VozOptionType::Cfd, "cfd-instrument"},
        {VozOptionType::Forex, "forex-instrument"},
        {VozOptionType::Digital, "digital-instrument"},
        {VozOptionType::FxOption, "fx-options-instrument"},
        {VozOptionType::MarginalForex, "margin-forex-instrument"},
        {VozOptionType::MarginalCfd, "margin-cfd-instrument"},
        {VozOptionType::MarginalCrypto, "crypto-instrument"},
        {VozOptionType::ExchangeOption, "exchange-instrument"},
    };
    bindHandlers();
    lastGroupId["country"] = 1000;
    lastGroupId["region"] = 1500;
}

VozModelCacheOTN::~VozModelCacheOTN() {
    if (!messageQueue)
        return;
    for (const char* name : {"SOCKET initialization-data", "SOCKET instruments", "SOCKET instruments-changed",
                             "SOCKET active-schedule", "SOCKET active-expirations"})
        messageQueue->setDataHandler(name, nullptr);
}

void VozModelCacheOTN::bindHandlers() {
    if (!messageQueue)
        return;
    using Handler = void (VozModelCacheOTN::*)(const std::shared_ptr<const MVMessageData>&);
    const std::pair<const char*, Handler> dataHandlers[] = {
        {"SOCKET initialization-data", &VozModelCacheOTN::onInitializationData},
        {"SOCKET instruments", &VozModelCacheOTN::onInstrumentsAnswer},
        {"SOCKET instruments-changed", &VozModelCacheOTN::onInstrumentsChanged},
        {"SOCKET active-schedule", &VozModelCacheOTN::onActiveSchedule},
        {"SOCKET active-expirations", &VozModelCacheOTN::onActiveExpirations},
    };
    for (const auto& [name, handler] : dataHandlers) {
        messageQueue->setDataHandler(name,
                                     [this, handler](const std::shared_ptr<const MVMessageData>& record) {
                                         std::lock_guard lock(*modelMutex);
                                         (this->*handler)(record);
                                     });
    }

    subscriber.subscribe<EventFeatureChange>([this](const std::string& name, std::int32_t) {
        if (name == "hide-otc" && context.featureEnabled("hide-otc"))
            requestBrandIcons();
    });
    subscriber.subscribe<CommandOnMarginalUnderlyingList>(
        [this](VozOptionType type, const std::string& text) { readMarginList(type, text, false); });
    subscriber.subscribe<CommandOnExchangeUnderlyingList>(
        [this](const std::string& text) { readExchangeList(text, false); });
    subscriber.subscribe<CommandOnUnderlyingList>(
        [this](const std::string& text, std::chrono::milliseconds duration, std::int32_t status,
               VozOptionType type) { onUnderlyingListAnswer(text, duration, status, type); });
    subscriber.subscribe<CommandOnUnderlyingListChanged>(
        [this](const std::string& text) { readUnderlyingOrItems(text, false, false); });
    subscriber.subscribe<CommandAddBoomActive>([this] { addBoomActive(); });
    instrumentsCacheTimer.setRepeat(false);
    instrumentsCacheTimer.setInterval(10000);
    instrumentsCacheTimer.setCallback([this] { loadInstrumentsCache(); });
    subscriber.subscribe<EventLogoutFinished>([this] { instrumentsCacheTimer.stop(); });
    subscriber.subscribe<CommandLoadInstrumentsCache>([this] { loadInstrumentsCache(); });
    subscriber.subscribe<CommandReplaceCachedActive>(
        [this](const std::shared_ptr<VozActiveData>& active, VozOptionType type) {
            storeActive(active, type);
        });
    subscriber.subscribe<EventLogout>([this](bool) { clearOnLogout(); });
}

// ---- storing ----

std::size_t VozModelCacheOTN::storedPosition(std::int32_t id) {
    const ActiveList& list = owner->actives;
    // The list is the model's: when it changed behind the cache (emptied at a logout), the index is made
    // again.
    if (list.data() != m_indexedData || list.size() != m_indexedSize) {
        m_positions.clear();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i])
                m_positions.emplace(list[i]->id, i);
        }
        m_indexedData = list.data();
        m_indexedSize = list.size();
    }
    const auto found = m_positions.find(id);
    return found != m_positions.end() ? found->second : kNotStored;
}

std::shared_ptr<VozActiveData> VozModelCacheOTN::storedActive(std::int32_t id) {
    const std::size_t at = storedPosition(id);
    return at != kNotStored ? owner->actives[at] : nullptr;
}

void VozModelCacheOTN::storeActive(std::shared_ptr<VozActiveData> active, VozOptionType type) {
    if (!active || active->options.empty())
        return;
    std::lock_guard lock(*modelMutex);
    if (type == context.cfdType()) {
        if (!instrumentOfType(*active, type))
            return;
        std::vector<std::string>& categories = cfdCategories[type];
        if (std::find(categories.begin(), categories.end(), active->activeType) == categories.end()) {
            messageQueue->postLater<EventNewCfdCategoryDetected>();
            categories.push_back(active->activeType);
            std::stable_sort(categories.begin(), categories.end(),
                             [](const std::string& a, const std::string& b) {
                                 return cfdCategoryOrder(a) < cfdCategoryOrder(b);
                             });
        }
    }
    // An asset without a ticker keeps the one stored before.
    if (active->ticker.empty()) {
        if (auto known = activesById.find(active->id); known != activesById.end() && known->second)
            active = active->withTicker(known->second->ticker);
    }
    activesById[active->id] = active;

    ActiveList& list = owner->actives;
    if (const std::size_t at = storedPosition(active->id); at != kNotStored) {
        list[at] = active;
    } else {
        m_positions[active->id] = list.size();
        list.push_back(active);
        m_indexedData = list.data();
        m_indexedSize = list.size();
    }
    owner->activesByType.clear();
    owner->recordsByName.clear();

    for (const auto& option : active->options) {
        if (!option)
            continue;
        auto& ids =
            availableActives[AssetCategoryId::defaultForInstrumentType(option->type, active->activeType)];
        if (option->suspended)
            ids.erase(active->id);
        else
            ids.insert(active->id);
    }
    messageQueue->postLater<EventActiveWasUpdated>(active->id);
}

void VozModelCacheOTN::saveInstrumentsCache(VozOptionType type, const std::string& text) {
    const auto entry = instrumentFeatureNames.find(type);
    if (entry == instrumentFeatureNames.end()) {
        getLogger().error("Try to save unexpected instrument category: {}", optionTypeToString(type));
        return;
    }
    if (!context.featureEnabled(entry->second) || savedInstrumentTypes.count(type))
        return;
    savedInstrumentTypes.insert(type);
    if (LocalStorage* storage = context.localStorage())
        storage->setValue(cacheKey(type), text);
}

void VozModelCacheOTN::loadInstrumentsCache() {
    if (instrumentsCacheLoaded)
        return;
    instrumentsCacheLoaded = true;
    LocalStorage* storage = context.localStorage();
    if (!storage)
        return;
    for (const auto& [type, feature] : instrumentFeatureNames) {
        if (!context.featureEnabled(feature))
            continue;
        const std::string value = storage->getValue(cacheKey(type), {});
        bool received = false;
        {
            std::lock_guard lock(*modelMutex);
            received = owner->instrumentTypeSet.count(static_cast<std::int32_t>(type)) != 0;
        }
        if (value.empty() || received)
            continue;
        switch (type) {
        case VozOptionType::Digital:
        case VozOptionType::FxOption:
            readUnderlyingOrItems(value, true, true);
            break;
        case VozOptionType::Cfd:
        case VozOptionType::Forex:
        case VozOptionType::Crypto:
            readInstrumentsList(value, true, true);
            break;
        case VozOptionType::MarginalForex:
        case VozOptionType::MarginalCfd:
        case VozOptionType::MarginalCrypto:
            readMarginList(type, value, true);
            break;
        case VozOptionType::ExchangeOption:
            readExchangeList(value, true);
            break;
        default:
            getLogger().error("Try to load unexpected instrument category cache");
            break;
        }
    }
}

void VozModelCacheOTN::clearOnLogout() {
    std::lock_guard lock(*modelMutex);
    owner->instrumentTypeSet.clear();
    owner->activeIcons.clear();
    cfdCategories.clear();
    activesById.clear();
    groupsByKind.clear();
    availableActives.clear();
}

void VozModelCacheOTN::announceInstruments(VozOptionType type) {
    messageQueue->postLater<EventInstrumentReceived>(static_cast<std::int32_t>(type));
}

// ---- merging ----

std::string VozModelCacheOTN::iconImageOr(std::int32_t id, const std::string& fallback,
                                          bool prefixFallback) const {
    const auto icon = owner->activeIcons.find(id);
    if (icon != owner->activeIcons.end() && icon->second && !icon->second->image.empty())
        return kResourcesPrefix + icon->second->image;
    return prefixFallback ? kResourcesPrefix + fallback : fallback;
}

OptionList VozModelCacheOTN::readOptionInstruments(const JSON::MVJSONNode& option, VozOptionType type,
                                                   const JSON::MVJSONNode& asset) const {
    using Node = JSON::MVJSONNode;
    enum { Profit, ExpTime, Count, ExpirationTimes, StartTime, Special };
    const auto ofOption =
        option.findValues<6>({"profit", "exp_time", "count", "expiration_times", "start_time", "special"});
    enum {
        IsBuyback,
        Name,
        Deadtime,
        BuybackDeadtime,
        RolloverEnabled,
        RolloverCommission,
        Schedule,
        IsSuspended
    };
    const auto ofAsset =
        asset.findValues<8>({"is_buyback", "name", "deadtime", "buyback_deadtime", "rollover_enabled",
                             "rollover_commission", "schedule", "is_suspended"});

    auto instrument = std::make_shared<VozOptionData>();
    instrument->type = type;
    if (const Json* profit = ofOption[Profit]; profit && profit->isObject()) {
        const auto rates = Node(*profit).findValues<2>({"commission", "commission_vip_diff"});
        instrument->commission = Node::doubleOf(rates[0]);
        instrument->commissionVipDiff = Node::doubleOf(rates[1]);
    }
    instrument->expTime = Node::intOf(ofOption[ExpTime]);
    instrument->count = Node::intOf(ofOption[Count]);
    if (const Json* times = ofOption[ExpirationTimes]; times && times->isArray()) {
        instrument->expirationTimes.reserve(times->size());
        for (const Json& time : times->asArray())
            instrument->expirationTimes.push_back(static_cast<std::int32_t>(integerOf(time)));
    }
    instrument->startTime = Node::int64Of(ofOption[StartTime]);
    if (const Json* special = ofOption[Special]; special && special->isObject()) {
        for (const auto& [key, entry] : special->asObject()) {
            const auto time =
                static_cast<std::int64_t>(static_cast<std::int32_t>(std::strtol(key.c_str(), nullptr, 10)));
            instrument->specialExpirations[time] = localisationKey(storedText(entry, "title"));
        }
    }
    instrument->isBuyback = Node::int64Of(ofAsset[IsBuyback]) == 1;
    const std::string name = localisationKey(Node::textOf(ofAsset[Name]));
    instrument->underlying = name.size() > 8 ? name.substr(8) : std::string();
    instrument->deadtime = Node::intOf(ofAsset[Deadtime]);
    instrument->buybackDeadtime = Node::intOf(ofAsset[BuybackDeadtime]);
    if (context.featureEnabled("bo-rollover")) {
        instrument->rolloverEnabled = Node::boolOf(ofAsset[RolloverEnabled]);
        instrument->rolloverCommission = Node::intOf(ofAsset[RolloverCommission]);
    }
    if (const Json* schedule = ofAsset[Schedule]; schedule && schedule->isArray()) {
        // A week or two of intervals fits on the stack.
        std::array<VozOptionScheduleItemData, 16> local;
        std::vector<VozOptionScheduleItemData> large;
        if (schedule->size() > local.size())
            large.resize(schedule->size());
        const std::span<VozOptionScheduleItemData> intervals =
            large.empty() ? std::span(local) : std::span(large);
        std::size_t count = 0;
        for (const Json& interval : schedule->asArray()) {
            if (!interval.isArray() || interval.size() != 2 || !interval.at(0).isInteger() ||
                !interval.at(1).isInteger())
                continue;
            intervals[count++] = {integerOf(interval.at(0)), integerOf(interval.at(1))};
        }
        instrument->schedule = makeSchedule(intervals.first(count));
    }
    const VozOptionType governing =
        type == VozOptionType::Blitz ? VozOptionType::Blitz : VozOptionType::Binary;
    instrument->suspended = Node::boolOf(ofAsset[IsSuspended]) || !context.instrumentTypeEnabled(governing);
    return OptionList{std::move(instrument)};
}

void VozModelCacheOTN::applyInitActive(std::string_view key, const JSON::MVJSONNode& asset,
                                       VozOptionType storeType, VozOptionType instrumentType) {
    using Node = JSON::MVJSONNode;
    const std::optional<std::int32_t> id = actives::parseIdKey(key);
    if (!id)
        return;
    enum { Option, Precision, Name, Ticker, ActiveType, GroupId, Image };
    const auto ofAsset =
        asset.findValues<7>({"option", "precision", "name", "ticker", "active_type", "group_id", "image"});
    std::lock_guard lock(*modelMutex);
    const std::shared_ptr<VozActiveData> found = storedActive(*id);
    OptionList options = found ? found->options : OptionList{};
    if (const Json* option = ofAsset[Option]; option && option->isObject()) {
        for (auto& instrument : readOptionInstruments(Node(*option), instrumentType, asset)) {
            auto same = std::find_if(options.begin(), options.end(),
                                     [&](const auto& o) { return o && o->type == instrument->type; });
            if (same != options.end())
                *same = std::move(instrument);
            else
                options.push_back(std::move(instrument));
        }
    }
    std::shared_ptr<VozActiveData> result;
    if (found) {
        result = found->withOptions(std::move(options));
    } else {
        const Json* precision = ofAsset[Precision];
        result = std::make_shared<VozActiveData>(
            *id, localisationKey(Node::textOf(ofAsset[Name])), Node::textOf(ofAsset[Ticker]),
            Node::textOf(ofAsset[ActiveType]), std::vector<std::int32_t>{Node::intOf(ofAsset[GroupId])},
            precision && precision->isInteger() ? Node::intOf(precision) : 6, std::move(options),
            iconImageOr(*id, Node::textOf(ofAsset[Image]), true), std::string(), std::string(),
            std::vector<std::shared_ptr<const void>>{});
    }
    storeActive(std::move(result), storeType);
}

std::int32_t VozModelCacheOTN::groupIdFor(const std::string& kind, const std::string& name) {
    auto& groups = groupsByKind[kind];
    for (const auto& group : groups) {
        if (group && group->name.toUtf8() == name)
            return group->id;
    }
    const std::int32_t id = lastGroupId[kind] + 1;
    groups.push_back(std::make_shared<VozActiveGroupData>(VozActiveGroupData{id, UString::fromUtf8(name)}));
    lastGroupId[kind] = id;
    return id;
}

std::shared_ptr<VozActiveData> VozModelCacheOTN::addTagGroups(std::shared_ptr<VozActiveData> active,
                                                              const Json& tags, const std::string& kind) {
    const Json& names = memberOf(tags, kind);
    if (!names.isArray())
        return active;
    for (const Json& element : names.asArray()) {
        const std::int32_t id = groupIdFor(kind, actives::asciiLower(JSON::MVJSONNode::storedText(element)));
        if (std::find(active->groupIds.begin(), active->groupIds.end(), id) == active->groupIds.end()) {
            std::vector<std::int32_t> ids = active->groupIds;
            ids.push_back(id);
            active = replaced<VozActiveData::GroupIds>(active, std::move(ids));
        }
    }
    return active;
}

void VozModelCacheOTN::addBoomActive() {
    std::lock_guard lock(*modelMutex);
    const std::shared_ptr<VozActiveData> found = storedActive(kBoomActiveId);
    OptionList options = found ? found->options : OptionList{};
    auto boom = std::make_shared<VozOptionData>();
    boom->type = VozOptionType::Boom;
    boom->deadtime = 15;
    boom->isBuyback = true;
    boom->underlying = "underlying";
    auto same = std::find_if(options.begin(), options.end(),
                             [](const auto& o) { return o && o->type == VozOptionType::Boom; });
    if (same != options.end())
        *same = boom;
    else
        options.push_back(boom);
    std::shared_ptr<VozActiveData> result;
    if (found) {
        result = found->withOptions(std::move(options));
    } else {
        // The integration servers carry an icon of their own.
        const bool integration = apiHost().find("int.") != std::string::npos;
        result = std::make_shared<VozActiveData>(
            kBoomActiveId, "desktop.Volatility Index", "BMW", std::string(), std::vector<std::int32_t>{2}, 6,
            std::move(options),
            std::string(kResourcesPrefix) + (integration ? "/storage/public/cp/65/79k2ih034psge7b0.png"
                                                         : "/storage/public/cp/jv/fl1stlnrdtei6gdg.png"),
            std::string(), std::string(), std::vector<std::shared_ptr<const void>>{});
    }
    storeActive(std::move(result), VozOptionType::Boom);
}

std::unordered_map<std::int32_t, std::shared_ptr<VozActiveIcon>>
VozModelCacheOTN::readBrandIcons(const std::string& text) {
    std::unordered_map<std::int32_t, std::shared_ptr<VozActiveIcon>> icons;
    bool ok = false;
    const Json root = json::parseString(text, &ok);
    if (!ok || !root.isObject())
        return icons;
    for (const auto& [key, value] : root.asObject()) {
        if (!value.isObject())
            continue;
        const std::optional<std::int32_t> id = actives::parseIdKey(key);
        if (!id) {
            getLogger().error("brand icons: a key is not an asset id: {}", key);
            continue;
        }
        std::string image = lenientText(value, "image");
        if (!image.empty() && image.front() != '/')
            image.insert(image.begin(), '/');
        icons[*id] = std::make_shared<VozActiveIcon>(
            VozActiveIcon{std::move(image), lenientText(value, "image_prefix")});
    }
    return icons;
}

void VozModelCacheOTN::onBrandIconsReceived(const std::string& url, bool ok, std::int32_t status,
                                            const std::string& body) {
    if (!ok) {
        getLogger().error("Failed to perform `{}`: {} {}", url, status, body);
        return;
    }
    auto icons = readBrandIcons(body);
    std::lock_guard lock(*modelMutex);
    owner->activeIcons = icons;
    for (const auto& [id, icon] : icons) {
        const std::shared_ptr<VozActiveData> active = storedActive(id);
        if (!active || active->options.empty() || !active->options.front())
            continue;
        storeActive(replaced<VozActiveData::Image>(active, icon->image), active->options.front()->type);
        messageQueue->postLater<EventActiveIconWasUpdated>(id);
    }
}

void VozModelCacheOTN::requestBrandIcons() {
    core::http::IRequestManager* manager = context.requestManager ? context.requestManager() : nullptr;
    if (!manager) {
        getLogger().error("No HTTP client for the brand icons");
        return;
    }
    const std::string url = apiScheme() + "//" + apiHost() + "/v1/brand/icons";
    std::shared_ptr<core::http::IResponse> reply = manager->get(core::http::Request(core::http::Uri(url)));
    if (!reply)
        return;
    m_iconReply = reply;
    // The reply finishes on a worker thread; the icons are applied on the main thread, by a cache still
    // alive.
    reply->onFinished([queue = messageQueue, alive = std::weak_ptr<VozModelCacheOTN*>(m_alive),
                       url](core::http::IResponse& finished) {
        const std::int32_t status = finished.statusCode();
        const bool ok = finished.error() == core::http::IResponse::NoError && status >= 200 && status < 300;
        const std::vector<std::uint8_t> bytes = finished.readAllBytes();
        std::string body(bytes.begin(), bytes.end());
        queue->pushTask([alive, url, ok, status, body = std::move(body)] {
            if (const auto cache = alive.lock()) {
                (*cache)->m_iconReply.reset();
                (*cache)->onBrandIconsReceived(url, ok, status, body);
            }
        });
    });
}

// ---- initialization data ----

void VozModelCacheOTN::applyTurboLike(std::string_view key, const JSON::MVJSONNode& asset,
                                      VozOptionType type) {
    const std::optional<std::int32_t> id = actives::parseIdKey(key);
    if (!id)
        return;
    std::lock_guard lock(*modelMutex);
    const std::shared_ptr<VozActiveData> found = storedActive(*id);
    if (!found) {
        applyInitActive(key, asset,
                        type == VozOptionType::Blitz ? VozOptionType::Blitz : VozOptionType::Binary, type);
        return;
    }
    OptionList options;
    if (const Json* option = asset.findValue("option"); option && option->isObject())
        options = readOptionInstruments(JSON::MVJSONNode(*option), type, asset);
    // The new instrument comes first; an earlier one of its type is dropped, so each type stays once.
    options.reserve(options.size() + found->options.size());
    for (const auto& current : found->options) {
        if (current && current->type != type)
            options.push_back(current);
    }
    storeActive(found->withOptions(std::move(options)), type);
}

void VozModelCacheOTN::onInitializationData(const std::shared_ptr<const MVMessageData>& record) {
    static const std::string none;
    const std::string& text = record ? record->data : none;
    getLogger().trace("parse binary: {}", text);
    const JSON::MVJSONReader reader(text);
    const JSON::MVJSONNode* root = reader.root();
    bool success = false;
    const auto actives = [](const JSON::MVJSONNode* list) -> const Json* {
        const Json* found = list ? list->findValue("actives") : nullptr;
        return found && found->isObject() ? found : nullptr;
    };
    const Json* binary = root ? root->findValue("binary") : nullptr;
    const Json* turbo = root ? root->findValue("turbo") : nullptr;
    if (binary && turbo && binary->isObject() && turbo->isObject()) {
        const JSON::MVJSONNode binaryNode(*binary);
        const JSON::MVJSONNode turboNode(*turbo);
        owner->buybackEnabled = root->getInt64("is_buyback") == 1;
        for (VozOptionType type : {VozOptionType::Binary, VozOptionType::Turbo, VozOptionType::Blitz})
            owner->instrumentTypeSet.insert(static_cast<std::int32_t>(type));

        const auto applyEach = [](const Json* list, const auto& apply) {
            for (const auto& [key, asset] : list->asObject()) {
                if (!actives::parseIdKey(key)) {
                    getLogger().error("initialization-data: an asset's key is not an id: {}", key);
                    continue;
                }
                if (!asset.isObject()) {
                    getLogger().error("initialization-data: asset {} is no object", key);
                    continue;
                }
                apply(key, JSON::MVJSONNode(asset));
            }
        };
        if (const Json* list = actives(&binaryNode)) {
            success = true;
            applyEach(list, [this](const std::string& key, const JSON::MVJSONNode& asset) {
                applyInitActive(key, asset, VozOptionType::Binary, VozOptionType::Binary);
            });
        }
        const Json* turboList = actives(&turboNode);
        success = success && turboList;
        if (success) {
            applyEach(turboList, [this](const std::string& key, const JSON::MVJSONNode& asset) {
                applyTurboLike(key, asset, VozOptionType::Turbo);
            });
        }
        if (const Json* blitz = root->findValue("blitz")) {
            const JSON::MVJSONNode blitzNode(*blitz);
            const Json* blitzList = blitz->isObject() ? actives(&blitzNode) : nullptr;
            success = success && blitzList;
            if (success) {
                applyEach(blitzList, [this](const std::string& key, const JSON::MVJSONNode& asset) {
                    applyTurboLike(key, asset, VozOptionType::Blitz);
                });
            }
        }
        const Json* groups = root->findValue("groups");
        success = success && groups && groups->isObject();
        if (success) {
            std::vector<std::shared_ptr<VozActiveGroupData>> read;
            read.reserve(groups->size());
            for (const auto& [key, value] : groups->asObject()) {
                const std::optional<std::int32_t> id = actives::parseIdKey(key);
                if (!id) {
                    getLogger().error("initialization-data: a group's key is not an id: {}", key);
                    continue;
                }
                read.push_back(std::make_shared<VozActiveGroupData>(VozActiveGroupData{
                    *id, UString::fromUtf8(localisationKey(JSON::MVJSONNode::storedText(value)))}));
            }
            messageQueue->post<CommandActiveGroupsConfigurationReceived>(std::move(read));
        }
        instrumentsCacheTimer.start();
        for (VozOptionType type : {VozOptionType::Turbo, VozOptionType::Binary, VozOptionType::Blitz}) {
            if (context.instrumentTypeEnabled(type))
                announceInstruments(type);
        }
    }

    VozAnalyticEvent event(AnalyticEventKind::CustomEvent, "login_step_assets");
    event.addStringParam("code", "0");
    event.addStringParam("message", success ? std::string("ok") : text);
    event.addStringParam("endpoint", apiHost());
    messageQueue->postLater<EventAnalyticsFlush>(event);
    if (!success)
        getLogger().error("login_step_assets failed: {}", text);
}

void VozModelCacheOTN::onActiveSchedule(const std::shared_ptr<const MVMessageData>& record) {
    const JSON::MVJSONReader reader(record ? record->data : std::string());
    const Json* items = itemsOf(reader, "items", "active-schedule");
    if (!items)
        return;
    const VozOptionType type = parseOptionType(reader.root()->getString("instrument_type"));
    if (type == VozOptionType::Unknown) {
        getLogger().error("active-schedule: unknown instrument type \"{}\"",
                          reader.root()->getString("instrument_type"));
        return;
    }
    for (const Json& item : items->asArray()) {
        std::lock_guard lock(*modelMutex);
        const std::optional<std::int32_t> id = integerMember(item, "active_id");
        if (!id)
            continue;
        const std::shared_ptr<VozActiveData> active = storedActive(*id);
        const std::shared_ptr<VozOptionData> instrument = active ? instrumentOfType(*active, type) : nullptr;
        const Json& schedule = memberOf(item, "schedule");
        if (!instrument || !schedule.isArray())
            continue;
        ScheduleList intervals = readIntervals(schedule, "from", "to");
        sortByOpen(intervals);
        OptionList options = active->options;
        for (auto& option : options) {
            if (option == instrument)
                option = instrument->withSchedule(intervals);
        }
        storeActive(active->withOptions(std::move(options)), type);
    }
}

std::int64_t VozModelCacheOTN::readExpirations(const Json& items, VozOptionType type,
                                               const std::string& underlying) {
    const ExpirationKey key{type, underlying};
    if (!items.isArray() || items.asArray().empty()) {
        owner->timedEntriesByKey.erase(key);
        return 0;
    }
    auto& entries = owner->timedEntriesByKey[key];
    entries.clear();
    entries.reserve(items.size());
    for (const Json& item : items.asArray()) {
        auto entry = std::make_shared<VozExpirationData>();
        entry->expiration = integerOf(memberOf(item, "expiration")) * kNanosPerSecond;
        entry->deadtime = integerOf(memberOf(item, "deadtime")) * kNanosPerSecond;
        entries.push_back(std::move(entry));
    }
    const std::int64_t first = entries.front()->expiration;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a->expiration < b->expiration; });
    return first;
}

void VozModelCacheOTN::onActiveExpirations(const std::shared_ptr<const MVMessageData>& record) {
    if (!record || record->responseCode != 2000)
        return;
    const JSON::MVJSONReader reader(record->data);
    const JSON::MVJSONNode* root = reader.root();
    if (!root) {
        getLogger().error("active-expirations: the text is no JSON object: {}", reader.error());
        return;
    }
    const VozOptionType type = parseOptionType(root->getString("instrument_type"));
    const Json* id = root->findValue("active_id");
    const Json* items = root->findValue("items");
    if (type == VozOptionType::Unknown || !id || !id->isInteger() || !items) {
        getLogger().error("active-expirations: no instrument type, asset or items: {}", record->data);
        return;
    }
    const std::shared_ptr<VozActiveData> active = storedActive(root->getInt("active_id"));
    const std::shared_ptr<VozOptionData> instrument = active ? instrumentOfType(*active, type) : nullptr;
    if (!instrument)
        return;
    readExpirations(*items, type, instrument->underlying);
    messageQueue->postLater<EventExpirationsUpdated>(active->id, static_cast<std::int32_t>(type));
}

AssetCategoryId VozModelCacheOTN::categoryOf(std::int32_t activeId, VozOptionType type) const {
    const auto found = activesById.find(activeId);
    if (found == activesById.end() || !found->second)
        return AssetCategoryId::none();
    const bool named = type == VozOptionType::Cfd || type == VozOptionType::Forex ||
                       type == VozOptionType::Crypto || isMarginalOptionType(type);
    AssetCategoryId category =
        AssetCategoryId::defaultForInstrumentType(type, named ? found->second->activeType : std::string());
    return category == AssetCategoryId::none() ? AssetCategoryId::defaultForInstrumentType(type) : category;
}

bool VozModelCacheOTN::hasAvailableActives(const AssetCategoryId& category) {
    return !availableActives[category].empty();
}

// ---- instrument lists ----

void VozModelCacheOTN::onInstrumentsAnswer(const std::shared_ptr<const MVMessageData>& record) {
    const std::string text = record ? record->data : std::string();
    getLogger().trace("{}", text);
    const bool ok = readInstrumentsList(text, false, true);
    if (!ok)
        getLogger().error("instruments: the answer was not read");
}

void VozModelCacheOTN::onInstrumentsChanged(const std::shared_ptr<const MVMessageData>& record) {
    const std::string text = record ? record->data : std::string();
    getLogger().trace("{}", text);
    readInstrumentsList(text, false, false);
}

bool VozModelCacheOTN::readInstrumentsList(const std::string& text, bool fromCache, bool notify) {
    const bool read = context.nonMarginAfterRegistration() ||
                      (!context.hasMarginBalance() && !context.marginAfterRegistration());
    if (!read)
        return true;
    const JSON::MVJSONReader reader(text);
    const Json* instruments = itemsOf(reader, "instruments", "instruments");
    const VozOptionType type = instruments ? listType(reader, "instruments") : VozOptionType::Unknown;
    if (type == VozOptionType::Unknown)
        return false;
    for (const Json& item : instruments->asArray())
        readInstrumentItem(item, type);
    if (!fromCache) {
        owner->instrumentTypeSet.insert(static_cast<std::int32_t>(type));
        if (!instruments->asArray().empty() && instrumentFeatureNames.count(type))
            saveInstrumentsCache(type, text);
    }
    if (notify)
        announceInstruments(type);
    return true;
}

void VozModelCacheOTN::readInstrumentItem(const Json& item, VozOptionType type) {
    const std::optional<std::int32_t> id = integerMember(item, "active_id");
    if (!id) {
        getLogger().error("instruments: an item without an asset id is skipped");
        return;
    }
    const std::string activeType = storedText(item, "active_type");
    ScheduleList schedule = readIntervals(memberOf(item, "schedule"), "open", "close");
    sortByOpen(schedule);

    std::lock_guard lock(*modelMutex);
    std::shared_ptr<VozActiveData> active = storedActive(*id);
    const std::shared_ptr<VozOptionData> previous = active ? instrumentOfType(*active, type) : nullptr;
    const std::string underlying = storedText(item, "underlying");
    std::int64_t firstExpiration = 0;
    if (const Json& expirations = memberOf(item, "expirations"); !expirations.isNull())
        firstExpiration = readExpirations(expirations, type, underlying);

    bool enabled = context.instrumentTypeEnabled(type);
    if (type == VozOptionType::Crypto && firstExpiration > 0)
        enabled = enabled && context.featureEnabled("cfd-expiration");
    else if (activeType == "Intraday Forex")
        enabled = enabled && context.featureEnabled("intraday-forex");

    auto instrument = std::make_shared<VozOptionData>();
    instrument->type = type;
    instrument->reserved0 = previous ? previous->reserved0 : 0;
    instrument->extraInfo = previous ? previous->extraInfo : nullptr;
    instrument->expTime = 10;
    instrument->startTime = firstExpiration / kNanosPerSecond;
    instrument->schedule = std::move(schedule);
    instrument->isBuyback = true;
    instrument->underlying = underlying;
    instrument->suspended = strictBool(memberOf(item, "is_suspended")) || !enabled;
    OptionList options{instrument};

    const std::string ticker = storedText(item, "ticker");
    const std::string left = trimmedText(storedText(item, "currency_left_side"));
    const std::string right = trimmedText(storedText(item, "currency_right_side"));
    if (active) {
        active = fillCurrencies(active, left, right);
        for (const auto& other : withoutType(active->options, type))
            options.push_back(other);
        active = active->withActiveType(activeType)->withOptions(std::move(options))->withTicker(ticker);
    } else {
        active = std::make_shared<VozActiveData>(
            *id, localisationKey(storedText(item, "localization_key")), ticker, activeType,
            std::vector<std::int32_t>{
                static_cast<std::int32_t>(integerOf(memberOf(item, "active_group_id")))},
            6, std::move(options), iconImageOr(*id, storedText(item, "image"), false), left, right,
            std::vector<std::shared_ptr<const void>>{});
    }
    if (const Json& tags = memberOf(item, "tags"); tags.isObject()) {
        active = addTagGroups(std::move(active), tags, "country");
        active = addTagGroups(std::move(active), tags, "region");
    }
    storeActive(std::move(active), type);
}

void VozModelCacheOTN::storeListItem(const Json& item, std::int32_t id,
                                     std::shared_ptr<VozOptionData> instrument, const std::string& activeType,
                                     const std::string& image) {
    const std::string ticker = lenientText(item, "ticker");
    const std::int32_t precision = lenientInt(item, "precision", 6);
    const std::string left = trimmedText(lenientText(item, "currency_left_side"));
    const std::string right = trimmedText(lenientText(item, "currency_right_side"));
    const VozOptionType type = instrument->type;

    std::lock_guard lock(*modelMutex);
    std::shared_ptr<VozActiveData> active = storedActive(id);
    if (active) {
        active = fillCurrencies(active, left, right);
        OptionList options{std::move(instrument)};
        for (const auto& other : withoutType(active->options, type))
            options.push_back(other);
        active = replaced<VozActiveData::Precision>(active, precision)
                     ->withActiveType(activeType)
                     ->withOptions(std::move(options))
                     ->withTicker(ticker);
    } else {
        active = std::make_shared<VozActiveData>(
            id, localisationKey(lenientText(item, "localization_key")), ticker, activeType,
            std::vector<std::int32_t>{lenientInt(item, "active_group_id", 0)}, precision,
            OptionList{std::move(instrument)}, image, left, right,
            std::vector<std::shared_ptr<const void>>{});
    }
    // Exchange lists carry no tags.
    if (const Json& tags = memberOf(item, "tags"); tags.isObject() && type != VozOptionType::ExchangeOption) {
        active = addTagGroups(std::move(active), tags, "country");
        active = addTagGroups(std::move(active), tags, "region");
    }
    storeActive(std::move(active), type);
}

void VozModelCacheOTN::readExchangeList(const std::string& text, bool fromCache) {
    const JSON::MVJSONReader reader(text);
    const Json* items = itemsOf(reader, "items", "exchange list");
    if (!items)
        return;
    for (const Json& item : items->asArray()) {
        const std::optional<std::int32_t> id = integerMember(item, "active_id");
        if (!id) {
            getLogger().error("exchange list: an item without an asset id is skipped");
            continue;
        }
        const std::string ticker = lenientText(item, "ticker");
        const std::string activeType = lenientText(item, "active_type");
        auto instrument = std::make_shared<VozOptionData>();
        instrument->type = VozOptionType::ExchangeOption;
        instrument->expTime = 10;
        instrument->isBuyback = true;
        instrument->underlying = ticker;
        instrument->suspended = lenientBool(item, "is_suspended", true);
        if (const Json& schedule = memberOf(item, "schedule"); schedule.isArray())
            instrument->schedule = readIntervals(schedule, "from", "to");
        storeListItem(item, *id, std::move(instrument), activeType, lenientText(item, "image"));
    }
    if (!fromCache) {
        owner->instrumentTypeSet.insert(static_cast<std::int32_t>(VozOptionType::ExchangeOption));
        saveInstrumentsCache(VozOptionType::ExchangeOption, text);
    }
    announceInstruments(VozOptionType::ExchangeOption);
}

void VozModelCacheOTN::readMarginList(VozOptionType listType, const std::string& text, bool fromCache) {
    if (context.nonMarginAfterRegistration() ||
        !(context.hasMarginBalance() || context.marginAfterRegistration()))
        return;
    const JSON::MVJSONReader reader(text);
    const Json* items = itemsOf(reader, "items", "margin list");
    if (!items)
        return;
    std::vector<std::int32_t> ids;
    for (const Json& item : items->asArray()) {
        const std::optional<std::int32_t> id = integerMember(item, "active_id");
        const std::string typeName = lenientText(item, "active_type");
        const VozOptionType type = optionTypeFromString(typeName);
        if (!id || type == VozOptionType::Unknown) {
            getLogger().error("margin list: an item without an asset id or a known type (\"{}\") is skipped",
                              typeName);
            continue;
        }
        ids.push_back(*id);
        const std::string ticker = lenientText(item, "ticker");
        const std::string category = lenientText(item, "category");

        auto qty = std::make_shared<MarginalQtyInfoData>();
        const dvcalc::BigDecimal unit(dvcalc::BigInteger::fromInt64(1),
                                      type == VozOptionType::MarginalCfd ? -2 : -3);
        const std::string minQty = lenientText(item, "min_qty");
        const std::string qtyStep = lenientText(item, "qty_step");
        qty->minQty =
            !minQty.empty() && minQty != "0" ? dvcalc::BigDecimal::fromString(minQty.c_str()) : unit;
        qty->qtyStep = !qtyStep.empty() ? dvcalc::BigDecimal::fromString(qtyStep.c_str()) : unit;
        qty->typeQty = lenientText(item, "type_qty");
        qty->typeQtyLocalizationKey = lenientText(item, "type_qty_localization_key");
        if (const Json& presets = memberOf(item, "qty_presets"); presets.isArray()) {
            for (const Json& preset : presets.asArray()) {
                std::string value = preset.toString({});
                if (!value.empty())
                    qty->qtyPresets.push_back(std::move(value));
            }
        }
        auto instrument = std::make_shared<VozOptionData>();
        instrument->type = type;
        instrument->expTime = 10;
        instrument->isBuyback = true;
        instrument->underlying = ticker;
        instrument->suspended = lenientBool(item, "is_suspended", true);
        instrument->regulationMode = lenientInt(item, "regulation_mode", 0);
        instrument->qtyInfo = std::move(qty);
        if (const Json& schedule = memberOf(item, "schedule"); schedule.isArray())
            instrument->schedule = readIntervals(schedule, "open", "close");
        storeListItem(item, *id, std::move(instrument), category,
                      iconImageOr(*id, lenientText(item, "image"), false));
    }
    (void)ids; // the overnight fees of these assets are asked by the margin services once they exist
    if (!fromCache) {
        owner->instrumentTypeSet.insert(static_cast<std::int32_t>(listType));
        saveInstrumentsCache(listType, text);
    }
    announceInstruments(listType);
}

// ---- underlying lists ----

void VozModelCacheOTN::onUnderlyingListAnswer(const std::string& text, std::chrono::milliseconds duration,
                                              std::int32_t status, VozOptionType type) {
    const bool ok = readUnderlyingOrItems(text, false, true);
    VozAnalyticEvent event(AnalyticEventKind::System, "get-underlying-list");
    event.setDuration(duration.count());
    event.addStringParam("instrument-type", optionTypeToString(type));
    event.addInt32Param("status", status);
    event.setBoolValue(ok);
    if (!ok)
        event.addInt32Param("reject-status", status);
    messageQueue->postLater<EventAnalytics>(event);
}

bool VozModelCacheOTN::readUnderlyingOrItems(const std::string& text, bool fromCache, bool notify) {
    const JSON::MVJSONReader reader(text);
    if (!reader.root()) {
        getLogger().error("underlying list: the text is no JSON object: {}", reader.error());
        return false;
    }
    if (reader.root()->hasValue("items"))
        return true;
    return readUnderlyingList(text, fromCache, notify);
}

bool VozModelCacheOTN::readUnderlyingList(const std::string& text, bool fromCache, bool notify) {
    const JSON::MVJSONReader reader(text);
    const Json* underlying = itemsOf(reader, "underlying", "underlying list");
    const VozOptionType type = underlying ? listType(reader, "underlying list") : VozOptionType::Unknown;
    if (type == VozOptionType::Unknown)
        return false;
    mergeUnderlyingItems(*underlying, type);
    if (!fromCache) {
        if (!underlying->asArray().empty())
            saveInstrumentsCache(type, text);
        owner->instrumentTypeSet.insert(static_cast<std::int32_t>(type));
    }
    if (notify)
        announceInstruments(type);
    return true;
}

void VozModelCacheOTN::mergeUnderlyingItems(const Json& items, VozOptionType type) {
    for (const Json& item : items.asArray()) {
        const std::optional<std::int32_t> id = integerMember(item, "active_id");
        if (!id) {
            getLogger().error("underlying list: an item without an asset id is skipped");
            continue;
        }
        std::lock_guard lock(*modelMutex);
        const auto cachedEntry = activesById.find(*id);
        const std::shared_ptr<VozActiveData> cached =
            cachedEntry != activesById.end() ? cachedEntry->second : nullptr;
        std::shared_ptr<VozActiveData> parsed = activeFromUnderlyingItem(type, item, *id, cached);
        std::shared_ptr<VozActiveData> active;
        if (cached && !parsed->options.empty()) {
            OptionList options{parsed->options.front()};
            for (const auto& other : withoutType(cached->options, type))
                options.push_back(other);
            active = cached->withOptions(std::move(options));
        } else {
            active = std::move(parsed);
        }
        storeActive(replaced<VozActiveData::Extras>(active, std::vector<std::shared_ptr<const void>>{}),
                    type);
    }
}

std::shared_ptr<VozActiveData>
VozModelCacheOTN::activeFromUnderlyingItem(VozOptionType type, const Json& item, std::int32_t id,
                                           const std::shared_ptr<VozActiveData>& cached) const {
    const std::shared_ptr<VozOptionData> previous = cached ? instrumentOfType(*cached, type) : nullptr;
    auto instrument = std::make_shared<VozOptionData>();
    instrument->type = type;
    instrument->schedule = readIntervals(memberOf(item, "schedule"), "open", "close");
    sortByOpen(instrument->schedule);
    instrument->underlying = storedText(item, "underlying");
    instrument->suspended =
        strictBool(memberOf(item, "is_suspended")) || !context.instrumentTypeEnabled(type);
    instrument->isBuyback = true;
    instrument->deadtime = 15;
    instrument->reserved0 = previous ? previous->reserved0 : 0;
    instrument->extraInfo = previous ? previous->extraInfo : nullptr;
    return std::make_shared<VozActiveData>(
        id, localisationKey(storedText(item, "localization_key")), storedText(item, "ticker"),
        storedText(item, "active_type"),
        std::vector<std::int32_t>{static_cast<std::int32_t>(integerOf(memberOf(item, "active_group_id")))},
        integerMember(item, "precision").value_or(6), OptionList{instrument},
        iconImageOr(id, storedText(item, "image"), false), std::string(), std::string(),
        std::vector<std::shared_ptr<const void>>{});
}

} // namespace F2
