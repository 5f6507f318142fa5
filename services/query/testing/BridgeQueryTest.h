#pragma once

#include "services/cache/testing/CacheTestBench.h"
#include "services/commands/CQRSBridgeService.h"
#include "services/query/VozModelQueryX.h"
#include "services/registry/ServiceRegistry.h"

#include <gtest/gtest.h>
#include <memory>

namespace F2::query::testing {

// The model query the CQRS bridge makes, over a registry with fake balances and flags: what the
// free functions that find the query through the registry read.
class BridgeQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        VozModelQueryX::install();
        services::applicationRegistry()->registerService(std::make_unique<services::CQRSBridgeService>());
        query = modelQuery();
        ASSERT_TRUE(query);
    }
    void TearDown() override { services::CQRSBridgeService::setQueryMaker(nullptr); }

    cache::testing::CacheTestBench bench;
    std::shared_ptr<VozModelQueryX> query;
};

} // namespace F2::query::testing
