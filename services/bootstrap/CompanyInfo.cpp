#include "services/bootstrap/CompanyInfo.h"

#include "engine/json/JsonText.h"
#include "engine/json/JsonValue.h"

#include <mutex>

namespace F2 {
namespace {

struct Stored {
    CompanyInfo company;
    std::string supportEmail;
    std::string tokenHost;
};

std::mutex& companyMutex() {
    static std::mutex mutex;
    return mutex;
}

Stored& stored() {
    static Stored values;
    return values;
}

} // namespace

CompanyInfo CompanyInfo::current() {
    std::lock_guard lock(companyMutex());
    return stored().company;
}

void CompanyInfo::setCountryId(std::int64_t countryId) {
    std::lock_guard lock(companyMutex());
    stored().company.countryId = countryId;
}

std::string CompanyInfo::supportEmail() {
    std::lock_guard lock(companyMutex());
    return stored().supportEmail;
}

void CompanyInfo::setSupportEmail(const std::string& email) {
    std::lock_guard lock(companyMutex());
    stored().supportEmail = email;
}

std::string CompanyInfo::tokenHost() {
    std::lock_guard lock(companyMutex());
    return stored().tokenHost;
}

void CompanyInfo::readBootstrapConfig(const std::string& text) {
    const json::JsonValue config = text.empty() ? json::JsonValue() : json::parseString(text);
    std::lock_guard lock(companyMutex());
    Stored& s = stored();
    s.company.email = s.supportEmail;
    if (!config.isObject())
        return;
    s.tokenHost = config.get("tokenHost").isString() ? config.get("tokenHost").asString() : std::string();
    const json::JsonValue& country = config.get("defaultCountryCodeID");
    s.company.countryId = country.isNumber() ? country.asInt64() : -1;
}

bool CompanyInfo::applyCompanyAnswer(const std::string& body, std::int64_t countryId) {
    if (body.empty())
        return false;
    const json::JsonValue answer = json::parseString(body);
    std::lock_guard lock(companyMutex());
    Stored& s = stored();
    s.company.hasCompany = true;
    s.company.countryId = countryId;
    const json::JsonValue& email = answer.get("email");
    s.company.email = email.isNull() ? s.supportEmail : email.asString();
    const json::JsonValue& name = answer.get("name");
    s.company.name = name.isNull() ? std::string() : name.asString();
    s.supportEmail = s.company.email;
    return true;
}

void CompanyInfo::reset() {
    std::lock_guard lock(companyMutex());
    stored() = Stored{};
}

} // namespace F2
