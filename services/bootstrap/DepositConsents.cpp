#include "services/bootstrap/DepositConsents.h"

#include "services/cache/VozUserData.h"
#include "services/model/IFeaturesService.h"
#include "services/query/VozModelQueryX.h"

namespace F2 {
namespace {

struct Flags {
    bool cryptoCommissionAccepted = false;
    bool termsAccepted = false;
    bool depositPassedOn = false;
};

Flags& flags() {
    static Flags f;
    return f;
}

} // namespace

bool DepositConsents::cryptoCommissionCheckboxRequired() {
    return isFeatureEnabled("deposit-crypto-commission-rules-checkbox");
}

bool DepositConsents::termsCheckboxRequired() {
    if (flags().depositPassedOn)
        return false;
    const auto query = modelQuery();
    const auto user = query ? query->configuration() : nullptr;
    if (!user)
        return true;
    if (!isFeatureEnabled("deposit-terms-and-conditions-checkbox"))
        return false;
    return user->depositCount == 0;
}

bool DepositConsents::initDepositConsents() {
    flags().cryptoCommissionAccepted = !cryptoCommissionCheckboxRequired();
    const bool required = termsCheckboxRequired();
    flags().termsAccepted = !required;
    return required;
}

void DepositConsents::setCryptoCommissionAccepted(bool accepted) {
    flags().cryptoCommissionAccepted = accepted;
}
void DepositConsents::setTermsAccepted(bool accepted) {
    flags().termsAccepted = accepted;
}
bool DepositConsents::isCryptoCommissionAccepted() {
    return flags().cryptoCommissionAccepted;
}
bool DepositConsents::isTermsAccepted() {
    return flags().termsAccepted;
}
void DepositConsents::setDepositPassedOn(bool passedOn) {
    flags().depositPassedOn = passedOn;
}
bool DepositConsents::depositPassedOn() {
    return flags().depositPassedOn;
}

} // namespace F2
