#pragma once

#include "engine/base/VozClock.h"
#include "services/cache/AssetCategoryId.h"
#include "services/cache/VozModelCacheInstruments.h"
#include "services/features/FeatureReader.h"
#include "services/model/VozOptionType.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace F2 {

class MVMessageQueueImpl;
class UString;
class VozModelCache;
struct VozActiveData;
struct VozArticleData;
struct VozChatMessageData;
struct VozChatRoomData;
struct VozContactInfoData;
struct VozCurrencyInfoData;
struct VozExpirationData;
struct VozFaqArticleData;
struct VozLeveragesData;
struct VozOptionData;
struct VozSocialProfileData;
struct VozUserData;
struct VozUserSettingsData;
struct VozVipManagerContactInfoData;

// The read side of the application model, and its owner: it makes the profile cache (which makes the
// other caches) over the bus. Every read takes the model mutex, copies what it hands out (shared
// pointers or fresh containers) and lets go before it returns; a null pointer means nothing was found.
class VozModelQueryX {
public:
    explicit VozModelQueryX(std::shared_ptr<MVMessageQueueImpl> queue);
    ~VozModelQueryX();
    VozModelQueryX(const VozModelQueryX&) = delete;
    VozModelQueryX& operator=(const VozModelQueryX&) = delete;

    // The model with its lock held; the lock's release unlocks. The mutex is recursive.
    std::pair<VozModelCache*, std::unique_lock<std::recursive_mutex>> lockData() const;

    // Assets.
    std::shared_ptr<VozActiveData> findActive(std::int32_t activeId) const;
    std::vector<std::shared_ptr<VozActiveData>> allActives() const;
    // The assets with an instrument of the type, in order; the list is kept per type until the actives
    // cache changes an asset.
    std::vector<std::shared_ptr<VozActiveData>> activesWithInstrument(VozOptionType type) const;
    bool hasActiveOfTypes(const std::vector<VozOptionType>& types) const;
    // The first asset of the type whose two currency sides are these texts.
    std::shared_ptr<VozActiveData> findActiveByCodes(const std::string& left, const std::string& right,
                                                     VozOptionType type) const;
    // The assets of the type (all for 0) whose currency sides equal every non-empty text.
    std::vector<std::shared_ptr<VozActiveData>> activesFiltered(VozOptionType type, const std::string& left,
                                                                const std::string& right) const;
    // The assets of the category's root kind; for CFDs only those of the category's own name.
    std::vector<std::shared_ptr<VozActiveData>> activesOfType(const AssetCategoryId& category) const;
    // The assets of the category whose instrument of its root kind trades at the server time now.
    std::vector<std::shared_ptr<VozActiveData>>
    activesOfCategoryOpenNow(const AssetCategoryId& category) const;
    // The assets whose instrument of the type trades at the server time now, in order.
    std::vector<std::shared_ptr<VozActiveData>> activesTradingNow(VozOptionType type) const;
    // The same, but a suspended instrument does not count.
    std::vector<std::shared_ptr<VozActiveData>> activesAvailableNow(VozOptionType type) const;
    AssetCategoryId assetCategoryId(std::int32_t activeId, VozOptionType type) const;
    // The caption key of the asset's product: one for binary and turbo, the asset's category for CFDs.
    std::string instrumentTypeCaptionKey(std::int32_t activeId, VozOptionType type) const;
    // False while sell-back is not offered; else the flag of the asset's instrument of the type.
    bool isInstrumentBuyback(std::int32_t activeId, VozOptionType type) const;
    // For binary and turbo: the asset's instrument of that kind when its rollover is on.
    std::shared_ptr<VozOptionData> rolloverInstrument(std::int32_t activeId, VozOptionType type) const;

    // User and account.
    // Null without a user record or while the balances service has no current balance.
    std::shared_ptr<const VozUserData> configuration() const;
    std::shared_ptr<const VozUserData> configurationUnchecked() const;
    std::shared_ptr<const VozUserSettingsData> profile() const;
    std::shared_ptr<const VozContactInfoData> sharedMember() const;
    std::shared_ptr<const VozVipManagerContactInfoData> vipManager() const;
    // Whether the user is regulated; false without a user.
    bool isConfigurationFeatureOn() const;
    std::string clientSessionId() const;
    // What the feature flags' enabling rules read of the signed-in user; none without a user record.
    std::optional<FeatureUser> featureUser() const;

    // Reference data.
    std::vector<std::shared_ptr<const VozCurrencyInfoData>> currencies() const;
    std::shared_ptr<const VozCurrencyInfoData> findCurrencyByName(const std::string& name) const;
    std::shared_ptr<const VozCurrencyInfoData> findCurrencyBySymbol(const std::string& symbol) const;
    std::vector<std::pair<std::string, std::string>> timezones() const;
    std::unordered_set<std::int32_t> instrumentTypeSet() const;
    bool hasInstrumentType(VozOptionType type) const;
    // The type's list arrived and the type may be offered to the signed-in user now.
    bool isInstrumentTypeOffered(VozOptionType type) const;
    std::shared_ptr<const void> findRecordByName(const std::string& name) const;
    // The expirations of (type, underlying) later than the server time now; for FX options only the
    // flagged ones.
    std::vector<std::shared_ptr<VozExpirationData>> futureEntries(const std::string& underlying,
                                                                  VozOptionType type) const;
    // The actives cache's flag for the key; an unknown key is entered cleared.
    bool isActivesFlagSet(const std::string& key);
    // -1 when none is stored.
    std::int32_t lastTimescaleDuration(VozOptionType type) const;
    std::vector<std::string> supportPhones(std::int32_t countryId) const;
    std::shared_ptr<const VozSocialProfileData> socialProfile(std::int64_t userId) const;
    std::shared_ptr<const VozArticleData> findArticle(const UString& alias) const;
    std::vector<std::shared_ptr<VozFaqArticleData>> faqList() const;
    std::vector<std::string> generatedNicknames() const;
    void trackPoint(vizevod::VozClock::time_point time);
    double trackedValue(std::int32_t id, vizevod::VozClock::time_point time, double fallback) const;

    // Instruments.
    std::shared_ptr<const VozLeveragesData> leverages(VozOptionType type, std::int32_t activeId) const;
    // A copy: the cache refills its lists in place.
    VozModelCacheInstruments::MarkupList markups(VozOptionType type, std::int32_t activeId) const;
    // The leverages of a non-marginal type without those above the threshold that the
    // "hide-big-leverages" flag sets for the type; the default falls to the largest one left when it
    // was hidden. Null for the marginal types and while none arrived.
    std::shared_ptr<const VozLeveragesData> hideLeverageThreshold(std::int32_t activeId,
                                                                  VozOptionType type) const;
    // A private copy of the mark-up list of a non-marginal type; null for the marginal types and while
    // none arrived.
    std::shared_ptr<const VozModelCacheInstruments::MarkupList> spreadMarkups(std::int32_t activeId,
                                                                              VozOptionType type) const;
    // The value of the first mark-up whose range holds the leverage; 0 while "spread-by-leverage" is off.
    double spreadForLeverage(std::int32_t activeId, VozOptionType type, std::int32_t leverage) const;

    // Rankings by profit (100 minus the commission). The assets trading now whose instrument of the type
    // pays something, best first, at most `count`; none while the type is not available to the user.
    std::vector<std::shared_ptr<VozActiveData>> topActivesByProfit(std::size_t count,
                                                                   VozOptionType type) const;
    std::vector<std::shared_ptr<VozActiveData>> topTurboActives(std::size_t count) const;
    // The rankings of every known type together, by each asset's best profit: an asset ranking under two
    // types is listed twice.
    std::vector<std::shared_ptr<VozActiveData>> topActivesAllTypes(std::size_t count) const;

    // Whether a deal of the kind on the asset expiring at `expiration` (nanoseconds) may be sold back now:
    // binary and turbo while sell-back is on, before its deadline and with offers for their period;
    // digital, FX and exchange options always; other kinds never.
    bool isSellBackAvailable(std::int32_t activeId, VozOptionType kind, std::int64_t expiration) const;
    bool isBuybackEnabled() const;

    // Chat. The rooms this user may see, by the chat flags, the user's deposits and the instrument types
    // in effect, in the cache's order.
    std::vector<std::shared_ptr<const VozChatRoomData>> chatRooms() const;
    std::shared_ptr<const VozChatRoomData> findChatRoom(const std::string& roomId) const;
    bool hasChatRoomOfType(std::int32_t type) const;
    // All of the room's messages with `raw`, else the ones this user sees: not removed (in public rooms only
    // the users' own removals show), not for another author, of a known kind, not past their rating's
    // deadline, and of the rate, transfer and close-dialog messages only the last of each. Empty without a
    // user or for a room the cache does not hold.
    std::vector<std::shared_ptr<const VozChatMessageData>> chatMessages(const std::string& roomId,
                                                                        bool raw) const;
    std::shared_ptr<const VozChatMessageData> findChatMessage(const std::string& roomId,
                                                              const std::string& messageId, bool raw) const;
    // The first (last) message of a visible room; one made on this side only with `includeListed`.
    std::shared_ptr<const VozChatMessageData> firstChatMessage(const std::string& roomId, bool includeListed,
                                                               bool raw) const;
    std::shared_ptr<const VozChatMessageData> lastChatMessage(const std::string& roomId, bool includeListed,
                                                              bool raw) const;
    std::shared_ptr<const VozChatMessageData> lastFlaggedChatMessage(const std::string& roomId) const;
    std::shared_ptr<const VozChatMessageData> lastMessageOfUser(const std::string& roomId,
                                                                std::int64_t userId) const;
    // A read mark is stored and the last message shown is later than it.
    bool hasUnreadMessages(const std::string& roomId) const;
    // No earlier messages are to be loaded: a long history, the first message of the room, or the cache's
    // mark.
    bool isHistoryComplete(const std::string& roomId) const;
    std::int32_t chatRoomCounter(const std::string& roomId) const;
    // Copies of the room's locally made messages (empty when none) and of the room open in the chat panel.
    std::vector<std::shared_ptr<const VozChatMessageData>> chatRoomList(const std::string& roomId) const;
    std::shared_ptr<const VozChatRoomData> chatCurrentObject() const;
    // 0 when the user may write in the room; else why not: 1 the room is not open to writing for this user
    // (no user, settings or visible writable room, or a public room with a negative start value), 3 a
    // public room whose start value is not reached, 4 a public room whose rules the user declined, 5 a
    // public room whose type is restricted.
    std::int32_t chatWriteStatus(const std::string& roomId) const;

    // Lets the CQRS bridge service make the query when it starts. The program calls it once, before the
    // services start.
    static void install();

private:
    // The assets of activesWithInstrument whose instrument of the type passes `keep`, in order.
    std::vector<std::shared_ptr<VozActiveData>>
    withInstrumentWhere(VozOptionType type,
                        const std::function<bool(const VozActiveData&, const VozOptionData&)>& keep) const;

    // The first or the last message of a visible room, as firstChatMessage and lastChatMessage answer.
    std::shared_ptr<const VozChatMessageData> edgeChatMessage(const std::string& roomId, bool includeListed,
                                                              bool raw, bool last) const;

    std::unique_ptr<VozModelCache> m_cache;
};

// The query the CQRS bridge service holds; null before it started (or without one).
std::shared_ptr<VozModelQueryX> modelQuery();
// The server-synchronised time now.
vizevod::VozClock::time_point serverTimeNow();

} // namespace F2
