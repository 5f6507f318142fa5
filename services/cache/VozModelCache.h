#pragma once

#include "services/cache/VozActiveIcon.h"
#include "services/cache/VozExpirationData.h"
#include "services/cache/VozModelCacheBase.h"
#include "services/cache/VozTrackedPoints.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace F2 {

namespace json {
class JsonValue;
}

enum class VozOptionType : std::int32_t;
class VozModelCacheChat;
class VozModelCacheInstruments;
class VozModelCacheOTN;
struct VozActiveData;
struct VozArticleData;
struct VozContactInfoData;
struct VozCurrencyInfoData;
struct VozFaqArticleData;
struct VozSocialProfileData;
struct VozUserData;
struct VozUserSettingsData;
struct VozVipManagerContactInfoData;

// The signed-in user's model: the profile and what hangs off it, and the sub-caches of instruments and
// assets it owns. Every member is read and written under modelMutex.
class VozModelCache final : public VozModelCacheBase {
public:
    explicit VozModelCache(std::shared_ptr<MVMessageQueueImpl> queue);
    ~VozModelCache();

    std::unique_ptr<VozModelCacheInstruments> instrumentsCache;
    std::unique_ptr<VozModelCacheChat> chatCache;
    std::unique_ptr<VozModelCacheOTN> activesCache;

    std::shared_ptr<const VozUserData> userData;
    std::shared_ptr<const VozUserSettingsData> userSettings;
    std::shared_ptr<const VozContactInfoData> contactInfo;
    std::shared_ptr<const VozVipManagerContactInfoData> vipManagerContactInfo;
    std::vector<std::shared_ptr<VozFaqArticleData>> faqArticles;
    VozTrackedPoints trackedPoints;
    std::vector<std::pair<std::string, std::string>> timezones; // (localisation key, value)
    std::vector<std::shared_ptr<const VozArticleData>> articles;
    std::vector<std::string> generatedNicknames;
    std::map<std::int32_t, std::vector<std::string>> supportPhones; // by country id
    std::map<std::int64_t, std::shared_ptr<const VozSocialProfileData>> socialProfiles;
    std::map<std::string, std::int32_t> lastTimescaleDurations; // by option type's wire name
    std::int32_t profileRetryInterval = 1;
    std::vector<std::shared_ptr<const VozCurrencyInfoData>> currencies;
    std::string clientSessionId;
    // The countries a user record is "listed" for; nothing fills it yet.
    std::unordered_set<std::int32_t> listedCountryIds;
    // The value kept for (id, time), or the fallback.
    double trackedValue(std::int32_t id, vizevod::VozClock::time_point time, double fallback) const;

    // Written by the actives cache.
    std::vector<std::shared_ptr<VozActiveData>> actives;
    std::unordered_map<std::int32_t, std::shared_ptr<const std::string>> activeTexts;
    std::unordered_map<std::int32_t, std::vector<std::shared_ptr<VozActiveData>>> activesByType;
    std::unordered_set<std::int32_t> instrumentTypeSet;
    bool buybackEnabled = false;
    std::unordered_map<std::int32_t, std::shared_ptr<VozActiveIcon>> activeIcons;
    // The offered expirations of each (instrument type, underlying), earliest first.
    std::unordered_map<ExpirationKey, std::vector<std::shared_ptr<VozExpirationData>>, ExpirationKeyHash>
        timedEntriesByKey;
    // Records that a component keeps under a name for the query side; emptied with activesByType whenever
    // an asset is stored, and kept over a logout like that index.
    std::unordered_map<std::string, std::shared_ptr<const void>> recordsByName;

    // Called at the end of a session so that the feature flags fall back to the list from before the
    // login; the feature-flag side sets it.
    std::function<void()> repostFeatures;

private:
    void registerHandlers();

    // The session (websocket login, front, push registration, logout).
    void onAuthenticated(const MVMessageData& message);
    void onFront(const MVMessageData& message);
    void onToken(const MVMessageData& message);
    void onSubscriptions(const MVMessageData& message);
    void onLogoutFinished();
    // The user and the settings.
    void onProfile(const MVMessageData& message);
    bool profileAnswerFailed(const MVMessageData& message, const json::JsonValue& value);
    void readFullProfile(const json::JsonValue& profile);
    void onLanguageChanged();
    void onChangeTimezone(const std::string& name);
    // Currencies.
    void onCurrency(const MVMessageData& message);
    void onCurrenciesList(const MVMessageData& message);
    void updateCurrency(const std::shared_ptr<const VozCurrencyInfoData>& record);
    // The personal manager.
    void onManager(const MVMessageData& message);
    void onManagerContactInfo(const MVMessageData& message);
    void onManagerRate(const MVMessageData& message);
    // Help.
    void onFaq(const MVMessageData& message);
    // The client's own answers to the deposit and practice top-up questions.
    void localiseFaqAnswers(const std::vector<std::shared_ptr<VozFaqArticleData>>& sections);
    void onArticles(const MVMessageData& message);
    // Account status, lists and small answers.
    void onForgetUserStatus(const MVMessageData& message);
    void onGeneratedNicknames(const MVMessageData& message);
    void onPrivacy(const MVMessageData& message);
    void onSupportPhones(const MVMessageData& message);
    void onTimezones(const MVMessageData& message);
    void onTicketList(const MVMessageData& message);
    void onSaveLastTimescaleDuration(VozOptionType type, std::int32_t duration);
    void onAddPoint(std::int32_t id, vizevod::VozClock::time_point time, double value);
    // Other users.
    void onUserProfileClient(const MVMessageData& message);
    void onUsersAvailability(const MVMessageData& message);
};

} // namespace F2
