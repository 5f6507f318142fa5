#include "services/cache/VozModelCache.h"

#include "engine/base/Logger.h"
#include "engine/base/ProcessValues.h"
#include "engine/io/TrafficRecorder.h"
#include "engine/json/ErrorContext.h"
#include "engine/json/JsonGetters.h"
#include "engine/json/JsonText.h"
#include "engine/net/local/MVNetwork.h"
#include "engine/text/LocalizedMessage.h"
#include "engine/text/MVLocalization.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/StringUtils.h"
#include "engine/text/Timer.h"
#include "services/cache/FaqReaders.h"
#include "services/cache/JsonNumbers.h"
#include "services/cache/ManagerReaders.h"
#include "services/cache/ProfileCacheEvents.h"
#include "services/cache/ProfileValues.h"
#include "services/cache/UserForgetInfoData.h"
#include "services/cache/VozArticleData.h"
#include "services/cache/VozContactInfoData.h"
#include "services/cache/VozCurrencyInfoData.h"
#include "services/cache/VozFaqArticleData.h"
#include "services/cache/VozFaqQuestionData.h"
#include "services/cache/VozModelCacheChat.h"
#include "services/cache/VozModelCacheInstruments.h"
#include "services/cache/VozModelCacheOTN.h"
#include "services/cache/VozSocialProfileBalanceData.h"
#include "services/cache/VozSocialProfileData.h"
#include "services/cache/VozSocialProfileMainData.h"
#include "services/cache/VozUserAvailabilityData.h"
#include "services/cache/VozUserData.h"
#include "services/cache/VozUserSettingsData.h"
#include "services/cache/VozUsersAvailabilityData.h"
#include "services/cache/VozVipManagerContactInfoData.h"
#include "services/cache/VozVipManagerData.h"
#include "services/commands/CommandEndpoints.h"
#include "services/commands/MVMessageData.h"
#include "services/model/IBalancesService.h"
#include "services/model/IFeaturesService.h"
#include "services/model/ModelEvents.h"
#include "services/registry/ServiceRegistry.h"
#include "services/wsapi/VozAnalyticEvent.h"
#include "services/wsapi/WebsocketSession.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>
#include <unordered_map>

namespace F2 {

namespace {

using json::JsonValue;

// What the log may say of a message: its name and size. The bodies carry personal data (the profile's
// e-mail, phone, names and birth date, other users' names, the push token), which stays out of the log.
std::string summary(const MVMessageData& message) {
    return fmt::format("{} ({} bytes)", message.name, message.data.size());
}

// The push token as the log may show it: its length and last four characters.
std::string maskedToken(const std::string& token) {
    if (token.size() <= 8)
        return fmt::format("<{} chars>", token.size());
    return fmt::format("<{} chars, ...{}>", token.size(), token.substr(token.size() - 4));
}

// The parsed body; a text that does not parse is logged (not its content) and gives null.
JsonValue parseBody(const MVMessageData& message) {
    bool ok = false;
    std::string error;
    JsonValue value = json::parseString(message.data, &ok, &error);
    if (!ok) {
        getLogger().error("{}: does not parse, ignored", summary(message));
        return JsonValue();
    }
    return value;
}

// The characters between the double quotes of a raw member text of more than two characters.
std::string unquote(const std::string& raw) {
    if (raw.size() > 2 && raw.front() == '"' && raw.back() == '"')
        return raw.substr(1, raw.size() - 2);
    return {};
}

// Books the answer's exchange (the request the websocket layer measured) in the traffic file.
void recordExchange(const MVMessageData& message, bool succeeded) {
    if (!message.payload || !trafficRecorderActive())
        return;
    TrafficRecord record;
    record.setRequest(std::const_pointer_cast<NetworkTrafficEvent>(
        std::static_pointer_cast<const NetworkTrafficEvent>(message.payload)));
    record.setSucceeded(succeeded);
    if (!succeeded)
        record.setFailureText(message.data);
    record.finish();
}

const services::IBalancesService* balances() {
    return services::getService<services::IBalancesService>();
}

std::shared_ptr<const BalanceRecord> currentBalance() {
    const auto* service = balances();
    return service ? service->currentBalance() : nullptr;
}

std::string textOf(const JsonValue& object, const char* key) {
    const JsonValue& value = object.get(key);
    return value.isScalar() && !value.isBool() ? value.toString(std::string()) : std::string();
}

const JsonValue::Elements& elementsOf(const JsonValue& value) {
    return value.isArray() ? value.asArray() : JsonValue::emptyElements();
}

} // namespace

VozModelCache::VozModelCache(std::shared_ptr<MVMessageQueueImpl> queue)
    : VozModelCacheBase("VozModelCache", std::move(queue), std::make_shared<std::recursive_mutex>(), this) {
    instrumentsCache = std::make_unique<VozModelCacheInstruments>(*this);
    chatCache = std::make_unique<VozModelCacheChat>(*this);
    activesCache = std::make_unique<VozModelCacheOTN>(*this);
    registerHandlers();
}

VozModelCache::~VozModelCache() = default;

void VozModelCache::registerHandlers() {
    auto data = [this](const char* name, void (VozModelCache::*handler)(const MVMessageData&)) {
        bindData(name, [this, handler](const MVMessageData& message) { (this->*handler)(message); });
    };
    bindBus<EventLogoutFinished>([this] { onLogoutFinished(); });
    data("SOCKET authenticated", &VozModelCache::onAuthenticated);
    data("SOCKET profile", &VozModelCache::onProfile);
    data("SOCKET profile-changed", &VozModelCache::onProfile);
    data("SOCKET front", &VozModelCache::onFront);
    data("SOCKET forget-user-status", &VozModelCache::onForgetUserStatus);
    data("SOCKET forget-user-status-changed", &VozModelCache::onForgetUserStatus);
    data("SOCKET token", &VozModelCache::onToken);
    data("SOCKET subscriptions", &VozModelCache::onSubscriptions);
    data("ANSWER api/support/phones", &VozModelCache::onSupportPhones);
    data("SOCKET faq", &VozModelCache::onFaq);
    data("ANSWER api/timezones2", &VozModelCache::onTimezones);
    data("ANSWER api/profile/generate-nicknames", &VozModelCache::onGeneratedNicknames);
    data("ANSWER api/profile/privacy/v2", &VozModelCache::onPrivacy);
    data("ANSWER api/article/list", &VozModelCache::onArticles);
    data("SOCKET currency", &VozModelCache::onCurrency);
    data("SOCKET currency-updated", &VozModelCache::onCurrency);
    data("SOCKET currencies-list", &VozModelCache::onCurrenciesList);
    data("SOCKET user-profile-client", &VozModelCache::onUserProfileClient);
    data("SOCKET users-availability", &VozModelCache::onUsersAvailability);
    data("ANSWER api/manager/get", &VozModelCache::onManager);
    data("SOCKET client-manager-contact-info", &VozModelCache::onManagerContactInfo);
    data("ANSWER api/manager/rate", &VozModelCache::onManagerRate);
    bindBus<EventAddPoint>([this](std::int32_t id, vizevod::VozClock::time_point time, double value, double,
                                  double) { onAddPoint(id, time, value); });
    bindBus<EventLanguageChanged>([this] { onLanguageChanged(); });
    bindBus<CommandChangeTimezone>([this](const std::string& name) { onChangeTimezone(name); });
    data("ANSWER api/ticket/list", &VozModelCache::onTicketList);
    bindBus<EventSaveLastTimescaleDuration>(
        [this](VozOptionType type, std::int32_t duration) { onSaveLastTimescaleDuration(type, duration); });
}

// ---- The session ----

void VozModelCache::onAuthenticated(const MVMessageData& message) {
    std::string code;
    for (const auto& [name, raw] : message.arguments) {
        if (name == "client_session_id") {
            if (const std::string id = unquote(raw); !id.empty()) {
                clientSessionId = id;
                break;
            }
        } else if (name == "reason") {
            static const std::regex pattern(R"re(.*"code"\s*:\s*"(.*?)")re");
            std::smatch match;
            if (std::regex_search(raw, match, pattern))
                code = match[1].str();
            break;
        }
    }
    const bool success = message.data == "true";
    if (success)
        getLogger().trace("onAuthenticated '{}'", message.data);
    else
        getLogger().error("onAuthenticated '{}' failed with code: {}", message.data, code);
    queue<EventAuthenticated>(success, code);
}

void VozModelCache::onFront(const MVMessageData& message) {
    std::string front = message.data;
    front.erase(std::remove(front.begin(), front.end(), '"'), front.end());
    if (front.empty())
        front = "undef";
    if (front != websocketFront())
        getLogger().error("WS front: {}", front);
    setWebsocketFront(front);
    setWebsocketFrontReceived(true);
    setWebsocketSessionId(std::string());
    for (const auto& [name, raw] : message.arguments) {
        if (name != "session_id")
            continue;
        if (const std::string id = unquote(raw); !id.empty()) {
            setWebsocketSessionId(id);
            break;
        }
    }
}

void VozModelCache::onToken(const MVMessageData& message) {
    getLogger().trace("onToken: {}", maskedToken(message.data));
    queue<EventPushNotificationRegisterToken>(message.data);
}

void VozModelCache::onSubscriptions(const MVMessageData& message) {
    getLogger().trace("onSubscriptions: {}", summary(message));
    queue<EventPushNotificationSubscriptions>(message.data);
}

void VozModelCache::onLogoutFinished() {
    MVNetwork::instance().setCookie("ssid", "");
    userData.reset();
    userSettings.reset();
    contactInfo.reset();
    vipManagerContactInfo.reset();
    actives.clear();
    if (repostFeatures)
        repostFeatures();
    chatCache->reset();
    generatedNicknames.clear();
    supportPhones.clear();
    lastTimescaleDurations.clear();
    timedEntriesByKey.clear();
    instrumentsCache->clearLeverages();
}

// ---- The user and the settings ----

bool VozModelCache::profileAnswerFailed(const MVMessageData& message, const JsonValue& value) {
    const bool failed =
        !value.isObject() || !json::getBool(value, "isSuccessful", false) || !value.get("result").isObject();
    if (!failed) {
        profileRetryInterval = 1;
        return false;
    }
    if (profileRetryInterval > 16) {
        // Without an authentication service there is no session to reset; the retries start over.
        profileRetryInterval = 1;
        return true;
    }
    queue<EventProfileFalse>(profileRetryInterval);
    VozAnalyticEvent event(AnalyticEventKind::CustomEvent, "profile_false");
    event.addStringParam("code", "0").addStringParam("message", "").addStringParam("endpoint", apiBaseUrl());
    sendAnalyticEvent(event, true);
    getLogger().error("profile_false, interval: {} ({})", profileRetryInterval, summary(message));
    profileRetryInterval *= 2;
    return true;
}

void VozModelCache::onProfile(const MVMessageData& message) {
    getLogger().trace("onProfile: {}", summary(message));
    const bool answer = message.name == "SOCKET profile";
    const JsonValue value = parseBody(message);
    // A failed answer only asks for the retry: the model keeps what it has.
    if (answer && profileAnswerFailed(message, value))
        return;
    if (message.data.empty() || (!answer && !value.isObject()))
        return;
    const JsonValue& profile = answer ? value.get("result") : value;
    const JsonValue& id = profile.get("id");
    if (profile.contains("id") && !id.isInteger()) {
        getLogger().error("{}: the profile's id is not an integer, ignored", summary(message));
        return;
    }
    const bool full = id.isInteger() && id.asInt64() != 0;
    if (full) {
        readFullProfile(profile);
    } else if (!userData) {
        getLogger().error("{}: a profile without an id and no user yet, ignored", summary(message));
        return;
    } else {
        if (profile.contains("messages")) {
            const std::int32_t messages = json::getInt(profile, "messages", 0);
            if (messages != userData->messages) {
                userData = withMessagesCount(*userData, messages);
                queue<EventTicketsUnreadMessagesCountChanged>();
            }
        }
        if (!profile.get("personal_data_policy").isNull())
            postNow<CommandParseGDPR>(profile.get("personal_data_policy"));
    }
    if (currentBalance())
        queue<EventProfileReceived>();
}

void VozModelCache::readFullProfile(const JsonValue& profile) {
    const std::shared_ptr<const VozUserData> previous = userData;
    auto user = std::make_shared<VozUserData>();
    user->id = json::getInt64(profile, "id", 0);
    user->email = json::getString(profile, "email", "");
    user->firstName = UString::fromUtf8(json::getString(profile, "first_name", ""));
    user->lastName = UString::fromUtf8(json::getString(profile, "last_name", ""));
    user->name = UString::fromUtf8(json::getString(profile, "name", ""));
    user->isDemo = json::getInt64(profile, "demo", 0) == 1;
    user->isVipGroup = json::getBool(profile, "is_vip_group", false);
    user->countryId = json::getInt(profile, "country_id", 0);
    user->messages = json::getInt(profile, "messages", 0);
    user->tzOffset = json::getInt(profile, "tz_offset", 0);
    user->timediff = json::getInt(profile, "timediff", 0);
    user->forgetInfo = previous ? previous->forgetInfo : std::make_shared<UserForgetInfoData>();
    if (!profile.get("kyc").isNull())
        user->isRegulatedUser = json::getBool(profile.get("kyc"), "isRegulatedUser", false);
    user->depositCount = json::getInt(profile, "deposit_count", previous ? previous->depositCount : 0);
    user->isActivated = json::getBool(profile, "is_activated", false);
    user->nickname = UString::fromUtf8(json::getString(profile, "nickname", "")).toUtf8();
    user->isCountryListed = listedCountryIds.count(user->countryId) != 0;
    user->isPublic = json::getBool(profile, "public", false);
    user->userGroup = json::getString(profile, "user_group", "");
    user->userCircle = json::getString(profile, "user_circle", "");
    user->groupId = json::getInt(profile, "group_id", 0);
    user->created = json::getInt64(profile, "created", 0);
    user->birthdate = json::getInt64(profile, "birthdate", 0);
    user->isIslamic = json::getBool(profile, "is_islamic", false);
    user->trial = json::getBool(profile, "trial", false);
    user->currency = previous ? previous->currency : defaultCurrencyInfo();
    user->usdToCurrencyRate = previous ? previous->usdToCurrencyRate : 1.0;
    user->clientCategoryId = json::getInt(profile, "client_category_id", 0);
    user->companyId = json::getInt(profile, "company_id", 0);
    user->phone = json::getString(profile, "phone", "");
    user->hasConfirmedPhones =
        profile.get("confirmed_phones").isArray() && profile.get("confirmed_phones").size() > 0;
    userFlagCode() = toLowerCopy(json::getString(profile, "flag", ""));

    const auto* balanceService = balances();
    const bool initBalances = !previous || !balanceService || balanceService->isEmpty();
    std::int64_t balanceId = json::getInt64(profile, "balance_id", 0);
    if (!initBalances) {
        const auto balance = balanceService->currentBalance();
        balanceId = balance ? balance->id : 0;
    }
    userData = user;
    postNow<CommandSetSelectedBalancesForProfile>(balanceId);
    if (initBalances)
        postNow<CommandInitBalances>();

    auto settings = std::make_shared<VozUserSettingsData>();
    settings->locale = json::getString(profile, "locale", "");
    settings->tz = json::getString(profile, "tz", "");
    settings->rateInOneClick = json::getBool(profile, "rate_in_one_click", false);
    userSettings = settings;

    if (previous && (previous->nickname != user->nickname || previous->isPublic != user->isPublic))
        queue<EventNicknameChanged>();
    if (!previous || previous->isRegulatedUser != user->isRegulatedUser)
        queue<EventRegulatedChanged>(user->isRegulatedUser);
    if (previous && previous->timediff != user->timediff)
        queue<EventRefreshAllLeftPanelLists>();
    if (previous && !previous->isActivated && user->isActivated)
        queue<EventChangeEmailActivation>();
    if (!profile.get("personal_data_policy").isNull())
        postNow<CommandParseGDPR>(profile.get("personal_data_policy"));
    if (previous && previous->groupId >= 0 && previous->groupId != user->groupId) {
        queue<EventUserGroupChanged>(previous->groupId);
        Timer::singleShot(5000, [bus = std::weak_ptr<MVMessageQueueImpl>(messageQueue)] {
            if (const auto queue = bus.lock())
                queue->postLater<EventSaveSettings>();
        });
    }
    if (currentBalance())
        queue<EventFullProfile>();
}

void VozModelCache::onLanguageChanged() {
    const std::string& language = interfaceLanguage();
    if (!userSettings || userSettings->locale == language)
        return;
    auto settings = std::make_shared<VozUserSettingsData>(*userSettings);
    settings->locale = language;
    userSettings = settings;
    queue<EventSaveProfile>();
}

void VozModelCache::onChangeTimezone(const std::string& name) {
    if (!userSettings)
        return;
    auto settings = std::make_shared<VozUserSettingsData>(*userSettings);
    settings->tz = name;
    userSettings = settings;
    queue<EventSaveProfile>();
}

// ---- Currencies ----

void VozModelCache::updateCurrency(const std::shared_ptr<const VozCurrencyInfoData>& record) {
    const auto found = std::find_if(currencies.begin(), currencies.end(),
                                    [&](const auto& entry) { return entry->id == record->id; });
    if (found != currencies.end()) {
        if (currencyInfoEquals(**found, *record))
            return;
        *found = record;
    } else {
        currencies.push_back(record);
    }
    queue<EventCurrencyInfoUpdated>(record);
}

void VozModelCache::onCurrency(const MVMessageData& message) {
    if (!userData)
        return;
    getLogger().trace("onCurrency: {}", message.data);
    const JsonValue value = parseBody(message);
    if (!value.isObject() || !isInt32(value.get("id"))) {
        getLogger().error("{}: a currency without an integer id, ignored", summary(message));
        return;
    }
    const std::shared_ptr<const VozCurrencyInfoData> record = readCurrencyInfo(value);
    updateCurrency(record);
    const auto* balanceService = balances();
    const auto firstReal = balanceService ? balanceService->firstRealBalance() : nullptr;
    if (firstReal && firstReal->currency == record->name) {
        auto user = std::make_shared<VozUserData>(*userData);
        user->usdToCurrencyRate = record->rateUsd == 0 ? 1.0 : 1.0 / record->rateUsd;
        userData = user;
    }
    const double inverseRate = 1.0 / record->rateUsd;
    const auto current = currentBalance();
    if (!current || current->currency != record->name)
        return;
    const bool rateChanged = !userData->currency || std::fabs(userData->currency->rateUsd - record->rateUsd) >
                                                        std::numeric_limits<double>::epsilon();
    if (record->minorUnits >= 1)
        currencyMinorUnits() = record->minorUnits;
    else
        getLogger().error("Invalid currency minor units: {}", record->minorUnits);
    if (!userData->currency || !currencyInfoEquals(*userData->currency, *record)) {
        auto user = std::make_shared<VozUserData>(*userData);
        user->currency = record;
        userData = user;
        queue<EventCurrencyInfoUpdated>(record);
    }
    if (rateChanged && inverseRate > 0)
        queue<EventUserCurrencyChanged>();
}

void VozModelCache::onCurrenciesList(const MVMessageData& message) {
    getLogger().trace("onCurrenciesList: {}", summary(message));
    const JsonValue value = parseBody(message);
    const JsonValue& list = value.get("currencies");
    recordExchange(message, list.isArray());
    if (!list.isArray()) {
        getLogger().error("{}: no currency list, ignored", summary(message));
    } else {
        // By id, so that a long list costs one look-up per entry.
        std::unordered_map<std::int32_t, std::size_t> index;
        for (std::size_t i = 0; i < currencies.size(); ++i)
            index.emplace(currencies[i]->id, i);
        std::size_t passedOver = 0;
        for (const JsonValue& element : list.asArray()) {
            if (!element.isObject() || !isInt32(element.get("id"))) {
                ++passedOver;
                continue;
            }
            auto record = readCurrencyInfo(element);
            const auto [at, added] = index.emplace(record->id, currencies.size());
            if (added)
                currencies.push_back(record);
            else if (currencyInfoEquals(*currencies[at->second], *record))
                continue;
            else
                currencies[at->second] = record;
            queue<EventCurrencyInfoUpdated>(record);
        }
        if (passedOver != 0)
            getLogger().error("{}: {} entries without an integer id passed over", summary(message),
                              passedOver);
    }
    queue<EventCurrencyList>();
}

// ---- The personal manager ----

void VozModelCache::onManager(const MVMessageData& message) {
    const JsonValue root = parseBody(message);
    if (!root.isObject() || !json::getBool(root, "isSuccessful", false) || !root.get("result").isObject())
        return;
    const JsonValue& result = root.get("result");
    auto contact = std::make_shared<VozContactInfoData>();
    contact->canOrderCallback = json::getBool(result, "canOrderCallback", false);
    if (json::getBool(result, "hasVipManager", false))
        contact->manager = readVipManager(result);
    contactInfo = contact;
    queue<EventContactInfoUpdated>();
}

void VozModelCache::onManagerContactInfo(const MVMessageData& message) {
    const JsonValue root = parseBody(message);
    if (!root.isObject() || !json::getBool(root, "isSuccessful", false) || !root.get("result").isObject())
        return;
    const JsonValue& result = root.get("result");
    if (!json::getBool(result, "hasVipManager", false))
        return;
    vipManagerContactInfo = readVipManagerContactInfo(result);
    queue<EventVipManagerContactInfoUpdated>();
}

void VozModelCache::onManagerRate(const MVMessageData& message) {
    const JsonValue root = parseBody(message);
    if (root.isObject())
        queue<EventVipManagerRated>(json::getBool(root, "isSuccessful", false));
}

// ---- Help ----

void VozModelCache::onFaq(const MVMessageData& message) {
    getLogger().trace("onFaq: {}", summary(message));
    const JsonValue value = parseBody(message);
    if (!value.isObject() || !value.contains("items"))
        return;
    // Read aside: a list that fails leaves the FAQ as it was.
    std::vector<std::shared_ptr<VozFaqArticleData>> sections;
    json::ErrorContext context;
    if (!readFaqArticles(value.get("items"), sections, context)) {
        getLogger().error("Cannot parse faq items: {}", context.error());
        return;
    }
    localiseFaqAnswers(sections);
    faqArticles = std::move(sections);
    queue<EventFAQReceived>();
}

void VozModelCache::localiseFaqAnswers(const std::vector<std::shared_ptr<VozFaqArticleData>>& sections) {
    const auto* balanceService = balances();
    const bool localCurrency = isFeatureEnabled("training-local-currency");
    const bool decreasable = balanceService && balanceService->isPracticeBalanceDecreasable();
    if (!localCurrency && !decreasable)
        return;
    auto firstOf = [](const VozFaqArticleData& section, std::initializer_list<std::int32_t> ids) {
        const auto found =
            std::find_if(section.questions.begin(), section.questions.end(), [&](const auto& q) {
                return q && std::find(ids.begin(), ids.end(), q->id) != ids.end();
            });
        return found == section.questions.end() ? nullptr : *found;
    };
    MVLocalization& texts = MVLocalization::instance();
    const std::string depositText = texts.translate("desktop.faq.depositing_funds");
    for (const auto& section : sections) {
        // Without a translation the server's answer stays.
        if (const auto deposit = firstOf(*section, {316, 330, 344});
            deposit && localCurrency && !depositText.empty())
            deposit->answer = depositText;
        const auto topUp = firstOf(*section, {290, 302, 314, 840});
        if (!topUp)
            continue;
        const auto practice = balanceService ? balanceService->practiceBalance() : nullptr;
        if (!practice)
            return;
        if (!texts.hasKey("desktop.faq.top_up_practice"))
            continue;
        l10n::LocalizedMessage message(texts.findMessage("desktop.faq.top_up_practice"));
        message.setArgument("value", ModelValue(formatCurrency(balanceService->practiceTopUpAmount(), false,
                                                               practice->currency)));
        topUp->answer = message.toString();
    }
}

void VozModelCache::onArticles(const MVMessageData& message) {
    getLogger().trace("onArticles: {}", summary(message));
    const JsonValue root = parseBody(message);
    const JsonValue& result = root.get("result");
    if (!root.isObject() || !root.contains("isSuccessful") || !result.isObject() || result.size() == 0 ||
        !result.contains("articles"))
        return;
    bool stored = false;
    for (const JsonValue& element : elementsOf(result.get("articles"))) {
        if (!element.isObject() || !element.get("alias").isString()) {
            getLogger().error("{}: an article without an alias, passed over", summary(message));
            continue;
        }
        const JsonValue& localised = element.get("content").get(interfaceLanguage());
        // An article without the interface language's texts is passed over.
        if (!localised.isObject())
            continue;
        const std::string alias = element.get("alias").asString();
        auto article = std::make_shared<VozArticleData>();
        article->alias = UString::fromUtf8(alias);
        article->header = UString::fromUtf8(textOf(localised, "header"));
        article->text = UString::fromUtf8(textOf(localised, "text"));
        const auto found = std::find_if(articles.begin(), articles.end(),
                                        [&](const auto& entry) { return entry->alias.toUtf8() == alias; });
        if (found != articles.end())
            *found = std::move(article);
        else
            articles.push_back(std::move(article));
        stored = true;
    }
    if (stored)
        queue<EventArticlesUpdated>();
}

// ---- Account status, lists and small answers ----

void VozModelCache::onForgetUserStatus(const MVMessageData& message) {
    if (!userData || message.data.empty())
        return;
    getLogger().trace("onForgetUserStatus: {}", message.data);
    const JsonValue value = parseBody(message);
    if (!value.isObject()) {
        getLogger().error("Forget user status response: invalid json file: {}", summary(message));
        return;
    }
    auto info = std::make_shared<UserForgetInfoData>(userData->forgetInfo ? *userData->forgetInfo
                                                                          : UserForgetInfoData{});
    if (value.contains("status")) {
        static const std::pair<const char*, std::int32_t> names[] = {
            {"none", UserForgetInfoData::None},
            {"waiting", UserForgetInfoData::Waiting},
            {"canceled", UserForgetInfoData::Canceled},
            {"blocked", UserForgetInfoData::Blocked},
            {"deleted", UserForgetInfoData::Deleted}};
        const std::string status = json::getString(value, "status", "");
        for (const auto& [name, number] : names) {
            if (status == name)
                info->status = number;
        }
    }
    if (value.contains("created"))
        info->created = json::getInt64(value, "created", 0);
    if (value.contains("expires"))
        info->expires = json::getInt64(value, "expires", 0);
    auto user = std::make_shared<VozUserData>(*userData);
    user->forgetInfo = info;
    userData = user;
    queue<EventForgetStatusUpdated>();
}

void VozModelCache::onGeneratedNicknames(const MVMessageData& message) {
    const JsonValue root = parseBody(message);
    const JsonValue& result = root.get("result");
    if (!json::getBool(root, "isSuccessful", false) || !result.isObject() || result.size() == 0 ||
        !result.get("nicknames").isArray())
        return;
    generatedNicknames.clear();
    for (const JsonValue& nickname : result.get("nicknames").asArray()) {
        if (nickname.isString())
            generatedNicknames.push_back(nickname.asString());
    }
    queue<EventGeneratedNicknamesChanged>();
}

void VozModelCache::onPrivacy(const MVMessageData& message) {
    const JsonValue root = parseBody(message);
    if (root.isObject() && !json::getBool(root, "isSuccessful", false))
        queue<EventNicknameChanged>();
}

void VozModelCache::onSupportPhones(const MVMessageData& message) {
    const JsonValue root = parseBody(message);
    // Only a list replaces the phones: a malformed answer keeps them.
    if (!root.isObject() || !root.get("result").isArray()) {
        getLogger().error("{}: no phone list, ignored", summary(message));
        return;
    }
    supportPhones.clear();
    for (const JsonValue& element : root.get("result").asArray()) {
        const std::string phone = textOf(element, "phone");
        for (const JsonValue& country : elementsOf(element.get("countries"))) {
            if (isInt32(country))
                supportPhones[country.asInt()].push_back(phone);
        }
    }
    queue<EventUpdateSupportPhones>();
}

void VozModelCache::onTimezones(const MVMessageData& message) {
    const JsonValue root = parseBody(message);
    const JsonValue& zones = root.get("result").get("timezones");
    if (!json::getBool(root, "isSuccessful", false) || !zones.isObject() || zones.size() == 0)
        return;
    timezones.clear();
    for (const auto& [name, value] : zones.asObject())
        timezones.emplace_back("desktop." + name,
                               value.isScalar() ? value.toString(std::string()) : std::string());
    queue<EventTimezonesListUpdated>();
}

void VozModelCache::onTicketList(const MVMessageData& message) {
    const JsonValue root = parseBody(message);
    if (!root.isObject() || !root.get("isSuccessful").isBool() || !root.get("isSuccessful").asBool())
        return;
    const JsonValue& text = root.get("result").get("message");
    queue<EventTicketsSystemMessageReceived>(text.isString() ? text.asString() : std::string());
}

void VozModelCache::onSaveLastTimescaleDuration(VozOptionType type, std::int32_t duration) {
    switch (type) {
    case VozOptionType::Binary:
    case VozOptionType::Turbo:
    case VozOptionType::Digital:
    case VozOptionType::FxOption:
        for (const VozOptionType shared :
             {VozOptionType::Turbo, VozOptionType::Binary, VozOptionType::Digital, VozOptionType::FxOption})
            lastTimescaleDurations[optionTypeToString(shared)] = duration;
        break;
    default:
        lastTimescaleDurations[optionTypeToString(type)] = duration;
        break;
    }
}

void VozModelCache::onAddPoint(std::int32_t id, vizevod::VozClock::time_point time, double value) {
    if (trackedPoints.times.count(time) != 0)
        trackedPoints.values[id][time] = value;
}

double VozModelCache::trackedValue(std::int32_t id, vizevod::VozClock::time_point time,
                                   double fallback) const {
    const auto byId = trackedPoints.values.find(id);
    if (byId == trackedPoints.values.end())
        return fallback;
    const auto found = byId->second.find(time);
    return found == byId->second.end() ? fallback : found->second;
}

// ---- Other users ----

void VozModelCache::onUserProfileClient(const MVMessageData& message) {
    getLogger().trace("onUserProfileClient: {}", summary(message));
    const JsonValue root = parseBody(message);
    if (!root.isObject() || !root.get("isSuccessful").isBool() || !isInt32(root.get("user_id"))) {
        getLogger().error("{}: no success flag or integer user_id, ignored", summary(message));
        return;
    }
    const std::int64_t userId = root.get("user_id").asInt64();
    recordExchange(message, root.get("isSuccessful").asBool());
    const std::shared_ptr<const VozSocialProfileData> previous = socialProfiles[userId];
    const std::shared_ptr<const VozSocialProfileMainData> before = previous ? previous->main : nullptr;
    auto profile = std::make_shared<VozSocialProfileData>();
    profile->availability = previous ? previous->availability : nullptr;
    auto main = std::make_shared<VozSocialProfileMainData>();
    main->userId = userId;
    if (root.get("isSuccessful").asBool()) {
        const JsonValue& object = root.get("result").isObject() ? root.get("result") : root;
        auto keptText = [&](const char* key, std::string kept) {
            const JsonValue& value = object.get(key);
            return value.isString() && !value.asString().empty() ? value.asString() : kept;
        };
        auto positive = [&](const char* key, std::int64_t kept) -> std::int64_t {
            const JsonValue& value = object.get(key);
            const auto low = value.isNumber() ? static_cast<std::int32_t>(value.asInt64()) : 0;
            return low > 0 ? low : kept;
        };
        auto isTrue = [&](const char* key) { return object.get(key).isBool() && object.get(key).asBool(); };
        main->userName = keptText("user_name", before ? before->userName : std::string());
        main->flag = toLowerCopy(keptText("flag", before ? before->flag : std::string()));
        main->countryId = static_cast<std::int32_t>(positive("country_id", before ? before->countryId : -1));
        main->isVip = isTrue("is_vip") || (before && before->isVip);
        main->vipBadge = isTrue("vip_badge") || (before && before->vipBadge);
        main->clientCategoryId =
            static_cast<std::int32_t>(positive("client_category_id", before ? before->clientCategoryId : -1));
        main->registrationTime = positive("registration_time", before ? before->registrationTime : -1);
        if (areFeaturesReady() && isFeatureEnabled("avatars"))
            main->imgUrl =
                object.get("img_url").isString() ? object.get("img_url").asString() : std::string();
        main->isDemoAccount = isTrue("is_demo_account");
        main->isLoaded = true;
        for (const JsonValue& element : elementsOf(object.get("balances"))) {
            auto balance = std::make_shared<VozSocialProfileBalanceData>();
            balance->image =
                element.get("image").isString() ? element.get("image").asString() : std::string();
            balance->name = element.get("name").isString() ? element.get("name").asString() : std::string();
            balance->percentage = element.get("percentage").isNumber()
                                      ? static_cast<float>(element.get("percentage").asDouble())
                                      : 0;
            balance->symbol =
                element.get("symbol").isString() ? element.get("symbol").asString() : std::string();
            profile->balances.push_back(std::move(balance));
        }
        if (userData && userData->id == userId && areFeaturesReady()) {
            auto user = std::make_shared<VozUserData>(*userData);
            user->avatarUrl = main->imgUrl;
            userData = user;
            queue<EventUpdateMainAvatar>();
        }
    }
    profile->main = main;
    socialProfiles[userId] = profile;
    queue<EventSocialProfileReceived>(userId);
}

void VozModelCache::onUsersAvailability(const MVMessageData& message) {
    getLogger().trace("onUsersAvailability: {}", summary(message));
    const JsonValue root = parseBody(message);
    if (!root.isObject() || root.get("statuses").isNull())
        return;
    auto batch = std::make_shared<VozUsersAvailabilityData>();
    std::size_t passedOver = 0;
    for (const JsonValue& element : elementsOf(root.get("statuses"))) {
        if (!element.isObject() || !element.get("user_id").isInteger()) {
            ++passedOver;
            continue;
        }
        const std::shared_ptr<const VozUserAvailabilityData> availability = readUserAvailability(element);
        batch->statuses.push_back(availability);
        std::shared_ptr<const VozSocialProfileData>& entry = socialProfiles[availability->user_id];
        auto profile = std::make_shared<VozSocialProfileData>();
        if (entry) {
            profile->main = entry->main;
            profile->balances = entry->balances;
        }
        profile->availability = availability;
        entry = profile;
    }
    if (passedOver != 0)
        getLogger().error("{}: {} statuses without an integer user_id passed over", summary(message),
                          passedOver);
    queue<EventUsersAvailability>(std::shared_ptr<const VozUsersAvailabilityData>(std::move(batch)));
}

} // namespace F2
