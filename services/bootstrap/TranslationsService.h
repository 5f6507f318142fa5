#pragma once

#include "services/bootstrap/ITranslationsService.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace F2 {
class MVMessageQueueImpl;
class MVMessageHandlerBase;
} // namespace F2

namespace F2::services {

// Fetches the offered languages and the current language's strings from the platform and hands the
// strings to the localisation. Answers arrive on the main thread (the HTTP shortcuts carry them there);
// the strings are applied there too.
class TranslationsService final : public ITranslationsService {
public:
    // The display order of the languages; others come after these.
    static const std::vector<std::string>& languageOrder();
    // The current language as the last routes answer described it (its name follows the interface
    // language until then).
    static LangInfo currentLanguage();

    TranslationsService();
    ~TranslationsService() override;

    const std::vector<ContractId>& contracts() const override;
    const char* name() const override { return "TranslationsService"; }
    bool start(ServiceRegistry& registry) override;
    void stop() override;
    void* query(ContractId contract) override;

    void requestRoutes() override;
    void requestRouteTranslations(const std::string& route) override;
    std::vector<LangInfo> languages() const override;
    std::string languageHost() const override;

    // The routes answer, on the main thread.
    void onRoutesAnswer(const std::string& text);
    std::uint32_t routesRequestCount() const { return m_routesRequestCount; }
    std::vector<LangInfo> languageList() const;

private:
    void onNewLanguageData(const std::string& text);

    mutable std::recursive_mutex m_languagesMutex;
    std::mutex m_applyMutex;
    std::shared_ptr<MVMessageQueueImpl> m_bus;
    std::shared_ptr<MVMessageHandlerBase> m_newLanguageDataHandler;
    std::shared_ptr<MVMessageHandlerBase> m_featureChangeHandler;
    std::uint32_t m_routesRequestCount = 0;
    std::vector<LangInfo> m_languageList;
    std::string m_lastRequestedRoute;
    // Deferred callbacks hold it weakly and do nothing once the service is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace F2::services
