#include "services/features/FeaturesService.h"

#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ProcessValues.h"
#include "engine/core/AppCore.h"
#include "engine/core/AppCoreCommon.h"
#include "engine/core/LocalStorage.h"
#include "engine/io/TrafficRecorder.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonValue.h"
#include "engine/ui/element/UIEnvironment.h"
#include "services/commands/MVMessageData.h"
#include "services/features/FeatureDefaults.h"
#include "services/features/FeatureRecordArray.h"
#include "services/model/FeatureEvents.h"
#include "services/model/Fnv1a.h"
#include "services/model/ModelEvents.h"
#include "services/registry/IMessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/VozAnalyticEvent.h"
#include "services/wsapi/WebsocketSession.h"

#include <cstdlib>

namespace F2::services {

namespace {

using json::JsonValue;

constexpr const char* kFeaturesRecord = "SOCKET features";
constexpr const char* kFeatureUpdatedRecord = "SOCKET feature-updated";

std::shared_ptr<const VozFeatureData> makeRecord(std::string name, bool isEnabled, std::string status,
                                                 std::string params, std::int32_t version) {
    return std::make_shared<const VozFeatureData>(VozFeatureData{
        std::move(name), isEnabled, std::move(status), std::move(params), std::string(), version});
}

// What a log line shows of a received text: enough to recognise it.
std::string excerpt(const std::string& text) {
    constexpr std::size_t kShown = 200;
    return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
}

std::string compactText(const JsonValue& value) {
    const json::ByteArray bytes = json::serialize(value, false);
    return std::string(bytes.begin(), bytes.end());
}

template <typename Table> std::vector<std::shared_ptr<const VozFeatureData>> recordsOf(const Table& table) {
    std::vector<std::shared_ptr<const VozFeatureData>> records;
    records.reserve(table.size());
    for (const auto& [key, record] : table)
        records.push_back(record);
    return records;
}

// The exchange of the request that a socket record answers, as succeeded or failed.
void recordTraffic(const MVMessageData& record, bool succeeded) {
    if (!record.payload || !trafficRecorderActive())
        return;
    TrafficRecord traffic;
    traffic.setRequest(std::const_pointer_cast<NetworkTrafficEvent>(
        std::static_pointer_cast<const NetworkTrafficEvent>(record.payload)));
    traffic.setSucceeded(succeeded);
    traffic.finish();
}

AppCore* dataFolderFiles() {
    AppCoreCommon* core = AppCoreCommon::instance();
    return core ? core->platform() : nullptr;
}

} // namespace

std::uint64_t featureKey(const std::string& name, std::int32_t version) {
    // The name counts up to its first NUL, as the platform's C strings do.
    const std::string_view text(name.c_str());
    return static_cast<std::uint64_t>(fnv1a(text) ^ fnv1a(version));
}

FeaturesService::FeaturesService(UserSource users)
    : m_users(std::move(users)) {}

FeaturesService::~FeaturesService() = default;

const std::vector<ContractId>& FeaturesService::contracts() const {
    static const std::vector<ContractId> list{contractId<IFeaturesService>()};
    return list;
}

void* FeaturesService::query(ContractId contract) {
    return contract == contractId<IFeaturesService>() ? static_cast<IFeaturesService*>(this) : nullptr;
}

bool FeaturesService::developerMode() {
    return UIDebugSwitches::developerMode();
}

bool FeaturesService::start(ServiceRegistry& registry) {
    if (auto* messages = registry.get<IMessageQueueService>())
        m_bus = messages->queue();
    m_subscriber = std::make_unique<MVMessageSubscriber>(m_bus, "FeaturesService");
    // The defaults first: they give the versions of the overrides stored without one.
    resetToDefaults();
    if (developerMode())
        loadOverrides();
    loadCache(false);
    if (m_bus) {
        m_bus->setDataHandler(
            kFeatureUpdatedRecord,
            [this](const std::shared_ptr<const MVMessageData>& record) { onFeatureUpdated(record); });
        m_bus->setDataHandler(kFeaturesRecord, [this](const std::shared_ptr<const MVMessageData>& record) {
            onFeaturesAnswer(record);
        });
    }
    m_subscriber->subscribe<EventLocalFeatureChange>(
        [this](const std::string& name, bool isEnabled, const std::string& status, const std::string& params,
               std::int32_t version) { setOverride(name, isEnabled, status, params, version); });
    m_subscriber->subscribe<EventLocalFeatureReset>(
        [this](const std::string& name, std::int32_t version) { resetOverride(name, version); });
    m_subscriber->subscribe<EventLocalFeatureResetAll>([this] { resetAllOverrides(); });
    m_subscriber->subscribe<EventFullProfile>([this] { onFullProfile(); });
    m_subscriber->subscribe<EventHTTPFeaturesReceived>([this](const std::string& text) {
        if (!applyFullList(text))
            getLogger().error("The HTTPS feature list was not applied: {}", excerpt(text));
    });
    m_subscriber->subscribe<EventAfterProfile>([this] {
        loadCache(true);
        m_subscriber->unsubscribe<EventAfterProfile>();
    });
    if (const LocalStorage* storage = AppCoreCommon::localStorage())
        m_identity = storage->getValue(kIdentityKey);
    return true;
}

void FeaturesService::stop() {
    if (m_bus) {
        m_bus->setDataHandler(kFeatureUpdatedRecord, {});
        m_bus->setDataHandler(kFeaturesRecord, {});
    }
    m_subscriber.reset();
}

std::shared_ptr<const VozFeatureData> FeaturesService::lookUp(std::uint64_t key) const {
    if (developerMode()) {
        if (const auto local = m_localOverrides.find(key); local != m_localOverrides.end())
            return local->second;
    }
    const auto found = m_features.find(key);
    return found == m_features.end() ? nullptr : found->second;
}

void FeaturesService::store(Table& table, std::shared_ptr<const VozFeatureData> record) {
    const std::uint64_t key = featureKey(record->name, record->version);
    table[key] = std::move(record);
}

std::vector<std::pair<std::int32_t, std::string>> FeaturesService::listFeatures() const {
    std::vector<std::pair<std::int32_t, std::string>> listed;
    listed.reserve(m_features.size());
    for (const auto& [key, record] : m_features)
        listed.emplace_back(record->version, record->name);
    if (developerMode()) {
        for (const auto& [key, record] : m_localOverrides) {
            const bool known = std::any_of(listed.begin(), listed.end(),
                                           [&](const auto& pair) { return pair.second == record->name; });
            if (!known)
                listed.emplace_back(record->version, record->name);
        }
    }
    return listed;
}

std::shared_ptr<const VozFeatureData> FeaturesService::getFeature(const std::string& name,
                                                                  std::int32_t version) const {
    return lookUp(featureKey(name, version));
}

std::shared_ptr<const VozFeatureData> FeaturesService::getFeature(const std::string& name) const {
    return getFeature(name, currentVersion(name));
}

std::int32_t FeaturesService::currentVersion(const std::string& name) const {
    const auto found = m_currentVersions.find(name);
    return found == m_currentVersions.end() ? 1 : found->second;
}

bool FeaturesService::isInstrumentTypeEnabled(std::int32_t type) const {
    const char* feature = instrumentTypeFeature(type);
    return feature && isEnabled(feature);
}

bool FeaturesService::isEnabled(const std::string& name, std::int32_t version) const {
    const auto record = getFeature(name, version);
    return record && record->isEnabled;
}

bool FeaturesService::isEnabled(const std::string& name) const {
    return isEnabled(name, currentVersion(name));
}

bool FeaturesService::isNotDisabled(const std::string& name, std::int32_t version) const {
    if (!m_ready)
        return false;
    const auto record = getFeature(name, version);
    return record && record->status != "disabled";
}

bool FeaturesService::isNotDisabled(const std::string& name) const {
    return isNotDisabled(name, currentVersion(name));
}

bool FeaturesService::isLocallyOverridden(const std::string& name, std::int32_t version) const {
    return developerMode() && m_localOverrides.count(featureKey(name, version)) != 0;
}

bool FeaturesService::isLocallyOverridden(const std::string& name) const {
    return isLocallyOverridden(name, currentVersion(name));
}

void FeaturesService::resetToDefaults() {
    m_features.clear();
    m_ready = false;
    m_receivedKeys.clear();
    for (const FeatureDefault& row : builtInFeatureDefaults()) {
        std::string status = !row.params.empty() ? row.params : (row.isEnabled ? "enabled" : "disabled");
        store(m_features, makeRecord(row.name, row.isEnabled, std::move(status), row.params, row.version));
        m_currentVersions[row.name] = row.version;
    }
}

void FeaturesService::announce(const std::shared_ptr<const VozFeatureData>& record,
                               const std::string& category, std::int32_t version) {
    if (!record || !m_bus)
        return;
    m_bus->postLater<EventFeatureChange>(record->name, version);
    const bool fromPlatform = category == kFeatureCategory && record->status != "disabled";
    if (record->name == "platform-troubles") {
        if (fromPlatform)
            m_bus->postLater<EventShowPlatformTroubles>(record->status);
    } else if (record->name == "default-tp-percent") {
        if (fromPlatform)
            m_bus->postLater<EventSetTakeProfitValue>(0, std::atof(record->status.c_str()));
    } else if (record->name == "dwj-user-regulation") {
        updateRegulation();
    }
}

void FeaturesService::announceUnreceived() {
    for (const auto& [key, record] : m_features) {
        if (m_receivedKeys.count(key) == 0)
            announce(record, record->category, record->version);
    }
}

void FeaturesService::updateRegulation() {
    m_regulated.reset();
    const auto record = getFeature("dwj-user-regulation");
    if (!record || !record->isEnabled)
        return;
    const JsonValue params = json::parseString(record->params);
    if (params.isObject() && params.get("is_regulated").isBool())
        m_regulated = params.get("is_regulated").asBool();
}

void FeaturesService::onFullProfile() {
    if (m_profileHandled)
        return;
    const std::optional<FeatureUser> user = m_users ? m_users() : std::nullopt;
    if (!user)
        return;
    m_profileHandled = true;
    m_subscriber->unsubscribe<EventFullProfile>();
    if (m_ready)
        return;
    const bool enabled = user->countryId != 43;
    for (const char* name : {"crypto-instrument", "forex-instrument", "digital-instrument", "cfd-instrument",
                             "margin-cfd-instrument", "margin-crypto-instrument", "margin-forex-instrument",
                             "exchange-instrument"}) {
        store(m_features,
              makeRecord(name, enabled, enabled ? "enabled" : "disabled", "", currentVersion(name)));
    }
}

bool FeaturesService::applyFullList(const std::string& text) {
    bool ok = false;
    std::string error;
    const JsonValue root = json::parseString(text, &ok, &error);
    if (!ok || !root.isObject() || !root.get("features").isArray())
        return false;
    resetToDefaults();
    const std::optional<FeatureUser> user = m_users ? m_users() : std::nullopt;
    for (const JsonValue& element : root.get("features").asArray()) {
        auto record = readServerFeature(element, user);
        if (!record) {
            if (!isWellFormedFeature(element))
                getLogger().error("Feature list element skipped: {}", excerpt(compactText(element)));
            continue;
        }
        const std::uint64_t key = featureKey(record->name, record->version);
        m_features[key] = record;
        m_receivedKeys.insert(key);
        announce(record, record->category, record->version);
    }
    announceUnreceived();
    const JsonValue& identity = root.get("identity");
    m_identity = identity.isScalar() ? identity.asString() : std::string();
    if (LocalStorage* storage = AppCoreCommon::localStorage(); storage && !m_identity.empty())
        storage->setValue(kIdentityKey, m_identity);
    m_ready = true;
    writeCache();
    return true;
}

void FeaturesService::onFeaturesAnswer(const std::shared_ptr<const MVMessageData>& record) {
    if (!record)
        return;
    const std::string& text = record->data;
    const std::string front = websocketFront();
    getLogger().trace(" front   {}     {}", front.empty() ? "undef" : front, text);
    const bool ok = applyFullList(text);
    recordTraffic(*record, ok);
    if (!ok && !m_ready) {
        // The table stays as it is (the defaults, or the cached list): a broken answer takes nothing away.
        announceUnreceived();
    }
    m_ready = true;
    if (m_bus)
        m_bus->post<CommandFeaturesInitialized>();
    VozAnalyticEvent event(AnalyticEventKind::CustomEvent, "login_step_features");
    event.addStringParam("code", "0");
    event.addStringParam("message", ok ? std::string("ok") : text);
    event.addStringParam("endpoint", apiHost());
    if (m_bus)
        m_bus->postLater<EventAnalyticsFlush>(event);
    if (!ok)
        getLogger().error("login_step_features failed: {}", excerpt(text));
}

void FeaturesService::onFeatureUpdated(const std::shared_ptr<const MVMessageData>& record) {
    if (!record)
        return;
    getLogger().trace("{}", record->data);
    bool ok = false;
    std::string error;
    const JsonValue root = json::parseString(record->data, &ok, &error);
    const auto feature = ok ? readServerFeature(root, m_users ? m_users() : std::nullopt) : nullptr;
    if (!feature) {
        // Another platform's feature is not for this client; anything else that is not read is a fault.
        if (!ok || !isWellFormedFeature(root))
            getLogger().error("feature-updated ignored: {}", excerpt(record->data));
        return;
    }
    m_ready = true;
    const std::uint64_t key = featureKey(feature->name, feature->version);
    m_features[key] = feature;
    announce(feature, feature->category, feature->version);
    writeCache();
}

void FeaturesService::loadCache(bool announcing) {
    if (m_ready)
        return;
    const LocalStorage* storage = AppCoreCommon::localStorage();
    if (!storage)
        return;
    const auto stored = readFeatureArray(storage->getValue(kCacheKey));
    if (!stored)
        return;
    m_features.clear();
    for (const StoredFeature& feature : *stored) {
        const std::int32_t version = feature.version.value_or(currentVersion(feature.name));
        store(m_features,
              makeRecord(feature.name, feature.isEnabled, feature.status, feature.params, version));
        if (announcing && m_bus)
            m_bus->postLater<EventFeatureChange>(feature.name, version);
    }
    if (announcing)
        m_ready = true;
}

void FeaturesService::writeCache() const {
    LocalStorage* storage = AppCoreCommon::localStorage();
    if (!storage)
        return;
    storage->setValue(kCacheKey, writeFeatureArray(recordsOf(m_features), false));
}

void FeaturesService::loadOverrides() {
    m_localOverrides.clear();
    const AppCore* files = dataFolderFiles();
    if (!files)
        return;
    const auto stored = readFeatureArray(files->readDataFile(kOverridesFile));
    if (!stored)
        return;
    for (const StoredFeature& feature : *stored) {
        const std::int32_t version = feature.version.value_or(currentVersion(feature.name));
        store(m_localOverrides,
              makeRecord(feature.name, feature.isEnabled, feature.status, feature.params, version));
    }
}

void FeaturesService::writeOverrides() const {
    AppCore* files = dataFolderFiles();
    if (!files)
        return;
    files->writeDataFile(kOverridesFile, writeFeatureArray(recordsOf(m_localOverrides), true));
}

void FeaturesService::setOverride(const std::string& name, bool isEnabled, const std::string& status,
                                  const std::string& params, std::int32_t version) {
    auto record = makeRecord(name, isEnabled, status, params, version);
    store(m_localOverrides, record);
    writeOverrides();
    announce(record, std::string(), kOverrideVersion);
}

void FeaturesService::resetOverride(const std::string& name, std::int32_t version) {
    const std::uint64_t key = featureKey(name, version);
    m_localOverrides.erase(key);
    writeOverrides();
    announce(lookUp(key), std::string(), kOverrideVersion);
}

void FeaturesService::resetAllOverrides() {
    Table removed;
    removed.swap(m_localOverrides);
    writeOverrides();
    for (const auto& [key, record] : removed)
        announce(record, std::string(), kOverrideVersion);
}

} // namespace F2::services
