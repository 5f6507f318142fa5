#include "services/settings/UserWelcomeSettingsData.h"

#include "engine/json/ObjectInputContext.h"

namespace F2 {

namespace {

// A list of step numbers: every element a scalar.
bool readSteps(json::ErrorContext& context, const json::JsonValue& object, const char* key,
               std::vector<std::int32_t>& steps) {
    if (context.failed())
        return false;
    const json::JsonValue& value = object.get(key);
    if (value.isNull())
        return true;
    std::vector<std::int32_t> read;
    bool valid = value.isArray();
    for (const json::JsonValue& element : value.asArray()) {
        valid = valid && element.isScalar();
        if (valid)
            read.push_back(static_cast<std::int32_t>(element.asInt64()));
    }
    if (!valid) {
        context.setError(std::string("Attribute has incompatible type: ") + key);
        return false;
    }
    steps = std::move(read);
    return true;
}

} // namespace

std::shared_ptr<const UserWelcomeSettingsData>
UserWelcomeSettingsData::withHighRiskAccepted(bool value) const {
    auto copy = std::make_shared<UserWelcomeSettingsData>(*this);
    copy->highRiskAccepted = value;
    return copy;
}

std::shared_ptr<const UserWelcomeSettingsData>
UserWelcomeSettingsData::withWelcomeToDoCompleteSteps(std::vector<std::int32_t> steps) const {
    auto copy = std::make_shared<UserWelcomeSettingsData>(*this);
    copy->welcomeToDoCompleteSteps = std::move(steps);
    return copy;
}

std::shared_ptr<const UserWelcomeSettingsData>
UserWelcomeSettingsData::withInsurancePopupShown(bool value) const {
    auto copy = std::make_shared<UserWelcomeSettingsData>(*this);
    copy->insurancePopupShown = value;
    return copy;
}

bool UserWelcomeSettingsData::readJson(UserWelcomeSettingsData& record, const json::JsonValue& value,
                                       std::int32_t, std::string* error) {
    json::ObjectInputContext context(value);
    context.readOptionalAttribute("highRiskAccepted", record.highRiskAccepted);
    readSteps(context, value, "welcomeToDoCompleteSteps", record.welcomeToDoCompleteSteps);
    context.readOptionalAttribute("disabledMobileHomescreen", record.disabledMobileHomescreen);
    context.readOptionalAttribute("insurancePopupShown", record.insurancePopupShown);
    context.readOptionalAttribute("depositBonusHintShown", record.depositBonusHintShown);
    context.readOptionalAttribute("traderoomKycShown", record.traderoomKycShown);
    context.readOptionalAttribute("interfaceTourPassed", record.interfaceTourPassed);
    // Read after "depositBonusHintShown": it wins when both are present.
    context.readOptionalAttribute("dealWasOpened", record.depositBonusHintShown);
    context.readOptionalAttribute("vipPromotionClicked", record.vipPromotionClicked);
    context.readOptionalAttribute("isTrialDisclaimerClosed", record.isTrialDisclaimerClosed);
    context.readOptionalAttribute("isCookiesNotificationClosed", record.isCookiesNotificationClosed);
    context.readOptionalAttribute("webinarsPanelShown", record.webinarsPanelShown);
    context.readOptionalAttribute("stakeHintShown", record.stakeHintShown);
    context.readOptionalAttribute("customDemoBalanceHintShown", record.customDemoBalanceHintShown);
    if (context.failed() && error)
        *error = context.error();
    return !context.failed();
}

bool UserWelcomeSettingsData::toJson(const UserWelcomeSettingsData& record, json::JsonValue& out,
                                     std::string*) {
    json::JsonValue steps = json::JsonValue::emptyArray();
    for (const std::int32_t step : record.welcomeToDoCompleteSteps)
        steps.append(step);
    out = json::JsonValue(json::JsonValue::Object);
    out.set("highRiskAccepted", record.highRiskAccepted);
    out.set("welcomeToDoCompleteSteps", std::move(steps));
    out.set("disabledMobileHomescreen", record.disabledMobileHomescreen);
    out.set("insurancePopupShown", record.insurancePopupShown);
    out.set("depositBonusHintShown", record.depositBonusHintShown);
    out.set("traderoomKycShown", record.traderoomKycShown);
    out.set("interfaceTourPassed", record.interfaceTourPassed);
    out.set("dealWasOpened", record.depositBonusHintShown);
    out.set("vipPromotionClicked", record.vipPromotionClicked);
    out.set("isTrialDisclaimerClosed", record.isTrialDisclaimerClosed);
    out.set("isCookiesNotificationClosed", record.isCookiesNotificationClosed);
    out.set("webinarsPanelShown", record.webinarsPanelShown);
    out.set("stakeHintShown", record.stakeHintShown);
    out.set("customDemoBalanceHintShown", record.customDemoBalanceHintShown);
    return true;
}

} // namespace F2
