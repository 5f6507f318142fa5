#pragma once

namespace F2 {

// The deposit forms' two consent boxes: whether each is shown (feature flags and the user's state) and
// whether it counts as ticked, shared by every deposit form. A box that is not shown counts as accepted.
// Main thread.
class DepositConsents {
public:
    static bool cryptoCommissionCheckboxRequired();
    // Not once a deposit was passed on in this session; before the user record exists, always; else
    // while the user has no deposit and the feature is on.
    static bool termsCheckboxRequired();
    // When a deposit form opens: both flags from the two decisions; answers termsCheckboxRequired().
    static bool initDepositConsents();

    static void setCryptoCommissionAccepted(bool accepted);
    static void setTermsAccepted(bool accepted);
    static bool isCryptoCommissionAccepted();
    static bool isTermsAccepted();

    // Raised by the deposit flow when it passes a deposit request on, cleared by its later callback.
    static void setDepositPassedOn(bool passedOn);
    static bool depositPassedOn();
};

} // namespace F2
