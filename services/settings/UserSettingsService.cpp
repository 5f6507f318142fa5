#include "services/settings/UserSettingsService.h"

#include "engine/base/Logger.h"
#include "engine/core/AppCoreCommon.h"
#include "engine/io/FileSystem.h"
#include "engine/json/JsonText.h"
#include "engine/json/WSMessage.h"
#include "engine/platform/Folders.h"
#include "engine/text/StringUtils.h"
#include "services/cache/VozActiveData.h"
#include "services/cache/VozUserData.h"
#include "services/model/IFeaturesService.h"
#include "services/model/ModelEvents.h"
#include "services/query/VozModelQueryX.h"
#include "services/registry/ICQRSBridgeService.h"
#include "services/registry/IMessageQueueService.h"
#include "services/registry/ServiceRegistry.h"
#include "services/settings/UserSettingsEvents.h"
#include "services/settings/UserSettingsStore.h"
#include "services/wsapi/IWSAPIResponse.h"
#include "services/wsapi/IWSAPIService.h"
#include "services/wsapi/RequestSpec.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <type_traits>

namespace F2::services {

namespace {

constexpr const char* kDrawingsPrefix = "drawings-asset-";
constexpr const char* kChannel = "default";

bool isSuccessStatus(std::int32_t status) {
    return status == 0 || status == 200 || (status >= 2000 && status <= 2999);
}

// The asset id of a drawings section name: every prefix removed, the rest read as a decimal number; none
// when nothing remains.
std::optional<std::int32_t> drawingsAssetId(std::string name) {
    const std::string prefix = kDrawingsPrefix;
    for (auto at = name.find(prefix); at != std::string::npos; at = name.find(prefix))
        name.erase(at, prefix.size());
    if (name.empty())
        return std::nullopt;
    return static_cast<std::int32_t>(std::strtol(name.c_str(), nullptr, 10));
}

std::string entryText(const json::JsonValue& value) {
    if (value.isObject() || value.isArray())
        return "name";
    return value.asString();
}

// The default "config" of the sections that have one, in their stored form.
std::optional<json::JsonValue> defaultConfig(const std::string& name) {
    if (name == "traderoom_gl_trading")
        return json::JsonValue::emptyObject();
    return std::nullopt;
}

std::string readText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = loadFile(path);
    return std::string(bytes.begin(), bytes.end());
}

std::string clockClientId() {
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
            std::chrono::system_clock::now().time_since_epoch())
            .count();
    return std::to_string(ticks);
}

} // namespace

std::int32_t sectionVersion(const std::string& name) {
    if (name == "traderoom_gl" || name == "traderoom_gl_grid")
        return 2;
    if (name == "traderoom_gl_common" || name == "traderoom_gl_trading")
        return 4;
    return 1;
}

std::int64_t randomSaveDelayMs(std::int64_t maxMs) {
    static std::mt19937 generator{std::random_device{}()};
    const std::int64_t limit = std::min<std::int64_t>(maxMs, 32768);
    if (limit <= 1)
        return 0;
    return std::uniform_int_distribution<std::int64_t>(0, limit - 1)(generator);
}

std::shared_ptr<wsapi::IWSAPIResponse> sendSettingsSection(const std::string& name, std::int32_t version,
                                                           const std::string& clientId,
                                                           json::JsonValue config) {
    json::JsonValue body(json::JsonValue::Object);
    body.set("name", name);
    body.set("version", version);
    body.set("client_id", clientId);
    body.set("config", std::move(config));
    auto* registry = AppCoreCommon::serviceRegistry();
    auto* client = registry ? registry->get<IWSAPIService>() : nullptr;
    if (!client)
        return nullptr;
    wsapi::RequestSpec spec = wsapi::RequestSpec("set-user-settings", "set-user-settings-reply", "1.0")
                                  .withRetries(5)
                                  .withParams(std::move(body));
    return client->sendRequest(std::move(spec), kChannel, true);
}

UserSettingsService::UserSettingsService(UserIdSource users)
    : clientId_(clockClientId())
    , traderoomGl("traderoom_gl", &clientId_)
    , traderoomGlWelcome("traderoom_gl_welcome", &clientId_)
    , traderoomGlCommon("traderoom_gl_common", &clientId_)
    , traderoomGlTrading("traderoom_gl_trading", &clientId_)
    , traderoomGlShortcuts("traderoom_gl_shortcuts", &clientId_)
    , traderoomGlGrid("traderoom_gl_grid", &clientId_)
    , traderoomGlCommissions("traderoom_gl_commissions", &clientId_)
    , traderoomFavAssets("traderoom_fav_assets", &clientId_)
    , privacySettings("privacy-settings", &clientId_)
    , yearlyFee("yearly_fee", &clientId_)
    , leaderboard("leaderboard", &clientId_)
    , contextMenuCombined("context_menu_combined", &clientId_)
    , customDemoBalance("custom_demo_balance", &clientId_)
    , m_users(std::move(users)) {
    versionReaders[1]["traderoom_gl_grid"] = [this](const json::JsonValue& config) {
        parseGridSettingsV1(config);
    };
    versionReaders[1]["traderoom_gl_common"] = [this](const json::JsonValue& config) {
        parseCommonSettingsV1(config);
    };
    migrations[1]["traderoom_gl_trading"] = [this](const json::JsonValue& config) {
        migratePrivacySettings(config);
    };
    contextMenuCombined.set(std::make_shared<const ContextMenuSettingsData>());
}

UserSettingsService::~UserSettingsService() {
    if (m_widgetStore && &IUserSettingsStore::current() == m_widgetStore.get())
        IUserSettingsStore::install(nullptr);
}

const std::vector<ContractId>& UserSettingsService::contracts() const {
    static const std::vector<ContractId> list{contractId<IUserSettingsService>()};
    return list;
}

void* UserSettingsService::query(ContractId contract) {
    return contract == contractId<IUserSettingsService>() ? static_cast<IUserSettingsService*>(this)
                                                          : nullptr;
}

bool UserSettingsService::start(ServiceRegistry& registry) {
    auto* queues = registry.get<IMessageQueueService>();
    subscriber =
        std::make_unique<MVMessageSubscriber>(queues ? queues->queue() : nullptr, "UserSettingsService");
    subscriber->subscribe<EventCommissionsChanged>(
        [this](VozOptionType type, const CommissionsByAsset& assets) {
            updateConfigurationCommission(type, assets);
        });
    subscriber->subscribe<EventAfterLogout>([this] { onAfterLogout(); });
    subscriber->subscribe<EventRequestUserSettings>([this] { requestAllSettings(); });
    if (!m_widgetStore)
        m_widgetStore = std::make_unique<UserSettingsStore>(*this);
    IUserSettingsStore::install(m_widgetStore.get());
    return true;
}

void UserSettingsService::post(const std::function<void(MVMessageQueueImpl&)>& posting) {
    if (subscriber && subscriber->queue())
        posting(*subscriber->queue());
}

std::optional<std::int64_t> UserSettingsService::currentUser() const {
    if (m_users)
        return m_users();
    auto* bridge = getService<ICQRSBridgeService>();
    const auto query = bridge ? bridge->modelQuery() : nullptr;
    const auto user = query ? query->configuration() : nullptr;
    if (!user)
        return std::nullopt;
    return user->id;
}

void UserSettingsService::onAfterLogout() {
    yearlyFee.flushPendingSave();
    yearlyFee.set(nullptr);
    traderoomGl.set(nullptr);
    traderoomGlWelcome.set(nullptr);
    traderoomGlCommon.set(nullptr);
    traderoomGlTrading.set(nullptr);
    traderoomGlGrid.set(nullptr);
    traderoomGlCommissions.set(nullptr);
    traderoomFavAssets.set(nullptr);
    customDemoBalance.set(nullptr);
    // Unlike the sections above, these belong to the account too: a second account must not see or save
    // the first one's.
    traderoomGlShortcuts.set(nullptr);
    privacySettings.set(nullptr);
    leaderboard.set(nullptr);
    drawingsAssets.clear();
    m_settingsLoaded = false;
}

void UserSettingsService::sendGetSettings(json::JsonValue body, const char* version,
                                          std::function<void(const wsapi::Message&)> handle) {
    auto* registry = AppCoreCommon::serviceRegistry();
    auto* client = registry ? registry->get<IWSAPIService>() : nullptr;
    if (!client)
        return;
    wsapi::RequestSpec spec = wsapi::RequestSpec("get-user-settings", "user-settings", version)
                                  .withRetries(10)
                                  .withParams(std::move(body));
    auto response = client->sendRequest(std::move(spec), kChannel, true);
    if (!response)
        return;
    std::weak_ptr<const void> alive = m_alive;
    // The callback holds the response, so that the request lives until its answer; the answer is handled
    // on the main thread at the next frame.
    response->onFinished([response, alive, handle = std::move(handle)](const wsapi::Message& answer) mutable {
        auto* core = AppCoreCommon::instance();
        if (!core)
            return;
        // The request goes with the handled answer, never inside its own callback.
        core->nextFrameSignal().connect(
            alive, [handle, copy = answer, request = std::move(response)] { handle(copy); });
    });
}

void UserSettingsService::requestConfig(const std::string& name, std::int32_t version) {
    json::JsonValue entry(json::JsonValue::Object);
    entry.set("name", name);
    entry.set("version", version);
    json::JsonValue configs = json::JsonValue::emptyArray();
    configs.append(std::move(entry));
    json::JsonValue body(json::JsonValue::Object);
    body.set("configs", std::move(configs));
    sendGetSettings(std::move(body), "1.0",
                    [this, name](const wsapi::Message& answer) { onConfigAnswer(answer, name); });
}

void UserSettingsService::requestConfigs(const std::vector<RequestedSection>& sections) {
    json::JsonValue configs = json::JsonValue::emptyArray();
    for (const RequestedSection& section : sections) {
        json::JsonValue entry(json::JsonValue::Object);
        entry.set("name", section.name);
        entry.set("version", section.version);
        configs.append(std::move(entry));
    }
    json::JsonValue body(json::JsonValue::Object);
    body.set("configs", std::move(configs));
    std::vector<std::string> names;
    for (const RequestedSection& section : sections)
        names.push_back(section.name);
    sendGetSettings(std::move(body), "2.0", [this, names](const wsapi::Message& answer) {
        onLoginStepSettingsAnswer(answer, names);
    });
}

void UserSettingsService::requestAllSettings() {
    if (getCommonSettings())
        return;
    std::vector<RequestedSection> sections{
        {"traderoom_gl", 2},         {"traderoom_gl_welcome", 1}, {"traderoom_gl_common", 4},
        {"traderoom_gl_trading", 4}, {"traderoom_gl_grid", 2},    {"traderoom_gl_commissions", 1},
        {"traderoom_fav_assets", 1}, {"privacy-settings", 1},     {"traderoom_gl_shortcuts", 1},
        {"yearly_fee", 1},           {"leaderboard", 1}};
    if (isFeatureNotDisabled("custom-demo-balance"))
        sections.push_back({"custom_demo_balance", 1});
    requestConfigs(sections);
}

void UserSettingsService::onConfigAnswer(const wsapi::Message& answer, const std::string& name) {
    if (!answer.name().empty() && isSuccessStatus(answer.status()) && !answer.text().empty() &&
        parseRequestedSettings(answer.text()))
        return;
    reportConfigError(answer, name);
}

void UserSettingsService::reportConfigError(const wsapi::Message& answer, const std::string& name) {
    if (answer.status() == 4004 && name.find(kDrawingsPrefix) != std::string::npos) {
        if (const auto id = drawingsAssetId(name))
            post([id = *id](MVMessageQueueImpl& bus) { bus.postLater<EventConfigDrawingsReceived>(id); });
        return;
    }
    getLogger().error("User setting for config '{}' error code {}, msg '{}'", name, answer.status(),
                      answer.text());
}

void UserSettingsService::onLoginStepSettingsAnswer(const wsapi::Message& answer,
                                                    const std::vector<std::string>& requested) {
    std::set<std::string> found;
    if (!answer.name().empty() && isSuccessStatus(answer.status()) && !answer.text().empty() &&
        parseRequestedSettings(answer.text(), &found)) {
        // A requested section that the answer left out gets its defaults, as one delivered empty does.
        for (const std::string& name : requested) {
            if (!found.count(name))
                installSectionDefaults(name);
        }
        post([](MVMessageQueueImpl& bus) { bus.postLater<EventUserConfigReceived>(); });
        m_settingsLoaded = true;
        saveToFile();
        return;
    }
    getLogger().error("login_step_settings failed");
    reportConfigError(answer, "");
    getLogger().error("Restoring settings from cache");
    if (loadFromFile()) {
        post([](MVMessageQueueImpl& bus) { bus.postLater<EventUserConfigReceived>(); });
        m_settingsLoaded = true;
        return;
    }
    getLogger().error("Restoring settings error. Logout.");
    post([](MVMessageQueueImpl& bus) { bus.postLater<EventLogout>(true); });
}

bool UserSettingsService::parseRequestedSettings(const std::string& text, std::set<std::string>* found) {
    return installSettings(json::parseString(text), found);
}

bool UserSettingsService::installSettings(const json::JsonValue& root, std::set<std::string>* found) {
    const json::JsonValue& configs = root.get("configs");
    if (!configs.isArray())
        return false;
    // Run after every section of the text was installed, each with the config as it came.
    std::vector<std::pair<std::function<void(const json::JsonValue&)>, json::JsonValue>> pending;
    for (const json::JsonValue& entry : configs.asArray()) {
        const json::JsonValue& name = entry.get("name");
        const json::JsonValue& version = entry.get("version");
        if (name.isNull() || version.isNull())
            continue;
        const std::string sectionName = entryText(name);
        const std::int32_t stored = version.isObject() || version.isArray() ? 0 : version.toInt(0);
        if (found)
            found->insert(sectionName);
        for (std::int32_t from = stored; from < sectionVersion(sectionName); ++from) {
            const auto steps = migrations.find(from);
            if (steps == migrations.end())
                continue;
            const auto step = steps->second.find(sectionName);
            if (step != steps->second.end())
                pending.emplace_back(step->second, entry.get("config"));
        }
        const auto readers = versionReaders.find(stored);
        if (readers != versionReaders.end()) {
            const auto reader = readers->second.find(sectionName);
            if (reader != readers->second.end()) {
                reader->second(entry.get("config"));
                continue;
            }
        }
        installSection(sectionName, stored, entry.get("config"));
    }
    for (const auto& [step, config] : pending)
        step(config);
    return true;
}

void UserSettingsService::installSection(const std::string& name, std::int32_t version,
                                         const json::JsonValue& config) {
    if (name.find(kDrawingsPrefix) != std::string::npos) {
        const auto id = drawingsAssetId(name);
        if (!id || version != 1)
            return;
        DrawingsAssetData record;
        std::string error;
        if (DrawingsAssetData::readJson(record, config, version, &error))
            setDrawingsAssetConfig(*id, std::make_shared<const DrawingsAssetData>(std::move(record)));
        else
            getLogger().error("Cannot parse drawings config: {}", error);
        post([id = *id](MVMessageQueueImpl& bus) { bus.postLater<EventConfigDrawingsReceived>(id); });
        return;
    }
    if (name == "traderoom_gl_welcome")
        return readAndInstall(name, version, config, &UserSettingsService::setWelcomeSettings);
    if (name == "traderoom_gl_grid")
        return readAndInstall(name, version, config, &UserSettingsService::setConfigurationGridScheme);
    if (name == "traderoom_gl_common")
        return readAndInstall(name, version, config, &UserSettingsService::setCommonSettings);
    if (name == "traderoom_fav_assets")
        return readAndInstall(name, version, config, &UserSettingsService::setFavAssetsSettings);
    if (name == "privacy-settings")
        return readAndInstall(name, version, config, &UserSettingsService::setPrivacySettings);
    if (name == "traderoom_gl_shortcuts")
        return readAndInstall(name, version, config, &UserSettingsService::setShortcutsSettings);
    if (name == "context_menu_combined") {
        readAndInstall(name, version, config, &UserSettingsService::setCombinedContextMenuSettings);
        for (const auto& [menuId, items] : getCombinedContextMenuSettings()->contextMenuSettings)
            post([menuId](MVMessageQueueImpl& bus) {
                bus.postLater<EventContextMenusConfigReceived>(menuId);
            });
        return;
    }
    if (name == "yearly_fee")
        return readAndInstall(name, version, config, &UserSettingsService::setYearlyFeeConfiguration);
    if (name == "leaderboard")
        return readAndInstall(name, version, config, &UserSettingsService::setLeaderboardSettings);
    if (name == "custom_demo_balance")
        return readAndInstall(name, version, config, &UserSettingsService::setCustomDemoBalanceSettings);
    if (name == "traderoom_gl_trading")
        readAndInstall(name, version, config, &UserSettingsService::setTradingSettings);
}

template <typename T>
void UserSettingsService::readAndInstall(const std::string& name, std::int32_t version,
                                         const json::JsonValue& config,
                                         void (UserSettingsService::*install)(Ptr<T>)) {
    if (config.isNull()) {
        installSectionDefaults(name);
        return;
    }
    T record;
    std::string error;
    if (T::readJson(record, config, version, &error)) {
        (this->*install)(std::make_shared<const T>(std::move(record)));
        return;
    }
    getLogger().error("Cannot parse common config: {}", error);
    installSectionDefaults(name);
    // A typed record keeps what was read before the failure over its defaults; a section kept as text has
    // nothing read.
    if constexpr (!std::is_same_v<T, SectionText>)
        (this->*install)(std::make_shared<const T>(std::move(record)));
}

void UserSettingsService::installSectionDefaults(const std::string& name) {
    if (name == "traderoom_gl_common") {
        // The common defaults need the signed-in account's configuration.
        if (!currentUser())
            return;
        auto record = std::make_shared<CommonSettingsData>();
        record->lastCandles = {{VozOptionType::Binary, 10},         {VozOptionType::Turbo, 10},
                               {VozOptionType::Digital, 10},        {VozOptionType::Cfd, 3600},
                               {VozOptionType::Forex, 10},          {VozOptionType::Crypto, 10},
                               {VozOptionType::FxOption, 10},       {VozOptionType::MarginalForex, 10},
                               {VozOptionType::MarginalCfd, 3600},  {VozOptionType::MarginalCrypto, 10},
                               {VozOptionType::ExchangeOption, 10}, {VozOptionType::Blitz, 10}};
        setCommonSettings(std::move(record));
        return;
    }
    if (name == "traderoom_gl_welcome") {
        setWelcomeSettings(std::make_shared<const UserWelcomeSettingsData>());
        return;
    }
    if (name == "traderoom_gl_grid") {
        setConfigurationGridScheme(GridSchemeData{}.withFixedNumberOfPlotters(1));
        return;
    }
    if (name == "traderoom_fav_assets") {
        setFavAssetsSettings(std::make_shared<const FavAssetsSettingsData>());
        return;
    }
    if (name == "privacy-settings") {
        setPrivacySettings(std::make_shared<const PrivacySettingsData>());
        return;
    }
    if (name == "traderoom_gl_shortcuts") {
        setShortcutsSettings(std::make_shared<const ShortcutsSettingsData>());
        return;
    }
    auto config = defaultConfig(name);
    if (!config)
        return;
    auto record = std::make_shared<const SectionText>(SectionText{std::move(*config), sectionVersion(name)});
    if (name == "traderoom_gl_trading")
        setTradingSettings(record);
}

std::string UserSettingsService::mirrorPath() const {
    return (m_mirrorFolder.empty() ? platform::Folders::dataFolder() : m_mirrorFolder) + kMirrorFile;
}

bool UserSettingsService::saveToFile() {
    if (!m_settingsLoaded)
        return false;
    const auto user = currentUser();
    if (!user)
        return false;
    json::JsonValue configs = json::JsonValue::emptyArray();
    configs.append(traderoomGl.fileEntry());
    configs.append(traderoomGlWelcome.fileEntry());
    configs.append(traderoomGlCommon.fileEntry());
    configs.append(traderoomGlTrading.fileEntry());
    configs.append(traderoomGlGrid.fileEntry());
    configs.append(traderoomGlCommissions.fileEntry());
    configs.append(traderoomFavAssets.fileEntry());
    configs.append(privacySettings.fileEntry());
    configs.append(traderoomGlShortcuts.fileEntry());
    configs.append(yearlyFee.fileEntry());
    for (const auto& [id, holder] : drawingsAssets)
        configs.append(holder->fileEntry());
    configs.append(contextMenuCombined.fileEntry());
    configs.append(customDemoBalance.fileEntry());
    json::JsonValue entry(json::JsonValue::Object);
    entry.set("configs", std::move(configs));

    // Each account has its own entry: the other accounts' entries are kept as they were.
    const std::string path = mirrorPath();
    json::JsonValue root = json::parseString(fileExists(path) ? readText(path) : std::string("{}"));
    if (!root.isObject() || !root.get("users").isObject())
        root = json::JsonValue{{"users", json::JsonValue::emptyObject()}};
    root.member("users").set(std::to_string(*user), std::move(entry));
    const auto text = json::serialize(root, false);
    createDirectories(path.substr(0, path.find_last_of('/') + 1));
    // Written beside and renamed over the old file, flushed first: a crash leaves the old or the new text.
    return saveFile(path, std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), true);
}

bool UserSettingsService::loadFromFile() {
    const auto user = currentUser();
    if (!user)
        return false;
    const std::string path = mirrorPath();
    if (!fileExists(path)) {
        getLogger().info("loadFromDisk: File '{}' not found", kMirrorFile);
        return false;
    }
    const std::string text = readText(path);
    if (text.empty())
        return false;
    const json::JsonValue root = json::parseString(text);
    const json::JsonValue& entry = root.get("users").get(std::to_string(*user));
    return installSettings(entry, nullptr);
}

std::shared_ptr<UserSettingsService::DrawingsHolder> UserSettingsService::drawingsHolder(std::int32_t assetId,
                                                                                         bool create) {
    const auto found = drawingsAssets.find(assetId);
    if (found != drawingsAssets.end())
        return found->second;
    if (!create)
        return nullptr;
    auto holder = std::make_shared<DrawingsHolder>(kDrawingsPrefix + std::to_string(assetId), &clientId_);
    drawingsAssets.emplace(assetId, holder);
    return holder;
}

UserSettingsService::Ptr<DrawingsAssetData>
UserSettingsService::getDrawingsAssetConfig(std::int32_t assetId) const {
    const auto found = drawingsAssets.find(assetId);
    return found == drawingsAssets.end() ? nullptr : found->second->get();
}

void UserSettingsService::setDrawingsAssetConfig(std::int32_t assetId, Ptr<DrawingsAssetData> record) {
    if (record)
        drawingsHolder(assetId, true)->set(std::move(record));
}

bool UserSettingsService::saveDrawingsAssetConfig(std::int32_t assetId) {
    const auto holder = drawingsHolder(assetId, false);
    return holder && holder->saveIfChanged();
}

void UserSettingsService::saveAllDrawingsAssetConfigs() {
    for (const auto& [id, holder] : drawingsAssets)
        holder->saveIfChanged();
}

bool UserSettingsService::getHighRiskAccepted() const {
    return getHighRiskAcceptedOptional().value_or(false);
}

void UserSettingsService::setHighRiskAccepted(bool accepted) {
    if (const auto record = getWelcomeSettings())
        setWelcomeSettings(record->withHighRiskAccepted(accepted));
}

void UserSettingsService::setWelcomeToDoCompleteSteps(std::vector<std::int32_t> steps) {
    if (const auto record = getWelcomeSettings())
        setWelcomeSettings(record->withWelcomeToDoCompleteSteps(std::move(steps)));
}

void UserSettingsService::setInsurancePopupShown(bool shown) {
    if (const auto record = getWelcomeSettings())
        setWelcomeSettings(record->withInsurancePopupShown(shown));
}

std::optional<bool> UserSettingsService::getHighRiskAcceptedOptional() const {
    const auto record = getWelcomeSettings();
    return record ? std::optional<bool>(record->highRiskAccepted) : std::nullopt;
}

std::optional<std::vector<std::int32_t>> UserSettingsService::getWelcomeToDoCompleteSteps() const {
    const auto record = getWelcomeSettings();
    return record ? std::optional(record->welcomeToDoCompleteSteps) : std::nullopt;
}

void UserSettingsService::parseGridSettingsV1(const json::JsonValue& config) {
    GridSchemeData record;
    const json::JsonValue value = config.isString() ? json::parseString(config.asString()) : config;
    std::string error;
    if (GridSchemeData::readJson(record, value, 1, &error)) {
        setConfigurationGridScheme(std::make_shared<const GridSchemeData>(std::move(record)));
        return;
    }
    getLogger().error("Cannot parse grid config: {}", error);
    installSectionDefaults("traderoom_gl_grid");
}

void UserSettingsService::parseCommonSettingsV1(const json::JsonValue& config) {
    CommonSettingsData record;
    std::string error;
    if (!CommonSettingsData::readJson(record, config, 1, &error)) {
        getLogger().error("Cannot parse common config: {}", error);
        installSectionDefaults("traderoom_gl_common");
        return;
    }
    const json::JsonValue& autoChanged = config.get("isVizEvodCandleWidthAutoChanged");
    record.isPlotCandleWidthAutoChanged =
        autoChanged.isNull() || autoChanged.isObject() || autoChanged.isArray() ? true : autoChanged.asBool();
    setCommonSettings(std::make_shared<const CommonSettingsData>(std::move(record)));
}

std::optional<bool> UserSettingsService::hasAlreadySettedFlag(VozConfigFlags flag) const {
    const auto record = getCommonSettings();
    return record ? std::optional<bool>(record->hasAlreadySettedFlag(flag)) : std::nullopt;
}

std::optional<std::int32_t> UserSettingsService::getLastCandle(VozOptionType type) const {
    const auto record = getCommonSettings();
    if (!record)
        return std::nullopt;
    const auto found = record->lastCandles.find(type);
    return found != record->lastCandles.end() ? std::optional(found->second) : std::nullopt;
}

std::optional<std::string> UserSettingsService::getCustomSetting(const std::string& name) const {
    const auto record = getCommonSettings();
    if (!record)
        return std::nullopt;
    const auto found = record->customSettings.find(name);
    return found != record->customSettings.end() ? std::optional(found->second) : std::nullopt;
}

void UserSettingsService::setCustomSetting(const std::string& name, const std::string& value) {
    if (auto settings = getCustomSettings()) {
        (*settings)[name] = value;
        setCustomSettings(std::move(*settings));
    }
}

void UserSettingsService::setLastCandle(VozOptionType type, std::int32_t value) {
    if (auto candles = getLastCandles()) {
        (*candles)[type] = value;
        setLastCandles(std::move(*candles));
    }
}

void UserSettingsService::setTradingLeverage(VozOptionType type, std::int32_t leverage) {
    if (auto leverages = getTradingLeverages()) {
        (*leverages)[optionTypeToString(type)] = leverage;
        setTradingLeverages(std::move(*leverages));
    }
}

void UserSettingsService::addFavoriteEmoji(std::int32_t code) {
    auto emoji = getFavoriteEmoji();
    if (!emoji)
        return;
    std::erase(*emoji, code);
    emoji->insert(emoji->begin(), code);
    if (emoji->size() > 12)
        emoji->resize(12);
    setFavoriteEmoji(std::move(*emoji));
}

void UserSettingsService::addAlreadySettedFlag(VozConfigFlags flag) {
    auto flags = getAlreadySettedFlags();
    if (!flags)
        return;
    flags->insert(flag);
    setAlreadySettedFlags(std::move(*flags));
    post([flag](MVMessageQueueImpl& bus) { bus.postLater<EventConfigFlagChanged>(flag, true); });
}

void UserSettingsService::removeAlreadySettedFlag(VozConfigFlags flag) {
    auto flags = getAlreadySettedFlags();
    if (!flags)
        return;
    flags->erase(flag);
    setAlreadySettedFlags(std::move(*flags));
    post([flag](MVMessageQueueImpl& bus) { bus.postLater<EventConfigFlagChanged>(flag, false); });
}

void UserSettingsService::setLeftPanelButtonsStates(const std::vector<LeftPanelButtonState>& states) {
    const auto record = getCommonSettings();
    if (!record)
        return;
    std::vector<std::string> encoded;
    for (const LeftPanelButtonState& entry : states) {
        const std::string name = toWireName(entry.button);
        if (!name.empty())
            encoded.push_back(name + "&&" + (entry.state ? "true" : "false"));
    }
    // Like every setter it saves nothing: the caller saves the common section it changed.
    if (encoded != record->leftPanelButtonsStates)
        setCommonField(&CommonSettingsData::leftPanelButtonsStates, std::move(encoded));
}

std::optional<std::vector<LeftPanelButtonState>> UserSettingsService::getLeftPanelButtonsStates() const {
    std::vector<LeftPanelButtonState> states;
    const auto record = getCommonSettings();
    if (!record)
        return states;
    for (const std::string& entry : record->leftPanelButtonsStates) {
        const std::vector<std::string> parts = splitString(entry, "&&");
        if (parts.size() != 2)
            continue;
        states.push_back({fromWireName<LeftPanelButton>(parts[0]), stringToBool(parts[1])});
    }
    return states;
}

std::optional<bool> UserSettingsService::isFavoriteAsset(std::int32_t assetId, VozOptionType type) const {
    const auto record = getFavAssetsSettings();
    return record ? std::optional<bool>(record->containsFavorite(assetId, type)) : std::nullopt;
}

void UserSettingsService::setFavoriteAsset(std::int32_t assetId, VozOptionType type, bool favorite) {
    auto record = getFavAssetsSettings();
    if (!record)
        return;
    Favorites list = record->favoriteAssets;
    const auto found = std::find_if(
        list.begin(), list.end(), [&](const auto& entry) { return entry && entry->matches(assetId, type); });
    if (found != list.end() && !favorite) {
        list.erase(found);
        record = record->withFavoriteAssets(std::move(list));
    } else if (found == list.end() && favorite) {
        list.push_back(std::make_shared<const VozFavoritOptionData>(VozFavoritOptionData{assetId, type}));
        record = record->withFavoriteAssets(std::move(list));
    }
    setFavAssetsSettings(record);
    post([=](MVMessageQueueImpl& bus) { bus.postLater<EventFavoritOptionChanged>(assetId, type, favorite); });
}

void UserSettingsService::setFavoriteAssets(Favorites favorites) {
    if (const auto record = getFavAssetsSettings())
        setFavAssetsSettings(record->withFavoriteAssets(std::move(favorites)));
}

void UserSettingsService::setAllowShareChosenAsset(bool allow) {
    if (getPrivacySettings())
        setPrivacySettings(std::make_shared<const PrivacySettingsData>(PrivacySettingsData{allow}));
}

std::optional<UserSettingsService::Favorites> UserSettingsService::getFavoriteAssets() const {
    const auto record = getFavAssetsSettings();
    return record ? std::optional(record->favoriteAssets) : std::nullopt;
}

std::optional<bool> UserSettingsService::getAllowShareChosenAsset() const {
    const auto record = getPrivacySettings();
    return record ? std::optional(record->allow_share_chosen_asset) : std::nullopt;
}

void UserSettingsService::migratePrivacySettings(const json::JsonValue& config) {
    if (!config.contains("isShowChosenAsset")) {
        getLogger().error("Cannot migrate privacy config");
        return;
    }
    const json::JsonValue& value = config.get("isShowChosenAsset");
    const bool allow = value.isBool() || value.isNumber() || value.isString() ? value.asBool() : false;
    setPrivacySettings(std::make_shared<const PrivacySettingsData>(PrivacySettingsData{allow}));
}

void UserSettingsService::setGridName(std::string name) {
    setGridField(&GridSchemeData::name, std::move(name));
}

void UserSettingsService::setGridSchemeName(std::string name) {
    setGridField(&GridSchemeData::gridSchemeName, std::move(name));
}

void UserSettingsService::setGridSchemeRows(std::vector<float> rows) {
    setGridField(&GridSchemeData::gridSchemeRows, std::move(rows));
}

void UserSettingsService::setGridSchemeColumns(std::vector<float> columns) {
    setGridField(&GridSchemeData::gridSchemeColumns, std::move(columns));
}

void UserSettingsService::setFixedNumberOfPlotters(std::int32_t count) {
    if (const auto record = getConfigurationGridScheme())
        setConfigurationGridScheme(record->withFixedNumberOfPlotters(count));
}

void UserSettingsService::setPlotters(Plotters plotters) {
    setGridField(&GridSchemeData::plotters, std::move(plotters));
}

void UserSettingsService::setSelectedActiveId(std::int32_t id) {
    setGridField(&GridSchemeData::selectedActiveId, id);
}

void UserSettingsService::setSelectedActiveType(std::string type) {
    setGridField(&GridSchemeData::selectedActiveType, std::move(type));
}

void UserSettingsService::requestDrawingsAssetConfig(std::int32_t assetId) {
    const auto holder = drawingsHolder(assetId, true);
    requestConfig(holder->name, 1);
}

void UserSettingsService::setContextMenuItems(const std::string& menuId, std::vector<ContextMenuItem> items) {
    auto menus = getCombinedContextMenuSettings()->contextMenuSettings;
    menus[menuId] = std::move(items);
    setCombinedContextMenuSettings(
        getCombinedContextMenuSettings()->withContextMenuSettings(std::move(menus)));
}

void UserSettingsService::setShortcutEnabled(const std::string& name, bool enabled) {
    const auto record = getShortcutsSettings();
    if (!record)
        return;
    auto names = record->disabled_shortcuts;
    if (enabled)
        names.erase(name);
    else
        names.insert(name);
    setShortcutsSettings(record->withDisabledShortcuts(std::move(names)));
}

std::optional<bool> UserSettingsService::isShortcutEnabled(const std::string& name) const {
    const auto record = getShortcutsSettings();
    if (!record)
        return std::nullopt;
    return !record->disabled_shortcuts.contains(name);
}

std::optional<std::set<std::string>> UserSettingsService::getDisabledShortcuts() const {
    const auto record = getShortcutsSettings();
    if (!record)
        return std::nullopt;
    return record->disabled_shortcuts;
}

void UserSettingsService::updateConfigurationCommission(VozOptionType type,
                                                        const CommissionsByAsset& assets) {
    auto record = getConfigurationCommission();
    if (!record)
        record = std::make_shared<const CommissionData>();
    for (const auto& [asset, commissions] : assets) {
        const auto& next = commissions.second;
        if (!asset || !next)
            continue;
        const std::string key = CommissionData::commissionKey(type, asset->id);
        const auto updated = [&](CommissionData::CommissionMap map, double value) {
            if (value == 0.0)
                map.erase(key);
            else
                map[key] = value;
            return map;
        };
        record = record->withCommissionFix(updated(record->getCommissionFix(), next->fix));
        record = record->withCommissionPercent(updated(record->getCommissionPercent(), next->percent));
        record = record->withCommissionBuy(updated(record->getCommissionBuy(), next->buy));
        record = record->withCommissionSell(updated(record->getCommissionSell(), next->sell));
    }
    setConfigurationCommission(std::move(record));
}

} // namespace F2::services
