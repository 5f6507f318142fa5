#pragma once

#include "engine/base/MVMessage.h"
#include "services/registry/IService.h"

#include <string>
#include <vector>

namespace F2::services {

// Strings for a language have arrived: the body of a route-translations answer.
ZR_MESSAGE(EventNewLanguageData, std::string);

// The interface languages the platform offers and the strings of the chosen one.
class ITranslationsService : public IService {
public:
    struct LangInfo {
        std::string name;        // the language's code and route ("en")
        std::string locale_name; // "en_US"
        std::string title;       // the language's own name
        bool operator==(const LangInfo&) const = default;
    };

    // Fetches the language list; the answer picks the current language and asks for its strings.
    virtual void requestRoutes() = 0;
    // Switches the localisation to the route at once and fetches its strings.
    virtual void requestRouteTranslations(const std::string& route) = 0;
    // The offered languages, without the hidden ones.
    virtual std::vector<LangInfo> languages() const = 0;
    // The host of both requests.
    virtual std::string languageHost() const = 0;
};

} // namespace F2::services

namespace F2 {

// A request to switch the interface language (code, whether the user chose it).
ZR_MESSAGE(EventSetLanguage, std::string, bool);

} // namespace F2
