#include "services/bootstrap/ServerEndpoints.h"

#include "engine/base/ProcessValues.h"

#include <gtest/gtest.h>

namespace {

using F2::ServerEndpoints;

TEST(ServerEndpointsTest, TheAuthorisationAddressFollowsTheTargetHostUntilTheConfigurationNamesOne) {
    F2::setApiScheme("https:");
    F2::setApiHost("127.0.0.1:8443");
    ServerEndpoints::setAuthUrl("");
    EXPECT_EQ(ServerEndpoints::apiBaseUrl(), "https://127.0.0.1:8443");
    EXPECT_EQ(ServerEndpoints::authUrl(), "https://127.0.0.1:8443/");

    ServerEndpoints::setAuthUrl("https://auth.example.test");
    EXPECT_EQ(ServerEndpoints::authUrl(), "https://auth.example.test/");
    ServerEndpoints::setAuthUrl("https://auth.example.test/base/");
    EXPECT_EQ(ServerEndpoints::authUrl(), "https://auth.example.test/base/");

    ServerEndpoints::setConfigurationApplied(true);
    EXPECT_TRUE(ServerEndpoints::isApiConfigurationApplied());
    ServerEndpoints::setConfigurationApplied(false);
    EXPECT_FALSE(ServerEndpoints::isApiConfigurationApplied());

    ServerEndpoints::setAuthUrl("");
    F2::setApiScheme("http:");
    EXPECT_EQ(ServerEndpoints::authUrl(), "http://127.0.0.1:8443/");
}

} // namespace
