#pragma once

#include "engine/json/JsonValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace F2 {

// The one-time welcome and hint states of "traderoom_gl_welcome". Immutable once installed: the
// with-modifiers make a changed copy.
struct UserWelcomeSettingsData {
    bool highRiskAccepted = false;
    std::vector<std::int32_t> welcomeToDoCompleteSteps;
    bool disabledMobileHomescreen = false;
    bool insurancePopupShown = false;
    // Stored under "depositBonusHintShown" and, as well, "dealWasOpened".
    bool depositBonusHintShown = false;
    bool traderoomKycShown = false;
    bool interfaceTourPassed = false;
    bool vipPromotionClicked = false;
    bool isTrialDisclaimerClosed = false;
    bool isCookiesNotificationClosed = false;
    bool webinarsPanelShown = false;
    bool stakeHintShown = false;
    bool customDemoBalanceHintShown = false;

    bool operator==(const UserWelcomeSettingsData&) const = default;

    std::shared_ptr<const UserWelcomeSettingsData> withHighRiskAccepted(bool value) const;
    std::shared_ptr<const UserWelcomeSettingsData>
    withWelcomeToDoCompleteSteps(std::vector<std::int32_t> steps) const;
    std::shared_ptr<const UserWelcomeSettingsData> withInsurancePopupShown(bool value) const;

    // Every key optional; the first failure is kept in `error`. The version is not read.
    static bool readJson(UserWelcomeSettingsData& record, const json::JsonValue& value, std::int32_t version,
                         std::string* error);
    static bool toJson(const UserWelcomeSettingsData& record, json::JsonValue& out, std::string* error);
};

} // namespace F2
