#include "services/bootstrap/TranslationsService.h"

#include "engine/base/AppContext.h"
#include "engine/base/Logger.h"
#include "engine/base/MVMessageQueueImpl.h"
#include "engine/base/ProcessValues.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonValue.h"
#include "engine/net/local/MVNetwork.h"
#include "engine/platform/SystemInfo.h"
#include "engine/text/MVLocalization.h"
#include "engine/text/Timer.h"
#include "engine/text/UString.h"
#include "services/bootstrap/ServerEndpoints.h"
#include "services/model/FeatureEvents.h"
#include "services/model/IFeaturesService.h"
#include "services/model/ModelEvents.h"
#include "services/registry/IMessageQueueService.h"
#include "services/registry/ServiceRegistry.h"

#include <algorithm>
#include <fmt/format.h>

namespace F2::services {
namespace {

constexpr std::uint32_t kRoutesRetryLimit = 10;
constexpr std::int64_t kRoutesRetryStepMs = 5000;

std::mutex& currentMutex() {
    static std::mutex mutex;
    return mutex;
}

ITranslationsService::LangInfo& storedCurrent() {
    static ITranslationsService::LangInfo info;
    return info;
}

std::size_t orderOf(const std::string& name) {
    const auto& order = TranslationsService::languageOrder();
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), name) - order.begin());
}

void queueTask(std::function<void()> task) {
    if (MVMessageQueueImpl* bus = AppContext::messageQueue())
        bus->pushTask(std::move(task));
    else
        task();
}

} // namespace

const std::vector<std::string>& TranslationsService::languageOrder() {
    static const std::vector<std::string> order{"en", "es", "pt", "id", "de", "ru", "fr", "it", "se",
                                                "hi", "hl", "vi", "cn", "bn", "ko", "th", "tr", "ar"};
    return order;
}

ITranslationsService::LangInfo TranslationsService::currentLanguage() {
    std::lock_guard lock(currentMutex());
    LangInfo info = storedCurrent();
    if (info.name != F2::currentLanguage())
        info = LangInfo{F2::currentLanguage(), {}, {}};
    return info;
}

TranslationsService::TranslationsService() = default;

TranslationsService::~TranslationsService() {
    MVLocalization::setLanguageListSource({});
}

const std::vector<ContractId>& TranslationsService::contracts() const {
    static const std::vector<ContractId> list{contractId<ITranslationsService>()};
    return list;
}

void* TranslationsService::query(ContractId contract) {
    return contract == contractId<ITranslationsService>() ? static_cast<ITranslationsService*>(this)
                                                          : nullptr;
}

bool TranslationsService::start(ServiceRegistry& registry) {
    if (auto* messages = registry.get<IMessageQueueService>())
        m_bus = messages->queue();
    if (m_bus) {
        m_newLanguageDataHandler = m_bus->subscribe<EventNewLanguageData>(
            [this](const std::string& text) { onNewLanguageData(text); });
        m_featureChangeHandler =
            m_bus->subscribe<EventFeatureChange>([this](const std::string& name, std::int32_t) {
                if (name == "arabic-localization")
                    requestRoutes();
            });
    }
    MVLocalization::setLanguageListSource(
        [this]() -> std::optional<std::vector<MVLocalization::LanguageInfo>> {
            std::vector<MVLocalization::LanguageInfo> list;
            for (const LangInfo& info : languages())
                list.push_back({info.name, info.locale_name, info.title});
            return list;
        });
    return true;
}

void TranslationsService::stop() {
    MVLocalization::setLanguageListSource({});
    m_newLanguageDataHandler.reset();
    m_featureChangeHandler.reset();
}

std::string TranslationsService::languageHost() const {
    const ServerEndpoints::Values endpoints = ServerEndpoints::values();
    return endpoints.localeHostOverride.empty() ? endpoints.translationsHost : endpoints.localeHostOverride;
}

void TranslationsService::requestRoutes() {
    ++m_routesRequestCount;
    const std::string url =
        fmt::format("{}//{}/api/lang/routes", ServerEndpoints::apiScheme(), languageHost());
    std::weak_ptr<int> alive = m_alive;
    MVNetwork::instance().fetchText(
        url,
        [this, alive](std::string text) {
            queueTask([this, alive, text = std::move(text)] {
                if (alive.lock())
                    onRoutesAnswer(text);
            });
        },
        {}, true, false);
}

void TranslationsService::onRoutesAnswer(const std::string& text) {
    const json::JsonValue answer = json::parseString(text);
    const bool good = answer.isObject() && answer.contains("isSuccessful") && answer.contains("result") &&
                      answer.get("isSuccessful").toBool(false) && answer.get("result").isArray();
    if (!good) {
        if (m_routesRequestCount < kRoutesRetryLimit) {
            Timer::singleShot(m_routesRequestCount * kRoutesRetryStepMs, [] {
                if (auto* service = getService<ITranslationsService>())
                    service->requestRoutes();
            });
        }
        return;
    }
    std::lock_guard lock(m_languagesMutex);
    m_languageList.clear();
    const bool dropArabic = areFeaturesReady() && !isFeatureEnabled("arabic-localization");
    for (const json::JsonValue& entry : answer.get("result").asArray()) {
        if (!entry.contains("name") || !entry.contains("locale_name") || !entry.contains("title"))
            continue;
        LangInfo info{entry.get("name").asString(), entry.get("locale_name").asString(),
                      entry.get("title").asString()};
        if (info.name == "ar" && dropArabic)
            continue;
        m_languageList.push_back(std::move(info));
    }
    std::stable_sort(m_languageList.begin(), m_languageList.end(),
                     [](const LangInfo& a, const LangInfo& b) { return orderOf(a.name) < orderOf(b.name); });

    const std::string current = F2::currentLanguage();
    const std::vector<LangInfo> offered = languages();
    const auto found = std::find_if(offered.begin(), offered.end(),
                                    [&](const LangInfo& info) { return info.name == current; });
    if (found != offered.end()) {
        std::lock_guard currentLock(currentMutex());
        storedCurrent() = *found;
    } else {
        std::string system = platform::SystemInfo::languageCode().substr(0, 2);
        if (std::none_of(m_languageList.begin(), m_languageList.end(),
                         [&](const LangInfo& info) { return info.name == system; }))
            system = "en";
        if (m_bus)
            m_bus->postLater<EventSetLanguage>(system, false);
    }
    UString::setCaseLanguage(current == "tr" || current == "az" ? current : std::string());
    if (m_lastRequestedRoute != current)
        requestRouteTranslations(current);
}

void TranslationsService::requestRouteTranslations(const std::string& route) {
    m_lastRequestedRoute = route;
    MVLocalization& localization = MVLocalization::instance();
    localization.loadLanguage(route);
    const std::string url =
        fmt::format("{}//{}/api/lang/route-translations?{}&route={}", ServerEndpoints::apiScheme(),
                    languageHost(), MVLocalization::translationQuery(), route);
    std::map<std::string, std::string> headers;
    const std::string version = localization.versionFor(route);
    if (!version.empty())
        headers["if-modified-since"] = version;
    std::weak_ptr<int> alive = m_alive;
    MVNetwork::instance().fetchText(
        url,
        [alive, weakBus = std::weak_ptr<MVMessageQueueImpl>(m_bus)](std::string text) {
            const auto bus = weakBus.lock();
            if (!alive.lock() || !bus)
                return;
            bus->postLater<EventNewLanguageData>(std::move(text));
        },
        headers, true, true);
}

std::vector<ITranslationsService::LangInfo> TranslationsService::languageList() const {
    std::lock_guard lock(m_languagesMutex);
    return m_languageList;
}

std::vector<ITranslationsService::LangInfo> TranslationsService::languages() const {
    std::vector<LangInfo> list = languageList();
    if (isFeatureEnabled("hidden-locales")) {
        const json::JsonValue hidden = json::parseString(getFeatureParams("hidden-locales"));
        for (const json::JsonValue& name : hidden.asArray()) {
            const auto found = std::find_if(
                list.begin(), list.end(), [&](const LangInfo& info) { return info.name == name.asString(); });
            if (found != list.end())
                list.erase(found);
        }
    }
    if (!isFeatureEnabled("arabic-localization"))
        std::erase_if(list, [](const LangInfo& info) { return info.name == "ar"; });
    return list;
}

void TranslationsService::onNewLanguageData(const std::string& text) {
    std::lock_guard lock(m_applyMutex);
    MVLocalization::instance().loadFromText(text, true);
    if (m_bus)
        m_bus->postLater<EventLanguageChanged>();
    queueTask([] { MVLocalization::instance().changed.emit(); });
}

} // namespace F2::services
