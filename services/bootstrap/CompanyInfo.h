#pragma once

#include <cstdint>
#include <string>

namespace F2 {

// The company that serves the client's country, and the client's country itself. One record for the
// process, read as a copy from any thread; written on the main thread.
struct CompanyInfo {
    bool hasCompany = false;
    // -1 while unknown.
    std::int64_t countryId = -1;
    std::string email;
    std::string name;

    static CompanyInfo current();
    static void setCountryId(std::int64_t countryId);

    // The support address shown to the user; every applied company e-mail replaces it.
    static std::string supportEmail();
    static void setSupportEmail(const std::string& email);
    // The host for which the stored session token was issued ("cfg.dat").
    static std::string tokenHost();

    // From the text of "cfg.dat": the e-mail becomes the support address; a JSON object's "tokenHost"
    // (empty when absent) and "defaultCountryCodeID" (-1 when absent) are taken.
    static void readBootstrapConfig(const std::string& text);
    // A company answer for `countryId`: nothing for an empty body; otherwise the record is filled (a body
    // that is no JSON gives the defaults). True when something was applied.
    static bool applyCompanyAnswer(const std::string& body, std::int64_t countryId);
    // Back to the start (tests).
    static void reset();
};

} // namespace F2
