#pragma once

#include "engine/base/MVMessage.h"
#include "engine/json/JsonValue.h"
#include "services/model/VozOptionType.h"

#include <cstdint>
#include <memory>
#include <string>

namespace F2 {

struct VozCurrencyInfoData;
struct VozExposureData;
struct VozUsersAvailabilityData;

// What the model caches announce. Most are queued, so that their receivers run after the model mutex is
// released and may read the model through the query.

// Posted at once by the profile handler, inside it.
ZR_MESSAGE(CommandInitBalances);
ZR_MESSAGE(CommandParseGDPR, json::JsonValue);
ZR_MESSAGE(CommandSetSelectedBalancesForProfile, std::int64_t);

ZR_MESSAGE(EventArticlesUpdated);
// Success, and the failure code of a refused login (empty otherwise).
ZR_MESSAGE(EventAuthenticated, bool, std::string);
ZR_MESSAGE(EventChangeEmailActivation);
ZR_MESSAGE(EventContactInfoUpdated);
ZR_MESSAGE(EventCurrencyInfoUpdated, std::shared_ptr<const VozCurrencyInfoData>);
ZR_MESSAGE(EventCurrencyList);
ZR_MESSAGE(EventFAQReceived);
ZR_MESSAGE(EventForgetStatusUpdated);
ZR_MESSAGE(EventGeneratedNicknamesChanged);
ZR_MESSAGE(EventNicknameChanged);
// The seconds after which the websocket login is tried again.
ZR_MESSAGE(EventProfileFalse, std::int32_t);
ZR_MESSAGE(EventProfileReceived);
ZR_MESSAGE(EventPushNotificationRegisterToken, std::string);
ZR_MESSAGE(EventPushNotificationSubscriptions, std::string);
ZR_MESSAGE(EventRefreshAllLeftPanelLists);
ZR_MESSAGE(EventRegulatedChanged, bool);
ZR_MESSAGE(EventSaveProfile);
ZR_MESSAGE(EventSaveSettings);
ZR_MESSAGE(EventSocialProfileReceived, std::int64_t);
ZR_MESSAGE(EventTicketsSystemMessageReceived, std::string);
ZR_MESSAGE(EventTicketsUnreadMessagesCountChanged);
ZR_MESSAGE(EventTimezonesListUpdated);
ZR_MESSAGE(EventUpdateMainAvatar);
ZR_MESSAGE(EventUpdateSupportPhones);
ZR_MESSAGE(EventUserCurrencyChanged);
// The previous group id.
ZR_MESSAGE(EventUserGroupChanged, std::int32_t);
ZR_MESSAGE(EventUsersAvailability, std::shared_ptr<const VozUsersAvailabilityData>);
ZR_MESSAGE(EventVipManagerContactInfoUpdated);
ZR_MESSAGE(EventVipManagerRated, bool);

// The chat cache's reset.
ZR_MESSAGE(EventChatClientManagerOnlineChanged);
ZR_MESSAGE(EventSendChatMessageRestrictionUpdated);

// The instruments cache: active id and instrument type.
ZR_MESSAGE(EventLeverageUpdated, std::int32_t, VozOptionType);
ZR_MESSAGE(EventMarkupUpdated, std::int32_t, VozOptionType);
ZR_MESSAGE(EventMarkupChange, std::int32_t);
ZR_MESSAGE(EventActiveExposure, std::shared_ptr<const VozExposureData>);
ZR_MESSAGE(EventOrderWithdrawCreated, std::uint64_t);

} // namespace F2
