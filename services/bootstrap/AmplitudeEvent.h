#pragma once

#include "engine/base/MVMessage.h"
#include "engine/json/JsonValue.h"

#include <cstdint>
#include <string>

namespace F2 {

// One product-analytics event: its type and two objects of properties. Built anywhere and sent through
// the bus to the product-analytics sender, which exists only when a key is configured.
class AmplitudeEvent {
public:
    enum Type : std::int32_t {
        SessionStart = 0,
        SessionEnd = 1,
        SignUp = 2,
        SignIn = 3,
        TraderoomOpened = 4,
        DepositInitiated = 5,
        ButtonClicked = 6,
        ScreenOpened = 7,
        KycInitiated = 8,
        KycStep = 9,
        KycCompleted = 10,
        DepositOpened = 11,
        WithdrawOpened = 12,
        PaymentMethodInitiated = 13,
        CurrencyFilled = 14,
        CardFilled = 15,
        EmailFilled = 16,
        DepositFailed = 17,
        DepositValidationFailed = 18,
        VerificationRequired = 19,
        InstantPaymentInitiated = 20,
        InstantPaymentSaved = 21,
        DealFailed = 22,
    };

    explicit AmplitudeEvent(std::int32_t type = SessionStart);

    // The wire names of the tables; the empty text for a number without an entry.
    static std::string typeName(std::int32_t type);
    static std::string propertyName(std::int32_t property);
    static std::string accountTypeName(std::int32_t value);
    static std::string depositSourceName(std::int32_t value);
    static std::string kycSourceName(std::int32_t value);
    static std::string signTypeName(std::int32_t value);
    static std::string withdrawSourceName(std::int32_t value);

    // The event property named by `property` set to the identity-verification source's text.
    void setSourceProperty(std::int32_t property, std::int32_t source);
    // Flush: delivered now, on the calling thread (the main thread), and the batch sent; otherwise
    // queued on the bus from any thread.
    void send(bool flush = false) const;

    std::int32_t type;
    json::JsonValue eventProperties;
    json::JsonValue userProperties;
};

ZR_MESSAGE(EventAmplitudeAnalytics, AmplitudeEvent);
ZR_MESSAGE(CommandAmplitudeAnalyticsFlush, AmplitudeEvent);
// Sent before a logout so that what is pending leaves first.
ZR_MESSAGE(CommandBeforeLogout);

} // namespace F2
