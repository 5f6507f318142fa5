#pragma once

#include "engine/text/UString.h"

#include <cstdint>
#include <memory>
#include <string>

namespace F2 {

struct UserForgetInfoData;
struct VozCurrencyInfoData;

// The signed-in user. Never edited once published: a change makes a new record.
struct VozUserData {
    std::int64_t id = 0;
    std::string email;
    std::string sessionId;
    UString firstName;
    UString lastName;
    UString name;
    bool isDemo = false;
    bool isVipGroup = false;
    std::int32_t countryId = 0;
    std::int32_t messages = 0; // unread support messages
    std::int32_t tzOffset = 0;
    std::int32_t timediff = 0;
    std::shared_ptr<const UserForgetInfoData> forgetInfo;
    bool isRegulatedUser = false;
    std::int32_t depositCount = 0;
    bool isActivated = false;
    std::string nickname;
    bool isCountryListed = false;
    bool isPublic = false;
    std::string userGroup;
    std::string userCircle;
    std::int32_t groupId = 0;
    std::int64_t created = 0;
    std::int64_t birthdate = 0;
    bool isIslamic = false;
    bool trial = false;
    std::shared_ptr<const VozCurrencyInfoData> currency;
    double usdToCurrencyRate = 1.0;
    std::string avatarUrl;
    std::int32_t clientCategoryId = 0;
    std::int32_t companyId = 0;
    std::string phone;
    bool hasConfirmedPhones = false;
};

// A copy with another unread-message count; everything else, the shared records too, is kept.
std::shared_ptr<const VozUserData> withMessagesCount(const VozUserData& previous, std::int32_t messages);

} // namespace F2
