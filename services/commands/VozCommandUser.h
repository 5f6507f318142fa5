#pragma once

#include "services/commands/VozBusCommand.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace F2 {

// The user's profile settings the settings dialog saves.
struct ProfileSettings {
    std::string lang;
    std::string tz;
};

// The user's calls: the profile, feature flags, notification subscriptions, language, the personal
// manager, the HTTP API's account requests, and the client's own reports (the performance line and
// custom events). Answers reach the model caches as "SOCKET" and "ANSWER" records.
class VozCommandUser : public VozBusCommand {
public:
    using VozBusCommand::VozBusCommand;

    // Over the HTTP API (the command's apiSink); the answers come back as "ANSWER <path>".
    void setChatPrivacy(bool isPublic, const std::string& nickname);
    void rateManager(const std::string& reviewText, std::int32_t score);
    void generateNicknames();
    void requestManager();
    // The locale is left out when it is 0.
    void requestSupportPhones(std::int32_t countryId, std::int32_t localeId);
    void requestTicketList();
    void requestTimezones();
    void saveProfileSettings(const ProfileSettings& settings);

    // Over the websocket API.
    void requestProfile();
    // One request at a time: nothing is sent while a "get-features" is unanswered.
    void getFeatures(std::int32_t withWelcomeTag);
    void requestSubscriptions(const std::string& locale);
    void setGroupState(std::int32_t group, bool enabled);
    void setTransportState(bool enabled);
    // The request, then the plain "setLang" frame.
    void changeLanguage(const std::string& lang);
    // Only while the "default" channel is connected.
    void requestManagerContactInfo();
    // A confirmed order is announced with EventManagerCallbackOrdered on the main thread.
    void requestManagerCallback(const std::optional<std::string>& time,
                                const std::optional<std::int32_t>& trainingSessionId);

    // Writes the performance-statistics line to the log; the socket byte and candle counts restart.
    void reportPerformance(std::int64_t userId);
    // Posts a custom event to the statistics service; an empty title sends nothing.
    void logCustomEvent(const std::string& title, std::int64_t userId, const std::string& message,
                        std::int32_t code);

    // Free for the owner's use; no operation reads it.
    std::vector<std::string> notes;

private:
    void apiRequest(const std::string& path, const std::string& body, const std::string& method);
};

} // namespace F2
