#include "services/bootstrap/DepositConsents.h"

#include "services/cache/testing/CacheTestBench.h"

#include <gtest/gtest.h>

namespace F2 {
namespace {

TEST(DepositConsentsTest, ShownBoxesStartUntickedAndHiddenOnesCountAsAccepted) {
    cache::testing::CacheTestBench bench;
    // Before the user record exists the terms box is shown; the crypto box follows its flag.
    EXPECT_TRUE(DepositConsents::initDepositConsents());
    EXPECT_FALSE(DepositConsents::isTermsAccepted());
    EXPECT_TRUE(DepositConsents::isCryptoCommissionAccepted());
    DepositConsents::setTermsAccepted(true);
    EXPECT_TRUE(DepositConsents::isTermsAccepted());

    bench.features->enabled.insert("deposit-crypto-commission-rules-checkbox");
    DepositConsents::initDepositConsents();
    EXPECT_FALSE(DepositConsents::isCryptoCommissionAccepted());
    EXPECT_FALSE(DepositConsents::isTermsAccepted());

    // Once the deposit flow passed a deposit on, the terms box is not shown whatever the flag says.
    bench.features->enabled.insert("deposit-terms-and-conditions-checkbox");
    DepositConsents::setDepositPassedOn(true);
    EXPECT_FALSE(DepositConsents::initDepositConsents());
    EXPECT_TRUE(DepositConsents::isTermsAccepted());
    DepositConsents::setDepositPassedOn(false);
}

} // namespace
} // namespace F2
