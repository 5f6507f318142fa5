#include "services/bootstrap/AmplitudeEvent.h"

#include "engine/base/AppContext.h"
#include "engine/base/MVMessageQueueImpl.h"

#include <array>
#include <string_view>

namespace F2 {
namespace {

template <std::size_t N> std::string entry(const std::array<std::string_view, N>& table, std::int32_t value) {
    return value >= 0 && static_cast<std::size_t>(value) < N ? std::string(table[value]) : std::string();
}

constexpr std::array<std::string_view, 23> kTypes{"session_start",
                                                  "session_end",
                                                  "Sign Up",
                                                  "Sign In",
                                                  "Traderoom Opened",
                                                  "Deposit Initiated",
                                                  "Button Clicked",
                                                  "Screen Opened",
                                                  "KYC Initiated",
                                                  "KYC Step",
                                                  "KYC Completed",
                                                  "Deposit Opened",
                                                  "Withdraw Opened",
                                                  "Payment Method Initiated",
                                                  "Currency Filled",
                                                  "Card Filled",
                                                  "Email Filled",
                                                  "Deposit Failed",
                                                  "Deposit Validation Failed",
                                                  "Verification Required",
                                                  "Instant Payment Initiated",
                                                  "Instant Payment Saved",
                                                  "Deal Failed"};
constexpr std::array<std::string_view, 10> kProperties{
    "Deposit Method", "Deposit Method ID", "Invoice ID",       "Account Type", "SignUp Type", "SignIn Type",
    "Source",         "Error Code",        "Localization Key", "Currency"};
constexpr std::array<std::string_view, 3> kAccountTypes{"Testing", "Institutional", "Individual"};
constexpr std::array<std::string_view, 21> kDepositSources{"Sidebar Menu",
                                                           "Portfolio Section",
                                                           "VIP Section",
                                                           "Tournaments Section",
                                                           "Withdrawal Section",
                                                           "KYC",
                                                           "Payment Methods Page",
                                                           "Just After Registration",
                                                           "Promo Popup",
                                                           "Balance Selector",
                                                           "Promo Code Panel",
                                                           "Fast Deposit",
                                                           "Deposit Bonus",
                                                           "Insufficient Funds",
                                                           "Loyalty Program",
                                                           "Repeat Last Deposit",
                                                           "Cashback",
                                                           "Strategies",
                                                           "Main Deposit Button",
                                                           "Islamic Account",
                                                           "Deeplink"};
constexpr std::array<std::string_view, 8> kKycSources{"Sidebar Menu",
                                                      "Profile Personal Section",
                                                      "Deposit Attempt Restriction",
                                                      "Auto Initiate After Registration",
                                                      "Traderoom Notification",
                                                      "Trading Block Popup",
                                                      "Balance Selector",
                                                      "Deeplink"};
constexpr std::array<std::string_view, 5> kSignTypes{"Facebook", "Google", "Line", "Phone", "Email"};
constexpr std::array<std::string_view, 2> kWithdrawSources{"Sidebar Menu", "Balance Selector"};

} // namespace

AmplitudeEvent::AmplitudeEvent(std::int32_t type)
    : type(type)
    , eventProperties(json::JsonValue::emptyObject())
    , userProperties(json::JsonValue::emptyObject()) {}

std::string AmplitudeEvent::typeName(std::int32_t type) {
    return entry(kTypes, type);
}
std::string AmplitudeEvent::propertyName(std::int32_t property) {
    return entry(kProperties, property);
}
std::string AmplitudeEvent::accountTypeName(std::int32_t value) {
    return entry(kAccountTypes, value);
}
std::string AmplitudeEvent::depositSourceName(std::int32_t value) {
    return entry(kDepositSources, value);
}
std::string AmplitudeEvent::kycSourceName(std::int32_t value) {
    return entry(kKycSources, value);
}
std::string AmplitudeEvent::signTypeName(std::int32_t value) {
    return entry(kSignTypes, value);
}
std::string AmplitudeEvent::withdrawSourceName(std::int32_t value) {
    return entry(kWithdrawSources, value);
}

void AmplitudeEvent::setSourceProperty(std::int32_t property, std::int32_t source) {
    eventProperties.set(propertyName(property), json::JsonValue(kycSourceName(source)));
}

void AmplitudeEvent::send(bool flush) const {
    MVMessageQueueImpl* bus = AppContext::messageQueue();
    if (!bus)
        return;
    if (flush)
        bus->post<CommandAmplitudeAnalyticsFlush>(*this);
    else
        bus->postLater<EventAmplitudeAnalytics>(*this);
}

} // namespace F2
